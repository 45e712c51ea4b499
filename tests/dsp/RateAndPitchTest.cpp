// Change sample rate and change pitch: frames, loops, root keys, stereo pairs, and the address offsets
// of the splits that play the sample.
#include "DspFixture.h"
#include "DspTexts.h"
#include "GenCatalogue.h"
#include "PitchChange.h"
#include "Recorders.h"
#include "SampleRate.h"
#include "Silence.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace zelto;
using namespace zelto::test;

namespace {

// A negative amount is stored as its 16-bit two's-complement pattern, as generator amounts are,
// e.g. -4 becomes 65532.
uint16_t U(int v)
{
  return static_cast<uint16_t>(static_cast<int16_t>(v));
}

// Sample 0: 10000 frames at 22050 Hz looping 1000-2000; sample 1: 100 frames at 44100 Hz.
// Instrument: a global split with an end-loop offset of -4; split 1 with offsets of every kind;
// split 2 taking the global one; split 3 with a start offset needing the coarse generator after
// doubling; split 4 playing the other sample.
Sf2Builder OffsetBank()
{
  TSampleSpec low{Sine(441, 22050, 10000), 22050, 1000, 2000, 60};
  TSampleSpec other{Sine(441, 44100, 100), 44100, 10, 90, 60};
  other.Name = "Other";
  Sf2Builder b = BankOf({low, other});
  // Split 0 has no sample generator and so acts as the global split; the indices of the later
  // splits match the comment above.
  b.Instruments.push_back({"Inst",
                           {{{{genEndloopAddrsOffset, U(-4)}}, {}},
                            {{{genStartAddrsOffset, 100},
                              {genEndAddrsOffset, U(-50)},
                              {genStartloopAddrsOffset, 10},
                              {genEndloopAddrsOffset, U(-20)},
                              {genSampleID, 0}},
                             {}},
                            {{{genSampleID, 0}}, {}},
                            {{{genStartAddrsOffset, 20000}, {genSampleID, 0}}, {}},
                            {{{genStartAddrsOffset, 10}, {genSampleID, 1}}, {}}}});
  b.Presets.push_back({"P", 0, 0, {{{{genInstrument, 0}}, {}}}});
  return b;
}

int Gen(const RInstGenData& split, int gen)
{
  // Reads the signed amount, or 0 when the split does not define the generator.
  return split.igens[static_cast<size_t>(gen)].defined ? split.igens[static_cast<size_t>(gen)].shAmount() : 0;
}

struct TOffsets {
  int Start, End, Startloop, Endloop, StartCoarse;
};

TOffsets OffsetsOf(const RInstGenData& s)
{
  return {Gen(s, genStartAddrsOffset), Gen(s, genEndAddrsOffset), Gen(s, genStartloopAddrsOffset),
          Gen(s, genEndloopAddrsOffset), Gen(s, genStartAddrsCoarseOffset)};
}

void ExpectOffsets(const RInstGenData& s, TOffsets e)
{
  const TOffsets o = OffsetsOf(s);
  EXPECT_EQ(o.Start, e.Start);
  EXPECT_EQ(o.End, e.End);
  EXPECT_EQ(o.Startloop, e.Startloop);
  EXPECT_EQ(o.Endloop, e.Endloop);
  EXPECT_EQ(o.StartCoarse, e.StartCoarse);
}

// Answers the progress window's step with a cancel after the given number of steps.
class TAbortingInterface final : public TUserInterface {
public:
  // The interface installs itself as the current one and restores the previous one in its
  // destructor, so nested instances must end in reverse order.
  explicit TAbortingInterface(int steps) : FSteps(steps) { FPrevious = SetUserInterface(this); }
  ~TAbortingInterface() override { SetUserInterface(FPrevious); }
  void ShowMessage(TMessageKind, const std::string&) override {}
  TModalResult Ask(TMessageKind, const std::string&, unsigned) override { return mrNo; }
  bool ChooseFile(std::string&, const std::string&, const std::string&, const std::string&, bool, const std::string&,
                  const std::string&) override
  {
    return false;
  }
  void ProgressBegin(const std::string& caption, int64_t) override { Caption = caption; }
  // Lets the first FSteps steps continue and cancels every one after; with 1, the second step
  // aborts.
  bool ProgressStep(int64_t) override { return FSteps-- > 0; }
  void ProgressEnd() override {}
  void ProgressLabel(const std::string& label, int64_t) override { Labels.push_back(label); }
  std::string Caption;
  std::vector<std::string> Labels;

private:
  int FSteps;
  TUserInterface* FPrevious;
};

}  // namespace

