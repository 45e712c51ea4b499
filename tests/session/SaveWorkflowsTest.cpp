// The save workflows' commands without a window: Save QuikPacked with each cleaning option (the
// container unpacked by zelto-cli and its blocks decoded by wvunpack), the snapshot chooser, presets
// as files on a worker that holds its bank, definitions files in and out, and the text exports.
#include "CleaningBank.h"
#include "SessionFixture.h"
#include "SnapshotNames.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

using namespace zelto;
using namespace zelto::test;
namespace fs = std::filesystem;

namespace {

// Runs `command -v` through the shell with all output discarded, so a program counts as present
// only when the shell finds it on PATH and exits with 0.
bool HaveProgram(const char* name)
{
  return std::system((std::string("command -v ") + name + " >/dev/null 2>&1").c_str()) == 0;
}

// Copies the whole file through its stream buffer in binary mode; a file that cannot be opened
// gives an empty string.
std::string ReadText(const std::string& path)
{
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Searches linearly, skips null entries and returns the first sample whose name matches exactly,
// or nullptr when none does.
RSampleData SampleNamed(const TSf2Riff& doc, const std::string& name)
{
  for (const auto& s : doc.AllSamples)
    if (s && s->SName.str() == name)
      return s.get();
  return nullptr;
}

}  // namespace

TEST_F(SessionTest, QuikPackOptionsShowWhatWasDoneAndWhatCanBe)
{
  OpenNav();  // every sample at 44100 Hz, unchanged
  TSoundFontData& slot = S->Slot(0);
  // Marks the open bank as already de-duplicated, purged and link-checked, so the first request
  // should show those three options checked but disabled.
  slot.DupsRemoved = slot.PurgeUnused = slot.LinksChecked = true;
  std::vector<TQuikPackRequest> shown;
  // Records a copy of each request and answers false, as Cancel does, so SaveQuikPacked returns
  // false each time and writes nothing.
  Ui.QuikPack = [&](TQuikPackRequest& r) {
    shown.push_back(r);
    return false;
  };
  EXPECT_FALSE(S->SaveQuikPacked());
  slot.DupsRemoved = false;
  S->OpenSoundFont(Scratch.Write("clean.sf2", CleaningBank()), false, true, false);  // flags start clear
  EXPECT_FALSE(S->SaveQuikPacked());
  ASSERT_EQ(shown.size(), 2u);
  // Pairs each option's Checked and Enabled flags so that one comparison covers both.
  auto state = [](const TQuikPackRequest::TOption& o) { return std::make_pair(o.Checked, o.Enabled); };
  using P = std::pair<bool, bool>;
  EXPECT_EQ(state(shown[0].Duplicates), P(true, false));
  EXPECT_EQ(state(shown[0].Purge), P(true, false));
  EXPECT_EQ(state(shown[0].Links), P(true, false));
  // The navigation bank has only 44100 Hz samples, so resampling is neither checked nor offered.
  EXPECT_EQ(state(shown[0].To44100), P(false, false));
  // The freshly opened bank has clear flags, so removing duplicates is offered again but not
  // pre-checked.
  EXPECT_EQ(state(shown[1].Duplicates), P(false, true));
  EXPECT_EQ(state(shown[1].To44100), P(true, true));  // Low22k
  EXPECT_FALSE(S->CurrentDoc()->FChanged);  // Cancel cleans nothing
}

// Each option alone: the bank is cleaned, saved as SoundFont 2 first (it changed), then written as a
// container that zelto-cli unpacks and whose packed blocks wvunpack decodes to exactly our points.
TEST_F(SessionTest, QuikPackEachOptionCleansSavesAndWritesAContainerPeersDecode)
{
  // The container check runs a python3 script that needs wvunpack, so the test is skipped rather
  // than failed when either is missing.
  if (!HaveProgram("wvunpack") || !HaveProgram("python3"))
    GTEST_SKIP() << "wvunpack or python3 is not installed";
  // Each case picks one option, scripts the questions it expects in order, and gives a check that
  // runs on the tab's bank and again on the bank unpacked from the container.
  struct TCase {
    const char* Name;
    // A pointer to member lets the one dialog lambda in the loop switch on exactly this case's
    // option.
    TQuikPackRequest::TOption TQuikPackRequest::*Option;
    std::deque<TModalResult> Answers;  // the questions on the way, in order
    std::function<void(const TSf2Riff&)> Check;
  };
  const TCase cases[] = {
      {"duplicates", &TQuikPackRequest::Duplicates, {mrNo /* purge now? */, mrOk /* must save */},
       [](const TSf2Riff& bank) {
         const RInstDataObj& keys = *bank.AllInsts[0];
         EXPECT_EQ(keys.SplitIGENs[2].iSampleData, SampleNamed(bank, "ToneA"));
         EXPECT_EQ(bank.AllSamples.size(), 6u);  // ToneB stays until a purge
       }},
      {"purge", &TQuikPackRequest::Purge, {mrOk},
       [](const TSf2Riff& bank) {
         // A purge leaves three instruments and removes the unused sample Spare.
         EXPECT_EQ(bank.AllInsts.size(), 3u);
         EXPECT_EQ(SampleNamed(bank, "Spare"), nullptr);
       }},
      {"links", &TQuikPackRequest::Links, {mrOk},
       [](const TSf2Riff& bank) {
         // Checking links pairs PadL and PadR with each other in both directions.
         RSampleData left = SampleNamed(bank, "PadL"), right = SampleNamed(bank, "PadR");
         ASSERT_TRUE(left && right);
         EXPECT_EQ(left->SampleLink, right);
         EXPECT_EQ(right->SampleLink, left);
       }},
      {"44100", &TQuikPackRequest::To44100, {mrOk},
       [](const TSf2Riff& bank) {
         for (const auto& s : bank.AllSamples)
           EXPECT_EQ(s->SampleRate, 44100u) << s->SName.str();
         // Resampling gives Low22k a length within 2 points of 8000.
         EXPECT_NEAR(SampleNamed(bank, "Low22k")->NumSamples, 8000, 2);
       }},
  };
  const std::string checker = std::string(ZELTO_SOURCE_DIR) + "/scripts/codec-checks/check-container.py";
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // Each case writes its own copy of the bank, so one case's cleaning never reaches the next.
    const std::string bank = Scratch.Write(std::string(c.Name) + ".sf2", CleaningBank());
    ASSERT_TRUE(S->OpenSoundFont(bank, false, true, false));
    // Unchecks all four options, checks only this case's one, and returns true to go ahead.
    Ui.QuikPack = [&c](TQuikPackRequest& r) {
      r.Duplicates.Checked = r.Purge.Checked = r.Links.Checked = r.To44100.Checked = false;
      (r.*c.Option).Checked = true;
      return true;
    };
    Ui.DuplicateSamples = [](TDuplicateSamplesRequest& r) { return r.ReplaceAll(r); };
    Ui.Answers = c.Answers;
    const std::string cleaned = Scratch.Path(std::string(c.Name) + "-clean.sf2");
    const std::string packed = Scratch.Path(std::string(c.Name) + ".sfqp");
    // The file dialogs are answered in order: first the SoundFont 2 file for the cleaned bank,
    // then the container.
    Ui.Files = {cleaned, packed};
    ASSERT_TRUE(S->SaveQuikPacked());
    // Empty queues show that every scripted answer and file name was used.
    EXPECT_TRUE(Ui.Answers.empty());
    EXPECT_TRUE(Ui.Files.empty());
    // The tab shows the SoundFont 2 file the cleaned bank went to, unchanged.
    EXPECT_EQ(S->CurrentDoc()->FileName, cleaned);
    EXPECT_FALSE(S->CurrentDoc()->FChanged);
    c.Check(*S->CurrentDoc());

    const std::string unpacked = Scratch.Path(std::string(c.Name) + "-unpacked.sf2");
    // Paths are single-quoted for the shell; a nonzero exit from the unpack fails the case at
    // once.
    ASSERT_EQ(std::system((std::string(ZELTO_CLI) + " unpack '" + packed + "' '" + unpacked + "'").c_str()), 0);
    const std::string work = Scratch.Path(std::string(c.Name) + "-wv");
    const std::string out = Scratch.Path(std::string(c.Name) + "-check.txt");
    // The script compares the cleaned bank, the container and its unpacked copy in its own work
    // folder; its stdout and stderr are captured to a file that is printed when the script fails.
    EXPECT_EQ(std::system(("python3 '" + checker + "' '" + cleaned + "' '" + packed + "' '" + unpacked + "' --work '" +
                           work + "' >'" + out + "' 2>&1")
                              .c_str()),
              0)
        << ReadText(out);
    // The bank is read back from the unpacked file and checked the same way, which proves the
    // container holds the cleaned bank.
    TSf2Riff fromContainer(unpacked, false, false);
    c.Check(fromContainer);
  }
}

