// The splits view's tools, the multi-edit dialog, the check boxes and the controller tester: each
// tool's main path, its questions and its one undo state.
#include "ZoneFixture.h"

#include "SettingKeys.h"
#include "Settings.h"
#include "UndoStates.h"
#include "zones/LayersView.h"
#include "zones/MultiEdit.h"
#include "zones/ReplaceChoice.h"
#include "zones/SplitsView.h"

using namespace zelto;
using namespace zelto::test;

namespace {

// The splits' samples, in order.
std::vector<std::string> SampleOrder(RInstData inst)
{
  // Split 0 is the global split and is skipped; a split without sample data shows "-".
  std::vector<std::string> names;
  for (int s = 1; s < inst->numSplits(); ++s) {
    RSampleData sd = inst->SplitIGENs[static_cast<size_t>(s)].iSampleData;
    names.push_back(sd ? sd->SName.str() : "-");
  }
  return names;
}

// The order the bank writes, which each test expects again after Undo.
const std::vector<std::string> Original = {"PianoL", "PianoR", "Bass"};

}  // namespace

TEST_F(ZoneTest, AutosortAsksUntilYesToAllAndSaysWhenThereIsNothingToDo)
{
  OpenZoneBank();
  Click(InstNode("Keys"));
  TSplitsView& view = S->SplitsView();
  const size_t states = S->CurrentDoc()->UndoStates.size();
  // Answering No leaves the order alone, but the question has been shown.
  Ui.Answers = {mrNo};
  view.Autosort();
  EXPECT_EQ(SampleOrder(Keys()), Original);
  EXPECT_EQ(Ui.Texts(), std::vector<std::string>{"Sort splits after key range\nThis function will try to sort the "
                                                 "splits in increasing key range order. Proceed?"});
  Ui.Answers = {mrYesToAll};
  // Yes to All sorts by key range: PianoR (36-59) comes first, and PianoL and Bass, which both
  // start at 60, keep their order.
  view.Autosort();
  EXPECT_EQ(SampleOrder(Keys()), (std::vector<std::string>{"PianoR", "PianoL", "Bass"}));
  EXPECT_EQ(S->CurrentDoc()->UndoStates.size(), states + 1);
  // Not asked again; already sorted.
  Ui.Shown.clear();
  // After Yes to All the question is not asked again, and a sorted instrument gets only the
  // message and no undo state.
  view.Autosort();
  EXPECT_EQ(Ui.Texts(), std::vector<std::string>{"Nothing to do!"});
  EXPECT_EQ(S->CurrentDoc()->UndoStates.size(), states + 1);
  S->Undo();
  EXPECT_EQ(SampleOrder(Keys()), Original);
  // Nothing to sort in an instrument without splits.
  Click(InstNode("Lone"));
  Ui.Shown.clear();
  // "Lone" has only its global split.
  view.Autosort();
  EXPECT_EQ(Ui.Texts(), std::vector<std::string>{"Nothing to do!"});
}

TEST_F(ZoneTest, MovingTheSelectedSplitSelectsItAtItsNewPlace)
{
  struct TCase {
    int Split;
    TSplitMove How;
    std::vector<std::string> Order;
    int Selected;
  };
  // Moving split 1 left changes nothing, so that case takes no undo state and split 1 stays
  // selected.
  const TCase cases[] = {
      {2, smLeft, {"PianoR", "PianoL", "Bass"}, 1},  {2, smRight, {"PianoL", "Bass", "PianoR"}, 3},
      {3, smFirst, {"Bass", "PianoL", "PianoR"}, 1}, {1, smEnd, {"PianoR", "Bass", "PianoL"}, 3},
      {1, smLeft, Original, 1},
  };
  OpenZoneBank();
  for (const TCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "split " << c.Split << " way " << c.How);
    // Clicking a sample node under the instrument selects that split; before each move, split n
    // plays Original[n-1].
    Click(FindChild(InstNode("Keys"), Original[static_cast<size_t>(c.Split - 1)]));
    ASSERT_EQ(S->Xsplit(), c.Split);
    const size_t states = S->CurrentDoc()->UndoStates.size();
    S->SplitsView().MoveSplit(c.How);
    EXPECT_EQ(SampleOrder(Keys()), c.Order);
    EXPECT_EQ(S->Xsplit(), c.Selected);
    // The tree's focus follows the split to its new place.
    EXPECT_EQ(Focused(), c.Order[static_cast<size_t>(c.Selected - 1)]);
    const bool moved = c.Order != Original;
    EXPECT_EQ(S->CurrentDoc()->UndoStates.size(), states + (moved ? 1 : 0));
    if (moved)
      S->Undo();
    // Each case starts from the original order, which Undo restores.
    EXPECT_EQ(SampleOrder(Keys()), Original);
  }
}

