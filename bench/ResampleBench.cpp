// Our band-limited resampler against sox: the error of a sine and a sweep resampled to 44100 Hz
// against sox's very-high-quality result, the alias and image levels of both, and the time to
// resample every sample of FluidR3_GM.sf2 to 44100 Hz against sox's default quality on the same
// data, measured in the same run.
#include "BenchSupport.h"
#include "Resampler.h"
#include "Sf2Riff.h"
#include "UserInterface.h"

#include <benchmark/benchmark.h>
#include <fftw3.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <numbers>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {
namespace fs = std::filesystem;

const char* const BankPath = "/usr/share/sounds/sf2/FluidR3_GM.sf2";
constexpr double Target = 44100;
constexpr double Level = 16384;  // half of full scale
constexpr double Seconds = 2;

fs::path OutFolder()
{
  return fs::temp_directory_path() / ("zelto-resample-bench-" + std::to_string(::getpid()));
}

bool Run(std::vector<std::string> args)
{
  std::vector<char*> argv;
  for (std::string& a : args)
    argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid;
  if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
    return false;
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void WriteRaw(const fs::path& path, const std::vector<int16_t>& x)
{
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(x.data()), static_cast<std::streamsize>(x.size() * 2));
}

std::vector<int16_t> ReadRaw(const fs::path& path)
{
  std::ifstream in(path, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<int16_t> x(bytes.size() / 2);
  std::memcpy(x.data(), bytes.data(), x.size() * 2);
  return x;
}

// sox on 16-bit mono raw data, without dither: rate with the given quality option.
std::vector<int16_t> Sox(const std::vector<int16_t>& x, double from, const std::string& quality)
{
  const fs::path in = OutFolder() / "sox-in.raw", out = OutFolder() / "sox-out.raw";
  WriteRaw(in, x);
  const std::vector<std::string> raw = {"-t", "raw", "-e", "signed-integer", "-b", "16", "-c", "1"};
  std::vector<std::string> args = {"sox", "-V1", "-D"};
  args.insert(args.end(), raw.begin(), raw.end());
  args.insert(args.end(), {"-r", std::to_string(static_cast<int>(from)), in.string()});
  args.insert(args.end(), raw.begin(), raw.end());
  args.insert(args.end(), {out.string(), "rate", quality, std::to_string(static_cast<int>(Target))});
  if (!Run(args))
    return {};
  return ReadRaw(out);
}

std::vector<int16_t> Ours(const std::vector<int16_t>& x, double from)
{
  const double g = Target / from;
  return zelto::ResampleBandLimited(x.data(), x.size(), g, static_cast<size_t>(std::lround(x.size() * g)) + 5);
}

std::vector<int16_t> SineAt(double rate, double frequency)
{
  std::vector<int16_t> x(static_cast<size_t>(rate * Seconds));
  for (size_t i = 0; i < x.size(); ++i)
    x[i] = static_cast<int16_t>(std::lround(Level * std::sin(2 * std::numbers::pi * frequency * static_cast<double>(i) / rate)));
  return x;
}

// An exponential sweep from f0 to f1 over the length.
std::vector<int16_t> SweepAt(double rate, double f0, double f1)
{
  std::vector<int16_t> x(static_cast<size_t>(rate * Seconds));
  const double k = std::log(f1 / f0);
  for (size_t i = 0; i < x.size(); ++i) {
    const double t = static_cast<double>(i) / rate;
    const double phase = 2 * std::numbers::pi * f0 * Seconds / k * (std::exp(t / Seconds * k) - 1);
    x[i] = static_cast<int16_t>(std::lround(Level * std::sin(phase)));
  }
  return x;
}

// Error of ours against the reference in dB of the reference's power, the ends (a twentieth each)
// left out: neither has input beyond them.
double ErrorDb(const std::vector<int16_t>& ours, const std::vector<int16_t>& reference)
{
  const size_t n = std::min(ours.size(), reference.size()), skip = n / 20;
  double error = 0, power = 0;
  for (size_t i = skip; i + skip < n; ++i) {
    const double d = static_cast<double>(ours[i]) - reference[i];
    error += d * d;
    power += static_cast<double>(reference[i]) * reference[i];
  }
  return 10 * std::log10(std::max(error, 1e-30) / power);
}

// Power above the frequency in dB of the whole signal's power.
double PowerAboveDb(const std::vector<int16_t>& y, double rate, double frequency)
{
  const int n = static_cast<int>(y.size());
  std::vector<float> in(y.begin(), y.end());
  std::vector<fftwf_complex> out(static_cast<size_t>(n / 2 + 1));
  fftwf_plan plan = fftwf_plan_dft_r2c_1d(n, in.data(), out.data(), FFTW_ESTIMATE);
  fftwf_execute(plan);
  fftwf_destroy_plan(plan);
  double above = 0, total = 0;
  for (int k = 1; k <= n / 2; ++k) {
    const double p = static_cast<double>(out[static_cast<size_t>(k)][0]) * out[static_cast<size_t>(k)][0] +
                     static_cast<double>(out[static_cast<size_t>(k)][1]) * out[static_cast<size_t>(k)][1];
    total += p;
    if (k * rate / n > frequency)
      above += p;
  }
  return 10 * std::log10(std::max(above, 1e-30) / total);
}

double RmsDb(const std::vector<int16_t>& y, const std::vector<int16_t>& x)
{
  auto power = [](const std::vector<int16_t>& v) {
    double p = 0;
    for (size_t i = v.size() / 20; i + v.size() / 20 < v.size(); ++i)
      p += static_cast<double>(v[i]) * v[i];
    return p / static_cast<double>(v.size() - v.size() / 10);
  };
  return 10 * std::log10(std::max(power(y), 1e-30) / power(x));
}

// Every FluidR3_GM sample not at 44100 Hz, grouped by rate.
std::map<uint32_t, std::vector<std::vector<int16_t>>> BankSamples()
{
  std::map<uint32_t, std::vector<std::vector<int16_t>>> byRate;
  zelto::TSf2Riff bank(BankPath, true);
  for (const auto& s : bank.AllSamples) {
    if (s->IsRomSample() || s->NumSamples == 0 || s->SampleRate == 0 || s->SampleRate == 44100)
      continue;
    std::vector<int16_t> points(s->NumSamples);
    if (bank.GetRSampleDataWav(s.get(), points.data()))
      byRate[s->SampleRate].push_back(std::move(points));
  }
  return byRate;
}

void OursOverTheBank(benchmark::State& state, const std::map<uint32_t, std::vector<std::vector<int16_t>>>* byRate)
{
  size_t frames = 0;
  for (auto _ : state)
    for (const auto& [rate, samples] : *byRate)
      for (const auto& x : samples) {
        const auto y = Ours(x, rate);
        frames += y.size();
        benchmark::DoNotOptimize(y.data());
      }
  state.counters["frames"] = benchmark::Counter(static_cast<double>(frames) / static_cast<double>(state.iterations()));
}

// sox once per rate, over that rate's samples one after the other (the time of its own start-up
// is in it too, once per rate).
void SoxOverTheBank(benchmark::State& state, const std::vector<std::pair<uint32_t, std::string>>* files)
{
  for (auto _ : state)
    for (const auto& [rate, file] : *files)
      if (!Run({"sox", "-V1", "-D", "-t", "raw", "-e", "signed-integer", "-b", "16", "-c", "1", "-r", std::to_string(rate), file,
                "-t", "raw", "-e", "signed-integer", "-b", "16", "/dev/null", "rate", "44100"}))
        state.SkipWithError("sox failed");
}

}  // namespace

