#!/usr/bin/env bash
# FluidSynth takes our saved banks as it takes the originals: for each real bank,
# load the original and its first-generation copy (zelto-cli convert) in FluidSynth's
# shell, list the loaded fonts and the presets of font 1. The copy must be the only
# font loaded (FluidSynth falls back to a default bank when a load fails), add no log
# line (warning or error) to the original's, and list the same presets.
#   scripts/peer-checks/fluidsynth-accepts.sh [BANK.sf2...]   (default: every bank in BANK_DIR)
set -uo pipefail
source "$(dirname "$0")/common.sh"
wait_for_zelto
out="$SCRATCH/accepts"
mkdir -p "$out"

# load BANK PREFIX: PREFIX.fonts (loaded fonts), PREFIX.presets, PREFIX.log (log lines,
# the bank's path replaced by BANK, sorted).
load() {
  local bank=$1 prefix=$2
  printf 'fonts\ninst 1\nquit\n' |
    timeout 300 fluidsynth -q -n -a file -o audio.file.name=/dev/null "$bank" >"$prefix.out" 2>"$prefix.err"
  echo "exit status $?" >>"$prefix.err"
  grep -E '^ *[0-9]+  ' "$prefix.out" | sed 's/^ *//' >"$prefix.fonts"
  grep -E '^[0-9]{3}-[0-9]{3} ' "$prefix.out" >"$prefix.presets"
  { grep -v '^> \|^$\|^ID  Name$\|^cheers!$\|^Type .help. for help topics\.$' "$prefix.out" |
      grep -vE '^ *[0-9]+  |^[0-9]{3}-[0-9]{3} '
    cat "$prefix.err"; } | grep -v '^ *$' | sed "s|$bank|BANK|g" | sort >"$prefix.log"
}

passed=0 failed=0
while IFS= read -r bank; do
  name=$(basename "$bank")
  t0=$(now)
  problems=()
  if ! copy=$(g1_of "$bank"); then
    echo "FAIL $name: zelto-cli convert failed"
    ((++failed))
    continue
  fi
  load "$bank" "$out/$name.orig"
  load "$copy" "$out/$name.g1"
  for side in orig g1; do
    file=$bank
    [[ $side == g1 ]] && file=$copy
    [[ $(cat "$out/$name.$side.fonts") == "1  $file" ]] ||
      problems+=("$side: FluidSynth did not load it alone: $(tr '\n' ';' <"$out/$name.$side.fonts")")
  done
  added=$(comm -13 "$out/$name.orig.log" "$out/$name.g1.log")
  lost=$(comm -23 "$out/$name.orig.log" "$out/$name.g1.log")
  [[ -z $added ]] || problems+=("new log lines: $(head -n3 <<<"$added" | tr '\n' ';')")
  cmp -s "$out/$name.orig.presets" "$out/$name.g1.presets" ||
    problems+=("preset lists differ: $(diff "$out/$name.orig.presets" "$out/$name.g1.presets" | grep '^[<>]' | head -n3 | tr '\n' ';')")
  npresets=$(wc -l <"$out/$name.orig.presets")
  nlog=$(($(wc -l <"$out/$name.orig.log") - 1))  # less the exit status line
  nlost=$(grep -c . <<<"$lost")
  summary="$npresets presets, $nlog log lines in the original, $(grep -c . <<<"$added") new, $nlost gone; $(elapsed "$t0" "$(now)") s"
  if ((${#problems[@]} == 0 && npresets > 0)); then
    ((++passed))
    echo "PASS $name: $summary"
  else
    ((++failed))
    echo "FAIL $name: $summary"
    ((npresets > 0)) || echo "  FluidSynth listed no preset"
  fi
  for p in "${problems[@]}"; do echo "  $p"; done
  ((nlost == 0)) || head -n3 <<<"$lost" | sed 's/^/  gone in the copy: /'
done < <(list_banks "$@")

zelto_unchanged || failed=$((failed + 1))
echo "fluidsynth-accepts: $passed passed, $failed failed (FluidSynth output in $out)"
((failed == 0))
