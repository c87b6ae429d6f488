#!/usr/bin/env bash
# End-to-end checks of the partsong command line: exit codes, the streams
# each output goes to, and JSON that stays valid whatever bytes come in.
# Usage: cli_test.sh PATH/TO/partsong
set -uo pipefail

partsong=${1:?usage: cli_test.sh PATH/TO/partsong}
. "$(dirname "$0")/../support/checks.sh"

# expect_run STATUS STDOUT_CHECK STDERR_CHECK -- ARGS...
# A check is "empty", "nonempty" or "has:TEXT".
check_stream() {
    local name=$1 check=$2 file=$3 label=$4
    case $check in
        empty) [ -s "$file" ] && fail "$label: $name should be empty: $(head -c 300 "$file")" ;;
        nonempty) [ -s "$file" ] || fail "$label: $name should not be empty" ;;
        has:*) grep -qF -- "${check#has:}" "$file" || fail "$label: $name lacks '${check#has:}': $(head -c 300 "$file")" ;;
    esac
}

expect_run() {
    local status=$1 out_check=$2 err_check=$3
    shift 4
    local label="partsong $*"
    "$partsong" "$@" </dev/null >"$work/out" 2>"$work/err"
    local actual=$?
    [ "$actual" -eq "$status" ] || fail "$label: exit status $actual, expected $status"
    check_stream stdout "$out_check" "$work/out" "$label"
    check_stream stderr "$err_check" "$work/err" "$label"
}

# --- exit codes and where the messages go ------------------------------------
expect_run 0 "has:usage: partsong" empty -- --help
expect_run 0 "has:partsong tag [--json] [--palette NAME] [TEXT|-]" empty -- tag --help
expect_run 0 "has:partsong " empty -- --version
grep -qE '^partsong [0-9]+\.[0-9]+\.[0-9]+$' "$work/out" || fail "--version prints: $(cat "$work/out")"
# Without arguments partsong opens its window; with no display to open it
# on, it says so and fails.
env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$partsong" </dev/null >"$work/out" 2>"$work/err"
[ $? -eq 1 ] || fail "partsong without a display: expected exit status 1"
grep -q "no display" "$work/err" || fail "partsong without a display: stderr says $(cat "$work/err")"
expect_run 2 empty "has:unknown command" -- sing
expect_run 2 empty "has:unknown option" -- --loud
expect_run 2 empty "has:unknown option" -- tag --loud "Hi"
expect_run 2 empty "has:tag takes one TEXT" -- tag Hello There
expect_run 2 empty "has:tag: unknown palette \"sepia\"; the palettes are standard, distinct" -- tag --palette sepia Hi

# Output that cannot be written is a failure, not a success.
if [ -w /dev/full ]; then
    for args in "tag Hello" "--version" "--help"; do
        # shellcheck disable=SC2086
        "$partsong" $args >/dev/full 2>"$work/err"
        status=$?
        [ "$status" -eq 1 ] || fail "partsong $args >/dev/full: exit status $status, expected 1"
        grep -q "cannot write standard output" "$work/err" || fail "partsong $args >/dev/full: no message"
    done
fi

# --- tag: three notes for "Hello There", plain when piped ----------------------
expect_run 0 "has:melody (3 notes):" empty -- tag "Hello There"
grep -qE '^melody \(3 notes\): [A-Za-z]+ Whitespace [A-Za-z]+$' "$work/out" \
    || fail "Hello There melody line: $(tail -1 "$work/out")"
grep -q $'\x1b' "$work/out" && fail "piped output carries colour codes"
grep -q "start making melody" "$work/out" && fail "scan diagnostics leak into tag output"

