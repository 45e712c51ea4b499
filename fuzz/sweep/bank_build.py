"""Small valid banks built in code: SoundFont 2 (16 or 24 bit) and the compressed container with raw blocks."""
import math
import struct

from riff import chunk, lst, riff

# Record layouts of the nine hydra tables: size and (field name, offset, width).
RECORDS = {
    b"phdr": (38, [("name", 0, 20), ("preset", 20, 2), ("bank", 22, 2), ("bag", 24, 2), ("library", 26, 4),
                   ("genre", 30, 4), ("morphology", 34, 4)]),
    b"pbag": (4, [("gen", 0, 2), ("mod", 2, 2)]),
    b"pmod": (10, [("src", 0, 2), ("dest", 2, 2), ("amount", 4, 2), ("amtsrc", 6, 2), ("trans", 8, 2)]),
    b"pgen": (4, [("oper", 0, 2), ("amount", 2, 2)]),
    b"inst": (22, [("name", 0, 20), ("bag", 20, 2)]),
    b"ibag": (4, [("gen", 0, 2), ("mod", 2, 2)]),
    b"imod": (10, [("src", 0, 2), ("dest", 2, 2), ("amount", 4, 2), ("amtsrc", 6, 2), ("trans", 8, 2)]),
    b"igen": (4, [("oper", 0, 2), ("amount", 2, 2)]),
    b"shdr": (46, [("name", 0, 20), ("start", 20, 4), ("end", 24, 4), ("startloop", 28, 4), ("endloop", 32, 4),
                   ("rate", 36, 4), ("key", 40, 1), ("correction", 41, 1), ("link", 42, 2), ("type", 44, 2)]),
}

# The container names its tables with identifiers of its own and has a wider sample header.
SFQP_IDS = {
    b"phdr": bytes.fromhex("c0b03978"), b"pbag": bytes.fromhex("e45e8678"), b"pmod": bytes.fromhex("76f0e055"),
    b"pgen": bytes.fromhex("ce70ab60"), b"inst": bytes.fromhex("3e0f6067"), b"ibag": bytes.fromhex("ce73ac80"),
    b"imod": bytes.fromhex("45cf8034"), b"igen": bytes.fromhex("0189cc56"), b"shdr": b"Ug0E",
}
SFQP_SAMPLE_LIST = bytes.fromhex("1332e7d5")
SFQP_SAMPLE_DATA = bytes.fromhex("a0a06589")
SFQP_HYDRA_LIST = bytes.fromhex("76ffe077")
SFQP_SHDR = (54, RECORDS[b"shdr"][1] + [("check", 46, 4), ("blocksize", 50, 4)])

ORDER = [b"phdr", b"pbag", b"pmod", b"pgen", b"inst", b"ibag", b"imod", b"igen", b"shdr"]


def name20(text):
    return text.encode("latin-1")[:20].ljust(20, b"\0")


def wave(kind, points, period):
    out = []
    for i in range(points):
        phase = (i % period) / period
        if kind == "sine":
            v = math.sin(2 * math.pi * phase)
        elif kind == "saw":
            v = 2 * phase - 1
        else:  # a fixed noise-like sequence, the same on every run
            v = ((i * 7919 + 13) % 2003) / 1001.5 - 1
        out.append(int(v * 12000))
    return out


def tiny_bank_parts():
    """Samples, instruments and presets of a small bank that uses every table: a looped sine, a stereo saw
    pair and a noise sample; a split instrument and a stereo one; three presets, one of them drums."""
    samples = [("Sine", wave("sine", 2000, 100), 44100, 69, True, 1, 0),
               ("SawL", wave("saw", 1500, 150), 22050, 60, True, 4, 2),
               ("SawR", wave("saw", 1500, 149), 22050, 60, True, 2, 1),
               ("Noise", wave("noise", 800, 800), 32000, 60, False, 1, 0)]
    mod = struct.pack("<HHhHH", 0x0502, 48, 960, 0, 0)  # velocity to attenuation
    mod2 = struct.pack("<HHhHH", 0x0081, 6, 50, 0, 0)   # mod wheel to vibrato
    # Instrument zones: (generators, modulators); the first zone of SineInst is global.
    instruments = [("SineInst", [([(34, -2000), (38, 1000)], [mod2]),
                                 ([(43, 0x3F00), (54, 1), (53, 0)], []),
                                 ([(43, 0x7F40), (48, 30), (53, 3)], [])]),
                   ("StereoInst", [([(17, -500), (54, 1), (53, 1)], []),
                                   ([(17, 500), (54, 1), (53, 2)], [])])]
    presets = [("Sine", 0, 0, [([(48, 10)], [mod]), ([(41, 0)], [])]),
               ("Stereo", 1, 0, [([(43, 0x7F00), (41, 1)], [])]),
               ("Kit", 0, 128, [([(43, 0x3F00), (41, 0)], []), ([(43, 0x7F40), (41, 1)], [])])]
    return samples, instruments, presets


