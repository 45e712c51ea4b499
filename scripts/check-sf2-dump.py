#!/usr/bin/env python3
"""Check `zelto-cli dump FILE --json` against an independent reading of a SoundFont 2 bank.

Usage: check-sf2-dump.py BANK.sf2 DUMP.json [--info INFO.json] [--write-expected OUT.json]

The bank is read here from scratch (chunk walk and hydra tables, never the
sample data), the load-time repairs are applied to build the model the
reader should produce, and that model is compared with the dump. With
--info, the counts and sizes printed by `zelto-cli info FILE --json` are
checked as well. Prints one line per mismatch (the first 20), then a
summary line; exits 0 when everything matches, 1 otherwise.
"""

import argparse
import json
import math
import mmap
import os
import struct
import sys

MAX_SHOWN = 20

# Record layouts of the pdta sub-chunks; generator amounts are read raw
# (uint16) and interpreted per generator.
RECORDS = {
    b"phdr": struct.Struct("<20sHHHIII"),
    b"pbag": struct.Struct("<HH"),
    b"pmod": struct.Struct("<HHhHH"),
    b"pgen": struct.Struct("<HH"),
    b"inst": struct.Struct("<20sH"),
    b"ibag": struct.Struct("<HH"),
    b"imod": struct.Struct("<HHhHH"),
    b"igen": struct.Struct("<HH"),
    b"shdr": struct.Struct("<20sIIIIIBbHH"),
}

INFO_TEXT_LIMITS = {
    b"isng": 256, b"INAM": 256, b"irom": 256, b"ICRD": 256, b"IENG": 256,
    b"IPRD": 256, b"ICOP": 256, b"ISFT": 256, b"ICMT": 65536,
}

GEN_INSTRUMENT, GEN_KEYRANGE, GEN_VELRANGE, GEN_SAMPLEID = 41, 43, 44, 53
LAST_GEN = 58
UNSIGNED_GENS = (GEN_INSTRUMENT, GEN_SAMPLEID)
RANGE_GENS = (GEN_KEYRANGE, GEN_VELRANGE)
LOOP_OFFSET_GENS = (2, 3, 45, 50)  # a zero loop offset carries nothing

# Instrument generators rounded at load to four significant digits of their
# frequency (absolute cents over 8.176 Hz) or time (timecents over 1 s):
# number -> (min, max, default).
_FREQ = {8: (1500, 13508, 13508), 22: (-16000, 4500, 0), 24: (-16000, 4500, 0)}
_TIME = {
    18: (-12000, 5186), 19: (-12000, 5186), 21: (-12000, 5000), 23: (-12000, 5000),
    25: (-12000, 5000), 26: (-12000, 8000), 27: (-12000, 5000), 28: (-12000, 8000),
    30: (-12000, 8000), 33: (-12000, 5000), 34: (-12000, 8000), 35: (-12000, 5000),
    36: (-12000, 8000), 38: (-12000, 8000),
}
_F32 = struct.Struct("<f")


def _float32(x):
    return _F32.unpack(_F32.pack(x))[0]


SNAPPED = {g: (lo, hi, dflt, _float32(8.176)) for g, (lo, hi, dflt) in _FREQ.items()}
SNAPPED.update({g: (lo, hi, -12000, _float32(1.0)) for g, (lo, hi) in _TIME.items()})
LN_CENT = math.log(2 ** (1 / 1200))


def snap(gen, v):
    """Clamp, round the value's Hz or seconds to four significant digits, clamp again."""
    lo, hi, dflt, base = SNAPPED[gen]
    v = min(max(v, lo), hi)
    try:
        m = _float32(float("%.3e" % (base * 2 ** (v / 1200))))
        if m != 0:
            v = min(max(round(math.log(m / base) / LN_CENT), lo), hi)
    except (ValueError, OverflowError, ZeroDivisionError):
        v = dflt
    return v


class Rejected(Exception):
    """The reader must refuse the file."""


def cstr(raw, limit):
    raw = raw[:limit]
    zero = raw.find(b"\0")
    return raw if zero < 0 else raw[:zero]


def text(raw):
    try:
        return raw.decode("utf-8")
    except UnicodeDecodeError:
        return raw.decode("latin-1")


def s16(u):
    return u - 0x10000 if u & 0x8000 else u


def curve_code(oper):
    kind = oper >> 10
    if kind > 3:
        return 0
    return 4 * kind + ((oper >> 8) & 1) + 2 * ((oper >> 9) & 1)


# --- chunk walk --------------------------------------------------------------

