// The editing commands: copy and paste within and between banks, the copy dialogs, delete with its
// refusals, drag and drop, creating presets, instruments, layers and splits, renaming, and redo.
#include "SessionFixture.h"

#include "BankReport.h"
#include "EditOps.h"
#include "WavBuilder.h"

#include <cmath>
#include <filesystem>
#include <set>

#ifdef ZELTO_HAVE_FLUIDSYNTH
#include <fluidsynth.h>
#endif

using namespace zelto;
using namespace zelto::test;

namespace {

// The test that needs this bank skips when the file is not there.
const char* const FluidGs = "/usr/share/sounds/sf2/FluidR3_GS.sf2";

// The preset list FluidSynth reads from a bank: "bank:number name", or nothing when it refuses it.
std::set<std::string> FluidSynthPresets(const std::string& path)
{
  // Without ZELTO_HAVE_FLUIDSYNTH the set stays empty, so callers compare results only under the
  // same macro.
  std::set<std::string> presets;
#ifdef ZELTO_HAVE_FLUIDSYNTH
  // Setting no log function for the warning and info levels keeps load messages out of the test
  // output.
  fluid_set_log_function(FLUID_WARN, nullptr, nullptr);
  fluid_set_log_function(FLUID_INFO, nullptr, nullptr);
  fluid_settings_t* settings = new_fluid_settings();
  fluid_synth_t* synth = new_fluid_synth(settings);
  // A negative id means FluidSynth refused the file, which leaves the set empty.
  const int id = fluid_synth_sfload(synth, path.c_str(), 0);
  if (id >= 0) {
    fluid_sfont_t* font = fluid_synth_get_sfont_by_id(synth, id);
    fluid_sfont_iteration_start(font);
    // Iteration ends on null. Numbers print unpadded, so the entries read "1:120" rather than
    // "001:120".
    while (fluid_preset_t* p = fluid_sfont_iteration_next(font))
      presets.insert(std::to_string(fluid_preset_get_banknum(p)) + ":" + std::to_string(fluid_preset_get_num(p)) + " " +
                     fluid_preset_get_name(p));
  }
  // The synth is deleted before the settings it was created with.
  delete_fluid_synth(synth);
  delete_fluid_settings(settings);
#else
  (void)path;
#endif
  return presets;
}

// Counts only the entries that are set, skipping null ones, instead of using size().
size_t Count(const auto& list)
{
  size_t n = 0;
  for (const auto& x : list)
    n += x ? 1 : 0;
  return n;
}

// Returns the child whose SLIndex matches, or nullptr. Index 0 is the zone labelled "Global" in
// the checks below.
TTreeData* Zone(TTreeData* parent, int number)
{
  for (const auto& child : parent->Children)
    if (child->SLIndex == number)
      return child.get();
  return nullptr;
}

}  // namespace

