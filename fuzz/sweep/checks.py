"""Whether an output that the tool wrote with exit 0 is sane; each check answers None or what is wrong."""
import json
import os
import select
import struct
import subprocess
import sys

import leak_marks

HERE = os.path.dirname(os.path.abspath(__file__))
MB = 1 << 20


def exists(path):
    if os.path.isfile(path):
        return None
    folder = os.path.dirname(path)
    wrote = sorted(n for n in os.listdir(folder) if not n.startswith(".") and os.path.isfile(os.path.join(folder, n)))
    return "no output file %s (wrote: %s)" % (os.path.basename(path), ", ".join(wrote) or "nothing")


def size_at_most(path, limit):
    size = os.path.getsize(path)
    if size > limit:
        return "%s is %d bytes, over the cap of %d" % (os.path.basename(path), size, limit)
    return None


def json_text(text, keys=()):
    try:
        value = json.loads(text)
    except ValueError as e:
        return "standard output is not JSON: %s" % e
    missing = [k for k in keys if not isinstance(value, dict) or k not in value]
    return "JSON lacks %s" % ", ".join(missing) if missing else None


def some_text(text):
    return None if text.strip() else "nothing on standard output"


def wav_16_stereo(path):
    """A 16-bit stereo 44100 Hz WAV file whose sizes agree with the file."""
    with open(path, "rb") as f:
        head = f.read(44)
    size = os.path.getsize(path)
    if len(head) < 44 or head[:4] != b"RIFF" or head[8:12] != b"WAVE":
        return "%s is not a RIFF WAVE file" % os.path.basename(path)
    riff_size = struct.unpack_from("<I", head, 4)[0]
    if riff_size + 8 != size:
        return "RIFF size %d does not match the file size %d" % (riff_size, size)
    tag, channels, rate = struct.unpack_from("<HHI", head, 20)
    bits = struct.unpack_from("<H", head, 34)[0]
    if (tag, channels, rate, bits) != (1, 2, 44100, 16):
        return "format is tag %d, %d channels, %d Hz, %d bits" % (tag, channels, rate, bits)
    if head[36:40] == b"data" and struct.unpack_from("<I", head, 40)[0] > size - 44:
        return "data size beyond the file"
    return None


class FluidSynth:
    """One FluidSynth loader process for the whole sweep, started again when a bank kills or stalls it."""

    def __init__(self):
        self.proc = None

    def start(self):
        self.proc = subprocess.Popen([sys.executable, os.path.join(HERE, "fluid_load.py")], stdin=subprocess.PIPE,
                                     stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)

    def stop(self):
        if self.proc:
            self.proc.kill()
            self.proc.wait()
            self.proc = None

    def loads(self, path, timeout=60):
        if not self.proc or self.proc.poll() is not None:
            self.start()
        self.proc.stdin.write(path + "\n")
        self.proc.stdin.flush()
        ready, _, _ = select.select([self.proc.stdout], [], [], timeout)
        answer = self.proc.stdout.readline().strip() if ready else ""
        name = os.path.basename(path)
        if not answer:
            self.stop()
            return "FluidSynth %s while loading %s" % ("stalled" if not ready else "died", name)
        if answer in ("ok", "missing"):
            return None
        # The first complaint is the reason; those after it come from FluidSynth trying other readers.
        return "FluidSynth refuses %s: %s" % (name, answer[len("refused "):].split(" | ")[0][:200])


FLUID = FluidSynth()


def fluidsynth_loads(path):
    return FLUID.loads(path)


def tool_reads(check_cli, path, env):
    """The tool's own info command must open what the tool wrote."""
    try:
        r = subprocess.run([check_cli, "info", path], capture_output=True, timeout=60, env=env,
                           cwd=os.path.dirname(path))
    except subprocess.TimeoutExpired:
        return "zelto-cli info did not finish on %s in 60 s" % os.path.basename(path)
    if r.returncode != 0:
        said = r.stderr.decode(errors="replace").strip().replace("\n", " | ")
        return "zelto-cli info refuses %s (exit %d): %s" % (os.path.basename(path), r.returncode, said[:200])
    return None


def no_leak(folder):
    found = leak_marks.found_in(folder)
    if found:
        return "%s holds bytes from outside the bank's sample data (%r)" % found
    return None
