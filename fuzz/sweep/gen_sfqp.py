"""Damaged compressed containers: the RIFF damage of a bank, sample headers whose blocks lie beyond the data
or claim sizes and point counts they do not hold, wrong check values, and packed blocks with flipped bytes."""
import random

import mutations as m
import riff
import riff_damage as rd
from bank_build import SFQP_IDS, SFQP_SAMPLE_DATA
from gen_common import spread
from gen_sf2 import field_cands, tables

SHARES = {"cut": 0.12, "size": 0.13, "field": 0.35, "block": 0.18, "struct": 0.07, "flip": 0.15}


def blocks(data, tree):
    """(sample index, start, size) of every block named by the sample headers, within the data chunk."""
    found = tables(data, tree, container=True)
    sdata = riff.find(tree, SFQP_SAMPLE_DATA)
    shdr = found.get(SFQP_IDS[b"shdr"])
    if not sdata or not shdr:
        return []
    c, size, _, count = shdr
    out = []
    for r in range(max(count - 1, 0)):
        at = c.data_offset + r * size
        start, length = m.get(data, at + 20, 4), m.get(data, at + 50, 4)
        if length and start + length <= sdata.size:
            out.append((r, sdata.data_offset + start, length))
    return out


def block_cands(data, tree, picker, ident, wanted):
    out = []
    found = blocks(data, tree)
    for i in range(wanted if found else 0):
        rng = picker.rng(ident, "block", i)
        sample, start, length = found[rng.randrange(len(found))]
        how = rng.choice(("flip", "flip", "head", "zero-tail", "swap"))
        seed = rng.randrange(1 << 32)
        desc = "sample %d's block (%d bytes) " % (sample, length)
        if how == "flip":
            n = rng.choice((1, 2, 8, 32))
            make = lambda s=seed, n=n, a=start, b=start + length: m.flip(data, random.Random(s), n, a, b)
            desc += "with %d random bytes changed (seed %d)" % (n, seed)
        elif how == "head":
            make = lambda s=seed, a=start, b=start + min(length, 32): m.flip(data, random.Random(s), 3, a, b)
            desc += "with 3 bytes of its header changed (seed %d)" % seed
        elif how == "zero-tail":
            make = lambda a=start, b=start + length: data[:(a + b) // 2] + bytes(b - (a + b) // 2) + data[b:]
            desc += "with its second half zeroed"
        else:
            other = found[rng.randrange(len(found))]
            n = min(length, other[2])
            make = lambda a=start, o=other[1], n=n: data[:a] + data[o:o + n] + data[a + n:]
            desc += "overwritten by the start of sample %d's block" % other[0]
        out.append(rd.Cand("block%d-%s-%d" % (sample, how, seed), "block", desc, make, {"sample": sample}))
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
            sdata = riff.find(tree, SFQP_SAMPLE_DATA)
            return field_cands(data, tree, sdata.size if sdata else 0, container=True)
        if kind == "block":
            return block_cands(data, tree, picker, ("sfqp", base.name), wanted)
        if kind == "struct":
            return rd.structure(data, tree)
        hydra = riff.find(tree, b"LIST", bytes.fromhex("76ffe077"))
        regions = [("all", 0, len(data))] + ([("hydra", hydra.offset, min(hydra.end, len(data)))] if hydra else [])
        return rd.flips(data, picker, ("sfqp", base.name), wanted, regions)
    return spread(picker, "sfqp", bases, SHARES, total, candidates_of)
