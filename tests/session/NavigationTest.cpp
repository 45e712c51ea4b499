// Opening banks and moving around them: the trees, clicks, go to and back, next and previous
// preset, navigator buttons, pages, "Used by", the key-range strips and what the keyboards play.
#include "SessionFixture.h"

#include "SessionTexts.h"

using namespace zelto;
using namespace zelto::test;

TEST_F(SessionTest, OpeningBuildsTheTreesAndGoesToTheFirstPresetWithAnEmptyHistory)
{
  Sf2Builder b = NavigationBank();
  b.Instruments[2].Zones = {{{{17, 100}}, {}}, {{{43, Range(0, 10)}}, {}}};  // a split without a sample
  // A layer that names a missing instrument is shown as "Empty - remove!!" beside its Global
  // entry.
  b.Presets.push_back({"Broken", 5, 0, {{{{41, 77}}, {}}}});                  // instrument 77 does not exist
  ASSERT_TRUE(S->OpenSoundFont(Scratch.Write("nav.sf2", b), false, false, false));
  const TSoundFontData& slot = S->Slot(0);
  EXPECT_EQ(ChildLabels(slot.SampleNode), (std::vector<std::string>{"PianoHigh", "PianoLow", "Violin"}));
  EXPECT_EQ(ChildLabels(InstNode("Piano")), (std::vector<std::string>{"Global", "PianoLow", "PianoHigh"}));
  EXPECT_EQ(ChildLabels(InstNode("Unused")), (std::vector<std::string>{"Global", "UNK??"}));
  EXPECT_EQ(ChildLabels(PresetNode("000:005 = Broken")), (std::vector<std::string>{"Global", "Empty - remove!!"}));
  // Opening focuses the first preset in bank order and shows the preset page. The history starts
  // empty, so going back is disabled.
  EXPECT_EQ(Focused(), "000:000 = Grand");
  EXPECT_EQ(S->Page(), dpPreset);
  ASSERT_TRUE(S->CurrentPresetData());
  EXPECT_EQ(S->CurrentPresetData()->PresetName, "Grand");
  EXPECT_EQ(CurrentPreset, S->CurrentPresetData()) << "the process-wide reference follows";
  EXPECT_FALSE(S->CanGoBack());
  // Bank list entries are numbered from 1 and carry the file name without its extension. An unused
  // slot reads "empty".
  EXPECT_EQ(S->BankListEntry(0), "1: nav");
  EXPECT_EQ(S->BankListEntry(1), "2: empty");
  // The open is traced both on entry and on exit.
  EXPECT_TRUE(Ui.Traced("> Open SoundFont "));
  EXPECT_TRUE(Ui.Traced("< Open SoundFont"));
}

TEST_F(SessionTest, FilesThatCannotBeOpenedLeaveTheTabEmpty)
{
  // Half of a valid file gives a truncated bank, which yields a different message than a missing
  // path does.
  std::vector<uint8_t> truncated = NavigationBank().Build();
  truncated.resize(truncated.size() / 2);
  const std::string missing = Scratch.Path("missing.sf2");
  EXPECT_FALSE(S->OpenSoundFont(missing, false, false, false));
  EXPECT_EQ(Ui.Texts(), std::vector<std::string>{"File not found: " + missing});
  // Clearing the shown messages lets the next check count only the second open's message.
  Ui.Shown.clear();
  const std::string cut = Scratch.WriteBytes("cut.sf2", truncated);
  EXPECT_FALSE(S->OpenSoundFont(cut, false, false, false));
  ASSERT_EQ(Ui.Shown.size(), 1u);
  EXPECT_EQ(Ui.Shown[0].Text, "Error in file: " + cut);
  // After a failed open the slot holds no file and its preset tree stays empty.
  EXPECT_FALSE(S->Slot(0).Sf2File);
  EXPECT_TRUE(S->Slot(0).ProgNode->Children.empty());
  EXPECT_TRUE(Ui.Traced("OpenSoundFont -> NIL, UNKNOWNFILETYPE?"));
}

TEST_F(SessionTest, AnOpenBankIsNeverOpenedTwice)
{
  // Opening the same path from slot 1 succeeds by switching back to slot 0, where the file is
  // already loaded. Nothing is loaded into slot 1.
  const std::string path = OpenNav();
  S->ActivateSlot(1);
  EXPECT_TRUE(S->OpenSoundFont(path, false, false, false));
  EXPECT_EQ(S->CurrentSlotIndex(), 0);
  EXPECT_FALSE(S->Slot(1).Sf2File);
}