TEST_F(ZoneTest, MoveToGlobalAsksAboutTheCurrentRowAndSaysHowManyWereFreed)
{
  struct TCase {
    const char* Name;
    int Gen;  // the current row's; -1: the header row (all generators)
    std::vector<TModalResult> Answers;
    std::vector<std::string> Texts;
    bool Moved;
  };
  // ask is for a generator row, askAll for the header row.
  const std::string ask = "Move to global split\nThis function will move  common generator values into the respective "
                          "empty positions in the global split. Press [Yes] or [Yes to All] to proceed.";
  const std::string askAll = "Move to global split\nThis function will move ALL  common generator values into the "
                             "respective empty positions in the global split. Press [Yes] or [Yes to All] to proceed.";
  // Every case starts on PianoL's split. A move puts the reverb send the splits share into the
  // global split. The sample mode row is refused, and nothing moves. For the reverb row, Yes picks
  // the selected generator only. Attenuation is already global and scale tuning is not in PianoL's
  // split, so both ask about the others; Yes goes on, Cancel moves nothing.
  const TCase cases[] = {
      {"all, from the header row", -1, {mrYes}, {askAll, "Move to global split\n2 generators freed."}, true},
      {"cancelled", -1, {mrCancel}, {askAll}, false},
      {"a generator that stays", genSampleModes, {mrYes}, {ask, "This generator should not be moved"}, false},
      {"the selected one only",
       genReverbEffectsSend,
       {mrYes, mrYes},
       {ask, "Move to global split\nDo you want to move the selected generator (\"Reverb Send\") only [Yes] or all "
             "generators that can be moved [Yes to All]?",
        "Move to global split\n2 generators freed."},
       true},
      {"already in the global split",
       genInitialAttenuation,
       {mrYes, mrYes},
       {ask, "Move to global split\nThe selected generator (\"Attenuation\") is already defined in the global split and "
             "cannot be moved. Do you want to move all other generators that can be moved?",
        "Move to global split\n2 generators freed."},
       true},
      {"not in the selected split",
       genScaleTuning,
       {mrYes, mrCancel},
       {ask, "Move to global split\nThe selected generator (\"Scale Tuning) is not defined for this split and cannot be "
             "moved. Do you want to move all other generators that can be moved?"},
       false},
  };
  OpenZoneBank();
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    Click(FindChild(InstNode("Keys"), "PianoL"));
    const size_t states = S->CurrentDoc()->UndoStates.size();
    Ui.Shown.clear();
    Ui.Answers.assign(c.Answers.begin(), c.Answers.end());
    // Row 0 stands for all generators.
    S->SplitsView().MoveToGlobal(c.Gen < 0 ? 0 : SplitRow(c.Gen));
    EXPECT_EQ(Ui.Texts(), c.Texts);
    EXPECT_EQ(Keys()->SplitIGENs[0].igens[genReverbEffectsSend].defined, c.Moved);
    // A move clears the reverb send from the second split as it defines it in the global one.
    EXPECT_EQ(Keys()->SplitIGENs[2].igens[genReverbEffectsSend].defined, !c.Moved);
    EXPECT_EQ(S->CurrentDoc()->UndoStates.size(), states + (c.Moved ? 1 : 0));
    if (c.Moved)
      S->Undo();
    // Each case must start with no reverb send in the global split.
    EXPECT_FALSE(Keys()->SplitIGENs[0].igens[genReverbEffectsSend].defined);
  }
}

