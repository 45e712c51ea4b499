#!/usr/bin/env bash
# Copying every preset of a bank into a new bank (`zelto-cli copy-presets`) gives a bank that FluidSynth
# renders like the original: a song that plays one note on every preset is rendered through the
# original, through the bank converted as it is (`zelto-cli convert`) and through the copy.
# The copy must render bit-identically to the converted bank (the same model), and within -60 dB of
# the original (the reader snaps a few values when loading).
#   scripts/peer-checks/copy-presets-render.sh [BANK.sf2...]   (default: FluidR3_GS and TimGM6mb)
set -uo pipefail
source "$(dirname "$0")/common.sh"
wait_for_zelto
here=$(dirname "$0")
out=/tmp/zelto-peer-checks/copy-presets
mkdir -p "$out"

render() {  # bank song wav
  fluidsynth -ni -q -F "$3" -r 44100 -g 0.5 -o audio.file.format=float "$1" "$2" >/dev/null 2>&1
}

banks=("$@")
((${#banks[@]})) || banks=("$BANK_DIR/FluidR3_GS.sf2" "$BANK_DIR/TimGM6mb.sf2")
passed=0 failed=0
for bank in "${banks[@]}"; do
  [[ -f $bank ]] || { echo "SKIP $bank: not installed"; continue; }
  name=$(basename "$bank" .sf2)
  mkdir -p "$out/convert" "$out/copy"
  "$ZELTO" convert "$bank" "$out/convert/$name.sf2" || { echo "FAIL $name: convert"; ((failed++)); continue; }
  "$ZELTO" copy-presets "$bank" "$out/copy/$name.sf2" || { echo "FAIL $name: copy-presets"; ((failed++)); continue; }
  # One second-long note per preset, a second apart.
  "$ZELTO" dump "$bank" --json | python3 -c '
import json, sys
presets = json.load(sys.stdin)["presets"]
notes = [{"bank": p["bank"], "program": p["preset"], "key": 60 if p["bank"] != 128 else 38,
          "vel": 100, "start": i * 1.0, "dur": 0.8} for i, p in enumerate(presets)]
json.dump(notes, sys.stdout)' > "$out/$name.notes.json"
  python3 "$here/write-midi.py" "$out/$name.notes.json" "$out/$name.mid"
  render "$bank" "$out/$name.mid" "$out/$name.orig.wav"
  render "$out/convert/$name.sf2" "$out/$name.mid" "$out/$name.convert.wav"
  render "$out/copy/$name.sf2" "$out/$name.mid" "$out/$name.copy.wav"
  vs_convert=$(python3 "$here/wav-diff.py" "$out/$name.convert.wav" "$out/$name.copy.wav")
  vs_orig=$(python3 "$here/wav-diff.py" "$out/$name.orig.wav" "$out/$name.copy.wav")
  diff_db=$(sed -n 's/.*diff_db=\([^ ]*\).*/\1/p' <<<"$vs_orig")
  if grep -q 'identical=yes' <<<"$vs_convert" &&
     awk -v d="$diff_db" 'BEGIN { exit !(d == "-inf" || d + 0 < -60) }'; then
    echo "PASS $name: copy vs converted: $vs_convert; copy vs original: $vs_orig"
    ((passed++))
  else
    echo "FAIL $name: copy vs converted: $vs_convert; copy vs original: $vs_orig"
    ((failed++))
  fi
done
echo "copy-presets-render: $passed passed, $failed failed"
((failed == 0))
