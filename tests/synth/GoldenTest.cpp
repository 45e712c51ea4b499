// Golden renders: small banks built in code rendered through voices, mix and reverb, compared with
// stored 16-bit WAV files within a small tolerance. ZELTO_GOLDEN=1 writes the files anew.
#include "SynthFixtures.h"
#include "WavWriter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

using namespace zelto;
using namespace zelto::test;

namespace {

std::string GoldenFile(const std::string& name)
{
  const char* root = std::getenv("ZELTO_SOURCE_DIR");
  return (std::filesystem::path(root ? root : ".") / "tests" / "golden" / "synth" / (name + ".wav")).string();
}

// A tone of four harmonics (441 Hz, looped over ten periods) and a decaying noise burst.
std::unique_ptr<TSf2Riff> GoldenBank()
{
  Sf2Builder b;
  std::vector<int16_t> tone(3000);
  for (size_t i = 0; i < tone.size(); ++i) {
    const double x = 2 * M_PI * static_cast<double>(i) / 100;
    tone[i] = static_cast<int16_t>(std::lround(9000 * std::sin(x) + 4000 * std::sin(2 * x) + 2000 * std::sin(3 * x) +
                                               1000 * std::sin(5 * x)));
  }
  std::vector<int16_t> noise(8000);
  uint32_t seed = 99;
  for (size_t i = 0; i < noise.size(); ++i) {
    seed = seed * 1664525u + 1013904223u;
    noise[i] = static_cast<int16_t>(std::lround((static_cast<double>(seed >> 8) / (1 << 24) * 2 - 1) * 20000 *
                                                std::exp(-static_cast<double>(i) / 1500)));
  }
  TBSample t;
  t.Name = "Tone";
  t.Start = b.AddPoints(tone);
  t.End = t.Start + 3000;
  t.StartLoop = t.Start + 1000;
  t.EndLoop = t.Start + 2000;
  t.Key = 69;
  b.Samples.push_back(t);
  TBSample n;
  n.Name = "Burst";
  n.Start = b.AddPoints(noise);
  n.End = n.Start + 8000;
  n.StartLoop = n.Start;
  n.EndLoop = n.End;
  n.Key = 60;
  b.Samples.push_back(n);
  const TBZone low{{{43, Range(0, 59)},  {54, 1},   {6, 25},  {23, Amount(Tc(0.05))}, {11, 2400}, {8, 5500},
                    {9, 100},            {26, Amount(Tc(0.03))}, {28, Amount(Tc(0.2))}, {29, 600},
                    {34, Amount(Tc(0.02))}, {36, Amount(Tc(0.3))}, {37, 60}, {38, Amount(Tc(0.15))},
                    {17, Amount(-300)},  {53, 0}},
                   {}};
  const TBZone high{{{43, Range(60, 127)}, {54, 3},  {13, 60}, {5, 20}, {22, 500}, {8, 9000},
                     {34, Amount(Tc(0.1))}, {38, Amount(Tc(0.1))}, {17, 300}, {53, 0}},
                    {{0x0081, 8, -1200}}};  // the mod wheel closes the filter
  const TBZone burst{{{44, Range(100, 127)}, {48, 60}, {38, Amount(Tc(0.05))}, {53, 1}}, {}};
  b.Instruments.push_back({"Golden", {{{{15, 0}}, {}}, low, high, burst}});
  b.Presets.push_back({"Golden", 0, 0, {{{{15, 0}}, {}}, {{{41, 0}, {52, 7}}, {}}}});
  return Load(b);
}

struct TGoldenCase {
  std::string Name;
  std::vector<int> Keys;
  int Velocity;
  double Hold, Tail;
  TInterpolation Interpolation;
  int Reverb;
};

}  // namespace

TEST(Golden, RendersMatchTheStoredFiles)
{
  auto bank = GoldenBank();
  std::vector<TGoldenCase> cases = {
      {"chord-normal", {48, 64, 67}, 110, 0.25, 0.15, ipNormal, -1},
      {"chord-better", {48, 64, 67}, 110, 0.25, 0.15, ipBetter, -1},
  };
  for (int program = 0; program < NumReverbPrograms; ++program) {
    std::string name = ReverbProgramNames[program];
    for (char& c : name)
      c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    cases.push_back({"reverb-" + name, {55, 72}, 120, 0.06, 0.25, ipNormal, program});
  }
  const bool regenerate = std::getenv("ZELTO_GOLDEN") && std::string(std::getenv("ZELTO_GOLDEN")) == "1";
  for (const TGoldenCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TNoteRenderJob job;
    job.Preset = FirstPreset(*bank);
    job.Keys = c.Keys;
    job.Velocity = c.Velocity;
    job.HoldSeconds = c.Hold;
    job.TailSeconds = c.Tail;
    job.Interpolation = c.Interpolation;
    job.ReverbProgram = c.Reverb;
    job.BlockLength = 441;
    std::vector<int16_t> frames;
    ASSERT_TRUE(RenderNotes(job, frames));
    const std::string file = GoldenFile(c.Name);
    if (regenerate) {
      ASSERT_TRUE(WriteWav16Stereo(file, frames.data(), frames.size() / 2, 44100)) << file;
      continue;
    }
    std::vector<int16_t> golden;
    uint32_t rate = 0;
    ASSERT_TRUE(ReadWav16Stereo(file, golden, rate)) << file << " (ZELTO_GOLDEN=1 writes it)";
    EXPECT_EQ(rate, 44100u);
    ASSERT_EQ(frames.size(), golden.size());
    int worst = 0;
    double square = 0, peak = 0;
    for (size_t i = 0; i < frames.size(); ++i) {
      const int d = std::abs(frames[i] - golden[i]);
      worst = std::max(worst, d);
      square += static_cast<double>(d) * d;
      peak = std::max(peak, std::fabs(static_cast<double>(golden[i])));
    }
    EXPECT_LE(worst, 2) << "largest difference in 16-bit steps";
    EXPECT_LE(std::sqrt(square / static_cast<double>(frames.size())), 0.5) << "RMS difference";
    EXPECT_GT(peak, 1000) << "the golden render is not silent";
  }
}
