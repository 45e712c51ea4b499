// Save, Save As, the snapshot a failed save offers, and the questions to save before a bank goes.
#include "SessionFixture.h"

#include "FileInfo.h"

#include <filesystem>

using namespace zelto;
using namespace zelto::test;
namespace fs = std::filesystem;

namespace {

const char* const AskSave = "The SoundFont has changed. Do you want to save the changes?";

// Loads the written file into a separate document, so the checks see what is on disk rather than
// the session's copy.
std::unique_ptr<TSf2Riff> Reread(const std::string& path)
{
  return std::make_unique<TSf2Riff>(path, false);
}

}  // namespace

TEST_F(SessionTest, SaveWritesTheBankInPlaceAndShowsItAgainAtTheSameNode)
{
  const std::string path = OpenNav("keep.sf2");
  Click(FindChild(PresetNode("000:001 = Ensemble"), "Strings"));
  // The info rows are edited by index and written back through UpdateInfo, which marks the bank as
  // changed.
  std::vector<std::string> rows = S->FileInfoRows();
  rows[irInternalName] = "My own bank";
  rows[irCopyright] = "Someone";
  S->UpdateInfo(rows);
  // The only question Save asks here is about the backup; answering yes writes keep.bak.sf2 beside
  // the bank.
  Ui.Answers = {mrYes};  // "Create backup of original file?"
  ASSERT_TRUE(S->Save());
  EXPECT_EQ(Ui.Texts(), std::vector<std::string>{"Create backup of original file?"});
  EXPECT_TRUE(fs::exists(Scratch.Path("keep.bak.sf2")));
  // The tab shows the bank as written: unchanged, at the node it showed, without undo states.
  const TSf2Riff& doc = *S->CurrentDoc();
  EXPECT_FALSE(doc.FChanged);
  EXPECT_TRUE(doc.UndoStates.empty());
  EXPECT_EQ(doc.FileName, path);
  EXPECT_EQ(Focused(), "Strings");
  EXPECT_EQ(S->FocusedNode()->Parent->iName(), "000:001 = Ensemble");
  // After saving, the bank is shown again, so there is no navigation history to go back to.
  EXPECT_FALSE(S->CanGoBack());
  EXPECT_EQ(S->BankListEntry(0), "1: keep");
  // The bank's own name survives, and no temporary file is left beside it.
  const auto reread = Reread(path);
  EXPECT_EQ(reread->INAM, "My own bank");
  EXPECT_EQ(reread->ICOP, "Someone");
  for (const auto& entry : fs::directory_iterator(fs::path(path).parent_path()))
    EXPECT_NE(entry.path().filename().string().rfind("{D44A54C1", 0), 0u) << entry.path();
}

TEST_F(SessionTest, SaveAsWritesANewFileAndTheTabShowsIt)
{
  OpenNav("first.sf2");
  Click(InstNode("Solo"));
  // The third entry is the bank's internal name, as the reread INAM at 645 shows.
  S->UpdateInfo({"", "", "Renamed"});
  const std::string target = Scratch.Path("second.sf2");
  Ui.Files = {target};
  ASSERT_TRUE(S->SaveAs());
  EXPECT_EQ(Ui.FileDialogs, std::vector<std::string>{"Save SoundFont (save)"});
  EXPECT_EQ(Ui.FileTypes, std::vector<std::string>{"SoundFont 2 (*.sf2)|*.sf2"});
  EXPECT_EQ(S->CurrentDoc()->FileName, target);
  EXPECT_EQ(S->BankListEntry(0), "1: second");
  EXPECT_FALSE(S->CurrentDoc()->FChanged);
  EXPECT_EQ(Focused(), "Solo");
  // Save As also makes the new file the remembered last bank.
  EXPECT_EQ(S->LastSoundFont(), target);
  EXPECT_EQ(Reread(Scratch.Path("first.sf2"))->INAM, "Test bank") << "the old file stays as it was";
  EXPECT_EQ(Reread(target)->INAM, "Renamed");
  // Cancelling the file dialog writes nothing.
  Ui.Files = {std::nullopt};
  EXPECT_FALSE(S->SaveAs());
  EXPECT_EQ(S->CurrentDoc()->FileName, target);
}

