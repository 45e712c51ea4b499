"""Standard MIDI Files built in code, and a walk that finds where each chunk and event begins."""
import struct


def vlq(value):
    """A variable-length quantity; values above 28 bits give the 5-byte forms some writers emit."""
    out = [value & 0x7F]
    value >>= 7
    while value:
        out.append(0x80 | (value & 0x7F))
        value >>= 7
    return bytes(reversed(out))


def header(fmt, tracks, division, length=6):
    return b"MThd" + struct.pack(">IHHH", length, fmt, tracks, division)


def track(events, length=None):
    """events: (delta, bytes) pairs; an End of Track is not added."""
    body = b"".join(vlq(d) + e for d, e in events)
    return b"MTrk" + struct.pack(">I", len(body) if length is None else length) + body


def meta(kind, data):
    return bytes([0xFF, kind]) + vlq(len(data)) + data


def tempo(us):
    return meta(0x51, us.to_bytes(3, "big"))


def time_signature(num, denom_power):
    return meta(0x58, bytes([num, denom_power, 24, 8]))


END = meta(0x2F, b"")


def notes(channel, keys, length, velocity=100, gap=0):
    """Note on and off events for keys played one after another."""
    events = []
    for key in keys:
        events.append((gap, bytes([0x90 | channel, key, velocity])))
        events.append((length, bytes([0x80 | channel, key, 0])))
    return events


def song(ppqn=96):
    """Format 1, three tracks: tempo and metre; a melody on program 0; drums on channel 10; two bars."""
    conductor = [(0, meta(0x03, b"Sweep")), (0, tempo(500000)), (0, time_signature(4, 2)),
                 (ppqn * 4, tempo(400000)), (ppqn * 4, END)]
    melody = [(0, meta(0x03, b"Melody")), (0, bytes([0xC0, 0])), (0, bytes([0xB0, 7, 100])),
              (0, bytes([0xB0, 10, 40]))]
    melody += notes(0, [60, 62, 64, 65, 67, 69, 71, 72], ppqn) + [(0, bytes([0xE0, 0, 0x60]))]
    melody += [(0, bytes([0xC0, 1]))] + notes(0, [48, 55], ppqn * 2) + [(0, END)]
    drums = [(0, bytes([0xC9, 0]))] + notes(9, [36, 38, 42, 46, 36, 38, 42, 46], ppqn // 2, gap=ppqn // 2)
    drums += [(0, END)]
    return header(1, 3, ppqn) + track(conductor) + track(melody) + track(drums)


def song_format0(ppqn=120):
    events = [(0, tempo(600000)), (0, time_signature(3, 2)), (0, bytes([0xC0, 0])), (0, bytes([0xC1, 1]))]
    for i, key in enumerate([60, 64, 67, 72, 67, 64]):
        events.append((0 if i == 0 else ppqn // 2, bytes([0x90, key, 90])))
        events.append((0, bytes([0x91, key - 12, 70])))
        events.append((ppqn // 2, bytes([0x80, key, 0])))
        events.append((0, bytes([0x81, key - 12, 0])))
    events.append((0, END))
    return header(0, 1, ppqn) + track(events)


def chunks(data):
    """(identifier, header offset, declared length) of every chunk, following the declared lengths."""
    out, pos = [], 0
    while pos + 8 <= len(data):
        ident = data[pos:pos + 4]
        (length,) = struct.unpack_from(">I", data, pos + 4)
        out.append((ident, pos, length))
        pos += 8 + length
    return out


def event_offsets(data, start, end):
    """Offsets of the events of one track's data (delta time first), as far as they can be followed."""
    offsets, pos, status = [], start, 0
    while pos < end:
        offsets.append(pos)
        while pos < end and data[pos] & 0x80:
            pos += 1
        pos += 1
        if pos >= end:
            break
        b = data[pos]
        if b & 0x80:
            status, pos = b, pos + 1
        if status == 0xFF:
            pos += 1
            length, pos = read_vlq(data, pos, end)
            pos += length
        elif status in (0xF0, 0xF7):
            length, pos = read_vlq(data, pos, end)
            pos += length
        elif status >= 0x80:
            pos += 1 if status & 0xF0 in (0xC0, 0xD0) else 2
        else:
            break
    return offsets


def read_vlq(data, pos, end):
    value = 0
    while pos < end:
        b = data[pos]
        pos += 1
        value = (value << 7) | (b & 0x7F)
        if not b & 0x80:
            break
    return value, pos
