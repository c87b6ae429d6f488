#!/usr/bin/env bash
# The window as a real process: its diagnostic lines reach standard output
# by default and none do with --quiet or PARTSONG_QUIET=1; either way it
# starts, keeps its settings and ends in order.
# Usage: quiet_test.sh PATH/TO/partsong
set -uo pipefail

partsong=${1:?usage: quiet_test.sh PATH/TO/partsong}
. "$(dirname "$0")/../support/checks.sh"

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
    wait_for_handlers "$pid" "$partsong" 0x4000 || fail "$name: the window did not come up: $(cat "$work/$name/err")"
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

finish quiet
