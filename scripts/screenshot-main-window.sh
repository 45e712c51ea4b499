#!/usr/bin/env bash
# Starts the editor under Xvfb on the bank given, shows its File Info page and saves a screenshot;
# then goes to a split of an instrument and holds a computer key on its keyboard, and saves a second
# screenshot beside the first (OUT-keyboard.png): the split's key range and root key and the held key.
#   scripts/screenshot-main-window.sh [BANK] [OUT.png]
# Defaults: /usr/share/sounds/sf2/FluidR3_GS.sf2 and build/main-window.png; the program is
# build/bin/zelto unless ZELTO_BIN names another. Settings go to a scratch folder, not ~/.config.
# The keyboard plays through a JACK server (dummy driver) that the script starts when jackd exists.
set -euo pipefail
cd "$(dirname "$0")/.."
bank=$(realpath "${1:-/usr/share/sounds/sf2/FluidR3_GS.sf2}")
out=$(realpath -m "${2:-build/main-window.png}")
bin=$(realpath "${ZELTO_BIN:-build/bin/zelto}")
for tool in xvfb-run xdotool import; do
  command -v "$tool" >/dev/null || { echo "screenshot: $tool is missing (scripts/install-deps)" >&2; exit 1; }
done
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

cat >"$scratch/shoot.sh" <<'INNER'
#!/usr/bin/env bash
set -euo pipefail
bin=$1 bank=$2 out=$3
jack=""
if command -v jackd >/dev/null; then
  export JACK_DEFAULT_SERVER=zshot$$ JACK_NO_AUDIO_RESERVATION=1
  jackd --no-realtime -n "$JACK_DEFAULT_SERVER" -d dummy -r 44100 -p 256 >/dev/null 2>&1 &
  jack=$!
  jack_wait -w -t 10 >/dev/null
  mkdir -p "$XDG_CONFIG_HOME/Zelto"
  printf '[Options]\nUseASIOOutput=1\n' >"$XDG_CONFIG_HOME/Zelto/Zelto.ini"
fi
ZELTO_TRACE=1 "$bin" "$bank" 2>"$XDG_CONFIG_HOME/trace.log" &
pid=$!
window=$(xdotool search --sync --onlyvisible --name "Zelto SoundFont Editor" | head -1)
for _ in $(seq 50); do grep -q "Tree shown" "$XDG_CONFIG_HOME/trace.log" && break; sleep 0.1; done
xdotool windowactivate --sync "$window" 2>/dev/null || true
# F1 puts the focus on the tree; Home and Up go to the "Samples" root, which shows the File Info page.
xdotool key --window "$window" F1 Home Up 2>/dev/null
sleep 1
import -window root "$out"
# The "Instruments" root, its first instrument, that instrument's first split after "Global": the
# instrument page with the split's key range and root key on its keyboard. Then the left button
# goes down on middle C of that keyboard (the window lies at 0,0 at its default size) and is held
# while the picture is taken.
xdotool key --window "$window" F1 Home Down Right Down Right Down Down 2>/dev/null
sleep 1
xdotool mousemove 779 120 mousedown 1 2>/dev/null
sleep 1
import -window root "${out%.png}-keyboard.png"
xdotool mouseup 1 2>/dev/null
kill "$pid"
wait "$pid" 2>/dev/null || true
[[ -n "$jack" ]] && kill "$jack" && wait "$jack" 2>/dev/null || true
grep "Tree shown" "$XDG_CONFIG_HOME/trace.log" || true
INNER
chmod +x "$scratch/shoot.sh"
XDG_CONFIG_HOME="$scratch" xvfb-run -a -s "-screen 0 1280x800x24" "$scratch/shoot.sh" "$bin" "$bank" "$out"
echo "screenshot: $out ${out%.png}-keyboard.png"
