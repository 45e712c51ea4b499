"""Damaged and hostile Standard MIDI Files: cuts at chunk and event boundaries, header and track-length
fields, huge delta times, notes that end an hour later, tempo 0, running status across meta and SysEx
events, many tracks and channels, tiny beats over long songs, and byte flips."""
import struct

import midi_build as mb
import mutations as m
import riff_damage as rd
from gen_common import spread, to_input

# Shares of what is left after the hostile songs, which are always all made.
SHARES = {"cut": 0.20, "header": 0.16, "length": 0.14, "event": 0.20, "flip": 0.30}


def cuts(data):
    points = set()
    for ident, pos, length in mb.chunks(data):
        points.update((pos, pos + 4, pos + 8, pos + 8 + length))
        if ident == b"MTrk":
            points.update(mb.event_offsets(data, pos + 8, min(pos + 8 + length, len(data))))
    return [rd.Cand("cut%d" % n, "cut", "cut to %d of %d bytes (at a chunk or event boundary)" % (n, len(data)),
                    lambda n=n: m.cut(data, n)) for n in m.cuts_around(sorted(points), len(data))]


def header_cands(data):
    if data[:4] != b"MThd" or len(data) < 14:
        return []
    values = {"length": (4, 4, (0, 5, 7, 0xFFFFFFFF, 0x80000000)), "format": (8, 2, (0, 1, 2, 3, 0x100, 0xFFFF)),
              "tracks": (10, 2, (0, 1, 2, 255, 256, 0xFFFF)),
              "division": (12, 2, (0, 1, 1024, 1025, 1920, 0x7FFF, 0x8000, 0xE728, 0xE250, 0xFFFF))}
    out = []
    for name, (at, width, options) in values.items():
        old = m.get(data, at, width, True)
        for v in options:
            if v != old:
                out.append(rd.Cand("header-%s-%x" % (name, v), "header", "header %s %d -> 0x%x" % (name, old, v),
                                   lambda at=at, width=width, v=v: m.put(data, at, width, v, True)))
    return out


def length_cands(data):
    out = []
    for i, (ident, pos, length) in enumerate(mb.chunks(data)):
        if ident != b"MTrk":
            continue
        remaining = len(data) - pos - 8
        for v in (0, 1, length - 1, length + 1, remaining + 1, remaining + 100, 0x7FFFFFFF, 0x80000000, 0xFFFFFFFF):
            if v != length and v >= 0:
                out.append(rd.Cand("tracklen%d-%x" % (i, v), "length", "track chunk %d length %d -> 0x%x (%d bytes "
                                   "follow)" % (i, length, v, remaining),
                                   lambda at=pos + 4, v=v: m.put(data, at, 4, v, True)))
    return out


def event_cands(data, picker, ident, wanted):
    """Single events damaged: the status byte changed, a data byte above 127, the delta made huge."""
    spots = []
    for chunk_id, pos, length in mb.chunks(data):
        if chunk_id == b"MTrk":
            spots += mb.event_offsets(data, pos + 8, min(pos + 8 + length, len(data)))
    out = []
    for i in range(wanted if spots else 0):
        rng = picker.rng(ident, "event", i)
        at = spots[rng.randrange(len(spots))]
        status = at
        while status < len(data) - 1 and data[status] & 0x80:
            status += 1
        status += 1
        how = rng.choice(("status", "data", "delta"))
        if how == "status":
            v = rng.choice((0xF0, 0xF1, 0xF2, 0xF3, 0xF7, 0xF8, 0xFE, 0xFF, 0x80, 0xE0, 0xC0))
            out.append(rd.Cand("event@%d-status-%x" % (status, v), "event", "status byte at %d -> 0x%x" % (status, v),
                               lambda at=status, v=v: m.put(data, at, 1, v)))
        elif how == "data":
            at2 = min(status + 1, len(data) - 1)
            out.append(rd.Cand("event@%d-data-ff" % at2, "event", "data byte at %d -> 0xff" % at2,
                               lambda at=at2: m.put(data, at, 1, 0xFF)))
        else:
            out.append(rd.Cand("event@%d-delta-max" % at, "event", "delta time at %d -> 0x0FFFFFFF (inserted)" % at,
                               lambda at=at: grow_track(data, at, b"\xff\xff\xff\x7f", at)))
    return out


