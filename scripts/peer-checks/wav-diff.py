#!/usr/bin/env python3
"""Compare two renders: REFERENCE.wav and OTHER.wav (32-bit float or 16-bit PCM).

Usage: wav-diff.py REFERENCE.wav OTHER.wav

Only the audio data is compared (float files carry a time stamp in their
header). Prints one line of key=value pairs: identical (yes/no), frames,
ref_dbfs (RMS of the reference), diff_db (RMS of the difference relative to the
reference's RMS; -inf when identical), peak_diff (largest point difference,
full scale = 1).
"""

import array
import math
import operator
import struct
import sys


def audio(path):
    with open(path, "rb") as f:
        data = f.read()
    if data[0:4] != b"RIFF" or data[8:12] != b"WAVE":
        raise SystemExit("%s: not a WAVE file" % path)
    pos, fmt, body = 12, None, None
    while pos + 8 <= len(data):
        ident, size = data[pos:pos + 4], struct.unpack_from("<I", data, pos + 4)[0]
        if ident == b"fmt ":
            fmt = struct.unpack_from("<HHIIHH", data, pos + 8)
        elif ident == b"data":
            body = data[pos + 8:pos + 8 + size]
        pos += 8 + size + (size & 1)
    if fmt is None or body is None:
        raise SystemExit("%s: no fmt or data chunk" % path)
    tag, channels, bits = fmt[0], fmt[1], fmt[5]
    if tag == 0xFFFE:  # extensible: the sub-format follows the basic fields
        tag = struct.unpack_from("<H", data, data.find(b"fmt ") + 8 + 24)[0]
    if (tag, bits) == (3, 32):
        values, scale = array.array("f"), 1.0
    elif (tag, bits) == (1, 16):
        values, scale = array.array("h"), 1 / 32768
    else:
        raise SystemExit("%s: format %d with %d bits is not handled" % (path, tag, bits))
    values.frombytes(body[:len(body) // values.itemsize * values.itemsize])
    if sys.byteorder != "little":
        values.byteswap()
    return body, values, scale, channels


def rms(values):
    return math.sqrt(sum(map(operator.mul, values, values)) / len(values)) if values else 0.0


def db(x):
    return 20 * math.log10(x) if x > 0 else float("-inf")


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    body_a, a, scale, channels = audio(sys.argv[1])
    body_b, b, scale_b, _ = audio(sys.argv[2])
    if scale != scale_b:
        sys.exit("the two files differ in format")
    identical = body_a == body_b
    n = min(len(a), len(b))
    ref = rms(a) * scale
    if identical:
        diff, peak = 0.0, 0.0
    else:
        d = array.array("d", map(operator.sub, a[:n], b[:n]))
        d.extend(map(float, a[n:]))
        d.extend(map(float, b[n:]))
        diff, peak = rms(d) * scale, max(map(abs, d)) * scale
    relative = db(diff) - db(ref) if ref > 0 and diff > 0 else float("-inf" if diff == 0 else "inf")
    print("identical=%s frames=%d/%d ref_dbfs=%.1f diff_db=%.1f peak_diff=%.3g" % (
        "yes" if identical else "no", len(a) // channels, len(b) // channels, db(ref), relative, peak))


if __name__ == "__main__":
    sys.exit(main())
