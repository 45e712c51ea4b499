// Opening and closing real banks: our reader against FluidSynth loading the same bank with dynamic
// sample loading, and against reading the whole file, measured in the same run. Prints the ratios.
// The corpus DLS collection (which this FluidSynth does not read) is measured against reading the file.
#include "BenchSupport.h"
#include "Sf2Riff.h"
#include "UserInterface.h"

#include <benchmark/benchmark.h>
#include <fluidsynth.h>

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

const char* const Banks[] = {"/usr/share/sounds/sf2/MuseScore_General_Full.sf2", "/usr/share/sounds/sf2/FluidR3_GM.sf2",
                             "/usr/share/sounds/sf2/TimGM6mb.sf2"};

// The shared corpus beside the source tree, or where ZELTO_CORPUS says.
std::string CorpusCollection()
{
  const char* corpus = std::getenv("ZELTO_CORPUS");
  return std::string(corpus ? corpus : ZELTO_SOURCE_DIR "/../shared/corpus") + "/banks/VintageDreamsWaves-v2.dls";
}

void ZeltoOpen(benchmark::State& state, const std::string& file)
{
  for (auto _ : state) {
    zelto::TSf2Riff bank(file, true);
    if (bank.FileType == zelto::ftFailed)
      state.SkipWithError("load failed");
    benchmark::DoNotOptimize(bank.AllSamples.size());
  }
}

void FluidSynthLoad(benchmark::State& state, const std::string& file)
{
  fluid_set_log_function(FLUID_WARN, nullptr, nullptr);
  fluid_settings_t* settings = new_fluid_settings();
  fluid_settings_setint(settings, "synth.dynamic-sample-loading", 1);
  fluid_synth_t* synth = new_fluid_synth(settings);
  for (auto _ : state) {
    const int id = fluid_synth_sfload(synth, file.c_str(), 0);
    if (id == FLUID_FAILED)
      state.SkipWithError("fluidsynth could not load the bank");
    fluid_synth_sfunload(synth, id, 0);
  }
  delete_fluid_synth(synth);
  delete_fluid_settings(settings);
}

void ReadWholeFile(benchmark::State& state, const std::string& file)
{
  std::vector<char> buffer(1 << 20);
  for (auto _ : state) {
    int fd = ::open(file.c_str(), O_RDONLY);
    ssize_t n;
    uint64_t total = 0;
    while ((n = ::read(fd, buffer.data(), buffer.size())) > 0)
      total += static_cast<uint64_t>(n);
    ::close(fd);
    benchmark::DoNotOptimize(total);
  }
}

}  // namespace

int main(int argc, char** argv)
{
  zelto::TSilentInterface quiet;
  zelto::SetUserInterface(&quiet);
  std::vector<std::string> names;
  for (const char* bank : Banks) {
    if (!std::filesystem::exists(bank))
      continue;
    const std::string name = std::filesystem::path(bank).filename().string();
    names.push_back(name);
    const std::string file = bank;
    benchmark::RegisterBenchmark(("ZeltoOpen/" + name).c_str(), ZeltoOpen, file)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("FluidSynthLoad/" + name).c_str(), FluidSynthLoad, file)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("ReadWholeFile/" + name).c_str(), ReadWholeFile, file)->Unit(benchmark::kMillisecond);
  }
  if (const std::string dls = CorpusCollection(); std::filesystem::exists(dls)) {
    const std::string name = std::filesystem::path(dls).filename().string();
    names.push_back(name);
    benchmark::RegisterBenchmark(("ZeltoOpen/" + name).c_str(), ZeltoOpen, dls)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("ReadWholeFile/" + name).c_str(), ReadWholeFile, dls)->Unit(benchmark::kMillisecond);
  }
  if (names.empty()) {
    std::printf("no banks in /usr/share/sounds/sf2: nothing to measure\n");
    return 0;
  }
  benchmark::Initialize(&argc, argv);
  // Medians of repeated runs, unless the command line asks otherwise.
  benchmark::AddCustomContext("baseline", "FluidSynth " FLUIDSYNTH_VERSION ", synth.dynamic-sample-loading=1");
  zelto::bench::TRatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\n%-30s %12s %14s %14s\n", "bank", "open (ms)", "FluidSynth / us", "read file / us");
  for (const std::string& name : names) {
    const double ours = reporter.Medians["ZeltoOpen/" + name];
    const double fluid = reporter.Medians["FluidSynthLoad/" + name];
    const double read = reporter.Medians["ReadWholeFile/" + name];
    if (ours > 0 && fluid > 0)
      std::printf("%-30s %12.3f %14.1fx %14.2fx\n", name.c_str(), ours, fluid / ours, read / ours);
    else if (ours > 0)
      std::printf("%-30s %12.3f %15s %14.2fx\n", name.c_str(), ours, "-", read / ours);
  }
  benchmark::Shutdown();
  return 0;
}
