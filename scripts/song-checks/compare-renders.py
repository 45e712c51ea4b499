#!/usr/bin/env python3
"""Compares two 16-bit stereo WAV renders of the same song: the correlation of their 10 ms loudness
envelopes in dB, their overall level difference, and their level differences in octave bands
(63 Hz .. 16 kHz, measured by sox), absolute and after the overall difference is taken out.
   compare-renders.py OURS.wav THEIRS.wav   -> one line of figures"""
import array, math, subprocess, sys, wave

FLOOR_DB = -90.0
BANDS = [63, 125, 250, 500, 1000, 2000, 4000, 8000, 16000]


def read(path):
    with wave.open(path, 'rb') as w:
        assert w.getsampwidth() == 2 and w.getnchannels() == 2, path
        frames = array.array('h', w.readframes(w.getnframes()))
        if sys.byteorder == 'big':
            frames.byteswap()
        return frames, w.getframerate()


def envelope(frames, rate, count):
    """Mean square of the mid signal per 10 ms window, in dB of full scale."""
    win = rate // 100
    out = []
    for k in range(count):
        chunk = frames[2 * k * win: 2 * (k + 1) * win]
        s = 0
        for i in range(0, len(chunk), 2):
            m = chunk[i] + chunk[i + 1]
            s += m * m
        ms = s / (4.0 * win * 32768.0 * 32768.0)
        out.append(max(FLOOR_DB, 10 * math.log10(ms)) if ms > 0 else FLOOR_DB)
    return out


def pearson(a, b):
    n = len(a)
    ma, mb = sum(a) / n, sum(b) / n
    sab = sum((x - ma) * (y - mb) for x, y in zip(a, b))
    saa = sum((x - ma) ** 2 for x in a)
    sbb = sum((y - mb) ** 2 for y in b)
    return sab / math.sqrt(saa * sbb) if saa > 0 and sbb > 0 else float('nan')


def band_levels(path, seconds):
    """RMS level in dBFS of the whole mid signal, then of each octave band."""
    levels = []
    for f in [None] + BANDS:
        band = [] if f is None else ['sinc', '%.0f-%.0f' % (f / math.sqrt(2), min(f * math.sqrt(2), 21000))]
        r = subprocess.run(['sox', path, '-n', 'trim', '0', '%.3f' % seconds, 'remix', '-'] + band + ['stats'],
                           capture_output=True, text=True)
        level = FLOOR_DB
        for line in r.stderr.splitlines():
            if line.startswith('RMS lev dB'):
                v = line.split()[3]
                level = float(v) if v not in ('-inf', 'inf') else FLOOR_DB
        levels.append(level)
    return levels


def main():
    ours, theirs = sys.argv[1], sys.argv[2]
    a, rate = read(ours)
    b, rate_b = read(theirs)
    assert rate == rate_b
    windows = min(len(a), len(b)) // 2 // (rate // 100)
    ea, eb = envelope(a, rate, windows), envelope(b, rate, windows)
    # Only windows where at least one render sounds: leading and trailing silence says nothing.
    pairs = [(x, y) for x, y in zip(ea, eb) if x > -70 or y > -70]
    corr = pearson([p[0] for p in pairs], [p[1] for p in pairs])
    seconds = windows / 100.0
    la, lb = band_levels(ours, seconds), band_levels(theirs, seconds)
    overall = la[0] - lb[0]
    diffs = [x - y for x, y in zip(la[1:], lb[1:])]
    # Bands in which both renders are below -70 dBFS carry no music; they are listed but not judged.
    judged = [d for d, x, y in zip(diffs, la[1:], lb[1:]) if max(x, y) > -70]
    worst = max((abs(d) for d in judged), default=0.0)
    worst_shape = max((abs(d - overall) for d in judged[:-1]), default=0.0)  # 63 Hz .. 8 kHz
    top = diffs[-1] - overall
    print('corr %.3f  level %+.1f dB  worst band %.1f dB  shape 63Hz-8kHz %.1f dB  16kHz %+.1f dB  bands %s  length %.1f s / %.1f s' % (
        corr, overall, worst, worst_shape, top, ' '.join('%+.1f' % d for d in diffs), len(a) / 2 / rate, len(b) / 2 / rate))


if __name__ == '__main__':
    main()
