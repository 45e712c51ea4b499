// Generator values as text and typed text back to amounts, with the examples and the rounding the
// grids promise.
#include "GenCatalogue.h"
#include "GenText.h"

#include <gtest/gtest.h>

using namespace zelto;

namespace {

struct TTextCase {
  int Gen;
  int Amount;
  const char* Text;
};

struct TEntryCase {
  int Gen;
  const char* Text;
  TAmountStatus Status;
  int Amount;  // read as signed 16 bits
};

uint16_t R(int lo, int hi)
{
  return static_cast<uint16_t>(lo | hi << 8);
}

void ExpectEntries(const std::vector<TEntryCase>& cases, TAmountEntry (*convert)(int, const std::string&))
{
  for (const TEntryCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "generator " << c.Gen << " \"" << c.Text << "\"");
    const TAmountEntry e = convert(c.Gen, c.Text);
    EXPECT_EQ(e.Status, c.Status);
    if (c.Status == asValue) {
      EXPECT_EQ(static_cast<int16_t>(e.Amount), static_cast<int16_t>(c.Amount));
    }
  }
}

}  // namespace

TEST(GenText, InstrumentValues)
{
  const TTextCase cases[] = {
      {genPan, 250, "  25.0"},               {genPan, -500, " -50.0"},
      {genKeyRange, R(36, 59), "36-59"},     {genVelRange, R(0, 127), " 0-127"},
      {genAttackVolEnv, -12000, " 0.001"},   {genAttackVolEnv, 0, "  1.00"},
      {genDecayVolEnv, 5000, "  18.0"},      {genReleaseVolEnv, 8000, "   102"},
      {genHoldModEnv, 32767, "INF"},         {genInitialFilterFc, 13508, "20005"},
      {genFreqVibLFO, 0, " 8.2"},            {genFreqModLFO, -16000, " 0.0"},
      {genReverbEffectsSend, 1000, "100"},   {genChorusEffectsSend, 0, "  0"},
      {genSustainModEnv, 500, "  50.0"},     {genSustainModEnv, -5, "100"},
      {genInitialAttenuation, 100, "  10.0"}, {genSustainVolEnv, 1440, " 144.0"},
      {genCoarseTune, -12, " -12"},          {genScaleTuning, 100, " 100"},
      {genExclusiveClass, 5, "   5"},        {genModLfoToPitch, -50, "-50"},
      {genModEnvToFilterFc, 7200, "7200"},   {genSampleModes, 3, "   3"},
      {genSampleModes, -1, "65535"},         {genOverridingRootKey, 60, "  60"},
      {genVelocity, 100, " 100"},            {genKeynumToVolEnvDecay, -100, "-100"},
  };
  for (const TTextCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "generator " << c.Gen << " amount " << c.Amount);
    EXPECT_EQ(GenToStr(c.Gen, static_cast<int16_t>(c.Amount)), c.Text);
  }
}

TEST(GenText, PresetValues)
{
  const TTextCase cases[] = {
      {genAttackVolEnv, 1200, "  2.00"},    {genAttackVolEnv, 0, "  1.00"},
      {genHoldVolEnv, 32767, "INF"},         {genInitialFilterFc, -1200, "0.50"},
      {genFreqModLFO, 0, "1.00"},            {genSustainModEnv, -50, "  -5.0"},
      {genReverbEffectsSend, 1000, "100"},   {genChorusEffectsSend, 0, "  0"},
      {genInitialAttenuation, 25, "2.50"},   {genInitialFilterQ, -15, "-1.50"},
      {genPan, -100, " -10.0"},              {genKeyRange, R(36, 84), "36-84"},
      {genCoarseTune, 2, "   2"},            {genOverridingRootKey, 60, "  60"},
      {genModEnvToPitch, -50, " -50"},
  };
  for (const TTextCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "generator " << c.Gen << " amount " << c.Amount);
    EXPECT_EQ(PGenToStr(c.Gen, static_cast<int16_t>(c.Amount)), c.Text);
  }
}

