#!/usr/bin/env python3
"""Renders held notes through FluidSynth and checks their pitch and sustain.

Usage: render-checks.py SCRATCH OURS.sf2 ORIGINAL.sf2 PEER.sf2 SMALL_DIR

- The corpus collection: a few presets of different instruments through our conversion, the original
  SoundFont 2 bank and the second converter's conversion; our pitch must be within TOLERANCE cents of
  the original's, and the held note (far longer than its sample) must sound without a gap.
- The small collections of small_banks.py, converted by us to SMALL_DIR/NAME.sf2 (and by the second
  converter to SMALL_DIR/NAME.peer.sf2): every note at the pitch the DLS data gives, on the expected
  side, and the 8-bit wave sounding like its 16-bit twin.
Every pitch is measured the same way: the lowest strong partial of a Hann-windowed, zero-padded FFT
over 1.8 s of the held note, taken as the power-weighted mean frequency within 25 cents of it.
Prints PASS/FAIL lines and a last "render-checks: N failed" line.
"""

import json
import math
import os
import subprocess
import sys
import wave

import numpy as np

import small_banks

TOLERANCE = 2.0  # cents
RATE = 44100
START, HOLD = 0.1, 2.5  # the note's start and length in seconds
WINDOW = (0.6, 2.4)  # where the pitch is measured: past the attack and the first pass through the sample
HERE = os.path.dirname(os.path.abspath(__file__))
WRITE_MIDI = os.path.join(HERE, "..", "peer-checks", "write-midi.py")

# Corpus presets: (bank, program, key, what it shows). Presets whose pitch this FFT method cannot
# pin down (deep vibrato, a weak fundamental) are left out.
CORPUS = [
    (0, 14, 60, "Thin Sawtooth: one region, no fine tune"),
    (0, 2, 60, "Simple Square Floot: one region tuned -4 cents"),
    (0, 86, 60, "Sustained Harp: regions tuned -7 and -6 cents"),
    (0, 24, 60, "Chorale: a 95-point wave, regions tuned +30 and +26 cents"),
    (0, 3, 72, "Grungy Ramp Bass: regions tuned -1195 and -1205 cents"),
    (0, 124, 60, "New Age Organ: a 32 kHz wave, regions tuned -1200 and -1203 cents"),
]


def render(scratch, bank, note, tag):
    base = os.path.join(scratch, tag)
    with open(base + ".json", "w") as f:
        json.dump([{"bank": note.get("bank", 0), "program": note["program"], "key": note["key"], "vel": 100,
                    "start": START, "dur": HOLD}], f)
    subprocess.run([sys.executable, WRITE_MIDI, base + ".json", base + ".mid"], check=True)
    # No default bank: when the bank does not load, the render is silent rather than another bank's.
    run = subprocess.run(["fluidsynth", "-ni", "-q", "-F", base + ".wav", "-r", str(RATE), "-g", "0.5",
                          "-o", "synth.reverb.active=0", "-o", "synth.chorus.active=0", "-o", "synth.default-soundfont=",
                          bank, base + ".mid"],
                         capture_output=True, text=True, timeout=300)
    # FluidSynth warns about channels whose default preset the bank lacks: not about the bank.
    channel = 9 if note.get("bank", 0) == 128 else 0
    log = [l for l in (run.stdout + run.stderr).splitlines()
           if l.strip() and not (l.startswith("fluidsynth: warning: No preset found on channel ")
                                 and not l.startswith(f"fluidsynth: warning: No preset found on channel {channel} "))]
    with wave.open(base + ".wav") as w:
        frames = np.frombuffer(w.readframes(w.getnframes()), dtype="<i2").astype(float) / 32768
        return frames.reshape(-1, w.getnchannels()), log


def segment(audio, t0, t1):
    return audio[int(t0 * RATE):int(t1 * RATE)]


def pitch(x):
    """Frequency of the lowest strong partial of x (one channel)."""
    n = len(x)
    size = 1 << math.ceil(math.log2(n * 16))
    mag = np.abs(np.fft.rfft((x - x.mean()) * np.hanning(n), size))
    lo = int(20 * size / RATE)
    peak = lo + int(np.argmax(mag[lo:]))
    best = peak
    for d in range(8, 1, -1):  # the lowest sub-partial of the peak that is at least a fifth as strong
        a, b = int(peak / d * 0.97), int(peak / d * 1.03) + 1
        if a <= lo:
            continue
        k = a + int(np.argmax(mag[a:b]))
        if mag[k] >= 0.2 * mag[peak] and mag[k] >= mag[k - 1] and mag[k] >= mag[k + 1]:
            best = k
            break
    # The power-weighted mean frequency within 25 cents of that partial: a lone sine's exact frequency,
    # the middle of layers detuned against each other.
    a, b = int(best * 2 ** (-25 / 1200)), int(best * 2 ** (25 / 1200)) + 1
    power = np.square(mag[a:b + 1])
    if power.sum() == 0:
        return float("nan")  # silence
    return float(np.dot(power, np.arange(a, b + 1)) / power.sum()) * RATE / size


def cents(f, ref):
    return 1200 * math.log2(f / ref) if f > 0 and ref > 0 else float("nan")


def db(a, b):
    return 20 * math.log10((a + 1e-12) / (b + 1e-12))


