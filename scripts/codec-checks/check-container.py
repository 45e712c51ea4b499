#!/usr/bin/env python3
"""Checks a compressed container against the bank it was made from, independently of our code.

Usage: check-container.py ORIGINAL.sf2 CONTAINER.sfqp UNPACKED.sf2 [--quality high|medium] [--work DIR]

ORIGINAL.sf2 is the bank that was saved as CONTAINER.sfqp; UNPACKED.sf2 is what `zelto-cli unpack`
made of the container (its points are those our DecompressQP gives). For every sample:
  - a raw block (2 bytes a point) holds the original points exactly and has check value 0;
  - a packed block begins with "qp01"; with the identifier put back to WavPack's "wvpk" at every block
    boundary it is a plain WavPack stream, which the wvunpack program must decode to exactly the
    points of UNPACKED.sf2;
  - a check value other than 0 is lookup3's hashlittle of the block (initial value 0), stored with its
    most significant byte first, and then the mean squared error over the original points above 50 in
    magnitude is below the quality's limit (100 high, 300 medium);
  - a packed block with check value 0 did not reach the limit below 16 bits a point (or its sample has
    no point above 50), or for medium ended between 100 and 300.
Prints one line of counts; exits 1 when any sample breaks a rule.
"""

import array
import os
import struct
import subprocess
import sys
import tempfile

HYDRA_LIST = b"\x76\xff\xe0\x77"
SAMPLE_LIST = b"\x13\x32\xe7\xd5"
SAMPLE_CHUNK = b"\xa0\xa0\x65\x89"
SHDR_QP = b"Ug0E"


def chunks(data, start, end):
    pos = start
    while pos + 8 <= end:
        ident, size = data[pos:pos + 4], struct.unpack_from("<I", data, pos + 4)[0]
        yield ident, pos + 8, size
        pos += 8 + size + (size & 1)


def lists(data):
    out = {}
    for ident, at, size in chunks(data, 12, len(data)):
        if ident == b"LIST":
            out[data[at:at + 4]] = {i: (a, s) for i, a, s in chunks(data, at + 4, at + size)}
    return out


