"""Damage for RIFF files (SoundFont 2, DLS, WAV, the container): cuts at chunk boundaries, size fields,
removed, repeated and swapped chunks, and byte flips; each as a candidate that builds its bytes when asked."""
import random
from dataclasses import dataclass, field
from typing import Callable

import mutations as m
import riff


@dataclass
class Cand:
    id: str
    kind: str
    desc: str
    make: Callable[[], bytes]
    params: dict = field(default_factory=dict)


def readable(ident):
    text = ident.decode("latin-1")
    if all(ch.isascii() and (ch.isalnum() or ch == " ") for ch in text):
        return text.strip().replace(" ", "_")
    return ident.hex()


def label(c):
    name = readable(c.ident) + ("." + readable(c.form) if c.form else "")
    return name + "@%d" % c.offset


def cuts(data, tree):
    points = riff.boundaries(tree)
    return [Cand("cut%d" % n, "cut", "cut to %d of %d bytes (near a chunk boundary)" % (n, len(data)),
                 lambda n=n: m.cut(data, n)) for n in m.cuts_around(points, len(data))]


def sizes(data, tree, big_endian=False):
    out = []
    for c in riff.walk(tree):
        remaining = len(data) - c.data_offset
        for v in m.sizes_for(c.size, remaining):
            out.append(Cand("size-%s-%x" % (label(c), v), "size",
                            "%s size %d -> 0x%x (%d bytes follow)" % (label(c), c.size, v, remaining),
                            lambda o=c.size_field_offset(), v=v: m.put(data, o, 4, v, big_endian)))
    return out


def structure(data, tree):
    out = []
    chunks = [c for c in riff.walk(tree) if c.offset > 0]
    for c in chunks:
        end = min(c.end + (c.size & 1), len(data))
        out.append(Cand("drop-%s" % label(c), "struct", "%s removed (parent sizes unchanged)" % label(c),
                        lambda c=c, end=end: m.remove(data, c.offset, end)))
        out.append(Cand("drop-fixed-%s" % label(c), "struct", "%s removed, parent sizes fixed" % label(c),
                        lambda c=c, end=end: remove_fixed(data, tree, c, end)))
        out.append(Cand("twice-%s" % label(c), "struct", "%s repeated right after itself" % label(c),
                        lambda c=c, end=end: m.insert(data, end, data[c.offset:end])))
    for parent in riff.walk(tree):
        kids = parent.children
        for a, b in zip(kids, kids[1:]):
            out.append(Cand("swap-%s-%s" % (label(a), label(b)), "struct", "%s and %s swapped" % (label(a), label(b)),
                            lambda a=a, b=b: swap(data, a, b)))
    top = tree[0] if tree else None
    if top is not None and top.children:
        first = top.children[0].offset
        odd = riff.chunk_unpadded(b"junk", b"odd")
        out.append(Cand("odd-chunk-unpadded", "struct", "an odd-sized unknown chunk without its pad byte first",
                        lambda: grow(data, first, odd)))
        out.append(Cand("odd-chunk-padded", "struct", "an odd-sized unknown chunk with its pad byte first",
                        lambda: grow(data, first, odd + b"\0")))
        deep = b""
        for _ in range(40):
            deep = riff.lst(b"deep", deep)
        out.append(Cand("nested-40-lists", "struct", "40 nested LIST chunks before the first chunk",
                        lambda: grow(data, first, deep)))
        out.append(Cand("form-type-zero", "struct", "form type zeroed", lambda: m.put(data, 8, 4, 0)))
    return out


def remove_fixed(data, tree, gone, end):
    """Removes a chunk and lowers the size fields of every chunk around it."""
    out = bytearray(m.remove(data, gone.offset, end))
    for c in riff.walk(tree):
        if c.offset < gone.offset and c.end >= end:
            o = c.size_field_offset()
            out[o:o + 4] = ((c.size - (end - gone.offset)) % (1 << 32)).to_bytes(4, "little")
    return bytes(out)


def grow(data, offset, extra):
    """Inserts bytes at offset inside the outermost chunk and grows its size."""
    out = m.insert(data, offset, extra)
    return m.put(out, 4, 4, m.get(data, 4, 4) + len(extra))


def swap(data, a, b):
    a_end, b_end = a.end + (a.size & 1), b.end + (b.size & 1)
    if a_end != b.offset or b_end > len(data):
        return data
    return data[:a.offset] + data[b.offset:b_end] + data[a.offset:a_end] + data[b_end:]


def flips(data, picker, ident, count, regions):
    """count inputs with 1 to 64 random bytes changed, each inside one of the regions (name, start, end)."""
    out = []
    for i in range(count):
        seed_rng = picker.rng(ident, "flip", i)
        name, start, end = regions[seed_rng.randrange(len(regions))]
        n = seed_rng.choice((1, 1, 2, 4, 8, 16, 64))
        seed = seed_rng.randrange(1 << 32)
        out.append(Cand("flip%s-%d-%s" % (name, n, seed), "flip", "%d random bytes changed in %s (seed %d)" % (
            n, name, seed), lambda n=n, start=start, end=end, seed=seed: m.flip(
                data, random.Random(seed), n, start, end)))
    return out