TEST_F(SessionTest, PresetsFromFluidR3GsPastedAndCopiedIntoANewBankBringWhatTheyUseOnce)
{
  if (!std::filesystem::exists(FluidGs))
    GTEST_SKIP() << "FluidR3_GS.sf2 is not installed";
  ASSERT_TRUE(S->OpenSoundFont(FluidGs, false, false, false));
  TSf2Riff* gs = S->CurrentDoc();
  // This focuses bank 1, preset 120 of the GS bank; Copy then puts it on the copy list.
  S->GotoPreset(nullptr, 1, 120);
  ASSERT_EQ(Focused(), "001:120 = Gtr. Cut Noise");
  S->Copy();
  // A new bank in the second tab, never saved.
  S->ActivateSlot(1);
  Ui.NewNames = {std::string("Pasted")};
  S->NewFile();
  TSf2Riff& bank = *S->CurrentDoc();
  // The paste brings one preset, the one instrument it layers and that instrument's two samples.
  S->Paste();
  EXPECT_EQ(Count(bank.AllPresets), 1u);
  EXPECT_EQ(Count(bank.AllInsts), 1u);
  EXPECT_EQ(Count(bank.AllSamples), 2u);
  EXPECT_EQ(Focused(), "001:120 = Gtr. Cut Noise");
  EXPECT_TRUE(S->CopyList().empty()) << "paste takes the list";
  // Again, from the bank just made: the pair is taken, "Yes" picks the next free one.
  S->Copy();
  Ui.Answers = {mrYes};
  S->Paste();
  EXPECT_EQ(Ui.Texts().back(), "Bank:Preset already exists.\nPick next free slot?");
  EXPECT_EQ(Count(bank.AllPresets), 2u);
  EXPECT_TRUE(bank.PresetExists(0, 120));
  EXPECT_EQ(Count(bank.AllInsts), 1u) << "the identical instrument is used again";
  EXPECT_EQ(Count(bank.AllSamples), 2u);

  // Copy/paste Presets: the drum kit 128:056 "SFX".
  Ui.CopyPresets = [](TCopyPresetsRequest& r) {
    for (size_t s = 0; s < r.Sources.size(); ++s)
      if (r.Sources[s].find("FluidR3_GS") != std::string::npos)
        r.Source = static_cast<int>(s);
    const auto& list = r.Presets[static_cast<size_t>(r.Source)];
    for (size_t i = 0; i < list.size(); ++i)
      if (list[i] == "128:056 = SFX")
        r.Checked = {static_cast<int>(i)};
    return true;
  };
  S->CopyPastePresets();
  RPresetData sfx = nullptr;
  ASSERT_TRUE(bank.FindPreset(128, 56, sfx));
  // Layer 0 is the global layer, so 40 layers hold 39 real ones. 38 distinct instruments means one
  // instrument serves two layers.
  EXPECT_EQ(sfx->numLayers() - 1, 39);
  std::set<RInstData> insts;
  std::set<std::string> used;
  for (int l = 1; l < sfx->numLayers(); ++l) {
    RInstData inst = sfx->Layers[static_cast<size_t>(l)].instData;
    ASSERT_TRUE(inst);
    insts.insert(inst);
    // Splits are walked from 1, skipping the global split that has no sample.
    for (int s = 1; s < inst->numSplits(); ++s)
      used.insert(inst->SplitIGENs[static_cast<size_t>(s)].iSampleData->SName.str());
  }
  EXPECT_EQ(insts.size(), 38u);
  // Nothing came twice and nothing came that no layer or split uses.
  std::set<RInstData> layered;
  std::set<RSampleData> split;
  for (const auto& p : bank.AllPresets)
    for (int l = 1; l < p->numLayers(); ++l)
      layered.insert(p->Layers[static_cast<size_t>(l)].instData);
  for (RInstData inst : layered)
    for (int s = 1; s < inst->numSplits(); ++s)
      split.insert(inst->SplitIGENs[static_cast<size_t>(s)].iSampleData);
  EXPECT_EQ(Count(bank.AllInsts), layered.size());
  EXPECT_EQ(Count(bank.AllSamples), split.size());
  std::set<std::string> names;
  for (const auto& s : bank.AllSamples)
    EXPECT_TRUE(names.insert(s->SName.str()).second) << s->SName.str() << " twice";
  // GE, since the bank also holds the samples of the earlier pastes.
  EXPECT_GE(Count(bank.AllSamples), used.size());
  // Saved, the bank loads in FluidSynth with the same presets.
  const std::string path = Scratch.Path("pasted.sf2");
  // This path answers Save's file question for the never-saved bank.
  Ui.Files = {path};
  ASSERT_TRUE(S->Save());
  const std::set<std::string> fluid = FluidSynthPresets(path);
#ifdef ZELTO_HAVE_FLUIDSYNTH
  // The three presets are the two "Gtr. Cut Noise" copies and the drum kit.
  EXPECT_EQ(fluid, (std::set<std::string>{"1:120 Gtr. Cut Noise", "0:120 Gtr. Cut Noise", "128:56 SFX"}));
#endif
  (void)gs;
}

