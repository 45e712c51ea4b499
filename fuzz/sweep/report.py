"""Tables of counts per format and per command and class, and the comparison of two sweeps."""
import collections
import json
import re

from classify import CLASSES

SHORT = {"sanitizer": "sanitizer", "crash": "crash", "hang": "hang", "bad output": "bad-out",
         "error without message": "no-msg", "clean error": "clean", "accepted": "accepted"}


def load(path):
    with open(path) as f:
        return json.load(f)


def counts(runs, key):
    table = collections.defaultdict(collections.Counter)
    for r in runs:
        table[r[key]][r["class"]] += 1
    return table


def render(table, title):
    rows = sorted(table)
    width = max([len(title)] + [len(r) for r in rows])
    head = title.ljust(width) + "".join("%10s" % SHORT[c] for c in CLASSES) + "%10s" % "runs"
    lines = [head, "-" * len(head)]
    total = collections.Counter()
    for r in rows:
        total.update(table[r])
        lines.append(r.ljust(width) + "".join("%10d" % table[r][c] for c in CLASSES) +
                     "%10d" % sum(table[r].values()))
    lines.append("all".ljust(width) + "".join("%10d" % total[c] for c in CLASSES) + "%10d" % sum(total.values()))
    return "\n".join(lines)


def summary(results):
    runs = results["runs"]
    meta = results["meta"]
    text = ["%d inputs, %d runs, %.0f s (%s)" % (meta["inputs"], len(runs), meta.get("wall_seconds", 0), meta["cli"]),
            "", render(counts(runs, "fmt"), "format"), "", render(counts(runs, "command"), "command")]
    return "\n".join(text)


def findings(results):
    """Every run other than accepted and clean error, grouped by class, format and cause (most serious
    first), with the commands it happened in and the inputs that cause it."""
    groups = collections.defaultdict(list)
    for r in results["runs"]:
        if r["class"] in ("accepted", "clean error"):
            continue
        groups[(CLASSES.index(r["class"]), r["class"], r["fmt"], cause(r))].append(r)
    lines = []
    for key in sorted(groups, key=lambda k: (k[0], -len(groups[k]))):
        _, cls, fmt, why = key
        runs = groups[key]
        commands = collections.Counter(r["command"] for r in runs)
        inputs_ = list(dict.fromkeys(r["input"] for r in runs))
        lines.append("[%s] %s: %s" % (cls, fmt, why))
        lines.append("  %d runs in %s" % (len(runs), ", ".join("%s %d" % c for c in sorted(commands.items()))))
        for ident in inputs_[:5]:
            inp = results["inputs"][ident]
            lines.append("    %s  (seed %s) %s" % (ident, inp["seed"], inp["desc"]))
        if len(inputs_) > 5:
            lines.append("    ... and %d more inputs" % (len(inputs_) - 5))
        example = next(r for r in runs if r["input"] == inputs_[0])
        if example["stderr"]:
            lines.append("    stderr: %s" % example["stderr"].replace("\n", " | ")[:300])
    return "\n".join(lines)


def cause(run):
    """What a run ended with, blurred so that runs with one cause group together: a sanitizer's summary
    keeps its source line, anything else loses its numbers."""
    text = run["detail"] or (run["stderr"].splitlines() or [""])[0]
    text = re.sub(r"0x[0-9a-f]+", "0x?", text)
    if run["class"] == "sanitizer":
        summary = [part for part in text.split(" | ") if part.startswith("SUMMARY:") or "runtime error:" in part]
        text = (summary or [text])[0]
        text = re.sub(r"(\S+/)([^/\s]+:\d+)", r"\2", text)
    else:
        text = re.sub(r"\b[\w.-]+\.(sf2|snap|sfqp|raw|wav|swav|part)\b", "OUTPUT", text)
        text = re.sub(r"\d+", "N", text)
        text = re.sub(r"/\S+/", "/.../", text)
    return text[:240]


def compare(before, after):
    """Both tables side by side, then every (input, command) whose class changed."""
    lines = []
    for key, title in (("fmt", "format"), ("command", "command")):
        b, a = counts(before["runs"], key), counts(after["runs"], key)
        lines.append("%s: before / after" % title)
        width = max([len(title)] + [len(r) for r in set(b) | set(a)])
        lines.append(title.ljust(width) + "".join("%14s" % SHORT[c] for c in CLASSES))
        for row in sorted(set(b) | set(a)):
            lines.append(row.ljust(width) + "".join("%14s" % ("%d/%d" % (b[row][c], a[row][c])) for c in CLASSES))
        lines.append("")
    old = {(r["input"], r["command"]): r for r in before["runs"]}
    new = {(r["input"], r["command"]): r for r in after["runs"]}
    changed = [(k, old[k], new[k]) for k in sorted(set(old) & set(new)) if old[k]["class"] != new[k]["class"]]
    lines.append("%d runs changed class (%d only before, %d only after)" % (
        len(changed), len(set(old) - set(new)), len(set(new) - set(old))))
    for (inp, command), o, n in changed:
        differs = before["inputs"].get(inp, {}).get("digest") != after["inputs"].get(inp, {}).get("digest")
        lines.append("  %-60s %-16s %s -> %s%s" % (inp, command, o["class"], n["class"],
                                                   "  (input bytes differ)" if differs else ""))
        if n["class"] not in ("accepted", "clean error"):
            lines.append("      now: %s" % (n["detail"] or n["stderr"])[:200])
    return "\n".join(lines)
