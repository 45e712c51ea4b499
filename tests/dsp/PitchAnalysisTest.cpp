// Pitch analysis: analysis length, the peak of a pure tone, the lower-partial rule, and the texts.
#include "DspFixture.h"
#include "DspTexts.h"
#include "GenCatalogue.h"
#include "PitchAnalysis.h"
#include "Recorders.h"

#include <gtest/gtest.h>

using namespace zelto;
using namespace zelto::test;

TEST(PitchAnalysis, AnalysisLengthIsTheLargestPowerOfTwoWithinTheFrames)
{
  const std::pair<size_t, int> cases[] = {{1000, 512}, {200000, 131072}, {131072, 131072}, {65537, 65536},
                                          {32, 32},    {31, 0},          {0, 0}};
  for (const auto& [frames, length] : cases)
    EXPECT_EQ(AnalysisLength(frames), length) << frames;
}

TEST(PitchAnalysis, PureToneGivesItsKeyAndCorrection)
{
  struct TCase {
    double Frequency;
    size_t Frames;
    int32_t Bin;
    int Key;
    int Correction;
  };
  const TCase cases[] = {
      {440, 65536, 654, 69, 0},         // 440.1 Hz
      {440 * std::exp2(0.3 / 12), 131072, 1331, 69, -30},  // 30 cents sharp
      {261.63, 100000, 389, 60, 0},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Frequency);
    const auto x = Sine(c.Frequency, 44100, c.Frames);
    const TPitchAnalysis a = AnalysePitch(x.data(), x.size(), 44100, -1);
    EXPECT_EQ(a.FSize, AnalysisLength(c.Frames) / 2);
    EXPECT_EQ(a.FMax1_I, c.Bin);
    EXPECT_NEAR(a.FFTFreq, c.Frequency, 44100.0 / 2 / a.FSize / 2);
    EXPECT_EQ(a.FFTRootKey, c.Key);
    EXPECT_NEAR(a.FFTCorr, c.Correction, 1);
    EXPECT_EQ(a.Spectrum.size(), static_cast<size_t>(a.FSize) + 1);
  }
  const auto x = Sine(440, 44100, 65536);
  const TPitchAnalysis given = AnalysePitch(x.data(), x.size(), 44100, 50);
  EXPECT_EQ(given.FFTRootKey, 50) << "a given key is kept";
  EXPECT_EQ(given.FFTCorr, 0);
}

TEST(PitchAnalysis, AStrongLowerPartialIsTakenAsTheFundamental)
{
  // A tone at 0.6 of the level of its octave (both on a bin, so that their areas compare as their
  // levels do): the octave is the largest peak, the lower one wins.
  const double f = 163 * 44100.0 / 32768;  // 219.4 Hz
  std::vector<int16_t> x(32768);
  for (size_t i = 0; i < x.size(); ++i)
    x[i] = static_cast<int16_t>(9000 * std::sin(2 * std::numbers::pi * f * i / 44100) +
                                15000 * std::sin(2 * std::numbers::pi * 2 * f * i / 44100));
  const TPitchAnalysis a = AnalysePitch(x.data(), x.size(), 44100, -1);
  EXPECT_EQ(a.FMax1_I, 163);
  EXPECT_EQ(a.FFTRootKey, 57);
  EXPECT_EQ(a.FMax2_I, 163) << "the second peak is where the first one now is";

  // At a third of the level the octave stays the strongest peak, but the waveform repeats at the
  // lower tone's period, and that is the fundamental.
  for (size_t i = 0; i < x.size(); ++i)
    x[i] = static_cast<int16_t>(5000 * std::sin(2 * std::numbers::pi * f * i / 44100) +
                                15000 * std::sin(2 * std::numbers::pi * 2 * f * i / 44100));
  const TPitchAnalysis b = AnalysePitch(x.data(), x.size(), 44100, -1);
  EXPECT_EQ(b.FMax1_I, 326);
  EXPECT_NEAR(b.FFTFreq, f, 0.1);
}

