// Add silence (three places, three loop choices) and trim to loop with its loop-mode warnings.
#include "DspFixture.h"
#include "DspTexts.h"
#include "GenCatalogue.h"
#include "Recorders.h"
#include "Silence.h"
#include "TrimToLoop.h"

#include <gtest/gtest.h>

using namespace zelto;
using namespace zelto::test;

namespace {

// One sample of 3000 frames looping 1000-2000, played by an instrument whose global split sets the
// loop mode given (none when negative).
std::unique_ptr<TSf2Riff> LoopBank(int globalMode, std::vector<TBGen> splitGens = {})
{
  // The spec's loop is 1000 to 2000 in 3000 frames, and the bank's only sample has index 0, which
  // genSampleID below points at.
  Sf2Builder b = BankOf({TSampleSpec{Sine(441, 44100, 3000), 44100, 1000, 2000}});
  TBZone global;
  // Without genSampleModes in the global zone, the split's own generators alone set the loop mode.
  if (globalMode >= 0)
    global.Gens.push_back({genSampleModes, static_cast<uint16_t>(globalMode)});
  // genSampleID goes last, after any generators passed in.
  splitGens.push_back({genSampleID, 0});
  b.Instruments.push_back({"Strings", {global, {splitGens, {}}}});
  return Load(b);
}

}  // namespace

TEST(Silence, PlacesAndLoopChoices)
{
  struct TCase {
    TSilencePlace Place;
    TSilenceLoop Loop;
    uint32_t Start, End;  // the loop afterwards
  };
  // Worked cases for 100 frames of silence: at the beginning the loop either stays at 1000-2000,
  // covers the new silence (0 to 99), or shifts by 100 to 1100-2100. At the end it either stays,
  // covers the silence after the old 3000 frames (3000 to 3099), or stays because no frame before
  // it moved.
  const TCase cases[] = {
      {spBeginning, slNoMove, 1000, 2000},     {spBeginning, slToSilence, 0, 99},
      {spBeginning, slTowardsEnd, 1100, 2100}, {spEnd, slNoMove, 1000, 2000},
      {spEnd, slToSilence, 3000, 3099},        {spEnd, slTowardsEnd, 1000, 2000},
  };
  TRecordingInterface ui;
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.Place) + "/" + std::to_string(c.Loop));
    auto bank = LoopBank(1);
    RSampleData s = bank->GetRSampleData(0);
    TSampleWorkingCopy copy = MakeWorkingCopy(*s);
    ASSERT_TRUE(AddSilence(*bank, s, copy, c.Place, 100, c.Loop));
    EXPECT_EQ(copy.Header->NumSamples, 3100u);
    EXPECT_EQ(copy.Wave.size(), 3100u);
    EXPECT_EQ(copy.Header->Startloop, c.Start);
    EXPECT_EQ(copy.Header->Endloop, c.End);
    // The 100 zeros are frames 0-99 when added at the beginning, and 3000-3099 when added at the
    // end.
    const size_t zeros = c.Place == spBeginning ? 0 : 3000;
    EXPECT_TRUE(std::all_of(copy.Wave.begin() + static_cast<ptrdiff_t>(zeros),
                            copy.Wave.begin() + static_cast<ptrdiff_t>(zeros + 100), [](int16_t v) { return v == 0; }));
    const size_t audio = c.Place == spBeginning ? 100 : 0;
    // The old frames follow unchanged, starting at frame 100 or frame 0.
    EXPECT_TRUE(std::equal(s->Wave.begin(), s->Wave.end(), copy.Wave.begin() + static_cast<ptrdiff_t>(audio)));
    // AddSilence touches only the working copy. The document sample keeps 3000 frames until
    // CommitWorkingCopy.
    EXPECT_EQ(s->NumSamples, 3000u) << "the document waits for the working copy";
  }
  // A second addition builds on the working frames.
  auto bank = LoopBank(1);
  RSampleData s = bank->GetRSampleData(0);
  TSampleWorkingCopy copy = MakeWorkingCopy(*s);
  ASSERT_TRUE(AddSilence(*bank, s, copy, spEnd, 10, slNoMove));
  // Each call works on the copy's current frames: 3000 + 10 + 5 = 3015. Only the 5 frames added in
  // front move the loop start, from 1000 to 1005.
  ASSERT_TRUE(AddSilence(*bank, s, copy, spBeginning, 5, slTowardsEnd));
  EXPECT_EQ(copy.Wave.size(), 3015u);
  EXPECT_EQ(copy.Header->Startloop, 1005u);
  // Adding zero frames at the end is refused.
  EXPECT_FALSE(AddSilence(*bank, s, copy, spEnd, 0, slNoMove));
  // The commit moves the working frames into the document sample and marks it changed.
  ASSERT_TRUE(CommitWorkingCopy(*bank, s, copy));
  EXPECT_EQ(s->NumSamples, 3015u);
  EXPECT_EQ(s->Wave, copy.Wave);
  EXPECT_TRUE(s->wChanged);
  EXPECT_TRUE(ui.Messages.empty());
}