int main(int argc, char** argv)
{
  zelto::TSilentInterface quiet;
  zelto::SetUserInterface(&quiet);
  fs::create_directories(OutFolder());
  if (!Run({"sox", "-V1", "-n", "-n", "trim", "0", "0"})) {
    std::printf("sox is not installed: nothing to compare with\n");
    return 0;
  }

  // Quality, once.
  std::printf("%-16s %-22s %12s %14s %14s\n", "conversion", "signal", "vs sox -v", "ours images", "sox -v images");
  for (const double from : {22050.0, 32000.0, 48000.0}) {
    const std::string name = std::to_string(static_cast<int>(from)) + "->44100";
    const double top = std::min(20000.0, 0.95 * from / 2);
    const std::vector<int16_t> sine = SineAt(from, 1000), sweep = SweepAt(from, 20, top);
    struct TSignal {
      std::string Name;
      const std::vector<int16_t>* X;
    };
    char sweepName[32];
    std::snprintf(sweepName, sizeof sweepName, "sweep 20-%.0f Hz", top);
    for (const TSignal& s : {TSignal{"sine 1 kHz", &sine}, TSignal{sweepName, &sweep}}) {
      const auto ours = Ours(*s.X, from), sox = Sox(*s.X, from, "-v");
      // Raising the rate: what lies above the old Nyquist frequency (images), of the whole output.
      if (from < Target)
        std::printf("%-16s %-22s %9.1f dB %11.1f dB %11.1f dB\n", name.c_str(), s.Name.c_str(), ErrorDb(ours, sox),
                    PowerAboveDb(ours, Target, from / 2), PowerAboveDb(sox, Target, from / 2));
      else
        std::printf("%-16s %-22s %9.1f dB\n", name.c_str(), s.Name.c_str(), ErrorDb(ours, sox));
    }
    if (from > Target) {
      // What lies between the two Nyquist frequencies must not come back: its level after resampling.
      const auto high = SweepAt(from, Target / 2, 0.999 * from / 2);
      std::printf("%-16s %-22s %12s %11.1f dB %11.1f dB   (alias: output level over input level)\n", name.c_str(),
                  "sweep 22050-23976 Hz", "", RmsDb(Ours(high, from), high), RmsDb(Sox(high, from, "-v"), high));
    }
  }

  if (!fs::exists(BankPath)) {
    std::printf("%s is not installed: no speed comparison\n", BankPath);
    fs::remove_all(OutFolder());
    return 0;
  }
  const auto byRate = BankSamples();
  std::vector<std::pair<uint32_t, std::string>> files;
  size_t samples = 0, frames = 0;
  for (const auto& [rate, list] : byRate) {
    std::vector<int16_t> all;
    for (const auto& x : list)
      all.insert(all.end(), x.begin(), x.end());
    const fs::path file = OutFolder() / ("rate-" + std::to_string(rate) + ".raw");
    WriteRaw(file, all);
    files.emplace_back(rate, file.string());
    samples += list.size();
    frames += all.size();
  }
  benchmark::RegisterBenchmark("Ours/FluidR3_GM", OursOverTheBank, &byRate)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(3)->ReportAggregatesOnly(true);
  benchmark::RegisterBenchmark("Sox/FluidR3_GM", SoxOverTheBank, &files)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(3)->ReportAggregatesOnly(true);
  benchmark::Initialize(&argc, argv);
  zelto::bench::TRatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const double ours = reporter.Medians["Ours/FluidR3_GM"], sox = reporter.Medians["Sox/FluidR3_GM"];
  std::printf("\nFluidR3_GM.sf2: %zu samples at %zu other rates, %zu frames, to 44100 Hz\n", samples, byRate.size(), frames);
  if (sox > 0)
    std::printf("ours %.0f ms, sox rate (default quality) %.0f ms: ours / sox = %.2f\n", ours, sox, ours / sox);
  benchmark::Shutdown();
  fs::remove_all(OutFolder());
  return 0;
}
