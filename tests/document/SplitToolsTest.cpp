// The splits view's tools on one instrument built in code: autosort, moving a split, default values,
// clearing a generator, root keys from key ranges, replacing samples, and common values into the
// global split.
#include "BankLoad.h"
#include "EditOps.h"
#include "GenCatalogue.h"
#include "SplitTools.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>

using namespace zelto;

namespace {

// Packs a range into one generator amount, low key in the low byte and high key in the high byte:
// R(60, 127) is 60 | 127 << 8 = 0x7F3C.
uint16_t R(int lo, int hi)
{
  return static_cast<uint16_t>(lo | hi << 8);
}

// Gives a negative amount its two's-complement bit pattern, so Amount(-12000) is 65536 - 12000 =
// 53536.
uint16_t Amount(int v)
{
  return static_cast<uint16_t>(static_cast<int16_t>(v));
}

// An instrument whose splits 1.. have the key ranges given (0xFFFF: none); each split's exclusive
// class holds its original index, to follow it when splits move.
RInstDataObj Instrument(std::initializer_list<uint16_t> ranges)
{
  RInstDataObj inst;
  // Index 0 is the global split and stays empty, so the ranges given fill splits 1 and up.
  inst.SplitIGENs.resize(1);
  for (uint16_t range : ranges) {
    RInstGenData split;
    if (range != 0xFFFF)
      SetIGEN(split, genKeyRange, range);
    // The size before push_back is the index the split is about to get, so the first split's class
    // is 1, the second's 2.
    SetIGEN(split, genExclusiveClass, static_cast<uint16_t>(inst.SplitIGENs.size()));
    inst.SplitIGENs.push_back(split);
  }
  return inst;
}

// Reads the exclusive classes of splits 1 and up, which lists the original indices in their
// current order; the global split is skipped.
std::vector<int> Order(const RInstDataObj& inst)
{
  std::vector<int> order;
  for (size_t s = 1; s < inst.SplitIGENs.size(); ++s)
    order.push_back(inst.SplitIGENs[s].igens[genExclusiveClass].genAmount);
  return order;
}

}  // namespace

