#!/usr/bin/env bash
# Songs rendered by zelto-cli render and by `fluidsynth -ni -R 0 -C 0 -r 44100 -F` with the same bank,
# compared by their 10 ms loudness envelopes in dB (correlation) and their octave-band levels.
#   scripts/song-checks/renders-vs-fluidsynth.sh [SONG.mid ...]      (default: ten openmsx songs)
#   ZELTO      zelto-cli to use (default: build/bin/zelto-cli of this tree)
#   BANKS      banks to use (default: FluidR3_GM.sf2 and TimGM6mb.sf2)
#   VOLUME     zelto-cli render --volume in dB (default 0)
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
ZELTO=${ZELTO:-$ROOT/build/bin/zelto-cli}
SF2=/usr/share/sounds/sf2
BANKS=${BANKS:-"$SF2/FluidR3_GM.sf2 $SF2/TimGM6mb.sf2"}
VOLUME=${VOLUME:-0}
SCRATCH=$(mktemp -d)
trap 'rm -rf "$SCRATCH"' EXIT
[[ -x $ZELTO ]] || { echo "no zelto-cli at $ZELTO (build first)"; exit 2; }
command -v fluidsynth >/dev/null || { echo "fluidsynth is not installed"; exit 2; }
command -v sox >/dev/null || { echo "sox is not installed"; exit 2; }
if [[ $# -gt 0 ]]; then
  SONGS=("$@")
else
  mapfile -t SONGS < <(ls /usr/share/games/openttd/baseset/openmsx/*.mid | head -10)
fi
for bank in $BANKS; do
  [[ -f $bank ]] || { echo "no bank $bank"; exit 2; }
  for song in "${SONGS[@]}"; do
    "$ZELTO" render "$song" "$SCRATCH/z.wav" --bank "$bank" --volume "$VOLUME" 2>/dev/null
    fluidsynth -ni -q -R 0 -C 0 -r 44100 -F "$SCRATCH/f.wav" "$bank" "$song" >/dev/null 2>&1
    printf '%-12s %-28s %s\n' "$(basename "$bank" .sf2)" "$(basename "$song" .mid)" \
      "$(python3 "$ROOT/scripts/song-checks/compare-renders.py" "$SCRATCH/z.wav" "$SCRATCH/f.wav")"
  done
done | tee "$SCRATCH/all"
awk '{ c = $4 + 0; l = $6 + 0; w = $10 + 0; s = $14 + 0; t = $17 + 0; n++
       if (n == 1 || c < minc) minc = c; if (w > maxw) maxw = w; if (s > maxs) maxs = s; sum += c
       if (n == 1 || l < minl) minl = l; if (n == 1 || l > maxl) maxl = l; if (t < 0) t = -t; if (t > maxt) maxt = t }
     END { printf "%d renders: envelope correlation lowest %.3f, mean %.3f\n", n, minc, sum / n
           printf "overall level difference %+.1f .. %+.1f dB; worst octave band %.1f dB absolute\n", minl, maxl, maxw
           printf "octave bands 63 Hz .. 8 kHz against the overall difference: worst %.1f dB; 16 kHz band: worst %.1f dB\n", maxs, maxt }' "$SCRATCH/all"
