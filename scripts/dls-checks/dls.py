"""Reading and writing DLS collections, for the DLS checks.

read(path) gives the collection as plain data, straight from the bytes:
  {"name", "instruments": [{"name", "bank" (ulBank), "program", "drum", "art": [blocks],
                            "regions": [{"key": (lo, hi), "vel": (lo, hi), "wsmp": {...}|None,
                                         "key_group", "wave": pool index after the cue table, "cue": wlnk index,
                                         "channel", "art": [blocks], "list": "rgn "|"rgn2"}]}],
   "waves": [{"name", "channels", "rate", "bits", "frames", "data", "wsmp": {...}|None,
              "smpl": {...}|None}]}
  a wsmp is {"unity", "fine", "gain", "loops": [(type, start, length)]}; a block is
  (source, control, destination, transform, scale).

write(path, collection) builds a file from the same kind of data (see make-small-dls.py).
"""

import struct


def _chunks(data, off, end):
    while off + 8 <= end:
        cid = data[off:off + 4]
        size = struct.unpack_from("<I", data, off + 4)[0]
        body_end = min(off + 8 + size, end)
        if cid in (b"RIFF", b"LIST"):
            yield cid, data[off + 8:off + 12], off + 12, body_end
        else:
            yield cid, None, off + 8, body_end
        off += 8 + size + (size & 1)


def _wsmp(b):
    cb, unity, fine, gain, _options, nloops = struct.unpack_from("<IHhiII", b, 0)
    loops = []
    for k in range(nloops):
        _size, ltype, start, length = struct.unpack_from("<IIII", b, cb + 16 * k)
        loops.append((ltype, start, length))
    return {"unity": unity, "fine": fine, "gain": gain, "loops": loops}


def _smpl(b):
    f = struct.unpack_from("<9I", b, 0)
    loops = []
    for k in range(f[7]):
        _cue, ltype, start, end, _frac, _count = struct.unpack_from("<6I", b, 36 + 24 * k)
        loops.append((ltype, start, end))
    return {"unity": f[3], "fraction": f[4], "loops": loops}


def _art(data, lo, hi):
    blocks = []
    for cid, _t, b, e in _chunks(data, lo, hi):
        if cid in (b"art1", b"art2"):
            cb, n = struct.unpack_from("<II", data, b)
            blocks += [struct.unpack_from("<HHHHi", data, b + cb + 12 * k) for k in range(n)]
    return blocks


def _name(data, lo, hi):
    for cid, t, b, e in _chunks(data, lo, hi):
        if cid == b"LIST" and t == b"INFO":
            for c2, _t, b2, e2 in _chunks(data, b, e):
                if c2 == b"INAM":
                    return data[b2:e2].split(b"\0")[0].decode("latin1")
    return ""


def read(path):
    data = open(path, "rb").read()
    assert data[:4] == b"RIFF" and data[8:12] == b"DLS ", f"{path}: not a DLS collection"
    top = list(_chunks(data, 12, len(data)))
    coll = {"name": _name(data, 12, len(data)), "instruments": [], "waves": []}
    cues = []
    for cid, t, b, e in top:
        if cid == b"ptbl":
            cb, n = struct.unpack_from("<II", data, b)
            cues = list(struct.unpack_from(f"<{n}I", data, b + cb))
        if cid == b"LIST" and t == b"wvpl":
            wave_offsets = []
            for c2, t2, b2, e2 in _chunks(data, b, e):
                if c2 != b"LIST":
                    continue
                wave_offsets.append(b2 - 12 - b)
                w = {"name": _name(data, b2, e2), "wsmp": None, "smpl": None, "data": b""}
                for c3, _t3, b3, e3 in _chunks(data, b2, e2):
                    if c3 == b"fmt ":
                        _tag, w["channels"], w["rate"], _bps, _align, w["bits"] = struct.unpack_from("<HHIIHH", data, b3)
                    elif c3 == b"data":
                        w["data"] = data[b3:e3]
                    elif c3 == b"wsmp":
                        w["wsmp"] = _wsmp(data[b3:e3])
                    elif c3 == b"smpl":
                        w["smpl"] = _smpl(data[b3:e3])
                w["frames"] = len(w["data"]) // (w["channels"] * w["bits"] // 8)
                coll["waves"].append(w)
            coll["wave_offsets"] = wave_offsets
    by_offset = {off: i for i, off in enumerate(coll.get("wave_offsets", []))}
    for cid, t, b, e in top:
        if not (cid == b"LIST" and t == b"lins"):
            continue
        for c2, t2, b2, e2 in _chunks(data, b, e):
            if t2 != b"ins ":
                continue
            inst = {"name": _name(data, b2, e2), "art": [], "regions": []}
            for c3, t3, b3, e3 in _chunks(data, b2, e2):
                if c3 == b"insh":
                    _n, inst["bank"], inst["program"] = struct.unpack_from("<III", data, b3)
                    inst["drum"] = bool(inst["bank"] & 0x80000000)
                elif t3 in (b"lart", b"lar2"):
                    inst["art"] += _art(data, b3, e3)
                elif t3 == b"lrgn":
                    for c4, t4, b4, e4 in _chunks(data, b3, e3):
                        if t4 not in (b"rgn ", b"rgn2"):
                            continue
                        r = {"wsmp": None, "art": [], "list": t4.decode()}
                        for c5, t5, b5, e5 in _chunks(data, b4, e4):
                            if c5 == b"rgnh":
                                klo, khi, vlo, vhi, _opt, r["key_group"] = struct.unpack_from("<6H", data, b5)
                                r["key"], r["vel"] = (klo, khi), (vlo, vhi)
                            elif c5 == b"wsmp":
                                r["wsmp"] = _wsmp(data[b5:e5])
                            elif c5 == b"wlnk":
                                _opt, _phase, r["channel"], r["cue"] = struct.unpack_from("<HHII", data, b5)
                                r["wave"] = by_offset.get(cues[r["cue"]]) if r["cue"] < len(cues) else None
                            elif t5 in (b"lart", b"lar2"):
                                r["art"] += _art(data, b5, e5)
                        inst["regions"].append(r)
            coll["instruments"].append(inst)
    return coll