TEST_F(SessionTest, QuikPackOnAnUnchangedCleanBankWritesTheContainerAtOnce)
{
  const std::string bank = OpenNav();
  // The flag, together with the unchecked option below, leaves nothing to clean on a bank that has
  // not changed.
  S->Slot(0).DupsRemoved = true;
  Ui.QuikPack = [](TQuikPackRequest& r) {
    r.Duplicates.Checked = false;  // nothing to clean
    return true;
  };
  // Only the container's path is scripted, because no SoundFont 2 save should be asked for.
  Ui.Files = {Scratch.Path("nav.sfqp")};
  // On failure this prints every text the session showed.
  ASSERT_TRUE(S->SaveQuikPacked()) << ::testing::PrintToString(Ui.Texts());
  EXPECT_TRUE(fs::exists(Scratch.Path("nav.sfqp")));
  EXPECT_EQ(S->CurrentDoc()->FileName, bank);  // no question, no SoundFont 2 save
  EXPECT_TRUE(Ui.Shown.empty());
  EXPECT_TRUE(S->Slot(0).DupsRemoved);
}

TEST_F(SessionTest, TheSnapshotChooserListsDeletesAndReadsIntoTheTab)
{
  OpenNav("snappy.sf2");
  // No snapshot exists yet, so only a message is shown.
  S->ManageSnapshots();
  EXPECT_EQ(Ui.Texts().back(), "No Snapshots available for this SoundFont");
  EXPECT_TRUE(S->SnapshotEntries().empty());
  ASSERT_TRUE(S->Snapshot());
  // Keeps the name of the first state, to compare with after the oldest snapshot is read back.
  const std::string name = S->CurrentDoc()->INAM;
  // Changes the bank's name before each later snapshot, so each snapshot holds a different state.
  S->UpdateInfo({"", "", "Second"});
  std::this_thread::sleep_for(std::chrono::milliseconds(1100));  // the next second, a new name
  ASSERT_TRUE(S->Snapshot());
  S->UpdateInfo({"", "", "Third"});
  std::this_thread::sleep_for(std::chrono::milliseconds(1100));
  ASSERT_TRUE(S->Snapshot());
  const std::vector<std::string> entries = S->SnapshotEntries();
  ASSERT_EQ(entries.size(), 3u);

  // Delete the newest, which is selected first; then read the oldest.
  Ui.SnapshotFiles = [&](TSnapshotFilesRequest& r) {
    EXPECT_EQ(r.Caption, "Snapshot files for SoundFont: snappy.sf2");
    EXPECT_EQ(r.Text, "All Snapshot files this file:");
    // With three entries, index 2 is the newest and is selected first.
    EXPECT_EQ(r.Choice.Selected(), 2);
    r.Choice.DeleteSelected();
    r.Choice.Select(0);
    return true;
  };
  Ui.Answers = {mrNo};  // the changed bank is not saved
  S->ManageSnapshots();
  // The newest snapshot's file is gone from disk.
  EXPECT_FALSE(fs::exists(entries[2]));
  // The tab now holds the oldest snapshot, with the first name back.
  EXPECT_EQ(S->CurrentDoc()->SnapshotFileName, entries[0]);
  EXPECT_EQ(S->CurrentDoc()->INAM, name);
  EXPECT_EQ(S->SnapshotEntries(), (std::vector<std::string>{entries[0], entries[1]}));
}

