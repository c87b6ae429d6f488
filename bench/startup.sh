#!/usr/bin/env bash
# Measures the real app's start: from the process start to its window on
# screen, and its resident memory then. Starts a virtual X server for itself
# when there is no display.
#   bench/startup.sh [PATH/TO/partsong] [RUNS]
set -euo pipefail
app=$(realpath "${1:-"$(dirname "$0")/../build/partsong"}")
runs=${2:-5}

if [ -z "${DISPLAY:-}" ]; then
    exec xvfb-run -a -s "-screen 0 1024x900x24" "$0" "$app" "$runs"
fi

measure() {
    local config start end pid rss
    config=$(mktemp -d)
    start=$(date +%s%N)
    XDG_CONFIG_HOME=$config "$app" >/dev/null 2>&1 &
    pid=$!
    # Poll briskly (xdotool's own --sync waits in half-second steps), for 10 s
    # at most: a start that fails is reported, not waited on for ever.
    local polls=0
    until xdotool search --onlyvisible --pid "$pid" >/dev/null 2>&1; do
        sleep 0.005
        polls=$((polls + 1))
        if [ "$polls" -gt 2000 ] || ! kill -0 "$pid" 2>/dev/null; then
            echo "bench/startup.sh: the window did not appear" >&2
            kill -9 "$pid" 2>/dev/null
            rm -rf "$config"
            return
        fi
    done
    end=$(date +%s%N)
    sleep 0.5
    rss=$(awk '/VmRSS/ {print $2}' "/proc/$pid/status")
    kill "$pid"
    wait "$pid" 2>/dev/null || true
    rm -rf "$config"
    echo "$(((end - start) / 1000000)) $((rss / 1024))"
}

for _ in $(seq "$runs"); do measure; done | sort -n | awk '{ ms[NR] = $1; mb[NR] = $2 } END {
    printf "start to window on screen: median %d ms (min %d, max %d) over %d runs\n", ms[int((NR + 1) / 2)], ms[1], ms[NR], NR
    printf "resident memory after start: %d MB\n", mb[int((NR + 1) / 2)]
}'
