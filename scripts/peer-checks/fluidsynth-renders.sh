#!/usr/bin/env bash
# Our saved banks sound like the originals in FluidSynth: render a few real songs
# through each original bank and through its first-generation copy (zelto-cli
# convert), as 32-bit float WAVE so no dither or rounding hides a difference, and
# compare the audio; then a made-up song of one note for each preset zone whose stored
# values the copy changed (the reader rounds some of them at load). The difference must
# stay below -60 dB relative to the original render's RMS. FluidSynth must first render the original twice bit-identically;
# when it does not, reverb and chorus are switched off and the cause noted.
# For a bank whose renders differ, the stored values that changed are listed, the
# dumps of original and copy must be equal, and the original's dump is checked
# against scripts/check-sf2-dump.py, which applies the load-time repairs independently.
#   scripts/peer-checks/fluidsynth-renders.sh [BANK.sf2...]
#   SONGS="a.mid b.mid" overrides the songs.
set -uo pipefail
source "$(dirname "$0")/common.sh"
wait_for_zelto
out="$SCRATCH/renders"
mkdir -p "$out"

MIDI_DIR=/usr/share/games/openttd/baseset/openmsx  # Debian package openttd-openmsx
read -r -a songs <<<"${SONGS:-$MIDI_DIR/coconut_run2.mid $MIDI_DIR/5432gone_redfarn.mid $MIDI_DIR/train_filled_with_cash.mid $MIDI_DIR/ultimate_run.mid}"
for s in "${songs[@]}"; do
  [[ -f $s ]] || { echo "missing song $s (apt-get install openttd-openmsx)"; exit 2; }
done
if (($# == 0)); then
  set -- "$BANK_DIR/FluidR3_GM.sf2" "$BANK_DIR/TimGM6mb.sf2" "$BANK_DIR/MuseScore_General_Full.sf2"
fi
LIMIT_DB=-60

# render BANK SONG OUT.wav [SETTINGS...]
render() {
  local bank=$1 song=$2 wav=$3
  shift 3
  fluidsynth -ni -q -F "$wav" -r 44100 -g 0.5 -o audio.file.format=float "$@" "$bank" "$song" \
    >"${wav%.wav}.log" 2>&1 && [[ -s $wav ]]
}
field() { sed -n "s/.*$1=\([^ ]*\).*/\1/p" <<<"$2"; }

passed=0 failed=0 skipped=0
for bank in "$@"; do
  name=$(basename "$bank" .sf2)
  if ! copy=$(g1_of "$bank"); then
    echo "FAIL $name: zelto-cli convert failed"
    ((++failed))
    continue
  fi
  # Determinism: the original twice, first with default settings.
  settings=() same=""
  first=$(basename "${songs[0]}" .mid)
  for attempt in default no-effects; do
    if ! { render "$bank" "${songs[0]}" "$out/$name.$first.orig.wav" "${settings[@]}" &&
      render "$bank" "${songs[0]}" "$out/$name.$first.again.wav" "${settings[@]}"; }; then
      break
    fi
    same=$("$PYTHON" "$PEER_DIR/wav-diff.py" "$out/$name.$first.orig.wav" "$out/$name.$first.again.wav")
    rm -f "$out/$name.$first.again.wav"
    [[ $(field identical "$same") == yes ]] && break
    echo "NOTE $name: two renders with $attempt settings differ ($same)"
    settings=(-o synth.reverb.active=0 -o synth.chorus.active=0)
  done
  if [[ -z $same ]]; then
    echo "FAIL $name: FluidSynth failed on the original (see $out/$name.$first.*.log)"
    ((++failed))
    continue
  fi
  echo "     $name: the same render twice is $([[ $(field identical "$same") == yes ]] && echo bit-identical || echo NOT bit-identical)${settings[*]:+ with ${settings[*]}}"

  # One note for each preset zone whose stored values changed.
  changed=()
  "$PYTHON" "$PEER_DIR/generator-changes.py" "$bank" "$copy" --notes "$out/$name.changed-zones.json" \
    >"$out/$name.changes.txt"
  if [[ $(cat "$out/$name.changed-zones.json") != "[]" ]]; then
    "$PYTHON" "$PEER_DIR/write-midi.py" "$out/$name.changed-zones.json" "$out/$name.changed-zones.mid" &&
      changed=("$out/$name.changed-zones.mid")
  fi
  echo "     $name: $(tail -n1 "$out/$name.changes.txt" | sed 's/^generator-changes: //'); $(grep -o '"key"' "$out/$name.changed-zones.json" | wc -l) notes sound them"

  differs=0
  for song in "${songs[@]}" "${changed[@]}"; do
    s=$(basename "$song" .mid)
    s=${s#"$name".}
    t0=$(now)
    if [[ $s != "$first" ]] && ! render "$bank" "$song" "$out/$name.$s.orig.wav" "${settings[@]}"; then
      echo "FAIL $name $s: FluidSynth failed on the original (see $out/$name.$s.orig.log)"
      ((++failed))
      continue
    fi
    if ! render "$copy" "$song" "$out/$name.$s.g1.wav" "${settings[@]}"; then
      echo "FAIL $name $s: FluidSynth failed on the copy (see $out/$name.$s.g1.log)"
      ((++failed))
      continue
    fi
    result=$("$PYTHON" "$PEER_DIR/wav-diff.py" "$out/$name.$s.orig.wav" "$out/$name.$s.g1.wav")
    identical=$(field identical "$result")
    diff_db=$(field diff_db "$result")
    line="$name $s: $([[ $identical == yes ]] && echo bit-identical || echo "differs, ${diff_db} dB re original"); original $(field ref_dbfs "$result") dBFS RMS, $(field frames "$result") frames, peak difference $(field peak_diff "$result"); $(elapsed "$t0" "$(now)") s"
    new_log=$(grep -vxFf "$out/$name.$s.orig.log" "$out/$name.$s.g1.log" | sed "s|$copy|BANK|g")
    [[ -z $new_log ]] || line+="; new FluidSynth log line: $(head -n1 <<<"$new_log")"
    if awk -v r="$(field ref_dbfs "$result")" 'BEGIN { exit !(r < -100) }'; then
      ((++skipped))
      echo "SKIP $line (the original renders silence: the bank has no preset the song plays)"
    elif [[ -z $new_log ]] && { [[ $identical == yes ]] || awk -v d="$diff_db" -v l="$LIMIT_DB" 'BEGIN { exit !(d < l) }'; }; then
      ((++passed))
      echo "PASS $line"
    else
      ((++failed))
      echo "FAIL $line"
    fi
    [[ $identical == yes ]] || differs=1
    rm -f "$out/$name.$s.g1.wav"
  done

  if ((differs)); then
    echo "     $name: why the renders differ:"
    sed 's/^/       /' "$out/$name.changes.txt"
    "$ZELTO" dump "$bank" --json >"$out/$name.orig.json" && "$ZELTO" dump "$copy" --json >"$out/$name.g1.json"
    if cmp -s "$out/$name.orig.json" "$out/$name.g1.json"; then
      echo "       zelto-cli dump of the original and of the copy are equal"
    else
      echo "       zelto-cli dump of the original and of the copy DIFFER: diff $out/$name.orig.json $out/$name.g1.json"
      ((++failed))
    fi
    "$PYTHON" "$ROOT/scripts/check-sf2-dump.py" "$bank" "$out/$name.orig.json" | tail -n1 | sed 's/^/       /'
  fi
done

zelto_unchanged || failed=$((failed + 1))
echo "fluidsynth-renders: $passed passed, $failed failed, $skipped skipped (renders in $out)"
((failed == 0))