TEST_F(SessionTest, ANewBankAsksForItsNameOnceAndIsSavedWithItsOwnName)
{
  Ui.NewNames = {std::string("Fresh")};
  S->NewFile();
  ASSERT_TRUE(S->CurrentDoc());
  EXPECT_TRUE(S->Slot(0).SaveAs);
  EXPECT_TRUE(Ui.Traced("> NewFile = Fresh"));
  EXPECT_EQ(S->CurrentDoc()->INAM, "Fresh.sf2");  // a new bank is named after its file
  // Without samples there is nothing to save.
  EXPECT_FALSE(S->Save());
  // Save refuses a bank that has no samples.
  EXPECT_EQ(Ui.Texts().back(), "Nothing to save! Add some samples, at least.");
  // A bank with a sample: Save asks for the name, then saves in place.
  S->Edit(UndoNewSamples, RootBit(riSamples), [](TSf2Riff& doc) {
    auto sd = std::make_unique<RSampleData0bj>();
    sd->SName = "Tone";
    sd->NumSamples = 100;
    sd->SampleRate = 44100;
    sd->OriginalKey = 60;
    // 100 frames of a constant 1000, matching NumSamples above.
    sd->Wave.assign(100, 1000);
    doc.AllSamples.push_back(std::move(sd));
    return true;
  });
  const std::string target = Scratch.Path("Fresh.sf2");
  Ui.Files = {target};
  ASSERT_TRUE(S->Save());
  EXPECT_FALSE(S->Slot(0).SaveAs);
  EXPECT_EQ(S->CurrentDoc()->FileName, target);
  EXPECT_EQ(Reread(target)->INAM, "Fresh.sf2");
  S->UpdateInfo({"", "", "Fresher"});
  const size_t dialogs = Ui.FileDialogs.size();
  // The file now exists, so the second Save asks about a backup; No declines it.
  Ui.Answers = {mrNo};
  ASSERT_TRUE(S->Save());
  EXPECT_EQ(Ui.FileDialogs.size(), dialogs) << "the second save asks no name";
}

TEST_F(SessionTest, AFailedSaveOffersASnapshotAndSaysWhenThatFailsToo)
{
  fs::create_directories(Scratch.Path("gone"));
  const std::string path = Scratch.Path("gone/bank.sf2");
  fs::copy_file(Scratch.Write("nav.sf2", NavigationBank()), path);
  ASSERT_TRUE(S->OpenSoundFont(path, false, false, false));
  S->UpdateInfo({"", "", "Changed"});
  // With the folder gone, both the save and the snapshot that the failure offers must fail.
  fs::remove_all(Scratch.Path("gone"));  // the bank's folder disappears under it
  Ui.Answers = {mrYes};  // "Create a Snapshot instead?"
  EXPECT_FALSE(S->Save());
  // The four messages in the order they appear: the write error, the offer, the snapshot error,
  // then the final notice.
  const std::vector<std::string> expected = {
      "Could not write to file! Any idea why not?\nNo such file or directory",
      "File could not be saved (Error code=1). Create a Snapshot instead?",
      "Cannot save Snapshot.\nYou may not have permissions to write into the folder \"" + Scratch.Path("gone") +
          "\"! You must save the SoundFont somewhere else at first.\nNo such file or directory",
      "Could not save Snapshot file"};
  EXPECT_EQ(Ui.Texts(), expected);
  EXPECT_EQ(Ui.Shown[1].Kind, mkError);
  EXPECT_TRUE(S->CurrentDoc()->FChanged) << "nothing was saved: the bank stays changed";
}

TEST_F(SessionTest, ASnapshotIsNamedAfterTheBankAndTheTime)
{
  const std::string path = OpenNav("snappy.sf2");
  S->UpdateInfo({"", "", "Changed"});
  ASSERT_TRUE(S->Snapshot());
  const std::string snap = S->Slot(0).SnapShotFile;
  // The snapshot is written beside the bank, named "snappy[", then some text, then "].snap".
  EXPECT_EQ(snap.rfind(Scratch.Path("snappy["), 0), 0u) << snap;
  EXPECT_EQ(snap.substr(snap.size() - 6), "].snap");
  EXPECT_TRUE(fs::exists(snap));
  EXPECT_NE(S->Title().find(" (Snapshot: " + snap + ")"), std::string::npos);
  EXPECT_TRUE(S->CurrentDoc()->FChanged) << "a snapshot leaves the bank changed";
  // The question before closing mentions it.
  Ui.Answers = {mrCancel};
  S->Close();
  EXPECT_EQ(Ui.Texts().back(), std::string(AskSave) + "\nNOTE: A Snapshot was saved recently!");
}

