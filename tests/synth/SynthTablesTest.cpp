// The shared tables: envelope curves, LFO sine, the band-limited filter and the low-pass coefficients.
#include "NoteEngine.h"
#include "SignalAnalysis.h"
#include "SynthTables.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>

using namespace zelto;

TEST(SynthTables, DecayCurveFallsExponentiallyThenStraightToSilence)
{
  const TSynthTables& t = SynthTables();
  EXPECT_EQ(t.DecayCurve[0], 1.0f);
  EXPECT_FLOAT_EQ(t.DecayCurve[100], static_cast<float>(std::exp(-0.8)));
  EXPECT_FLOAT_EQ(t.DecayCurve[662], static_cast<float>(std::exp(-0.008 * 662)));
  EXPECT_LT(t.DecayCurve[663], 0.005f);
  // The straight part: equal steps down to zero, which it reaches at DecayZeroIndex.
  const float step = t.DecayCurve[700] - t.DecayCurve[701];
  EXPECT_NEAR(t.DecayCurve[900] - t.DecayCurve[901], step, 1e-7);
  EXPECT_NEAR(t.DecayZeroIndex, 1084, 2);
  EXPECT_GT(t.DecayCurve[static_cast<size_t>(t.DecayZeroIndex - 1)], 0.0f);
  for (int i = t.DecayZeroIndex; i < DecayCurveSize; ++i)
    ASSERT_EQ(t.DecayCurve[static_cast<size_t>(i)], 0.0f) << i;
}

TEST(SynthTables, AttackCurveRisesAlongItsPolynomial)
{
  const TSynthTables& t = SynthTables();
  EXPECT_EQ(t.AttackCurve[0], 0.0f);
  EXPECT_NEAR(t.AttackCurve[125], 0.217, 0.001);
  EXPECT_NEAR(t.AttackCurve[250], 0.607, 0.001);
  EXPECT_NEAR(t.AttackCurve[375], 0.922, 0.001);
  EXPECT_EQ(t.AttackCurve[498], 1.0f);
  for (int i = 1; i < AttackCurveSize; ++i)
    ASSERT_GE(t.AttackCurve[static_cast<size_t>(i)], t.AttackCurve[static_cast<size_t>(i - 1)]) << i;
}

TEST(SynthTables, BandLimitedFilterHasThePublishedShapeAndUnityGain)
{
  const TSynthTables& t = SynthTables();
  EXPECT_EQ(t.BlImpulse[0], 32767);
  EXPECT_EQ(t.BlImpulse[1], 32766);
  EXPECT_EQ(t.BlImpulse[2], 32764);
  EXPECT_EQ(t.BlImpulse[3], 32760);
  for (int i = 0; i + 1 < BlWingLength; ++i)
    ASSERT_EQ(t.BlImpulseDiff[static_cast<size_t>(i)], t.BlImpulse[static_cast<size_t>(i) + 1] - t.BlImpulse[static_cast<size_t>(i)]);
  // The taps one zero crossing apart, scaled, sum to unity gain.
  double sum = t.BlImpulse[0];
  for (int i = BlPhasesPerZero; i < BlWingLength; i += BlPhasesPerZero)
    sum += 2.0 * t.BlImpulse[static_cast<size_t>(i)];
  EXPECT_NEAR(sum * t.BlScale / (1 << 29), 1.0, 2e-4);
  // A low-pass that has fallen close to zero at the end of its wing.
  EXPECT_LT(std::abs(t.BlImpulse[BlWingLength - 1]), 50);
}

TEST(SynthTables, LowPassRowsGiveTheTwoPoleResponse)
{
  // The level of a table entry's filter, as the renderer runs it: poles from c and r, two zeros at
  // the Nyquist frequency, and the DC gain of the resonance.
  auto levelDb = [](const TFilterTables& t, int cutoff, int row, double hz) {
    const size_t k = static_cast<size_t>(cutoff - FilterFcMin);
    const double c = t.FilterCTab[static_cast<size_t>(row)][k], r = t.FilterRTab[static_cast<size_t>(row)][k];
    const std::complex<double> z1 = std::polar(1.0, -2 * M_PI * hz / t.Rate);
    const std::complex<double> h = FilterDcGain(row * 10) * c / 4 * (1.0 + z1) * (1.0 + z1) /
                                   (1.0 + (c - 1 - r) * z1 + r * z1 * z1);
    return 20 * std::log10(std::abs(h));
  };
  struct TCase {
    uint32_t Rate;
    int Cutoff, Row;
  };
  const TCase cases[] = {{44100, 1500, 0},  {44100, 5900, 10}, {44100, 9000, 0},   {44100, 10700, 0},
                         {44100, 12700, 3}, {44100, 13508, 0}, {44100, 8000, 96}, {48000, 6900, 30},
                         {96000, 9000, 20}, {22050, 13000, 5}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.Rate << " Hz, cutoff " << c.Cutoff << ", row " << c.Row);
    auto tables = FilterTablesFor(c.Rate);
    ASSERT_EQ(tables->Rate, c.Rate);
    const double fc = 8.176 * std::exp2(c.Cutoff / 1200.0);
    EXPECT_NEAR(levelDb(*tables, c.Cutoff, c.Row, 0), -c.Row / 2.0, 0.01) << "DC, lowered by half the resonance";
    for (double octaves : {0.0, 1.0, 2.0}) {
      const double hz = fc * std::exp2(octaves);
      if (hz >= 0.49 * c.Rate)
        continue;
      SCOPED_TRACE(testing::Message() << hz << " Hz");
      EXPECT_NEAR(levelDb(*tables, c.Cutoff, c.Row, hz), test::TwoPoleLowPassDb(hz, fc, c.Row * 10, c.Rate), 0.1);
    }
  }
  // Anchors: the flat filter is 3 dB down at its cutoff and about 12 dB per octave above it; the
  // peak stands the resonance minus 3 dB above the flat filter's DC level.
  auto t = FilterTablesFor(44100);
  const double fc = 8.176 * std::exp2(9000 / 1200.0);
  EXPECT_NEAR(levelDb(*t, 9000, 0, fc), -3.01, 0.01);
  const double low = 8.176 * std::exp2(6000 / 1200.0);
  EXPECT_NEAR(levelDb(*t, 6000, 0, 4 * low) - levelDb(*t, 6000, 0, 8 * low), 12.0, 0.3);
  EXPECT_NEAR(levelDb(*t, 9000, 20, fc), 20 - 3.01 - 10, 0.05);
  EXPECT_EQ(FilterTablesFor(44100), FilterTablesFor(44100)) << "one table set per rate, shared";
}
