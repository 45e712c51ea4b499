#!/usr/bin/env python3
"""Checks zelto-cli's WAV import against an independent reading of the same files.

Each WAV file is added to a base bank with `zelto-cli add-samples`, the saved bank is read back with
`zelto-cli dump --json` and `export-sample`, and the result is compared with what this script reads
from the file itself: the PCM frames as sox reads them (32-bit integers, bit-exact; confirmed by Python's
`wave` module where it reads the file), the float frames with its own decoding (their number confirmed by
sox), the chunks with its own RIFF walk. Expected points, loops, root keys, tuning and stereo links follow
the import rules:

  * accepted: RIFF/WAVE, 1 or 2 channels, a rate above 0, PCM of 8, 16, 24 or 32 bits, or 32-bit IEEE
    float, plain or as WAVE_FORMAT_EXTENSIBLE (cbSize >= 22, valid bits = container bits, the PCM or
    IEEE float sub-format GUID);
  * points: 8-bit u*257-32768, 16-bit as is, 24- and 32-bit the upper 16 bits, float round(clamp(x)*32767);
  * loop: the first two cue points, or the first sampler loop (the later chunk wins), kept when
    start <= end, start <= N-1 and end > 8, an end up to N+3 moved to N-1;
  * root key: a token C1..B8 of the file name (12*(octave+2)+note), else the sampler's unity note, else 60;
  * correction: the sampler's pitch fraction in cents; both channels of a pair alike.

usage: check-wav-import.py ZELTO_CLI BASE.sf2 FILE.wav... [--make-fixtures FOLDER] [--sweep FOLDER]
With --make-fixtures the sox-made fixtures (with cue and sampler chunks added) are written to FOLDER
and checked as well; with --sweep, a sweep of extensible and 32-bit files (every PCM width and float,
mono and stereo, plain and extensible, as sox writes them or rewritten to the extensible format, and
some the import must refuse). Exit code 0 when every file agrees.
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


GUID_TAIL = bytes([0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71])


def sox_pcm(path, channels, bits):
    """PCM frames as sox reads them (32-bit integers, the file's bits at the top), as the import's
    16-bit points: 8-bit files from their unsigned bytes, wider ones their upper 16 bits."""
    raw = subprocess.run(["sox", "-V1", path, "-t", "raw", "-e", "signed", "-b", "32", "-"], check=True,
                         capture_output=True).stdout
    values = struct.unpack("<%di" % (len(raw) // 4), raw)
    if bits == 8:
        values = [((v >> 24) + 128) * 257 - 32768 for v in values]
    else:
        values = [v >> 16 for v in values]
    return [list(values[c::channels]) for c in range(channels)]


def confirm_with_wave_module(path, channels, bits, rate, points):
    """The standard library's reading of the same frames, where it reads the file (plain PCM)."""
    try:
        with wave.open(path, "rb") as w:
            assert (w.getnchannels(), w.getsampwidth() * 8, w.getframerate()) == (channels, bits, rate)
            frames = w.readframes(w.getnframes())
    except wave.Error:
        return  # the extensible format, before Python 3.12
    width = bits // 8
    n = len(frames) // (width * channels)
    for i in range(n):
        for c in range(channels):
            b = frames[(i * channels + c) * width:(i * channels + c + 1) * width]
            v = b[0] * 257 - 32768 if width == 1 else int.from_bytes(b[-2:], "little", signed=True)
            assert points[c][i] == v, (path, c, i, points[c][i], v)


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
    if fmt[1] + fmt[2] > len(data):
        return {"refused": "format chunk past the end of the file"}
    tag, channels, rate, _, _, bits = struct.unpack_from("<HHIIHH", data, fmt[1])
    if tag == 0xFFFE:
        if fmt[2] < 40:
            return {"refused": "extensible format of %d bytes" % fmt[2]}
        cb, valid, _, sub = struct.unpack_from("<HHIH", data, fmt[1] + 16)
        if cb < 22 or 18 + cb > fmt[2] or valid != bits or sub not in (1, 3) or data[fmt[1] + 26:fmt[1] + 40] != GUID_TAIL:
            return {"refused": "extensible format: cbSize %d, %d of %d bits valid, sub-format %d" % (cb, valid, bits, sub)}
        tag = sub
    if channels > 2 or channels * bits < 8 or tag not in (1, 3) or (tag == 1 and bits not in (8, 16, 24, 32)) \
            or (tag == 3 and bits != 32) or rate == 0:
        return {"refused": "format %d, %d channels, %d bits, %d Hz" % (tag, channels, bits, rate)}
    data_chunk = next((c for c in chunks if c[0] == b"data"), None)
    if data_chunk is None:
        return {"refused": "no data"}
    if tag == 1:
        points = sox_pcm(path, channels, bits)
        n = len(points[0])
        confirm_with_wave_module(path, channels, bits, rate, points)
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


def rewrite_fmt(path, change):
    """Rewrites the file with its format chunk replaced by change(fields, body)."""
    data = open(path, "rb").read()
    out = bytearray(data[:12])
    for cid, off, size in riff_chunks(data):
        body = data[off:off + size]
        if cid == b"fmt ":
            body = change(struct.unpack_from("<HHIIHH", body), body)
        out += cid + struct.pack("<I", len(body)) + body + (b"\0" if len(body) & 1 else b"")
    struct.pack_into("<I", out, 4, len(out) - 8)
    open(path, "wb").write(out)


def extensible(fields, body, valid=None, sub=None, cb=22, guid=GUID_TAIL):
    """A plain format as WAVE_FORMAT_EXTENSIBLE (or one already so, changed)."""
    tag, channels, rate, per_second, align, bits = fields
    if tag == 0xFFFE:
        tag = struct.unpack_from("<H", body, 24)[0]
    plain = struct.pack("<HHIIHH", 0xFFFE, channels, rate, per_second, align, bits)
    mask = 3 if channels == 2 else 4
    return plain + struct.pack("<HHIH", cb, bits if valid is None else valid, mask, tag if sub is None else sub) + guid


def make_sweep(folder):
    """Extensible and 32-bit files: what recording programs write and sox reads, and what the import
    must still refuse."""
    os.makedirs(folder, exist_ok=True)
    made = []
    encodings = [("u8", "-e", "unsigned", "-b", "8"), ("s16", "-e", "signed", "-b", "16"),
                 ("s24", "-e", "signed", "-b", "24"), ("s32", "-e", "signed", "-b", "32"),
                 ("f32", "-e", "floating-point", "-b", "32")]
    signals = [("tone", "22050", ["synth", "0.2", "sine", "330", "sine", "445"]),
               ("noise", "48000", ["synth", "0.05", "whitenoise", "gain", "-0.1"])]
    for name, *enc in encodings:
        for channels in ("1", "2"):
            for signal, rate, synth in signals:
                for form in ("plain", "extensible"):
                    path = os.path.join(folder, "%s-%sch-%s-%s.wav" % (name, channels, signal, form))
                    # sox writes the extensible format itself for more than 16 bits; -t wavpcm keeps the plain one
                    kind = ["-t", "wavpcm"] if form == "plain" else []
                    subprocess.run(["sox", "-n", "-r", rate, *enc, "-c", channels, *kind, path, *synth],
                                   check=True, capture_output=True)
                    if form == "extensible" and open(path, "rb").read()[20:22] != b"\xfe\xff":
                        rewrite_fmt(path, extensible)
                    made.append(path)
    loop = os.path.join(folder, "s32-2ch-loop_A3-extensible.wav")
    subprocess.run(["sox", "-n", "-r", "44100", "-e", "signed", "-b", "32", "-c", "2", loop, "synth", "0.2", "sine", "220"],
                   check=True, capture_output=True)
    append_chunk(loop, b"smpl", smpl(57, 0x40000000, [(100, 8000)]))
    made.append(loop)
    cue_file = os.path.join(folder, "s24-1ch-cue-extensible.wav")
    subprocess.run(["sox", "-n", "-r", "44100", "-e", "signed", "-b", "24", "-c", "1", cue_file, "synth", "0.2", "sine", "220"],
                   check=True, capture_output=True)
    append_chunk(cue_file, b"cue ", cue([50, 7000]))
    made.append(cue_file)
    refused = [("padded-20-of-24", lambda f, b: extensible(f, b, valid=20)),
               ("valid-bits-beyond-the-container", lambda f, b: extensible(f, b, valid=40)),
               ("alaw-sub-format", lambda f, b: extensible(f, b, sub=6)),
               ("another-guid", lambda f, b: extensible(f, b, guid=GUID_TAIL[:-1] + b"\0")),
               ("cbsize-0", lambda f, b: extensible(f, b, cb=0)),
               ("cbsize-beyond-the-chunk", lambda f, b: extensible(f, b, cb=200)),
               ("extension-cut", lambda f, b: extensible(f, b)[:30])]
    for name, change in refused:
        path = os.path.join(folder, "refused-%s.wav" % name)
        subprocess.run(["sox", "-n", "-r", "22050", "-e", "signed", "-b", "24", "-c", "1", "-t", "wavpcm", path,
                        "synth", "0.05", "sine", "330"], check=True, capture_output=True)
        rewrite_fmt(path, change)
        made.append(path)
    return made


def main(argv):
    files = []
    for option, make in (("--make-fixtures", make_fixtures), ("--sweep", make_sweep)):
        if option in argv:
            i = argv.index(option)
            files += make(argv[i + 1])
            argv = argv[:i] + argv[i + 2:]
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
