"""Damaged and hostile snapshots: cuts at record boundaries, counts and text lengths that overflow, indexes
beyond the sample, instrument and wave tables, a damaged or missing wave file, and SoundFont paths that
name files that are no bank (/etc/passwd, /proc/self/mem, a FIFO, a folder, paths escaping upward) with
sample offsets and lengths that choose bytes of them."""
import mutations as m
import riff_damage as rd
import snap_format as sf
from leak_marks import SECRET
from gen_common import spread, to_input

SHARES = {"cut": 0.17, "field": 0.50, "wave": 0.05, "flip": 0.28}
# Generator slots worth damaging: sample address offsets, ranges, instrument and sampleID.
GEN_SLOTS = {0, 1, 2, 3, 4, 12, 41, 43, 44, 45, 50, 53, 54, 58}


def interesting(name):
    if ".gen" in name and ".gens" not in name:
        slot = int(name.split(".gen")[1].split(".")[0])
        return slot in GEN_SLOTS and name.endswith(".amount") or slot in (41, 53) and name.endswith(".defined")
    return True


def field_values(name, old, width, n_samples, n_insts):
    values = set(m.hostile_values(width))
    if name.endswith("count"):
        values.update((old + 1, max(old - 1, 0), old * 2 + 1, 2, 5002))
    if name.endswith((".link", ".gen53.amount", ".indx")):
        values.update((n_samples - 1, n_samples, n_samples + 1))
    if name.endswith((".instrument", ".gen41.amount", ".iindx")):
        values.update((n_insts - 1, n_insts, n_insts + 1))
    if name.endswith(".type"):
        values.update((1, 2, 4, 8, 0x8001))
    if name.endswith((".points", ".fileofs", ".startloop", ".endloop", ".wavepos")):
        values.update((old + 1, old * 2 + 1000, 0x40000000))
    if name.endswith(".waveflag"):
        values.update((1, 2))
    values.discard(old)
    return sorted(v % (1 << (8 * width)) for v in values)


def field_cands(data, fields):
    counts = {name: m.get(data, at, width) for name, at, width in fields if name.endswith("s.count")}
    n_samples, n_insts = counts.get("samples.count", 0), counts.get("instruments.count", 0)
    out = []
    for name, at, width in fields:
        if not interesting(name):
            continue
        old = m.get(data, at, width)
        for v in field_values(name, old, width, n_samples, n_insts):
            params = {"sample": int(name[6:].split(".")[0])} if name.startswith("sample") and name[6].isdigit() else {}
            out.append(rd.Cand("field-%s-%x" % (name, v), "field", "%s %d -> 0x%x" % (name, old, v),
                               lambda at=at, width=width, v=v: m.put(data, at, width, v), params))
    return out


def cut_cands(data, fields):
    points = [at for name, at, width in fields if name.endswith(("count", ".points", ".reserved", ".instrument"))]
    return [rd.Cand("cut%d" % n, "cut", "cut to %d of %d bytes (at a count or record)" % (n, len(data)),
                    lambda n=n: m.cut(data, n)) for n in m.cuts_around(points, len(data))]