def rms(x):
    return float(np.sqrt(np.mean(np.square(x))))


def gap_db(audio):
    """The quietest 10 ms of the held note against its median level, in dB (a gap shows as -60 or less;
    silence as -inf)."""
    mono = segment(audio, 0.3, START + HOLD - 0.05).mean(axis=1)
    if rms(mono) < 1e-4:
        return float("-inf")
    step = RATE // 100
    levels = [rms(mono[i:i + step]) for i in range(0, len(mono) - step, step)]
    return db(min(levels), float(np.median(levels)))


def main():
    scratch, ours, original, peer, small_dir = sys.argv[1:6]
    os.makedirs(scratch, exist_ok=True)
    failed = 0

    def report(ok, text):
        nonlocal failed
        failed += not ok
        print(f"{'PASS' if ok else 'FAIL'} {text}")

    # Sample lengths, to show that each note is held longer than its samples.
    dump = json.loads(subprocess.run([os.environ.get("ZELTO", "zelto-cli"), "dump", ours, "--json"],
                                     capture_output=True, text=True, check=True).stdout)
    for bank, program, key, what in CORPUS:
        note = {"bank": bank, "program": program, "key": key}
        tag = f"corpus-{bank}-{program}-{key}"
        got = {side: render(scratch, path, note, f"{tag}.{side}") for side, path in
               (("ours", ours), ("original", original), ("peer", peer))}
        hz = {side: pitch(segment(a, *WINDOW).mean(axis=1)) for side, (a, _) in got.items()}
        off = {side: cents(hz[side], hz["original"]) for side in ("ours", "peer")}
        preset = next(p for p in dump["presets"] if p["bank"] == bank and p["preset"] == program)
        inst = dump["instruments"][preset["layers"][1]["instrument"]]
        longest = max(dump["samples"][s["sample"]]["points"] / dump["samples"][s["sample"]]["rate"]
                      for s in inst["splits"][1:] if s["sample"] is not None)
        # A loop that fails leaves silence (-inf); layers detuned against each other beat, so the
        # original's quietest moment is the measure when it is below -20 dB.
        gap, original_gap = gap_db(got["ours"][0]), gap_db(got["original"][0])
        report(abs(off["ours"]) <= TOLERANCE and gap > min(-20, original_gap - 6),
               f"corpus {bank}:{program} key {key} ({what}): original {hz['original']:.2f} Hz, ours {off['ours']:+.1f}"
               f" cents, peer {off['peer']:+.1f} cents; held {HOLD} s over samples of at most {longest * 1000:.0f} ms,"
               f" quietest 10 ms of ours {gap:.1f} dB (original {original_gap:.1f} dB)")

    for name, coll in small_banks.COLLECTIONS.items():
        renders = []
        for i, note in enumerate(coll["notes"]):
            tag = f"{name}-{i}"
            audio, log = render(scratch, os.path.join(small_dir, name + ".sf2"), note, tag + ".ours")
            renders.append(audio)
            held = segment(audio, *WINDOW)
            # For comparison: the second converter's conversion (when it had one) and FluidSynth's own
            # reading of the DLS file.
            others = {}
            for side, suffix in (("peer", ".peer.sf2"), ("FluidSynth's DLS", ".dls")):
                path = os.path.join(small_dir, name + suffix)
                if os.path.exists(path):
                    others[side] = segment(render(scratch, path, note, tag + suffix.replace(".sf2", ""))[0], *WINDOW)
            checks, texts = [], []
            for label, chan in (("hz", None), ("left", 0), ("right", 1)):
                if label not in note:
                    continue
                measure = (lambda a: a.mean(axis=1)) if chan is None else (lambda a: a[:, chan])
                c = cents(pitch(measure(held)), note[label])
                checks.append(abs(c) <= TOLERANCE)
                texts.append(f"{'' if chan is None else label + ' '}expected {note[label]:.2f} Hz: ours {c:+.1f} cents ("
                             + ", ".join(f"{side} {cents(pitch(measure(a)), note[label]):+.1f}" for side, a in others.items())
                             + ("" if "peer" in others else ", no peer conversion") + ")")
            if "louder" in note:
                balance = db(rms(held[:, 0]), rms(held[:, 1]))
                checks.append(balance > 3 if note["louder"] == "left" else balance < -3)
                texts.append(f"left {balance:+.1f} dB against right, {note['louder']} expected")
            if "same_as" in note:
                other = segment(renders[note["same_as"]], *WINDOW).mean(axis=1)
                mine = held.mean(axis=1)
                corr = float(np.dot(other, mine) / (np.linalg.norm(other) * np.linalg.norm(mine) + 1e-12))
                level = db(rms(mine), rms(other))
                checks.append(corr > 0.99 and abs(level) < 1)
                texts.append(f"against note {note['same_as']}: correlation {corr:.4f}, level {level:+.2f} dB")
            gap = gap_db(audio) if rms(held) > 1e-4 else float("-inf")
            checks.append(gap > -20)
            texts.append(f"quietest 10 ms {gap:.1f} dB")
            if log:
                checks.append(False)
                texts.append(f"FluidSynth said: {log[0]}")
            report(all(checks), f"{name} program {note.get('bank', 0)}:{note['program']} key {note['key']}: "
                   + "; ".join(texts))

    print(f"render-checks: {failed} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
