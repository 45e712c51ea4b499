#!/usr/bin/env bash
# Voice throughput on the command line: a dense sustained chord of a real bank rendered to a file by
# `fluidsynth -F` (from a MIDI file) and by `zelto-cli note --chord`, timed by CPU (user + system).
# The cost of starting, loading and writing is taken out by subtracting the same runs without the
# chord's duration (fluidsynth: a MIDI file of the same length with no notes; zelto-cli: --hold 0).
#   scripts/synth-checks/chord-cpu-vs-fluidsynth.sh [BANK.sf2] [BANK:PROGRAM] [SECONDS]
#   ZELTO      zelto-cli to use (default: build/bin/zelto-cli of this tree)
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
ZELTO=${ZELTO:-$ROOT/build/bin/zelto-cli}
BANK=${1:-/usr/share/sounds/sf2/FluidR3_GM.sf2}
PRESET=${2:-0:48}
SECONDS_HELD=${3:-20}
KEYS=$(seq -s, 36 83)
SCRATCH=$(mktemp -d)
trap 'rm -rf "$SCRATCH"' EXIT
[[ -x $ZELTO ]] || { echo "no zelto-cli at $ZELTO (build first)"; exit 2; }
[[ -f $BANK ]] || { echo "no bank $BANK"; exit 2; }
command -v fluidsynth >/dev/null || { echo "fluidsynth is not installed"; exit 2; }

# chord.mid holds the 48 keys for the given time; silent.mid lasts as long without a note.
python3 - "$SCRATCH" "$PRESET" "$SECONDS_HELD" <<'PY'
import struct, sys
out, preset, seconds = sys.argv[1], sys.argv[2], float(sys.argv[3])
bank, program = (int(x) for x in preset.split(':'))
ticks = round(seconds * 960)  # 480 ticks a quarter at 120 bpm
def varlen(n):
    b = [n & 0x7F]
    n >>= 7
    while n:
        b.insert(0, 0x80 | (n & 0x7F)); n >>= 7
    return bytes(b)
def song(notes):
    ch = 9 if bank == 128 else 0
    ev = bytes([0, 0xB0 | ch, 0, bank & 0x7F, 0, 0xC0 | ch, program & 0x7F])
    if notes:
        for k in range(36, 84):
            ev += bytes([0, 0x90 | ch, k, 100])
        ev += varlen(ticks) + bytes([0x80 | ch, 36, 0])
        for k in range(37, 84):
            ev += bytes([0, 0x80 | ch, k, 0])
    else:
        ev += varlen(ticks) + bytes([0xB0 | ch, 1, 0])
    ev += bytes([0, 0xFF, 0x2F, 0])
    return b'MThd' + struct.pack('>IHHH', 6, 0, 1, 480) + b'MTrk' + struct.pack('>I', len(ev)) + ev
open(out + '/chord.mid', 'wb').write(song(True))
open(out + '/silent.mid', 'wb').write(song(False))
PY

cpu() {  # prints the CPU seconds (user + system) of a command
  /usr/bin/time -f '%U %S' -o "$SCRATCH/time" "$@" >/dev/null 2>&1
  awk '{ printf "%.3f", $1 + $2 }' "$SCRATCH/time"
}
best() {  # the least of three runs
  local a b c
  a=$(cpu "$@"); b=$(cpu "$@"); c=$(cpu "$@")
  printf '%s\n%s\n%s\n' "$a" "$b" "$c" | sort -n | head -1
}
fluid=(fluidsynth -ni -q -r 44100 -o synth.reverb.active=0 -o synth.chorus.active=0 -o synth.polyphony=1024
       -o synth.cpu-cores=1)
fluidChord=$(best "${fluid[@]}" -F "$SCRATCH/f.wav" "$BANK" "$SCRATCH/chord.mid")
fluidSilent=$(best "${fluid[@]}" -F "$SCRATCH/f.wav" "$BANK" "$SCRATCH/silent.mid")
zeltoChord=$(best "$ZELTO" note "$BANK" "$SCRATCH/z.wav" --preset "$PRESET" --chord "$KEYS" --vel 100 --hold "$SECONDS_HELD" --tail 0)
zeltoSilent=$(best "$ZELTO" note "$BANK" "$SCRATCH/z.wav" --preset "$PRESET" --chord "$KEYS" --vel 100 --hold 0 --tail 0)

echo "bank $(basename "$BANK"), preset $PRESET, keys 36..83 held $SECONDS_HELD s at 44100 Hz (least CPU of three runs)"
awk -v fc="$fluidChord" -v fs="$fluidSilent" -v zc="$zeltoChord" -v zs="$zeltoSilent" -v s="$SECONDS_HELD" 'BEGIN {
  f = fc - fs; z = zc - zs
  printf "fluidsynth -F : %.2f s CPU, %.2f s without notes: %.2f s for the chord\n", fc, fs, f
  printf "zelto-cli note: %.2f s CPU, %.2f s without holding: %.2f s for the chord\n", zc, zs, z
  if (z > 0) printf "zelto-cli renders the same voices %.2fx as fast per second of CPU\n", f / z
}'
