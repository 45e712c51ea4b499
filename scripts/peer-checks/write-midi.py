#!/usr/bin/env python3
"""Write a one-track standard MIDI file that plays a list of notes.

Usage: write-midi.py NOTES.json OUT.mid

NOTES.json is a list of {"bank", "program", "key", "vel", "start", "dur"} (times
in seconds). Bank 128 plays on the drum channel (10) with the program picking
the kit; other banks play on channel 1 after a bank select (controller 0).
Each note gets its own bank select and program change just before it.
"""

import json
import struct
import sys

TICKS = 480  # per quarter note; the tempo is 120 bpm, so 960 ticks a second


def varlen(n):
    out = [n & 0x7F]
    n >>= 7
    while n:
        out.insert(0, 0x80 | (n & 0x7F))
        n >>= 7
    return bytes(out)


def events(notes):
    timed = []  # (tick, order, bytes): at equal ticks note-offs first, then set-up, then note-ons
    for n in notes:
        drum = n["bank"] == 128
        ch = 9 if drum else 0
        on, off = round(n["start"] * 960), round((n["start"] + n["dur"]) * 960)
        if not drum:
            timed.append((on, 1, bytes([0xB0 | ch, 0, n["bank"] & 0x7F, 0xB0 | ch, 32, 0])))
        timed.append((on, 1, bytes([0xC0 | ch, n["program"] & 0x7F])))
        timed.append((on, 2, bytes([0x90 | ch, n["key"] & 0x7F, max(1, n["vel"] & 0x7F)])))
        timed.append((off, 0, bytes([0x80 | ch, n["key"] & 0x7F, 0])))
    timed.sort(key=lambda e: (e[0], e[1]))
    return timed


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    with open(sys.argv[1]) as f:
        notes = json.load(f)
    track = bytearray(b"\x00\xff\x51\x03\x07\xa1\x20")  # tempo 500000 us a quarter note
    now = 0
    for tick, _, data in events(notes):
        # Running status is not used: every event carries its status byte. Split the
        # bank-select pair into two events.
        for msg in ([data[0:3], data[3:6]] if len(data) == 6 else [data]):
            track += varlen(tick - now) + msg
            now = tick
    track += varlen(TICKS) + b"\xff\x2f\x00"  # end of track one beat after the last event
    with open(sys.argv[2], "wb") as f:
        f.write(b"MThd" + struct.pack(">IHHH", 6, 0, 1, TICKS))
        f.write(b"MTrk" + struct.pack(">I", len(track)) + track)


if __name__ == "__main__":
    sys.exit(main())