TEST_F(SessionTest, ACopyWhoseSourceIsGoneIsDroppedAtPaste)
{
  OpenNav();
  S->ActivateSlot(1);
  OpenNav("target.sf2");
  S->ActivateSlot(0);
  // This copies 0:2 "Bright" in slot 0 and then deletes it through Edit, so the copy list's entry
  // no longer has a source.
  S->GotoPreset(nullptr, 0, 2);
  S->Copy();  // the preset "Bright"
  RPresetData bright = S->CurrentPresetData();
  ASSERT_TRUE(S->Edit(UndoDelPreset, RootBit(riPresets), [&](TSf2Riff&) {
    DeletePreset(bright);
    return true;
  }));
  S->ActivateSlot(1);
  const size_t before = Count(S->CurrentDoc()->AllPresets);
  // The paste drops the stale entry: the preset count is unchanged and no undo state is created.
  S->Paste();
  EXPECT_EQ(Count(S->CurrentDoc()->AllPresets), before);
  EXPECT_TRUE(S->CurrentDoc()->UndoStates.empty()) << "nothing pasted: no state is left";
  // Undone, the preset is back under its identity and a new copy of it pastes.
  S->ActivateSlot(0);
  S->GotoPreset(nullptr, 0, 0);
  // Undo in slot 0 restores "Bright", and a fresh Copy of it pastes once its source is back.
  S->Undo();
  S->GotoPreset(nullptr, 0, 2);
  S->Copy();
  S->Close();  // the copy list keeps the closed bank alive as its source
  S->ActivateSlot(1);
  Ui.Answers = {mrYes};
  S->Paste();
  EXPECT_EQ(Count(S->CurrentDoc()->AllPresets), before + 1);
}

TEST_F(SessionTest, SplitsAndLayersPasteIntoTheFocusedInstrumentOrPreset)
{
  OpenNav();
  // Split 2 of Piano is PianoHigh. It is pasted after Solo's existing splits and reuses the bank's
  // sample instead of adding one.
  Click(Zone(InstNode("Piano"), 2));
  S->Copy();
  Click(Zone(InstNode("Solo"), 1));  // a split stands for its instrument
  S->Paste();
  EXPECT_EQ(ChildLabels(InstNode("Solo")), (std::vector<std::string>{"Global", "Violin", "PianoHigh"}));
  EXPECT_EQ(Count(S->CurrentDoc()->AllSamples), 3u) << "the bank's own sample is used";
  // Layer 2 of Ensemble, the one on "Strings", is added to Grand after its own layer.
  Click(Zone(PresetNode("000:001 = Ensemble"), 2));
  S->Copy();
  Click(PresetNode("000:000 = Grand"));
  S->Paste();
  EXPECT_EQ(ChildLabels(PresetNode("000:000 = Grand")), (std::vector<std::string>{"Global", "Piano", "Strings"}));
  // A split copied onto a preset has no target: nothing is pasted.
  Click(Zone(InstNode("Piano"), 1));
  S->Copy();
  Click(PresetNode("000:002 = Bright"));
  // The JSON dump compared before and after shows the paste changed nothing at all.
  const std::string before = DumpJson(*S->CurrentDoc());
  S->Paste();
  EXPECT_EQ(DumpJson(*S->CurrentDoc()), before);
}

