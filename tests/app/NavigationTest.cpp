// Moving around a bank: clicks, go to and back, next and previous preset, navigator buttons,
// pages, the "Used by" list, the key-range strips, and references that outlive their bank.
#include "AppFixture.h"
#include "SessionTexts.h"
#include "ScriptedInterface.h"

#include <QComboBox>
#include <QLabel>
#include <QAction>
#include <QPushButton>
#include <QTabBar>
#include <QTest>

using namespace zelto;
using namespace zelto::test;

namespace {

// What a mouse click on the node does: the node becomes the focused one, then the click handling runs.
void Click(TKorvanForm& window, int slot, TTreeData* node)
{
  // Moves the tree's current index before calling the handler, and ClearAndSelect leaves this node
  // as the only selected one, so the handler cannot act on a node that was selected before.
  QTreeView* tree = window.Slot(slot).twSoundFont;
  tree->selectionModel()->setCurrentIndex(window.Slot(slot).Model->IndexOf(node), QItemSelectionModel::ClearAndSelect);
  window.twSoundFontClick(tree, true);
}

// Finds a preset by its full tree label under the slot's preset root: bank and preset number,
// three digits each, then the name, as in "000:003 = Bowed". The slot defaults to the first bank.
TTreeData* Preset(TKorvanForm& window, const std::string& label, int slot = 0)
{
  return FindChild(window.Slot(slot).ProgNode, label);
}

std::string Focused(TKorvanForm& window, int slot = 0)
{
  TTreeData* node = window.FocusedNode(&window.Slot(slot));
  return node ? node->iName() : std::string("<none>");
}

}  // namespace

// Each test builds its own scripted interface and window, so focus, history and tabs never carry
// over from one test to the next. What the tests share is the two bank files written once in
// initTestCase, and the globals CurrentPreset, CurrentInstrument and CurrentSample, which some
// tests set directly.
class NavigationTest : public QObject {
  Q_OBJECT
private:
  // Owns the scratch location that holds both bank files, and lives until cleanupTestCase has run
  // after every test.
  std::unique_ptr<TScratch> FScratch;
  // Both files hold the same NavigationBank content at different paths. A second tab therefore
  // shows presets with the same labels, and the tests tell them apart by slot and by the address
  // of each preset object.
  std::string FPath, FOther;

private slots:
  void initTestCase()
  {
    FScratch = std::make_unique<TScratch>();
    FPath = FScratch->Write("nav.sf2", NavigationBank());
    FOther = FScratch->Write("other.sf2", NavigationBank());
  }
  void cleanupTestCase() { FScratch.reset(); }

  void OpeningGoesToTheFirstPresetWithAnEmptyHistory()
  {
    TScriptedInterface ui;
    TKorvanForm window;
    QVERIFY(window.OpenSoundFont(FPath, false, false, false));
    // Opening focuses the first preset and shows the preset page, and it leaves nothing to go back
    // to.
    QCOMPARE(Focused(window), std::string("000:000 = Grand"));
    QCOMPARE(window.CurrentPage(), int(dpPreset));
    QVERIFY(CurrentPreset && CurrentPreset->PresetName == "Grand");
    QVERIFY(!window.CanGoBack());
  }

  void GoBackVisitsTheRecordedNodesNewestFirst()
  {
    TScriptedInterface ui;
    TKorvanForm window;
    QVERIFY(window.OpenSoundFont(FPath, false, false, false));
    // A is 000:000 (focused after opening), B is 000:003: A -> B -> A -> B.
    window.GotoPreset(nullptr, 0, 3);
    window.GotoPreset(nullptr, 0, 0);
    window.GotoPreset(nullptr, 0, 3);
    // Each Goback1Click pops one step. After opening on A, the visits to B, A and B record A, B
    // and A. Popping them gives A, B, A, and the last B is where the window stands, not a history
    // entry.
    std::vector<std::string> visited;
    while (window.CanGoBack()) {
      window.Goback1Click();
      visited.push_back(Focused(window));
    }
    QCOMPARE(visited, (std::vector<std::string>{"000:000 = Grand", "000:003 = Bowed", "000:000 = Grand"}));
    // The toolbar's back action follows the history, so it is disabled once the history is empty.
    QVERIFY(!window.Action("btnPrevNode")->isEnabled());
  }

