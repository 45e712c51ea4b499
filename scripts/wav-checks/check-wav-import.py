#!/usr/bin/env python3
"""Checks zelto-cli's WAV import against an independent reading of the same files.

Each WAV file is added to a base bank with `zelto-cli add-samples`, the saved bank is read back with
`zelto-cli dump --json` and `export-sample`, and the result is compared with what this script reads
from the file itself: the format and frames with Python's `wave` module (PCM) or its own decoding of the float
frames (their number confirmed by sox), the chunks with its own RIFF walk. Expected points, loops, root keys, tuning and stereo links follow the import rules:

  * accepted: RIFF/WAVE, 1 or 2 channels, PCM of 8, 16 or 24 bits, or 32-bit IEEE float;
  * points: 8-bit u*257-32768, 16-bit as is, 24-bit the upper 16 bits, float round(clamp(x)*32767);
  * loop: the first two cue points, or the first sampler loop (the later chunk wins), kept when
    start <= end, start <= N-1 and end > 8, an end up to N+3 moved to N-1;
  * root key: a token C1..B8 of the file name (12*(octave+2)+note), else the sampler's unity note, else 60;
  * correction: the sampler's pitch fraction in cents; both channels of a pair alike.

usage: check-wav-import.py ZELTO_CLI BASE.sf2 FILE.wav... [--make-fixtures FOLDER]
With --make-fixtures the sox-made fixtures (with cue and sampler chunks added) are written to FOLDER
and checked as well. Exit code 0 when every file agrees.
"""
import json
import os
import re
import struct
import subprocess
import sys
import tempfile
import wave

NOTES = ["C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"]


def riff_chunks(data):
    """(id, offset of the data, size) of every chunk after the form type; sizes as stated."""
    chunks, pos = [], 12
    while pos + 8 <= len(data):
        cid = data[pos:pos + 4]
        size = struct.unpack_from("<I", data, pos + 4)[0]
        chunks.append((cid, pos + 8, size))
        pos += 8 + size + (size & 1)
    return chunks


def name_key(stem):
    for token in re.split(r"[ ()\-.\[\]_]", stem):
        m = re.fullmatch(r"([A-G]#?)([1-8])", token)
        if m and m.group(1) in NOTES:
            return 12 * (int(m.group(2)) + 2) + NOTES.index(m.group(1))
    return -1


def decode_floats(path, data, data_chunk, channels):
    """Float frames as the file holds them (sox, whose samples are 32-bit integers inside, only
    confirms their number: its float output is not bit-exact)."""
    off, size = data_chunk
    size = min(size, len(data) - off)
    n = size // (4 * channels)
    values = struct.unpack_from("<%df" % (n * channels), data, off)
    sox_n = int(subprocess.run(["sox", "--i", "-s", path], check=True, capture_output=True, text=True).stdout)
    assert sox_n == n, (sox_n, n)
    def to16(x):
        if x != x:
            return 0
        x = max(-1.0, min(1.0, x))
        return int(round(x * 32767))  # Python rounds halves to even
    return [[to16(v) for v in values[c::channels]] for c in range(channels)]


