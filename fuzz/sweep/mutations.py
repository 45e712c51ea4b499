"""Damage that applies to any format: cuts, overwritten fields, byte flips, inserted and removed spans."""

HOSTILE_32 = [0, 1, 0x7FFFFFFF, 0x80000000, 0xFFFFFFFE, 0xFFFFFFFF, 0x10000, 0x00FFFFFF]
HOSTILE_16 = [0, 1, 0x7FFF, 0x8000, 0xFFFE, 0xFFFF, 0x0100]
HOSTILE_8 = [0, 0x7F, 0x80, 0xFF]


def hostile_values(width):
    return {1: HOSTILE_8, 2: HOSTILE_16, 4: HOSTILE_32, 8: [0, 0xFFFFFFFF, 1 << 63, (1 << 64) - 1]}[width]


def put(data, offset, width, value, big_endian=False):
    """data with the unsigned field at offset replaced (the value wraps to the width)."""
    if offset < 0 or offset + width > len(data):
        return bytes(data)
    raw = (value % (1 << (8 * width))).to_bytes(width, "big" if big_endian else "little")
    return bytes(data[:offset]) + raw + bytes(data[offset + width:])


def get(data, offset, width, big_endian=False):
    return int.from_bytes(data[offset:offset + width], "big" if big_endian else "little")


def cut(data, length):
    return bytes(data[:max(0, length)])


def cuts_around(points, total):
    """Lengths one byte before, at and after each point, inside the file and without repeats."""
    lengths = []
    for p in points:
        for n in (p - 1, p, p + 1):
            if 0 < n < total and n not in lengths:
                lengths.append(n)
    return lengths


def flip(data, rng, count, start=0, end=None):
    """count random bytes between start and end changed to other values."""
    end = len(data) if end is None else end
    out = bytearray(data)
    if end <= start:
        return bytes(out)
    for _ in range(count):
        i = rng.randrange(start, end)
        out[i] ^= rng.randrange(1, 256)
    return bytes(out)


def remove(data, start, end):
    return bytes(data[:start]) + bytes(data[end:])


def insert(data, offset, extra):
    return bytes(data[:offset]) + extra + bytes(data[offset:])


def sizes_for(size, remaining):
    """Size fields worth trying for a chunk of this size with this many bytes after its size field."""
    values = set(HOSTILE_32)
    values.update((size + 1, max(size - 1, 0), size * 2, remaining + 1, remaining + 2, size ^ 1))
    values.discard(size)
    return sorted(v % (1 << 32) for v in values)