TEST(SplitTools, AutosortByLowerKeyKeepsSplitsOfOneRangeTogether)
{
  struct TCase {
    const char* Name;
    std::initializer_list<uint16_t> Ranges;
    bool Sorted;
    std::vector<int> Order;
  };
  // Sorting is by lower key and is stable. In the second case, split 2 (0-59) comes first and the
  // two 60-72 splits follow in their old order. A case already in order returns false.
  const TCase cases[] = {
      {"reversed", {R(60, 127), R(0, 59)}, true, {2, 1}},
      {"one range twice, apart", {R(60, 72), R(0, 59), R(60, 72), R(73, 127)}, true, {2, 1, 3, 4}},
      {"lower keys already rise, upper keys do not", {R(0, 100), R(10, 20), R(30, 127)}, false, {1, 2, 3}},
      {"no key range counts as 0-127", {R(40, 50), 0xFFFF}, true, {2, 1}},
      {"one range only", {R(0, 127), R(0, 127)}, false, {1, 2}},
      {"one split", {R(60, 127)}, false, {1}},
      {"equal lower keys stay in their order", {R(50, 60), R(20, 30), R(20, 40)}, true, {2, 3, 1}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    RInstDataObj inst = Instrument(c.Ranges);
    EXPECT_EQ(AutosortSplits(&inst), c.Sorted);
    EXPECT_EQ(Order(inst), c.Order);
    // IChanged is set only when a sort really moved a split.
    EXPECT_EQ(inst.IChanged, c.Sorted);
  }
}

TEST(SplitTools, MoveSplitFourWays)
{
  struct TCase {
    int Split;
    TSplitMove How;
    int To;
    std::vector<int> Order;
  };
  // To is the index the split ends at, or -1 when the move cannot be made: at either end of the
  // list in that direction, or for split 0, the global split.
  const TCase cases[] = {
      {2, smLeft, 1, {2, 1, 3, 4}},  {2, smRight, 3, {1, 3, 2, 4}}, {3, smFirst, 1, {3, 1, 2, 4}},
      {2, smEnd, 4, {1, 3, 4, 2}},   {1, smLeft, -1, {1, 2, 3, 4}}, {4, smRight, -1, {1, 2, 3, 4}},
      {1, smFirst, -1, {1, 2, 3, 4}}, {4, smEnd, -1, {1, 2, 3, 4}}, {0, smRight, -1, {1, 2, 3, 4}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "split " << c.Split << " way " << c.How);
    RInstDataObj inst = Instrument({R(0, 10), R(11, 20), R(21, 30), R(31, 40)});
    EXPECT_EQ(MoveSplit(&inst, c.Split, c.How), c.To);
    EXPECT_EQ(Order(inst), c.Order);
  }
}

TEST(SplitTools, RemoveDefaultValuesLeavesWhatTheGlobalSplitOverridesAndWhatForcesANote)
{
  RInstDataObj inst = Instrument({R(0, 60), R(61, 127)});
  RInstGenData& global = inst.SplitIGENs[0];
  RInstGenData& split = inst.SplitIGENs[1];
  SetIGEN(global, genPan, 100);
  SetIGEN(split, genPan, 0);                        // the global split defines pan: the split's 0 counts
  SetIGEN(split, genInitialFilterFc, 13508);        // default: removed
  SetIGEN(split, genAttackVolEnv, Amount(-12000));  // default: removed
  SetIGEN(split, genScaleTuning, 100);              // default: removed
  SetIGEN(split, genDecayVolEnv, Amount(-11999));   // not the default
  SetIGEN(split, genVelocity, 0);                   // a velocity of 0 forces one
  SetIGEN(split, genKeynum, 0);
  SetIGEN(split, genOverridingRootKey, Amount(-1));
  SetIGEN(split, genSampleID, 0);
  SetIGEN(inst.SplitIGENs[2], genInitialAttenuation, 0);  // default: removed
  // The four removed amounts are the three in split 1 marked as defaults and the attenuation in
  // split 2. Pan 0 stays because the global split sets pan to 100.
  EXPECT_EQ(RemoveDefaultValues(&inst), 4);
  for (int gen : {genPan, genDecayVolEnv, genVelocity, genKeynum, genOverridingRootKey, genSampleID, genKeyRange,
                  genExclusiveClass})
    EXPECT_TRUE(split.igens[gen].defined) << gen;
  for (int gen : {genInitialFilterFc, genAttackVolEnv, genScaleTuning})
    EXPECT_FALSE(split.igens[gen].defined) << gen;
  EXPECT_FALSE(inst.SplitIGENs[2].igens[genInitialAttenuation].defined);
  // The split's count of generators must keep in step with its defined flags after removals.
  EXPECT_EQ(split.numIGENS, CountDefined(split.igens));
  EXPECT_TRUE(inst.IChanged);
  // Once defaults are gone, a second pass finds nothing to remove.
  EXPECT_EQ(RemoveDefaultValues(&inst), 0);
}

TEST(SplitTools, RootKeysFromKeyRangesAndClearingOneGenerator)
{
  // Splits 1, 2 and 3 have 36-59, no key range, and 60-61.
  RInstDataObj inst = Instrument({R(36, 59), 0xFFFF, R(60, 61)});
  // Only split 3 is asked for: it gets 60, the middle of 60-61 rounded down.
  EXPECT_EQ(SetRootKeysToKeyRanges(&inst, 3), 1);
  EXPECT_EQ(inst.SplitIGENs[3].igens[genOverridingRootKey].genAmount, 60);
  EXPECT_FALSE(inst.SplitIGENs[1].igens[genOverridingRootKey].defined);
  EXPECT_EQ(SetRootKeysToKeyRanges(&inst, -1), 2);  // split 3 has its root key already
  // (36 + 59) / 2 = 47.5, rounded down to 47. Split 2 has no key range and gets 60.
  EXPECT_EQ(inst.SplitIGENs[1].igens[genOverridingRootKey].genAmount, 47);
  EXPECT_EQ(inst.SplitIGENs[2].igens[genOverridingRootKey].genAmount, 60);

  SetIGEN(inst.SplitIGENs[0], genOverridingRootKey, 50);
  // Four splits lose the root key: the global split and splits 1 to 3.
  EXPECT_EQ(RemoveGeneratorValues(&inst, genOverridingRootKey), 4);
  for (const RInstGenData& split : inst.SplitIGENs)
    EXPECT_FALSE(split.igens[genOverridingRootKey].defined);
  EXPECT_EQ(RemoveGeneratorValues(&inst, genOverridingRootKey), 0);
}

TEST(SplitTools, ReplaceSamplesSetsTheSampleAndItsGenerator)
{
  // Indx is what the split's sample ID generator is set to when it gets that sample.
  RSampleData0bj a, b;
  a.Indx = 4;
  b.Indx = 7;
  RInstDataObj inst = Instrument({R(0, 60), R(61, 127)});
  inst.SplitIGENs[1].iSampleData = &a;
  inst.SplitIGENs[2].iSampleData = &a;
  // Each pair names a split and its new sample. Split 1 already has a, split 5 does not exist and
  // split 0 is the global split, so only split 2 counts.
  EXPECT_EQ(ReplaceSplitSamples(&inst, {{1, &a}, {2, &b}, {5, &b}, {0, &b}}), 1);
  EXPECT_EQ(inst.SplitIGENs[2].iSampleData, &b);
  EXPECT_EQ(inst.SplitIGENs[2].igens[genSampleID].genAmount, 7);
  EXPECT_EQ(inst.SplitIGENs[1].iSampleData, &a);
  EXPECT_EQ(inst.SplitIGENs[0].iSampleData, nullptr);
}

// A split never takes its loop offsets from the global split: moving them there would lose them.
TEST(SplitTools, CommonLoopOffsetsStayInTheSplits)
{
  RInstDataObj inst = Instrument({R(0, 60), R(61, 127)});
  auto bank = test::Load(test::SmallBank());
  for (size_t s = 1; s < 3; ++s) {
    SetIGEN(inst.SplitIGENs[s], genStartloopAddrsOffset, 8);
    SetIGEN(inst.SplitIGENs[s], genEndloopAddrsCoarseOffset, 1);
    SetIGEN(inst.SplitIGENs[s], genReverbEffectsSend, 200);
  }
  // All three values are common to both splits, but only the reverb send moves, so the count is 1.
  EXPECT_EQ(MoveCommonValuesToGlobal(*bank, &inst, -1), 1);
  EXPECT_EQ(inst.SplitIGENs[0].igens[genReverbEffectsSend].genAmount, 200);
  EXPECT_FALSE(inst.SplitIGENs[0].igens[genStartloopAddrsOffset].defined);
  EXPECT_TRUE(inst.SplitIGENs[2].igens[genEndloopAddrsCoarseOffset].defined);
}

TEST(SplitTools, LayerRangeCopiesFollowItsGenerators)
{
  RPresetLayersData layer;
  SetPGEN(layer, genKeyRange, R(36, 84));
  SetPGEN(layer, genVelRange, R(10, 20));
  // The layer's keyRan and velRan copies follow the range generators as they are set.
  EXPECT_EQ(layer.keyRan, (TRangeBytes{36, 84}));
  EXPECT_EQ(layer.velRan, (TRangeBytes{10, 20}));
  DelPGEN(layer, genKeyRange);
  // Deleting the key range resets its copy to the full 0-127 range and leaves the velocity copy
  // alone.
  EXPECT_EQ(layer.keyRan, (TRangeBytes{0, 127}));
  EXPECT_EQ(layer.velRan, (TRangeBytes{10, 20}));
}