  void NextAndPreviousPresetStopAtTheEnds()
  {
    TScriptedInterface ui;
    TKorvanForm window;
    QVERIFY(window.OpenSoundFont(FPath, false, false, false));
    struct TStep {
      bool Next;
      const char* Expected;
    };
    // Previous at the first preset stays put, then four nexts reach Bowed and stay there on the
    // last one, and a previous from Bowed moves one step back to Bright.
    const TStep steps[] = {{false, "000:000 = Grand"}, {true, "000:001 = Ensemble"}, {true, "000:002 = Bright"},
                           {true, "000:003 = Bowed"},  {true, "000:003 = Bowed"},    {false, "000:002 = Bright"}};
    for (const TStep& s : steps) {
      s.Next ? window.Nextpreset1Click() : window.Previouspreset1Click();
      QCOMPARE(Focused(window), std::string(s.Expected));
      // Each move also makes that preset current: CurrentPreset must be the very preset object
      // behind the focused node.
      QCOMPARE(CurrentPreset, Preset(window, s.Expected)->Prst);
    }
  }

  void NextAndPreviousDoNothingForAPresetOfAnotherBankAndStartAtTheFirstWithoutOne()
  {
    TScriptedInterface ui;
    TKorvanForm window;
    QVERIFY(window.OpenSoundFont(FPath, false, false, false));
    // Tab 1 gets the second bank and focuses its Bright preset, so each tab has its own focus.
    window.BankTabs()->setCurrentIndex(1);
    QVERIFY(window.OpenSoundFont(FOther, false, false, false));
    Click(window, 1, Preset(window, "000:002 = Bright", 1));
    window.BankTabs()->setCurrentIndex(0);
    // CurrentPreset now points into slot 1's bank while slot 0 is active, so next and previous
    // must leave slot 0's focus where it is.
    CurrentPreset = window.Slot(1).Sf2File->AllPresets[2].get();
    Click(window, 0, window.Slot(0).InstNode);  // a root: nothing else changes
    const std::string before = Focused(window);
    window.Nextpreset1Click();
    window.Previouspreset1Click();
    QCOMPARE(Focused(window), before);
    // With no current preset at all, previous does not do nothing: it starts at the first preset
    // of the active bank.
    CurrentPreset = nullptr;
    window.Previouspreset1Click();
    QCOMPARE(Focused(window), std::string("000:000 = Grand"));
  }

  void ThePresetScrollBarSelectsThePresetAtItsPosition()
  {
    TScriptedInterface ui;
    TKorvanForm window;
    QVERIFY(window.OpenSoundFont(FPath, false, false, false));
    // The scroll position is an index into the bank's presets, so 2 selects the third preset,
    // Bright.
    window.sbSelPresetScroll(2);
    QCOMPARE(Focused(window), std::string("000:002 = Bright"));
    // 9 is past the four presets, so the interface gets the message and the focus stays on Bright.
    window.sbSelPresetScroll(9);
    QCOMPARE(ui.Texts(), std::vector<std::string>{"SoundFont or Preset not found"});
    QCOMPARE(Focused(window), std::string("000:002 = Bright"));
  }

  void SelectingALayerMakesItsInstrumentCurrentAndTheGlobalLayerClearsIt()
  {
    TScriptedInterface ui;
    TKorvanForm window;
    QVERIFY(window.OpenSoundFont(FPath, false, false, false));
    TTreeData* ensemble = Preset(window, "000:001 = Ensemble");
    // Clicking a layer under a preset sets the global current instrument to the layer's
    // instrument, and the hint invites a double-click.
    Click(window, 0, FindChild(ensemble, "Strings"));
    QVERIFY(CurrentInstrument && CurrentInstrument->IName == "Strings");
    QCOMPARE(window.Hint(), QString("Double-click to go to instrument"));
    // Switching to the instrument page focuses the current instrument's own node, Strings.
    window.pgSF2DataChange(dpInstrument);  // the user picks the "Instrument" page
    QCOMPARE(Focused(window), std::string("Strings"));
    // The Global layer has no instrument. Clicking it clears CurrentInstrument and brings the
    // preset page back, even though the instrument page was showing.
    Click(window, 0, FindChild(ensemble, "Global"));
    QVERIFY(!CurrentInstrument);
    QCOMPARE(window.Hint(), QString("Ready to edit the global node"));
    QCOMPARE(window.CurrentPage(), int(dpPreset));
  }