TEST(PitchAnalysis, HarmonicsWithoutTheirFundamentalAndShortLoops)
{
  // Partials 2 to 5 of 110 Hz, the fourth the strongest: the spectrum's peak is 440 Hz, the pitch 110 Hz.
  std::vector<int16_t> x(44100);
  for (size_t i = 0; i < x.size(); ++i) {
    double v = 0;
    for (int h = 2; h <= 5; ++h)
      v += (h == 4 ? 9000 : 3000) * std::sin(2 * std::numbers::pi * 110 * h * i / 44100);
    x[i] = static_cast<int16_t>(v);
  }
  const TPitchAnalysis a = AnalysePitch(x.data(), x.size(), 44100, -1);
  EXPECT_NEAR(a.FMax1_I * 44100.0 / 2 / a.FSize, 440, 1);
  EXPECT_EQ(a.FFTRootKey, 45);

  // One period of 880 Hz (about 50 frames) looped: too short for the spectrum to tell, the loop plays it.
  const auto cycle = Sine(882, 44100, 150);
  const TPitchAnalysis looped = AnalysePitch(cycle.data(), cycle.size(), 44100, -1, 50, 150);
  EXPECT_EQ(looped.FSize, 64);
  EXPECT_EQ(looped.FFTRootKey, 81);
  EXPECT_NEAR(looped.FFTFreq, 882, 2);
}

TEST(PitchAnalysis, ShortSilentAndMissingSamplesAreNotAnalysed)
{
  TRecordingInterface ui;
  const std::vector<int16_t> quiet(4096, 0), tiny = Sine(440, 44100, 31);
  EXPECT_EQ(AnalysePitch(quiet.data(), quiet.size(), 44100, -1).FSize, 0);
  EXPECT_EQ(AnalysePitch(tiny.data(), tiny.size(), 44100, -1).FSize, 0);
  EXPECT_EQ(PitchAnalysisText(TPitchAnalysis{}), dsptext::PitchNotFound);

  TSampleSpec tone{Sine(440, 22050, 5000), 22050};
  TSampleSpec noRate{Sine(440, 22050, 5000), 0};
  auto bank = Load(BankOf({tone, noRate}));
  const TPitchAnalysis a = CalcFFT(*bank, bank->GetRSampleData(0), -1);
  EXPECT_EQ(a.FSize, 2048);
  EXPECT_EQ(a.FFTRootKey, 69);
  EXPECT_TRUE(bank->GetRSampleData(0)->Wave.empty()) << "the analysis leaves no cache behind";
  EXPECT_EQ(CalcFFT(*bank, bank->GetRSampleData(1), -1).FSize, 0);
  EXPECT_EQ(CalcFFT(*bank, nullptr, -1).FSize, 0);
  EXPECT_TRUE(ui.Messages.empty());
}

TEST(PitchAnalysis, TextAndTakingOverTheResult)
{
  const int saved = MiddleCSetting.load();
  TPitchAnalysis a;
  a.FFTFreq = 440.1f;
  a.FFTRootKey = 69;
  a.FFTCorr = -150;
  MiddleCSetting = mcC3;
  EXPECT_EQ(PitchAnalysisText(a), "69 (A3=440.0Hz) + Correction -150 cent");
  MiddleCSetting = mcC5;
  EXPECT_EQ(PitchAnalysisText(a), "69 (A5=440.0Hz) + Correction -150 cent");
  MiddleCSetting = saved;
  RSampleData0bj header;
  SetRootAndCorrection(a, header);
  EXPECT_EQ(header.OriginalKey, 69);
  EXPECT_EQ(header.Correction, -128);
  EXPECT_NEAR(NoteFrequency(0), 8.176, 0.001);
  EXPECT_DOUBLE_EQ(NoteFrequency(69), 440);
}