TEST_F(SessionTest, SnapshotOptionsAreKeptInTheSettingsAndShownChecked)
{
  OpenNav();
  // The scratch folder's fresh settings start with unique names on and comments off.
  EXPECT_TRUE(S->Commands()[cmUniqueSnapshots].Checked);
  EXPECT_FALSE(S->Commands()[cmSnapshotComments].Checked);
  S->SetUniqueSnapshots(false);
  S->SetSnapshotComments(true);
  EXPECT_FALSE(S->Commands()[cmUniqueSnapshots].Checked);
  EXPECT_TRUE(S->Commands()[cmSnapshotComments].Checked);
  // Each setting is written at once under "Files", as "0" or "1".
  EXPECT_EQ(GetIniFile()->ReadString("Files", "Unique Snapshots", ""), "0");
  // Without unique names: base + comment + ".snap", which the chooser does not list.
  Ui.Inputs = {std::string("bright")};
  ASSERT_TRUE(S->Snapshot());
  EXPECT_TRUE(fs::exists(Scratch.Path("nav (bright).snap")));
  // The name has no time stamp, so the chooser leaves it out.
  EXPECT_TRUE(S->SnapshotEntries().empty());
}

// "All": a worker writes from a frozen copy; until the closing message is shown, nothing may change,
// replace or close the bank.
TEST_F(SessionTest, PresetsAsFilesRunOnAWorkerWhileTheBankIsHeld)
{
  OpenNav();
  const std::string folder = Scratch.Path("presets");
  fs::create_directories(folder);
  // Button 1 is "All"; button 0 is the single preset, and -1 is Cancel.
  Ui.Choices = {1};
  Ui.Folders = {folder};
  S->SavePresetsAsFiles();
  EXPECT_EQ(Ui.Texts().back(), "Save preset(s) to file(s)\nSave only 1 selected preset [1] or all 4 presets [All], or "
                               "Cancel\n[1][All][Cancel]");
  // The export is still running after SavePresetsAsFiles returns, because the worker writes the
  // files.
  ASSERT_TRUE(S->PresetExportRunning());
  EXPECT_TRUE(Ui.StopDialogShown);
  EXPECT_EQ(Ui.StopDialog.front(), "Saving files...");
  // While the bank is held, each editing command is disabled, but Snapshot stays enabled.
  const TCommandStates held = S->Commands();
  for (TCommand c : {cmClose, cmSave, cmOpen, cmNew, cmUndo, cmDelete, cmNewPreset, cmAddSamples, cmUpdateInfo,
                     cmImportDefinitions, cmSavePresetsAsFiles})
    EXPECT_FALSE(held[c].Enabled) << CommandTable()[c].Name;
  EXPECT_TRUE(held[cmSnapshot].Enabled);
  // The commands refuse also when called directly.
  const TSf2Riff* doc = S->CurrentDoc();
  // Each command called directly must refuse: the tab keeps the same unchanged document.
  S->Close();
  S->UpdateInfo({"", "", "Changed meanwhile"});
  EXPECT_FALSE(S->AddUndo(nullptr, UndoEditInfo));
  EXPECT_FALSE(S->OpenSoundFont(Scratch.Write("other.sf2", NavigationBank()), false, true, false));
  EXPECT_EQ(S->CurrentDoc(), doc);
  EXPECT_FALSE(doc->FChanged);

  // Polls for up to 20 seconds and drains the worker's reports on this thread, so the closing
  // message and the dialog change reach Ui.
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (S->PresetExportRunning() && std::chrono::steady_clock::now() < until) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    S->DrainReports();
  }
  ASSERT_FALSE(S->PresetExportRunning());
  EXPECT_EQ(Ui.Texts().back(), "Done processing - saved 4 preset(s)");
  EXPECT_FALSE(Ui.StopDialogShown);
  // Each file is named bank-program-name, with three digits for each number.
  for (const char* file : {"000-000-Grand.sf2", "000-001-Ensemble.sf2", "000-002-Bright.sf2", "000-003-Bowed.sf2"})
    EXPECT_TRUE(fs::exists(folder + "/" + file)) << file;
  // Once the worker has ended, commands and undo work again.
  EXPECT_TRUE(S->Commands()[cmClose].Enabled);
  EXPECT_TRUE(S->AddUndo(nullptr, UndoEditInfo));
}