  void DoubleClickOnASplitShowsItsSampleAndGoBackReturns()
  {
    TScriptedInterface ui;
    TKorvanForm window;
    QVERIFY(window.OpenSoundFont(FPath, false, false, false));
    TTreeData* piano = FindChild(window.Slot(0).InstNode, "Piano");
    // Clicking a split under an instrument shows the instrument page.
    Click(window, 0, FindChild(piano, "PianoHigh"));
    QCOMPARE(window.CurrentPage(), int(dpInstrument));
    window.twSoundFontDblClick();
    // QTRY_COMPARE keeps processing events until the page becomes the sample page or time runs
    // out, so the switch does not have to happen within the double-click call.
    QTRY_COMPARE(window.CurrentPage(), int(dpSample));
    QCOMPARE(Focused(window), std::string("PianoHigh"));
    QVERIFY(CurrentSample && CurrentSample->SName == "PianoHigh");
    // Going back lands on the split, not on the sample. Both carry the label PianoHigh, so only
    // the node type tells them apart.
    window.Goback1Click();
    QCOMPARE(Focused(window), std::string("PianoHigh"));
    QCOMPARE(window.FocusedNode(&window.Slot(0))->iType, nSplit);
    QVERIFY(!window.CanGoBack());
    // The Global split records the step and goes nowhere.
    Click(window, 0, FindChild(piano, "Global"));
    window.btnGoNextClick();
    QCOMPARE(Focused(window), std::string("Global"));
    QVERIFY(window.CanGoBack());
  }

  void LinkOnALayerShowsItsInstrument()
  {
    TScriptedInterface ui;
    TKorvanForm window;
    QVERIFY(window.OpenSoundFont(FPath, false, false, false));
    // Bright's layer named Solo. The link button must go to the instrument node of type
    // nInstrument, not stay on the layer that has the same name.
    Click(window, 0, FindChild(Preset(window, "000:002 = Bright"), "Solo"));
    window.btnGoNextClick();
    QCOMPARE(Focused(window), std::string("Solo"));
    QCOMPARE(window.FocusedNode(&window.Slot(0))->iType, nInstrument);
    QCOMPARE(window.CurrentPage(), int(dpInstrument));
  }

  void UsedByListsThePresetsOfTheInstrument()
  {
    TScriptedInterface ui;
    TKorvanForm window;
    QVERIFY(window.OpenSoundFont(FPath, false, false, false));
    struct TCase {
      const char* Instrument;
      const char* Count;
      std::vector<QString> Entries;
    };
    // The count uses "1 preset" for one entry and "Not used" for none, and an empty list is
    // disabled.
    const TCase cases[] = {{"Piano", "2 presets", {"000:000 = Grand", "000:001 = Ensemble"}},
                           {"Solo", "1 preset", {"000:002 = Bright"}},
                           {"Unused", "Not used", {}}};
    for (const TCase& c : cases) {
      Click(window, 0, FindChild(window.Slot(0).InstNode, c.Instrument));
      QCOMPARE(window.UsedByCount()->text(), QString(c.Count));
      std::vector<QString> entries;
      for (int i = 0; i < window.UsedByList()->count(); ++i)
        entries.push_back(window.UsedByList()->itemText(i));
      QCOMPARE(entries, c.Entries);
      QCOMPARE(window.UsedByList()->isEnabled(), !c.Entries.empty());
    }
    Click(window, 0, FindChild(window.Slot(0).InstNode, "Piano"));
    // Index 1 is the second preset that uses Piano, Ensemble. Choosing it lands on Ensemble's
    // Piano layer on the preset page, not on the preset node itself.
    window.UsedByList()->setCurrentIndex(1);
    window.cbUsedByClick();
    QCOMPARE(window.CurrentPage(), int(dpPreset));
    QCOMPARE(Focused(window), std::string("Piano"));  // the Ensemble layer that uses it
    QCOMPARE(window.FocusedNode(&window.Slot(0))->Parent->iName(), std::string("000:001 = Ensemble"));
  }

