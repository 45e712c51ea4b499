#!/usr/bin/env bash
# Saving is a fixed point: for each real bank, original -> g1 -> g2 -> g3 with
# `zelto-cli convert` (same file name in three folders, since the bank name follows
# the file name); g2 and g3 must be byte-identical and every sample's points in g1
# must equal the original's.
#   scripts/peer-checks/fixed-point.sh [BANK.sf2...]   (default: every bank in BANK_DIR)
set -uo pipefail
source "$(dirname "$0")/common.sh"
wait_for_zelto

passed=0 failed=0
while IFS= read -r bank; do
  name=$(basename "$bank")
  t0=$(now)
  ok=1
  for gen in g1 g2 g3; do
    mkdir -p "$SCRATCH/$gen"
    rm -f "$SCRATCH/$gen/$name"
  done
  "$ZELTO" convert "$bank" "$SCRATCH/g1/$name" && t1=$(now) &&
    "$ZELTO" convert "$SCRATCH/g1/$name" "$SCRATCH/g2/$name" && t2=$(now) &&
    "$ZELTO" convert "$SCRATCH/g2/$name" "$SCRATCH/g3/$name" && t3=$(now) || ok=0
  if ((ok)); then
    if cmp -s "$SCRATCH/g2/$name" "$SCRATCH/g3/$name"; then
      fixed="g2 == g3"
    else
      fixed="g2 != g3 (first difference: $(cmp "$SCRATCH/g2/$name" "$SCRATCH/g3/$name" | sed 's/.*differ: //'))"
      ok=0
    fi
    report=$("$PYTHON" "$PEER_DIR/sample-points.py" "$bank" "$SCRATCH/g1/$name") || ok=0
    t4=$(now)
    detail="$fixed; $(tail -n1 <<<"$report"); convert $(elapsed "$t0" "$t1") + $(elapsed "$t1" "$t2") + $(elapsed "$t2" "$t3") s, compare $(elapsed "$t3" "$t4") s"
    head -n -1 <<<"$report"
  else
    detail="zelto-cli convert failed"
  fi
  if ((ok)); then
    ((++passed))
    echo "PASS $name: $detail"
    rm -f "$SCRATCH/g2/$name" "$SCRATCH/g3/$name"  # g1 stays for the other checks
  else
    ((++failed))
    echo "FAIL $name: $detail (files kept in $SCRATCH/g1..g3)"
  fi
done < <(list_banks "$@")

zelto_unchanged || failed=$((failed + 1))
echo "fixed-point: $passed passed, $failed failed"
((failed == 0))
