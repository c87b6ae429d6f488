#!/usr/bin/python3
"""Lists what a Standard MIDI File holds, read by mido (python3-mido), a
reader independent of partsong's encoder. Usage: midi_notes.py FILE.mid

  file TYPE TICKS_PER_BEAT
  track NAME                       (one per track, in order)
  tempo MICROSECONDS_PER_BEAT      (one per tempo event)
  note CHANNEL KEY VELOCITY START END

Channels count from 0 (the percussion channel is 9). START and END are in
seconds, from mido's own tempo handling.
"""
import sys

import mido


def main(path):
    midi = mido.MidiFile(path)
    print("file", midi.type, midi.ticks_per_beat)
    for track in midi.tracks:
        print("track", track.name)
    now = 0.0
    sounding = {}
    notes = []
    # Iterating the file merges its tracks and turns ticks into seconds.
    for message in midi:
        now += message.time
        if message.type == "set_tempo":
            print("tempo", message.tempo)
        elif message.type == "note_on" and message.velocity > 0:
            sounding[(message.channel, message.note)] = (now, message.velocity)
        elif message.type in ("note_off", "note_on"):
            start, velocity = sounding.pop((message.channel, message.note))
            notes.append((start, message.channel, message.note, velocity, now))
    if sounding:
        sys.exit("notes never ended: %r" % sounding)
    for start, channel, key, velocity, end in sorted(notes):
        print("note %d %d %d %.9f %.9f" % (channel, key, velocity, start, end))


if __name__ == "__main__":
    main(sys.argv[1])
