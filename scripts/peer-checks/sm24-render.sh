#!/usr/bin/env bash
# 24-bit samples survive a save and are heard: a made-up 2.04 bank whose one sample is a
# -100 dBFS sine (so its sm24 low bytes carry most of the signal) and its 16-bit twin
# (2.01, no sm24) are saved with `zelto-cli convert`. The copies keep their version and
# every point (low bytes matched per sample), `zelto-cli export-sample` gives the
# input's points, FluidSynth renders each copy as it renders its input, and the 24-bit
# copy renders differently from the 16-bit one.
#   scripts/peer-checks/sm24-render.sh [LEVEL_DB]   (default -100)
set -uo pipefail
source "$(dirname "$0")/common.sh"
wait_for_zelto
dir="$SCRATCH/sm24"
rm -rf "$dir"
mkdir -p "$dir/in" "$dir/out"
"$PYTHON" "$PEER_DIR/make-sine-bank.py" "$dir/in" "${1:--100}" || exit 2

passed=0 failed=0
check() {  # check OK LABEL: one result line
  if [[ $1 == 0 ]]; then ((++passed)); echo "PASS $2"; else ((++failed)); echo "FAIL $2"; fi
}

for bits in 24 16; do
  "$ZELTO" convert "$dir/in/sine$bits.sf2" "$dir/out/sine$bits.sf2"
  check $? "zelto-cli convert sine$bits.sf2"
done

# Versions and the 24-bit flag as the copies declare them.
for row in "24 2,4 true" "16 2,1 false"; do
  read -r bits ifil flag <<<"$row"
  got=$("$ZELTO" info "$dir/out/sine$bits.sf2" --json |
    "$PYTHON" -c 'import json,sys; d=json.load(sys.stdin); print("%d,%d %s" % (*d["ifil"], str(d["has24bit"]).lower()))')
  [[ $got == "$ifil $flag" ]]
  check $? "sine$bits copy declares version ${ifil/,/.0}, 24-bit $flag (got: $got)"
done

# Every point, low bytes included, mapped by each sample's start.
for bits in 24 16; do
  result=$("$PYTHON" "$PEER_DIR/sample-points.py" "$dir/in/sine$bits.sf2" "$dir/out/sine$bits.sf2")
  check $? "sine$bits points in the copy: $(paste -sd' ' <<<"$result")"
done

# export-sample: FILE FLAG EXPECTED
while read -r file flag expected; do
  [[ $flag == - ]] && flag=""
  "$ZELTO" export-sample "$dir/$file" 0 "$dir/export.raw" ${flag:+"$flag"} >/dev/null &&
    cmp -s "$dir/export.raw" "$dir/in/$expected"
  check $? "export-sample $file ${flag:-(16-bit)} equals $expected"
done <<'EOF'
in/sine24.sf2 --24 points24.raw
out/sine24.sf2 --24 points24.raw
out/sine24.sf2 - points16.raw
out/sine16.sf2 --24 points16-as24.raw
out/sine16.sf2 - points16.raw
EOF

# Renders of one note (key 69, velocity 127, 1 s).
echo '[{"bank": 0, "program": 0, "key": 69, "vel": 127, "start": 0.0, "dur": 1.0}]' >"$dir/note.json"
"$PYTHON" "$PEER_DIR/write-midi.py" "$dir/note.json" "$dir/note.mid"
for bank in in/sine24 in/sine16 out/sine24 out/sine16; do
  fluidsynth -ni -q -F "$dir/${bank/\//-}.wav" -r 44100 -g 0.5 -o audio.file.format=float \
    -o synth.reverb.active=0 -o synth.chorus.active=0 "$dir/$bank.sf2" "$dir/note.mid" >"$dir/${bank/\//-}.log" 2>&1
  # The only expected log line: the drum channel finds no kit in a one-preset bank.
  log=$(grep -v 'No preset found on channel 9' "$dir/${bank/\//-}.log")
  [[ -s "$dir/${bank/\//-}.wav" && -z $log ]]
  check $? "FluidSynth renders $bank.sf2${log:+: $(head -n1 <<<"$log")}"
done
field() { sed -n "s/.*$1=\([^ ]*\).*/\1/p" <<<"$2"; }
# REFERENCE OTHER EXPECTED(yes = bit-identical, no = must differ)
while read -r ref other expect; do
  result=$("$PYTHON" "$PEER_DIR/wav-diff.py" "$dir/$ref.wav" "$dir/$other.wav")
  [[ $(field identical "$result") == "$expect" ]]
  check $? "render $other vs $ref: $([[ $(field identical "$result") == yes ]] && echo bit-identical || echo "differs by $(field diff_db "$result") dB re $ref"); $ref $(field ref_dbfs "$result") dBFS RMS, peak difference $(field peak_diff "$result")"
done <<'EOF'
in-sine24 out-sine24 yes
in-sine16 out-sine16 yes
out-sine24 out-sine16 no
EOF
for wav in out-sine24 out-sine16; do
  echo "     $wav render: $(field ref_dbfs "$("$PYTHON" "$PEER_DIR/wav-diff.py" "$dir/$wav.wav" "$dir/$wav.wav")") dBFS RMS"
done

zelto_unchanged || failed=$((failed + 1))
echo "sm24-render: $passed passed, $failed failed (files in $dir)"
((failed == 0))
