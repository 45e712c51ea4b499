# Shared by the peer checks (sourced, not run): paths, the bank list, waiting for
# zelto-cli, first-generation copies and timing.
#   ZELTO      zelto-cli to use        (default: build/bin/zelto-cli of this tree)
#   BANK_DIR   folder of real banks    (default: /usr/share/sounds/sf2)
#   SCRATCH    scratch folder          (default: /tmp/zelto-peer-checks)

PEER_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
ROOT=$(cd "$PEER_DIR/../.." && pwd)
ZELTO=${ZELTO:-$ROOT/build/bin/zelto-cli}
BANK_DIR=${BANK_DIR:-/usr/share/sounds/sf2}
SCRATCH=${SCRATCH:-/tmp/zelto-peer-checks}
PYTHON=${PYTHON:-python3}

# Waits (up to 10 minutes) until zelto-cli exists, has not changed for 3 seconds and runs.
wait_for_zelto() {
  local tries=0 before after
  while :; do
    if [[ -x $ZELTO ]]; then
      before=$(stat -c '%s %Y' "$ZELTO" 2>/dev/null)
      sleep 3
      after=$(stat -c '%s %Y' "$ZELTO" 2>/dev/null)
      if [[ -n $before && $before == "$after" ]] && "$ZELTO" --help >/dev/null 2>&1; then
        ZELTO_STAMP=$after
        return 0
      fi
    fi
    ((++tries > 10)) && { echo "zelto-cli not usable at $ZELTO" >&2; exit 2; }
    echo "waiting for $ZELTO (missing or being rebuilt)..." >&2
    sleep 60
  done
}

# Fails when zelto-cli was rebuilt since wait_for_zelto: results would mix two builds.
zelto_unchanged() {
  [[ $(stat -c '%s %Y' "$ZELTO" 2>/dev/null) == "$ZELTO_STAMP" ]] && return 0
  echo "zelto-cli changed during the run: results mix two builds, run again" >&2
  return 1
}

# Real banks: the arguments, or every regular *.sf2 in BANK_DIR (symlinks skipped).
list_banks() {
  if (($# > 0)); then
    printf '%s\n' "$@"
    return
  fi
  local f
  for f in "$BANK_DIR"/*.sf2; do
    [[ -f $f && ! -L $f ]] && printf '%s\n' "$f"
  done
}

# Prints the first-generation copy of a bank (zelto-cli convert of the original),
# converting again when it is missing or older than the bank or zelto-cli.
g1_of() {
  local bank=$1 out
  out="$SCRATCH/g1/$(basename "$1")"
  if [[ ! -s $out || $out -ot $bank || $out -ot $ZELTO ]]; then
    mkdir -p "$SCRATCH/g1"
    "$ZELTO" convert "$bank" "$out" >&2 || return 1
  fi
  printf '%s\n' "$out"
}

now() { printf '%s\n' "${EPOCHREALTIME/,/.}"; }
elapsed() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", b - a }'; }