TEST_F(SessionTest, DeleteKeepsWhatIsUsedAndSaysSoOnce)
{
  Sf2Builder b = NavigationBank();
  // "Spare" is a copy of sample 0 under a new name, used by no instrument.
  TBSample spare = b.Samples[0];
  spare.Name = "Spare";
  b.Samples.push_back(spare);
  ASSERT_TRUE(S->OpenSoundFont(Scratch.Write("del.sf2", b), false, false, false));
  TSoundFontData& slot = S->Slot(0);
  // A used and an unused sample: only the unused one goes.
  S->SetSelection(0, {FindChild(slot.SampleNode, "Violin"), FindChild(slot.SampleNode, "Spare")});
  S->Delete();
  EXPECT_EQ(ChildLabels(slot.SampleNode), (std::vector<std::string>{"PianoHigh", "PianoLow", "Violin"}));
  // Texts holds exactly one message, so the refusal is said once for the whole selection.
  EXPECT_EQ(Ui.Texts(), std::vector<std::string>{"Some samples are used by instruments and cannot be deleted now"});
  // A used instrument stays; an unused one goes.
  Ui.Shown.clear();
  S->SetSelection(0, {InstNode("Piano"), InstNode("Unused")});
  S->Delete();
  EXPECT_EQ(InstNode("Unused"), nullptr);
  EXPECT_NE(InstNode("Piano"), nullptr);
  EXPECT_EQ(Ui.Texts(), std::vector<std::string>{"Some instruments are used by presets and cannot be deleted now"});
  // Presets go, with the note about purging (until "Yes to all").
  Ui.Shown.clear();
  // mrYesToAll answers the purge note and stops it from being asked again.
  Ui.Answers = {mrYesToAll};
  S->SetSelection(0, {PresetNode("000:001 = Ensemble"), PresetNode("000:003 = Bowed")});
  S->Delete();
  EXPECT_EQ(ChildLabels(slot.ProgNode), (std::vector<std::string>{"000:000 = Grand", "000:002 = Bright"}));
  EXPECT_EQ(S->CurrentPresetData()->PresetName, "Grand") << "the one before the first deleted";
  Click(PresetNode("000:002 = Bright"));
  S->Delete();
  EXPECT_EQ(Ui.Shown.size(), 1u) << "the note is not shown again";
  // Zones: the global ones stay.
  Click(Zone(InstNode("Piano"), 0));
  S->Delete();
  EXPECT_EQ(Ui.Texts().back(), "The Global split cannot be deleted!");
  Click(Zone(InstNode("Piano"), 1));
  S->Delete();
  EXPECT_EQ(ChildLabels(InstNode("Piano")), (std::vector<std::string>{"Global", "PianoHigh"}));
  EXPECT_EQ(Focused(), "PianoHigh");
  // Each step undoes.
  for (int i = 0; i < 6 && S->Commands()[cmUndo].Enabled; ++i)
    S->Undo();
  EXPECT_EQ(ChildLabels(slot.ProgNode).size(), 4u);
  EXPECT_EQ(ChildLabels(InstNode("Piano")), (std::vector<std::string>{"Global", "PianoLow", "PianoHigh"}));
  EXPECT_NE(InstNode("Unused"), nullptr);
  EXPECT_EQ(ChildLabels(slot.SampleNode).size(), 4u);
}

