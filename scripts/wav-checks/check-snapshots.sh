#!/usr/bin/env bash
# Snapshots of a real bank through zelto-cli: an unchanged bank writes no wave file and reads back to
# the same dump; a bank with imported samples round-trips through a snapshot to the same saved bytes as
# the bank saved directly; without its SoundFont file a snapshot still opens, after saying so.
#   scripts/wav-checks/check-snapshots.sh ZELTO_CLI BANK.sf2 FILE.wav...
set -euo pipefail
(($# >= 3)) || { sed -n '2,5p' "$0" >&2; exit 2; }
zelto=$1 bank=$2
shift 2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
cp "$bank" bank.sf2
mkdir direct through
failed=0
check() {  # check DESCRIPTION COMMAND...: one line, ok or FAILED
  if "${@:2}"; then echo "ok      $1"; else echo "FAILED  $1"; failed=1; fi
}

"$zelto" convert bank.sf2 plain.snap
check "unchanged bank: snapshot of $(stat -c %s plain.snap) bytes and no wave file" test ! -e plain.swav
check "unchanged bank: the snapshot's dump is the bank's" \
  cmp -s <("$zelto" dump plain.snap --json) <("$zelto" dump bank.sf2 --json)

"$zelto" add-samples bank.sf2 work.snap "$@" >/dev/null 2>added.err || true
"$zelto" add-samples bank.sf2 direct/out.sf2 "$@" >/dev/null 2>/dev/null || true
"$zelto" convert work.snap through/out.sf2
samples=$("$zelto" info work.snap --json | python3 -c 'import json,sys; print(json.load(sys.stdin)["samples"])')
check "imported samples: $samples samples, wave file of $(stat -c %s work.swav) bytes" test -s work.swav
# A bank without a creation date gets the time of its save: that one text may differ.
same_but_date() {
  python3 - "$1" "$2" <<'PY'
import sys
a, b = (bytearray(open(f, "rb").read()) for f in sys.argv[1:3])
for data in (a, b):
    at = data.find(b"ICRD")
    if at >= 0:
        size = int.from_bytes(data[at + 4:at + 8], "little")
        data[at + 8:at + 8 + size] = bytes(size)
sys.exit(a != b)
PY
}
check "imported samples: saved through the snapshot = saved directly ($(stat -c %s direct/out.sf2) bytes)" \
  same_but_date through/out.sf2 direct/out.sf2

mv bank.sf2 gone.sf2
"$zelto" info work.snap --json >info.json 2>info.err
check "without its SoundFont file: \"$(head -c 60 info.err)...\"" grep -q "Could not find the original SoundFont file" info.err
check "without its SoundFont file: still $samples samples" \
  python3 -c 'import json,sys; sys.exit(json.load(open("info.json"))["samples"] != '"$samples"')'
exit $failed
