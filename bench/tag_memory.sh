#!/usr/bin/env bash
# Peak resident memory and time of `partsong tag -` and `partsong tag --json -`
# on generated standard input: prose, and the dense "a-a-a-..." (a token per
# byte), of 1.9 MB, 10 MB and 100 MB. Give a second program to compare it with
# (the build of an earlier commit); its output must be the same bytes.
#   bench/tag_memory.sh [PATH/TO/partsong] [PATH/TO/other/partsong] [SIZES_MB]
# Goal: `tag --json -` on 100 MB under 64 MB resident, time linear in the input.
set -euo pipefail
app=$(realpath "${1:-"$(dirname "$0")/../build/partsong"}")
other=${2:-}
sizes=${3:-"1.9 10 100"}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

prose() {  # sentences of varied words, line breaks now and then
    yes 'The quick brown fox jumps over the lazy dog. She said "hello" to Mr. Smith, and left at 5 p.m.
Whatever happens, we will not give up; the river runs on (as it always has) towards the sea!' | head -c "$1" || true  # yes ends on a closed pipe
}
dashes() { yes 'a-' | tr -d '\n' | head -c "$1" || true; }

# "seconds peak_MB" of one run, from GNU time; "- out-of-memory" when the run
# needs more than 8 GB of address space (what an earlier build takes for 100 MB).
measure() {
    local program=$1 input=$2 out=$3; shift 3
    if ! (ulimit -v 8000000 && /usr/bin/time -f '%e %M' -o "$work/time" "$program" tag "$@" - <"$input" >"$out" \
        2>"$work/err"); then
        echo "- out-of-memory"
        return
    fi
    awk '{ printf "%.2f %.1f\n", $1, $2 / 1024 }' "$work/time"
}

printf '%-8s %-7s %-8s %10s %10s' input MB command "s" "peak MB"
[ -n "$other" ] && printf ' %10s %10s %s' "other s" "other MB" "same bytes"
printf '\n'
for kind in prose dashes; do
    for mb in $sizes; do
        bytes=$(awk -v mb="$mb" 'BEGIN { printf "%d", mb * 1000000 }')
        "$kind" "$bytes" >"$work/in"
        for json in "" --json; do
            read -r s peak < <(measure "$app" "$work/in" "$work/out" $json)
            printf '%-8s %-7s %-8s %10s %10s' "$kind" "$mb" "${json:-list}" "$s" "$peak"
            if [ -n "$other" ]; then
                read -r os opeak < <(measure "$other" "$work/in" "$work/other" $json)
                same=no
                cmp -s "$work/out" "$work/other" && same=yes
                printf ' %10s %10s %s' "$os" "$opeak" "$same"
            fi
            printf '\n'
        done
    done
done