TEST(RateAndPitch, RateChangeScalesTheLoopAndEverySplitsAddressOffsets)
{
  TRecordingInterface ui;
  auto bank = Load(OffsetBank());
  RSampleData low = bank->GetRSampleData(0);
  // 22050 to 44100 Hz doubles the frames, 10000 to 19998 here, and the loop 1000-2000 to
  // 2000-4000.
  ASSERT_TRUE(ChangeSampleRate(*bank, low, 44100));
  EXPECT_EQ(low->SampleRate, 44100u);
  EXPECT_EQ(low->NumSamples, 19998u);
  EXPECT_EQ(low->Wave.size(), 19998u);
  EXPECT_EQ(low->Startloop, 2000u);
  EXPECT_EQ(low->Endloop, 4000u);
  EXPECT_TRUE(low->wChanged);
  EXPECT_TRUE(bank->FChanged);

  const auto& splits = bank->AllInsts[0]->SplitIGENs;
  // Each absolute address keeps its audio: 9950 -> 19900, 19900 - 19998 frames = -98.
  ExpectOffsets(splits[1], {200, -98, 20, -40, 0});
  EXPECT_EQ(Gen(splits[2], genEndloopAddrsOffset), -8) << "the global offset becomes the split's own";
  EXPECT_EQ(Gen(splits[0], genEndloopAddrsOffset), -4) << "the global split still serves other samples";
  // Start 20000 doubles to 40000, beyond a 16-bit amount, so it is split into one coarse unit of
  // 32768 plus 7232 fine; the global end-loop -4 becomes this split's own -8.
  ExpectOffsets(splits[3], {40000 - 32768, 0, 0, -8, 1});
  // Split 4 plays the other sample, which is already at 44100 Hz, so its offsets are unchanged.
  ExpectOffsets(splits[4], {10, 0, 0, 0, 0});
  EXPECT_EQ(bank->GetRSampleData(1)->SampleRate, 44100u);
  EXPECT_FALSE(bank->GetRSampleData(1)->wChanged) << "a sample at the target rate is left alone";
}

TEST(RateAndPitch, PitchChangeResamplesTakesTheNewRootAndScalesOffsets)
{
  TRecordingInterface ui;
  ui.Answer = mrYes;
  // Clears any remembered Yes to all, so this run's question is asked again.
  ResetPitchQuestion();
  auto bank = Load(OffsetBank());
  RSampleData low = bank->GetRSampleData(0);
  low->Correction = 7;
  // Key 60 to 72 is an octave up: the rate stays 22050 while frames, loop points and offsets
  // halve, e.g. 10000 to 5000 and 100 to 50; the correction of 7 is cleared.
  ASSERT_EQ(ChangePitch(*bank, low, 72, 0, false), pcChanged);
  EXPECT_EQ(ui.Messages.at(0).Text, dsptext::SavedImmediately);
  EXPECT_EQ(low->OriginalKey, 72);
  EXPECT_EQ(low->Correction, 0);
  EXPECT_EQ(low->SampleRate, 22050u);
  EXPECT_EQ(low->NumSamples, 5000u);
  EXPECT_EQ(low->Startloop, 500u);
  EXPECT_EQ(low->Endloop, 1000u);
  ExpectOffsets(bank->AllInsts[0]->SplitIGENs[1], {50, -25, 5, -10, 0});

  // One semitone up shortens 10000 frames to round(10000 x 2^(-1/12)) + 5 at most.
  auto fresh = Load(OffsetBank());
  RSampleData s = fresh->GetRSampleData(0);
  ASSERT_EQ(ChangePitch(*fresh, s, 61, 0, false), pcChanged);
  EXPECT_LE(s->NumSamples, 9444u);
  EXPECT_EQ(s->NumSamples, 9438u);
  // The loop points scale by 2^(-1/12), about 0.9439: 1000 becomes 944 and 2000 becomes 1888.
  EXPECT_EQ(s->Startloop, 944u);
  EXPECT_EQ(s->Endloop, 1888u);
}

