// Pitch analysis on the samples of real banks: how often the detected key is the bank's root key.
#include "DspFixture.h"
#include "GenCatalogue.h"
#include "PitchAnalysis.h"
#include "Recorders.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

using namespace zelto;
using namespace zelto::test;

namespace {

const char* const GmBank = "/usr/share/sounds/sf2/FluidR3_GM.sf2";
const char* const GsBank = "/usr/share/sounds/sf2/FluidR3_GS.sf2";

// The key the bank plays a sample at: the first split's overriding root key that plays it, else the
// sample's own.
int BankRootKey(const TSf2Riff& bank, RSampleData sample)
{
  for (const auto& inst : bank.AllInsts)
    for (size_t s = 1; s < inst->SplitIGENs.size(); ++s)
      if (uint16_t key = 0; inst->SplitIGENs[s].iSampleData == sample &&
                            inst->SplitIGENs[s].GetIGEN(genOverridingRootKey, key, &inst->SplitIGENs[0]) && key < 128)
        return key;
  return sample->OriginalKey;
}

// Samples of melodic presets (banks below 128) that no drum kit uses.
std::vector<RSampleData> PitchedSamples(const TSf2Riff& bank)
{
  std::set<RSampleData> melodic, drums;
  for (const auto& p : bank.AllPresets)
    for (const RPresetLayersData& layer : p->Layers)
      if (layer.instData)
        for (const RInstGenData& split : layer.instData->SplitIGENs)
          if (split.iSampleData)
            (p->Bank == 128 ? drums : melodic).insert(split.iSampleData);
  std::vector<RSampleData> list;
  for (const auto& s : bank.AllSamples)
    if (melodic.count(s.get()) && !drums.count(s.get()))
      list.push_back(s.get());
  return list;
}

struct TScore {
  int Samples = 0, SameKey = 0, NearKey = 0, Analysed = 0;
  std::vector<std::string> Misses;  // "name: bank key -> detected key"
};

TScore Score(TSf2Riff& bank, const std::vector<RSampleData>& samples)
{
  TScore score;
  for (RSampleData s : samples) {
    const TPitchAnalysis a = CalcFFT(bank, s, -1);
    ++score.Samples;
    score.Analysed += a.Found() ? 1 : 0;
    const int key = BankRootKey(bank, s);
    score.SameKey += a.Found() && a.FFTRootKey == key ? 1 : 0;
    score.NearKey += a.Found() && std::abs(a.FFTRootKey - key) <= 1 ? 1 : 0;
    if (!a.Found() || a.FFTRootKey != key)
      score.Misses.push_back(s->SName.str() + ": " + std::to_string(key) + " -> " +
                             (a.Found() ? std::to_string(a.FFTRootKey) : std::string("none")));
  }
  return score;
}

double Percent(const TScore& s)
{
  return s.Samples ? 100.0 * s.SameKey / s.Samples : 0;
}

void PrintScore(const char* bank, const TScore& s)
{
  std::printf("%s: %d of %d samples (%.1f %%) detected at their root key, %d (%.1f %%) within one semitone; %d "
              "analysed\n",
              bank, s.SameKey, s.Samples, Percent(s), s.NearKey, s.Samples ? 100.0 * s.NearKey / s.Samples : 0,
              s.Analysed);
  for (const std::string& miss : s.Misses)
    std::printf("  miss %s\n", miss.c_str());
}

}  // namespace

TEST(RealBankPitch, DetectedKeyIsTheRootKeyOfPitchedSamples)
{
  if (!std::filesystem::exists(GmBank))
    GTEST_SKIP() << GmBank << " is not installed";
  TRecordingInterface ui;
  auto bank = std::make_unique<TSf2Riff>(GmBank, true);
  const std::vector<RSampleData> pitched = PitchedSamples(*bank);
  ASSERT_GE(pitched.size(), 200u);
  // 200 samples spread evenly over the pitched ones.
  std::vector<RSampleData> chosen;
  // ZELTO_ALL_PITCHED=1 scores every pitched sample instead.
  const size_t want = std::getenv("ZELTO_ALL_PITCHED") ? pitched.size() : 200;
  for (size_t i = 0; i < want; ++i)
    chosen.push_back(pitched[i * pitched.size() / want]);
  const TScore score = Score(*bank, chosen);
  PrintScore("FluidR3_GM (pitched)", score);
  RecordProperty("GmPercent", std::to_string(Percent(score)));
  // 90.0 % here (the misses are mostly the bank's conventions: piccolo an octave down, organs with
  // a sub-octave, harmonics); the margin absorbs other FFT libraries' rounding.
  EXPECT_GE(Percent(score), 88);
}

// The GS bank holds sound effects (wind, thunder, a gun ...): their root keys name no pitch, so the
// figure is only printed.
TEST(RealBankPitch, SoundEffectsBankForTheRecord)
{
  if (!std::filesystem::exists(GsBank))
    GTEST_SKIP() << GsBank << " is not installed";
  TRecordingInterface ui;
  auto bank = std::make_unique<TSf2Riff>(GsBank, true);
  std::vector<RSampleData> all;
  for (const auto& s : bank->AllSamples)
    all.push_back(s.get());
  const TScore score = Score(*bank, all);
  PrintScore("FluidR3_GS", score);
  EXPECT_EQ(score.Analysed, score.Samples);
}