TEST_F(SessionTest, PresetsAsFilesOneWritesTheCurrentPresetAtOnceAndStopEndsAnExport)
{
  OpenNav();
  const std::string folder = Scratch.Path("one");
  fs::create_directories(folder);
  // Selects Ensemble so that the single-preset choice writes it.
  Click(PresetNode("000:001 = Ensemble"));
  // Button 0 writes only the selected preset at once, with no worker.
  Ui.Choices = {0};
  Ui.Folders = {folder};
  S->SavePresetsAsFiles();
  EXPECT_FALSE(S->PresetExportRunning());
  EXPECT_EQ(Ui.Texts().back(), "Done processing - saved 1 preset(s)");
  EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
  EXPECT_TRUE(fs::exists(folder + "/000-001-Ensemble.sf2"));
  // Cancel at the question or at the folder writes nothing.
  Ui.Choices = {-1};
  S->SavePresetsAsFiles();
  Ui.Choices = {1};
  // std::nullopt cancels the folder dialog.
  Ui.Folders = {std::nullopt};
  S->SavePresetsAsFiles();
  EXPECT_FALSE(S->PresetExportRunning());
  EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
  // Stop: the worker ends after the preset it writes, and the bank is free again.
  Ui.Choices = {1};
  Ui.Folders = {folder};
  S->SavePresetsAsFiles();
  // The stop dialog provides the Stop button's callback while an export runs.
  ASSERT_TRUE(Ui.StopButton);
  Ui.StopButton();
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (S->PresetExportRunning() && std::chrono::steady_clock::now() < until) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    S->DrainReports();
  }
  EXPECT_FALSE(S->PresetExportRunning());
  // Only the prefix is checked, because the count depends on when the stop arrives.
  EXPECT_EQ(Ui.Texts().back().rfind("Done processing - saved ", 0), 0u);
}

