// The rule of the command states, the INFO commands, undo with its hint, and the edit every later
// command is built on.
#include "SessionFixture.h"

#include "EditOps.h"
#include "FileInfo.h"

using namespace zelto;
using namespace zelto::test;

namespace {

// Hands back the INFO rows the session shows, indexed by the ir constants, so a test can change
// one entry and pass the whole list to UpdateInfo.
std::vector<std::string> Rows(const TEditorSession& s)
{
  return s.FileInfoRows();
}

}  // namespace

// The cases run in order on one session, so each Setup builds on what the case before left:
// "undone" undoes the edit made in "an edit", and "the global split" follows the click on
// PianoLow.
TEST_F(SessionTest, CommandStatesFollowTheSessionAlone)
{
  struct TCase {
    const char* Situation;
    std::function<void()> Setup;
    // Only the commands listed for a case are checked; all other commands may be in any state.
    std::vector<std::pair<TCommand, bool>> Enabled;
  };
  const std::string path = Scratch.Write("rules.sf2", NavigationBank());
  const TCase cases[] = {
      {"no bank", [] {}, {{cmSave, false}, {cmClose, false}, {cmUndo, false}, {cmNavPresets, false}, {cmOpen, true}}},
      {"a bank on its first preset",
       [&] { S->OpenSoundFont(path, false, false, false); },
       {{cmSave, true}, {cmSaveAs, true}, {cmClose, true}, {cmUndo, false}, {cmGoBack, false}, {cmGoto, false},
        {cmNavSamples, true}, {cmCopy, true}, {cmFocusKeyboard, true}}},
      {"a split", [&] { Click(FindChild(InstNode("Piano"), "PianoLow")); }, {{cmGoto, true}, {cmLinkNode, true}}},
      {"the global split", [&] { Click(FindChild(InstNode("Piano"), "Global")); }, {{cmGoto, false}}},
      {"after a go to", [&] { S->GotoPreset(nullptr, 0, 2); }, {{cmGoBack, true}, {cmCopy, true}}},
      {"a root", [&] { Click(S->Slot(0).ProgNode); }, {{cmCopy, false}, {cmFocusKeyboard, false}}},
      {"an edit", [&] { S->UpdateInfo({"", "", "Renamed"}); }, {{cmUndo, true}}},
      {"undone", [&] { S->Undo(); }, {{cmUndo, false}}},
      {"another, empty tab", [&] { S->ActivateSlot(2); }, {{cmSave, false}, {cmNavInstruments, false}, {cmGoBack, false}}},
  };
  for (const TCase& c : cases) {
    c.Setup();
    // States are read after Setup has run, so they show the session as that step left it.
    const TCommandStates states = S->Commands();
    for (const auto& [command, enabled] : c.Enabled)
      EXPECT_EQ(states[command].Enabled, enabled) << c.Situation << ": " << CommandTable()[command].Name;
  }
}

// A bank with only one preset opens with empty sample and instrument roots, and the pages of those
// roots are hidden.
TEST_F(SessionTest, PagesOfEmptyRootsAreHidden)
{
  Sf2Builder b;
  b.Presets.push_back({"Lonely", 0, 0, {}});
  ASSERT_TRUE(S->OpenSoundFont(Scratch.Write("bare.sf2", b), false, false, false));
  EXPECT_FALSE(PageVisible(*S, dpSample));
  EXPECT_FALSE(PageVisible(*S, dpInstrument));
  EXPECT_TRUE(PageVisible(*S, dpPreset));
  EXPECT_TRUE(PageVisible(*S, dpFileInfo));
}

