#!/usr/bin/python3
"""Compares zelto-cli midi-info --json with python3-mido's reading of the same MIDI files.

For each file (of a format 2 file, its first sequence with events): note counts per channel, tempo changes (value and time), time signatures and the time at
which the last note ends (within 0.1 s). Prints one line per file and a summary; exits 1 when a file
that mido reads in full disagrees.

usage: compare-mido.py ZELTO_CLI [FILE_OR_FOLDER ...]
Without files: the openmsx songs, every other .mid/.midi/.kar/.rmi under /usr/share, and
the test corpus's MIDI folder.
"""
import json
import os
import subprocess
import sys

import mido

TOLERANCE_S = 0.1
DEFAULT_PLACES = ["/usr/share/games/openttd/baseset/openmsx", "/usr/share", "/work/shared/corpus/midi"]
EXTENSIONS = (".mid", ".midi", ".kar", ".rmi")


def find_files(places):
    seen, files = set(), []
    for place in places:
        if os.path.isfile(place):
            candidates = [place]
        else:
            candidates = []
            for root, _dirs, names in os.walk(place):
                candidates += [os.path.join(root, n) for n in names if n.lower().endswith(EXTENSIONS)]
        for f in sorted(candidates):
            real = os.path.realpath(f)
            if real not in seen and os.path.isfile(real):
                seen.add(real)
                files.append(f)
    return files


def ours(cli, path):
    run = subprocess.run([cli, "midi-info", path, "--json"], capture_output=True, timeout=60)
    if run.returncode != 0:
        return None, run.stderr.decode(errors="replace").strip()
    return json.loads(run.stdout), run.stderr.decode(errors="replace").strip()


def ended_notes(mf):
    """Notes per channel that end: a note-off (or note-on of velocity 0) takes the oldest open note of its
    channel and key in its track; at a track's end, open notes of a key end where the next one starts."""
    notes = [0] * 16
    for track in mf.tracks:
        pending = {}
        for msg in track:
            if msg.type == "note_on" and msg.velocity > 0:
                pending[(msg.channel, msg.note)] = pending.get((msg.channel, msg.note), 0) + 1
            elif msg.type in ("note_off", "note_on") and pending.get((msg.channel, msg.note)):
                pending[(msg.channel, msg.note)] -= 1
                notes[msg.channel] += 1
        for (channel, key), count in pending.items():
            if key >= 1 and count >= 2:
                notes[channel] += count - 1
    return notes


def mido_reading(path):
    """Note-ons and ended notes per channel, tempo changes (tick, seconds, tempo), time signatures and
    the time the last note ends."""
    mf = mido.MidiFile(path, clip=True)
    if mf.type == 2:
        # The song reader keeps a format 2 file's first sequence that holds events, as one song.
        first = next((t for t in mf.tracks if any(m.type != "end_of_track" for m in t)), None)
        mf.tracks = [first] if first is not None else []
    note_ons = [0] * 16
    tempi, sigs = [], []
    pending = {}
    tick, seconds, tempo = 0, 0.0, 500000
    last_end = 0.0
    for msg in mido.merge_tracks(mf.tracks):
        if msg.time:
            seconds += mido.tick2second(msg.time, mf.ticks_per_beat, tempo)
            tick += msg.time
        if msg.type == "set_tempo":
            tempo = msg.tempo
            tempi.append((tick, seconds, msg.tempo))
        elif msg.type == "time_signature":
            sigs.append((tick, msg.numerator, msg.denominator))
        elif msg.type == "note_on" and msg.velocity > 0:
            note_ons[msg.channel] += 1
            pending.setdefault((msg.channel, msg.note), []).append(seconds)
        elif msg.type in ("note_off", "note_on"):
            queue = pending.get((msg.channel, msg.note))
            if queue:
                queue.pop(0)
                last_end = max(last_end, seconds)
    return mf, note_ons, ended_notes(mf), tempi, sigs, last_end


def dedupe_signatures(sigs):
    out = []
    for s in sigs:
        if not out or (out[-1][1], out[-1][2]) != (s[1], s[2]):
            out.append(s)
    return out


def compare(cli, path):
    """(verdict, details): verdict is 'agree', 'disagree', 'mido-fails' or 'ours-fails'."""
    data, err = ours(cli, path)
    try:
        mf, note_ons, notes, tempi, sigs, last_end = mido_reading(path)
    except Exception as e:  # mido refuses damaged files with various exceptions
        return ("mido-fails" if data else "both-refuse"), f"mido: {type(e).__name__}: {e}; ours: " + (
            "read" if data else err)
    if data is None:
        return "ours-fails", err
    problems = []
    if data["notesPerChannel"] != notes:
        problems.append(f"notes per channel ours {data['notesPerChannel']} mido {notes}")
    our_tempi = [(t["ms"] / 1000.0, t["usPerQuarter"]) for t in data["tempoChanges"]]
    mido_tempi = [(s, v) for _t, s, v in tempi] or [(0.0, 500000)]
    if len(our_tempi) != len(mido_tempi) or any(
            a[1] != b[1] or abs(a[0] - b[0]) > 0.002 for a, b in zip(our_tempi, mido_tempi)):
        problems.append(f"tempo ours {our_tempi[:6]} mido {mido_tempi[:6]}")
    our_sigs = [(s["tick"], s["numerator"], s["denominator"]) for s in data["timeSignatures"]]
    if len(our_sigs) > 1 and our_sigs[0][0] == 0 and our_sigs[0][1:] == our_sigs[1][1:]:
        our_sigs = our_sigs[1:]  # the copy of a late first signature at tick 0
    scale = data["ppqn"] / mf.ticks_per_beat if mf.ticks_per_beat else 1
    mido_sigs = [(round(t * scale), n, d) for t, n, d in dedupe_signatures(sigs)]
    if our_sigs != mido_sigs:
        problems.append(f"time signatures ours {our_sigs} mido {mido_sigs}")
    our_end = data["lastNoteEndMs"] / 1000.0
    if abs(our_end - last_end) > TOLERANCE_S:
        problems.append(f"last note end ours {our_end:.3f} s mido {last_end:.3f} s")
    unended = sum(note_ons) - sum(notes)
    detail = (f"{sum(notes)} notes" + (f" ({unended} note-ons that never end, dropped)" if unended else "") +
              f", {len(mido_tempi)} tempi, {len(mido_sigs)} time sig., end {last_end:.2f} s (ours {our_end:.2f} s, song length {data['lengthMs'] / 1000:.2f} s, {data['lengthBars']} bars)")
    if problems:
        return "disagree", "; ".join(problems)
    return "agree", detail


def main():
    if len(sys.argv) < 2:
        print(__doc__)
        return 2
    cli = sys.argv[1]
    files = find_files(sys.argv[2:] or DEFAULT_PLACES)
    counts = {}
    for f in files:
        verdict, detail = compare(cli, f)
        counts[verdict] = counts.get(verdict, 0) + 1
        print(f"{verdict:11} {f}: {detail}")
    print(f"\n{len(files)} files: " + ", ".join(f"{k} {v}" for k, v in sorted(counts.items())))
    return 1 if counts.get("disagree") or counts.get("ours-fails") else 0


if __name__ == "__main__":
    sys.exit(main())
