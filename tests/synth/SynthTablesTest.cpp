// The shared tables: envelope curves, LFO sine, the band-limited filter and the low-pass coefficients.
#include "NoteEngine.h"
#include "SynthTables.h"

#include <gtest/gtest.h>

#include <cmath>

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

TEST(SynthTables, LowPassCoefficientsFollowTheOutputRate)
{
  struct TCase {
    uint32_t Rate;
    int Cutoff, Row;
  };
  const TCase cases[] = {{44100, 1500, 0}, {44100, 6900, 0}, {44100, 13508, 96}, {48000, 6900, 30}, {96000, 9000, 10}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.Rate << " Hz, cutoff " << c.Cutoff << ", row " << c.Row);
    auto tables = FilterTablesFor(c.Rate);
    ASSERT_EQ(tables->Rate, c.Rate);
    const double w = 2 * M_PI * 8.176 * std::exp2(c.Cutoff / 1200.0) / c.Rate;
    const double d = 2 * std::pow(10.0, 10.0 * c.Row / 200.0);
    const double q = 1 - w / (w + d + 1 / (1 + w) - 2);
    const size_t k = static_cast<size_t>(c.Cutoff - FilterFcMin);
    EXPECT_FLOAT_EQ(tables->FilterRTab[static_cast<size_t>(c.Row)][k], static_cast<float>(q * q));
    EXPECT_FLOAT_EQ(tables->FilterCTab[static_cast<size_t>(c.Row)][k], static_cast<float>(1 + q * q - 2 * q * std::cos(w)));
  }
  EXPECT_EQ(FilterTablesFor(44100), FilterTablesFor(44100)) << "one table set per rate, shared";
}
