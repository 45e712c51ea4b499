"""The valid files every damaged input starts from: small ones built in code, those made from them by the
command-line tool, the project's fuzz seeds and the shared corpus of real files."""
import glob
import json
import os
import subprocess
from dataclasses import dataclass, field

import bank_build
import midi_build
import wav_build
from leak_marks import FILLER, OUTSIDE_MARK

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.dirname(os.path.dirname(HERE))



@dataclass
class Base:
    name: str
    fmt: str
    data: bytes
    params: dict = field(default_factory=dict)
    companions: dict = field(default_factory=dict)   # files the base needs beside it (bank.sf2, .swav)
    weight: float = 1.0                              # share of the damage this base gets


def run_maker(cli, args, cwd):
    return subprocess.run([cli] + args, cwd=cwd, capture_output=True, timeout=120,
                          env=dict(os.environ, ASAN_OPTIONS="detect_leaks=0"))


def bank_params(cli, path, cwd):
    """The first preset and the sample count of a bank, as the tool reads it."""
    params = {"preset": "0:0", "samples": 1}
    if not cli:
        return params
    r = run_maker(cli, ["dump", path, "--json"], cwd)
    if r.returncode == 0:
        try:
            dump = json.loads(r.stdout)
            if dump.get("presets"):
                p = dump["presets"][0]
                params["preset"] = "%d:%d" % (p["bank"], p["preset"])
            params["samples"] = max(1, len(dump.get("samples", [])))
        except (ValueError, KeyError):
            pass
    return params


