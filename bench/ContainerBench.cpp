// The compressed container against the wavpack program (hybrid, at the container's mean bit rate) and
// flac -8 (lossless) on the same sample data: sizes and errors once, and the time of a compressed save
// against one wavpack pass over the data, measured in the same run.
#include "BenchSupport.h"
#include "Sf2Riff.h"
#include "Sfqp.h"
#include "UserInterface.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {
namespace fs = std::filesystem;

const char* const BankPath = "/usr/share/sounds/sf2/FluidR3_GM.sf2";

fs::path OutFolder()
{
  return fs::temp_directory_path() / ("zelto-container-bench-" + std::to_string(::getpid()));
}

// Answers the save dialog with the name given and shows nothing.
class TBenchInterface final : public zelto::TUserInterface {
public:
  void ShowMessage(zelto::TMessageKind, const std::string&) override {}
  zelto::TModalResult Ask(zelto::TMessageKind, const std::string&, unsigned) override { return zelto::mrNo; }
  bool ChooseFile(std::string&, const std::string&, const std::string&, const std::string&, bool, const std::string&,
                  const std::string&) override
  {
    return true;
  }
  void ProgressBegin(const std::string&, int64_t) override {}
  bool ProgressStep(int64_t) override { return true; }
  void ProgressEnd() override {}
};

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

double CpuSeconds()
{
  rusage self{}, children{};
  getrusage(RUSAGE_SELF, &self);
  getrusage(RUSAGE_CHILDREN, &children);
  auto s = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; };
  return s(self.ru_utime) + s(self.ru_stime) + s(children.ru_utime) + s(children.ru_stime);
}

// Every sample's points, one after the other.
std::vector<int16_t> AllPoints(zelto::TSf2Riff& bank, std::vector<size_t>* starts = nullptr)
{
  std::vector<int16_t> points;
  for (const auto& s : bank.AllSamples) {
    if (starts)
      starts->push_back(points.size());
    if (s->IsRomSample() || s->NumSamples == 0)
      continue;
    const size_t at = points.size();
    points.resize(at + s->NumSamples);
    if (!bank.GetRSampleDataWav(s.get(), points.data() + at))
      std::fill(points.begin() + static_cast<std::ptrdiff_t>(at), points.end(), 0);
  }
  return points;
}

void WriteWav(const std::string& path, const std::vector<int16_t>& points)
{
  std::ofstream out(path, std::ios::binary);
  auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  const auto bytes = static_cast<uint32_t>(points.size() * 2);
  out.write("RIFF", 4);
  u32(36 + bytes);
  out.write("WAVEfmt ", 8);
  u32(16);
  u16(1);
  u16(1);
  u32(44100);
  u32(88200);
  u16(2);
  u16(16);
  out.write("data", 4);
  u32(bytes);
  out.write(reinterpret_cast<const char*>(points.data()), bytes);
}

std::vector<int16_t> ReadRaw(const std::string& path)
{
  std::ifstream in(path, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<int16_t> points(bytes.size() / 2);
  std::memcpy(points.data(), bytes.data(), points.size() * 2);
  return points;
}

struct TResult {
  uint64_t Bytes = 0;
  double BitsPerPoint = 0;
  double Mse = 0;
  double SnrDb = 0;  // signal power over error power
  int MaxError = 0;
};

// How far the unpacked points lie from the original ones.
void Compare(const std::vector<int16_t>& original, const std::vector<int16_t>& unpacked, TResult& r)
{
  double sum = 0, signal = 0;
  int most = 0;
  const size_t n = std::min(original.size(), unpacked.size());
  for (size_t i = 0; i < n; ++i) {
    const double d = static_cast<double>(original[i]) - unpacked[i];
    sum += d * d;
    signal += static_cast<double>(original[i]) * original[i];
    most = std::max(most, std::abs(static_cast<int>(original[i]) - unpacked[i]));
  }
  r.Mse = n ? sum / static_cast<double>(n) : 0;
  r.SnrDb = sum > 0 ? 10 * std::log10(signal / sum) : 0;
  r.MaxError = most;
}

int SaveContainer(const std::string& target, zelto::TQPQuality quality)
{
  zelto::TSf2Riff bank(BankPath, true);
  zelto::TWriteFile options;
  options.aFileName = target;
  options.asQP = true;
  options.Quality = quality;
  options.batchMode = true;
  return bank.WriteSoundFont(options);
}

// The container's sample data: its size and the error of its unpacked points against the original.
TResult Measure(const std::string& container, const std::vector<int16_t>& original)
{
  zelto::TSf2Riff bank(container, false);
  std::vector<int16_t> unpacked;
  TResult r;
  for (const auto& s : bank.AllSamples) {
    r.Bytes += s->QPSize;
    std::vector<int16_t> points;
    std::string reason;
    if (!zelto::UnpackQPSample(bank, s.get(), points, reason))
      points.assign(s->NumSamples, 0);
    unpacked.insert(unpacked.end(), points.begin(), points.end());
  }
  r.BitsPerPoint = 8.0 * static_cast<double>(r.Bytes) / static_cast<double>(original.size());
  Compare(original, unpacked, r);
  return r;
}

std::string Bits(double bits)
{
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", bits);
  return text;
}

void ContainerSave(benchmark::State& state, zelto::TQPQuality quality)
{
  const std::string target = (OutFolder() / "bench.sfqp").string();
  const double cpu0 = CpuSeconds();
  for (auto _ : state) {
    if (SaveContainer(target, quality) != zelto::wrWritten)
      state.SkipWithError("save failed");
    state.PauseTiming();
    fs::remove(target);
    state.ResumeTiming();
  }
  state.counters["cpu_s"] = benchmark::Counter((CpuSeconds() - cpu0) / static_cast<double>(state.iterations()));
}

void WavpackPass(benchmark::State& state, std::string bits)
{
  const std::string wav = (OutFolder() / "all.wav").string(), wv = (OutFolder() / "pass.wv").string();
  for (auto _ : state) {
    if (!Run({"wavpack", "-q", "-y", "-hh", "-b" + bits, wav, "-o", wv}))
      state.SkipWithError("wavpack failed");
    state.PauseTiming();
    fs::remove(wv);
    state.ResumeTiming();
  }
}

}  // namespace