TEST_F(SessionTest, DragAndDropMovesZonesWithinAndCopiesBetweenBanks)
{
  Sf2Builder b = NavigationBank();
  // Piano gets a fourth zone whose 53 is 2, shown as "Violin".
  b.Instruments[0].Zones.push_back({{{43, Range(0, 127)}, {53, 2}}, {}});  // Piano: Global, Low, High, Violin
  ASSERT_TRUE(S->OpenSoundFont(Scratch.Write("dnd.sf2", b), false, false, false));
  struct TCase {
    int From, To;
    TDropMark Mark;
    bool Shift;
    TDropAction Action;
  };
  // Within Piano, only split 3 dropped below split 1 or below Global moves. Dropping above Global,
  // onto a split, with Shift, below its own neighbour 2, above split 2 from 1 or below itself
  // gives daNone.
  const TCase rules[] = {
      {3, 1, dmBelow, false, daMoveSplit}, {3, 0, dmBelow, false, daMoveSplit}, {3, 0, dmAbove, false, daNone},
      {3, 2, dmBelow, false, daNone},      {3, 1, dmOn, false, daNone},          {3, 1, dmBelow, true, daNone},
      {1, 2, dmAbove, false, daNone},      {1, 1, dmBelow, false, daNone},
  };
  for (const TCase& c : rules)
    EXPECT_EQ(S->DropAction(0, Zone(InstNode("Piano"), c.From), 0, Zone(InstNode("Piano"), c.To), c.Mark, c.Shift),
              c.Action)
        << c.From << " to " << c.To << " mark " << c.Mark;
  // The global zone and the instrument root cannot be dragged.
  EXPECT_FALSE(S->CanDrag(0, Zone(InstNode("Piano"), 0)));
  EXPECT_FALSE(S->CanDrag(0, S->Slot(0).InstNode));
  // Split 3 below split 1: the order 1, 3, 2.
  ASSERT_TRUE(S->Drop(0, Zone(InstNode("Piano"), 3), 0, Zone(InstNode("Piano"), 1), dmBelow, false));
  EXPECT_EQ(ChildLabels(InstNode("Piano")), (std::vector<std::string>{"Global", "PianoLow", "Violin", "PianoHigh"}));
  EXPECT_EQ(Focused(), "Violin");
  // Split 1 above split 3: between 2 and 3.
  ASSERT_TRUE(S->Drop(0, Zone(InstNode("Piano"), 1), 0, Zone(InstNode("Piano"), 3), dmAbove, false));
  EXPECT_EQ(ChildLabels(InstNode("Piano")), (std::vector<std::string>{"Global", "Violin", "PianoLow", "PianoHigh"}));
  S->Undo();
  S->Undo();
  EXPECT_EQ(ChildLabels(InstNode("Piano")), (std::vector<std::string>{"Global", "PianoLow", "PianoHigh", "Violin"}));
  // Between banks: a preset copies (with what it uses), a layer onto a preset copies.
  S->ActivateSlot(1);
  Ui.NewNames = {std::string("Other")};
  S->NewFile();
  TSf2Riff& other = *S->Slot(1).Sf2File;
  // A preset dropped on another bank's preset root copies it; dropped on its own bank's root,
  // nothing happens.
  EXPECT_EQ(S->DropAction(0, PresetNode("000:001 = Ensemble"), 1, S->Slot(1).ProgNode, dmOn, false), daCopyPreset);
  EXPECT_EQ(S->DropAction(0, PresetNode("000:001 = Ensemble"), 0, S->Slot(0).ProgNode, dmOn, false), daNone);
  ASSERT_TRUE(S->Drop(0, PresetNode("000:001 = Ensemble"), 1, S->Slot(1).ProgNode, dmOn, false));
  // The drop focuses the target slot. Ensemble brings its two instruments and their three samples,
  // and one Undo removes all of them.
  EXPECT_EQ(S->CurrentSlotIndex(), 1);
  EXPECT_EQ(ChildLabels(S->Slot(1).ProgNode), std::vector<std::string>{"000:001 = Ensemble"});
  EXPECT_EQ(Count(other.AllInsts), 2u);
  EXPECT_EQ(Count(other.AllSamples), 3u);
  S->Undo();
  EXPECT_TRUE(other.AllPresets.empty() && other.AllInsts.empty() && other.AllSamples.empty());
}

