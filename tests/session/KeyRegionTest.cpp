// The split arrangement: suggested ranges, spreading splits over the keys, sorting by root key, and
// the dialog's writes with the one undo state that puts them all back.
#include "ZoneFixture.h"

#include "KeyRegionEditor.h"
#include "KeyRegionTexts.h"

#include <gtest/gtest.h>

using namespace zelto;
using namespace zelto::test;

TEST(KeyRegions, DistributeOverARangeAndTheTooLargeCases)
{
  const char* const tooMany = "The number of samples is too large for the range.";
  const struct {
    int Count, From, To;
    bool Single;
    std::vector<TKeySpan> Ranges;
    const char* Error;
  } cases[] = {
      {4, 36, 59, false, {{36, 41}, {42, 47}, {48, 53}, {54, 59}}, ""},
      {3, 60, 60, false, {{60, 60}, {61, 61}, {62, 127}}, ""},
      {10, 60, 62, false, {}, tooMany},
      {3, 40, 90, true, {{40, 40}, {41, 41}, {42, 42}}, ""},
      {3, 125, 0, false, {{125, 125}, {126, 126}, {127, 127}}, ""},
      // Step 0 must stop at the top of the keyboard.
      {5, 125, 125, false, {}, tooMany},
      {4, 126, 127, true, {}, tooMany},
  };
  for (const auto& c : cases) {
    const TDistribution d = DistributeRanges(c.Count, c.From, c.To, c.Single);
    EXPECT_EQ(d.Error, c.Error) << c.Count << " " << c.From << " " << c.To;
    EXPECT_EQ(d.Ranges, c.Ranges) << c.Count << " " << c.From << " " << c.To;
  }
}

namespace {

// Three mono samples at keys 48, 60, 72 and one more at 64, an instrument of them.
Sf2Builder RootsBank(bool withRanges)
{
  Sf2Builder b;
  const int keys[] = {48, 60, 72, 64};
  for (int i = 0; i < 4; ++i) {
    TBSample s;
    s.Name = "S" + std::to_string(keys[i]);
    s.Start = b.AddPoints(std::vector<int16_t>(200, 1000));
    s.End = s.Start + 200;
    s.Key = static_cast<uint8_t>(keys[i]);
    b.Samples.push_back(s);
  }
  if (withRanges)
    b.Instruments.push_back({"Ranged",
                             {{{{17, 0}}, {}},
                              {{{43, Range(40, 50)}, {53, 0}}, {}},
                              {{{53, 1}}, {}},
                              {{{43, Range(70, 80)}, {53, 2}}, {}}}});
  else
    b.Instruments.push_back(
        {"Roots", {{{{17, 0}}, {}}, {{{53, 1}}, {}}, {{{53, 2}}, {}}, {{{53, 0}}, {}}, {{{58, 64}, {53, 3}}, {}}}});
  return b;
}

}  // namespace

TEST_F(ZoneTest, SuggestedRangesFromNeighbourRootsAndRanges)
{
  ASSERT_TRUE(S->OpenSoundFont(Scratch.Write("roots.sf2", RootsBank(false)), false, false, false));
  RInstData roots = S->CurrentDoc()->GetRInstData(0);
  // Splits: 1 root 60, 2 root 72, 3 root 48, 4 root 64 (override).
  EXPECT_EQ(SuggestKeyRange(roots, 1), (TKeySpan{54, 61}));
  EXPECT_EQ(SuggestKeyRange(roots, 2), (TKeySpan{68, 76}));
  EXPECT_EQ(SuggestKeyRange(roots, 3), (TKeySpan{0, 53}));
  EXPECT_EQ(SuggestKeyRange(roots, 0), (TKeySpan{0, 127}));  // no sample
  std::vector<std::pair<std::string, int>> entries = {{"a", 1}, {"b", 2}, {"c", 3}, {"d", 4}};
  SortByRootKey(roots, entries);
  EXPECT_EQ(entries, (std::vector<std::pair<std::string, int>>{{"c", 3}, {"a", 1}, {"d", 4}, {"b", 2}}));

  ASSERT_TRUE(S->OpenSoundFont(Scratch.Write("ranged.sf2", RootsBank(true)), false, false, false));
  EXPECT_EQ(SuggestKeyRange(S->CurrentDoc()->GetRInstData(0), 2), (TKeySpan{51, 69}));
}

