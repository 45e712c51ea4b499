#!/usr/bin/env python3
"""Robustness sweep of zelto-cli: damaged and hostile banks, WAV and MIDI files through every command.

  sweep.py run --cli build/bin/zelto-cli [--scale 0.1] [--results sweep.json]
  sweep.py compare before.json after.json
  sweep.py table results.json [--findings]
  sweep.py generate --out DIR [--only ID ...]
"""
import argparse
import collections
import datetime
import json
import os
import shutil
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import bases  # noqa: E402
import classify  # noqa: E402
import commands  # noqa: E402
import gen_dls  # noqa: E402
import gen_midi  # noqa: E402
import gen_sf2  # noqa: E402
import gen_sfqp  # noqa: E402
import gen_snap  # noqa: E402
import gen_wav  # noqa: E402
import inputs  # noqa: E402
import midi_build  # noqa: E402
import report  # noqa: E402
import runner  # noqa: E402

# Inputs per format at scale 1 (about 5000 in all).
TOTALS = {"sf2": (gen_sf2, 1600), "dls": (gen_dls, 600), "wav": (gen_wav, 600), "sfqp": (gen_sfqp, 700),
          "snap": (gen_snap, 700), "midi": (gen_midi, 800)}
KEEP_LIMIT = 1 << 20
# When the first command cannot open an input in one of these ways, the others would not either.
GATE = (classify.CLEAN_ERROR, classify.SILENT_ERROR, classify.HANG)


def default_corpus():
    return os.path.normpath(os.path.join(bases.REPO, "..", "shared", "corpus"))


def generate_all(args, work, log):
    picker = inputs.Picker(args.seed, args.scale)
    base_sets = bases.build(os.path.join(work, "bases"), args.maker_cli, args.corpus, log)
    out = []
    for fmt in args.formats:
        module, total = TOTALS[fmt]
        if base_sets[fmt]:
            out += module.generate(picker, base_sets[fmt], total)
    if args.only:
        out = [i for i in out if i.id in args.only]
    return out


def nice_down():
    try:
        os.nice(19 - os.nice(0))
    except OSError:
        pass


def is_asan(path):
    """Whether the program was built with AddressSanitizer (its runtime may be a shared library)."""
    with open(path, "rb") as f:
        return b"__asan_init" in f.read()


def run(args):
    nice_down()
    started = time.time()
    work = args.work or tempfile.mkdtemp(prefix="zelto-sweep-")
    os.makedirs(work, exist_ok=True)
    log = lambda text: print(text, flush=True)
    args.maker_cli = args.maker_cli or args.cli
    generated = generate_all(args, work, log)
    log("%d inputs in %s" % (len(generated), work))
    small_bank = os.path.join(work, "bases", "tiny.sf2")
    song = os.path.join(work, "bases", "song.mid")
    with open(song, "wb") as f:
        f.write(midi_build.song())
    r = runner.Runner(os.path.abspath(args.cli), os.path.abspath(args.check_cli or args.cli), args.timeout,
                      args.fsize_mb, is_asan(args.cli))
    partial = args.results + ".partial.jsonl"
    done = load_partial(partial) if args.resume else {}
    results = {"meta": {"cli": os.path.abspath(args.cli), "check_cli": os.path.abspath(args.check_cli or args.cli),
                        "maker_cli": os.path.abspath(args.maker_cli), "seed": args.seed, "scale": args.scale,
                        "timeout": args.timeout, "gate": not args.no_gate,
                        "started": datetime.datetime.now().isoformat(timespec="seconds")},
               "inputs": {}, "runs": []}
    tally = collections.Counter()
    with open(partial, "a" if args.resume else "w") as progress:
        for n, inp in enumerate(generated, 1):
            results["inputs"][inp.id] = {"fmt": inp.fmt, "kind": inp.kind, "desc": inp.desc, "seed": inp.seed,
                                         "digest": inputs.digest(inp), "bytes": inputs.input_bytes(inp),
                                         "params": inp.params}
            runs = done.get(inp.id) or run_input(r, inp, work, small_bank, song, args, progress)
            results["runs"] += runs
            tally.update(x["class"] for x in runs)
            if n % 25 == 0 or n == len(generated):
                spent = time.time() - started
                log("%5d/%d inputs, %d runs, %.0f s, ~%.0f s left | %s" % (
                    n, len(generated), len(results["runs"]), spent, spent / n * (len(generated) - n),
                    ", ".join("%s %d" % (c, tally[c]) for c in classify.CLASSES if tally[c])))
    results["meta"].update(inputs=len(generated), wall_seconds=round(time.time() - started),
                           runs=len(results["runs"]))
    with open(args.results, "w") as f:
        json.dump(results, f, indent=1)
    os.remove(partial)
    if not args.work and args.keep == "none":
        shutil.rmtree(work, ignore_errors=True)
    print()
    print(report.summary(results))
    print("\nresults: %s\nkept inputs: %s" % (args.results, os.path.join(work, "cases")))