  void NavigatorButtonsFollowTheSelection()
  {
    TScriptedInterface ui;
    TKorvanForm window;
    QVERIFY(window.OpenSoundFont(FPath, false, false, false));
    window.btnNavInstrsClick();  // the preset's first instrument
    QCOMPARE(Focused(window), std::string("Piano"));
    window.btnNavPresetsClick();  // the first preset that uses it
    QCOMPARE(Focused(window), std::string("000:000 = Grand"));
    // The samples button is tested with no current sample. In that case it takes split 1 of the
    // preset's instrument, PianoLow.
    CurrentSample = nullptr;
    window.btnNavSamplesClick();  // split 1 of the preset's instrument
    QCOMPARE(Focused(window), std::string("PianoLow"));
    QCOMPARE(window.CurrentPage(), int(dpSample));
  }

  void SideBySideShowsTheFirstTwoBanksAndAClickPicksTheBank()
  {
    TScriptedInterface ui;
    TKorvanForm window;
    // The window is shown because isVisible on the trees only reports true when their parents are
    // visible too.
    window.show();
    QVERIFY(window.OpenSoundFont(FPath, false, false, false));
    window.BankTabs()->setCurrentIndex(1);
    QVERIFY(window.OpenSoundFont(FOther, false, false, false));
    // Side by side shows the trees of slots 0 and 1 together and hides tab 2. A click in the
    // second tree makes slot 1 current, along with its preset.
    window.Action("Showsidebyside1")->trigger();
    QVERIFY(window.SideBySide());
    QVERIFY(window.Slot(0).twSoundFont->isVisible() && window.Slot(1).twSoundFont->isVisible());
    QVERIFY(!window.BankTabs()->isTabVisible(2));
    QCOMPARE(window.CurrentSlotIndex(), 0);
    Click(window, 1, Preset(window, "000:003 = Bowed", 1));
    QCOMPARE(window.CurrentSlotIndex(), 1);
    QCOMPARE(CurrentPreset, window.Slot(1).Sf2File->AllPresets[3].get());
    // Turning side by side off keeps slot 1 as the active slot and shows only its tree.
    window.Action("Showsidebyside1")->trigger();
    QVERIFY(!window.SideBySide());
    QVERIFY(window.BankTabs()->isTabVisible(3));
    QCOMPARE(window.CurrentSlotIndex(), 1);
    QVERIFY(window.Slot(1).twSoundFont->isVisible() && !window.Slot(0).twSoundFont->isVisible());
  }

  void PlayMidiPageStopsLiveStartUntilAnInstrumentOrPresetPageIsShown()
  {
    TScriptedInterface ui;
    TKorvanForm window;
    QVERIFY(window.OpenSoundFont(FPath, false, false, false));
    // Each page is paired with the expected LiveAutoStart. The preset and instrument pages turn it
    // on, and play MIDI and file info turn it off.
    const std::pair<int, bool> pages[] = {{dpPreset, true}, {dpPlayMidi, false}, {dpFileInfo, false}, {dpInstrument, true}};
    for (const auto& [page, live] : pages) {
      window.ShowPage(page);
      window.pgSF2DataChange(page);
      QCOMPARE(LiveAutoStart.load(), live);
    }
  }

  void KeyRangeStripsDrawOneBoxPerZone()
  {
    TScriptedInterface ui;
    TKorvanForm window;
    QVERIFY(window.OpenSoundFont(FPath, false, false, false));
    Click(window, 0, Preset(window, "000:001 = Ensemble"));
    // Ensemble has two preset zones, so there are two boxes. Box 1 starts at key 61 and reaches
    // velocity 100, while box 0 keeps the full velocity range up to 127.
    const auto presetBoxes = window.PresetRanges();
    QCOMPARE(presetBoxes.size(), 2u);
    QCOMPARE(presetBoxes[1].LoKey, 61);
    QCOMPARE(presetBoxes[1].HiVel, 100);
    QCOMPARE(presetBoxes[0].HiVel, 127);
    // Focusing an instrument draws its single split's box, keys 40 to 100 and velocities 10 to 90,
    // and leaves the preset strip empty.
    Click(window, 0, FindChild(window.Slot(0).InstNode, "Strings"));
    const auto splitBoxes = window.SplitRanges();
    QCOMPARE(splitBoxes.size(), 1u);
    QCOMPARE(splitBoxes[0].LoKey, 40);
    QCOMPARE(splitBoxes[0].HiKey, 100);
    QCOMPARE(splitBoxes[0].LoVel, 10);
    QCOMPARE(splitBoxes[0].HiVel, 90);
    QVERIFY(window.PresetRanges().empty());
  }

