"""RIFF chunk trees: reading them to find boundaries and fields, writing them to build files."""
import struct
from dataclasses import dataclass, field

CONTAINERS = (b"RIFF", b"LIST")


@dataclass
class Chunk:
    ident: bytes
    offset: int          # where the chunk header starts
    size: int            # the size field as stored
    form: bytes = b""    # list or form type of RIFF/LIST chunks
    children: list = field(default_factory=list)

    @property
    def data_offset(self):
        return self.offset + 8

    @property
    def end(self):
        return self.offset + 8 + self.size

    def size_field_offset(self):
        return self.offset + 4


def parse(data, offset=0, end=None, big_endian=False, depth=0):
    """Every chunk between offset and end, with the lists opened; stops at anything that does not fit."""
    end = len(data) if end is None else min(end, len(data))
    fmt = ">I" if big_endian else "<I"
    chunks = []
    while offset + 8 <= end and depth < 16:
        ident = data[offset:offset + 4]
        (size,) = struct.unpack_from(fmt, data, offset + 4)
        chunk = Chunk(ident, offset, size)
        if ident in CONTAINERS and offset + 12 <= end:
            chunk.form = data[offset + 8:offset + 12]
            chunk.children = parse(data, offset + 12, min(chunk.end, end), big_endian, depth + 1)
        chunks.append(chunk)
        if chunk.end > end:
            break
        offset = chunk.end + (size & 1)
    return chunks


def walk(chunks):
    """Every chunk of the tree, parents before children."""
    for c in chunks:
        yield c
        yield from walk(c.children)


def find(chunks, ident, form=None):
    for c in walk(chunks):
        if c.ident == ident and (form is None or c.form == form):
            return c
    return None


def boundaries(chunks):
    """Offsets where a chunk header, a list's contents or a chunk's data begins or ends."""
    points = set()
    for c in walk(chunks):
        points.update((c.offset, c.offset + 4, c.data_offset, c.end))
        if c.form:
            points.add(c.data_offset + 4)
    return sorted(points)


def size_fields(chunks):
    """(chunk, offset of its size field) for every chunk of the tree."""
    return [(c, c.size_field_offset()) for c in walk(chunks)]


def chunk(ident, data):
    pad = b"\0" if len(data) & 1 else b""
    return ident + struct.pack("<I", len(data)) + data + pad


def chunk_unpadded(ident, data):
    return ident + struct.pack("<I", len(data)) + data


def lst(form, *children):
    return chunk(b"LIST", form + b"".join(children))


def riff(form, *children):
    return chunk(b"RIFF", form + b"".join(children))
