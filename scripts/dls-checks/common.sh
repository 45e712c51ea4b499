# Shared by the DLS checks (sourced, not run): scratch folder, Python with numpy, the second
# converter, and converting a DLS collection with zelto-cli.
#   ZELTO    zelto-cli to use    (default: build/bin/zelto-cli of this tree)
#   SCRATCH  scratch folder      (default: /tmp/zelto-dls-checks)
#   PYTHON   Python 3 with numpy (default: the first of python3, /usr/bin/python3 that has it)
DLS_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
SCRATCH=${SCRATCH:-/tmp/zelto-dls-checks}
source "$DLS_DIR/../peer-checks/common.sh"  # ZELTO, wait_for_zelto, zelto_unchanged
CORPUS=${CORPUS:-/work/shared/corpus/banks}
DLS_BANK=$CORPUS/VintageDreamsWaves-v2.dls
ORIGINAL=$CORPUS/VintageDreamsWaves-v2.sf2  # the bank the DLS collection was made from

for p in ${PYTHON:-} python3 /usr/bin/python3; do
  if "$p" -c 'import numpy' 2>/dev/null; then PYTHON=$p; break; fi
done
"$PYTHON" -c 'import numpy' 2>/dev/null || { echo "no Python 3 with numpy (apt-get install python3-numpy)"; exit 2; }
[[ -d $DLS_DIR/node_modules/spessasynth_core ]] || { echo "run npm ci in $DLS_DIR first"; exit 2; }
export PYTHONDONTWRITEBYTECODE=1
mkdir -p "$SCRATCH"

# item PASS|FAIL TEXT: one line of the report.
item() { echo "$1 $2"; }

# convert IN.dls OUT.sf2: zelto-cli convert as documented, one item line. When that saves nothing,
# the failure is the item, and the conversion is made again with OUT less its extension (zelto-cli
# then adds .sf2 itself) so that the other checks still run.
convert() {
  local in=$1 out=$2 log
  rm -f "$out"
  if log=$("$ZELTO" convert "$in" "$out" 2>&1) && [[ -s $out ]]; then
    item PASS "convert $(basename "$in"): zelto-cli convert IN.dls OUT.sf2 wrote $(stat -c %s "$out") bytes"
    return 0
  fi
  item FAIL "convert $(basename "$in"): zelto-cli convert IN.dls OUT.sf2 saved nothing: $(tr '\n' ' ' <<<"$log")"
  if "$ZELTO" convert "$in" "${out%.sf2}" >/dev/null 2>&1 && [[ -s $out ]]; then
    echo "  (converted again as zelto-cli convert IN.dls ${out%.sf2}: the other checks use that)"
    return 0
  fi
  return 1
}

# peer_convert IN.dls OUT.sf2: the second converter (spessasynth_core); a note when it cannot.
peer_convert() {
  rm -f "$2"
  node "$DLS_DIR/peer-convert.mjs" "$1" "$2" 2>"$2.log" && return 0
  echo "NOTE peer cannot convert $(basename "$1"): $(grep -m1 '^Error' "$2.log")"
  rm -f "$2"
  return 1
}

# summary NAME FILE: the closing line from the PASS/FAIL lines in FILE; fails when any failed.
summary() {
  local passed failed
  passed=$(grep -c '^PASS' "$2")
  failed=$(grep -c '^FAIL' "$2")
  zelto_unchanged || failed=$((failed + 1))
  echo "$1: $passed passed, $failed failed"
  ((failed == 0))
}
