"""Damaged WAV files for the sample import: the RIFF damage, format fields out of range, cue and sampler
loops beyond the data or with counts past their chunk, data sizes that are zero, odd or beyond the file."""
import struct

import mutations as m
import riff
import riff_damage as rd
import wav_build
from gen_common import spread

SHARES = {"cut": 0.14, "size": 0.16, "field": 0.36, "struct": 0.14, "flip": 0.20}

FIELDS = {
    b"fmt ": [("tag", 0, 2), ("channels", 2, 2), ("rate", 4, 4), ("bytes", 8, 4), ("align", 12, 2), ("bits", 14, 2),
              ("extra", 16, 2)],
    b"cue ": [("count", 0, 4), ("position0", 8, 4), ("offset0", 24, 4), ("offset1", 48, 4)],
    b"smpl": [("unity", 12, 4), ("fraction", 16, 4), ("loops", 28, 4), ("extra", 32, 4), ("loopstart", 44, 4),
              ("loopend", 48, 4)],
}


def points(data, tree):
    fmt, body = riff.find(tree, b"fmt "), riff.find(tree, b"data")
    if not fmt or not body or fmt.size < 16:
        return 0
    align = m.get(data, fmt.data_offset + 12, 2) or 1
    return body.size // align


def field_cands(data, tree):
    n = points(data, tree)
    specific = {"tag": (2, 3, 6, 0xFFFE), "channels": (2, 3, 8), "bits": (8, 12, 24, 32, 33, 64),
                "align": (1, 3, 6), "count": (1, 2, 3, 0x0AAAAAAB), "loops": (2, 5, 0x05555556),
                "unity": (127, 128, 255), "fraction": (100, 101, 0x80000000),
                "loopstart": (n, n - 1, n + 1), "loopend": (n - 1, n + 3, n + 4, 8, 9),
                "offset0": (n, n + 1), "offset1": (n - 1, n + 3, n + 4, 8, 9), "extra": (22, 0xFFFF)}
    out = []
    for c in riff.walk(tree):
        for name, offset, width in FIELDS.get(c.ident, []):
            if offset + width > c.size:
                continue
            at = c.data_offset + offset
            old = m.get(data, at, width)
            values = set(m.hostile_values(width)) | set(specific.get(name, ()))
            values.discard(old)
            for v in sorted(x % (1 << (8 * width)) for x in values):
                out.append(rd.Cand("field-%s.%s-%x" % (rd.readable(c.ident), name, v), "field",
                                   "%s: %s %d -> 0x%x" % (rd.readable(c.ident), name, old, v),
                                   lambda at=at, width=width, v=v: m.put(data, at, width, v)))
    return out


def special_structure(data, tree):
    out = []
    top = tree[0] if tree else None
    fmt, body = riff.find(tree, b"fmt "), riff.find(tree, b"data")
    if not top or not fmt or not body:
        return out
    end = len(data)
    add = lambda extra: rd.grow(data, end, extra)
    out += [rd.Cand("second-data", "struct", "a second data chunk of 3 bytes at the end",
                    lambda: add(riff.chunk(b"data", b"abc"))),
            rd.Cand("late-cue-many", "struct", "a cue chunk at the end naming 1000 points it does not hold",
                    lambda: add(riff.chunk_unpadded(b"cue ", struct.pack("<I", 1000) + bytes(24)))),
            rd.Cand("late-smpl-loops", "struct", "a sampler chunk at the end with 3 loops, the last cut short",
                    lambda: add(wav_build.smpl(60, 10, 20, loops=3)[:-10])),
            rd.Cand("data-size-zero", "struct", "data size 0 (the data runs to the end of the file)",
                    lambda: m.put(data, body.size_field_offset(), 4, 0)),
            rd.Cand("fmt-15", "struct", "format chunk of 15 bytes",
                    lambda: m.put(data, fmt.size_field_offset(), 4, 15)),
            rd.Cand("fmt-extensible", "struct", "extensible format with an unknown subformat",
                    lambda: extensible(data, fmt))]
    if body.offset > fmt.offset:
        out.append(rd.Cand("data-before-fmt", "struct", "data chunk moved before the format chunk",
                           lambda: rd.swap(data, fmt, body) if fmt.end + (fmt.size & 1) == body.offset else
                           data[:fmt.offset] + data[body.offset:body.end] + data[fmt.offset:body.offset] +
                           data[body.end:]))
    return out


def extensible(data, fmt):
    head = bytearray(data[fmt.data_offset:fmt.data_offset + 16])
    head[0:2] = struct.pack("<H", 0xFFFE)
    ext = bytes(head) + struct.pack("<HHI", 22, 16, 3) + bytes(range(16))
    new = riff.chunk(b"fmt ", ext)
    out = data[:fmt.offset] + new + data[fmt.end + (fmt.size & 1):]
    return m.put(out, 4, 4, len(out) - 8)


def generate(picker, bases, total):
    def candidates_of(base, kind, wanted):
        data = base.data
        tree = riff.parse(data)
        if kind == "cut":
            return rd.cuts(data, tree)
        if kind == "size":
            return rd.sizes(data, tree)
        if kind == "field":
            return field_cands(data, tree)
        if kind == "struct":
            return rd.structure(data, tree) + special_structure(data, tree)
        return rd.flips(data, picker, ("wav", base.name), wanted, [("all", 0, len(data)),
                                                                   ("head", 0, min(len(data), 128))])
    return spread(picker, "wav", bases, SHARES, total, candidates_of)