def with_path(snapshot, path):
    """The snapshot with its SoundFont path field replaced."""
    n = int.from_bytes(snapshot[:2], "little")
    rest = snapshot[2 + (2 * n if n >= 2 else 0):]
    units = path.encode("utf-16-le") + b"\0\0"
    return (len(units) // 2).to_bytes(2, "little") + units + rest


def read(path):
    with open(path, "rb") as f:
        return f.read()


def small_files(pattern, limit):
    return sorted(p for p in glob.glob(pattern, recursive=True) if os.path.getsize(p) <= limit)


def build(work, maker_cli, shared_corpus, log=print):
    """Every base, by format. Bases that need the tool are left out (with a note) when it cannot make them."""
    os.makedirs(work, exist_ok=True)
    tiny = bank_build.tiny_sf2(comment=FILLER)
    marked = bank_build.tiny_sf2(comment=OUTSIDE_MARK)
    tiny24 = bank_build.tiny_sf2((2, 4), sm24=True, comment=FILLER)
    for name, data in (("tiny.sf2", tiny), ("tiny24.sf2", tiny24), ("marked.sf2", marked)):
        with open(os.path.join(work, name), "wb") as f:
            f.write(data)
    tiny_params = {"preset": "0:0", "samples": 4}
    out = {k: [] for k in ("sf2", "dls", "wav", "sfqp", "snap", "midi")}

    out["sf2"] += [Base("tiny", "sf2", tiny, dict(tiny_params), weight=4),
                   Base("tiny24", "sf2", tiny24, dict(tiny_params, bits24=True), weight=2)]
    for p in sorted(glob.glob(os.path.join(REPO, "fuzz/corpus/sf2/*.sf2"))):
        out["sf2"].append(Base("seed-" + stem(p), "sf2", read(p), bank_params(maker_cli, p, work), weight=0.5))
    vintage = os.path.join(shared_corpus, "banks/VintageDreamsWaves-v2")
    if os.path.exists(vintage + ".sf2"):
        out["sf2"].append(Base("vintage", "sf2", read(vintage + ".sf2"),
                               bank_params(maker_cli, vintage + ".sf2", work), weight=0.6))
    if os.path.exists(vintage + ".dls"):
        out["dls"].append(Base("vintage", "dls", read(vintage + ".dls"),
                               bank_params(maker_cli, vintage + ".dls", work), weight=0.6))
    for p in sorted(glob.glob(os.path.join(REPO, "fuzz/corpus/dls/*.dls"))):
        out["dls"].append(Base("seed-" + stem(p), "dls", read(p), bank_params(maker_cli, p, work), weight=2))

    for name, data in sorted(wav_build.bases().items()):
        out["wav"].append(Base(name, "wav", data, weight=2))
    for p in sorted(glob.glob(os.path.join(REPO, "fuzz/corpus/wav/*.wav"))):
        out["wav"].append(Base("seed-" + stem(p), "wav", read(p), weight=0.5))
    for p in small_files(os.path.join(shared_corpus, "wav/*.wav"), 300_000):
        out["wav"].append(Base("corpus-" + stem(p), "wav", read(p), weight=0.3))

    out["sfqp"].append(Base("tiny-raw", "sfqp", bank_build.tiny_sfqp(), dict(tiny_params), weight=2))
    for p in sorted(glob.glob(os.path.join(REPO, "fuzz/corpus/sfqp/*.sfqp"))):
        out["sfqp"].append(Base("seed-" + stem(p), "sfqp", read(p), bank_params(maker_cli, p, work)))
    made = make(maker_cli, ["convert", "tiny.sf2", "tiny.sfqp"], work, "tiny.sfqp", log)
    if made:
        out["sfqp"].append(Base("tiny-packed", "sfqp", made, dict(tiny_params), weight=3))
    if os.path.exists(vintage + ".sf2") and maker_cli:
        made = make(maker_cli, ["convert", vintage + ".sf2", "vintage.sfqp"], work, "vintage.sfqp", log)
        if made:
            out["sfqp"].append(Base("vintage", "sfqp", made, bank_params(maker_cli, vintage + ".sf2", work),
                                    weight=0.4))

    companion = {"bank.sf2": marked}
    made = make(maker_cli, ["convert", "tiny.sf2", "tiny.snap"], work, "tiny.snap", log)
    if made:
        out["snap"].append(Base("tiny", "snap", with_path(made, "bank.sf2"), dict(tiny_params), dict(companion),
                                weight=3))
    wav_path = os.path.join(work, "Piano_C4.wav")
    with open(wav_path, "wb") as f:
        f.write(wav_build.bases()["stereo24-smpl"])
    made = make(maker_cli, ["add-samples", "tiny.sf2", "wave.snap", wav_path], work, "wave.snap", log)
    swav = os.path.join(work, "wave.swav")
    if made and os.path.exists(swav):
        out["snap"].append(Base("wave", "snap", with_path(made, "bank.sf2"), dict(tiny_params, samples=6),
                                dict(companion, **{"wave.swav": read(swav)}), weight=3))
    for p in sorted(glob.glob(os.path.join(REPO, "fuzz/corpus/snap/*.snap"))):
        out["snap"].append(Base("seed-" + stem(p), "snap", with_path(read(p), "bank.sf2"), dict(tiny_params),
                                dict(companion), weight=0.5))

    out["midi"] += [Base("song", "midi", midi_build.song(), weight=4),
                    Base("song0", "midi", midi_build.song_format0(), weight=2)]
    for p in sorted(glob.glob(os.path.join(REPO, "fuzz/corpus/midi/*.mid"))):
        out["midi"].append(Base("seed-" + stem(p), "midi", read(p), weight=0.3))
    for p in small_files(os.path.join(shared_corpus, "midi/**/*.mid"), 20_000):
        out["midi"].append(Base("corpus-" + stem(p), "midi", read(p), weight=0.1))
    for fmt, bases in out.items():
        names = ", ".join(b.name for b in bases)
        log("bases %-4s %d: %s" % (fmt, len(bases), names if len(names) < 150 else names[:150] + " ..."))
    return out


def make(cli, args, cwd, produced, log):
    if not cli:
        return None
    try:
        r = run_maker(cli, args, cwd)
    except (OSError, subprocess.TimeoutExpired) as e:
        log("cannot make %s: %s" % (produced, e))
        return None
    path = os.path.join(cwd, produced)
    if r.returncode != 0 or not os.path.exists(path):
        log("cannot make %s: %s" % (produced, r.stderr.decode(errors="replace").strip()[:200]))
        return None
    return read(path)


def stem(path):
    name = os.path.splitext(os.path.basename(path))[0]
    return "".join(c if (c.isascii() and c.isalnum()) or c in "-_" else "_" for c in name)
