#!/usr/bin/env python3
"""Compare every sample's points of two SoundFont 2 banks: ORIGINAL and a saved COPY.

Usage: sample-points.py ORIGINAL.sf2 COPY.sf2

Both files are mapped (mmap) and walked for their smpl, sm24 and shdr chunks;
sample i of the original is compared with sample i of the copy as byte slices
of the 16-bit points (and of the 24-bit low bytes when both banks have them).
Loop points are compared relative to the sample start. Prints the first
mismatches and one summary line; exits 0 when all points are identical.
"""

import mmap
import struct
import sys

SHDR = struct.Struct("<20sIIIIIBbHH")
MAX_SHOWN = 10


def chunks(buf, start, end):
    """(id, body offset, size) of the chunks in buf[start:end], descending into LISTs."""
    pos = start
    while pos + 8 <= end:
        ident, size = bytes(buf[pos:pos + 4]), struct.unpack_from("<I", buf, pos + 4)[0]
        body = pos + 8
        if ident == b"LIST":
            yield from chunks(buf, body + 4, min(body + size, end))
        else:
            yield ident, body, min(size, end - body)
        pos = body + size + (size & 1)


def layout(buf):
    if bytes(buf[0:4]) != b"RIFF" or bytes(buf[8:12]) != b"sfbk":
        raise ValueError("not a SoundFont 2 bank")
    found = {}
    for ident, body, size in chunks(buf, 12, len(buf)):
        found.setdefault(ident, (body, size))
    if b"shdr" not in found or b"smpl" not in found:
        raise ValueError("no shdr or smpl chunk")
    body, size = found[b"shdr"]
    headers = [SHDR.unpack_from(buf, body + i * SHDR.size) for i in range(size // SHDR.size)][:-1]
    return found, headers


def name(h):
    return h[0].split(b"\0", 1)[0].decode("latin-1")


def span(h, total):
    """The points a header covers, as the reader keeps them: none when it ends before it starts."""
    start, end = h[1], h[2]
    if h[9] & 0x8000 or end <= start or start >= total:
        return start, start
    return start, min(end, total)


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    files = [open(p, "rb") for p in sys.argv[1:3]]
    maps = [mmap.mmap(f.fileno(), 0, access=mmap.ACCESS_READ) for f in files]
    (found_a, hdr_a), (found_b, hdr_b) = layout(maps[0]), layout(maps[1])
    problems, notes, points = [], [], 0
    smpl_a, smpl_b = found_a[b"smpl"][0], found_b[b"smpl"][0]
    total_a, total_b = found_a[b"smpl"][1] // 2, found_b[b"smpl"][1] // 2
    low = b"sm24" in found_a and b"sm24" in found_b
    ifil_a = struct.unpack_from("<HH", maps[0], found_a[b"ifil"][0]) if b"ifil" in found_a else (2, 1)
    if b"sm24" in found_a and not low and ifil_a >= (2, 4):
        problems.append("the copy lost the 24-bit low bytes (no sm24 chunk)")
    if low:
        low_a, low_b = found_a[b"sm24"][0], found_b[b"sm24"][0]

    if len(hdr_a) != len(hdr_b):
        problems.append("%d samples in the original, %d in the copy" % (len(hdr_a), len(hdr_b)))
    for i, (a, b) in enumerate(zip(hdr_a, hdr_b)):
        (sa, ea), (sb, eb) = span(a, total_a), span(b, total_b)
        label = "sample %d (%s)" % (i, name(a))
        if ea - sa != eb - sb:
            problems.append("%s: %d points in the original, %d in the copy" % (label, ea - sa, eb - sb))
            continue
        pa, pb = maps[0][smpl_a + 2 * sa:smpl_a + 2 * ea], maps[1][smpl_b + 2 * sb:smpl_b + 2 * eb]
        if pa != pb:
            at = next(k for k in range(0, len(pa), 2) if pa[k:k + 2] != pb[k:k + 2]) // 2
            problems.append("%s: 16-bit points differ from point %d" % (label, at))
            continue
        if low and maps[0][low_a + sa:low_a + ea] != maps[1][low_b + sb:low_b + eb]:
            problems.append("%s: 24-bit low bytes differ" % label)
            continue
        points += ea - sa
        if ea > sa and (a[3] - a[1], a[4] - a[1]) != (b[3] - b[1], b[4] - b[1]):
            notes.append("%s: loop %d..%d became %d..%d (relative to the start)" % (
                label, a[3] - a[1], a[4] - a[1], b[3] - b[1], b[4] - b[1]))

    for line in (problems + notes)[:MAX_SHOWN]:
        print("  " + line)
    print("%d samples, %d points%s identical, %d mismatches, %d loops moved" % (
        len(hdr_a), points, " (16 and 24-bit)" if low else "", len(problems), len(notes)))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
