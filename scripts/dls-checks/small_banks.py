#!/usr/bin/env python3
"""Small DLS collections with known pitches, and the notes that sound them.

Usage: small_banks.py OUTDIR   writes OUTDIR/<name>.dls for each collection below.

The waves are sines whose loops hold whole periods, so every held note has one known
frequency: the wave's, moved by (key - unity note) semitones and the fine tune in cents.
"""

import math
import struct
import sys

import dls

RATE = 22050
FRAMES = 11025  # half a second: every note below is held longer


def sine(period, frames=FRAMES, amp=0.5):
    return [round(amp * 32767 * math.sin(2 * math.pi * i / period)) for i in range(frames)]


def pcm16(*channels):
    return struct.pack(f"<{len(channels[0]) * len(channels)}h", *[v for frame in zip(*channels) for v in frame])


def pcm8(points):
    return bytes(128 + round(v / 256) for v in points)


def art(*pairs):
    """Connection blocks with no source: (destination, value) pairs, value in the destination's units."""
    return [(0, 0, dest, 0, round(value * 65536)) for dest, value in pairs]


PAN, RELEASE, SUSTAIN = 0x0004, 0x0209, 0x020A
HELD = art((SUSTAIN, 1000), (RELEASE, -2786))  # full sustain, 0.2 s release
A, C = 441.0, RATE / 84  # sines of 50 and 84 frames a period: 441 Hz and 262.5 Hz
LOOP = (0, 1050, 4200)  # a forward loop of 4200 frames, a whole number of periods of both
MELODIC, DRUMS = 0, 0x80000000


def hz(wave_hz, key, unity, fine=0):
    return wave_hz * 2 ** ((key - unity) / 12 + fine / 1200)