int main(int argc, char** argv)
{
  TBenchInterface quiet;
  zelto::SetUserInterface(&quiet);
  if (!fs::exists(BankPath)) {
    std::printf("%s is not installed: nothing to measure\n", BankPath);
    return 0;
  }
  fs::create_directories(OutFolder());
  const fs::path dir = OutFolder();
  std::vector<int16_t> original;
  {
    zelto::TSf2Riff bank(BankPath, true);
    original = AllPoints(bank);
  }
  WriteWav((dir / "all.wav").string(), original);

  // Sizes and errors, once: ours at both qualities, wavpack at the same mean bit rate, flac -8.
  std::map<std::string, TResult> results;
  std::map<std::string, std::string> rates;
  for (auto [name, quality] : {std::pair{"High", zelto::qpHigh}, std::pair{"Medium", zelto::qpMedium}}) {
    const std::string target = (dir / (std::string(name) + ".sfqp")).string();
    if (SaveContainer(target, quality) != zelto::wrWritten) {
      std::printf("saving the container failed\n");
      return 1;
    }
    results[std::string("container ") + name] = Measure(target, original);
    const std::string bits = Bits(results[std::string("container ") + name].BitsPerPoint);
    rates[name] = bits;
    const std::string wv = (dir / (std::string(name) + ".wv")).string(), raw = (dir / (std::string(name) + ".raw")).string();
    Run({"wavpack", "-q", "-y", "-hh", "-b" + bits, (dir / "all.wav").string(), "-o", wv});
    Run({"wvunpack", "-q", "-y", "--raw", wv, "-o", raw});
    TResult w;
    w.Bytes = fs::exists(wv) ? fs::file_size(wv) : 0;
    w.BitsPerPoint = 8.0 * static_cast<double>(w.Bytes) / static_cast<double>(original.size());
    Compare(original, ReadRaw(raw), w);
    results[std::string("wavpack -hh -b") + bits] = w;
  }
  const std::string flac = (dir / "all.flac").string();
  Run({"flac", "-s", "-f", "-8", (dir / "all.wav").string(), "-o", flac});
  TResult f;
  f.Bytes = fs::exists(flac) ? fs::file_size(flac) : 0;
  f.BitsPerPoint = 8.0 * static_cast<double>(f.Bytes) / static_cast<double>(original.size());
  results["flac -8 (lossless)"] = f;

  benchmark::RegisterBenchmark("ContainerSave/High", ContainerSave, zelto::qpHigh)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(3)->ReportAggregatesOnly(true);
  benchmark::RegisterBenchmark("ContainerSave/Medium", ContainerSave, zelto::qpMedium)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(3)->ReportAggregatesOnly(true);
  benchmark::RegisterBenchmark("WavpackPass/High", WavpackPass, rates["High"])->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(3)->ReportAggregatesOnly(true);
  benchmark::RegisterBenchmark("WavpackPass/Medium", WavpackPass, rates["Medium"])->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(3)->ReportAggregatesOnly(true);
  benchmark::Initialize(&argc, argv);
  zelto::bench::TRatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);

  std::printf("\nFluidR3_GM.sf2 sample data: %zu points (%zu bytes raw), %u cores\n", original.size(), original.size() * 2,
              std::thread::hardware_concurrency());
  std::printf("%-28s %12s %10s %8s %12s %8s %8s\n", "coder", "bytes", "of raw", "bits/pt", "MSE", "SNR dB", "max err");
  for (const auto& [name, r] : results)
    std::printf("%-28s %12llu %9.1f%% %8.2f %12.2f %8.2f %8d\n", name.c_str(), static_cast<unsigned long long>(r.Bytes),
                100.0 * static_cast<double>(r.Bytes) / (2.0 * static_cast<double>(original.size())), r.BitsPerPoint, r.Mse,
                r.SnrDb, r.MaxError);
  std::printf("\n%-10s %14s %16s %18s\n", "quality", "save (ms)", "wavpack (ms)", "save / wavpack");
  for (const char* q : {"High", "Medium"}) {
    const double save = reporter.Medians[std::string("ContainerSave/") + q];
    const double pass = reporter.Medians[std::string("WavpackPass/") + q];
    if (pass > 0)
      std::printf("%-10s %14.0f %16.0f %17.2fx\n", q, save, pass, save / pass);
  }
  benchmark::Shutdown();
  fs::remove_all(dir);
  return 0;
}
