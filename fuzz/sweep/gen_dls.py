"""Damaged DLS collections: the RIFF damage, instrument and region counts that overflow, wave links beyond
the wave pool, loops beyond the wave, articulation counts past their chunk, odd formats, the wave pool
before the instruments, and more regions or waves than the reader keeps."""
import struct

import mutations as m
import riff
import riff_damage as rd
from gen_common import spread

SHARES = {"cut": 0.14, "size": 0.16, "field": 0.40, "struct": 0.10, "flip": 0.20}

# Numeric fields of the chunks the reader looks at: (name, offset, width).
FIELDS = {
    b"colh": [("instruments", 0, 4)],
    b"insh": [("regions", 0, 4), ("bank", 4, 4), ("program", 8, 4)],
    b"rgnh": [("keylo", 0, 2), ("keyhi", 2, 2), ("vello", 4, 2), ("velhi", 6, 2), ("options", 8, 2),
              ("keygroup", 10, 2)],
    b"wlnk": [("options", 0, 2), ("phase", 2, 2), ("channel", 4, 4), ("table", 8, 4)],
    b"wsmp": [("cbsize", 0, 4), ("unity", 4, 2), ("finetune", 6, 2), ("attenuation", 8, 4), ("options", 12, 4),
              ("loops", 16, 4), ("loopsize", 20, 4), ("looptype", 24, 4), ("loopstart", 28, 4),
              ("looplength", 32, 4)],
    b"art1": [("cbsize", 0, 4), ("count", 4, 4), ("source", 8, 2), ("control", 10, 2), ("dest", 12, 2),
              ("transform", 14, 2), ("scale", 16, 4)],
    b"fmt ": [("tag", 0, 2), ("channels", 2, 2), ("rate", 4, 4), ("bytes", 8, 4), ("align", 12, 2), ("bits", 14, 2)],
    b"ptbl": [("cbsize", 0, 4), ("cues", 4, 4), ("cue0", 8, 4)],
    b"smpl": [("unity", 12, 4), ("fraction", 16, 4), ("loops", 28, 4), ("loopstart", 44, 4), ("loopend", 48, 4)],
}
FIELDS[b"art2"] = FIELDS[b"art1"]

SPECIFIC = {
    "instruments": lambda n: (n["ins"] - 1, n["ins"] + 1, 0x10000),
    "regions": lambda n: (0, 65535, 65536, 0x10001),
    "table": lambda n: (n["wave"] - 1, n["wave"], n["wave"] + 1, 65535, 65536),
    "keylo": lambda n: (127, 128, 0xFF7F), "keyhi": lambda n: (0, 128, 0x00FF),
    "loops": lambda n: (2, 3, 1000), "count": lambda n: (65535, 65536, 1000),
    "channels": lambda n: (2, 3, 8), "bits": lambda n: (8, 12, 24, 32, 64), "tag": lambda n: (2, 3, 0xFFFE),
    "bank": lambda n: (0x80000000, 0x80000080, 0x7F00, 0x3FFF),
    "scale": lambda n: (0x7FFF0000, 0x80000000, 65536 * 40000, (-65536 * 40000) % (1 << 32)),
    "cues": lambda n: (n["wave"] + 1, 0x3FFFFFFF),
}


def field_cands(data, tree):
    counts = {"ins": sum(1 for c in riff.walk(tree) if c.form == b"ins "),
              "wave": sum(1 for c in riff.walk(tree) if c.form in (b"wave", b"WAVE"))}
    seen, out = {}, []
    for c in riff.walk(tree):
        fields = FIELDS.get(c.ident)
        if not fields:
            continue
        # A big collection: only the first few chunks of each kind.
        seen[c.ident] = seen.get(c.ident, 0) + 1
        if seen[c.ident] > 4:
            continue
        for name, offset, width in fields:
            if offset + width > c.size:
                continue
            at = c.data_offset + offset
            old = m.get(data, at, width)
            values = set(m.hostile_values(width)) | set(SPECIFIC.get(name, lambda n: ())(counts))
            values.discard(old)
            for v in sorted(x % (1 << (8 * width)) for x in values):
                out.append(rd.Cand("field-%s@%d.%s-%x" % (rd.readable(c.ident), c.offset, name, v), "field",
                                   "%s at %d: %s %d -> 0x%x" % (rd.readable(c.ident), c.offset, name, old, v),
                                   lambda at=at, width=width, v=v: m.put(data, at, width, v)))
    return out


def region(key, wave):
    rgnh = riff.chunk(b"rgnh", struct.pack("<HHHHHH", key % 128, key % 128, 0, 127, 0, 0))
    wlnk = riff.chunk(b"wlnk", struct.pack("<HHII", 0, 0, 1, wave))
    return riff.lst(b"rgn ", rgnh, wlnk)


def wave(n):
    fmt = riff.chunk(b"fmt ", struct.pack("<HHIIHH", 1, 1, 22050, 44100, 2, 16))
    return riff.lst(b"wave", fmt, riff.chunk(b"data", struct.pack("<4h", n, -n, n, -n)))


def collection(regions, waves):
    """A collection of one instrument with this many regions over this many waves."""
    ins = riff.lst(b"ins ", riff.chunk(b"insh", struct.pack("<III", regions, 0, 0)),
                   riff.lst(b"lrgn", *[region(i, i % max(waves, 1)) for i in range(regions)]))
    ptbl = riff.chunk(b"ptbl", struct.pack("<II", 8, waves) + b"".join(struct.pack("<I", 0) for _ in range(waves)))
    return riff.riff(b"DLS ", riff.chunk(b"colh", struct.pack("<I", 1)), riff.lst(b"lins", ins), ptbl,
                     riff.lst(b"wvpl", *[wave(i) for i in range(waves)]))


def special_structure(data, tree, big):
    out = []
    top = tree[0] if tree else None
    lins = riff.find(tree, b"LIST", b"lins")
    wvpl = riff.find(tree, b"LIST", b"wvpl")
    if top and lins and wvpl and wvpl.offset > lins.offset:
        def pool_first():
            a, b = lins.offset, wvpl.end + (wvpl.size & 1)
            return data[:a] + data[wvpl.offset:b] + data[lins.end + (lins.size & 1):wvpl.offset] + \
                data[a:lins.end + (lins.size & 1)] + data[b:]
        out.append(rd.Cand("pool-first", "struct", "wave pool moved before the instruments", pool_first))
    if big:
        out.append(rd.Cand("regions-70000", "struct", "one instrument with 70000 regions", lambda: collection(70000, 2)))
        out.append(rd.Cand("waves-70000", "struct", "70000 waves in the pool", lambda: collection(2, 70000)))
        out.append(rd.Cand("regions-beyond-pool", "struct", "20 regions linking waves 0..19 of a 3-wave pool",
                           lambda: collection(20, 3)))
    return out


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
            return rd.structure(data, tree) + special_structure(data, tree, base.name == "seed-collection")
        return rd.flips(data, picker, ("dls", base.name), wanted, [("all", 0, len(data)),
                                                                   ("head", 0, min(len(data), 600))])
    return spread(picker, "dls", bases, SHARES, total, candidates_of)