class Cursor:
    def __init__(self, buf):
        self.buf, self.pos = buf, 0

    def take(self, n):
        if n < 0 or self.pos + n > len(self.buf):
            raise Rejected("unexpected end of file at byte %d" % self.pos)
        start, self.pos = self.pos, self.pos + n
        return start

    def fourcc(self):
        return bytes(self.buf[self.take(4):self.pos])

    def u32(self):
        return struct.unpack_from("<I", self.buf, self.take(4))[0]

    def u16(self):
        return struct.unpack_from("<H", self.buf, self.take(2))[0]


def walk(buf):
    """Return the hydra tables and file facts, or raise Rejected."""
    bank = {"tables": {k: [] for k in RECORDS}, "ifil": [2, 1],
            "sampleBytes": 0, "has24bit": False}
    c = Cursor(buf)
    if len(buf) < 4 or c.fourcc() != b"RIFF":
        raise Rejected("not a RIFF file")
    c.u32()
    if c.fourcc() not in (b"sfbk", b"sfpk"):
        return bank
    if c.fourcc() != b"LIST":
        return bank
    info_size = c.u32()
    if c.fourcc() != b"INFO":
        return bank
    if info_size < 4:
        raise Rejected("INFO list size below 4")
    left = info_size - 4
    while left >= 4:
        ident = c.fourcc()
        left -= 4
        if ident == b"ifil":
            if left < 8:
                raise Rejected("INFO list too short for ifil")
            c.u32()
            bank["ifil"] = [c.u16(), c.u16()]
            left -= 8
            continue
        size = c.u32()
        if ident == b"iver":
            size = max(size, 4)
        elif size > INFO_TEXT_LIMITS.get(ident, left - 4):
            raise Rejected("INFO sub-chunk %r too large" % ident)
        c.take(size)
        left -= size + 4
    if left != 0:
        raise Rejected("INFO list size does not match its sub-chunks")

    ident, size = c.fourcc(), c.u32()
    body = c.pos
    if ident == b"LIST" and size >= 8 and c.fourcc() == b"sdta" and c.fourcc() == b"smpl":
        bank["sampleBytes"] = c.u32()
        c.take(bank["sampleBytes"])
        if bank["ifil"] == [2, 4]:
            if c.fourcc() == b"sm24":
                bank["has24bit"] = True
                c.take(c.u32())
            else:
                c.pos -= 4
    else:
        c.pos = body
        c.take(size)

    if c.fourcc() != b"LIST":
        raise Rejected("no LIST where the pdta list belongs")
    size = c.u32()
    if c.fourcc() != b"pdta":
        return bank
    left = size - 4
    while left > 0:
        if left < 8:
            raise Rejected("pdta list ends inside a sub-chunk header")
        ident, size = c.fourcc(), c.u32()
        left -= 8
        size = min(size, left)
        rec = RECORDS.get(ident)
        if rec is None:
            break
        start = c.take(size)
        count = size // rec.size
        bank["tables"][ident] = list(rec.iter_unpack(buf[start:start + count * rec.size]))
        left -= size
    # 14-bit bank numbers keep their upper 7 bits.
    bank["tables"][b"phdr"] = [
        r[:2] + ((r[2] >> 7 if r[2] >= 256 else r[2]),) + r[3:] for r in bank["tables"][b"phdr"]]
    return bank


# --- model build -------------------------------------------------------------

def zone_ranges(headers, bags, k, bag_field):
    """Bag indices of item k's file zones, cut to the bag table; None when its first bag is invalid."""
    first, nxt = headers[k][bag_field], headers[k + 1][bag_field]
    valid_end = len(bags) - 1
    if nxt > first and first >= valid_end:
        return None
    return range(first, min(nxt, valid_end))


def span(bags, j, field, table):
    """Entries of a table that bag j owns, stopping before the table's terminal record."""
    return table[bags[j][field]:min(bags[j + 1][field], len(table) - 1)]


def collect_mods(mods):
    kept = []
    for m in mods:
        src, dest, _, amt_src, _ = m
        if dest > LAST_GEN:
            continue
        kept = [k for k in kept if (k[0], k[1], k[3]) != (src, dest, amt_src)]
        kept.append(m)
    out = []
    for src, dest, amount, amt_src, _ in kept:
        e = {"src1": src & 0xFF, "curve1": curve_code(src), "src2": amt_src & 0xFF,
             "curve2": curve_code(amt_src), "dest": dest, "amount": amount}
        # An older form of velocity-to-filter with a velocity switch as amount source.
        if amount > 0 and (e["src1"], e["curve1"], dest, e["src2"], e["curve2"]) == (2, 1, 8, 2, 13):
            e["src2"] = e["curve2"] = 0
        out.append(e)
    return out


def gen_value(oper, raw):
    if oper in RANGE_GENS:
        return [raw & 0xFF, raw >> 8]
    return raw if oper in UNSIGNED_GENS else s16(raw)