# On a terminal the notes are coloured, unless NO_COLOR says otherwise. script(1)
# gives the command a terminal of its own.
if script -qec "$partsong tag 'Hello There'" /dev/null </dev/null >"$work/tty" 2>&1; then
    grep -q $'\x1b\[38;2;0;0;0m' "$work/tty" || fail "no coloured notes on a terminal: $(cat -v "$work/tty")"
    # "She" is a pronoun: green in the standard palette, a darker green in the distinct one.
    script -qec "$partsong tag --palette distinct 'She sings'" /dev/null </dev/null >"$work/tty" 2>&1
    grep -q $'\x1b\[38;2;13;140;42m' "$work/tty" || fail "tag --palette distinct: $(cat -v "$work/tty")"
    NO_COLOR=1 script -qec "$partsong tag 'Hello There'" /dev/null </dev/null >"$work/tty" 2>&1
    grep -q $'\x1b' "$work/tty" && fail "NO_COLOR output carries colour codes: $(cat -v "$work/tty")"
else
    echo "skipped the terminal checks: no pseudo-terminal for script(1)"
fi

# --- input from standard input ----------------------------------------------------
"$partsong" tag --json "Hello There" >"$work/argv.json" || fail "tag --json from argv"
printf 'Hello There' | "$partsong" tag --json - >"$work/dash.json" || fail "tag --json -"
printf 'Hello There' | "$partsong" tag --json >"$work/piped.json" || fail "tag --json piped"
cmp -s "$work/argv.json" "$work/dash.json" || fail "'-' reads other text than the argument"
cmp -s "$work/argv.json" "$work/piped.json" || fail "piped input reads other text than the argument"

# Input that cannot be read is a failure, not an empty text: a folder as
# standard input, and more text than memory holds (not under AddressSanitizer,
# whose allocator ends the process on a failed allocation instead of throwing).
# grep reads all of ldd's output: with -q it may stop early, and pipefail
# would then count ldd's broken pipe as no match.
sanitized=no
ldd "$partsong" | grep libasan >/dev/null && sanitized=yes
"$partsong" tag - <"$work" >"$work/out" 2>"$work/err"
[ $? -eq 1 ] && grep -q "cannot read standard input" "$work/err" && [ ! -s "$work/out" ] \
    || fail "tag with a folder as standard input: $(cat "$work/out" "$work/err")"
if [ "$sanitized" = no ]; then
    head -c 400M /dev/zero | (ulimit -v 300000 && "$partsong" tag -) >"$work/out" 2>"$work/err"
    [ $? -eq 1 ] && grep -q "input too large" "$work/err" \
        || fail "tag of more input than memory holds: $(cat "$work/err")"
fi

