#!/usr/bin/env python3
"""Compares two SoundFont 2 conversions of one DLS collection with the DLS bytes and with the
SoundFont 2 bank the collection was made from.

Usage: compare-structure.py IN.dls OURS.json PEER.json|- OURS.sf2 [TWIN.json]
  OURS.json / PEER.json / TWIN.json are `zelto-cli dump --json` of our conversion, the second
  converter's (- when it could not convert) and the original bank; OURS.sf2 is read directly for
  its sample data.

Each aspect is checked as the DLS bytes give it under our reader's mapping (one instrument and one
preset for each DLS instrument, one split for each region and channel, the region's sample
information before the wave's). Prints PASS/FAIL for our conversion against the DLS, and NOTE lines
for where the second converter or the original bank differs, with examples.
"""

import hashlib
import json
import struct
import sys

import dls


GEN_NAMES = ("startAddrsOffset endAddrsOffset startloopAddrsOffset endloopAddrsOffset startAddrsCoarseOffset"
             " modLfoToPitch vibLfoToPitch modEnvToPitch initialFilterFc initialFilterQ modLfoToFilterFc"
             " modEnvToFilterFc endAddrsCoarseOffset modLfoToVolume unused1 chorusEffectsSend reverbEffectsSend pan"
             " unused2 unused3 unused4 delayModLFO freqModLFO delayVibLFO freqVibLFO delayModEnv attackModEnv"
             " holdModEnv decayModEnv sustainModEnv releaseModEnv keynumToModEnvHold keynumToModEnvDecay delayVolEnv"
             " attackVolEnv holdVolEnv decayVolEnv sustainVolEnv releaseVolEnv keynumToVolEnvHold keynumToVolEnvDecay"
             " instrument reserved1 keyRange velRange startloopAddrsCoarseOffset keynum velocity initialAttenuation"
             " reserved2 endloopAddrsCoarseOffset coarseTune fineTune sampleID sampleModes reserved3 scaleTuning"
             " exclusiveClass overridingRootKey").split()
GEN_DEFAULTS = {8: 13500, 21: -12000, 23: -12000, 25: -12000, 26: -12000, 27: -12000, 28: -12000, 30: -12000,
                33: -12000, 34: -12000, 35: -12000, 36: -12000, 38: -12000, 46: -1, 47: -1, 56: 100, 58: -1}


def effective(glob, zone, num, default=None):
    g = str(num)
    return zone["gens"].get(g, glob["gens"].get(g, default))