TEST(RateAndPitch, PitchQuestionAndNothingToDo)
{
  TRecordingInterface ui;
  ResetPitchQuestion();
  auto bank = Load(OffsetBank());
  RSampleData s = bank->GetRSampleData(0);
  // The same key with no correction is a factor of one, so nothing is resampled and a message says
  // so.
  EXPECT_EQ(ChangePitch(*bank, s, 60, 0, false), pcNothingToDo);
  EXPECT_EQ(ui.Messages.back().Text, dsptext::FactorIsOne);
  ui.Answer = mrCancel;
  // Cancelling the question leaves both the sample and the bank's changed flag untouched.
  EXPECT_EQ(ChangePitch(*bank, s, 62, 0, false), pcCancelled);
  EXPECT_EQ(s->NumSamples, 10000u);
  EXPECT_FALSE(bank->FChanged);
  ui.Answer = mrYesToAll;
  // A change of -50 cents with Yes to all; the unchanged message count below shows that no further
  // question is asked.
  EXPECT_EQ(ChangePitch(*bank, s, 60, -50, false), pcChanged);
  ui.Answer = mrCancel;
  const size_t asked = ui.Messages.size();
  EXPECT_EQ(ChangePitch(*bank, s, 60, 50, false), pcChanged) << "Yes to all lasts for the run";
  EXPECT_EQ(ui.Messages.size(), asked);
  // Cleared again so that later tests start without the remembered answer.
  ResetPitchQuestion();
}

TEST(RateAndPitch, ChangeAllKeepsStereoPairsTogetherAndStopsWhenAborted)
{
  // Left and right name each other by index through Link, 1 and 0.
  TSampleSpec left{Sine(300, 22050, 3000), 22050, 100, 2900, 60, leftSample, 1, "PairL"};
  TSampleSpec right{Sine(300, 22050, 3000), 22050, 100, 2900, 60, rightSample, 0, "PairR"};
  TSampleSpec mono{Sine(300, 32000, 3000), 32000, 100, 2900};
  {
    TAbortingInterface ui(1000);
    auto bank = Load(BankOf({left, right, mono}));
    // The return value counts the samples changed, here 3.
    EXPECT_EQ(ChangeAllSampleRates(*bank, 44100), 3);
    for (const auto& s : bank->AllSamples)
      EXPECT_EQ(s->SampleRate, 44100u);
    EXPECT_EQ(bank->AllSamples[0]->NumSamples, bank->AllSamples[1]->NumSamples);
    EXPECT_EQ(bank->AllSamples[0]->Endloop, bank->AllSamples[1]->Endloop);
    EXPECT_EQ(bank->AllSamples[0]->Wave, bank->AllSamples[1]->Wave);
    EXPECT_EQ(ui.Caption, dsptext::ChangingSampleRate);
    EXPECT_EQ(ui.Labels.back(), "3 of 3 samples");
  }
  TAbortingInterface ui(1);
  auto bank = Load(BankOf({left, right, mono}));
  // -1 reports an aborted run.
  EXPECT_EQ(ChangeAllSampleRates(*bank, 48000), -1);
  // Aborted after the first sample: its partner went with it, the mono sample is untouched.
  EXPECT_EQ(bank->AllSamples[0]->SampleRate, 48000u);
  EXPECT_EQ(bank->AllSamples[1]->SampleRate, 48000u);
  EXPECT_EQ(bank->AllSamples[0]->NumSamples, bank->AllSamples[1]->NumSamples);
  EXPECT_EQ(bank->AllSamples[2]->SampleRate, 32000u);
}

TEST(RateAndPitch, SilenceAtTheBeginningKeepsSplitsThatStartInsideTheAudioOnTheirSound)
{
  TRecordingInterface ui;
  auto bank = Load(OffsetBank());
  RSampleData low = bank->GetRSampleData(0);
  TSampleWorkingCopy copy = MakeWorkingCopy(*low);
  // Inserts 100 silent frames at the start; the loop points move by 100, so the loop-relative
  // offsets of split 1 stay as they were.
  ASSERT_TRUE(AddSilence(*bank, low, copy, spBeginning, 100, slTowardsEnd));
  ASSERT_TRUE(CommitWorkingCopy(*bank, low, copy));
  EXPECT_EQ(low->NumSamples, 10100u);
  EXPECT_EQ(low->Startloop, 1100u);
  const auto& splits = bank->AllInsts[0]->SplitIGENs;
  ExpectOffsets(splits[1], {200, -50, 10, -20, 0});
  // Split 2 starts at frame 0, so it is not moved and plays from the new silence.
  ExpectOffsets(splits[2], {0, 0, 0, 0, 0});
  // Split 3's start of 20000 is shifted by the 100 inserted frames as well.
  EXPECT_EQ(Gen(splits[3], genStartAddrsOffset), 20100);
  ExpectOffsets(splits[4], {10, 0, 0, 0, 0});
}