TEST_F(SessionTest, PresetsAreOrderedByBankAndNumberOrByNameAndSamplesByNameWhenAsked)
{
  Sf2Builder b = NavigationBank();
  b.Presets = {{"zeta", 1, 128, {{{{41, 0}}, {}}}}, {"Alpha", 7, 0, {{{{41, 0}}, {}}}}, {"beta", 2, 0, {{{{41, 0}}, {}}}}};
  ASSERT_TRUE(S->OpenSoundFont(Scratch.Write("order.sf2", b), false, false, false));
  struct TCase {
    bool AlphaSamples, AlphaPresets;
    std::vector<std::string> Presets, Samples;
  };
  // By default presets go by bank and then by number: 000:002, then 000:007, then 128:001. Name
  // order puts "Alpha" before "beta", and bank 128's "zeta" is last in both orders. Sample name
  // order swaps PianoLow and PianoHigh.
  const TCase cases[] = {
      {false, false, {"000:002 = beta", "000:007 = Alpha", "128:001 = zeta"}, {"PianoLow", "PianoHigh", "Violin"}},
      {true, true, {"000:007 = Alpha", "000:002 = beta", "128:001 = zeta"}, {"PianoHigh", "PianoLow", "Violin"}}};
  for (const TCase& c : cases) {
    S->SetAlphaSort(c.AlphaSamples, c.AlphaPresets);
    EXPECT_EQ(ChildLabels(S->Slot(0).ProgNode), c.Presets);
    EXPECT_EQ(ChildLabels(S->Slot(0).SampleNode), c.Samples);
  }
  // Opening focused "beta", the first by bank and number. Re-sorting moves its node, but the focus
  // stays on it.
  EXPECT_EQ(Focused(), "000:002 = beta") << "the focused node is found again after sorting";
}

TEST_F(SessionTest, GoBackVisitsTheRecordedNodesNewestFirst)
{
  OpenNav();
  // A is 000:000 (focused after opening), B is 000:003: A -> B -> A -> B.
  S->GotoPreset(nullptr, 0, 3);
  S->GotoPreset(nullptr, 0, 0);
  S->GotoPreset(nullptr, 0, 3);
  std::vector<std::string> visited;
  while (S->CanGoBack()) {
    EXPECT_TRUE(S->Commands()[cmGoBack].Enabled);
    S->GoBack();
    visited.push_back(Focused());
  }
  EXPECT_EQ(visited, (std::vector<std::string>{"000:000 = Grand", "000:003 = Bowed", "000:000 = Grand"}));
  EXPECT_FALSE(S->Commands()[cmGoBack].Enabled);
}

TEST_F(SessionTest, NextAndPreviousPresetStopAtTheEnds)
{
  OpenNav();
  // A false step means previous. Previous at the first preset and next at the last both leave the
  // focus where it is.
  const std::pair<bool, const char*> steps[] = {{false, "000:000 = Grand"}, {true, "000:001 = Ensemble"},
                                                {true, "000:002 = Bright"}, {true, "000:003 = Bowed"},
                                                {true, "000:003 = Bowed"},  {false, "000:002 = Bright"}};
  for (const auto& [next, expected] : steps) {
    next ? S->NextPreset() : S->PreviousPreset();
    EXPECT_EQ(Focused(), expected);
    // The current preset data follows the focused node at every step.
    EXPECT_EQ(S->CurrentPresetData(), PresetNode(expected)->Prst);
  }
}

TEST_F(SessionTest, NextAndPreviousDoNothingForAPresetOfAnotherBankAndStartAtTheFirstWithoutOne)
{
  OpenNav();
  S->ActivateSlot(1);
  OpenNav("other.sf2");
  S->ActivateSlot(0);
  Click(S->Slot(0).InstNode);
  // Without side-by-side, this click makes the other bank's preset current but leaves slot 0
  // active.
  Click(PresetNode("000:002 = Bright", 1), 1);  // the other tree, not made current (no side-by-side view)
  ASSERT_EQ(S->CurrentPresetData()->Sf2, S->Slot(1).Sf2File.get());
  // Next and previous ignore a current preset from another bank, so the focus in tree 0 stays on
  // "Instruments".
  S->NextPreset();
  S->PreviousPreset();
  EXPECT_EQ(Focused(0), "Instruments");
  Click(FindChild(InstNode("Piano"), "Global"));  // no preset current
  ASSERT_FALSE(S->CurrentPresetData());
  // With no current preset, previous starts at the first preset.
  S->PreviousPreset();
  EXPECT_EQ(Focused(0), "000:000 = Grand");
}