def sf2_sample_data(path):
    data = open(path, "rb").read()
    found = {}

    def walk(off, end):
        while off + 8 <= end:
            cid, size = data[off:off + 4], struct.unpack_from("<I", data, off + 4)[0]
            if cid in (b"RIFF", b"LIST"):
                walk(off + 12, off + 8 + size)
            else:
                found[cid] = data[off + 8:off + 8 + size]
            off += 8 + size + (size & 1)

    walk(0, len(data))
    out = []
    for i in range(len(found[b"shdr"]) // 46 - 1):
        start, end = struct.unpack_from("<II", found[b"shdr"], 46 * i + 20)
        out.append(found[b"smpl"][2 * start:2 * end])
    return out


# --- what each side holds, per aspect, as {key: value} ---

def presets(dump):
    return {(p["bank"], p["preset"]): p["name"] for p in dump["presets"]}


def preset_instruments(dump):
    return {(p["bank"], p["preset"]): [dump["instruments"][l["instrument"]]["name"] if l["instrument"] is not None
                                       else None for l in p["layers"][1:]] for p in dump["presets"]}


def splits(dump, what):
    """what(glob, split, sample) for every split of every instrument, keyed by (instrument, split)."""
    out = {}
    for i, inst in enumerate(dump["instruments"]):
        glob = inst["splits"][0]
        for k, s in enumerate(inst["splits"][1:]):
            smp = dump["samples"][s["sample"]] if s["sample"] is not None else None
            out[(i, k)] = what(glob, s, smp)
    return out


def ranges(g, s, smp):
    return (tuple(effective(g, s, 43, [0, 127])), tuple(effective(g, s, 44, [0, 127])), s["sample"])


def root_and_tuning(g, s, smp):
    cents = 100 * effective(g, s, 51, 0) + effective(g, s, 52, 0) + smp["correction"]
    return (effective(g, s, 58, smp["key"]), cents)


def loop(g, s, smp):
    mode = effective(g, s, 54, 0)
    if mode not in (1, 3):
        return "unlooped"
    start = smp["loopStart"] + effective(g, s, 2, 0) + 32768 * effective(g, s, 45, 0)
    end = smp["loopEnd"] + effective(g, s, 3, 0) + 32768 * effective(g, s, 50, 0)
    return (mode, start, end)


def key_group(g, s, smp):
    return effective(g, s, 57, 0)


def pan(g, s, smp):
    return effective(g, s, 17, 0)


def sample_headers(dump):
    return {i: (s["name"], s["points"], s["rate"], s["key"], s["correction"]) +
            ((s["loopStart"], s["loopEnd"]) if s["loopEnd"] > s["loopStart"] else ())
            for i, s in enumerate(dump["samples"])}


# --- the same from the DLS bytes ---

def dls_expected(coll):
    first, n = [], 0
    for w in coll["waves"]:
        first.append(n)
        n += 2 if w["channels"] == 2 else 1
    e = {"presets": {}, "preset_instruments": {}, "ranges": {}, "root_and_tuning": {}, "loop": {}, "key_group": {},
         "pan": {}, "sample_headers": {}}
    for j, inst in enumerate(coll["instruments"]):
        key = (128 if inst["drum"] else (inst["bank"] >> 8) & 0x7F, inst["program"] & 0x7F)
        e["presets"][key] = inst["name"][:19]
        e["preset_instruments"][key] = [inst["name"][:19]]
        k = 0
        for r in inst["regions"]:
            w = coll["waves"][r["wave"]]
            info = r["wsmp"] or w["wsmp"] or {"unity": 60, "fine": 0, "loops": []}
            pans = [b[4] // 65536 for b in r["art"] if b[0] == 0 and b[2] == 0x0004]
            for c in range(2 if w["channels"] == 2 else 1):
                e["ranges"][(j, k)] = (r["key"], r["vel"], first[r["wave"]] + c)
                e["root_and_tuning"][(j, k)] = (info["unity"], info["fine"])
                # A loop of type 1 plays on to the end after release: sample mode 3.
                e["loop"][(j, k)] = ((3 if info["loops"][0][0] == 1 else 1, info["loops"][0][1],
                                      sum(info["loops"][0][1:])) if info["loops"] else "unlooped")
                e["key_group"][(j, k)] = r["key_group"]
                e["pan"][(j, k)] = (-500 if c == 0 else 500) if w["channels"] == 2 else (pans[-1] if pans else 0)
                k += 1
    for i, w in enumerate(coll["waves"]):
        info = w["wsmp"] or {"unity": 60, "fine": 0, "loops": []}
        lp = (info["loops"][0][1], sum(info["loops"][0][1:])) if info["loops"] else ()
        for c in range(2 if w["channels"] == 2 else 1):
            e["sample_headers"][first[i] + c] = (w["name"][:19], w["frames"], w["rate"], info["unity"], info["fine"]) + lp
    return e


def sounding(dump, vels=(1, 64, 127)):
    """For each preset, key and velocity: the sorted samples (by name) that sound, each with its pitch
    offset in cents at that key; arrangement-independent, so it compares banks laid out differently.
    The dump marks a ROM sample's name with "!ROM: "; the DLS holds such a sample as an empty wave."""
    out = {}
    for p in dump["presets"]:
        pg = p["layers"][0]
        for layer in p["layers"][1:]:
            if layer["instrument"] is None:
                continue
            inst = dump["instruments"][layer["instrument"]]
            ig = inst["splits"][0]
            for s in inst["splits"][1:]:
                if s["sample"] is None:
                    continue
                smp = dump["samples"][s["sample"]]
                klo = max(effective(pg, layer, 43, [0, 127])[0], effective(ig, s, 43, [0, 127])[0])
                khi = min(effective(pg, layer, 43, [0, 127])[1], effective(ig, s, 43, [0, 127])[1])
                vlo = max(effective(pg, layer, 44, [0, 127])[0], effective(ig, s, 44, [0, 127])[0])
                vhi = min(effective(pg, layer, 44, [0, 127])[1], effective(ig, s, 44, [0, 127])[1])
                root = effective(ig, s, 58, smp["key"])
                scale = effective(ig, s, 56, 100) + effective(pg, layer, 56, 0)
                tune = (100 * (effective(ig, s, 51, 0) + effective(pg, layer, 51, 0)) + effective(ig, s, 52, 0) +
                        effective(pg, layer, 52, 0) + smp["correction"])
                for key in range(klo, khi + 1):
                    for v in vels:
                        if vlo <= v <= vhi:
                            out.setdefault((p["bank"], p["preset"], key, v), []).append(
                                (smp["name"].removeprefix("!ROM: "), round((key - root) * scale + tune)))
    return {k: sorted(v) for k, v in out.items()}


def main():
    dls_path, ours_json, peer_json, ours_sf2 = sys.argv[1:5]
    twin_json = sys.argv[5] if len(sys.argv) > 5 else None
    coll = dls.read(dls_path)
    ours = json.load(open(ours_json))
    expected = dls_expected(coll)
    sides = {"ours": ours}
    if peer_json != "-":
        sides["peer"] = json.load(open(peer_json))
    aspects = [  # name, what a side holds, what it covers
        ("presets", presets, "preset name by bank and program"),
        ("preset_instruments", preset_instruments, "instruments of each preset"),
        ("ranges", lambda d: splits(d, ranges), "split key range, velocity range, sample"),
        ("root_and_tuning", lambda d: splits(d, root_and_tuning), "split root key and tuning in cents"),
        ("loop", lambda d: splits(d, loop), "split sample mode and loop (sample loop plus offsets) or unlooped"),
        ("key_group", lambda d: splits(d, key_group), "split exclusive class from the region's key group"),
        ("sample_headers", sample_headers, "sample name, points, rate, key, correction, loop"),
    ]
    failed = 0

    def show(key, *values):
        return f"{key}: " + " / ".join(f"{n} {v}" for n, v in values)

    for name, get, what in aspects:
        want = expected[name]
        got = {side: get(d) for side, d in sides.items()}
        for side in sides:
            wrong = [k for k in sorted(want, key=str) if got[side].get(k) != want[k]]
            extra = len(set(got[side]) - set(want))
            if side == "ours":
                ok = not wrong and not extra
                failed += not ok
                print(f"{'PASS' if ok else 'FAIL'} {name} ({what}): ours follows the DLS in {len(want) - len(wrong)}"
                      f" of {len(want)}{f', {extra} more than the DLS has' if extra else ''}")
            elif wrong or extra:
                print(f"NOTE {name}: peer differs from the DLS in {len(wrong)} of {len(want)}"
                      f"{f', {extra} more than the DLS has' if extra else ''}")
            for k in wrong[:3]:
                inst = coll["instruments"][k[0]]["name"] if name in ("ranges", "root_and_tuning", "loop", "key_group") else ""
                print(f"  {side} e.g. {inst} {show(k, ('dls', want[k]), (side, got[side].get(k)))}")
        if "peer" in got:
            agree = sum(got["ours"].get(k) == got["peer"].get(k) for k in want)
            print(f"     {name}: ours and peer agree in {agree} of {len(want)}")

    # Every other generator: how many splits hold another value than the second converter's (articulation
    # is converted with our own table, and a melodic instrument has one articulation), and the
    # modulators each side made.
    if "peer" in sides:
        counts = {}
        for a, b in zip(ours["instruments"], sides["peer"]["instruments"]):
            for s, t in zip(a["splits"][1:], b["splits"][1:]):
                for g in set(a["splits"][0]["gens"]) | set(b["splits"][0]["gens"]) | set(s["gens"]) | set(t["gens"]):
                    default = GEN_DEFAULTS.get(int(g), 0)
                    if effective(a["splits"][0], s, g, default) != effective(b["splits"][0], t, g, default) and g != "53":
                        counts[int(g)] = counts.get(int(g), 0) + 1
        mods = [sum(len(z["mods"]) for i in d["instruments"] for z in i["splits"]) for d in (ours, sides["peer"])]
        print(f"NOTE generators: splits whose value differs from the peer's, of {len(expected['ranges'])}: "
              + (", ".join(f"{GEN_NAMES[g]} {n}" for g, n in sorted(counts.items())) or "none")
              + f"; instrument modulators: ours {mods[0]}, peer {mods[1]}")

    # Pan of each split: our reader deliberately gives a melodic instrument one articulation (the one with the
    # most connection blocks), so regions whose own articulation pans otherwise are not followed; noted.
    want = expected["pan"]
    melodic = {k for k in want if not coll["instruments"][k[0]]["drum"]}
    for side, d in sides.items():
        got = splits(d, pan)
        off = [k for k in sorted(melodic) if got.get(k) != want[k]]
        if melodic:
            print(f"NOTE pan: {side} pans {len(melodic) - len(off)} of {len(melodic)} melodic splits as their own"
                  f" region's articulation does" + (f"; e.g. {coll['instruments'][off[0][0]]['name']}"
                                                    f" {show(off[0], ('dls', want[off[0]]), (side, got[off[0]]))}" if off else ""))
    drums = [k for k in want if k not in melodic]
    ours_pan = splits(ours, pan)
    bad = [k for k in drums if ours_pan.get(k) != want[k]]
    if drums:
        failed += bool(bad)
        print(f"{'FAIL' if bad else 'PASS'} drum pan: ours pans {len(drums) - len(bad)} of {len(drums)} drum-kit"
              f" splits as their own region's articulation does")

    # Sample data, compared with the DLS waves point for point: 16-bit points exactly, 8-bit (unsigned)
    # points within one 8-bit step of (u - 128) * 256, so any linear widening passes.
    data = [struct.unpack(f"<{len(d) // 2}h", d) for d in sf2_sample_data(ours_sf2)]
    want_data = []
    for w in coll["waves"]:
        if w["bits"] == 8:
            pts, step = [(b - 128) * 256 for b in w["data"]], 256
        else:
            pts, step = list(struct.unpack(f"<{len(w['data']) // 2}h", w["data"][:len(w["data"]) // 2 * 2])), 0
        for c in range(w["channels"]):
            want_data.append((pts[c::w["channels"]], step))
    same = [len(a) == len(b) and all(abs(x - y) <= step for x, y in zip(a, b)) for a, (b, step) in zip(data, want_data)]
    ok = all(same) and len(want_data) == len(data)
    failed += not ok
    print(f"{'PASS' if ok else 'FAIL'} sample data: {sum(same)} of {len(want_data)} samples hold the DLS wave's points"
          f" ({len(data)} samples in ours)")
    for i in [i for i, good in enumerate(same) if not good][:3]:
        a, (b, step) = data[i], want_data[i]
        n = next((k for k, (x, y) in enumerate(zip(a, b)) if abs(x - y) > step), min(len(a), len(b)))
        print(f"  ours e.g. sample {i}: {len(a)} points where the DLS has {len(b)}; the first {n} agree"
              + (f", then ours {list(a[n:n + 3])}" if n < len(a) else ""))

    # The original bank: arrangement differs, so compare what sounds at each preset, key and velocity.
    if twin_json:
        twin = json.load(open(twin_json))
        ref = sounding(twin)
        for side, d in sides.items():
            got = sounding(d)
            keys = set(ref) | set(got)
            wrong = sorted((k for k in keys if got.get(k) != ref.get(k)), key=str)
            retuned = [(max(abs(a[1] - b[1]) for a, b in zip(got[k], ref[k])), k) for k in wrong
                       if [n for n, _ in got.get(k, [])] == [n for n, _ in ref.get(k, [])]]
            print(f"NOTE original bank: {side} sounds the same samples at the same pitch as the original in"
                  f" {len(keys) - len(wrong)} of {len(keys)} (preset, key, velocity) cases; {len(retuned)} more"
                  f" have the same samples at another pitch" +
                  (f", up to {max(retuned)[0]} cents off" if retuned else ""))
            retuned_keys = {k for _, k in retuned}
            for k in ([max(retuned)[1]] if retuned else []) + [k for k in wrong if k not in retuned_keys][:1]:
                print(f"  e.g. {show(k, ('original', ref.get(k)), (side, got.get(k)))}")
        by_data = {}
        for i, s in enumerate(twin["samples"]):
            by_data.setdefault((s["name"], s["points"]), i)
        same = sum(1 for s in ours["samples"] if (s["name"], s["points"]) in by_data and
                   {k: v for k, v in twin["samples"][by_data[(s["name"], s["points"])]].items() if k != "link"} ==
                   {k: v for k, v in s.items() if k != "link"})
        print(f"NOTE original bank: {same} of {len(ours['samples'])} of our sample headers equal the original's"
              f" sample of that name")
    print(f"compare-structure: {failed} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
