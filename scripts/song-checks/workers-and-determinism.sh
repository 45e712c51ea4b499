#!/usr/bin/env bash
# The same song rendered twice (same bytes?) and with 1 and 4 workers (largest difference in 16-bit
# steps), on real songs and banks; the WAV header checked against the file's length.
#   scripts/song-checks/workers-and-determinism.sh [SONG.mid ...]      (default: ten openmsx songs)
#   ZELTO      zelto-cli to use (default: build/bin/zelto-cli of this tree)
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
ZELTO=${ZELTO:-$ROOT/build/bin/zelto-cli}
SF2=/usr/share/sounds/sf2
SCRATCH=$(mktemp -d)
trap 'rm -rf "$SCRATCH"' EXIT
if [[ $# -gt 0 ]]; then SONGS=("$@"); else mapfile -t SONGS < <(ls /usr/share/games/openttd/baseset/openmsx/*.mid | head -10); fi
for bank in "$SF2/FluidR3_GM.sf2" "$SF2/TimGM6mb.sf2"; do
  for song in "${SONGS[@]}"; do
    "$ZELTO" render "$song" "$SCRATCH/a.wav" --bank "$bank" --workers 1 --reverb 2
    "$ZELTO" render "$song" "$SCRATCH/b.wav" --bank "$bank" --workers 1 --reverb 2
    "$ZELTO" render "$song" "$SCRATCH/c.wav" --bank "$bank" --workers 4 --reverb 2
    "$ZELTO" render "$song" "$SCRATCH/d.wav" --bank "$bank" --workers 4 --reverb 2
    python3 - "$SCRATCH" "$(basename "$bank" .sf2)" "$(basename "$song" .mid)" <<'PY'
import array, os, struct, sys
d, bank, song = sys.argv[1:4]
def frames(name):
    raw = open(os.path.join(d, name), 'rb').read()
    riff, data = struct.unpack_from('<I', raw, 4)[0], struct.unpack_from('<I', raw, 40)[0]
    assert raw[:4] == b'RIFF' and raw[8:16] == b'WAVEfmt ' and raw[36:40] == b'data', name
    assert struct.unpack_from('<IHHIIHH', raw, 16) == (16, 1, 2, 44100, 176400, 4, 16), name
    assert riff == len(raw) - 8 and data == len(raw) - 44, name
    a = array.array('h', raw[44:])
    return raw, a
ra, a = frames('a.wav'); rb, _ = frames('b.wav'); rc, c = frames('c.wav'); rd, _ = frames('d.wav')
worst = max(abs(x - y) for x, y in zip(a, c)) if len(a) == len(c) else -1
print('%-11s %-24s same bytes 1 worker: %-3s 4 workers: %-3s  1 vs 4 workers: %s steps at most  header ok' % (
    bank, song, 'yes' if ra == rb else 'NO', 'yes' if rc == rd else 'NO', worst))
PY
  done
done
