#!/usr/bin/env bash
# FluidSynth takes our DLS conversions and plays them at the right pitch: convert the corpus
# collection and the small collections of small_banks.py (an 8-bit wave, a two-channel wave, a drum
# kit, a region with its own loop, Level 1 and Level 2 lists, a wave pool stored out of cue order)
# with zelto-cli convert; FluidSynth must load each alone, with nothing in its log, and list every
# preset; then render-checks.py renders held notes and measures their pitch and sustain.
#   scripts/dls-checks/fluidsynth.sh
set -uo pipefail
source "$(dirname "$0")/common.sh"
wait_for_zelto
out=$SCRATCH/fluidsynth
mkdir -p "$out/small" "$out/renders"
"$PYTHON" "$DLS_DIR/small_banks.py" "$out/small" >/dev/null

# load BANK [peer]: one item: FluidSynth loads BANK and no other (it falls back to a default bank when a
# load fails, unless told not to), prints no log line, and lists as many presets as zelto-cli dump. Lines
# about a channel's default preset missing from the bank are about the bank's contents, not kept. For
# the second converter's bank the same is a note, for comparison.
load() {
  local bank=$1 fonts log presets want
  printf 'fonts\ninst 1\nquit\n' |
    timeout 300 fluidsynth -q -n -a file -o audio.file.name=/dev/null -o synth.default-soundfont= "$bank" \
      >"$out/load.out" 2>"$out/load.err"
  fonts=$(grep -E '^ *[0-9]+  ' "$out/load.out" | sed 's/^ *//')
  presets=$(grep -cE '^[0-9]{3}-[0-9]{3} ' "$out/load.out")
  want=$("$ZELTO" dump "$bank" --json | "$PYTHON" -c 'import json, sys; print(len(json.load(sys.stdin)["presets"]))')
  log=$(cat "$out/load.out" "$out/load.err" |
    grep -vE '^(> .*|ID  Name|cheers!|Type .help. for help topics\.| *[0-9]+  .*|[0-9]{3}-[0-9]{3} .*|)$' |
    grep -v '^fluidsynth: warning: No preset found on channel ')
  if [[ ${2:-} == peer ]]; then
    echo "NOTE load $(basename "$bank") (second converter's): $presets presets listed;\
 $(grep -c . <<<"$log") log lines: $(head -n3 <<<"$log" | tr '\n' ';')"
  elif [[ $fonts == "1  $bank" && -z $log && $presets == "$want" ]]; then
    item PASS "load $(basename "$bank"): FluidSynth loaded it alone, no log line, $presets presets listed"
  else
    item FAIL "load $(basename "$bank"): fonts: $(tr '\n' ';' <<<"$fonts") $presets presets listed of $want;\
 $(grep -c . <<<"$log") log lines: $(head -n3 <<<"$log" | tr '\n' ';')"
  fi
}

{
  convert "$DLS_BANK" "$out/corpus.sf2" && load "$out/corpus.sf2"
  peer_convert "$DLS_BANK" "$out/corpus.peer.sf2" && load "$out/corpus.peer.sf2" peer
  for dls in "$out"/small/*.dls; do
    convert "$dls" "${dls%.dls}.sf2" && load "${dls%.dls}.sf2"
    peer_convert "$dls" "${dls%.dls}.peer.sf2"
  done
  ZELTO=$ZELTO "$PYTHON" "$DLS_DIR/render-checks.py" "$out/renders" "$out/corpus.sf2" "$ORIGINAL" \
    "$out/corpus.peer.sf2" "$out/small" | grep -v '^render-checks:'
} | tee "$out/report.txt"
summary fluidsynth "$out/report.txt"
