#!/usr/bin/env python3
"""Write two one-sample banks and the points they hold, into DIR:

  sine24.sf2       version 2.04 with an sm24 chunk: a 441 Hz sine of 1 s at 44.1 kHz,
                   LEVEL dBFS (default -100, so the 24-bit low bytes carry most of it)
  sine16.sf2       its 16-bit twin: identical but version 2.01 and no sm24 chunk
  points24.raw     the sample's 24-bit points (low byte first, 3 bytes a point)
  points16.raw     its 16-bit points (little-endian)
  points16-as24.raw  the 16-bit points widened to 24 bits (low bytes zero)

Usage: make-sine-bank.py DIR [LEVEL_DB]

Each bank has one looped sample (root key 69), one instrument and one preset
(bank 0, program 0), with 46 zero points after the sample.
"""

import math
import os
import struct
import sys

RATE, POINTS, FREQ, PAD = 44100, 44100, 441.0, 46


def chunk(ident, body):
    return ident + struct.pack("<I", len(body)) + body + (b"\0" if len(body) & 1 else b"")


def riff_list(kind, *chunks):
    return chunk(b"LIST", kind + b"".join(chunks))


def name20(text):
    return text.encode("ascii")[:19].ljust(20, b"\0")


def bank(version, smpl, sm24):
    gen = struct.Struct("<HH")
    info = riff_list(b"INFO", chunk(b"ifil", struct.pack("<HH", *version)),
                     chunk(b"isng", b"EMU8000\0"), chunk(b"INAM", b"Sine\0\0"))
    sdta = riff_list(b"sdta", chunk(b"smpl", smpl), *([chunk(b"sm24", sm24)] if sm24 else []))
    loop = (100, POINTS - 100)  # whole periods of the sine
    pdta = riff_list(
        b"pdta",
        chunk(b"phdr", struct.pack("<20sHHHIII", name20("Sine"), 0, 0, 0, 0, 0, 0) +
              struct.pack("<20sHHHIII", name20("EOP"), 0, 0, 1, 0, 0, 0)),
        chunk(b"pbag", struct.pack("<HHHH", 0, 0, 1, 0)),
        chunk(b"pmod", bytes(10)),
        chunk(b"pgen", gen.pack(41, 0) + gen.pack(0, 0)),
        chunk(b"inst", struct.pack("<20sH", name20("Sine"), 0) + struct.pack("<20sH", name20("EOI"), 1)),
        chunk(b"ibag", struct.pack("<HHHH", 0, 0, 2, 0)),
        chunk(b"imod", bytes(10)),
        chunk(b"igen", gen.pack(54, 1) + gen.pack(53, 0) + gen.pack(0, 0)),
        chunk(b"shdr", struct.pack("<20sIIIIIBbHH", name20("Sine 441"), 0, POINTS, loop[0], loop[1],
                                   RATE, 69, 0, 0, 1) + struct.pack("<20sIIIIIBbHH", name20("EOS"), *[0] * 9)))
    body = b"sfbk" + info + sdta + pdta
    return chunk(b"RIFF", body)


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit(__doc__)
    out = sys.argv[1]
    level = float(sys.argv[2]) if len(sys.argv) == 3 else -100.0
    amp = 8388607 * 10 ** (level / 20)
    values = [round(amp * math.sin(2 * math.pi * FREQ * n / RATE)) for n in range(POINTS)]
    high = [v >> 8 for v in values]  # the 16-bit part; the low byte is what remains
    low = bytes(v & 0xFF for v in values)
    smpl = struct.pack("<%dh" % (POINTS + PAD), *high, *[0] * PAD)
    sm24 = low + bytes(PAD)
    os.makedirs(out, exist_ok=True)
    files = {
        "sine24.sf2": bank((2, 4), smpl, sm24),
        "sine16.sf2": bank((2, 1), smpl, None),
        "points24.raw": b"".join(struct.pack("<i", v)[:3] for v in values),
        "points16.raw": smpl[:2 * POINTS],
        "points16-as24.raw": b"".join(b"\0" + struct.pack("<h", h) for h in high),
    }
    for name, data in files.items():
        with open(os.path.join(out, name), "wb") as f:
            f.write(data)
    nonzero = sum(1 for b in low if b)
    print("sine at %.1f dBFS: %d points, %d of them with a non-zero low byte, 16-bit part spans %d..%d" % (
        level, POINTS, nonzero, min(high), max(high)))


if __name__ == "__main__":
    sys.exit(main())
