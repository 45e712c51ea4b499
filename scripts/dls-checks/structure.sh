#!/usr/bin/env bash
# Our DLS reader against the DLS bytes, a second converter (spessasynth_core) and the original bank:
# convert the corpus collection and the small collections of small_banks.py with zelto-cli convert
# and with the second converter, dump both, and compare presets, the instrument of each preset,
# split key/velocity ranges, samples, root keys, tuning and loops, and sample headers and data, each
# as the DLS bytes give it; against the original bank, what sounds at each preset, key and velocity.
#   scripts/dls-checks/structure.sh
set -uo pipefail
source "$(dirname "$0")/common.sh"
wait_for_zelto
out=$SCRATCH/structure
mkdir -p "$out/small"
"$PYTHON" "$DLS_DIR/small_banks.py" "$out/small" >/dev/null

{
  for dls in "$DLS_BANK" "$out"/small/*.dls; do
    name=$(basename "$dls" .dls)
    dir=$out
    [[ $dls == "$out/small/"* ]] && dir=$out/small
    convert "$dls" "$dir/$name.sf2" || continue
    "$ZELTO" dump "$dir/$name.sf2" --json >"$dir/$name.json"
    peer=-
    peer_convert "$dls" "$dir/$name.peer.sf2" && "$ZELTO" dump "$dir/$name.peer.sf2" --json >"$dir/$name.peer.json" &&
      peer=$dir/$name.peer.json
    twin=()
    if [[ $dls == "$DLS_BANK" ]]; then
      "$ZELTO" dump "$ORIGINAL" --json >"$out/original.json" 2>/dev/null
      twin=("$out/original.json")
    fi
    echo "---- $name"
    "$PYTHON" "$DLS_DIR/compare-structure.py" "$dls" "$dir/$name.json" "$peer" "$dir/$name.sf2" "${twin[@]}" |
      grep -v '^compare-structure:'
  done
} | tee "$out/report.txt"
summary structure "$out/report.txt"