def wave_cands(base):
    swav = next((n for n in base.companions if n.endswith(".swav")), None)
    if not swav:
        return []
    wave = base.companions[swav]
    return [rd.Cand("swav-missing", "wave", "wave file missing", lambda: {swav: None}),
            rd.Cand("swav-empty", "wave", "wave file empty", lambda: {swav: b""}),
            rd.Cand("swav-1-byte", "wave", "wave file of 1 byte", lambda: {swav: wave[:1]}),
            rd.Cand("swav-half", "wave", "wave file cut in half", lambda: {swav: wave[:len(wave) // 2 + 1]}),
            rd.Cand("swav-folder", "wave", "a folder where the wave file should be",
                    lambda: {swav: None, "specials": [("dir", swav)]}),
            rd.Cand("swav-fifo", "wave", "a FIFO where the wave file should be",
                    lambda: {swav: None, "specials": [("fifo", swav)]}),
            rd.Cand("swav-passwd", "wave", "the wave file a link to /etc/passwd",
                    lambda: {swav: None, "specials": [("symlink", swav, "/etc/passwd")]})]


# Hostile SoundFont paths: (id, description, path, companions, specials).
def targets():
    up = "../" * 24
    return [
        ("passwd", "/etc/passwd", "/etc/passwd", {}, []),
        ("passwd-relative", "a relative path escaping upward to /etc/passwd", up + "etc/passwd", {}, []),
        ("secret-up", "a relative path escaping one folder up to a text file", "../secret.txt",
         {"../secret.txt": SECRET}, []),
        ("proc-mem", "/proc/self/mem", "/proc/self/mem", {}, []),
        ("proc-environ", "/proc/self/environ", "/proc/self/environ", {}, []),
        ("dev-zero", "/dev/zero", "/dev/zero", {}, []),
        ("dev-urandom", "/dev/urandom", "/dev/urandom", {}, []),
        ("fifo", "a FIFO", "pipe.sf2", {}, [("fifo", "pipe.sf2")]),
        ("folder", "a folder", "folder.sf2", {}, [("dir", "folder.sf2")]),
        ("root", "the root folder", "/", {}, []),
        ("dotdot", "../../..", "../../..", {}, []),
        ("newline", "a name with a newline (the file exists)", "bank\n.sf2", {"bank\n.sf2": None}, []),
        ("newline-missing", "a name with a newline (no such file)", "line1\nline2.sf2", {}, []),
        ("symlink-passwd", "a link to /etc/passwd named like a bank", "link.sf2", {},
         [("symlink", "link.sf2", "/etc/passwd")]),
        ("empty", "an empty path", "", {}, []),
        ("long", "a path of 65000 characters", "a/" * 32500, {}, []),
        ("self", "the snapshot itself", "hostile.snap", {}, []),
        ("surrogate", "a path with a lone UTF-16 surrogate", "\ud800bank.sf2", {}, []),
        ("bank", "the bank beside it", "bank.sf2", {}, []),
    ]


def path_cands(bank):
    """Snapshots naming hostile files, each with samples that read the start, all, or far into them."""
    out = []
    reads = [("head", "256 points from its start", [(256, 10, 200, 22050, 0, "Head")]),
             ("all", "0x7FFFFFFF points from its start", [(0x7FFFFFFF, 0, 0, 22050, 0, "All")]),
             ("far", "16 points at 4 GB - 16", [(16, 0, 0, 22050, 0xFFFFFFF0, "Far")]),
             ("mix", "a short read at 100 and a long one at 0", [(64, 0, 0, 8000, 100, "A"),
                                                                 (100000, 0, 0, 8000, 0, "B")])]
    for ident, desc, path, companions, specials in targets():
        for rid, rdesc, samples in reads:
            files = {"": build(path, samples)}
            for name, data in companions.items():
                files[name] = bank if data is None else data
            files["specials"] = list(specials)
            out.append(rd.Cand("path-%s-%s" % (ident, rid), "path", "SoundFont path %s; a sample reads %s" % (
                desc, rdesc), lambda files=files: dict(files), {"sample": 0, "preset": "0:0"}))
    return out


def build(path, samples):
    try:
        return sf.build(path, samples)
    except UnicodeEncodeError:
        return sf.build(path.encode("utf-16-le", "surrogatepass").decode("utf-16-le", "replace"), samples)


def generate(picker, bases, total):
    hostile = next((b for b in bases if b.name == "tiny"), bases[0])
    marked = hostile.companions.get("bank.sf2", b"")
    # Every path input is made; the rest of the share goes to the other kinds.
    made = []
    paths = path_cands(marked)
    for cand in paths if picker.scale >= 0.5 else picker.pick("snap-paths", paths, picker.quota(len(paths))):
        inp = to_input(picker, "snap", hostile, cand)
        inp.main = "hostile.snap"
        inp.files["hostile.snap"] = inp.files.pop("tiny.snap")
        made.append(inp)

    def candidates_of(base, kind, wanted):
        data = base.data
        fields = sf.parse(data)
        if kind == "cut":
            return cut_cands(data, fields)
        if kind == "field":
            return field_cands(data, fields)
        if kind == "wave":
            return wave_cands(base)
        regions = [("all", 0, len(data)), ("head", 0, min(len(data), 400)),
                   ("tail", max(0, len(data) - 400), len(data))]
        return rd.flips(data, picker, ("snap", base.name), wanted, regions)
    others = spread(picker, "snap", bases, SHARES, max(total - len(made), 0), candidates_of)
    for inp in made + others:
        inp.params["leaks"] = True
    return made + others
