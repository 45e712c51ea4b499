// The sample maintenance tools without a window: deleting leading silence (with the partner, the loop
// and the splits' offsets), duplicate samples with Replace All and the purge, and the samples-and-splits
// report.
#include "DeleteSilence.h"
#include "DuplicateSamples.h"
#include "EditOps.h"
#include "GenCatalogue.h"
#include "SamplesAndSplits.h"
#include "SessionFixture.h"
#include "WaveEditor.h"

#include <fstream>
#include <sstream>

namespace zelto::test {
namespace {

// Reads the whole file in binary mode into a string, so the report's CSV can be compared byte for
// byte with what the tool wrote.
std::string ReadFile(const std::string& path)
{
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Every sample built here has this many frames, so DeleteSilence(Frames) below asks to cut the
// entire sample.
constexpr int Frames = 6000;

// Silence, then a sound from frame `loudFrom` on (frames before it stay within +-5).
std::vector<int16_t> QuietThenLoud(int loudFrom)
{
  // Frames before loudFrom hold (i % 11) - 5, from -5 to 5; from loudFrom on they hold 100 + i %
  // 1000, from 100 to 1099. Any threshold from 6 to 100 therefore finds loudFrom, and 30000 finds
  // no sound at all.
  std::vector<int16_t> points(Frames);
  for (int i = 0; i < Frames; ++i)
    points[static_cast<size_t>(i)] = static_cast<int16_t>(i < loudFrom ? (i % 11) - 5 : 100 + i % 1000);
  return points;
}

// A stereo pair looping 300..5000 (left loud from 250, right from 240) and an instrument whose splits
// play the left sample from offsets 150 and 50, one with a loop-start offset of -20; the last split has
// a root-key override and its own key range.
Sf2Builder PairBank()
{
  Sf2Builder b;
  // Side 0 becomes sample 0, "PairL", loud from 250; side 1 becomes sample 1, "PairR", loud from
  // 240. Link = 1 - side makes each sample point at the other.
  for (int side = 0; side < 2; ++side) {
    TBSample s;
    s.Name = side == 0 ? "PairL" : "PairR";
    s.Start = b.AddPoints(QuietThenLoud(side == 0 ? 250 : 240));
    s.End = s.Start + Frames;
    // The loop start at 300 is the limit for deleting silence, so at most 300 leading frames can
    // go.
    s.StartLoop = s.Start + 300;
    s.EndLoop = s.Start + 5000;
    s.Type = side == 0 ? 4 : 2;
    s.Link = static_cast<uint16_t>(1 - side);
    b.Samples.push_back(s);
  }
  // The three zones become SplitIGENs[1], [2] and [3], which is how Split() and Gen() read them.
  // In the tests, Gen(1, 0) starts at 150 and Gen(2, 0) at 50.
  b.Instruments.push_back({"Pair",
                           {{{{43, Range(0, 63)}, {0, 150}, {2, static_cast<uint16_t>(-20)}, {53, 0}}, {}},
                            {{{43, Range(64, 127)}, {0, 50}, {58, 64}, {53, 0}}, {}},
                            {{{43, Range(0, 127)}, {53, 1}}, {}}}});
  b.Presets.push_back({"Pair", 0, 0, {{{{41, 0}}, {}}}});
  return b;
}

class SampleToolsTest : public SessionTest {
protected:
  // Opens PairBank from a scratch file, focuses sample 0 ("PairL"), and returns a new editor that
  // shows it.
  std::unique_ptr<TWaveEditor> ShowLeft()
  {
    EXPECT_TRUE(S->OpenSoundFont(Scratch.Write("pair.sf2", PairBank()), false, false, false));
    RSampleData left = S->CurrentDoc()->GetRSampleData(0, true);
    S->GotoSample(nullptr, left, false, true);
    auto editor = std::make_unique<TWaveEditor>(*S);
    EXPECT_TRUE(editor->ShowSampleData(left));
    return editor;
  }
  const RInstGenData& Split(int s) { return S->CurrentDoc()->AllInsts[0]->SplitIGENs[static_cast<size_t>(s)]; }
  // Reads the amount as signed, so a stored static_cast<uint16_t>(-20) compares as -20.
  int16_t Gen(int s, int gen) { return Split(s).igens[static_cast<size_t>(gen)].shAmount(); }
};

TEST_F(SampleToolsTest, DeletingSilenceCutsBothChannelsMovesTheLoopAndTheSplitOffsetsAndUndoes)
{
  auto e = ShowLeft();
  RSampleData left = e->Sample(), right = e->Partner();
  ASSERT_TRUE(right);
  // The left channel before any edit, used to check the cut at 454 and the restore after undo at
  // 468.
  const std::vector<int16_t> leftBefore = e->Frames(false);
  EXPECT_EQ(e->SilenceLimit(), 300) << "never past the loop start";
  bool scanned = false;
  // At threshold 10, the left sample is loud from 250 and the right from 240; the smaller count,
  // 240, is what may be deleted.
  EXPECT_EQ(e->CountSilence(10, scanned), 240) << "the partner's earlier sound wins";
  EXPECT_TRUE(scanned);
  EXPECT_EQ(SilenceText(240, scanned), "240 samples will be deleted.\nNOTE: Also the linked sample will be shortened!");
  EXPECT_EQ(e->CountSilence(30000, scanned), 0) << "nothing louder: nothing to delete";
  EXPECT_FALSE(e->DeleteSilence(0));

  // Asking for all 6000 frames is refused with a message, and nothing is left pending in the
  // editor.
  EXPECT_FALSE(e->DeleteSilence(Frames));
  EXPECT_EQ(Ui.Shown.back().Text, "Cannot delete the whole sample!");
  EXPECT_FALSE(e->WavePending());

  // Cutting 100 frames moves the loop 300..5000 to 200..4900; the editor shows this before the
  // bank changes.
  ASSERT_TRUE(e->DeleteSilence(100));
  EXPECT_EQ(e->LoopStart(), 200);
  EXPECT_EQ(e->LoopEnd(), 4900);
  EXPECT_EQ(left->NumSamples, uint32_t(Frames)) << "nothing reaches the bank before Update";
  ASSERT_TRUE(e->UpdateWaveData());
  for (RSampleData s : {left, right}) {
    EXPECT_EQ(s->NumSamples, uint32_t(Frames - 100)) << s->SName.str();
    EXPECT_EQ(s->Startloop, 200u);
    EXPECT_EQ(s->Endloop, 4900u);
  }
  EXPECT_EQ(left->Wave.front(), leftBefore[100]);
  // Split 1 started at 150 and now starts at 150 - 100 = 50. Split 2 started at 50, which lay
  // inside the cut, so it is clamped to 0.
  EXPECT_EQ(Gen(1, 0), 50) << "a split keeps starting at the same sound";
  EXPECT_EQ(Gen(1, 2), -20) << "its loop offset counts from the moved loop start";
  EXPECT_EQ(Gen(2, 0), 0) << "a start inside the cut audio becomes the first frame";

  S->Undo();
  // Undo replaces the sample records, so they are fetched again by index.
  left = S->CurrentDoc()->GetRSampleData(0, true);
  right = S->CurrentDoc()->GetRSampleData(1, true);
  for (RSampleData s : {left, right}) {
    EXPECT_EQ(s->NumSamples, uint32_t(Frames));
    EXPECT_EQ(s->Startloop, 300u);
  }
  std::vector<int16_t> restored(Frames);
  ASSERT_TRUE(S->CurrentDoc()->GetRSampleDataWav(left, restored.data()));
  EXPECT_EQ(restored, leftBefore);
  EXPECT_EQ(Gen(1, 0), 150);
  EXPECT_EQ(Gen(2, 0), 50);
}

TEST_F(SampleToolsTest, ReplaceAllSwitchesSplitsToTheFirstCopyAndOffersThePurge)
{
  Sf2Builder b;
  // "Original" and "Copy" share this exact audio; "Other" gets sound from frame 20 instead of 10,
  // so only the first two count as duplicates.
  const std::vector<int16_t> sound = QuietThenLoud(10);
  for (const char* name : {"Original", "Copy", "Other"}) {
    TBSample s;
    s.Name = name;
    s.Start = b.AddPoints(std::string(name) == "Other" ? QuietThenLoud(20) : sound);
    s.End = s.Start + Frames;
    s.StartLoop = s.EndLoop = s.Start;
    b.Samples.push_back(s);
  }
  b.Instruments.push_back({"Two", {{{{43, Range(0, 63)}, {53, 0}}, {}}, {{{43, Range(64, 127)}, {53, 1}}, {}}}});
  b.Instruments.push_back({"One", {{{{53, 1}}, {}}, {{{53, 2}}, {}}}});
  b.Presets.push_back({"Two", 0, 0, {{{{41, 0}}, {}}, {{{41, 1}}, {}}}});
  ASSERT_TRUE(S->OpenSoundFont(Scratch.Write("dups.sf2", b), false, false, false));
  TSf2Riff& bank = *S->CurrentDoc();

  std::vector<std::array<std::string, 9>> cells;
  std::string count;
  // Records the dialog's count text and rows, then presses Replace All from inside the callback.
  // That disables the buttons and leaves a single empty row.
  Ui.DuplicateSamples = [&](TDuplicateSamplesRequest& r) {
    count = r.CountText;
    for (const auto& row : r.Rows)
      cells.push_back(row.Cells);
    EXPECT_TRUE(r.ReplaceAll(r));
    EXPECT_FALSE(r.ButtonsEnabled);
    EXPECT_EQ(r.Rows.size(), 1u) << "one empty row is left";
    return true;
  };
  // The answers are used in order: first to purge unused items now, then to confirm the purge
  // itself.
  Ui.Answers = {mrYes, mrYes};  // "Purge unused now?", then the purge's own question
  EXPECT_EQ(ShowDuplicateSamples(*S, true), 1);
  EXPECT_EQ(count, "1 sample pairs found");
  ASSERT_EQ(cells.size(), 1u);
  // The single row keeps sample 0, "Original", and replaces sample 1, "Copy".
  EXPECT_EQ(cells[0], (std::array<std::string, 9>{"0", "Original", "60", "0", "->", "1", "Copy", "60", "0"}));
  const std::vector<std::string> texts = Ui.Texts();
  ASSERT_GE(texts.size(), 3u);
  EXPECT_EQ(texts[texts.size() - 3], "Purge unused now?");
  EXPECT_EQ(texts.back(), "0 Instruments and 1 Audio Sample were removed.");
  ASSERT_EQ(bank.AllSamples.size(), 2u);
  // Splits start at index 1; no split may still play "Copy" after the replacement and purge.
  for (const auto& inst : bank.AllInsts)
    for (size_t s = 1; s < inst->SplitIGENs.size(); ++s)
      EXPECT_NE(inst->SplitIGENs[s].iSampleData->SName.str(), "Copy");

  // Two undo states: the purge and the replacement.
  S->Undo();
  S->Undo();
  // With both states undone, "Copy" is back and split 2 of instrument "Two" plays it again.
  ASSERT_EQ(bank.AllSamples.size(), 3u);
  EXPECT_EQ(bank.AllInsts[0]->SplitIGENs[2].iSampleData->SName.str(), "Copy");

  // Without pairs the menu's tool says so.
  Ui.Shown.clear();
  // Giving "Copy" a different Correction is enough to make the pair no longer count as duplicates.
  bank.AllSamples[1]->Correction = 5;
  EXPECT_EQ(ShowDuplicateSamples(*S, true), 0);
  EXPECT_EQ(Ui.Texts(), std::vector<std::string>{"No duplicates found"});
}

TEST(DuplicateSample, ADifferentRootKeyBecomesTheSplitsOverride)
{
  TSf2Riff bank("", false, true);
  // Two samples with root keys 60 and 62; Indx matches each sample's position in AllSamples.
  for (uint8_t key : {60, 62}) {
    auto s = std::make_unique<RSampleData0bj>();
    s->OriginalKey = key;
    s->Indx = static_cast<uint16_t>(bank.AllSamples.size());
    bank.AllSamples.push_back(std::move(s));
  }
  auto inst = std::make_unique<RInstDataObj>();
  // Both splits play sample 1 (key 62); split 2 also carries its own root-key override of 70.
  inst->SplitIGENs.resize(3);
  for (size_t s = 1; s < 3; ++s)
    inst->SplitIGENs[s].iSampleData = bank.AllSamples[1].get();
  SetIGEN(inst->SplitIGENs[2], genOverridingRootKey, 70);
  bank.AllInsts.push_back(std::move(inst));
  // Replaces sample 1 with sample 0 and returns 2, the number of splits that were switched.
  EXPECT_EQ(ReplaceDuplicateSample(bank, bank.AllSamples[0].get(), bank.AllSamples[1].get()), 2);
  const auto& splits = bank.AllInsts[0]->SplitIGENs;
  // Split 1 now plays sample 0 (key 60), so it gets an override of 62 to keep sounding at its old
  // pitch.
  EXPECT_EQ(splits[1].igens[genOverridingRootKey].shAmount(), 62) << "keeps its pitch";
  EXPECT_EQ(splits[2].igens[genOverridingRootKey].shAmount(), 70) << "an override of its own stays";
  EXPECT_EQ(splits[1].iSampleData, bank.AllSamples[0].get());
  // The sample-ID amount becomes 0, which is the index of the kept sample.
  EXPECT_EQ(splits[1].igens[genSampleID].genAmount, 0);
}

TEST_F(SampleToolsTest, TheSamplesAndSplitsReportMarksOverridesAndWritesItsCsv)
{
  ShowLeft();
  RInstData inst = S->CurrentDoc()->AllInsts[0].get();
  // One row per split; rows[1] is the second split, the one with its own root key.
  const auto rows = SamplesAndSplitsRows(inst);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[1][0], "2");
  EXPECT_EQ(rows[1][1], "PairL");
  // The star marks a root key that comes from the split's override; rows[2] shows the sample's own
  // 60 without a star.
  EXPECT_EQ(rows[1][2], "64*");
  EXPECT_EQ(rows[1][3].substr(0, 9), "64-127 / ");
  EXPECT_EQ(rows[1][4], "0-127");
  EXPECT_EQ(rows[2][2], "60");
  // Each CSV line is sample name, root key and key range, followed by an empty field.
  EXPECT_EQ(SamplesAndSplitsCsv(inst), "PairL,60,0-63,\nPairL,64,64-127,\nPairR,60,0-127,\n");

  // The tool reports on the focused instrument, so the test focuses it first.
  S->GotoInstrument(nullptr, inst, false);
  const std::string csv = Scratch.Path("report.csv");
  Ui.Files = {csv};
  // The callback saves the CSV only if it sees three rows; the save path comes from Ui.Files.
  Ui.SamplesAndSplits = [](TSamplesAndSplitsRequest& r) { return r.Rows.size() == 3 && r.SaveCsv(); };
  ShowSamplesAndSplits(*S);
  EXPECT_EQ(Ui.FileDialogs, std::vector<std::string>{"Save sample per split (save)"});
  EXPECT_EQ(ReadFile(csv), "PairL,60,0-63,\nPairL,64,64-127,\nPairR,60,0-127,\n");
}

}  // namespace
}  // namespace zelto::test
