// The generator and modulator catalogue: operators, limits, snapping, names.
#include "GenCatalogue.h"

#include <gtest/gtest.h>

using namespace zelto;

TEST(Catalogue, ModOperatorsRoundTripThroughCurveCodes)
{
  struct TCase {
    uint16_t Oper;
    uint8_t Source, Curve;
    uint16_t WrittenBack;
  };
  const TCase cases[] = {
      {0x0502, 2, 5, 0x0502},    // concave, velocity, max to min, unipolar
      {0x1402, 2, 0, 0x0002},    // curve type 5 is read as linear
      {0x0081, 129, 0, 0x0081},  // mod wheel as a MIDI controller
      {0x020E, 14, 2, 0x020E},   // pitch wheel, bipolar
      {0x0F02, 2, 15, 0x0F02},   // switch, bipolar, max to min
      {0x0000, 0, 0, 0x0000},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Oper);
    uint8_t source = 0, curve = 0;
    GetModulatorData2(c.Oper, source, curve);
    EXPECT_EQ(source, c.Source);
    EXPECT_EQ(curve, c.Curve);
    EXPECT_EQ(ModOperator(source, curve), c.WrittenBack);
  }
  for (uint8_t code = 0; code < 16; ++code) {
    const TModFuncDetails d = GetModFuncDetails(code);
    EXPECT_EQ(GetModFuncNum(d.Type, d.Direction, d.Polarity), code);
  }
}

TEST(Catalogue, FileRecordOfAModulator)
{
  const sfModList rec = GetSfMod(DefaultModulators[4]);  // pitch wheel to fine tune
  EXPECT_EQ(rec.sfModSrcOper, 0x020E);
  EXPECT_EQ(rec.sfModDestOper, 52);
  EXPECT_EQ(rec.modAmount, 12700);
  EXPECT_EQ(rec.sfModAmtSrcOper, 0x0010);
  EXPECT_EQ(rec.sfModTransOper, 0);
  EXPECT_EQ(ModulatorFromFile(rec), DefaultModulators[4]);
}

TEST(Catalogue, LimitsAndDefaultsDifferFromTheFileFormatWhereTheProgramSaysSo)
{
  struct TCase {
    int Gen, In, Out;
  };
  const TCase clamps[] = {
      {8, 14000, 13508}, {48, -1000, -960}, {58, -1, 0}, {54, 11, 10}, {14, 1000, 960}, {20, 2, 1},
      {41, 500, 500},    {53, 700, 700},    {17, -501, -500},
  };
  for (const TCase& c : clamps) {
    SCOPED_TRACE(c.Gen);
    int v = c.In;
    GetAmountWithinLimits(c.Gen, v);
    EXPECT_EQ(v, c.Out);
  }
  EXPECT_EQ(GenTable[8].Default, 13508);
  EXPECT_EQ(GenTable[58].Default, -1);
  EXPECT_EQ(GenTable[56].Default, 100);
  EXPECT_EQ(static_cast<uint16_t>(GenTable[43].Default), 0x7F00);
  EXPECT_STREQ(GenTable[34].DisplayName, "Vol Env Attack (s)");
  EXPECT_STREQ(GenTable[20].DisplayName, "Play To End (Y/N)");
  for (int g = 0; g < NumGenerators; ++g)
    EXPECT_EQ(GenTable[static_cast<size_t>(g)].Number, g);
}

TEST(Catalogue, SnappingKeepsFourSignificantDigitsOfSecondsOrHertz)
{
  struct TCase {
    int Gen, In, Out;
  };
  const TCase cases[] = {
      {34, -7973, -7973},    // 1.000e-02 s stays
      {34, -7972, -7973},    // 1.0004e-02 s becomes 1.000e-02 s
      {34, -12000, -12000},  // limits snap to themselves
      {36, 8000, 8000},
      {8, 13508, 13508},
      {8, 20000, 13508},   // clamped first
      {34, -32768, -12000},
      {38, 0, 0},          // exactly one second
      {17, 123, 123},      // not a snapped generator
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.Gen << ":" << c.In);
    EXPECT_EQ(SnapGeneratorValue(c.Gen, c.In), c.Out);
  }
  // Every snapped value is a fixed point of snapping.
  for (int gen : {8, 22, 34}) {
    for (int v = GenTable[static_cast<size_t>(gen)].Min; v <= GenTable[static_cast<size_t>(gen)].Max; v += 7) {
      const int once = SnapGeneratorValue(gen, v);
      ASSERT_EQ(SnapGeneratorValue(gen, once), once) << gen << ":" << v;
    }
  }
}

TEST(Catalogue, DefaultModulatorsAndControllerSet)
{
  EXPECT_EQ(DefaultVelToAttenuation(), (TCCModulator{960, 48, 2, 5, 0, 0}));
  EXPECT_EQ(DefaultVelToFilterFc(), (TCCModulator{-2400, 8, 2, 1, 0, 0}));
  for (int cc : {0, 5, 6, 7, 8, 10, 11, 32, 63, 65, 84, 98, 101, 120, 127})
    EXPECT_FALSE(ModSourceIsControllable(static_cast<uint8_t>(128 + cc))) << cc;
  for (int cc : {1, 2, 4, 64, 66, 91, 93, 102, 119})
    EXPECT_TRUE(ModSourceIsControllable(static_cast<uint8_t>(128 + cc))) << cc;
  EXPECT_TRUE(ModSourceIsControllable(13));  // channel pressure, a general controller
  EXPECT_STREQ(ControllerNames[1], "Mod Wheel (coarse)");
  EXPECT_STREQ(ControllerNames[66], "Sustenuto Pedal");
  EXPECT_STREQ(ControllerNames[127], "Poly Operation");
}

TEST(Catalogue, NoteNamesFollowTheMiddleCSetting)
{
  struct TCase {
    int Key;
    TMiddleC Setting;
    const char* Name;
  };
  const TCase cases[] = {{60, mcC3, "C3"}, {60, mcC5, "C5"},  {0, mcC3, "C-2"},
                         {0, mcC5, "C0"},  {127, mcC3, "G8"}, {127, mcC5, "G10"}, {61, mcC3, "C#3"}};
  for (const TCase& c : cases)
    EXPECT_EQ(LongNoteName(c.Key, c.Setting), c.Name) << c.Key;
  EXPECT_EQ(NoteName(70), "A#");
}