TEST_F(SessionTest, DefinitionsGoOutAndComeBackIntoAnEmptyTab)
{
  OpenNav();
  const std::string csv = Scratch.Path("defs/nav.csv");
  fs::create_directories(Scratch.Path("defs"));
  // The dialog offers nav.csv beside the bank with samples off; the test redirects it into defs
  // and turns samples on.
  Ui.DefinitionsSave = [&](TDefsSaveRequest& r) {
    EXPECT_EQ(r.FileName, Scratch.Path("nav.csv"));
    EXPECT_FALSE(r.SaveSamples);
    r.FileName = csv;
    r.SaveSamples = true;
    return true;
  };
  ASSERT_TRUE(S->SaveDefinitions());
  // The samples are written as numbered wave files in a folder named after the definitions file,
  // beside it.
  EXPECT_TRUE(fs::exists(Scratch.Path("defs/nav/0000.wav")));
  // The stop dialog showed these two lines and is hidden again once saving ends.
  EXPECT_EQ(Ui.StopDialog, (std::vector<std::string>{"Saving Definitions file...", "Please wait"}));
  EXPECT_FALSE(Ui.StopDialogShown);

  // Slot 1 is an empty tab.
  S->ActivateSlot(1);
  Ui.Files = {csv};
  Ui.Answers = {mrOk};  // the new bank's question
  ASSERT_TRUE(S->ReadDefFile(csv));
  // Reading into an empty tab creates a new bank named after the definitions file.
  EXPECT_EQ(Ui.Shown.back().Text.rfind("A new SoundFont given the name nav.sf2 will be created.", 0), 0u);
  const TSf2Riff& made = *S->CurrentDoc();
  EXPECT_TRUE(made.FChanged);
  // The new bank has no file yet, so saving it must ask for a name.
  EXPECT_TRUE(S->Slot(1).SaveAs);
  EXPECT_EQ(ChildLabels(S->Slot(1).ProgNode), ChildLabels(S->Slot(0).ProgNode));
  EXPECT_EQ(made.AllSamples.size(), 3u);

  // Into the bank again: "Replace?" answered No for every preset keeps them all once.
  Ui.Answers = {mrNo, mrNo, mrNo, mrNo};
  ASSERT_TRUE(S->ReadDefFile(csv));
  EXPECT_EQ(S->CurrentDoc()->AllPresets.size(), 4u);
  EXPECT_EQ(Ui.Shown.back().Text, "Bowed: The Bank:Preset number combination 0:3 already exists. Replace?");

  // A counted error into an empty tab: the error by line, the rollback, and no bank left behind.
  std::ofstream(Scratch.Path("bad.csv")) << "Samples,Name,Loop S-E,Root key,Correction,File name,Folder\n"
                                         << ",Tone,0-10,60,0,missing.wav,\n";
  S->ActivateSlot(2);
  Ui.Answers = {mrOk};
  EXPECT_FALSE(S->ReadDefFile(Scratch.Path("bad.csv")));
  // The read is rolled back, so the empty tab stays empty.
  EXPECT_EQ(S->CurrentDoc(), nullptr);
  const std::vector<std::string> texts = Ui.Texts();
  // The next-to-last text names the failing row; the last asks for a fix.
  EXPECT_EQ(texts[texts.size() - 2], "Error in line 1: \",Tone,0-10,60,0,missing.wav,\": File missing.wav not found for Tone");
  EXPECT_EQ(texts.back(), "Please fix the errors and try again!");
}