TEST_F(SessionTest, ClosingOrQuittingAsksForEachChangedBankAndCancelKeepsEverything)
{
  const std::string a = OpenNav("a.sf2");
  S->ActivateSlot(1);
  OpenNav("b.sf2");
  // Both banks are marked changed directly, so each one is asked about.
  S->Slot(0).Sf2File->FChanged = true;
  S->Slot(1).Sf2File->FChanged = true;
  // The answers in order: save a, yes; backup, no; save b, cancel. CloseQuery therefore stops at
  // b.
  Ui.Answers = {mrYes, mrNo, mrCancel};  // save a (no backup), cancel at b
  EXPECT_FALSE(S->CloseQuery());
  EXPECT_EQ(Ui.Texts(), (std::vector<std::string>{AskSave, "Create backup of original file?", AskSave}));
  EXPECT_FALSE(S->Slot(0).Sf2File->FChanged);
  EXPECT_TRUE(S->Slot(0).Sf2File->FS) << "read again from the file just written";
  // The reread bank's tree is built again, with four children under its program node.
  EXPECT_EQ(S->Slot(0).ProgNode->Children.size(), 4u);
  EXPECT_TRUE(S->Slot(1).Sf2File->FChanged);
  // Answering No for b lets the query finish, but both banks stay open.
  Ui.Answers = {mrNo};
  EXPECT_TRUE(S->CloseQuery());
  // Yes, then Cancel at the backup question: the bank stays, changed.
  TSf2Riff* doc = S->Slot(1).Sf2File.get();
  Ui.Shown.clear();
  // Yes to saving, then Cancel at the backup question, abandons the close; the same document stays
  // in slot 1.
  Ui.Answers = {mrYes, mrCancel};
  S->Close();
  EXPECT_EQ(S->Slot(1).Sf2File.get(), doc);
  EXPECT_TRUE(doc->FChanged);
  Ui.Answers = {mrNo};
  S->Close();
  EXPECT_FALSE(S->Slot(1).Sf2File);
  // Every queued answer must have been used.
  EXPECT_EQ(Ui.Unanswered.size(), 0u);
}

TEST_F(SessionTest, FileOpenOffersEveryReadableTypeAndAsksFirstForAChangedBank)
{
  const std::string first = Scratch.Write("first.sf2", NavigationBank());
  const std::string second = Scratch.Write("second.sf2", NavigationBank());
  Ui.Files = {first};
  S->Open();
  EXPECT_EQ(Ui.FileDialogs, std::vector<std::string>{"Open SoundFont file (open)"});
  EXPECT_EQ(Ui.FileTypes, std::vector<std::string>{"SoundFont banks (*.sf2 *.dls *.snap *.sfqp)|*.sf2;*.dls;*.snap;*.sfqp;;"
                                                   "SoundFont 2 (*.sf2)|*.sf2;;DLS collections (*.dls)|*.dls;;"
                                                   "Snapshots (*.snap)|*.snap;;Compressed SoundFonts (*.sfqp)|*.sfqp"});
  EXPECT_EQ(S->CurrentDoc()->FileName, first);
  // A changed bank makes Open ask about saving before it shows the file dialog.
  S->CurrentDoc()->FChanged = true;
  Ui.Answers = {mrCancel};
  S->Open();  // Cancel: no file dialog, nothing changes
  EXPECT_EQ(Ui.FileDialogs.size(), 1u);
  EXPECT_EQ(S->CurrentDoc()->FileName, first);
  // No discards the changes, and the file dialog opens the second bank.
  Ui.Answers = {mrNo};
  Ui.Files = {second};
  S->Open();
  EXPECT_EQ(S->CurrentDoc()->FileName, second);
  EXPECT_EQ(S->BankListEntry(0), "1: second");
}

TEST_F(SessionTest, TheLastBankAndItsNodeAreRememberedForTheNextStart)
{
  const std::string path = Scratch.Write("start.sf2", NavigationBank());
  // The arguments are the program name, a bank path and a node path; StartupOpen opens the bank
  // and focuses that node.
  S->Start({"zelto", path, "/0:3"});
  S->StartupOpen();
  EXPECT_EQ(Focused(), "000:003 = Bowed");
  ASSERT_TRUE(S->CloseQuery());
  // Writing the settings records the bank and the focused preset; there is no sample entry.
  S->WriteSettingsAtEnd();
  auto ini = GetIniFile();
  EXPECT_EQ(ini->ReadString("Files", "Last Zelto SoundFont", ""), path);
  EXPECT_EQ(ini->ReadString("Files", "Last preset", ""), "6;Bowed;000:003");
  EXPECT_FALSE(ini->ValueExists("Files", "Last Sample"));
  // A new session started with only the program name reopens the remembered bank.
  TEditorSession again(false);
  again.Start({"zelto"});
  again.StartupOpen();
  ASSERT_TRUE(again.CurrentDoc());
  EXPECT_EQ(again.CurrentDoc()->FileName, path);
}
