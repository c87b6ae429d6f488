# Sourced by the shell tests: a work folder removed at the end, a count of
# failed checks, and a wait on a real process's signal handlers.

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

# wait_for_handlers PID PROGRAM MASK: until process PID runs PROGRAM (not the
# shell that is about to start it, whose own handlers would count) and
# catches every signal of MASK, a mask as /proc's SigCgt writes it (SIGINT
# 0x2, SIGTERM 0x4000); false after 30 s.
wait_for_handlers() {
    local pid=$1 program caught mask=$3
    program=$(readlink -f "$2")
    for _ in $(seq 600); do
        if [ "$(readlink -f "/proc/$pid/exe" 2>/dev/null)" = "$program" ]; then
            caught=$(awk '/^SigCgt:/ {print $2}' "/proc/$pid/status" 2>/dev/null) || return 1
            [ -n "$caught" ] && (((16#$caught & mask) == mask)) && return 0
        fi
        sleep 0.05
    done
    return 1
}

# finish WHAT: ends the test, failed when any check failed.
finish() {
    if [ "$failures" -gt 0 ]; then
        echo "$failures $1 check(s) failed" >&2
        exit 1
    fi
    echo "$1 checks passed"
    exit 0
}