# --- JSON: valid, covering the input, melody following the tokens ------------------
# The tokens must cover the input byte for byte, and the melody must hold one
# entry per U+0020 space (one for a token without any) of every token that is
# not punctuation.
json_invariants='
  def punctuation: IN("SentenceTerminator", "OpenQuote", "CloseQuote", "OpenParenthesis",
                      "CloseParenthesis", "Dash", "OtherPunctuation");
  def notes: ([.text | explode[] | select(. == 32)] | length) as $n | if $n == 0 then 1 else $n end;
  (.tokens | length == 0 or (.[0].start == 0)) and
  ([.tokens | range(1; length) as $i | .[$i].start == .[$i - 1].end] | all) and
  ((.tokens | last | .end // 0) == $size) and
  ((.melody | length) == ([.tokens[] | select(.class | punctuation | not) | notes] | add // 0))
'
check_json() {
    local label=$1 input=$2
    printf '%b' "$input" >"$work/in"
    "$partsong" tag --json - <"$work/in" >"$work/out.json" 2>"$work/err"
    local status=$?
    [ "$status" -eq 0 ] || { fail "$label: exit status $status: $(cat "$work/err")"; return; }
    iconv -f UTF-8 -t UTF-8 "$work/out.json" >/dev/null 2>&1 || fail "$label: output is not valid UTF-8"
    [ "$(wc -l <"$work/out.json")" -eq 1 ] || fail "$label: output is not one line"
    jq -e --argjson size "$(wc -c <"$work/in")" "$json_invariants" "$work/out.json" >/dev/null \
        || fail "$label: JSON invalid or inconsistent: $(head -c 500 "$work/out.json")"
}

check_json "Hello There" 'Hello There'
check_json "empty" ''
check_json "quotes and backslashes" 'She said "hi\\\\there" and \x27left\x27.'
check_json "three spaces" 'Hello   There'
check_json "tabs and line breaks" 'one\ttwo\nthree\r\nfour \t five'
check_json "only punctuation" '...!?;--'
check_json "invalid UTF-8" 'caf\xc3 \xff\xfe \xe2\x82 \xed\xa0\x80 \xc0\xaf ok'
check_json "NUL and control bytes" 'a\x00b \x01\x1b[31m c\x7f'
check_json "emoji and ZWJ" 'I \xe2\x9d\xa4\xef\xb8\x8f you \xf0\x9f\x91\xa9\xe2\x80\x8d\xf0\x9f\x91\xa9\xe2\x80\x8d\xf0\x9f\x91\xa7'
check_json "combining marks" 'Cafe\xcc\x81 nai\xcc\x88ve'
check_json "right-to-left" '\xd7\xa9\xd7\x9c\xd7\x95\xd7\x9d \xd7\xa2\xd7\x95\xd7\x9c\xd7\x9d'

[ "$("$partsong" tag --json "")" = '{"tokens":[],"melody":[]}' ] || fail "empty text JSON"
"$partsong" tag --json "Hi." | jq -e '(.tokens | map(.text) == ["Hi", "."]) and
    (.tokens[1].class == "SentenceTerminator") and (.melody | length == 1)' >/dev/null \
    || fail "punctuation listed in tokens but left out of the melody"
"$partsong" tag --json "a b" | jq -e '.tokens[1] == {"text":" ","start":1,"end":2,"class":"Whitespace"}' \
    >/dev/null || fail "whitespace token in JSON"

# --- play: through the sound output, or a clear failure without one ---------------
expect_run 0 "has:usage: partsong play" empty -- play --help
expect_run 2 empty "has:--time takes seconds from 0.01 to 0.25, not 0.3" -- play "Hi" --time 0.3
expect_run 2 empty "has:unknown option -o" -- play "Hi" -o x.wav
SDL_AUDIODRIVER=nosuch "$partsong" play "Hi" </dev/null >"$work/out" 2>"$work/err"
[ $? -eq 1 ] && grep -q "no sound output" "$work/err" || fail "play without a sound output: $(cat "$work/err")"
SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/played.raw" SDL_DISKAUDIODELAY=0 \
    timeout 30 "$partsong" play --time 0.05 "Birds sing." </dev/null >"$work/out" 2>"$work/err" \
    || fail "play on the disk driver: exit status $?: $(cat "$work/err")"
[ -s "$work/played.raw" ] || fail "play on the disk driver wrote no sound"

# --- live sound: never clipped, as loud as a render where notes are sparse ---------
# The disk driver keeps the float mix as it leaves the mixer, in real time.
# sum_of_squares ARGS...: per channel, of the sound sox reads from ARGS.
sum_of_squares() {
    sox "$@" -n stat 2>&1 | awk '/^Samples read/ {n = $3} /^RMS +amplitude/ {r = $3} END {print r * r * n}'
}
played_raw=(-t raw -e floating-point -b 32 -c 2 -r 44100 -L)
dense="The quick brown fox jumps over the lazy dog while the small cat sleeps on a warm mat and the birds sing loudly in the tall green trees"
SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/dense.raw" timeout 60 "$partsong" play --time 0.01 "$dense" \
    </dev/null >/dev/null 2>"$work/err" || fail "play of a dense melody: exit status $?: $(cat "$work/err")"
peak=$(sox "${played_raw[@]}" "$work/dense.raw" -n stat 2>&1 | awk '/^Maximum amplitude/ {print $3}')
awk -v p="$peak" 'BEGIN {exit !(p > 0.5 && p < 32767 / 32768)}' \
    || fail "play of a dense melody at 0.01: peak $peak, expected loud but below full scale"
sparse="Hello there, my friend."
SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/sparse.raw" timeout 60 "$partsong" play --time 0.25 "$sparse" \
    </dev/null >/dev/null 2>"$work/err" || fail "play of a sparse melody: exit status $?: $(cat "$work/err")"
SDL_AUDIODRIVER=no-such-driver "$partsong" render --time 0.25 "$sparse" -o "$work/sparse.wav" \
    || fail "render of a sparse melody"
live=$(sum_of_squares "${played_raw[@]}" "$work/sparse.raw")
offline=$(sum_of_squares "$work/sparse.wav")
awk -v l="$live" -v o="$offline" 'BEGIN {d = 10 * log(l / 2 / o) / log(10); exit !(d > -1 && d < 1)}' \
    || fail "a sparse melody played and rendered differ by more than 1 dB: $live/2 against $offline"

# --- render: the melody written to a WAV file, offline ------------------------------
expect_run 0 "has:usage: partsong render" empty -- render --help
expect_run 2 empty "has:render needs -o FILE.wav" -- render "Hi"
expect_run 2 empty "has:--time takes seconds from 0.01 to 0.25, not 0.3" -- render "Hi" -o "$work/x.wav" --time 0.3
expect_run 2 empty "has:--time takes seconds" -- render "Hi" -o "$work/x.wav" --time 0.001
expect_run 2 empty "has:render takes one TEXT" -- render Hello There -o "$work/x.wav"
expect_run 2 empty "has:unknown option" -- render "Hi" -o "$work/x.wav" --loud
expect_run 2 empty "has:render cannot tell the format of $work/x.mp3" -- render "Hi" -o "$work/x.mp3"
[ -e "$work/x.wav" ] || [ -e "$work/x.mp3" ] && fail "render wrote a file despite a usage error"
expect_run 1 empty "has:cannot write $work/no-such-folder/x.wav" -- render "Hi" -o "$work/no-such-folder/x.wav"
expect_run 1 empty "has:cannot write" -- render "Hi" -o "$work" --format wav
if [ -w /dev/full ]; then
    expect_run 1 empty "has:No space left" -- render "Hi" -o /dev/full
fi

# A real render, with no audio device to be had: it lasts until the latest
# end of a note, note k starting at k x 0.05 s (2205 frames).
sounds="$(cd "$(dirname "$0")/../.." && pwd)/resources/sounds"
sentence="The cat sat on the mat. Wow!"
printf '%s' "$sentence" >"$work/cat.txt"
SDL_AUDIODRIVER=no-such-driver "$partsong" render - -o "$work/cat.wav" --time 0.05 <"$work/cat.txt" \
    >"$work/out" 2>"$work/err" || fail "render of a sentence: exit status $?: $(cat "$work/err")"
[ -s "$work/out" ] || [ -s "$work/err" ] && fail "render of a sentence is not silent: $(cat "$work/out" "$work/err")"
expected=0
k=0
for class in $("$partsong" tag --json "$sentence" | jq -r '.melody[]'); do
    end=$((k * 2205 + $(soxi -s "$sounds/$class.wav")))
    [ "$end" -gt "$expected" ] && expected=$end
    k=$((k + 1))
done
[ "$k" -gt 10 ] || fail "render of a sentence: only $k notes"
[ "$(soxi -s "$work/cat.wav")" = "$expected" ] \
    || fail "render of a sentence: $(soxi -s "$work/cat.wav") frames, expected $expected"
[ "$(soxi -r "$work/cat.wav") $(soxi -c "$work/cat.wav") $(soxi -b "$work/cat.wav")" = "44100 1 16" ] \
    || fail "render of a sentence: not 44.1 kHz mono 16-bit"

# The same melody as a MIDI file, read back by python3-mido (for Debian's
# python): a note for each note of the melody, words on channel 1 with one
# key per class, spaces on channel 10, each starting on the WAV's frame.
SDL_AUDIODRIVER=no-such-driver "$partsong" render - -o "$work/cat.mid" --time 0.05 <"$work/cat.txt" \
    >"$work/out" 2>"$work/err" || fail "render of a sentence to MIDI: exit status $?: $(cat "$work/err")"
[ -s "$work/out" ] || [ -s "$work/err" ] && fail "render to MIDI is not silent: $(cat "$work/out" "$work/err")"
"$partsong" tag --json "$sentence" | jq -r '.melody[]' >"$work/melody"
/usr/bin/python3 "$(dirname "$0")/../support/midi_notes.py" "$work/cat.mid" >"$work/notes" 2>&1 \
    || fail "mido cannot read the MIDI render: $(cat "$work/notes")"
/usr/bin/python3 - "$work/melody" "$work/notes" >"$work/err" 2>&1 <<'PY' || fail "MIDI render: $(cat "$work/err")"
import math, struct, sys
melody = open(sys.argv[1]).read().split()
notes = [line.split()[1:] for line in open(sys.argv[2]) if line.startswith("note ")]
time = struct.unpack("f", struct.pack("f", 0.05))[0]  # as the slider holds it
if len(notes) != len(melody):
    sys.exit("%d notes for a melody of %d" % (len(notes), len(melody)))
keys = {}
for k, (name, (channel, key, velocity, start, end)) in enumerate(zip(melody, notes)):
    frame = math.floor(k * time * 44100 + 0.5)
    if abs(float(start) - frame / 44100) > 1e-9:
        sys.exit("note %d (%s) starts at %s s, not on frame %d" % (k, name, start, frame))
    want = ("9", "42") if name == "Whitespace" else ("0", keys.setdefault(name, key))
    if (channel, key) != want:
        sys.exit("note %d (%s) is key %s on channel %s" % (k, name, key, channel))
if keys.get("Noun") != "72" or len(set(keys.values())) != len(keys):
    sys.exit("keys of the classes: %r" % keys)
PY
[ "$(head -1 "$work/notes")" = "file 1 8820" ] || fail "MIDI render: header $(head -1 "$work/notes")"

# A damaged sound in an installed bank: one line, and its notes are silent.
mkdir -p "$work/bank/bin" "$work/bank/share/partsong"
cp "$partsong" "$work/bank/bin/partsong"
cp -r "$sounds" "$work/bank/share/partsong/sounds"
cp -r "$(dirname "$sounds")/tagger" "$work/bank/share/partsong/tagger"
head -c 100 "$sounds/Whitespace.wav" >"$work/bank/share/partsong/sounds/Whitespace.wav"
"$work/bank/bin/partsong" render "a b c d" -o "$work/bank.wav" >"$work/out" 2>"$work/err" \
    || fail "render with a damaged sound: exit status $?"
[ "$(grep -c 'Whitespace' "$work/err")" -eq 1 ] && [ "$(wc -l <"$work/err")" -eq 1 ] \
    || fail "render with a damaged sound: stderr says $(cat "$work/err")"

# --- dictate: a recording through the speech recogniser ---------------------------
expect_run 0 "has:usage: partsong dictate" empty -- dictate --help
expect_run 2 empty "has:dictate needs a FILE.wav" -- dictate
expect_run 2 empty "has:dictate takes one FILE.wav" -- dictate a.wav b.wav
expect_run 2 empty "has:unknown option --loud" -- dictate --loud a.wav
expect_run 1 empty "has:cannot read $work/none.wav: cannot open" -- dictate "$work/none.wav"
printf 'RIFF, but only in name' >"$work/text.wav"
expect_run 1 empty "has:not a usable WAV file" -- dictate "$work/text.wav"
"$partsong" render "Hi" -o "$work/hi.wav" || fail "render of a WAV to dictate"
mkdir -p "$work/no-model"
PARTSONG_SPEECH_MODEL_DIR="$work/no-model" expect_run 1 empty "has:no speech recogniser for en-US" \
    -- dictate "$work/hi.wav"
# Not under AddressSanitizer: the speech model's probe forks from a loading
# thread, and gcc 12's sanitizer allocator, unlike glibc's, is not made safe
# for a fork, so the child hangs in its first malloc whenever another thread
# was allocating. The recogniser's own tests run there instead.
if [ "$sanitized" = yes ]; then
    echo "skipped the dictation of speech: a sanitized build"
elif command -v flite >/dev/null && command -v sox >/dev/null; then
    flite -voice rms -t "we will play music tonight" -o "$work/said.wav"
    # -R: the same dither on every run, so the test hears the same audio each time.
    sox -R "$work/said.wav" "$work/speech.wav" pad 0.5 1.5
    sox -R "$work/speech.wav" -r 44100 -c 2 "$work/speech-44k-stereo.wav"
    sox -R "$work/speech.wav" -r 22050 -b 8 -e unsigned "$work/speech-8bit.wav"
    # Each word added is a line of its own; the last line holds them all,
    # each followed by a space, as the entry area would.
    for args in "speech.wav" "speech-44k-stereo.wav" "--realtime speech-8bit.wav"; do
        set -- $args
        [ $# -eq 2 ] && set -- "$1" "$work/$2" || set -- "$work/$1"
        timeout 60 "$partsong" dictate "$@" </dev/null >"$work/out" 2>"$work/err"
        status=$?
        [ "$status" -eq 0 ] || fail "dictate $args: exit status $status: $(cat "$work/err")"
        [ -s "$work/err" ] && fail "dictate $args: stderr says $(cat "$work/err")"
        words=$(head -n -1 "$work/out" | tr '\n' ' ')
        # The output on one line, so that a failure shows all of it.
        heard=$(tr '\n' '|' <"$work/out")
        [ "$(tail -n 1 "$work/out")" = "text: $words" ] || fail "dictate $args: words and text differ: $heard"
        case $args in
            *8bit*) ;;  # 8-bit noise blurs the words; it is read, nothing more
            *) [ "$(head -n -1 "$work/out" | tail -n 1)" = "tonight" ] \
                || fail "dictate $args: the last word is not \"tonight\": $heard" ;;
        esac
    done
else
    echo "skipped the dictation of speech: flite or sox is missing"
fi

# --- a 10 MB text on standard input ----------------------------------------------------
yes 'The quick brown fox jumps over the lazy dog.' | head -c 10000000 >"$work/big.txt"
"$partsong" tag - <"$work/big.txt" >"$work/big.out" 2>"$work/err" || fail "10 MB stdin: $(cat "$work/err")"
tail -1 "$work/big.out" | grep -q '^melody ([0-9]* notes):' || fail "10 MB stdin: no melody line"

# --- a missing, damaged or unreadable model: every word is OtherWord, said once ----
# An installed layout (bin/ beside share/partsong/) is where the binary looks first.
for damage in missing damaged; do
    mkdir -p "$work/$damage/bin" "$work/$damage/share/partsong/tagger"
    cp "$partsong" "$work/$damage/bin/partsong"
    [ "$damage" = damaged ] && printf 'PSTG\1\0\0\0garbage' >"$work/$damage/share/partsong/tagger/partsong-en.model"
    "$work/$damage/bin/partsong" tag --json "Dogs bark. Cats too." >"$work/out" 2>"$work/err" \
        || fail "$damage model: exit status $?"
    [ "$(grep -c 'tagger model' "$work/err")" -eq 1 ] || fail "$damage model: stderr says $(cat "$work/err")"
    jq -e '[.tokens[] | select(.class != "Whitespace" and .class != "SentenceTerminator") | .class] | unique == ["OtherWord"]' \
        "$work/out" >/dev/null || fail "$damage model: words not OtherWord: $(cat "$work/out")"
done

finish command-line
