// The band-limited resampler: frame counts, gain, accuracy against the ideal signal, alias rejection.
#include "DspFixture.h"
#include "Resampler.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace zelto;
using namespace zelto::test;

namespace {

double Db(double ratio)
{
  return 20 * std::log10(ratio);
}

// The error of y against the ideal sine at the output rate, relative to the sine, over the middle
// (the filter has no input beyond the ends).
double ErrorDb(const std::vector<int16_t>& y, double frequency, double rate, double amplitude)
{
  const size_t skip = y.size() / 10;
  double error = 0, signal = 0;
  for (size_t i = skip; i < y.size() - skip; ++i) {
    const double ideal = amplitude * std::sin(2 * std::numbers::pi * frequency * i / rate);
    error += (y[i] - ideal) * (y[i] - ideal);
    signal += ideal * ideal;
  }
  return 10 * std::log10(error / signal);
}

}  // namespace

TEST(Resampler, FrameCountsEndWhereTheInputEnds)
{
  struct TCase {
    double G;
    size_t Expected;
  };
  const std::vector<int16_t> x(10000, 100);
  const TCase cases[] = {
      {2.0, 19998},                      // 22050 -> 44100: about doubled
      {std::exp2(-1.0 / 12), 9438},      // one semitone up: fewer than round(10000 g) + 5 = 9444
      {44100.0 / 48000, 9187},
      {48000.0 / 32000, 14999},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.G);
    const size_t limit = static_cast<size_t>(std::lround(10000 * c.G)) + 5;
    const auto y = ResampleBandLimited(x.data(), x.size(), c.G, limit);
    EXPECT_EQ(y.size(), c.Expected);
    EXPECT_EQ(y.front(), x.front());
    EXPECT_EQ(ResampleBandLimited(x.data(), x.size(), c.G, 100).size(), 100u) << "the limit holds";
  }
  EXPECT_TRUE(ResampleBandLimited(x.data(), 0, 2.0, 10).empty());
  EXPECT_TRUE(ResampleBandLimited(x.data(), x.size(), 0.0, 10).empty());
  EXPECT_TRUE(ResampleBandLimited(x.data(), x.size(), std::numeric_limits<double>::quiet_NaN(), 10).empty());
  EXPECT_EQ(ResampleBandLimited(x.data(), 1, 2.0, 10).size(), 1u);
}

TEST(Resampler, KeepsLevelAndWaveformUpAndDown)
{
  struct TCase {
    double From;
    double To;
    double Frequency;
  };
  const TCase cases[] = {
      {22050, 44100, 1000}, {32000, 44100, 1000}, {48000, 44100, 1000}, {96000, 44100, 440}, {44100, 48000, 5000},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.From) + " -> " + std::to_string(c.To));
    const auto x = Sine(c.Frequency, c.From, static_cast<size_t>(c.From / 2));
    const double g = c.To / c.From;
    const auto y = ResampleBandLimited(x.data(), x.size(), g, x.size() * 3);
    const double levelChange = Db(Rms(y, y.size() / 10, y.size() * 9 / 10) / Rms(x, x.size() / 10, x.size() * 9 / 10));
    EXPECT_NEAR(levelChange, 0, 0.05);
    EXPECT_LT(ErrorDb(y, c.Frequency, c.To, 16000), -60);
  }
}

TEST(Resampler, RejectsWhatLiesAboveTheNewNyquistFrequency)
{
  // Halving the rate and more: the filter follows the new Nyquist frequency (without that the tones
  // would fold back at full level).
  struct TCase {
    double From;
    double Frequency;
    double MaxDb;
  };
  const TCase cases[] = {{96000, 30000, -60}, {96000, 40000, -60}, {88200, 35000, -60}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Frequency);
    const auto x = Sine(c.Frequency, c.From, static_cast<size_t>(c.From / 2));
    const auto y = ResampleBandLimited(x.data(), x.size(), 44100 / c.From, x.size());
    EXPECT_LT(Db(Rms(y, y.size() / 10, y.size() * 9 / 10) / Rms(x, 0, x.size())), c.MaxDb);
  }
}