TEST_F(SessionTest, NewPresetsTakeAFreeNumberAndLayersFromCheckedInstruments)
{
  OpenNav();
  TNewPresetRequest shown;
  // shown keeps the request as it was offered. Preset 300 ends up as 127, the name is trimmed to
  // "Fresh", and Checked {0, 1} layers Piano and Solo.
  Ui.NewPreset = [&](TNewPresetRequest& r) {
    shown = r;
    r.Preset = 300;  // the dialog's box stops at 127
    r.Checked = {0, 1};
    r.Name = "  Fresh  ";
    return true;
  };
  S->NewPreset();
  EXPECT_EQ(shown.Caption, "New Preset");
  EXPECT_EQ(shown.Bank, 0);
  EXPECT_EQ(shown.Preset, 4) << "the first free number";
  EXPECT_EQ(shown.Instruments[0], (std::vector<std::string>{"Piano", "Solo", "Strings", "Unused"}));
  // The offered name is that of the first instrument, and it is also used when none is checked.
  EXPECT_EQ(shown.Name, "Piano");
  EXPECT_EQ(Focused(), "000:127 = Fresh");
  EXPECT_EQ(ChildLabels(PresetNode("000:127 = Fresh")), (std::vector<std::string>{"Global", "Piano", "Solo"}));
  // A pair that is taken is refused and the dialog comes again.
  int shows = 0;
  // The first call asks for 0:0, which Grand holds. It is refused and the dialog comes back, and
  // the second call gets 0:10.
  Ui.NewPreset = [&](TNewPresetRequest& r) {
    r.Bank = 0;
    r.Preset = ++shows == 1 ? 0 : 10;
    r.Checked = {};
    return true;
  };
  S->NewPreset();
  EXPECT_EQ(shows, 2);
  EXPECT_NE(std::find(Ui.Texts().begin(), Ui.Texts().end(), "Bank:Preset combination already exists. Select another one."),
            Ui.Texts().end());
  EXPECT_NE(PresetNode("000:010 = Piano"), nullptr);
  // Layers for an existing preset, from another bank: the instrument comes over with its samples.
  S->ActivateSlot(1);
  // The second bank is the same bank with its instrument and two samples renamed, so the copies
  // show up by name.
  Sf2Builder other = NavigationBank();
  other.Instruments[0].Name = "Harp";
  other.Samples[0].Name = "HarpLow";
  other.Samples[1].Name = "HarpHigh";
  ASSERT_TRUE(S->OpenSoundFont(Scratch.Write("harp.sf2", other), false, false, false));
  S->ActivateSlot(0);
  Click(PresetNode("000:002 = Bright"));
  Ui.NewPreset = [](TNewPresetRequest& r) {
    EXPECT_EQ(r.Caption, "Add layers");
    EXPECT_FALSE(r.NumbersEditable);
    // Source 1 is the Harp bank's list. NumbersEditable is false because the preset already
    // exists.
    r.Source = 1;
    r.Checked = {0};  // Harp
    return true;
  };
  S->NewPresetLayers();
  EXPECT_EQ(ChildLabels(PresetNode("000:002 = Bright")), (std::vector<std::string>{"Global", "Solo", "Harp"}));
  EXPECT_NE(FindChild(S->Slot(0).SampleNode, "HarpLow"), nullptr);
  S->Undo();  // the copied instrument and samples go as well
  EXPECT_EQ(InstNode("Harp"), nullptr);
  EXPECT_EQ(FindChild(S->Slot(0).SampleNode, "HarpLow"), nullptr);
}

TEST_F(SessionTest, NewInstrumentsAndSplitsComeFromSamplesOrFromAnotherInstrumentsSplits)
{
  Sf2Builder b = NavigationBank();
  TBSample left = b.Samples[0], right = b.Samples[0];
  left.Name = "PairL";
  right.Name = "PairR";
  left.Type = 4;  // left, linked to the next one
  right.Type = 2;
  left.Link = 4;
  // Links 4 and 3 make the two new samples, at indices 3 and 4 after the bank's three, point at
  // each other.
  right.Link = 3;
  b.Samples.push_back(left);
  b.Samples.push_back(right);
  b.Instruments.push_back({"Pair", {{{{53, 3}}, {}}, {{{53, 4}}, {}}}});
  ASSERT_TRUE(S->OpenSoundFont(Scratch.Write("splits.sf2", b), false, false, false));
  Ui.NewSplits = [](TNewSplitsRequest& r) {
    EXPECT_EQ(r.Caption, "New Instrument");
    EXPECT_EQ(r.Name, "NewInstr");
    r.Mode = TNewSplitsRequest::mdSamples;
    // Samples sorted by name: PairL, PairR, PianoHigh, PianoLow, Violin.
    EXPECT_EQ(r.Banks[0].Samples[4], "Violin");
    // In the sorted list, indices 2 and 4 are PianoHigh and Violin.
    r.Checked = {2, 4};
    r.Name = "Made";
    return true;
  };
  S->NewInstrument();
  EXPECT_EQ(ChildLabels(InstNode("Made")), (std::vector<std::string>{"Global", "PianoHigh", "Violin"}));
  EXPECT_EQ(S->Page(), dpInstrument);
  // New splits from another instrument's splits: the left half of a pair brings its right half once.
  Ui.NewSplits = [](TNewSplitsRequest& r) {
    EXPECT_EQ(r.Caption, "New Splits");
    EXPECT_FALSE(r.NameEditable);
    r.Mode = TNewSplitsRequest::mdSplits;
    r.SourceInstrument = 1;  // sorted: Made, Pair, Piano, Solo, Strings, Unused
    EXPECT_EQ(r.Banks[0].SplitLabels[1], (std::vector<std::string>{"Global", "PairL", "PairR"}));
    // Both halves are checked, and each appears once in the result.
    r.Checked = {1, 2};
    return true;
  };
  S->NewSplits();
  EXPECT_EQ(ChildLabels(InstNode("Made")), (std::vector<std::string>{"Global", "PianoHigh", "Violin", "PairL", "PairR"}));
  // The dump before Undo must match the dump after Redo exactly.
  const std::string made = DumpJson(*S->CurrentDoc());
  S->Undo();
  EXPECT_EQ(ChildLabels(InstNode("Made")), (std::vector<std::string>{"Global", "PianoHigh", "Violin"}));
  S->Redo();
  EXPECT_EQ(DumpJson(*S->CurrentDoc()), made);
  // Without an instrument in focus there is no target.
  Click(PresetNode("000:000 = Grand"));
  Ui.Shown.clear();
  S->NewSplits();
  EXPECT_EQ(Ui.Texts(), std::vector<std::string>{"No instrument selected"});
}

