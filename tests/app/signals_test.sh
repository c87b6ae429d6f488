#!/usr/bin/env bash
# Real partsong processes sent SIGINT and SIGTERM end in order within a
# second: the window with status 0, its diagnostic lines written as they
# came and its temporary share files removed; `play` and `dictate` with
# status 128 + the signal's number, saying so on standard error.
# Usage: signals_test.sh PATH/TO/partsong PATH/TO/sharing_window
set -uo pipefail

partsong=${1:?usage: signals_test.sh PATH/TO/partsong PATH/TO/sharing_window}
sharing_window=${2:?usage: signals_test.sh PATH/TO/partsong PATH/TO/sharing_window}
. "$(dirname "$0")/../support/checks.sh"

# A script's background jobs ignore SIGINT unless job control is on.
set -m

# Until FILE has a line containing TEXT; false after 30 s.
wait_for_line() {
    local file=$1 text=$2
    for _ in $(seq 600); do
        grep -qF -- "$text" "$file" 2>/dev/null && return 0
        sleep 0.05
    done
    return 1
}

running() {
    local state
    state=$(awk '{print $3}' "/proc/$1/stat" 2>/dev/null) || return 1
    [ "$state" != Z ]
}

# Sends SIGNAL to PID and sets `status` to its exit status; fails LABEL if it
# is still running a second later (it is then killed).
signal_and_reap() {
    local pid=$1 signal=$2 label=$3
    kill -s "$signal" "$pid"
    for _ in $(seq 20); do
        running "$pid" || break
        sleep 0.05
    done
    if running "$pid"; then
        fail "$label: still running 1 s after SIG$signal"
        kill -s KILL "$pid"
    fi
    wait "$pid"
    status=$?
}

signal_number() { kill -l "$1"; }

# --- the window -------------------------------------------------------------------
run_window() {
    local program=$1 signal=$2 name
    name=$(basename "$program")-$signal
    mkdir -p "$work/$name/config" "$work/$name/tmp"
    QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy XDG_CONFIG_HOME="$work/$name/config" TMPDIR="$work/$name/tmp" \
        "$program" </dev/null >"$work/$name/out" 2>"$work/$name/err" &
    pid=$!
    label="$name"
}

for signal in INT TERM; do
    # The window alone: its diagnostic lines reach a file while it runs.
    run_window "$partsong" "$signal"
    wait_for_line "$work/$label/out" "App run count is : 0" || fail "$label: no diagnostic lines while running"
    wait_for_handlers "$pid" "$partsong" 0x4002 || fail "$label: SIGINT and SIGTERM are not handled"
    signal_and_reap "$pid" "$signal" "$label"
    [ "$status" -eq 0 ] || fail "$label: exit status $status, expected 0: $(cat "$work/$label/err")"
    grep -q '"hasUsedAppBefore": *true' "$work/$label/config/partsong/partsong.json" \
        || fail "$label: the settings were not written"

    # With a sentence handed to the text editor: its temporary file goes.
    run_window "$sharing_window" "$signal"
    if wait_for_line "$work/$label/out" "opened "; then
        shared=$(sed -n 's/^opened //p' "$work/$label/out")
        [ -f "$shared" ] || fail "$label: the shared file $shared does not exist"
        wait_for_handlers "$pid" "$sharing_window" 0x4002 || fail "$label: SIGINT and SIGTERM are not handled"
        signal_and_reap "$pid" "$signal" "$label"
        [ "$status" -eq 0 ] || fail "$label: exit status $status, expected 0: $(cat "$work/$label/err")"
        [ -e "$shared" ] && fail "$label: the shared file $shared is left behind"
        leftovers=$(find "$work/$label/tmp" -name 'partsong-*')
        [ -z "$leftovers" ] || fail "$label: temporary files left behind: $leftovers"
    else
        fail "$label: nothing was handed to the text editor: $(cat "$work/$label/err")"
        kill -s KILL "$pid"
        wait "$pid"
    fi
done

# --- the command line ----------------------------------------------------------------
# A melody of 50 s at the slowest tempo, and a recording of some 10 s of
# speech fed at its own pace.
words=$(printf 'the cat sat on the mat %.0s' $(seq 34))
if flite -voice rms -t "we will play music tonight and then we will walk home slowly under the stars \
and talk about the long summer days that are coming soon" -o "$work/speech.wav" >/dev/null 2>&1; then
    have_speech=1
else
    have_speech=0
    fail "flite could not make speech"
fi

for signal in INT TERM; do
    expected=$((128 + $(signal_number "$signal")))

    SDL_AUDIODRIVER=dummy "$partsong" play "$words" --time 0.25 </dev/null >"$work/out" 2>"$work/err" &
    pid=$!
    wait_for_handlers "$pid" "$partsong" 0x4002 || fail "play: SIGINT and SIGTERM are not handled"
    signal_and_reap "$pid" "$signal" "play"
    [ "$status" -eq "$expected" ] || fail "play, SIG$signal: exit status $status, expected $expected"
    grep -qF "stopped by SIG$signal" "$work/err" || fail "play, SIG$signal: stderr says $(cat "$work/err")"

    [ "$have_speech" -eq 1 ] || continue
    "$partsong" dictate --realtime "$work/speech.wav" </dev/null >"$work/out" 2>"$work/err" &
    pid=$!
    # The first word shows the recogniser at work, its model loaded.
    for _ in $(seq 600); do
        [ -s "$work/out" ] && break
        sleep 0.05
    done
    [ -s "$work/out" ] || fail "dictate: no word heard"
    signal_and_reap "$pid" "$signal" "dictate"
    [ "$status" -eq "$expected" ] || fail "dictate, SIG$signal: exit status $status, expected $expected"
    grep -qF "stopped by SIG$signal" "$work/err" || fail "dictate, SIG$signal: stderr says $(cat "$work/err")"
    grep -q "^text: " "$work/out" && fail "dictate, SIG$signal: an interrupted dictation printed its text as whole"
done

finish signal
