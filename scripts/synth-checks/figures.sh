#!/usr/bin/env bash
# The synthesizer's figures in one run: pitch against FluidSynth, envelope times, velocity steps,
# allocation-free rendering, golden renders, then voice throughput and reverb CPU (benchmark and
# command line). Expects a built tree.
#   scripts/synth-checks/figures.sh            BUILD=build-synth to use another build folder
set -uo pipefail
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
BUILD=${BUILD:-$ROOT/build}
tests=$BUILD/bin/synth_tests
bench=$BUILD/bin/synth_voices_bench
[[ -x $tests ]] || { echo "no $tests (build first)"; exit 2; }
export ZELTO_SOURCE_DIR=$ROOT

echo "== pitch against FluidSynth, keys 36..96 (FluidR3_GM)"
"$tests" --gtest_filter='PeerPitch.*' | grep -E 'cents|OK|FAILED|SKIPPED'
echo "== envelope phases against their generators (difference in ms), velocity steps"
"$tests" --gtest_filter='VoiceRender.EnvelopePhases*:VoiceRender.Velocity*' | grep -E 'ms$|dB|OK|FAILED'
echo "== seamless loops, allocations on the render thread, golden renders, reverb"
"$tests" --gtest_filter='VoiceRender.LoopsPlaySeamlessly:RealTime.*:Golden.*:MVerb.*' | grep -E '^\[ +(OK|FAILED)'
if [[ -x $bench ]]; then
  echo "== voice throughput and reverb CPU (benchmark, least CPU time of 10 repetitions)"
  "$bench" --benchmark_repetitions=10 --benchmark_report_aggregates_only=true 2>/dev/null | sed -n '/^voice throughput/,$p'
fi
echo "== the same chord on the command line"
ZELTO=$BUILD/bin/zelto-cli "$ROOT/scripts/synth-checks/chord-cpu-vs-fluidsynth.sh"