# --- writing ---

def _chunk(cid, body):
    return cid + struct.pack("<I", len(body)) + body + (b"\0" if len(body) & 1 else b"")


def _list(ltype, *parts):
    return _chunk(b"LIST", ltype + b"".join(parts))


def _info(name):
    return _list(b"INFO", _chunk(b"INAM", name.encode("latin1") + b"\0"))


def _wsmp_bytes(w):
    body = struct.pack("<IHhiII", 20, w["unity"], w.get("fine", 0), w.get("gain", 0), 2, len(w.get("loops", [])))
    for ltype, start, length in w.get("loops", []):
        body += struct.pack("<IIII", 16, ltype, start, length)
    return _chunk(b"wsmp", body)


def _art_bytes(level2, blocks):
    body = struct.pack("<II", 8, len(blocks)) + b"".join(struct.pack("<HHHHi", *b) for b in blocks)
    return _list(b"lar2" if level2 else b"lart", _chunk(b"art2" if level2 else b"art1", body))


def write(path, coll):
    """coll: {"name", "instruments": [{"name", "bank", "program", "art"?, "level2"?,
    "regions": [{"key", "vel", "wave", "wsmp"?, "art"?, "channel"?, "key_group"?}]}],
    "waves": [{"name", "channels", "rate", "bits", "data", "wsmp"?}], "cue_order"?: [...]}.
    cue_order lists the wave pool order of the waves (default: as given); the cue table then
    points each wlnk index (the wave's number in "waves") at where that wave was put."""
    ins_lists = []
    for inst in coll["instruments"]:
        level2 = inst.get("level2", False)
        regions = []
        for r in inst["regions"]:
            parts = [_chunk(b"rgnh", struct.pack("<6H", *r["key"], *r["vel"], 0, r.get("key_group", 0)))]
            if r.get("wsmp"):
                parts.append(_wsmp_bytes(r["wsmp"]))
            parts.append(_chunk(b"wlnk", struct.pack("<HHII", 0, 0, r.get("channel", 1), r["wave"])))
            if r.get("art"):
                parts.append(_art_bytes(level2, r["art"]))
            regions.append(_list(b"rgn2" if level2 else b"rgn ", *parts))
        parts = [_chunk(b"insh", struct.pack("<III", len(inst["regions"]), inst["bank"], inst["program"])),
                 _list(b"lrgn", *regions)]
        if inst.get("art"):
            parts.append(_art_bytes(level2, inst["art"]))
        parts.append(_info(inst["name"]))
        ins_lists.append(_list(b"ins ", *parts))
    order = coll.get("cue_order", list(range(len(coll["waves"]))))
    pool, offsets = b"", {}
    for i in order:
        w = coll["waves"][i]
        fmt = struct.pack("<HHIIHH", 1, w["channels"], w["rate"], w["rate"] * w["channels"] * w["bits"] // 8,
                          w["channels"] * w["bits"] // 8, w["bits"])
        parts = [_chunk(b"fmt ", fmt)]
        if w.get("wsmp"):
            parts.append(_wsmp_bytes(w["wsmp"]))
        parts += [_chunk(b"data", w["data"]), _info(w["name"])]
        offsets[i] = len(pool)
        pool += _list(b"wave", *parts)
    cues = [offsets[i] for i in range(len(coll["waves"]))]
    body = b"".join([
        _chunk(b"colh", struct.pack("<I", len(coll["instruments"]))),
        _list(b"lins", *ins_lists),
        _chunk(b"ptbl", struct.pack("<II", 8, len(cues)) + struct.pack(f"<{len(cues)}I", *cues)),
        _list(b"wvpl", pool),
        _info(coll["name"]),
    ])
    with open(path, "wb") as f:
        f.write(_chunk(b"RIFF", b"DLS " + body))