def run_input(r, inp, work, small_bank, song, args, progress):
    folder = os.path.join(work, "cases", inp.id)
    runner.clear(folder)
    path = inputs.materialize(inp, folder)
    runs = []
    for command in commands.for_format(inp.fmt, args.commands):
        job = runner.Job(path, os.path.join(folder, command.name), small_bank, song, inp.params,
                         inputs.input_bytes(inp) + (os.path.getsize(small_bank) if inp.fmt == "wav" else 0))
        result = r.run(command, job)
        result.update(input=inp.id, fmt=inp.fmt, command=command.name)
        runs.append(result)
        progress.write(json.dumps(result) + "\n")
        progress.flush()
        interesting = result["class"] not in (classify.ACCEPTED, classify.CLEAN_ERROR)
        if not interesting or args.keep == "none" or folder_size(job.folder) > KEEP_LIMIT:
            runner.clear(job.folder)
        if command.opens and result["class"] in GATE and not args.no_gate:
            break  # the other commands open the input the same way
    if args.keep != "all" and all(x["class"] in (classify.ACCEPTED, classify.CLEAN_ERROR) for x in runs):
        runner.clear(folder)
    return runs


def folder_size(folder):
    return sum(os.path.getsize(p) for p in runner.listing(folder)) if os.path.isdir(folder) else 0


def load_partial(path):
    done = collections.defaultdict(list)
    if os.path.exists(path):
        with open(path) as f:
            for line in f:
                if line.strip():
                    run_ = json.loads(line)
                    done[run_["input"]].append(run_)
    return done


def generate(args):
    os.makedirs(args.out, exist_ok=True)
    args.maker_cli = args.maker_cli or args.cli
    for inp in generate_all(args, os.path.join(args.out, ".work"), print):
        folder = os.path.join(args.out, inp.id)
        runner.clear(folder)
        inputs.materialize(inp, folder)
        print("%s  %s" % (inp.id, inp.desc))


def main():
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    sub = p.add_subparsers(dest="mode", required=True)
    for name in ("run", "generate"):
        s = sub.add_parser(name)
        s.add_argument("--cli", required=name == "run", help="the zelto-cli under test")
        s.add_argument("--maker-cli", help="the zelto-cli that makes the snapshot and container bases "
                                           "(default --cli; give the same one to sweeps you will compare)")
        s.add_argument("--seed", type=int, default=26)
        s.add_argument("--scale", type=float, default=1.0, help="share of the ~5000 inputs (0.1: a quick run)")
        s.add_argument("--formats", type=lambda t: t.split(","), default=list(TOTALS))
        s.add_argument("--only", nargs="*", help="only these input ids")
        s.add_argument("--corpus", default=default_corpus(), help="the shared corpus of real files")
    s = sub.choices["run"]
    s.add_argument("--check-cli", help="the zelto-cli whose info command checks outputs (default --cli)")
    s.add_argument("--timeout", type=float, default=20.0, help="seconds per run; a run past it is a hang")
    s.add_argument("--fsize-mb", type=int, default=256, help="largest file a run may write")
    s.add_argument("--results", default="sweep-results.json")
    s.add_argument("--work", help="folder for inputs and outputs (default: a new temporary folder)")
    s.add_argument("--keep", choices=("findings", "all", "none"), default="findings",
                   help="inputs to keep: those with findings (default), all or none")
    s.add_argument("--commands", type=lambda t: t.split(","), help="only these commands")
    s.add_argument("--no-gate", action="store_true", help="run every command even when the input does not open")
    s.add_argument("--resume", action="store_true", help="go on from the results file's .partial.jsonl")
    sub.choices["generate"].add_argument("--out", required=True)
    c = sub.add_parser("compare")
    c.add_argument("before")
    c.add_argument("after")
    t = sub.add_parser("table")
    t.add_argument("results")
    t.add_argument("--findings", action="store_true", help="also list every run other than accepted and clean error")
    args = p.parse_args()
    if args.mode == "run":
        run(args)
    elif args.mode == "generate":
        generate(args)
    elif args.mode == "compare":
        print(report.compare(report.load(args.before), report.load(args.after)))
    else:
        results = report.load(args.results)
        print(report.summary(results))
        if args.findings:
            print("\n" + report.findings(results))


if __name__ == "__main__":
    main()