TEST_F(SessionTest, ThePresetListAndNoteNamesAreWrittenWhereTheUserSays)
{
  OpenNav();
  const std::string list = Scratch.Path("list.txt");
  Ui.Files = {list};
  // The file name comes from a file dialog with the caption checked below.
  ASSERT_TRUE(S->SavePresetList());
  EXPECT_EQ(Ui.FileDialogs.back(), "Save as text (save)");
  EXPECT_NE(ReadText(list).find("Bank:Preset = Program(Instrument)"), std::string::npos);
  EXPECT_NE(ReadText(list).find("000:003 = Bowed"), std::string::npos);

  // Showing instruments leaves no preset selected.
  S->NavInstruments();  // no preset selected
  S->ExportNoteNames();
  EXPECT_EQ(Ui.Texts().back(), "You need to select a preset!");
  Click(PresetNode("000:000 = Grand"));
  Ui.Files = {std::nullopt};  // Cancel writes nothing
  S->ExportNoteNames();
  EXPECT_FALSE(fs::exists(Scratch.Path("[0,0] Grand.txt")));
  Ui.Files = {Scratch.Path("[0,0] Grand.txt")};
  S->ExportNoteNames();
  const std::string names = ReadText(Scratch.Path("[0,0] Grand.txt"));
  // Each line gives the key between @ signs and then the name it plays, here for key 0 and key
  // 127.
  EXPECT_NE(names.find("@0@ PianoLow"), std::string::npos);
  EXPECT_NE(names.find("@127@ PianoHigh"), std::string::npos);
}

TEST_F(SessionTest, OpeningABankOffersTheSnapshotsWrittenAfterIt)
{
  const std::string bank = OpenNav("later.sf2");
  ASSERT_TRUE(S->Snapshot());
  // The slot keeps the path of the snapshot it wrote last.
  const std::string snapshot = S->Slot(0).SnapShotFile;
  S->Close();
  std::vector<std::string> texts;
  Ui.SnapshotFiles = [&](TSnapshotFilesRequest& r) {
    texts.push_back(r.Text);
    return false;  // Cancel: the bank itself opens
  };
  // The snapshot is newer than the bank file, so opening the bank offers it; after Cancel the bank
  // itself is read.
  ASSERT_TRUE(S->OpenSoundFont(bank, false, false, false));
  EXPECT_TRUE(S->CurrentDoc()->SnapshotFileName.empty());
  S->Close();
  Ui.SnapshotFiles = [&](TSnapshotFilesRequest& r) {
    texts.push_back(r.Text);
    return true;  // "Read" the newest, selected first
  };
  ASSERT_TRUE(S->OpenSoundFont(bank, false, false, false));
  EXPECT_EQ(S->CurrentDoc()->SnapshotFileName, snapshot);
  // Both opens asked the same question.
  EXPECT_EQ(texts, std::vector<std::string>(2, "Newer Snapshot files exist for this SoundFont! Read one now?"));
}