TEST_F(SessionTest, EditingAnInfoStringCanBeUndoneAndTheLastUndoClearsTheChangedMark)
{
  const std::string path = OpenNav("piano.sf2");
  std::vector<std::string> rows = Rows(*S);
  // The designer name holds non-ASCII UTF-8 bytes, which must come back unchanged in IENG.
  S->UpdateInfo(rows);  // nothing edited: nothing changes, no state is left behind
  EXPECT_FALSE(S->CurrentDoc()->FChanged);
  EXPECT_TRUE(S->CurrentDoc()->UndoStates.empty());
  rows[irDesigner] = "Zo\xc3\xab Engineer";
  S->UpdateInfo(rows);
  TSf2Riff& doc = *S->CurrentDoc();
  EXPECT_TRUE(doc.FChanged);
  EXPECT_EQ(doc.IENG, "Zo\xc3\xab Engineer");
  // The title ends with the path followed by "*", so its last path.size() + 1 characters are
  // compared.
  EXPECT_EQ(S->Title().substr(S->Title().size() - path.size() - 1), path + "*");
  EXPECT_EQ(S->BankListEntry(0), "1: piano [changed]");
  EXPECT_EQ(S->UndoHint(), "Undo actions:\nedit info");
  // "Edit text" on the comment row takes a state of its own.
  Ui.EditedTexts = {std::string("line one\nline two")};
  S->EditText(irComments);
  EXPECT_EQ(doc.ICMT, "line one\nline two");
  // One state comes from UpdateInfo and one from EditText.
  EXPECT_EQ(doc.UndoStates.size(), 2u);
  S->Undo();
  EXPECT_EQ(doc.ICMT, "");
  // One state is still left, so the bank stays marked as changed.
  EXPECT_TRUE(doc.FChanged);
  EXPECT_EQ(S->Page(), dpFileInfo);
  S->Undo();
  EXPECT_NE(doc.IENG, "Zo\xc3\xab Engineer");
  // Undoing the last state clears FChanged, and the title loses its "*": its last character is the
  // path's own again.
  EXPECT_FALSE(doc.FChanged);
  EXPECT_EQ(S->BankListEntry(0), "1: piano");
  EXPECT_EQ(S->Title().back(), path.back());
  EXPECT_EQ(S->UndoHint(), "");
}

// Eight states are added. The hint lists the six newest, newest first: edit sample back to new
// sample. The two oldest, edit info and edit preset, are counted as "2 more".
TEST_F(SessionTest, TheUndoHintListsSixStatesNewestFirstAndCountsTheRest)
{
  OpenNav();
  const TUndoActions actions[] = {UndoEditInfo, UndoEditPreset, UndoNewSamples, UndoEditInfo,
                                  UndoDelPreset, UndoEditAllInstr, UndoPasteInstr, UndoEditSample};
  for (TUndoActions a : actions) {
    // The sample edit is added with the first sample selected; the other actions are added with
    // whatever was current after opening.
    if (a == UndoEditSample)
      Click(S->Slot(0).SampleNode->Children.front().get());
    ASSERT_TRUE(S->AddUndo(nullptr, a)) << a;
  }
  EXPECT_EQ(S->UndoHint(), "Undo actions:\nedit sample\npaste instrument\nedit all instruments\ndelete preset"
                           "\nedit info\nnew sample\n  and 2 more...");
}

TEST_F(SessionTest, AnEditTakesItsStateRebuildsItsRootsAndUndoPutsItBack)
{
  OpenNav();
  Click(PresetNode("000:001 = Ensemble"));
  RPresetData ensemble = S->CurrentPresetData();
  // Deleting the current preset: the selection drops it, the tree has it no more.
  ASSERT_TRUE(S->Edit(UndoDelPreset, RootBit(riPresets), [&](TSf2Riff&) {
    DeletePreset(ensemble);
    return true;
  }));
  EXPECT_EQ(PresetNode("000:001 = Ensemble"), nullptr);
  EXPECT_EQ(S->CurrentPresetData(), nullptr);
  EXPECT_EQ(S->UndoHint(), "Undo actions:\ndelete preset");
  S->Undo();
  ASSERT_NE(PresetNode("000:001 = Ensemble"), nullptr);
  // Undoing the only state leaves the bank unmarked.
  EXPECT_FALSE(S->CurrentDoc()->FChanged);
  // An edit that changes nothing leaves no state.
  EXPECT_FALSE(S->Edit(UndoEditInfo, 0, [](TSf2Riff&) { return false; }));
  EXPECT_TRUE(S->CurrentDoc()->UndoStates.empty());
}
