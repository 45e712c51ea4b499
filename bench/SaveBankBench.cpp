// Saving a real bank to a new file against `cp` of the same file, measured in the same run.
#include "BenchSupport.h"
#include "Sf2Riff.h"
#include "UserInterface.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {
namespace fs = std::filesystem;

const char* const Banks[] = {"/usr/share/sounds/sf2/FluidR3_GM.sf2", "/usr/share/sounds/sf2/TimGM6mb.sf2"};

fs::path OutFolder()
{
  return fs::temp_directory_path() / ("zelto-save-bench-" + std::to_string(::getpid()));
}

void ZeltoSave(benchmark::State& state, const std::string& file)
{
  const fs::path target = OutFolder() / fs::path(file).filename();
  for (auto _ : state) {
    zelto::TSf2Riff bank(file, true);
    zelto::TWriteFile options;
    options.aFileName = target.string();
    options.batchMode = true;
    if (bank.WriteSoundFont(options) != zelto::wrWritten)
      state.SkipWithError("save failed");
    state.PauseTiming();
    fs::remove(target);
    state.ResumeTiming();
  }
}

void Cp(benchmark::State& state, const std::string& file, bool sync)
{
  const std::string target = (OutFolder() / ("cp-" + fs::path(file).filename().string())).string();
  for (auto _ : state) {
    pid_t pid;
    const char* argv[] = {"cp", file.c_str(), target.c_str(), nullptr};
    posix_spawnp(&pid, "cp", nullptr, nullptr, const_cast<char**>(argv), environ);
    int status = 0;
    waitpid(pid, &status, 0);
    if (sync) {
      const char* syncArgv[] = {"sync", target.c_str(), nullptr};
      posix_spawnp(&pid, "sync", nullptr, nullptr, const_cast<char**>(syncArgv), environ);
      waitpid(pid, &status, 0);
    }
    state.PauseTiming();
    fs::remove(target);
    state.ResumeTiming();
  }
}

}  // namespace

int main(int argc, char** argv)
{
  zelto::TSilentInterface quiet;
  zelto::SetUserInterface(&quiet);
  fs::create_directories(OutFolder());
  std::vector<std::string> names;
  for (const char* bank : Banks) {
    if (!fs::exists(bank))
      continue;
    const std::string name = fs::path(bank).filename().string();
    names.push_back(name);
    const std::string file = bank;
    benchmark::RegisterBenchmark(("ZeltoSave/" + name).c_str(), ZeltoSave, file)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("Cp/" + name).c_str(), Cp, file, false)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("CpSync/" + name).c_str(), Cp, file, true)->Unit(benchmark::kMillisecond);
  }
  if (names.empty()) {
    std::printf("no banks in /usr/share/sounds/sf2: nothing to measure\n");
    return 0;
  }
  benchmark::Initialize(&argc, argv);
  zelto::bench::TRatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\n%-20s %12s %12s %16s\n", "bank", "save (ms)", "save / cp", "save / cp+sync");
  for (const std::string& name : names) {
    const double ours = reporter.Medians["ZeltoSave/" + name];
    const double cp = reporter.Medians["Cp/" + name];
    const double cpSync = reporter.Medians["CpSync/" + name];
    if (cp > 0)
      std::printf("%-20s %12.1f %11.2fx %15.2fx\n", name.c_str(), ours, ours / cp, ours / cpSync);
  }
  benchmark::Shutdown();
  fs::remove_all(OutFolder());
  return 0;
}