// "Remove default values", "Set root key to key range" and "Replace samples" each take one undo state
// of the instrument, which Undo puts back.
TEST_F(ZoneTest, ToolsThatChangeValuesTakeOneUndoState)
{
  struct TCase {
    const char* Name;
    std::function<void(TSplitsView&)> Run;
    std::function<bool(RInstData)> Done;
  };
  // Remove default values drops split 3's scale tuning. A root key is the middle of the key range,
  // rounded down: 60-84 gives 72 and 36-59 gives 47. Column 2 with Yes to All sets every split;
  // column 4, split 2, with Yes sets that split only.
  const TCase cases[] = {
      {"remove default values", [](TSplitsView& v) { v.RemoveDefaultValues(); },
       [](RInstData i) { return !i->SplitIGENs[3].igens[genScaleTuning].defined; }},
      {"set root keys, all splits",
       [this](TSplitsView& v) {
         Ui.Answers = {mrYesToAll};
         v.SetRootKeyToKeyRange(2);
       },
       [](RInstData i) {
         return i->SplitIGENs[1].igens[genOverridingRootKey].genAmount == 72 &&
                i->SplitIGENs[2].igens[genOverridingRootKey].genAmount == 47;
       }},
      {"set root key, current split",
       [this](TSplitsView& v) {
         Ui.Answers = {mrYes};
         v.SetRootKeyToKeyRange(4);
       },
       [](RInstData i) {
         return i->SplitIGENs[2].igens[genOverridingRootKey].genAmount == 47 &&
                !i->SplitIGENs[1].igens[genOverridingRootKey].defined;
       }},
      {"replace samples",
       [this](TSplitsView& v) {
         // The request has one row per split with its sample's index. PianoL and PianoR are linked
         // in the bank, so each is the other's partner, and Bass has none. Replacement[0] picks
         // Bass by its place in Available, which makes split 1's sample ID 2.
         Ui.ReplaceSamples = [](TReplaceSamplesRequest& r) {
           EXPECT_EQ(r.Rows, Original);
           EXPECT_EQ(r.RowSample, (std::vector<int>{0, 1, 2}));
           EXPECT_EQ(r.AvailablePartner, (std::vector<int>{1, 0, -1}));  // the pair points at each other
           r.Replacement[0] = static_cast<int>(std::find(r.Available.begin(), r.Available.end(), "Bass") - r.Available.begin());
           return true;
         };
         v.ReplaceSamples();
       },
       [](RInstData i) { return SampleOrder(i) == std::vector<std::string>{"Bass", "PianoR", "Bass"} &&
                                i->SplitIGENs[1].igens[genSampleID].genAmount == 2; }},
      {"remove all values of a row",
       [this](TSplitsView& v) {
         Ui.Answers = {mrYes};
         // Yes removes the pan from every split that holds one, here splits 1 and 2.
         v.RemoveAllValues(SplitRow(genPan));
       },
       [](RInstData i) { return !i->SplitIGENs[1].igens[genPan].defined && !i->SplitIGENs[2].igens[genPan].defined; }},
      {"copy and paste a split",
       [this](TSplitsView& v) {
         // The selected split, PianoR, is copied and added at the end.
         Click(FindChild(InstNode("Keys"), "PianoR"));
         v.CopyPasteSplit();
       },
       [](RInstData i) { return SampleOrder(i) == std::vector<std::string>{"PianoL", "PianoR", "Bass", "PianoR"}; }},
  };
  OpenZoneBank();
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    Click(InstNode("Keys"));
    const size_t states = S->CurrentDoc()->UndoStates.size();
    c.Run(S->SplitsView());
    EXPECT_TRUE(c.Done(Keys()));
    // Every tool takes exactly one state, of the kind that edits an instrument.
    EXPECT_EQ(S->CurrentDoc()->UndoStates.size(), states + 1);
    EXPECT_EQ(S->CurrentDoc()->UndoStates.back()->UndoAction, UndoEditInstr);
    S->Undo();
    EXPECT_FALSE(c.Done(Keys()));
    // Whichever tool ran, Undo leaves the order, split 3's scale tuning and split 2's missing root
    // key as the bank wrote them.
    EXPECT_EQ(SampleOrder(Keys()), Original);
    EXPECT_TRUE(Keys()->SplitIGENs[3].igens[genScaleTuning].defined);
    EXPECT_FALSE(Keys()->SplitIGENs[2].igens[genOverridingRootKey].defined);
  }
  // The root key of the global split is not set from a key range.
  Click(InstNode("Keys"));
  Ui.Shown.clear();
  Ui.Answers = {mrYes};
  // From the global column, Yes chooses the current split, the global one, which is refused with a
  // message.
  S->SplitsView().SetRootKeyToKeyRange(2);
  EXPECT_EQ(Ui.Texts(), (std::vector<std::string>{"Change the root key for all splits [YesToAll] or current split only [Yes]",
                                                  "The Global split cannot be changed now"}));
}