  void ClosingATabWhileItsItemsAreCurrentLeavesNothingToFollow()
  {
    TScriptedInterface ui;
    TKorvanForm window;
    // Shown so that grab below paints real widgets.
    window.show();
    QVERIFY(window.OpenSoundFont(FPath, false, false, false));
    window.BankTabs()->setCurrentIndex(1);
    QVERIFY(window.OpenSoundFont(FOther, false, false, false));
    window.BankTabs()->setCurrentIndex(0);
    TTreeData* piano = FindChild(window.Slot(0).InstNode, "Piano");
    Click(window, 0, FindChild(piano, "PianoLow"));  // instrument, sample and "Used by" entries of tab 1
    window.GotoPreset(nullptr, 0, 1);                 // and a preset, with a history
    Click(window, 0, FindChild(Preset(window, "000:001 = Ensemble"), "Piano"));
    // Before the close, the current preset, the current instrument and both "Used by" entries all
    // point into tab 1's bank.
    QVERIFY(CurrentPreset && CurrentInstrument && window.UsedByList()->count() == 2);
    // Closing the active bank empties slot 0 and clears all three globals, because the objects
    // they pointed at are freed with the bank.
    window.Close1Click();
    QVERIFY(!window.Slot(0).Sf2File);
    QVERIFY(!CurrentPreset && !CurrentInstrument && !CurrentSample);
    // Every navigation command on the empty tab, then on the other tab.
    for (int tab : {0, 1}) {
      window.BankTabs()->setCurrentIndex(tab);
      window.Nextpreset1Click();
      window.Previouspreset1Click();
      window.Goback1Click();
      window.btnGoNextClick();
      window.btnNavSamplesClick();
      window.btnNavInstrsClick();
      window.btnNavPresetsClick();
      window.cbUsedByClick();
      for (int page : {dpPreset, dpInstrument, dpSample, dpPlayMidi, dpFileInfo})
        window.pgSF2DataChange(page);
      // grab forces a paint, so both strips' paint code runs with no bank in the tab.
      window.grab();  // paints both strips
    }
    // The other bank's items are still the ones in use.
    QVERIFY(window.Slot(1).Sf2File && window.FocusedNode(&window.Slot(1)));
    // The commands run on tab 1 may set CurrentPreset again, but only to a preset of slot 1's
    // bank.
    QVERIFY(!CurrentPreset || CurrentPreset->Sf2 == window.Slot(1).Sf2File.get());
  }

  void ARememberedReferenceWhoseBankHasGoneIsDroppedNotFollowed()
  {
    TScriptedInterface ui;
    TKorvanForm window;
    QVERIFY(window.OpenSoundFont(FPath, false, false, false));
    window.BankTabs()->setCurrentIndex(1);
    {
      // A bank read straight from the file but never put into a slot. The slot's remembered
      // selections and CurrentPreset are pointed into it.
      auto gone = std::make_unique<TSf2Riff>(FOther, false);
      window.Slot(1).SelPresetDataA = gone->AllPresets[1].get();
      window.Slot(1).SelInstDataA = gone->AllInsts[0].get();
      window.Slot(1).SelSampleA = gone->AllSamples[0].get();
      CurrentPreset = gone->AllPresets[1].get();
    }  // freed here: everything above now dangles
    // These are set after the block from the slot's fields, which now dangle, so all four
    // references are stale.
    CurrentInstrument = window.Slot(1).SelInstDataA;
    CurrentSample = window.Slot(1).SelSampleA;
    // Each of these commands meets the stale references first. The assertions after ActivateSlot
    // expect them to be dropped rather than followed.
    window.Nextpreset1Click();
    window.btnNavPresetsClick();
    window.ShowPresetsForInstrument();
    window.ActivateSlot(0);
    QVERIFY(!window.Slot(1).SelPresetDataA && !window.Slot(1).SelInstDataA && !window.Slot(1).SelSampleA);
    QCOMPARE(Focused(window), std::string("000:000 = Grand"));
  }
};

QTEST_MAIN(NavigationTest)
#include "NavigationTest.moc"
