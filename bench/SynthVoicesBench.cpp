// Voice throughput: a dense sustained chord of a real bank rendered by our voices (both
// interpolations) and by FluidSynth (its default interpolation) in the same run, as voices x
// samples per second of CPU; and the reverb's share of one core at 44.1 kHz. Prints the ratios.
#include "MVerb.h"
#include "OfflineRenderer.h"
#include "Sf2Riff.h"
#include "UserInterface.h"

#include <benchmark/benchmark.h>
#include <fluidsynth.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

const char* const Bank = "/usr/share/sounds/sf2/FluidR3_GM.sf2";
constexpr int Rate = 44100;
constexpr int Block = 1024;
constexpr int BlocksPerIteration = 43;  // about one second of audio
constexpr int FirstKey = 36, Keys = 48;  // the chord: 48 keys from C2
constexpr int Velocity = 100;

struct TChordPreset {
  const char* Name;
  int Bank, Program;
};
// Sustained sounds, so that every voice lives through the measurement.
const TChordPreset Presets[] = {{"strings", 0, 48}, {"organ", 0, 19}, {"flute", 0, 73}};

zelto::TSf2Riff* OurBank()
{
  static std::unique_ptr<zelto::TSf2Riff> bank = [] {
    zelto::TSilentInterface quiet;
    zelto::TUserInterface* previous = zelto::SetUserInterface(&quiet);
    auto b = std::make_unique<zelto::TSf2Riff>(Bank, false);
    zelto::SetUserInterface(previous);
    return b;
  }();
  return bank.get();
}

void Zelto(benchmark::State& state, TChordPreset chord, zelto::TInterpolation interpolation)
{
  zelto::RPresetData preset = nullptr;
  if (!OurBank()->FindPreset(chord.Bank, chord.Program, preset)) {
    state.SkipWithError("no such preset");
    return;
  }
  auto r = std::make_unique<zelto::TOfflineRenderer>(Rate, Block);
  r->SetInterpolation(interpolation);
  for (int k = FirstKey; k < FirstKey + Keys; ++k)
    r->NoteOn(preset, k, Velocity);
  for (int i = 0; i < 2 * BlocksPerIteration; ++i)  // past the attacks
    r->RenderBlock(Block, nullptr);
  const int voices = r->Engine().VoiceCount();
  for (auto _ : state) {
    for (int i = 0; i < BlocksPerIteration; ++i)
      r->RenderBlock(Block, nullptr);
    benchmark::DoNotOptimize(r->MixLeft()[0]);
  }
  if (r->Engine().VoiceCount() != voices)
    state.SkipWithError("voices ended during the measurement");
  state.counters["voices"] = voices;
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * voices * BlocksPerIteration * Block);
}

void FluidSynth(benchmark::State& state, TChordPreset chord, bool effects)
{
  fluid_set_log_function(FLUID_WARN, nullptr, nullptr);
  fluid_set_log_function(FLUID_INFO, nullptr, nullptr);
  fluid_settings_t* settings = new_fluid_settings();
  fluid_settings_setnum(settings, "synth.sample-rate", Rate);
  fluid_settings_setint(settings, "synth.reverb.active", effects);
  fluid_settings_setint(settings, "synth.chorus.active", effects);
  fluid_settings_setint(settings, "synth.polyphony", 1024);
  fluid_settings_setint(settings, "synth.cpu-cores", 1);
  fluid_synth_t* synth = new_fluid_synth(settings);
  const int font = fluid_synth_sfload(synth, Bank, 0);
  fluid_synth_program_select(synth, 0, font, chord.Bank, chord.Program);
  for (int k = FirstKey; k < FirstKey + Keys; ++k)
    fluid_synth_noteon(synth, 0, k, Velocity);
  std::vector<float> left(Block), right(Block);
  for (int i = 0; i < 2 * BlocksPerIteration; ++i)
    fluid_synth_write_float(synth, Block, left.data(), 0, 1, right.data(), 0, 1);
  const int voices = fluid_synth_get_active_voice_count(synth);
  for (auto _ : state) {
    for (int i = 0; i < BlocksPerIteration; ++i)
      fluid_synth_write_float(synth, Block, left.data(), 0, 1, right.data(), 0, 1);
    benchmark::DoNotOptimize(left[0]);
  }
  if (fluid_synth_get_active_voice_count(synth) != voices)
    state.SkipWithError("voices ended during the measurement");
  state.counters["voices"] = voices;
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * voices * BlocksPerIteration * Block);
  delete_fluid_synth(synth);
  delete_fluid_settings(settings);
}