def build_samples(shdr, total_points):
    samples = []
    for name, start, end, sloop, eloop, rate, key, corr, _, kind in shdr[:-1]:
        if kind >= 0x8001:
            raw = cstr(name, 20)
            if b"!ROM: " not in raw:
                raw = b"!ROM: " + raw
            samples.append({"name": text(raw), "points": 0, "loopStart": 0, "loopEnd": 0,
                            "rate": 0, "key": 0, "correction": 0, "type": kind, "link": None})
            continue
        raw = bytes(b + 65 if b < 32 else b for b in cstr(name, 19))
        points = min(max(end - start, 0), max(total_points - start, 0))
        samples.append({"name": text(raw), "points": points,
                        "loopStart": (sloop - start) & 0xFFFFFFFF,
                        "loopEnd": (eloop - start) & 0xFFFFFFFF,
                        "rate": rate, "key": key, "correction": corr, "type": kind, "link": None})
    for s, rec in zip(samples, shdr):
        if s["type"] in (2, 4):
            if rec[8] < len(samples):
                s["link"] = rec[8]
            else:
                s["type"] = 1
    return samples


def keyed(gens):
    return {str(g): gens[g] for g in sorted(gens)}


def build_instruments(t, nsamples):
    inst, bags, gens, mods = t[b"inst"], t[b"ibag"], t[b"igen"], t[b"imod"]
    out = []
    for k in range(max(len(inst) - 1, 0)):
        item = {"name": text(cstr(inst[k][0], 20)), "splits": []}
        out.append(item)
        # A bad bag index leaves the instrument with just its empty global split.
        zones = zone_ranges(inst, bags, k, 1) or range(0)
        if not zones or any(g[0] == GEN_SAMPLEID for g in span(bags, zones[0], 0, gens)):
            item["splits"].append({"sample": None, "gens": {}, "mods": []})
        for j in zones:
            slots = {}
            for oper, raw in span(bags, j, 0, gens):
                if oper > LAST_GEN or (oper in LOOP_OFFSET_GENS and raw == 0):
                    continue
                if oper == GEN_SAMPLEID and raw >= nsamples:
                    continue
                v = gen_value(oper, raw)
                if oper == GEN_VELRANGE:
                    v[1] = min(v[1], 127)
                    if v == [0, 127]:
                        continue
                elif oper in SNAPPED:
                    v = snap(oper, v)
                slots[oper] = v
            item["splits"].append({"sample": slots.get(GEN_SAMPLEID), "gens": keyed(slots),
                                   "mods": collect_mods(span(bags, j, 1, mods))})
    return out


def build_presets(t, ninstruments):
    phdr, bags, gens, mods = t[b"phdr"], t[b"pbag"], t[b"pgen"], t[b"pmod"]
    out = []
    for k in range(max(len(phdr) - 1, 0)):
        name, number, bank = phdr[k][:3]
        item = {"name": text(cstr(name, 20)), "bank": bank >> 7 if bank >= 256 else bank,
                "preset": number if number < 128 else 0, "layers": []}
        out.append(item)
        zones = zone_ranges(phdr, bags, k, 3) or range(0)
        if not zones or any(g[0] == GEN_INSTRUMENT for g in span(bags, zones[0], 0, gens)):
            item["layers"].append({"instrument": None, "gens": {}, "mods": []})
        for j in zones:
            slots = {oper: gen_value(oper, raw)
                     for oper, raw in span(bags, j, 0, gens) if oper <= LAST_GEN}
            inst = slots.get(GEN_INSTRUMENT)
            if inst is not None and (not item["layers"] or inst >= ninstruments):
                del slots[GEN_INSTRUMENT]
                inst = None
            item["layers"].append({"instrument": inst, "gens": keyed(slots),
                                   "mods": collect_mods(span(bags, j, 1, mods))})
    return out


