#!/usr/bin/env bash
# Compressed containers checked by peers: each bank is saved as a container (zelto-cli convert
# --quality) and unpacked again (zelto-cli unpack). check-container.py then reads the container on its
# own: every packed block, its identifier put back to WavPack's, must decode in the wvunpack program
# to exactly our unpacked points; check values must be lookup3 hashes of their blocks; the error of
# each sample must meet the level search's rules. The unpacked bank must dump exactly like the
# original, and FluidSynth renders a few songs through it and through the bank saved as SoundFont 2
# (so that only the packed sample data differs); the RMS difference is reported in dB.
#   scripts/codec-checks/container-peers.sh [BANK.sf2...]      (default FluidR3_GS and TimGM6mb)
#   QUALITY=medium   the container's quality (high by default)
#   SONGS="a.mid b.mid" overrides the songs.
set -uo pipefail
CODEC_DIR=$(cd "$(dirname "$0")" && pwd)
source "$CODEC_DIR/../peer-checks/common.sh"
wait_for_zelto
QUALITY=${QUALITY:-high}
out="$SCRATCH/codec-$QUALITY"
mkdir -p "$out"

MIDI_DIR=/usr/share/games/openttd/baseset/openmsx  # Debian package openttd-openmsx
read -r -a songs <<<"${SONGS:-$MIDI_DIR/coconut_run2.mid $MIDI_DIR/5432gone_redfarn.mid $MIDI_DIR/train_filled_with_cash.mid}"
if (($# == 0)); then
  set -- "$BANK_DIR/FluidR3_GS.sf2" "$BANK_DIR/TimGM6mb.sf2"
fi

render() {
  fluidsynth -ni -q -F "$3" -r 44100 -g 0.5 -o audio.file.format=float "$1" "$2" >"${3%.wav}.log" 2>&1 && [[ -s $3 ]]
}
field() { sed -n "s/.*$1=\([^ ]*\).*/\1/p" <<<"$2"; }

failed=0
for bank in "$@"; do
  [[ -f $bank ]] || { echo "SKIP $bank: not installed"; continue; }
  name=$(basename "$bank" .sf2)
  qp="$out/$name.sfqp" unpacked="$out/$name.unpacked.sf2"
  rm -f "$qp" "$unpacked"
  t0=$(now)
  if ! "$ZELTO" convert "$bank" "$qp" --quality "$QUALITY" 2>"$out/$name.convert.log"; then
    echo "FAIL $name: convert failed (see $out/$name.convert.log)"
    ((++failed))
    continue
  fi
  t1=$(now)
  if ! "$ZELTO" unpack "$qp" "$unpacked" 2>"$out/$name.unpack.log"; then
    echo "FAIL $name: unpack failed (see $out/$name.unpack.log)"
    ((++failed))
    continue
  fi
  echo "     $name: $(stat -c %s "$bank") bytes -> container $(stat -c %s "$qp") bytes in $(elapsed "$t0" "$t1") s; unpacked in $(elapsed "$t1" "$(now)") s"
  result=$("$PYTHON" "$CODEC_DIR/check-container.py" "$bank" "$qp" "$unpacked" --quality "$QUALITY" --work "$out/$name.wv")
  if [[ $? == 0 ]]; then echo "PASS $name blocks: $result"; else echo "FAIL $name blocks: $result"; ((++failed)); fi

  "$ZELTO" dump "$bank" --json >"$out/$name.orig.json" && "$ZELTO" dump "$unpacked" --json >"$out/$name.unpacked.json"
  if cmp -s "$out/$name.orig.json" "$out/$name.unpacked.json"; then
    echo "PASS $name structure: zelto-cli dump of the original and of the unpacked bank are equal"
  else
    echo "FAIL $name structure: diff $out/$name.orig.json $out/$name.unpacked.json"
    ((++failed))
  fi

  copy=$(g1_of "$bank") || { echo "FAIL $name: zelto-cli convert to .sf2 failed"; ((++failed)); continue; }
  for song in "${songs[@]}"; do
    s=$(basename "$song" .mid)
    if ! render "$copy" "$song" "$out/$name.$s.sf2.wav" || ! render "$unpacked" "$song" "$out/$name.$s.unpacked.wav"; then
      echo "FAIL $name $s: FluidSynth failed (see $out/$name.$s.*.log)"
      ((++failed))
      continue
    fi
    r=$("$PYTHON" "$PEER_DIR/wav-diff.py" "$out/$name.$s.sf2.wav" "$out/$name.$s.unpacked.wav")
    echo "     $name $s: unpacked vs SoundFont 2 save: RMS difference $(field diff_db "$r") dB re $(field ref_dbfs "$r") dBFS, peak difference $(field peak_diff "$r")"
    rm -f "$out/$name.$s.sf2.wav" "$out/$name.$s.unpacked.wav"
  done
done
zelto_unchanged || exit 2
exit $((failed > 0))