TEST_F(SessionTest, ThePresetScrollBarSelectsThePresetAtItsPosition)
{
  OpenNav();
  // The scroll position is a preset index; the maximum of 3 is one less than the four presets.
  S->PresetScroll(2);
  EXPECT_EQ(Focused(), "000:002 = Bright");
  EXPECT_EQ(S->View().PresetScrollPos, 2);
  EXPECT_EQ(S->View().PresetScrollMax, 3);
  // A position past the last preset shows a message and leaves the focus unchanged.
  S->PresetScroll(9);
  EXPECT_EQ(Ui.Texts(), std::vector<std::string>{"SoundFont or Preset not found"});
  EXPECT_EQ(Focused(), "000:002 = Bright");
}

TEST_F(SessionTest, ALayerMakesItsInstrumentCurrentAndTheGlobalLayerClearsIt)
{
  OpenNav();
  TTreeData* ensemble = PresetNode("000:001 = Ensemble");
  Click(FindChild(ensemble, "Strings"));
  ASSERT_TRUE(S->CurrentInstrumentData());
  EXPECT_EQ(S->CurrentInstrumentData()->IName, "Strings");
  EXPECT_EQ(S->View().Hint, "Double-click to go to instrument");
  EXPECT_TRUE(S->Commands()[cmLinkNode].Enabled);
  // Switching to the instrument page focuses the instrument of the layer that was clicked.
  S->PageChange(dpInstrument);  // the user picks the "Instrument" page
  EXPECT_EQ(Focused(), "Strings");
  // The Global layer has no instrument, so the current instrument is cleared, the link command is
  // disabled and the page returns to the preset page.
  Click(FindChild(PresetNode("000:001 = Ensemble"), "Global"));
  EXPECT_FALSE(S->CurrentInstrumentData());
  EXPECT_EQ(S->View().Hint, "Ready to edit the global node");
  EXPECT_FALSE(S->Commands()[cmLinkNode].Enabled);
  EXPECT_EQ(S->Page(), dpPreset);
}

TEST_F(SessionTest, LinkShowsASplitsSampleAndALayersInstrumentAndGoBackReturns)
{
  OpenNav();
  Click(FindChild(InstNode("Piano"), "PianoHigh"));
  EXPECT_EQ(S->Page(), dpInstrument);
  // The split index counts the Global split, so PianoHigh, the second sample split, is 2.
  EXPECT_EQ(S->Xsplit(), 2);
  S->Link();
  EXPECT_EQ(S->Page(), dpSample);
  EXPECT_EQ(Focused(), "PianoHigh");
  EXPECT_EQ(S->FocusedNode()->iType, nSample);
  // Back returns from the sample to the split; that was the only recorded step.
  S->GoBack();
  EXPECT_EQ(S->FocusedNode()->iType, nSplit);
  EXPECT_FALSE(S->CanGoBack());
  // The Global split records the step and goes nowhere.
  Click(FindChild(InstNode("Piano"), "Global"));
  S->Link();
  EXPECT_EQ(Focused(), "Global");
  EXPECT_TRUE(S->CanGoBack());
  // A layer leads to its instrument.
  Click(FindChild(PresetNode("000:002 = Bright"), "Solo"));
  S->Link();
  EXPECT_EQ(Focused(), "Solo");
  EXPECT_EQ(S->FocusedNode()->iType, nInstrument);
  EXPECT_EQ(S->Page(), dpInstrument);
}

TEST_F(SessionTest, UsedByListsThePresetsOfTheInstrumentAndGoesToTheLayer)
{
  OpenNav();
  struct TCase {
    const char* Instrument;
    const char* Count;
    std::vector<std::string> Entries;
  };
  const TCase cases[] = {{"Piano", "2 presets", {"000:000 = Grand", "000:001 = Ensemble"}},
                         {"Solo", "1 preset", {"000:002 = Bright"}},
                         {"Unused", "Not used", {}}};
  for (const TCase& c : cases) {
    Click(InstNode(c.Instrument));
    EXPECT_EQ(S->View().UsedByCount, c.Count);
    std::vector<std::string> entries;
    for (const TUsedByEntry& e : S->View().UsedBy)
      entries.push_back(e.Label);
    EXPECT_EQ(entries, c.Entries);
  }
  Click(InstNode("Piano"));
  // Index 1 is the second entry, Ensemble. The focus lands on the layer inside that preset, which
  // is labelled with the instrument's name.
  S->UsedByGoto(1);
  EXPECT_EQ(S->Page(), dpPreset);
  EXPECT_EQ(Focused(), "Piano");  // the Ensemble layer that uses it
  EXPECT_EQ(S->FocusedNode()->Parent->iName(), "000:001 = Ensemble");
}

