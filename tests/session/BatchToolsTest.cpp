// The batch tools on small banks built in code: their report texts, what they change, and their undo
// states.
#include "BatchOps.h"
#include "BatchTools.h"
#include "SessionFixture.h"

namespace zelto::test {
namespace {

// Samples "PadL", "PadR" (a stereo pair whose links point at "Loose"), "Loose" (unused); instruments
// "Pad" (two splits sharing a tuning of 5 and pan -200/200) and "Spare" (unused); presets 0:0 "Piano",
// 0:1 "Organ", 0:5 "Bass", 1:0 "Strings", 1:1 "Brass", all on "Pad".
Sf2Builder BatchBank()
{
  Sf2Builder b;
  // Each pass adds one sample of 200 points, all of value 1000. AddPoints returns where those
  // points start, so End is Start + 200. Setting both loop ends to Start leaves the loop empty.
  for (const char* name : {"PadL", "PadR", "Loose"}) {
    TBSample s;
    s.Name = name;
    s.Start = b.AddPoints(std::vector<int16_t>(200, 1000));
    s.End = s.Start + 200;
    s.StartLoop = s.EndLoop = s.Start;
    if (std::string(name) != "Loose") {  // a pair whose links point at the wrong sample
      // Index 3 of "PadL" is 'L', so PadL gets type 4 and PadR gets type 2. Link 2 is the index of
      // "Loose", the third sample pushed, not the partner; the link check below repairs this.
      s.Type = name[3] == 'L' ? 4 : 2;
      s.Link = 2;
    }
    b.Samples.push_back(s);
  }
  // Both splits carry the same 52 of 5, which the generator purge below is expected to gather into
  // one global entry. The 17 values differ (-200 and 200), so they stay per split.
  b.Instruments.push_back({"Pad",
                           {{{{43, Range(0, 127)}, {52, 5}, {17, static_cast<uint16_t>(-200)}, {53, 0}}, {}},
                            {{{43, Range(0, 127)}, {52, 5}, {17, 200}, {53, 1}}, {}}}});
  // "Spare" refers only to index 2, "Loose". Purging the unused "Spare" therefore leaves "Loose"
  // unused as well, which is why the first purge reports one of each.
  b.Instruments.push_back({"Spare", {{{{53, 2}}, {}}}});
  // Each pair is {bank, preset}, but the push passes .second before .first, so the builder's
  // record takes the preset number ahead of the bank.
  const std::pair<int, int> numbers[] = {{0, 0}, {0, 1}, {0, 5}, {1, 0}, {1, 1}};
  const char* names[] = {"Piano", "Organ", "Bass", "Strings", "Brass"};
  for (int i = 0; i < 5; ++i)
    b.Presets.push_back({names[i], static_cast<uint16_t>(numbers[i].second), static_cast<uint16_t>(numbers[i].first),
                         {{{{41, 0}}, {}}}});
  return b;
}

class BatchToolsTest : public SessionTest {
protected:
  // ASSERT_* macros need a function returning void, so a failed open is only recorded here and the
  // document is still returned.
  TSf2Riff& Open()
  {
    EXPECT_TRUE(S->OpenSoundFont(Scratch.Write("batch.sf2", BatchBank()), false, false, false));
    return *S->CurrentDoc();
  }
  // Lists "bank:preset name" in AllPresets order, so comparisons also catch a changed order and
  // not just changed numbers.
  std::vector<std::string> Presets(TSf2Riff& bank)
  {
    std::vector<std::string> list;
    for (const auto& p : bank.AllPresets)
      list.push_back(std::to_string(p->Bank) + ":" + std::to_string(p->Preset) + " " + p->PresetName.str());
    return list;
  }
};

TEST_F(BatchToolsTest, PurgesReportTheirCountsAndUndo)
{
  TSf2Riff& bank = Open();
  // Answers are consumed in order by the questions the command asks; mrYes lets the purge go
  // ahead.
  Ui.Answers = {mrYes};
  PurgeUnusedCommand(*S, true);
  EXPECT_EQ(Ui.Texts().back(), "1 Instrument and 1 Audio Sample were removed.");
  EXPECT_EQ(bank.AllInsts.size(), 1u);
  Ui.Answers = {mrYes};
  // The second purge finds nothing, yet it still reports the zero counts with plural nouns.
  PurgeUnusedCommand(*S, true);
  EXPECT_EQ(Ui.Texts().back(), "0 Instruments and 0 Audio Samples were removed.");
  // A single Undo brings back both the instrument and the sample. So the first purge was one undo
  // state, and the empty purge left none.
  S->Undo();
  EXPECT_EQ(bank.AllInsts.size(), 2u);
  EXPECT_EQ(bank.AllSamples.size(), 3u);

  // The tuning both splits share moves into the global split; pan differs and stays.
  const size_t states = bank.UndoStates.size();
  // Two split entries of 52 are removed and one global entry is added, so the net count freed is
  // 1.
  PurgeInstrumentGeneratorsCommand(*S);
  EXPECT_EQ(Ui.Texts().back(), "1 generators freed.");
  EXPECT_EQ(bank.UndoStates.size(), states + 1);
  // With nothing left to gather, the count stays at states + 1.
  PurgeInstrumentGeneratorsCommand(*S);
  EXPECT_EQ(Ui.Texts().back(), "0 generators freed.");
  EXPECT_EQ(bank.UndoStates.size(), states + 1) << "nothing freed: no undo state left";
}

TEST_F(BatchToolsTest, AutoNameAndItsUndo)
{
  TSf2Riff& bank = Open();
  // Preset names become bank and preset numbers padded to three digits ahead of the old name.
  // Sample and instrument names become their index padded to six digits, e.g. sample 2 becomes
  // "000002".
  Ui.Answers = {mrNo};  // the extended form
  AutoNameCommand(*S, anPresets);
  EXPECT_EQ(bank.AllPresets[1]->PresetName.str(), "000:001 Organ");
  AutoNameCommand(*S, anSamples);
  EXPECT_EQ(bank.AllSamples[2]->SName.str(), "000002");
  AutoNameCommand(*S, anInstruments);
  EXPECT_EQ(bank.AllInsts[1]->IName.str(), "000001");
  // There is one Undo per command, taken back in reverse order.
  S->Undo();
  S->Undo();
  S->Undo();
  EXPECT_EQ(bank.AllPresets[1]->PresetName.str(), "Organ");
  EXPECT_EQ(bank.AllSamples[2]->SName.str(), "Loose");
  EXPECT_EQ(bank.AllInsts[1]->IName.str(), "Spare");
}

TEST_F(BatchToolsTest, ChangeBankDecidesEachConflictWhenItsPresetMoves)
{
  TSf2Riff& bank = Open();
  std::vector<bool> closed;
  // The callback stands in for the dialog and calls Apply three times. The first call uses the
  // unchanged bank and returns false; the second moves to bank 1 and meets mrCancel; the third
  // meets mrYes and returns true.
  Ui.ChangeBank = [&](TChangeBankRequest& r) {
    EXPECT_EQ(r.OriginalBank, 0);
    closed.push_back(r.Apply(r));  // the same bank: nothing to do
    r.NewBank = 1;
    r.Conflict = bcFirstFree;
    closed.push_back(r.Apply(r));  // Cancel in the conflicts question
    closed.push_back(r.Apply(r));  // Yes
    return true;
  };
  Ui.Answers = {mrCancel, mrYes};
  // Focusing preset 0:0 is what makes bank 0 the request's OriginalBank.
  S->GotoPreset(nullptr, 0, 0);
  ChangeBankCommand(*S);
  EXPECT_EQ(closed, (std::vector<bool>{false, false, true}));
  const std::vector<std::string> texts = Ui.Texts();
  EXPECT_NE(std::find(texts.begin(), texts.end(), "Nothing to do (no change)!"), texts.end());
  // Bank 1 already holds 1:0 Strings and 1:1 Brass, hence "2 Presets".
  EXPECT_EQ(texts.back(), "There are already 2 Presets in Bank 1. Continue and use option \"Use first free Preset slot\"?");
  // Piano and Organ collide at 1:0 and 1:1, so they take the first free slots 2 and 3. Bass keeps
  // 5 because 1:5 is free.
  EXPECT_EQ(Presets(bank), (std::vector<std::string>{"1:2 Piano", "1:3 Organ", "1:5 Bass", "1:0 Strings", "1:1 Brass"}));
  // The whole move undoes as one state.
  S->Undo();
  EXPECT_EQ(Presets(bank), (std::vector<std::string>{"0:0 Piano", "0:1 Organ", "0:5 Bass", "1:0 Strings", "1:1 Brass"}));

  // Overwrite: the presets that were there go.
  EXPECT_EQ(ChangeBankOfPresets(bank, 1, 0, bcOverwrite), 2);
  EXPECT_EQ(Presets(bank), (std::vector<std::string>{"0:5 Bass", "0:0 Strings", "0:1 Brass"}));
}

TEST_F(BatchToolsTest, ChangeParameterSetsTheGlobalValueOrErasesEverywhere)
{
  TSf2Riff& bank = Open();
  // With no instrument focused, the command refuses before showing any dialog.
  ChangeParameterCommand(*S);
  EXPECT_EQ(Ui.Texts().back(), "You must select an Instrument or the tree branch of Instruments");
  Click(InstNode("Pad"));
  // pan is the position of generator 17 in ChangeAllGenerators, the list offered as the request's
  // Parameters (39 entries).
  const auto pan = static_cast<int>(std::find(ChangeAllGenerators.begin(), ChangeAllGenerators.end(), 17) -
                                    ChangeAllGenerators.begin());
  Ui.ChangeParameter = [&](TChangeParamRequest& r) {
    EXPECT_EQ(r.Parameters.size(), 39u);
    r.Parameter = pan;
    // A non-default value goes into split 0 of every instrument, both "Pad" and "Spare", and is
    // erased from the other splits.
    r.Value = 300;
    EXPECT_TRUE(r.Apply(r));
    for (const auto& inst : bank.AllInsts) {
      EXPECT_EQ(inst->SplitIGENs[0].igens[17].shAmount(), 300);
      EXPECT_FALSE(inst->SplitIGENs[1].igens[17].defined);
    }
    r.Value = 0;  // the default: removed everywhere, set nowhere
    EXPECT_TRUE(r.Apply(r));
    for (const auto& inst : bank.AllInsts)
      for (const auto& split : inst->SplitIGENs)
        EXPECT_FALSE(split.igens[17].defined);
    return true;
  };
  ChangeParameterCommand(*S);
  // Each successful Apply left one undo state, so two Undos bring back split 1's own -200.
  S->Undo();
  S->Undo();
  EXPECT_EQ(bank.AllInsts[0]->SplitIGENs[1].igens[17].shAmount(), -200);
}

TEST_F(BatchToolsTest, CheckLinksFixesThePairOnceAndListsWhatStaysAlone)
{
  TSf2Riff& bank = Open();
  Ui.CheckLinks = [&](TCheckLinksRequest& r) {
    // After a run, RunEnabled turns false, so the check cannot run twice from the same dialog.
    r.Run(r);
    EXPECT_FALSE(r.RunEnabled);
    // Every sample whose name pairs is linked and reported, from either side.
    EXPECT_EQ(r.Summary.front(), "Zelto fixed 2 missing or broken links.");
    EXPECT_EQ(r.Details, (std::vector<std::string>{"PadL - PadR", "PadR - PadL"}));
    EXPECT_TRUE(r.Unmatched.empty());
    return true;
  };
  CheckLinksCommand(*S, false);
  // The repair links PadL to PadR, sets their types and marks slot 0 as checked; Undo restores the
  // link to "Loose".
  EXPECT_EQ(bank.AllSamples[0]->SampleLink, bank.AllSamples[1].get());
  EXPECT_EQ(bank.AllSamples[0]->SampleType, leftSample);
  EXPECT_EQ(bank.AllSamples[1]->SampleType, rightSample);
  EXPECT_TRUE(S->Slot(0).LinksChecked);
  S->Undo();
  EXPECT_EQ(bank.AllSamples[0]->SampleLink, bank.AllSamples[2].get());
}

}  // namespace
}  // namespace zelto::test
