"""Damaged SoundFont 2 banks: cuts, chunk sizes, hydra records pointing beyond their tables, sample headers
beyond the sample data, wrong versions and 24-bit chunks, and byte flips."""
import mutations as m
import riff
import riff_damage as rd
from bank_build import SFQP_IDS, record_layout
from gen_common import spread

SHARES = {"cut": 0.13, "size": 0.15, "field": 0.42, "struct": 0.10, "flip": 0.20}


def tables(data, tree, container=False):
    """identifier -> (chunk, record size, fields, record count) of the hydra tables found."""
    out = {}
    for c in riff.walk(tree):
        layout = record_layout(c.ident, container) if not c.children and c.ident not in (b"LIST", b"RIFF") else None
        if layout and c.offset > 12:
            size, fields = layout
            out[c.ident] = (c, size, fields, min(c.size, len(data) - c.data_offset) // size)
    return out


def records_to_touch(count, limit=8):
    """All records of a small table; the first, some middle ones, the last and the terminal of a big one."""
    if count <= limit:
        return list(range(count))
    return sorted({0, 1, count // 3, count // 2, (2 * count) // 3, count - 3, count - 2, count - 1})


def field_values(table, name, old, counts, width, smpl_points):
    """Values for one field: indexes just past their table, counts that overflow, reversed ranges."""
    values = set(m.hostile_values(width))
    target = {"bag": b"bag", "gen": b"gen", "mod": b"mod"}.get(name)
    if target:
        n = counts.get(table[0:1] + target, 0)  # phdr.bag counts pbag records, pbag.gen pgen ...
        values.update((n, n + 1, max(old - 1, 0), old + 1))
    if name == "amount":
        values.update((counts.get(b"inst", 0), counts.get(b"shdr", 0), 0x007F, 0x0080, 0x7F80, 0x00FF, 0xFF00, -1))
    if name == "oper":
        # 0..4, 12, 45, 50: sample address offsets, which move where a voice reads
        values.update((41, 53, 43, 44, 58, 59, 60, 0x7FFF, 0, 1, 2, 3, 4, 12, 45, 50))
    if name in ("start", "end", "startloop", "endloop"):
        values.update((smpl_points, smpl_points + 1, smpl_points - 1, old + smpl_points, max(old - 1, 0)))
    if name == "link":
        n = counts.get(b"shdr", 0)
        values.update((n - 1, n, n + 1))
    if name == "type":
        values.update((1, 2, 4, 8, 3, 0x8001, 0x8004))
    if name in ("dest", "src", "amtsrc"):
        values.update((0x8000, 0x8001, 0x80FF, 0x007F, 0x00FF, 0x0502, 59))
    if name == "bank":
        values.update((128, 256, 16384, 0x7F80))
    if name == "preset":
        values.update((127, 128, 200))
    values.discard(old)
    return sorted(v % (1 << (8 * width)) for v in values)


def canonical(ident):
    """The SoundFont 2 name of a hydra table, also for the container's identifiers."""
    return {v: k for k, v in SFQP_IDS.items()}.get(ident, ident)


def field_cands(data, tree, smpl_points, container=False):
    found = tables(data, tree, container)
    counts = {canonical(ident): count for ident, (c, size, fields, count) in found.items()}
    out = []
    for ident, (c, size, fields, count) in found.items():
        table = canonical(ident)
        for r in records_to_touch(count):
            for name, offset, width in fields:
                if name == "name":
                    continue
                at = c.data_offset + r * size + offset
                old = m.get(data, at, width)
                for v in field_values(table, name, old, counts, width, smpl_points):
                    params = {"sample": r} if table == b"shdr" and r < count - 1 else {}
                    out.append(rd.Cand("field-%s%d.%s-%x" % (table.decode(), r, name, v), "field",
                                       "%s record %d of %d: %s %d -> 0x%x" % (table.decode(), r, count, name, old, v),
                                       lambda at=at, width=width, v=v: m.put(data, at, width, v), params))
    return out


def smpl_points_of(tree):
    smpl = riff.find(tree, b"smpl")
    return smpl.size // 2 if smpl else 0


def special_structure(data, tree):
    """Damage that needs to know the SoundFont 2 layout."""
    out = []
    ifil = riff.find(tree, b"ifil")
    smpl = riff.find(tree, b"smpl")
    if ifil:
        for major, minor in ((2, 4), (2, 1), (3, 0), (1, 0), (0xFFFF, 0xFFFF)):
            out.append(rd.Cand("ifil-%d.%d" % (major, minor), "struct", "version %d.%02d" % (major, minor),
                               lambda major=major, minor=minor: m.put(m.put(data, ifil.data_offset, 2, major),
                                                                      ifil.data_offset + 2, 2, minor)))
    if smpl:
        sm24 = riff.find(tree, b"sm24")
        after = smpl.end
        for n, why in ((smpl.size // 2, "half the smpl size"), (smpl.size // 2 + 7, "the wrong size"),
                       (smpl.size * 4, "bigger than the sample data")):
            extra = riff.chunk(b"sm24", bytes(range(256)) * (n // 256) + bytes(n % 256))
            out.append(rd.Cand("sm24-%d" % n, "struct", "an sm24 chunk of %s added after smpl" % why,
                               lambda extra=extra: add_in_lists(data, tree, after, extra)))
        if sm24:
            out.append(rd.Cand("sm24-short", "struct", "sm24 size halved",
                               lambda: m.put(data, sm24.size_field_offset(), 4, sm24.size // 2)))
        out.append(rd.Cand("smpl-odd", "struct", "smpl size made odd",
                           lambda: m.put(data, smpl.size_field_offset(), 4, smpl.size - 1)))
    for ident in (b"ICMT", b"INAM", b"isng"):
        text = riff.chunk(ident, b"A" * 70000 + b"\0\0")
        info = riff.find(tree, b"LIST", b"INFO")
        if info:
            out.append(rd.Cand("long-%s" % ident.decode(), "struct", "%s text of 70000 bytes" % ident.decode(),
                               lambda text=text, info=info: add_in_lists(data, tree, info.end, text)))
    return out


def add_in_lists(data, tree, offset, extra):
    """Inserts bytes at offset and grows every chunk that encloses it."""
    out = bytearray(m.insert(data, offset, extra))
    for c in riff.walk(tree):
        if c.offset < offset <= c.end and c.ident in riff.CONTAINERS:
            o = c.size_field_offset()
            out[o:o + 4] = ((c.size + len(extra)) % (1 << 32)).to_bytes(4, "little")
    return bytes(out)


def regions(data, tree):
    pdta = riff.find(tree, b"LIST", b"pdta")
    out = [("all", 0, len(data)), ("head", 0, min(len(data), 256))]
    if pdta:
        out.append(("pdta", pdta.offset, min(pdta.end, len(data))))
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
            return field_cands(data, tree, smpl_points_of(tree))
        if kind == "struct":
            return rd.structure(data, tree) + special_structure(data, tree)
        return rd.flips(data, picker, ("sf2", base.name), wanted, regions(data, tree))
    return spread(picker, "sf2", bases, SHARES, total, candidates_of)