TEST_F(SessionTest, RenamingAndChangingALayersInstrumentAreUndoable)
{
  OpenNav();
  Click(FindChild(S->Slot(0).SampleNode, "Violin"));
  Ui.ItemName = [](TItemNameRequest& r) {
    // Index is the sample's number padded to four digits.
    EXPECT_EQ(r.Index, "0002");
    // The name is trimmed to 27 characters and then cut to its first 20, "A name of twenty-fiv".
    r.Name = " A name of twenty-five chars ";
    return true;
  };
  S->EditName();
  EXPECT_NE(FindChild(S->Slot(0).SampleNode, "A name of twenty-fiv"), nullptr);
  EXPECT_EQ(ChildLabels(InstNode("Strings"))[1], "A name of twenty-fiv") << "the split follows";
  // A preset's numbers: a taken pair is refused and the dialog comes again.
  Click(PresetNode("000:003 = Bowed"));
  int shows = 0;
  Ui.PresetName = [&](TPresetNameRequest& r) {
    // 0:0 is taken by Grand, so 90 is asked for on the second showing.
    r.Preset = ++shows == 1 ? 0 : 90;
    r.Name = "Bowed Strings";
    return true;
  };
  S->EditName();
  EXPECT_EQ(shows, 2);
  EXPECT_EQ(Ui.Texts().back(), "Bank:Preset combination already exists");
  EXPECT_EQ(Focused(), "000:090 = Bowed Strings");
  // The layer of "Bright" gets the instrument "Strings".
  Click(Zone(PresetNode("000:002 = Bright"), 1));
  Ui.SelectInstrument = [](TSelectInstrumentRequest& r) {
    EXPECT_EQ(r.Instruments[static_cast<size_t>(r.Selected)], "Solo");
    r.Selected = 2;  // Piano, Solo, Strings, Unused
    return true;
  };
  S->ChangeInstrumentForLayer();
  EXPECT_EQ(ChildLabels(PresetNode("000:002 = Bright")), (std::vector<std::string>{"Global", "Strings"}));
  // The hints list the newest action first; after three Undos, the redo hint lists them in the
  // order they will be redone.
  EXPECT_EQ(S->UndoHint(), "Undo actions:\nedit preset\nedit preset\nedit sample");
  S->Undo();
  S->Undo();
  S->Undo();
  EXPECT_NE(PresetNode("000:003 = Bowed"), nullptr);
  EXPECT_EQ(ChildLabels(PresetNode("000:002 = Bright")), (std::vector<std::string>{"Global", "Solo"}));
  EXPECT_NE(FindChild(S->Slot(0).SampleNode, "Violin"), nullptr);
  // Undoing every edit clears FChanged, and Redo sets it again.
  EXPECT_FALSE(S->CurrentDoc()->FChanged);
  EXPECT_EQ(S->RedoHint(), "Redo actions:\nedit sample\nedit preset\nedit preset");
  S->Redo();
  EXPECT_NE(FindChild(S->Slot(0).SampleNode, "A name of twenty-fiv"), nullptr);
  EXPECT_TRUE(S->CurrentDoc()->FChanged);
  // A new edit forgets what could be redone.
  S->UpdateInfo({"", "", "Edited"});
  EXPECT_FALSE(S->Commands()[cmRedo].Enabled);
}