TEST_F(SessionTest, NavigatorButtonsFollowTheSelection)
{
  OpenNav();
  EXPECT_TRUE(S->Commands()[cmNavPresets].Checked);
  // Each navigator button moves to a related node, checks its own button and clears the preset
  // button.
  S->NavInstruments();  // the preset's first instrument
  EXPECT_EQ(Focused(), "Piano");
  EXPECT_TRUE(S->Commands()[cmNavInstruments].Checked);
  EXPECT_FALSE(S->Commands()[cmNavPresets].Checked);
  S->NavPresets();  // the first preset that uses it
  EXPECT_EQ(Focused(), "000:000 = Grand");
  // NavSamples goes to split 1 of the preset's instrument, here PianoLow, and shows the sample
  // page.
  S->NavSamples();  // split 1 of the preset's instrument
  EXPECT_EQ(Focused(), "PianoLow");
  EXPECT_EQ(S->Page(), dpSample);
  EXPECT_TRUE(S->Commands()[cmNavSamples].Checked);
}

TEST_F(SessionTest, MidiInputMayStartTheSynthesizerExactlyWhileAPresetOrInstrumentPageShows)
{
  // The flag is cleared first, so the check after opening proves that the open itself set it.
  LiveAutoStart = false;
  OpenNav();
  EXPECT_TRUE(LiveAutoStart.load()) << "opening shows the first preset: an external keyboard plays at once";
  // Only the instrument and preset pages let MIDI input start the synthesizer.
  const std::pair<int, bool> pages[] = {{dpPlayMidi, false}, {dpFileInfo, false}, {dpInstrument, true},
                                        {dpSample, false},   {dpPreset, true}};
  for (const auto& [page, live] : pages) {
    S->PageChange(page);
    EXPECT_EQ(LiveAutoStart.load(), live) << page;
  }
  // A programmatic page change (a click on a sample) follows the same rule.
  Click(S->Slot(0).SampleNode->Children.front().get());
  EXPECT_EQ(S->Page(), dpSample);
  EXPECT_FALSE(LiveAutoStart.load());
  Click(InstNode("Solo"));
  EXPECT_TRUE(LiveAutoStart.load());
}

TEST_F(SessionTest, KeyRangeStripsAndKeyboardMarksFollowTheFocusedNode)
{
  OpenNav();
  Click(PresetNode("000:001 = Ensemble"));
  // Ensemble has two layers: the second starts at key 61 and stops at velocity 100, while the
  // first keeps the full velocity range up to 127.
  const auto presetBoxes = S->PresetRanges();
  ASSERT_EQ(presetBoxes.size(), 2u);
  EXPECT_EQ(presetBoxes[1].LoKey, 61);
  EXPECT_EQ(presetBoxes[1].HiVel, 100);
  EXPECT_EQ(presetBoxes[0].HiVel, 127);
  Click(InstNode("Strings"));
  const auto splitBoxes = S->SplitRanges();
  ASSERT_EQ(splitBoxes.size(), 1u);
  EXPECT_EQ(splitBoxes[0].LoKey, 40);
  EXPECT_EQ(splitBoxes[0].HiKey, 100);
  EXPECT_EQ(splitBoxes[0].LoVel, 10);
  EXPECT_EQ(splitBoxes[0].HiVel, 90);
  // Focusing an instrument fills only the split boxes; the preset strip is empty.
  EXPECT_TRUE(S->PresetRanges().empty());
  Click(FindChild(InstNode("Piano"), "PianoHigh"));
  // The region spans the split's key range, 60 to 127, and takes its root from the sample.
  const TKeyRegion split = S->KeyRegion(false);
  EXPECT_EQ(split.Lo, 60);
  EXPECT_EQ(split.Hi, 127);
  EXPECT_EQ(split.Root, 60);  // the sample's own key
  // The keyboard plays the focused split: instrument Piano, split 2 counting the Global split.
  const TLivePlay play = S->KeyboardPlay(false);
  EXPECT_EQ(play.Selector.Inst, InstNode("Piano")->Inst);
  EXPECT_EQ(play.Selector.Split, 2);
}

TEST_F(SessionTest, SideBySideMakesAClickInEitherTreeTheCurrentBank)
{
  OpenNav();
  S->ActivateSlot(1);
  OpenNav("other.sf2");
  S->ActivateSlot(3);
  // Turning side-by-side on makes slot 0 current even though slot 3 was active. A click in the
  // second tree then makes slot 1 current, which it does not do without side-by-side.
  S->SetSideBySide(true);
  EXPECT_EQ(S->CurrentSlotIndex(), 0);
  Click(PresetNode("000:003 = Bowed", 1), 1);
  EXPECT_EQ(S->CurrentSlotIndex(), 1);
  // Bowed is index 3 in the other bank's preset array.
  EXPECT_EQ(S->CurrentPresetData(), S->Slot(1).Sf2File->AllPresets[3].get());
}