// One second of a loud stereo signal through the reverb.
void Reverb(benchmark::State& state, int program)
{
  zelto::TMVerb reverb;
  reverb.SetRate(Rate);
  reverb.SelectProg(program);
  std::vector<float> left(Block), right(Block);
  uint32_t seed = 1;
  auto fill = [&] {
    for (int i = 0; i < Block; ++i) {
      seed = seed * 1664525u + 1013904223u;
      left[static_cast<size_t>(i)] = static_cast<float>(static_cast<int32_t>(seed) >> 17);
      right[static_cast<size_t>(i)] = -left[static_cast<size_t>(i)];
    }
  };
  for (auto _ : state) {
    for (int i = 0; i < BlocksPerIteration; ++i) {
      state.PauseTiming();
      fill();
      state.ResumeTiming();
      reverb.Process(left.data(), right.data(), Block);
    }
    benchmark::DoNotOptimize(left[0]);
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * BlocksPerIteration * Block);
}

// Keeps the least CPU time of each benchmark over its repetitions: throughput is counted per second
// of CPU, and on a shared machine other work only ever adds time.
class TCpuMinima : public benchmark::ConsoleReporter {
public:
  void ReportRuns(const std::vector<Run>& runs) override
  {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs) {
      if (r.error_occurred || !(r.run_type == Run::RT_Iteration || r.aggregate_name == "min"))
        continue;
      const std::string name = r.run_name.function_name;
      const double t = r.GetAdjustedCPUTime();
      if (!Minima.count(name) || t < Minima[name])
        Minima[name] = t;
    }
  }
  std::map<std::string, double> Minima;
};

}  // namespace

double Least(const std::vector<double>& v)
{
  return v.empty() ? 0 : *std::min_element(v.begin(), v.end());
}

int main(int argc, char** argv)
{
  if (!std::filesystem::exists(Bank)) {
    std::printf("%s is not installed: nothing to measure\n", Bank);
    return 0;
  }
  for (const TChordPreset& p : Presets) {
    const std::string n = p.Name;
    benchmark::RegisterBenchmark(("ZeltoNormal/" + n).c_str(), Zelto, p, zelto::ipNormal)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", Least);
    benchmark::RegisterBenchmark(("ZeltoBetter/" + n).c_str(), Zelto, p, zelto::ipBetter)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", Least);
    benchmark::RegisterBenchmark(("FluidSynth/" + n).c_str(), FluidSynth, p, false)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", Least);
    benchmark::RegisterBenchmark(("FluidSynthWithEffects/" + n).c_str(), FluidSynth, p, true)
        ->Unit(benchmark::kMillisecond)->ComputeStatistics("min", Least);
  }
  for (int prog = 0; prog < zelto::NumReverbPrograms; ++prog)
    benchmark::RegisterBenchmark((std::string("Reverb/") + zelto::ReverbProgramNames[prog]).c_str(), Reverb, prog)
        ->Unit(benchmark::kMillisecond)->ComputeStatistics("min", Least);
  benchmark::Initialize(&argc, argv);
  benchmark::AddCustomContext("baseline", "FluidSynth " FLUIDSYNTH_VERSION ", default interpolation (4th order), "
                                          "same bank, preset, keys and velocity; reverb and chorus off unless named");
  TCpuMinima reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const double second = static_cast<double>(BlocksPerIteration) * Block / Rate;
  std::printf("\nvoice throughput against FluidSynth, per second of CPU (same run; > 1 means faster)\n");
  std::printf("%-10s %16s %16s %22s\n", "chord", "normal / Fluid", "better / Fluid", "normal / Fluid+effects");
  for (const TChordPreset& p : Presets) {
    const std::string n = p.Name;
    const double normal = reporter.Minima["ZeltoNormal/" + n], better = reporter.Minima["ZeltoBetter/" + n];
    const double fluid = reporter.Minima["FluidSynth/" + n], fx = reporter.Minima["FluidSynthWithEffects/" + n];
    if (normal > 0 && better > 0)
      std::printf("%-10s %15.2fx %15.2fx %21.2fx\n", n.c_str(), fluid / normal, fluid / better, fx / normal);
  }
  std::printf("\nreverb: CPU share of one core at %d Hz\n", Rate);
  for (int prog = 0; prog < zelto::NumReverbPrograms; ++prog) {
    const double ms = reporter.Minima[std::string("Reverb/") + zelto::ReverbProgramNames[prog]];
    if (ms > 0)
      std::printf("%-10s %6.2f %%\n", zelto::ReverbProgramNames[prog], 100 * ms / 1000 / second);
  }
  benchmark::Shutdown();
  return 0;
}