TEST_F(SessionTest, TheSplitArrangementListsOnePairAsOneEntry)
{
  Sf2Builder b = NavigationBank();
  TBSample left = b.Samples[0], right = b.Samples[0];
  left.Name = "Pad(L)";
  right.Name = "Pad(R)";
  left.Type = 4;
  right.Type = 2;
  left.Link = 4;
  right.Link = 3;
  b.Samples.push_back(left);
  b.Samples.push_back(right);
  // Pad has one mono split and two splits on the linked halves Pad(L) and Pad(R).
  b.Instruments.push_back({"Pad", {{{{53, 0}}, {}}, {{{53, 3}}, {}}, {{{53, 4}}, {}}}});
  ASSERT_TRUE(S->OpenSoundFont(Scratch.Write("arrange.sf2", b), false, false, false));
  Click(InstNode("Pad"));
  const auto entries = S->ArrangeSplits();
  ASSERT_EQ(entries.size(), 2u);
  // Entries are numbered from 1, and the two halves share entry 2, labelled "Pad(Stereo)".
  EXPECT_EQ(entries[0], (std::pair<std::string, int>{"01:PianoLow", 1}));
  EXPECT_EQ(entries[1], (std::pair<std::string, int>{"02:Pad(Stereo)", 2}));
}

TEST_F(SessionTest, AWavFileBecomesASampleAndABankMadeFromItSaves)
{
  Ui.NewNames = {std::string("FromWav")};
  S->NewFile();
  WavBuilder tone;
  // There are 22050 points of a 440 Hz sine at amplitude 12000, computed for a rate of 44100.
  std::vector<int16_t> points(22050);
  for (size_t i = 0; i < points.size(); ++i)
    points[i] = static_cast<int16_t>(std::lround(12000 * std::sin(2 * 3.14159265358979 * 440.0 * static_cast<double>(i) / 44100)));
  tone.Samples16(points);
  const std::string wav = Scratch.WriteBytes("tone.wav", tone.Build());
  // FileLists answers the file question, and the new sample takes the file's stem "tone" as its
  // name.
  Ui.FileLists = {{wav}};
  S->AddSamples();
  ASSERT_EQ(Count(S->CurrentDoc()->AllSamples), 1u);
  EXPECT_EQ(Focused(), "tone");
  Ui.NewSplits = [](TNewSplitsRequest& r) {
    r.Mode = TNewSplitsRequest::mdSamples;
    r.Checked = {0};
    r.Name = "Tone";
    return true;
  };
  S->NewInstrument();
  Ui.NewPreset = [](TNewPresetRequest& r) {
    // With only "Tone" checked, the preset takes the first free pair 0:0 and the instrument's
    // name.
    r.Checked = {0};
    return true;
  };
  S->NewPreset();
  EXPECT_EQ(Focused(), "000:000 = Tone");
  const std::string path = Scratch.Path("fromwav.sf2");
  Ui.Files = {path};
  ASSERT_TRUE(S->Save());
#ifdef ZELTO_HAVE_FLUIDSYNTH
  EXPECT_EQ(FluidSynthPresets(path), std::set<std::string>{"0:0 Tone"});
#endif
}