TEST_F(ZoneTest, MultiEditSetsOneGlobalValueInTheSelectedItemsWithOneUndoStatePerApply)
{
  OpenZoneBank();
  Click(InstNode("Keys"));
  std::vector<TMultiEditRequest> seen;
  // The callback drives the request as a user would: it selects rows, sets a new value and calls
  // Apply.
  Ui.MultiEdit = [&](TMultiEditRequest& r) {
    // The copy keeps the request as it first came, before any Apply.
    seen.push_back(r);
    // "Select all with old value": the old value is pan's default, which "Lone" holds and which
    // "Keys" means by having none.
    SelectAllWithOldValue(r);
    EXPECT_TRUE(r.Rows[0].Selected);
    EXPECT_TRUE(r.Rows[1].Selected);
    // Only "Lone" gets 25, stored as 250, as its row text "  25.0" shows.
    r.Rows[0].Selected = false;
    r.NewValue = 25;
    EXPECT_TRUE(r.Apply(r));
    EXPECT_EQ(r.Rows[1].Value, "  25.0");
    r.Rows[0].Selected = true;
    r.NewValue = 2;  // a sample mode would be refused; pan 2 % is not
    // Each Apply takes its own undo state, so two Applies give two states.
    EXPECT_TRUE(r.Apply(r));
    return true;
  };
  const size_t states = S->CurrentDoc()->UndoStates.size();
  // The rows are the bank's instruments, each showing its global value for the chosen generator.
  S->SplitsView().ChangeGlobalValue(SplitRow(genPan));
  ASSERT_EQ(seen.size(), 1u);
  // "Keys" has no pan in its global split, so it shows "<NONE>".
  EXPECT_EQ(seen[0].OldValue, "<NONE>");
  ASSERT_EQ(seen[0].Rows.size(), 2u);
  EXPECT_EQ(seen[0].Rows[0].Name, "Keys");
  EXPECT_EQ(seen[0].Rows[1].Value, "   0.0");
  EXPECT_EQ(S->CurrentDoc()->UndoStates.size(), states + 2);
  EXPECT_EQ(S->CurrentDoc()->UndoStates.back()->UndoAction, UndoEditAllInstr);
  EXPECT_EQ(Keys()->SplitIGENs[0].igens[genPan].genAmount, 20);
  EXPECT_EQ(Lone()->SplitIGENs[0].igens[genPan].genAmount, 20);
  // One Undo takes back only the second Apply: "Lone" returns to 250 and "Keys" to no pan.
  S->Undo();
  EXPECT_EQ(Lone()->SplitIGENs[0].igens[genPan].genAmount, 250);
  EXPECT_FALSE(Keys()->SplitIGENs[0].igens[genPan].defined);

  // Presets: values are factors, as the layers grid shows them.
  Click(PresetNode("000:000 = Keys"));
  Ui.MultiEdit = [&](TMultiEditRequest& r) {
    EXPECT_EQ(r.OldValue, "<NONE>");
    EXPECT_EQ(r.Rows.size(), 1u);
    r.Rows[0].Selected = true;
    r.NewValue = 2;
    EXPECT_TRUE(r.Apply(r));
    EXPECT_EQ(r.Rows[0].Value, "  2.00");
    return true;
  };
  // With one preset there is one row; factor 2 in the attack row stores 1200 in the global layer.
  S->LayersView().MultiEdit(LayerRow(genAttackVolEnv));
  EXPECT_EQ(S->CurrentPresetData()->Layers[0].pgens[genAttackVolEnv].genAmount, 1200);
  EXPECT_EQ(S->CurrentDoc()->UndoStates.back()->UndoAction, UndoEditAllPresets);
}

