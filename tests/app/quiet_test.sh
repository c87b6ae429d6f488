#!/usr/bin/env bash
# The window as a real process: its diagnostic lines reach standard output
# by default and none do with --quiet or PARTSONG_QUIET=1; either way it
# starts, keeps its settings and ends in order.
# Usage: quiet_test.sh PATH/TO/partsong
set -uo pipefail

partsong=${1:?usage: quiet_test.sh PATH/TO/partsong}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

# Until process PID runs partsong and catches SIGTERM (bit 14), which it
# does once its window is set up; false after 30 s.
wait_until_up() {
    local pid=$1 program caught
    program=$(readlink -f "$partsong")
    for _ in $(seq 600); do
        if [ "$(readlink -f "/proc/$pid/exe" 2>/dev/null)" = "$program" ]; then
            caught=$(awk '/^SigCgt:/ {print $2}' "/proc/$pid/status" 2>/dev/null) || return 1
            [ -n "$caught" ] && (((16#$caught & 0x4000) == 0x4000)) && return 0
        fi
        sleep 0.05
    done
    return 1
}

# run_window NAME EXPECT QUIET_VALUE [ARGS...]: starts the window with
# PARTSONG_QUIET set to QUIET_VALUE ("unset" for none), lets it run past the
# start and the review check a second later, ends it with SIGTERM and checks
# its standard output: EXPECT is "lines" or "silent".
run_window() {
    local name=$1 expect=$2 quiet=$3
    shift 3
    mkdir -p "$work/$name/config"
    local -a environment=(QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy XDG_CONFIG_HOME="$work/$name/config")
    [ "$quiet" = unset ] || environment+=(PARTSONG_QUIET="$quiet")
    env -u PARTSONG_QUIET "${environment[@]}" "$partsong" "$@" </dev/null >"$work/$name/out" 2>"$work/$name/err" &
    local pid=$!
    wait_until_up "$pid" || fail "$name: the window did not come up: $(cat "$work/$name/err")"
    sleep 1.5
    kill -s TERM "$pid"
    wait "$pid"
    local status=$?
    [ "$status" -eq 0 ] || fail "$name: exit status $status, expected 0: $(cat "$work/$name/err")"
    grep -q '"hasUsedAppBefore": *true' "$work/$name/config/partsong/partsong.json" 2>/dev/null \
        || fail "$name: the settings were not written"
    case $expect in
        lines)
            grep -qxF "App run count is : 0" "$work/$name/out" || fail "$name: no launch lines: $(head -c 300 "$work/$name/out")"
            grep -qxF "DidBeginEditing" "$work/$name/out" || fail "$name: the entry area did not take the keyboard"
            ;;
        silent) [ -s "$work/$name/out" ] && fail "$name: standard output should be empty: $(head -c 300 "$work/$name/out")" ;;
    esac
}

run_window default lines unset
run_window option silent unset --quiet
run_window variable silent 1
run_window variable-off lines 0
run_window option-over-variable silent 0 --quiet

if [ "$failures" -gt 0 ]; then
    echo "$failures quiet check(s) failed" >&2
    exit 1
fi
echo "quiet checks passed"