def independent(path):
    """What the file should give: a refusal or the samples."""
    data = open(path, "rb").read()
    if data[:4] != b"RIFF" or data[8:12] != b"WAVE":
        return {"refused": "not RIFF/WAVE"}
    chunks = riff_chunks(data)
    fmt = next((c for c in chunks if c[0] == b"fmt "), None)
    if fmt is None:
        return {"refused": "no fmt"}
    tag, channels, rate, _, _, bits = struct.unpack_from("<HHIIHH", data, fmt[1])
    if channels > 2 or channels * bits < 8 or tag not in (1, 3) or (tag == 1 and bits not in (8, 16, 24)) \
            or (tag == 3 and bits != 32):
        return {"refused": "format %d, %d channels, %d bits" % (tag, channels, bits)}
    data_chunk = next((c for c in chunks if c[0] == b"data"), None)
    if data_chunk is None:
        return {"refused": "no data"}
    if tag == 1:
        with wave.open(path, "rb") as w:  # the standard library's reading of PCM files
            assert (w.getnchannels(), w.getsampwidth() * 8, w.getframerate()) == (channels, bits, rate)
            frames = w.readframes(w.getnframes())
        width = bits // 8
        n = len(frames) // (width * channels)
        points = [[] for _ in range(channels)]
        for i in range(n):
            for c in range(channels):
                b = frames[(i * channels + c) * width:(i * channels + c + 1) * width]
                if width == 1:
                    v = b[0] * 257 - 32768
                elif width == 2:
                    v = struct.unpack("<h", b)[0]
                else:
                    v = struct.unpack("<i", b + (b"\xff" if b[2] & 0x80 else b"\x00"))[0] >> 8
                points[c].append(v)
    else:
        points = decode_floats(path, data, data_chunk[1:], channels)
        n = len(points[0])
    loop, key, cents = None, None, 0
    for cid, off, size in chunks:
        size = min(size, len(data) - off)
        if cid == b"cue " and size >= 4:
            count = min(struct.unpack_from("<I", data, off)[0], (size - 4) // 24)
            if count >= 2:
                loop = (struct.unpack_from("<I", data, off + 4 + 20)[0], struct.unpack_from("<I", data, off + 28 + 20)[0])
        elif cid == b"smpl" and size >= 36:
            key, fraction, loops = struct.unpack_from("<II", data, off + 12) + (struct.unpack_from("<I", data, off + 28)[0],)
            cents = int(round(fraction * 100 / 2 ** 32))
            if loops and size >= 60:
                loop = struct.unpack_from("<II", data, off + 44)
    if loop is not None:
        start, end = loop
        if start <= end and start <= n - 1 and end > 8 and end <= n + 3:
            loop = (start, min(end, n - 1))
        else:
            loop = None
    stem = os.path.splitext(os.path.basename(path))[0]
    root = name_key(stem)
    if root < 0:
        root = key if key is not None else 60
    if root > 127:
        root, cents = 60, 0
    return {"points": points, "rate": rate, "loop": loop or (0, 0), "key": root, "correction": cents, "n": n}


def ours(zelto, base, path, scratch):
    out = os.path.join(scratch, "out.sf2")
    if os.path.exists(out):
        os.remove(out)
    base_count = len(json.loads(subprocess.run([zelto, "dump", base, "--json"], check=True,
                                               capture_output=True, text=True).stdout)["samples"])
    run = subprocess.run([zelto, "add-samples", base, out, path], capture_output=True, text=True)
    if run.returncode != 0:
        reason = run.stderr.split("Reason: \n")[-1].strip() if "Invalid audio file!" in run.stderr else run.stderr
        return {"refused": reason}
    samples = json.loads(subprocess.run([zelto, "dump", out, "--json"], check=True, capture_output=True,
                                        text=True).stdout)["samples"][base_count:]
    for i, s in enumerate(samples):
        raw = os.path.join(scratch, "s.raw")
        subprocess.run([zelto, "export-sample", out, str(base_count + i), raw], check=True)
        blob = open(raw, "rb").read()
        s["data"] = list(struct.unpack("<%dh" % (len(blob) // 2), blob))
    return {"samples": samples, "base": base_count}


def check(zelto, base, path, scratch):
    """One line of figures; True when the file agrees."""
    exp, got = independent(path), ours(zelto, base, path, scratch)
    name = os.path.basename(path)
    if "refused" in exp or "refused" in got:
        ok = "refused" in exp and "refused" in got
        print("%-44s refused   %s | ours: %s" % (name, exp.get("refused", "ACCEPTED"), got.get("refused", "ACCEPTED")))
        return ok, 0
    samples = got["samples"]
    channels = len(exp["points"])
    problems = []
    if len(samples) != channels:
        problems.append("%d samples for %d channels" % (len(samples), channels))
    compared = 0
    for c, s in enumerate(samples[:channels]):
        want_type = 1 if channels == 1 else (4 if c == 0 else 2)
        want_link = None if channels == 1 else got["base"] + (1 - c)
        for field, want, have in (("points", exp["n"], s["points"]), ("rate", exp["rate"], s["rate"]),
                                  ("loop", exp["loop"], (s["loopStart"], s["loopEnd"])), ("key", exp["key"], s["key"]),
                                  ("correction", exp["correction"], s["correction"]), ("type", want_type, s["type"]),
                                  ("link", want_link, s["link"])):
            if want != have:
                problems.append("%s %s: want %s, have %s" % ("LR"[c] if channels == 2 else "", field, want, have))
        diff = [i for i, (a, b) in enumerate(zip(exp["points"][c], s["data"])) if a != b]
        compared += min(len(exp["points"][c]), len(s["data"]))
        if diff or len(exp["points"][c]) != len(s["data"]):
            problems.append("%d points differ (first at %s)" % (len(diff), diff[:1]))
    print("%-44s %-2s %7d points, %5d Hz, loop %s, key %d, cents %d, %s%s" % (
        name, "ok" if not problems else "!!", exp["n"], exp["rate"], exp["loop"], exp["key"], exp["correction"],
        "stereo pair" if channels == 2 else "mono", "" if not problems else " -- " + "; ".join(problems)))
    return not problems, compared


def append_chunk(path, cid, payload):
    data = bytearray(open(path, "rb").read())
    data += cid + struct.pack("<I", len(payload)) + payload + (b"\0" if len(payload) & 1 else b"")
    struct.pack_into("<I", data, 4, len(data) - 8)
    open(path, "wb").write(data)


def cue(points):
    return struct.pack("<I", len(points)) + b"".join(struct.pack("<II4sIII", i + 1, p, b"data", 0, 0, p)
                                                    for i, p in enumerate(points))


def smpl(unity, fraction, loops):
    body = struct.pack("<9I", 0, 0, 22675, unity, fraction, 0, 0, len(loops), 0)
    return body + b"".join(struct.pack("<6I", i, 0, s, e, 0, 0) for i, (s, e) in enumerate(loops))


def make_fixtures(folder):
    """sox-made files in every taken format and some refused ones; loops and names added here."""
    os.makedirs(folder, exist_ok=True)
    made = []
    def sox(name, *args, chunks=()):
        path = os.path.join(folder, name)
        subprocess.run(["sox", "-n", "-r", "22050", *args, path, "synth", "0.25", "sine", "330", "sine", "445"],
                       check=True, capture_output=True)
        for cid, payload in chunks:
            append_chunk(path, cid, payload)
        made.append(path)
    sox("Piano_C4.wav", "-b", "8", "-e", "unsigned", "-c", "1", chunks=[(b"cue ", cue([100, 5000]))])
    sox("vl-A#2 (soft).wav", "-b", "16", "-c", "1", chunks=[(b"smpl", smpl(50, 0x80000000, [(200, 5400)]))])
    sox("strings.wav", "-b", "16", "-c", "2", chunks=[(b"smpl", smpl(64, 0x40000000, [(10, 5512 + 3)]))])
    sox("Bass_E1.wav", "-b", "24", "-c", "1", "-t", "wavpcm", chunks=[(b"cue ", cue([300]))])
    sox("pad24.wav", "-b", "24", "-c", "2", "-t", "wavpcm",
        chunks=[(b"cue ", cue([7, 4000])), (b"smpl", smpl(70, 0, [(20, 5000)]))])
    sox("lead_G#5.wav", "-e", "floating-point", "-b", "32", "-c", "1", chunks=[(b"smpl", smpl(40, 0, [(0, 5513)]))])
    sox("choir.wav", "-e", "floating-point", "-b", "32", "-c", "2", chunks=[(b"cue ", cue([1000, 2000, 3000]))])
    sox("c4.wav", "-b", "16", "-c", "1")
    sox("extensible-24.wav", "-b", "24", "-c", "1")  # sox writes 24-bit as WAVE_FORMAT_EXTENSIBLE
    sox("alaw.wav", "-e", "a-law", "-c", "1")
    sox("adpcm.wav", "-e", "ima-adpcm", "-c", "1")
    sox("pcm32.wav", "-b", "32", "-e", "signed", "-c", "1", "-t", "wavpcm")
    sox("float64.wav", "-e", "floating-point", "-b", "64", "-c", "1")
    sox("three.wav", "-b", "16", "-c", "3", "-t", "wavpcm")
    return made


def main(argv):
    if "--make-fixtures" in argv:
        i = argv.index("--make-fixtures")
        files = make_fixtures(argv[i + 1])
        argv = argv[:i] + argv[i + 2:]
    else:
        files = []
    if len(argv) < 3:
        print(__doc__)
        return 2
    zelto, base = argv[1], argv[2]
    files = argv[3:] + files
    agreed = points = taken = 0
    with tempfile.TemporaryDirectory() as scratch:
        for path in files:
            ok, compared = check(zelto, base, path, scratch)
            agreed += ok
            points += compared
            taken += compared > 0
    print("\n%d of %d files agree (%d taken, %d refused); %d points compared, every one equal: %s"
          % (agreed, len(files), taken, len(files) - taken, points, "yes" if agreed == len(files) else "no"))
    return 0 if agreed == len(files) else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv))