def gen_record(oper, amount):
    return struct.pack("<Hh", oper, amount) if amount < 32768 else struct.pack("<HH", oper, amount)


def hydra_tables(samples, instruments, presets, sample_starts, qp_blocks=None):
    """The nine tables as bytes; sample_starts gives each sample's first point (SoundFont 2) and qp_blocks
    each sample's (offset, size) of its block (container)."""
    t = {k: b"" for k in ORDER}
    for items, head, bag, mod, gen in ((presets, b"phdr", b"pbag", b"pmod", b"pgen"),
                                       (instruments, b"inst", b"ibag", b"imod", b"igen")):
        bags = gens = mods = 0
        for item in items:
            if head == b"phdr":
                name, preset, bank, zones = item
                t[head] += name20(name) + struct.pack("<HHHIII", preset, bank, bags, 0, 0, 0)
            else:
                name, zones = item
                t[head] += name20(name) + struct.pack("<H", bags)
            for zone_gens, zone_mods in zones:
                t[bag] += struct.pack("<HH", gens, mods)
                for oper, amount in zone_gens:
                    t[gen] += gen_record(oper, amount & 0xFFFF)
                    gens += 1
                for m in zone_mods:
                    t[mod] += m
                    mods += 1
                bags += 1
        if head == b"phdr":
            t[head] += name20("EOP") + struct.pack("<HHHIII", 0, 0, bags, 0, 0, 0)
        else:
            t[head] += name20("EOI") + struct.pack("<H", bags)
        t[bag] += struct.pack("<HH", gens, mods)
        t[gen] += struct.pack("<HH", 0, 0)
        t[mod] += b"\0" * 10
    for i, (name, points, rate, key, looped, stype, link) in enumerate(samples):
        n = len(points)
        loop = (n // 4, n - n // 4) if looped else (0, 0)
        if qp_blocks is None:
            s = sample_starts[i]
            t[b"shdr"] += name20(name) + struct.pack("<IIIIIBbHH", s, s + n, s + loop[0], s + loop[1], rate, key, 0,
                                                     link, stype)
        else:
            offset, size = qp_blocks[i]
            t[b"shdr"] += name20(name) + struct.pack("<IIIIIBbHHII", offset, n, loop[0], loop[1], rate, key, 0, link,
                                                     stype, 0, size)
    t[b"shdr"] += name20("EOS") + b"\0" * (26 if qp_blocks is None else 34)
    return t


def text(value):
    """A zero-terminated INFO text padded to an even size, as SoundFont 2 asks."""
    data = value.encode("latin-1") + b"\0"
    return data + b"\0" * (len(data) & 1)


def info_list(version, comment, tool="Sweep"):
    info = chunk(b"ifil", struct.pack("<HH", *version)) + chunk(b"isng", text("EMU8000"))
    info += chunk(b"INAM", text("Sweep Bank")) + chunk(b"ISFT", text(tool))
    if comment:
        info += chunk(b"ICMT", text(comment))
    return lst(b"INFO", info)


def tiny_sf2(version=(2, 1), sm24=False, comment=""):
    samples, instruments, presets = tiny_bank_parts()
    smpl, starts = b"", []
    for s in samples:
        starts.append(len(smpl) // 2)
        smpl += struct.pack("<%dh" % len(s[1]), *s[1]) + b"\0" * 92  # 46 zero points after each sample
    sdta = chunk(b"smpl", smpl)
    if sm24:
        sdta += chunk(b"sm24", bytes((i * 37) & 0xFF for i in range(len(smpl) // 2)))
    tables = hydra_tables(samples, instruments, presets, starts)
    pdta = b"".join(chunk(k, tables[k]) for k in ORDER)
    return riff(b"sfbk", info_list(version, comment), lst(b"sdta", sdta), lst(b"pdta", pdta))


def tiny_sfqp():
    """A container whose blocks are raw 16-bit points (what the writer stores when packing does not pay)."""
    samples, instruments, presets = tiny_bank_parts()
    data, blocks = b"", []
    for s in samples:
        block = struct.pack("<%dh" % len(s[1]), *s[1])
        blocks.append((len(data), len(block)))
        data += block
    tables = hydra_tables(samples, instruments, presets, None, blocks)
    hydra = b"".join(chunk(SFQP_IDS[k], tables[k]) for k in ORDER)
    info = lst(b"INFO", chunk(b"ifil", struct.pack("<HH", 1, 1)))
    return riff(b"sfqp", info, lst(SFQP_SAMPLE_LIST, chunk(SFQP_SAMPLE_DATA, data)), lst(SFQP_HYDRA_LIST, hydra))


def record_layout(ident, container=False):
    if container and ident == b"Ug0E":
        return SFQP_SHDR
    if container:
        ident = {v: k for k, v in SFQP_IDS.items()}.get(ident, ident)
    return RECORDS.get(ident)