TEST(GenText, InstrumentTextToAmount)
{
  ExpectEntries(
      {
          {genAttackVolEnv, "0", asValue, -12000},  // the catalogue minimum
          {genAttackVolEnv, "0,5", asValue, -1200}, // the other separator is read too
          {genAttackVolEnv, " 0.5 ", asValue, -1200},
          {genAttackVolEnv, "2", asValue, 1200},
          {genAttackVolEnv, "-1", asInvalidNumber, 0},
          {genInitialFilterFc, "20005", asValue, 13508},
          {genInitialFilterFc, "0", asValue, 1500},
          {genInitialFilterFc, "-5", asInvalidNumber, 0},
          {genPan, "80", asValue, 800},              // no upper limit
          {genPan, "-80", asValue, -500},            // raised to the minimum
          {genPan, "1e30", asInvalidNumber, 0},
          {genPan, "100000", asValue, 32767},        // kept within 16 bits
          {genInitialAttenuation, "2.5", asValue, 25},
          {genReverbEffectsSend, "12.34", asValue, 123},
          {genFineTune, "2.5", asValue, 2},          // halves go to the even neighbour
          {genFineTune, "3.5", asValue, 4},
          {genFineTune, "-2.5", asValue, -2},
          {genExclusiveClass, "300", asValue, 300},
          {genOverridingRootKey, "-5", asValue, 0},
          {genSampleModes, "3", asValue, 3},
          {genSampleModes, "2", asBadSampleMode, 0},
          {genSampleModes, "1,4", asValue, 1},
          {genKeyRange, "30", asValue, R(30, 30)},
          {genKeyRange, "-", asValue, R(0, 127)},
          {genKeyRange, "60-", asValue, R(60, 127)},
          {genKeyRange, "36 - 59", asValue, R(36, 59)},
          {genKeyRange, "72-60", asValue, R(60, 72)},
          {genVelRange, "200-300", asValue, R(127, 127)},
          {genPan, "", asRemove, 0},
          {genPan, " \t", asRemove, 0},
          {genPan, "abc", asUnreadable, 0},
          {genPan, "1,000.5", asUnreadable, 0},
          {genPan, "nan", asUnreadable, 0},
      },
      SplitTextToAmount);
}

TEST(GenText, PresetTextToAmount)
{
  ExpectEntries(
      {
          {genAttackVolEnv, "2", asValue, 1200},  // a factor of two
          {genAttackVolEnv, "0", asValue, 0},     // no change of time
          {genAttackVolEnv, "-2", asInvalidNumber, 0},
          {genInitialFilterFc, "0.5", asValue, -1200},
          {genInitialFilterFc, "0,5", asValue, -1200},
          {genInitialAttenuation, "-5", asValue, -50},  // no limit
          {genInitialFilterQ, "-2", asValue, -20},
          {genSustainModEnv, "-5", asValue, -50},
          {genCoarseTune, "-24", asValue, -24},
          {genSampleModes, "-3", asValue, 3},
          {genKeyRange, "60-", asValue, R(60, 127)},
          {genPan, "", asRemove, 0},
          {genPan, "x", asUnreadable, 0},
      },
      LayerTextToAmount);
}

TEST(GenText, MultiEditValues)
{
  struct TCase {
    int Gen;
    double X;
    bool Presets;
    TAmountStatus Status;
    int Amount;
  };
  const TCase cases[] = {
      {genAttackVolEnv, 0, false, asValue, -12000}, {genAttackVolEnv, 0, true, asValue, 0},
      {genAttackVolEnv, 2, true, asValue, 1200},    {genInitialFilterFc, 0, false, asValue, 1500},
      {genInitialFilterQ, -1, false, asValue, 0},   {genInitialFilterQ, -1, true, asValue, -10},
      {genSampleModes, 2, false, asBadSampleMode, 0}, {genPan, 25, false, asValue, 250},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "generator " << c.Gen << " value " << c.X << (c.Presets ? " preset" : ""));
    const TAmountEntry e = MultiEditAmount(c.Gen, c.X, c.Presets);
    EXPECT_EQ(e.Status, c.Status);
    if (c.Status == asValue) {
      EXPECT_EQ(static_cast<int16_t>(e.Amount), c.Amount);
    }
  }
}