def grow_track(data, at, extra, where):
    """Inserts bytes into the track chunk that holds offset where and grows its length."""
    for ident, pos, length in mb.chunks(data):
        if ident == b"MTrk" and pos + 8 <= where < pos + 8 + length:
            out = m.insert(data, at, extra)
            return m.put(out, pos + 4, 4, length + len(extra), True)
    return m.insert(data, at, extra)


def song(events, fmt=1, division=96, tracks=None):
    tracks = tracks or [events]
    return mb.header(fmt, len(tracks), division) + b"".join(mb.track(t + [(0, mb.END)]) for t in tracks)


def on(ch, key, vel=100):
    return bytes([0x90 | ch, key, vel])


def off(ch, key):
    return bytes([0x80 | ch, key, 0])


HOUR_TICKS = 96 * 2 * 3600   # at 96 ticks a quarter and 120 quarters a minute


def hostile():
    """name -> (what it does, bytes) of songs built to hurt."""
    prog = (0, bytes([0xC0, 0]))
    h = {}
    h["delta-max-x9"] = ("nine notes each 0x0FFFFFFF ticks after the last (ticks beyond 2^31)",
                         song([prog] + [e for k in range(9) for e in ((0x0FFFFFFF, on(0, 60 + k)), (10, off(0, 60 + k)))]))
    h["delta-5-byte"] = ("a 5-byte delta time", song([prog, (0, on(0, 60))]).replace(
        b"\x00\x90", b"\x8f\xff\xff\xff\x7f\x90", 1))
    h["note-off-hour-later"] = ("a note whose note off comes an hour later",
                                song([prog, (0, on(0, 60)), (HOUR_TICKS, off(0, 60))]))
    h["notes-hour-apart"] = ("two short notes an hour apart",
                             song([prog, (0, on(0, 60)), (96, off(0, 60)), (HOUR_TICKS, on(0, 64)), (96, off(0, 64))]))
    h["tempo-0"] = ("tempo 0 before the notes",
                    song([(0, mb.tempo(0)), prog, (0, on(0, 60)), (96, off(0, 60))]))
    h["tempo-0-mid"] = ("tempo 0 in the middle of a note",
                        song([prog, (0, on(0, 60)), (48, mb.tempo(0)), (48, off(0, 60)), (96, on(0, 62)),
                              (96, off(0, 62))]))
    h["tempo-1us"] = ("tempo of 1 microsecond a quarter", song([(0, mb.tempo(1)), prog] +
                                                                [(96, on(0, 60)), (96, off(0, 60))] * 4))
    h["tempo-max"] = ("tempo 0xFFFFFF", song([(0, mb.tempo(0xFFFFFF)), prog, (0, on(0, 60)), (960, off(0, 60))]))
    h["tempo-short"] = ("tempo events of length 0, 1 and 2", song([(0, mb.meta(0x51, b"")), (0, mb.meta(0x51, b"\x07")),
                                                                   (0, mb.meta(0x51, b"\x07\xa1")), prog,
                                                                   (0, on(0, 60)), (96, off(0, 60))]))
    h["timesig-zero"] = ("time signature 0/2^31", song([(0, mb.meta(0x58, bytes([0, 31, 24, 8]))), prog,
                                                         (0, on(0, 60)), (400, off(0, 60))]))
    h["timesig-255"] = ("time signature 255/2^255", song([(0, mb.meta(0x58, bytes([255, 255, 24, 8]))), prog,
                                                           (0, on(0, 60)), (400, off(0, 60))]))
    h["timesig-short"] = ("time signature of length 1", song([(0, mb.meta(0x58, b"\x03")), prog, (0, on(0, 60)),
                                                               (400, off(0, 60))]))
    h["timesig-many"] = ("5000 alternating time signatures one tick apart",
                         song([(1, mb.time_signature(3 + (k & 1), 2 + (k & 1))) for k in range(5000)] +
                              [prog, (0, on(0, 60)), (96, off(0, 60))]))
    h["tiny-beats-long"] = ("1/1024 beats at 1024 ticks a quarter and a note 0x0FFFFFF ticks long",
                            song([(0, mb.time_signature(1, 10)), prog, (0, on(0, 60)), (0x0FFFFFF, off(0, 60))],
                                 division=1024))
    h["tempo-many"] = ("10000 tempo changes one tick apart",
                       song([(1, mb.tempo(300000 + k)) for k in range(10000)] + [prog, (0, on(0, 60)), (96, off(0, 60))]))
    h["running-across-meta"] = ("running status used after a meta event", song(
        [prog, (0, on(0, 60)), (0, mb.meta(0x01, b"text")), (10, bytes([62, 100])), (10, bytes([60, 0])),
         (10, bytes([62, 0]))]))
    h["running-across-sysex"] = ("running status used after a SysEx event", song(
        [prog, (0, on(0, 60)), (0, b"\xf0\x03\x7e\x09\xf7"), (10, bytes([62, 100])), (10, bytes([60, 0])),
         (10, bytes([62, 0]))]))
    h["running-at-start"] = ("a data byte with no running status at the start of a track",
                             song([(0, bytes([60, 100])), (10, bytes([60, 0])), prog, (0, on(0, 60)), (10, off(0, 60))]))
    h["sysex-unterminated"] = ("a SysEx event without F7 followed by notes", song(
        [prog, (0, b"\xf0\x05\x7e\x09\x01\x02\x03"), (0, on(0, 60)), (96, off(0, 60))]))
    h["sysex-huge-length"] = ("a SysEx length of 0x0FFFFFFF", song(
        [prog, (0, b"\xf0\xff\xff\xff\x7f\x01\x02"), (0, on(0, 60)), (96, off(0, 60))]))
    h["sysex-f7-escape"] = ("F7 escapes carrying note bytes", song(
        [prog, (0, b"\xf7\x03\x90\x3c\x64"), (96, b"\xf7\x03\x80\x3c\x00")]))
    h["meta-huge-length"] = ("a text meta event claiming 0x0FFFFFFF bytes", song(
        [(0, b"\xff\x01\xff\xff\xff\x7fabc"), prog, (0, on(0, 60)), (96, off(0, 60))]))
    h["meta-long-text"] = ("a 20000-byte track name and text", song(
        [(0, mb.meta(0x03, b"N" * 20000)), (0, mb.meta(0x01, b"T\r\n" * 7000)), prog, (0, on(0, 60)),
         (96, off(0, 60))]))
    h["tracks-255"] = ("255 tracks each with a note", song([], tracks=[[(0, bytes([0xC0 | (k % 16), k % 128])),
                                                                         (k, on(k % 16, 40 + k % 40)),
                                                                         (96, off(k % 16, 40 + k % 40))]
                                                                        for k in range(255)]))
    h["tracks-declared-65535"] = ("65535 tracks declared, 2 present",
                                  m.put(song([], tracks=[[prog, (0, on(0, 60)), (96, off(0, 60))]] * 2), 10, 2, 0xFFFF,
                                        True))
    h["tracks-1000-present"] = ("1000 track chunks, 255 declared",
                                m.put(song([], tracks=[[(0, on(k % 16, 60)), (1, off(k % 16, 60))]
                                                       for k in range(1000)]), 10, 2, 255, True))
    h["split-beyond-255"] = ("200 tracks each playing all 16 channels (splitting needs 3200 tracks)",
                             song([], tracks=[[(0, on(c, 40 + c)) for c in range(16)] +
                                              [(96, off(c, 40 + c)) if c == 0 else (0, off(c, 40 + c))
                                               for c in range(16)] for _ in range(200)]))
    h["format0-16-channels"] = ("format 0 with notes on 16 channels and meta events", song(
        [(0, mb.meta(0x03, b"One"))] + [(0, bytes([0xC0 | c, c])) for c in range(16)] +
        [(0, on(c, 50 + c)) for c in range(16)] + [(96 if c == 0 else 0, off(c, 50 + c)) for c in range(16)], fmt=0))
    h["format2-sequences"] = ("format 2 with three sequences", song([], fmt=2, tracks=[
        [prog, (0, on(0, 60 + k)), (96, off(0, 60 + k))] for k in range(3)]))
    h["notes-100000"] = ("100000 notes in one track", song([prog] + [e for k in range(50000) for e in (
        (1, on(k % 16, 30 + k % 60)), (0, off(k % 16, 30 + k % 60)))] * 2))
    h["pending-10000"] = ("10000 note-ons of one key with no note off", song([prog] + [(1, on(0, 60))] * 10000))
    h["offs-without-ons"] = ("5000 note offs that end no note", song([prog] + [(1, off(0, k % 128)) for k in range(5000)]))
    h["all-channels-chords"] = ("128-key chords on all 16 channels with sustain", song(
        [(0, bytes([0xB0 | c, 64, 127])) for c in range(16)] + [(0, on(c, k)) for c in range(16) for k in range(128)] +
        [(200, off(0, 0))]))
    h["extreme-controllers"] = ("pitch bend, pressure and controllers at their extremes", song(
        [prog, (0, on(0, 60))] + [(1, bytes([0xE0, 0x7F, 0x7F])), (1, bytes([0xE0, 0, 0])), (1, bytes([0xD0, 0x7F])),
                                  (1, bytes([0xA0, 60, 0x7F])), (1, bytes([0xB0, 0, 127])), (1, bytes([0xB0, 32, 127])),
                                  (1, bytes([0xB0, 7, 0])), (1, bytes([0xB0, 121, 0])), (1, bytes([0xB0, 123, 0])),
                                  (1, bytes([0xC0, 127]))] + [(96, off(0, 60))]))
    h["sem1-huge"] = ("a SEM1 chunk of 0x7FFFFFFF bytes before the tracks",
                      mb.header(1, 1, 96) + b"SEM1" + struct.pack(">I", 0x7FFFFFFF) + mb.track([(0, mb.END)]))
    h["junk-chunk-huge"] = ("an unknown chunk of 0xFFFFFFFF bytes between tracks",
                            mb.header(1, 2, 96) + mb.track([prog, (0, on(0, 60)), (96, off(0, 60)), (0, mb.END)]) +
                            b"JUNK" + struct.pack(">I", 0xFFFFFFFF) + mb.track([(0, mb.END)]))
    plain = mb.song()
    for name, riff_size, data_size in (("rmid", None, None), ("rmid-riff-size-max", 0xFFFFFFFF, None),
                                       ("rmid-data-beyond", None, len(plain) + 1000)):
        body = b"RMID" + b"data" + struct.pack("<I", data_size or len(plain)) + plain
        h[name] = ("RIFF RMID wrapper" + (" with its sizes wrong" if riff_size or data_size else ""),
                   b"RIFF" + struct.pack("<I", riff_size or len(body)) + body)
    return h


def generate(picker, bases, total):
    specials = hostile()
    song_base = next(b for b in bases if b.name == "song")
    cands = [rd.Cand(name, "hostile", desc, lambda d=d: d) for name, (desc, d) in specials.items()]
    if picker.scale < 0.5:
        cands = picker.pick("midi-hostile", cands, picker.quota(len(cands)))
    made = [to_input(picker, "midi", song_base, c) for c in cands]

    def candidates_of(base, kind, wanted):
        data = base.data
        if kind == "cut":
            return cuts(data)
        if kind == "header":
            return header_cands(data)
        if kind == "length":
            return length_cands(data)
        if kind == "event":
            return event_cands(data, picker, ("midi", base.name), wanted)
        return rd.flips(data, picker, ("midi", base.name), wanted, [("all", 0, len(data))])
    rest = max(total - len(made), 0)
    return made + spread(picker, "midi", bases, SHARES, rest, candidates_of)