def sf2_samples(path):
    data = open(path, "rb").read()
    ls = lists(data)
    smpl_at, smpl_size = ls[b"sdta"][b"smpl"]
    shdr_at, shdr_size = ls[b"pdta"][b"shdr"]
    samples = []
    for i in range(shdr_size // 46 - 1):
        rec = data[shdr_at + 46 * i:shdr_at + 46 * (i + 1)]
        name = rec[:20].split(b"\0")[0].decode("latin-1")
        start, end = struct.unpack_from("<II", rec, 20)
        points = array.array("h")
        points.frombytes(data[smpl_at + 2 * start:smpl_at + 2 * end])
        samples.append((name, points))
    return samples


def rot(x, k):
    return ((x << k) | (x >> (32 - k))) & 0xFFFFFFFF


def hashlittle(key, initval=0):
    """Bob Jenkins' lookup3 hashlittle, byte by byte."""
    m = 0xFFFFFFFF
    length = len(key)
    a = b = c = (0xDEADBEEF + length + initval) & m
    k = 0
    while length > 12:
        a = (a + struct.unpack_from("<I", key, k)[0]) & m
        b = (b + struct.unpack_from("<I", key, k + 4)[0]) & m
        c = (c + struct.unpack_from("<I", key, k + 8)[0]) & m
        a = (a - c) & m; a ^= rot(c, 4); c = (c + b) & m
        b = (b - a) & m; b ^= rot(a, 6); a = (a + c) & m
        c = (c - b) & m; c ^= rot(b, 8); b = (b + a) & m
        a = (a - c) & m; a ^= rot(c, 16); c = (c + b) & m
        b = (b - a) & m; b ^= rot(a, 19); a = (a + c) & m
        c = (c - b) & m; c ^= rot(b, 4); b = (b + a) & m
        length -= 12
        k += 12
    if length == 0:
        return c
    tail = key[k:k + length] + b"\0" * (12 - length)
    a = (a + struct.unpack_from("<I", tail, 0)[0]) & m
    b = (b + struct.unpack_from("<I", tail, 4)[0]) & m
    c = (c + struct.unpack_from("<I", tail, 8)[0]) & m
    c ^= b; c = (c - rot(b, 14)) & m
    a ^= c; a = (a - rot(c, 11)) & m
    b ^= a; b = (b - rot(a, 25)) & m
    c ^= b; c = (c - rot(b, 16)) & m
    a ^= c; a = (a - rot(c, 4)) & m
    b ^= a; b = (b - rot(a, 14)) & m
    c ^= b; c = (c - rot(b, 24)) & m
    return c


def library_stream(block):
    """The block's WavPack blocks with WavPack's own identifier; None when it is not a whole stream."""
    out = bytearray(block)
    pos = 0
    while pos < len(out):
        if out[pos:pos + 4] != b"qp01" or pos + 8 > len(out):
            return None
        out[pos:pos + 4] = b"wvpk"
        pos += 8 + struct.unpack_from("<I", out, pos + 4)[0]
    return bytes(out) if pos == len(out) else None


def level_error(original, unpacked):
    total, n = 0, 0
    for o, u in zip(original, unpacked):
        if o > 50 or o < -50:
            total += (u - o) * (u - o)
            n += 1
    return total / n if n else None


def main():
    args = sys.argv[1:]
    quality, work = "high", None
    if "--quality" in args:
        i = args.index("--quality")
        quality = args[i + 1]
        del args[i:i + 2]
    if "--work" in args:
        i = args.index("--work")
        work = args[i + 1]
        del args[i:i + 2]
    if len(args) != 3 or quality not in ("high", "medium"):
        raise SystemExit(__doc__)
    limit = 100.0 if quality == "high" else 300.0
    original = sf2_samples(args[0])
    unpacked = sf2_samples(args[2])
    data = open(args[1], "rb").read()
    ls = lists(data)
    if data[8:12] != b"sfqp" or HYDRA_LIST not in ls or SAMPLE_LIST not in ls:
        raise SystemExit("%s: not a compressed container" % args[1])
    block_at = ls[SAMPLE_LIST][SAMPLE_CHUNK][0]
    shdr_at, shdr_size = ls[HYDRA_LIST][SHDR_QP]
    count = shdr_size // 54 - 1
    if count != len(original) or count != len(unpacked):
        raise SystemExit("sample counts differ: %d, %d, %d" % (count, len(original), len(unpacked)))

    work = work or tempfile.mkdtemp(prefix="zelto-codec-check-")
    os.makedirs(work, exist_ok=True)
    problems = []
    raw = packed = checked = unchecked = quiet = empty = reached16 = 0
    bits = errors = 0.0
    worst = 0.0
    streams = []
    for i in range(count):
        rec = data[shdr_at + 54 * i:shdr_at + 54 * (i + 1)]
        start, end = struct.unpack_from("<II", rec, 20)
        ndata_bytes = rec[46:50]
        qpsize = struct.unpack_from("<I", rec, 50)[0]
        name, points = original[i]
        if end != len(points):
            problems.append("%d %s: %d points stored, %d in the original" % (i, name, end, len(points)))
        if qpsize == 0:
            empty += 1
            continue
        block = data[block_at + start:block_at + start + qpsize]
        if qpsize == 2 * end:
            raw += 1
            if block != points.tobytes() or ndata_bytes != b"\0\0\0\0" or unpacked[i][1] != points:
                problems.append("%d %s: raw block differs or has a check value" % (i, name))
            continue
        packed += 1
        bits += 8.0 * qpsize / end
        stream = library_stream(block)
        if stream is None or qpsize > 0.9 * 2 * end:
            problems.append("%d %s: not a whole packed stream below 90 %% of the raw size" % (i, name))
            continue
        path = os.path.join(work, "s%05d.wv" % i)
        with open(path, "wb") as f:
            f.write(stream)
        streams.append((i, path))
        error = level_error(points, unpacked[i][1])
        if ndata_bytes != b"\0\0\0\0":
            checked += 1
            if ndata_bytes != struct.pack(">I", hashlittle(block)):
                problems.append("%d %s: check value is not the block's hash" % (i, name))
            if error is None or error >= limit:
                problems.append("%d %s: error %s with a check value" % (i, name, error))
            else:
                errors += error
                worst = max(worst, error)
        else:
            unchecked += 1
            if error is None:
                quiet += 1
            elif error < limit and not (quality == "medium" and error >= 100):
                # Only a sample whose search went up to 16 bits a point keeps a block that meets the
                # limit without a check value.
                reached16 += 1

    # wvunpack decodes each packed block to exactly the points our decoder gave.
    identical = 0
    for first in range(0, len(streams), 200):
        batch = streams[first:first + 200]
        subprocess.run(["wvunpack", "-q", "-y", "--raw"] + [p for _, p in batch] + ["-o", work + "/"],
                       check=True)
        for i, path in batch:
            decoded = open(path[:-3] + ".raw", "rb").read()
            if decoded == unpacked[i][1].tobytes():
                identical += 1
            else:
                problems.append("%d %s: wvunpack decodes other points" % (i, original[i][0]))

    print("samples=%d packed=%d raw=%d empty=%d checked=%d unchecked=%d quiet=%d wvunpack_identical=%d/%d "
          "reached16=%d mean_bits=%.2f mean_error_checked=%.2f max_error_checked=%.2f problems=%d"
          % (count, packed, raw, empty, checked, unchecked, quiet, identical, len(streams), reached16,
             bits / packed if packed else 0, errors / checked if checked else 0, worst, len(problems)))
    for p in problems[:20]:
        print("  " + p)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