TEST_F(ZoneTest, ArrangementWritesRangesAndRootsAndOneUndoPutsAllBack)
{
  OpenZoneBank();
  Click(InstNode("Keys"));
  TSf2Riff& doc = *S->CurrentDoc();
  const size_t states = doc.UndoStates.size();
  TKeyRegionEditor k(*S);
  ASSERT_TRUE(k.Open());
  EXPECT_EQ(doc.UndoStates.size(), states + 1);
  ASSERT_EQ(k.Entries().size(), 2u);  // the pair counts once
  EXPECT_EQ(k.SplitIndex(), 1);       // both at key 60: by text, the pair first
  EXPECT_EQ(k.KeyLo, 60);
  EXPECT_EQ(k.KeyHi, 84);
  EXPECT_EQ(k.VelLo, 0);
  EXPECT_EQ(k.VelHi, 127);

  // A root key and a correction written at once, on both samples of the pair.
  RSampleData left = Keys()->SplitIGENs[1].iSampleData;
  ASSERT_TRUE(k.SetOriginal(62));
  EXPECT_EQ(left->OriginalKey, 62);
  EXPECT_EQ(left->SampleLink->OriginalKey, 62);
  k.RightClickKey(64);
  EXPECT_EQ(left->OriginalKey, 62);  // not until Save
  EXPECT_TRUE(k.RootKeyUnsaved());
  left->Correction = 17;  // as Detect writes it

  // Spread the two entries over 36..59; the partner's split follows.
  k.KeyLo = 36;
  k.KeyHi = 59;
  int asked = 0;
  EXPECT_EQ(k.Distribute([&](int n) { return (asked = n) > 0; }), "");
  EXPECT_EQ(asked, 2);
  const auto range = [&](int split) { return Keys()->SplitIGENs[static_cast<size_t>(split)].igens[genKeyRange].genAmount; };
  EXPECT_EQ(range(1), Range(36, 47));
  EXPECT_EQ(range(2), Range(36, 47));
  EXPECT_EQ(range(3), Range(48, 59));
  EXPECT_TRUE(doc.FChanged);

  k.Close();
  EXPECT_EQ(doc.UndoStates.size(), states + 1);
  S->Undo();
  RSampleData back = Keys()->SplitIGENs[1].iSampleData;
  EXPECT_EQ(back->OriginalKey, 60);
  EXPECT_EQ(back->SampleLink->OriginalKey, 60);
  EXPECT_EQ(back->Correction, 0);
  EXPECT_EQ(range(1), Range(60, 84));
  EXPECT_EQ(range(3), Range(60, 84));

  // Opened and closed without a write, the state is dropped.
  Click(InstNode("Keys"));
  const size_t again = doc.UndoStates.size();
  TKeyRegionEditor quiet(*S);
  ASSERT_TRUE(quiet.Open());
  quiet.Close();
  EXPECT_EQ(S->CurrentDoc()->UndoStates.size(), again);
}

TEST_F(ZoneTest, ArrangementRefusesTooManySplitsForTheRange)
{
  OpenZoneBank();
  Click(InstNode("Keys"));
  TKeyRegionEditor k(*S);
  ASSERT_TRUE(k.Open());
  k.KeyLo = 127;
  k.KeyHi = 0;
  EXPECT_EQ(k.Distribute(nullptr), "The number of samples is too large for the range.");
  EXPECT_EQ(Keys()->SplitIGENs[1].igens[genKeyRange].genAmount, Range(60, 84));
  k.Close();
}
