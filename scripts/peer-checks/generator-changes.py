#!/usr/bin/env python3
"""List the generator, modulator and sample header values that differ between
ORIGINAL.sf2 and a saved COPY.sf2, as stored in the files.

Usage: generator-changes.py ORIGINAL.sf2 COPY.sf2 [--notes OUT.json]

Both banks are read with the independent reader of scripts/check-sf2-dump.py with
its load-time rounding turned off, so the raw stored values are compared zone by
zone. Each changed instrument value is also checked against that rounding
(four significant digits of the frequency or time, after clamping): a change it
predicts is the reader's repair, any other change is unexplained. Prints one
line per generator number and a summary; exits 1 when a change is unexplained.
With --notes, also writes the notes that sound the changed zones (one per preset
playing a changed zone, at the middle of its key range and the top of its
velocity range), for write-midi.py.
"""

import collections
import json
import os
import sys
import types

NAMES = ("startAddrsOffset endAddrsOffset startloopAddrsOffset endloopAddrsOffset "
         "startAddrsCoarseOffset modLfoToPitch vibLfoToPitch modEnvToPitch initialFilterFc "
         "initialFilterQ modLfoToFilterFc modEnvToFilterFc endAddrsCoarseOffset modLfoToVolume "
         "unused1 chorusEffectsSend reverbEffectsSend pan unused2 unused3 unused4 delayModLFO "
         "freqModLFO delayVibLFO freqVibLFO delayModEnv attackModEnv holdModEnv decayModEnv "
         "sustainModEnv releaseModEnv keynumToModEnvHold keynumToModEnvDecay delayVolEnv "
         "attackVolEnv holdVolEnv decayVolEnv sustainVolEnv releaseVolEnv keynumToVolEnvHold "
         "keynumToVolEnvDecay instrument reserved1 keyRange velRange startloopAddrsCoarseOffset "
         "keynum velocity initialAttenuation reserved2 endloopAddrsCoarseOffset coarseTune "
         "fineTune sampleID sampleModes reserved3 scaleTuning exclusiveClass overridingRootKey").split()


def load_checker():
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "check-sf2-dump.py")
    module = types.ModuleType("check_sf2_dump")
    module.__file__ = path
    with open(path, encoding="utf-8") as f:
        exec(compile(f.read(), path, "exec"), module.__dict__)
    return module


def ranges(*zones):
    """Key and velocity ranges shared by zones (dump form); None when they do not overlap."""
    out = []
    for g in ("43", "44"):
        lo = max([z["gens"].get(g, [0, 127])[0] for z in zones])
        hi = min([z["gens"].get(g, [0, 127])[1] for z in zones])
        if lo > hi:
            return None
        out.append((lo, hi))
    return out


def notes_for(model, touched):
    """One note per (preset, changed zone): touched holds (kind, item index, zone index)."""
    notes = set()
    for kind, i, j in touched:
        for preset in model["presets"]:
            for layer in preset["layers"]:
                if kind == "instrument" and layer["instrument"] == i:
                    splits = model["instruments"][i]["splits"]
                    # A change in the global split reaches every split.
                    targets = [z for z in splits if z["sample"] is not None] if splits[j]["sample"] is None \
                        else [splits[j]]
                    found = [r for r in (ranges(layer, z) for z in targets[:1]) if r]
                elif kind == "preset" and preset is model["presets"][i] and layer is preset["layers"][j]:
                    found = [ranges(layer)]
                else:
                    continue
                for (klo, khi), (vlo, vhi) in found:
                    notes.add((preset["bank"], preset["preset"], (klo + khi) // 2, max(vhi, 1)))
    return [{"bank": b, "program": p, "key": k, "vel": v, "start": 2.0 * n, "dur": 1.0}
            for n, (b, p, k, v) in enumerate(sorted(notes))]


def main():
    notes_out = None
    if len(sys.argv) == 5 and sys.argv[3] == "--notes":
        notes_out = sys.argv.pop()
        sys.argv.pop()
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    checker = load_checker()
    rounded, checker.SNAPPED = checker.SNAPPED, {}  # raw values, no load-time rounding
    models = [checker.expected_model(checker.read_bank(p)) for p in sys.argv[1:3]]
    checker.SNAPPED = rounded
    changes = collections.defaultdict(list)  # (kind, generator) -> [(where, old, new, predicted)]
    other, touched = [], set()

    for kind, zones in (("presets", "layers"), ("instruments", "splits")):
        a, b = models[0][kind], models[1][kind]
        if len(a) != len(b):
            other.append("%d %s in the original, %d in the copy" % (len(a), kind, len(b)))
        for i, (x, y) in enumerate(zip(a, b)):
            if len(x[zones]) != len(y[zones]):
                other.append("%s %r: %d zones became %d" % (kind[:-1], x["name"], len(x[zones]), len(y[zones])))
                continue
            for j, (zx, zy) in enumerate(zip(x[zones], y[zones])):
                for g in sorted(set(zx["gens"]) | set(zy["gens"]), key=int):
                    old, new = zx["gens"].get(g), zy["gens"].get(g)
                    if old != new:
                        n = int(g)
                        predicted = (kind == "instruments" and n in rounded and old is not None
                                     and checker.snap(n, old) == new)
                        changes[(kind[:-1], n)].append(("%r zone %d" % (x["name"], j), old, new, predicted))
                        touched.add((kind[:-1], i, j))
                if zx["mods"] != zy["mods"]:
                    other.append("%s %r zone %d: modulators differ" % (kind[:-1], x["name"], j))
    for i, (x, y) in enumerate(zip(models[0]["samples"], models[1]["samples"])):
        if x != y:
            keys = [k for k in x if x[k] != y.get(k)]
            other.append("sample %d %r: %s" % (i, x["name"], ", ".join(
                "%s %s -> %s" % (k, x[k], y.get(k)) for k in keys)))

    if notes_out:
        with open(notes_out, "w") as f:
            json.dump(notes_for(models[0], sorted(touched)), f)
    total = unexplained = 0
    for (kind, n), rows in sorted(changes.items()):
        bad = [r for r in rows if not r[3]]
        total += len(rows)
        unexplained += len(bad)
        where, old, new, _ = (bad or rows)[0]
        print("%s generator %d (%s): %d values changed, %d as the load-time rounding predicts; "
              "e.g. %s: %s -> %s" % (kind, n, NAMES[n] if n < len(NAMES) else "?", len(rows),
                                     len(rows) - len(bad), where, old, new))
    for line in other[:20]:
        print(line)
    print("generator-changes: %d generator values changed, %d unexplained, %d other differences" % (
        total, unexplained, len(other)))
    return 1 if unexplained or other else 0


if __name__ == "__main__":
    sys.exit(main())
