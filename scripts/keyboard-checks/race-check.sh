#!/usr/bin/env bash
# Keys hammered from the on-screen keyboard (main thread) and from JACK MIDI (JACK's and the MIDI
# input's threads) at once against the live synthesizer on a JACK server of its own, built with
# ThreadSanitizer: no data race, no note stuck or lost.
#   scripts/keyboard-checks/race-check.sh [SECONDS]     (default 10; build folder build-keys-tsan)
set -euo pipefail
cd "$(dirname "$0")/../.."
seconds=${1:-10}
dir=build-keys-tsan
if [[ ! -f $dir/build.ninja ]]; then
  cmake -S . -B $dir -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZELTO_BUILD_BENCH=OFF \
    -DCMAKE_CXX_FLAGS="-fsanitize=thread -O1 -g" -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=thread" \
    -DCMAKE_SHARED_LINKER_FLAGS="-fsanitize=thread" >/dev/null
fi
nice -n 10 ninja -C $dir -j2 app_keyboard_jack_tests
log=$(mktemp)
# Qt and libjack are not instrumented: their own locking is invisible to the sanitizer, so reports
# whose every frame lies inside them are not ours. The test forks jackd after its threads started.
set +e
QT_QPA_PLATFORM=offscreen ZELTO_HAMMER_SECONDS=$seconds TSAN_OPTIONS="halt_on_error=0 second_deadlock_stack=1 die_after_fork=0" \
  $dir/bin/app_keyboard_jack_tests HammeringFromKeyboardAndMidiLeavesNoStuckOrLostNote 2>&1 | tee "$log" |
  grep -E "QINFO|PASS|FAIL|SKIP|WARNING: ThreadSanitizer|SUMMARY"
status=${PIPESTATUS[0]}
set -e
races=$(grep -c "WARNING: ThreadSanitizer" "$log" || true)
echo "race-check: $seconds s, test exit $status, ThreadSanitizer reports: $races (full log $log)"
[[ $status -eq 0 && $races -eq 0 ]]