TEST_F(ZoneTest, CheckBoxesChooseWhatTheKeyboardPlays)
{
  OpenZoneBank();
  Click(FindChild(InstNode("Keys"), "PianoR"));
  TSplitsView& view = S->SplitsView();
  // With PianoR selected, the keyboard plays split 2 together with the global split.
  EXPECT_EQ(S->KeyboardPlay(false).Selector.Split, 2);
  EXPECT_TRUE(S->KeyboardPlay(false).Selector.UseGlobal);
  // The setting is written to the settings file at once.
  view.SetPlayGlobal(false);
  EXPECT_FALSE(S->KeyboardPlay(false).Selector.UseGlobal);
  EXPECT_FALSE(GetIniFile()->ReadBool(keys::Options, keys::PlayGlobal, true));
  // Playing all splits gives split 0 and reports the global split as used, though play-global is
  // off.
  view.SetPlayAllSplits(true);
  EXPECT_EQ(S->KeyboardPlay(false).Selector.Split, 0);
  EXPECT_TRUE(S->KeyboardPlay(false).Selector.UseGlobal);
  view.SetShowDefaults(true);
  EXPECT_TRUE(view.Grid().DefaultsShown);
  EXPECT_TRUE(GetIniFile()->ReadBool(keys::Options, keys::ShowDefaultValues, false));
  // A new session reads the two kept in the settings.
  TEditorSession again(false);
  EXPECT_FALSE(again.SplitsView().Options().PlayGlobal);
  EXPECT_TRUE(again.SplitsView().Options().ShowDefaults);

  Synth.IsRunning = true;
  // Turning keep-playing off while the synthesizer runs sends one all-notes-off.
  view.SetKeepPlaying(true);
  view.SetKeepPlaying(false);
  EXPECT_EQ(Synth.AllOffs, 1);

  // Clicking the "Lone" node under the preset selects layer 2.
  Click(FindChild(PresetNode("000:000 = Keys"), "Lone"));
  EXPECT_EQ(S->KeyboardPlay(true).Selector.Layer, 2);
  S->LayersView().SetPlayAllLayers(true);
  // Playing all layers gives layer 0.
  EXPECT_EQ(S->KeyboardPlay(true).Selector.Layer, 0);
}

TEST_F(ZoneTest, ControllerTesterSendsTheControllerOnChannelZeroWhileTheSynthesizerRuns)
{
  const std::vector<TControllerItem>& items = TSplitsView::ControllerItems();
  ASSERT_EQ(items.size(), 110u);  // 1..119 without 6, 32, 33, 38, 63 and 98..101
  EXPECT_EQ(items.front().Text, "#1 Mod Wheel (coarse)");
  EXPECT_EQ(items.back().Text, "#119 Undefined");
  for (const TControllerItem& item : items)
    EXPECT_TRUE(item.Controller != 6 && item.Controller != 38 && (item.Controller < 98 || item.Controller > 101));
  TSplitsView& view = S->SplitsView();
  // Nothing is sent while the synthesizer is not running.
  view.SendController(7, 90);
  EXPECT_TRUE(Synth.Controllers.empty());
  Synth.IsRunning = true;
  view.SendController(7, 90);
  // Each send goes on channel 0, and 300 reaches the synthesizer as 127.
  view.SendController(74, 300);
  EXPECT_EQ(Synth.Controllers, (std::vector<TRecorderSynth::TController>{{0, 7, 90}, {0, 74, 127}}));
}