def expected_model(bank):
    t = bank["tables"]
    samples = build_samples(t[b"shdr"], bank["sampleBytes"] // 2)
    instruments = build_instruments(t, len(samples))
    presets = build_presets(t, len(instruments))
    return {"presets": presets, "instruments": instruments, "samples": samples}


# --- comparison --------------------------------------------------------------

def show(v):
    s = json.dumps(v, ensure_ascii=False)
    return s if len(s) <= 100 else s[:97] + "..."


def without_full_ranges(model):
    """A preset layer's key or velocity range of 0..127 is its default, listed or not."""
    def items(obj, key):
        seq = obj.get(key) if isinstance(obj, dict) else None
        return seq if isinstance(seq, list) else []
    for preset in items(model, "presets"):
        for layer in items(preset, "layers"):
            gens = layer.get("gens") if isinstance(layer, dict) else None
            for key in ("43", "44"):
                if isinstance(gens, dict) and gens.get(key) == [0, 127]:
                    del gens[key]
    return model


def diff(path, exp, got, out):
    if isinstance(exp, dict):
        if not isinstance(got, dict):
            out.append("%s: expected an object, got %s" % (path, show(got)))
            return
        keys = list(exp) + [k for k in got if k not in exp]
        if all(k.isdigit() for k in keys):
            keys.sort(key=int)
        for key in keys:
            where = "%s.%s" % (path, key) if path else key
            if key not in got:
                out.append("%s: missing, expected %s" % (where, show(exp[key])))
            elif key not in exp:
                out.append("%s: unexpected %s" % (where, show(got[key])))
            else:
                diff(where, exp[key], got[key], out)
    elif isinstance(exp, list):
        if not isinstance(got, list):
            out.append("%s: expected a list, got %s" % (path, show(got)))
            return
        if len(exp) != len(got):
            out.append("%s: %d entries expected, %d found" % (path, len(exp), len(got)))
        for i, (e, g) in enumerate(zip(exp, got)):
            label = "%s[%d]" % (path, i)
            if isinstance(e, dict) and "name" in e:
                label += "(%s)" % show(e["name"])
            diff(label, e, g, out)
    elif exp != got or type(exp) is not type(got):
        out.append("%s: expected %s, got %s" % (path, show(exp), show(got)))


def check_info(bank, info, out):
    t = bank["tables"]
    expect = {"presets": max(len(t[b"phdr"]) - 1, 0), "instruments": max(len(t[b"inst"]) - 1, 0),
              "samples": max(len(t[b"shdr"]) - 1, 0), "sampleBytes": bank["sampleBytes"],
              "ifil": bank["ifil"], "has24bit": bank["has24bit"]}
    if not isinstance(info, dict):
        out.append("info: expected an object")
        return
    for key, value in expect.items():
        if key in info:
            diff("info." + key, value, info[key], out)
        elif key not in ("ifil", "has24bit"):
            out.append("info.%s: missing, expected %s" % (key, show(value)))


def load_json(path):
    with open(path, encoding="utf-8") as f:
        return json.load(f)


def read_bank(path):
    with open(path, "rb") as f:
        if os.fstat(f.fileno()).st_size == 0:
            return walk(b"")
        with mmap.mmap(f.fileno(), 0, access=mmap.ACCESS_READ) as buf:
            return walk(buf)


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("bank")
    ap.add_argument("dump")
    ap.add_argument("--info", help="output of `zelto-cli info FILE --json`")
    ap.add_argument("--write-expected", metavar="OUT",
                    help="also write the expected model as JSON, in the dump's format")
    args = ap.parse_args()
    label = os.path.basename(args.bank)
    mismatches = []
    try:
        bank = read_bank(args.bank)
    except Rejected as e:
        print("check-sf2-dump: %s: the reader should reject this file: %s" % (label, e))
        return 1
    except (OSError, ValueError) as e:
        print("check-sf2-dump: %s: cannot read the bank: %s" % (label, e))
        return 1
    model = expected_model(bank)
    if args.write_expected:
        with open(args.write_expected, "w", encoding="utf-8") as f:
            json.dump(model, f, ensure_ascii=False, indent=1)
    try:
        dump = load_json(args.dump)
        info = load_json(args.info) if args.info else None
    except (OSError, ValueError) as e:
        print("check-sf2-dump: %s: cannot read JSON: %s" % (label, e))
        return 1

    ngens = sum(len(z["gens"]) for p in model["presets"] for z in p["layers"]) + \
        sum(len(z["gens"]) for i in model["instruments"] for z in i["splits"])
    nmods = sum(len(z["mods"]) for p in model["presets"] for z in p["layers"]) + \
        sum(len(z["mods"]) for i in model["instruments"] for z in i["splits"])
    diff("", without_full_ranges(model), without_full_ranges(dump), mismatches)
    if info is not None:
        check_info(bank, info, mismatches)

    for line in mismatches[:MAX_SHOWN]:
        print(line)
    if len(mismatches) > MAX_SHOWN:
        print("... and %d more mismatches" % (len(mismatches) - MAX_SHOWN))
    verdict = "OK" if not mismatches else "%d mismatches" % len(mismatches)
    print("check-sf2-dump: %s: %d presets, %d instruments, %d samples, %d generators, "
          "%d modulators compared: %s" % (label, len(model["presets"]), len(model["instruments"]),
                                          len(model["samples"]), ngens, nmods, verdict))
    return 0 if not mismatches else 1


if __name__ == "__main__":
    sys.exit(main())