TEST(Silence, ClearingTheLoopRegionNeedsALoopInside)
{
  TRecordingInterface ui;
  auto bank = LoopBank(1);
  RSampleData s = bank->GetRSampleData(0);
  TSampleWorkingCopy copy = MakeWorkingCopy(*s);
  // With spLoopRegion, frames 1000 to 1999 are zeroed and the loop bounds stay. Frame 2000, the
  // loop end, keeps its audio.
  ASSERT_TRUE(AddSilence(*bank, s, copy, spLoopRegion, 0, slToSilence));
  EXPECT_EQ(copy.Header->Startloop, 1000u);
  EXPECT_EQ(copy.Wave[999], s->Wave[999]);
  EXPECT_EQ(copy.Wave[1000], 0);
  EXPECT_EQ(copy.Wave[1999], 0);
  EXPECT_EQ(copy.Wave[2000], s->Wave[2000]);

  // Each loop here is written on the document sample, not on the copy. Each is refused with
  // exactly one InvalidLoopRange message.
  const std::pair<uint32_t, uint32_t> bad[] = {{5, 2000}, {2000, 2000}, {1000, 2992}, {1000, 3000}};
  for (const auto& [start, end] : bad) {
    s->Startloop = start;
    s->Endloop = end;
    // Cleared on each pass, so the size check counts only this attempt's message.
    ui.Messages.clear();
    EXPECT_FALSE(AddSilence(*bank, s, copy, spLoopRegion, 0, slNoMove));
    ASSERT_EQ(ui.Messages.size(), 1u);
    EXPECT_EQ(ui.Messages[0].Text, dsptext::InvalidLoopRange);
  }
}

TEST(TrimToLoop, WarnsForInstrumentsThatPlayTheEnd)
{
  struct TCase {
    int GlobalMode;
    std::vector<TBGen> SplitGens;
    std::string Warning;  // empty: trimmed
  };
  const std::string head = "The instrument Strings uses this sample ";
  // The sample mode comes from the split when it sets one, else from the global zone. Mode 0 or no
  // mode warns about playing without a loop, and mode 3 warns about the loop running on after key
  // up. Only mode 1 trims without a warning.
  const TCase cases[] = {
      {-1, {}, head + "without looping!!\nRemoving the trailing part is not a good idea afterall."},
      {1, {{genSampleModes, 0}}, head + "without looping!!\nRemoving the trailing part is not a good idea afterall."},
      {3, {}, head + "and has set the loop to continue to end after key up.\n"
                     "Removing the trailing part may not be such a good idea afterall."},
      {0, {{genSampleModes, 1}}, ""},
      {3, {{genSampleModes, 1}}, ""},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Warning);
    TRecordingInterface ui;
    auto bank = LoopBank(c.GlobalMode, c.SplitGens);
    RSampleData s = bank->GetRSampleData(0);
    TSampleWorkingCopy copy = MakeWorkingCopy(*s);
    EXPECT_EQ(TrimToLoop(*bank, s, copy), c.Warning.empty());
    if (c.Warning.empty()) {
      EXPECT_TRUE(ui.Messages.empty());
      // A trimmed sample keeps 10 frames past its loop end: 2000 + 10 = 2010.
      EXPECT_EQ(copy.Header->NumSamples, 2010u);
    } else {
      ASSERT_EQ(ui.Messages.size(), 1u);
      EXPECT_EQ(ui.Messages[0].Kind, mkWarning);
      EXPECT_EQ(ui.Messages[0].Text, c.Warning);
      // A warning leaves the working copy at its full 3000 frames.
      EXPECT_EQ(copy.Header->NumSamples, 3000u);
    }
  }
}

TEST(TrimToLoop, CutsTheSampleAndItsPartnerButNeverGrowsOne)
{
  TRecordingInterface ui;
  // The left sample links to index 1 and the right one to index 0, so each is the other's partner.
  TSampleSpec left{Sine(441, 44100, 3000), 44100, 1000, 2000, 60, leftSample, 1, "L"};
  TSampleSpec right{Sine(441, 44100, 3000), 44100, 500, 1500, 60, rightSample, 0, "R"};
  TSampleSpec tight{Sine(441, 44100, 3000), 44100, 1000, 2995};
  auto bank = Load(BankOf({left, right, tight}));
  RSampleData l = bank->GetRSampleData(0), r = bank->GetRSampleData(1), t = bank->GetRSampleData(2);
  TSampleWorkingCopy lc = MakeWorkingCopy(*l), rc = MakeWorkingCopy(*r), tc = MakeWorkingCopy(*t);
  // The partner's working copy is cut at its own loop end, 1500 + 10 = 1510, not at the left
  // sample's loop end.
  ASSERT_TRUE(TrimToLoop(*bank, l, lc, &rc));
  EXPECT_EQ(lc.Header->NumSamples, 2010u);
  EXPECT_EQ(rc.Header->NumSamples, 1510u) << "the partner's own loop end";
  ASSERT_TRUE(CommitWorkingCopy(*bank, l, lc));
  EXPECT_EQ(l->NumSamples, 2010u);
  EXPECT_EQ(l->Wave.size(), 2010u);
  // Here loop end + 10 would be 3005, past the 3000 frames, so the length stays 3000 and the call
  // still succeeds.
  ASSERT_TRUE(TrimToLoop(*bank, t, tc));
  EXPECT_EQ(tc.Header->NumSamples, 3000u);
  // An end loop of 0 makes the range invalid. The copy is rebuilt so that it sees the new header.
  t->Endloop = 0;
  tc = MakeWorkingCopy(*t);
  EXPECT_FALSE(TrimToLoop(*bank, t, tc));
  EXPECT_EQ(ui.Messages.back().Text, dsptext::InvalidLoopRange);
}