// "Delete split" deletes the selected split even while the tree's focus is on its instrument.
TEST_F(ZoneTest, DeleteSplitToolDeletesTheSelectedSplitNotItsInstrument)
{
  OpenZoneBank();
  Click(InstNode("Keys"));
  // The tree's focus stays on the instrument node while the view selects split 2.
  S->SelectSplit(2);
  const std::vector<TSplitToolItem> tools = S->SplitsView().Tools();
  EXPECT_TRUE(tools[stDeleteSplit].Enabled);
  EXPECT_EQ(std::string(tools[stDeleteSplit].Caption), "Delete split");
  // RunTool returns true when the tool ran; it removes PianoR, and the instrument node stays.
  EXPECT_TRUE(S->SplitsView().RunTool(stDeleteSplit, 1, 4));
  ASSERT_NE(InstNode("Keys"), nullptr);
  EXPECT_EQ(SampleOrder(Keys()), (std::vector<std::string>{"PianoL", "Bass"}));
  // With the global split selected, delete and move-to-global are disabled; arrange is enabled,
  // but running it here returns false.
  S->SelectSplit(0);
  EXPECT_FALSE(S->SplitsView().Tools()[stDeleteSplit].Enabled);
  EXPECT_FALSE(S->SplitsView().Tools()[stMoveToGlobal].Enabled);
  EXPECT_TRUE(S->SplitsView().Tools()[stArrange].Enabled);
  EXPECT_FALSE(S->SplitsView().RunTool(stArrange, 1, 2));
}

TEST(ReplaceChoice, ChoosingOneSampleOfAPairSelectsThePartnerAndTheRowOfTheOwnPartner)
{
  // Rows: a left and a right sample (0, 1), a mono one (2), the left again (0); available: two pairs
  // (0-1, 3-4) and a mono sample (2).
  TReplaceSamplesRequest r;
  r.Rows = {"OldL", "OldR", "Mono", "OldL"};
  r.Available = {"OldL", "OldR", "Mono", "NewL", "NewR"};
  r.RowSample = {0, 1, 2, 0};
  r.AvailablePartner = {1, 0, -1, 4, 3};
  r.Replacement.assign(4, -1);

  // Row 0 gets NewL (3). Its sample 0 has partner 1, which row 1 plays, so the step points to row
  // 1 and to NewR (4), NewL's partner, with the pair hint.
  TReplaceStep step = ChooseReplacement(r, 0, 3);
  EXPECT_TRUE(step.Done);
  EXPECT_EQ(step.NextRow, 1);
  EXPECT_EQ(step.NextAvailable, 4);
  EXPECT_TRUE(step.PairHint);
  // Row 1 gets NewR. Its sample's partner 0 is played by rows 0 and 3; row 0 is done, so row 3
  // comes next with NewL.
  step = ChooseReplacement(r, 1, 4);
  EXPECT_EQ(step.NextRow, 3);  // row 0 has its replacement already; row 3 plays the left sample too
  EXPECT_EQ(step.NextAvailable, 3);
  // A mono sample has no partner to follow.
  step = ChooseReplacement(r, 2, 2);
  EXPECT_TRUE(step.Done);
  EXPECT_FALSE(step.PairHint);
  EXPECT_EQ(step.NextRow, -1);
  // Row 3 was only proposed and stays unset until chosen.
  EXPECT_EQ(r.Replacement, (std::vector<int>{3, 4, 2, -1}));
  ClearReplacement(r, 2);
  EXPECT_EQ(r.Replacement[2], -1);
  EXPECT_EQ(LocateRowSample(r, 1), 1);
  // Out of range: nothing changes.
  EXPECT_FALSE(ChooseReplacement(r, 4, 0).Done);
  // Row 4 and available 5 each lie one past the end.
  EXPECT_FALSE(ChooseReplacement(r, 0, 5).Done);
  // A row of -1 gives -1.
  EXPECT_EQ(LocateRowSample(r, -1), -1);
  EXPECT_EQ(r.Replacement, (std::vector<int>{3, 4, -1, -1}));
}
