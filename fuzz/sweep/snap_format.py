"""Snapshot files: a reader that notes where every field lies (for field-level damage) and a writer."""
import struct

INFO_ORDER = ["ISNG", "INAM", "IPRD", "ISFT", "ICOP", "IROM", "ICRD", "ICMT", "IENG"]
GEN_SLOTS = 59


class Fields:
    """Reads a snapshot front to back, keeping (name, offset, width) of each number it passes."""

    def __init__(self, data):
        self.data, self.pos, self.fields = data, 0, []

    def num(self, name, width):
        value = int.from_bytes(self.data[self.pos:self.pos + width], "little")
        if self.pos + width > len(self.data):
            raise ValueError("snapshot ends inside " + name)
        self.fields.append((name, self.pos, width))
        self.pos += width
        return value

    def text(self, name, wide):
        n = self.num(name + ".count", 2)
        if n >= 2:
            self.pos += n * (2 if wide else 1)
        return n

    def skip(self, n):
        self.pos += n


def parse(data):
    """The fields of a well-formed snapshot, with the offsets of its sample, instrument and preset counts."""
    f = Fields(data)
    f.text("path", True)
    for key in INFO_ORDER:
        f.text("info." + key, False)
    f.text("tag", False)
    for name in ("ifil.major", "ifil.minor", "iver.major", "iver.minor"):
        f.num(name, 2)
    f.num("changed", 1)
    samples = f.num("samples.count", 4)
    for i in range(samples):
        p = "sample%d." % i
        for name in ("points", "startloop", "endloop", "rate", "fileofs"):
            f.num(p + name, 4)
        f.text(p + "name", False)
        f.num(p + "indx", 2)
        f.num(p + "correction", 2)
        f.num(p + "link", 2)
        f.num(p + "type", 2)
        f.num(p + "key", 1)
        f.num(p + "changed", 1)
        f.num(p + "wchanged", 1)
        if f.num(p + "waveflag", 1) == 1:
            f.num(p + "wavepos", 8)
    instruments = f.num("instruments.count", 4)
    for i in range(instruments):
        p = "inst%d." % i
        f.skip(20)
        f.num(p + "reserved", 2)
        f.num(p + "iindx", 2)
        f.text(p + "name", False)
        f.num(p + "changed", 1)
        splits = f.num(p + "splits.count", 4)
        for s in range(splits):
            zone(f, "%ssplit%d." % (p, s), layer=False)
    presets = f.num("presets.count", 4)
    for i in range(presets):
        p = "preset%d." % i
        f.text(p + "name", False)
        f.num(p + "bank", 1)
        f.num(p + "preset", 1)
        layers = f.num(p + "layers.count", 4)
        for s in range(layers):
            zone(f, "%slayer%d." % (p, s), layer=True)
    f.num("samplechunksize", 8)
    f.num("samplefpos", 4)
    return f.fields


def zone(f, p, layer):
    if layer:
        f.num(p + "instrument", 2)
    f.num(p + "gens.count", 2)
    mods = f.num(p + "mods.count", 2)
    for g in range(GEN_SLOTS):
        f.num("%sgen%d.defined" % (p, g), 1)
        f.num("%sgen%d.amount" % (p, g), 2)
    for m in range(mods):
        for name, width in (("src", 2), ("dest", 2), ("amount", 2), ("amtsrc", 2), ("trans", 2)):
            f.num("%smod%d.%s" % (p, m, name), width)


def wide(text):
    if not text:
        return struct.pack("<H", 1)
    units = text.encode("utf-16-le") + b"\0\0"
    return struct.pack("<H", len(units) // 2) + units


def narrow(text):
    if not text:
        return struct.pack("<H", 1)
    data = text.encode("latin-1") + b"\0"
    return struct.pack("<H", len(data)) + data


def gens(slots):
    out = b""
    for g in range(GEN_SLOTS):
        out += struct.pack("<Bh", 1, slots[g]) if g in slots else b"\0\0\0"
    return out


def build(path, samples, info=None, wave_positions=None):
    """A snapshot naming the SoundFont at path, with the given sample records (points, startloop, endloop,
    rate, fileofs, name) in one instrument and one preset 0:0 that plays them all."""
    info = info or {"INAM": "Sweep Snapshot", "ISNG": "EMU8000"}
    out = wide(path) + b"".join(narrow(info.get(k, "")) for k in INFO_ORDER) + narrow("QP")
    out += struct.pack("<HHHHB", 2, 1, 2, 1, 0)
    out += struct.pack("<I", len(samples))
    for i, (points, startloop, endloop, rate, fileofs, name) in enumerate(samples):
        out += struct.pack("<IIIII", points, startloop, endloop, rate, fileofs) + narrow(name)
        out += struct.pack("<HbBHHBBB", i, 0, 0, 0, 1, 60, 0, 0)
        if wave_positions and wave_positions[i] is not None:
            out += struct.pack("<BQ", 1, wave_positions[i])
        else:
            out += b"\0"
    out += struct.pack("<I", 1) + name20("Inst") + struct.pack("<HH", 0, 0) + narrow("Inst") + b"\0"
    out += struct.pack("<I", len(samples) + 1)
    out += struct.pack("<HH", 0, 0) + gens({})
    for i in range(len(samples)):
        out += struct.pack("<HH", 2, 0) + gens({53: i, 54: 1})
    out += struct.pack("<I", 1) + narrow("Preset") + struct.pack("<BBI", 0, 0, 2)
    out += struct.pack("<HHH", 0, 0, 0) + gens({})
    out += struct.pack("<HHH", 0, 1, 0) + gens({41: 0})
    out += struct.pack("<QI", 0, 0)
    return out


def name20(text):
    return text.encode("latin-1")[:20].ljust(20, b"\0")