# Each collection: its data for dls.write and its notes, each note with the expected frequency of
# the mono mix ("hz"), or of each output channel ("left", "right"), and optionally the louder side.
COLLECTIONS = {
    # Level 1 lists ("rgn ", "lart"/"art1"); the region has no sample information of its own, so the
    # wave's applies. The same sine as 16-bit and as 8-bit (unsigned) points.
    "level1-8bit": {
        "waves": [
            {"name": "sine16", "channels": 1, "rate": RATE, "bits": 16, "data": pcm16(sine(50)),
             "wsmp": {"unity": 69, "loops": [LOOP]}},
            {"name": "sine8", "channels": 1, "rate": RATE, "bits": 8, "data": pcm8(sine(50)),
             "wsmp": {"unity": 69, "loops": [LOOP]}},
        ],
        "instruments": [
            {"name": "Sine 16-bit", "bank": MELODIC, "program": 0, "art": HELD,
             "regions": [{"key": (0, 127), "vel": (0, 127), "wave": 0}]},
            {"name": "Sine 8-bit", "bank": MELODIC, "program": 1, "art": HELD,
             "regions": [{"key": (0, 127), "vel": (0, 127), "wave": 1}]},
        ],
        "notes": [
            {"program": 0, "key": 69, "hz": hz(A, 69, 69)},
            {"program": 0, "key": 76, "hz": hz(A, 76, 69)},
            {"program": 1, "key": 69, "hz": hz(A, 69, 69), "same_as": 0},
        ],
    },
    # Level 2 lists ("rgn2", "lar2"/"art2"): a two-channel 16-bit wave (441 Hz left, 220.5 Hz right),
    # and a region with its own sample information: its own unity note, fine tune and loop. The wave
    # holds 262.5 Hz in its first half (where its own loop lies) and 393.75 Hz in its second half
    # (where the region's loop lies), so the held pitch tells which loop plays.
    "level2-stereo-loop": {
        "waves": [
            {"name": "stereo", "channels": 2, "rate": RATE, "bits": 16, "data": pcm16(sine(50), sine(100)),
             "wsmp": {"unity": 69, "loops": [LOOP]}},
            {"name": "two halves", "channels": 1, "rate": RATE, "bits": 16,
             "data": pcm16(sine(84, 5040) + sine(56, FRAMES - 5040)),
             "wsmp": {"unity": 60, "fine": -10, "loops": [(0, 840, 4200)]}},
        ],
        "instruments": [
            {"name": "Stereo", "bank": MELODIC, "program": 0, "level2": True, "art": HELD,
             "regions": [{"key": (0, 127), "vel": (0, 127), "wave": 0}]},
            {"name": "Own loop", "bank": MELODIC, "program": 1, "level2": True, "art": HELD,
             "regions": [{"key": (0, 127), "vel": (0, 127), "wave": 1,
                          "wsmp": {"unity": 64, "fine": 25, "loops": [(0, 5600, 3360)]}}]},
        ],
        "notes": [
            {"program": 0, "key": 69, "left": hz(A, 69, 69), "right": hz(A / 2, 69, 69)},
            {"program": 0, "key": 57, "left": hz(A, 57, 69), "right": hz(A / 2, 57, 69)},
            {"program": 1, "key": 64, "hz": hz(RATE / 56, 64, 64, 25)},
            {"program": 1, "key": 71, "hz": hz(RATE / 56, 71, 64, 25)},
        ],
    },
    # A drum kit (Level 2): each region has its own articulation (pan) and sample information, and both
    # are in one key group (one cuts the other off, as a closed hi-hat an open one).
    "drum-kit": {
        "waves": [
            {"name": "kick", "channels": 1, "rate": RATE, "bits": 16, "data": pcm16(sine(50)),
             "wsmp": {"unity": 60, "loops": [LOOP]}},
            {"name": "snare", "channels": 1, "rate": RATE, "bits": 16, "data": pcm16(sine(84)),
             "wsmp": {"unity": 60, "loops": [LOOP]}},
        ],
        "instruments": [
            {"name": "Test Kit", "bank": DRUMS, "program": 0, "level2": True, "regions": [
                {"key": (36, 36), "vel": (0, 127), "wave": 0, "art": HELD + art((PAN, -400)), "key_group": 1,
                 "wsmp": {"unity": 36, "loops": [LOOP]}},
                {"key": (38, 38), "vel": (0, 127), "wave": 1, "art": HELD + art((PAN, 400)), "key_group": 1,
                 "wsmp": {"unity": 45, "loops": [LOOP]}},
            ]},
        ],
        "notes": [
            {"bank": 128, "program": 0, "key": 36, "hz": hz(A, 36, 36), "louder": "left"},
            {"bank": 128, "program": 0, "key": 38, "hz": hz(C, 38, 45), "louder": "right"},
        ],
    },
    # The wave pool stored in the other order than the cue table lists it: a region's wave link
    # names a cue, and the cue table says where that wave lies in the pool.
    "pool-order": {
        "cue_order": [1, 0],
        "waves": [
            {"name": "first cue", "channels": 1, "rate": RATE, "bits": 16, "data": pcm16(sine(50)),
             "wsmp": {"unity": 69, "loops": [LOOP]}},
            {"name": "second cue", "channels": 1, "rate": RATE, "bits": 16, "data": pcm16(sine(84)),
             "wsmp": {"unity": 64, "loops": [LOOP]}},
        ],
        "instruments": [
            {"name": "First cue", "bank": MELODIC, "program": 0, "art": HELD,
             "regions": [{"key": (0, 127), "vel": (0, 127), "wave": 0}]},
            {"name": "Second cue", "bank": MELODIC, "program": 1, "art": HELD,
             "regions": [{"key": (0, 127), "vel": (0, 127), "wave": 1}]},
        ],
        "notes": [
            {"program": 0, "key": 69, "hz": hz(A, 69, 69)},
            {"program": 1, "key": 60, "hz": hz(C, 60, 64)},
        ],
    },
}


def main():
    out = sys.argv[1]
    for name, coll in COLLECTIONS.items():
        dls.write(f"{out}/{name}.dls", {"name": name, **coll})
        print(f"{out}/{name}.dls")


if __name__ == "__main__":
    main()
