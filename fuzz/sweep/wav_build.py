"""Small WAV files built in code: PCM of 8, 16 and 24 bits, float, with "cue " and "smpl" loops."""
import math
import struct

from riff import chunk, riff


def fmt_chunk(tag, channels, rate, bits):
    align = channels * bits // 8
    return chunk(b"fmt ", struct.pack("<HHIIHH", tag, channels, rate, rate * align, align, bits))


def frames(count, channels, bits, fmt_float=False):
    out = bytearray()
    for i in range(count):
        for c in range(channels):
            v = math.sin(2 * math.pi * i / (40 + 7 * c))
            if fmt_float:
                out += struct.pack("<f", v * 0.5)
            elif bits == 8:
                out.append(128 + int(v * 100))
            elif bits == 16:
                out += struct.pack("<h", int(v * 20000))
            elif bits == 24:
                out += (int(v * 4000000) & 0xFFFFFF).to_bytes(3, "little")
    return bytes(out)


def cue(points):
    body = struct.pack("<I", len(points))
    for i, p in enumerate(points):
        body += struct.pack("<II4sIII", i + 1, p, b"data", 0, 0, p)
    return chunk(b"cue ", body)


def smpl(unity, loop_start, loop_end, loops=1, fraction=0):
    body = struct.pack("<IIIIIIIII", 0, 0, 22675, unity, fraction, 0, 0, loops, 0)
    for i in range(loops):
        body += struct.pack("<IIIIII", i, 0, loop_start, loop_end, 0, 0)
    return chunk(b"smpl", body)


def bases():
    """name -> bytes of a few valid WAV files with every feature the importer reads."""
    return {
        "mono16-cue": riff(b"WAVE", fmt_chunk(1, 1, 22050, 16), chunk(b"data", frames(600, 1, 16)),
                           cue([100, 500])),
        "stereo24-smpl": riff(b"WAVE", fmt_chunk(1, 2, 44100, 24), smpl(64, 50, 350),
                              chunk(b"data", frames(400, 2, 24))),
        "float-mono": riff(b"WAVE", fmt_chunk(3, 1, 48000, 32), chunk(b"data", frames(300, 1, 32, True))),
        "stereo8": riff(b"WAVE", fmt_chunk(1, 2, 11025, 8), chunk(b"LIST", b"INFOISFT\x06\0\0\0Sweep\0"),
                        chunk(b"data", frames(500, 2, 8))),
    }
