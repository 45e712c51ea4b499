// Putting the current bank on disk: Save, Save As and the snapshot that a failed save offers.
// After a save the tab's bank is read again from the file written, showing the same node.
#include "SessionInternal.h"

#include "Common.h"
#include "FileInfo.h"
#include "SessionTexts.h"
#include "SessionUI.h"
#include "SettingKeys.h"
#include "SnapshotNames.h"
#include "Settings.h"

#include <csignal>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <unistd.h>

namespace zelto {
namespace fs = std::filesystem;

// Builds the writer's options from three choices and fixes the rest: not a snapshot, not
// QuikPacked, progress shown, not batch mode. Callers may change asQP before the write, and they
// read aFileName and asSnapshot back after it, because the writer fills them in.
TWriteFile SaveOptions(const std::string& fileName, bool saveAs, bool askBackup)
{
  TWriteFile options;
  options.aFileName = fileName;
  options.saveAs = saveAs;
  options.ScreenPos = {-1, -1};
  options.asSnapshot = false;
  options.asQP = false;
  options.AskCreateBackup = askBackup;
  options.ShowProgress = true;
  options.batchMode = false;
  return options;
}

// Playback stops and a structural scope is held for the whole write. An exception from the writer
// is logged and becomes wrNothingWritten, so callers deal only with return codes.
int TEditorSession::WriteSlot(PSoundFontData sfd, TWriteFile& options)
{
  TStructuralScope structural(*this);
  PlayStop();
  try {
    return sfd->Sf2File->WriteSoundFont(options);
  } catch (const std::exception& e) {
    Info("Save: %s", e.what());
    return wrNothingWritten;
  }
}

// Remembers the shown node, closes the slot and opens the file again by name. If that open fails,
// the slot stays closed and neither the node nor the history is restored.
void TEditorSession::ShowWritten(PSoundFontData sfd, const std::string& fileName)
{
  // The written bank has let go of its file: the tab shows it read again, at the node it showed.
  const TRemembered remembered = Remember(sfd);
  CloseSlot(sfd);
  if (OpenSoundFont(fileName, false, true, false)) {
    GoRemembered(sfd, remembered);
    sfd->NodeHistory.clear();  // a fresh bank has no way back
  }
}

// A bank flagged SaveAs takes the Save As route with its dialog. Otherwise the bank is written
// under its own name, and the user is asked about a backup.
bool TEditorSession::Save()
{
  bool saved = false;
  Command("Save", [&] {
    PSoundFontData sfd = GetCurrSf2();
    if (PoolActive || !sfd->Sf2File || BankHeld(sfd))
      return;
    if (sfd->SaveAs) {
      saved = SaveAsSlot(sfd);
      return;
    }
    TWriteFile options = SaveOptions({}, false, true);
    const int code = WriteSlot(sfd, options);
    // Only wrWritten reopens the bank. Any other code above zero is shown in the error text with
    // the offer of a snapshot, and codes at or below zero end with no message.
    if (code == wrWritten) {
      // The file actually written: the writer may have had to choose another name beside a locked one.
      ShowWritten(sfd, options.aFileName);
      Sf2HasChanged(sfd);
      saved = true;
    } else if (code > 0) {
      // snprintf cuts a message longer than 159 characters, so the code in the text can be lost
      // only if the formatted text is that long.
      char text[160];
      std::snprintf(text, sizeof text, texts::SaveFailed, code);
      if (UI().Ask(mkError, text, mbYes | mbNo) == mrYes)
        Snapshot();
    }
  });
  return saved;
}

bool TEditorSession::SaveAs()
{
  bool saved = false;
  Command("Save as", [&] {
    PSoundFontData sfd = GetCurrSf2();
    if (!PoolActive && sfd->Sf2File && !BankHeld(sfd))
      saved = SaveAsSlot(sfd);
  });
  return saved;
}

// After the write, the dialog's result decides what follows. If the user chose a snapshot
// (asSnapshot), only its path is noted and the tab keeps the bank, still changed and not reread.
// SaveQuikPacked detects this case by checking FChanged and newFile afterwards. An ordinary save
// becomes FLastSf2File and is shown read again. In both cases the SaveAs flag is cleared.
bool TEditorSession::SaveAsSlot(PSoundFontData sfd)
{
  TWriteFile options = SaveOptions({}, true, false);
  if (WriteSlot(sfd, options) != wrWritten)
    return false;
  if (options.asSnapshot) {
    sfd->SnapShotFile = options.aFileName;
  } else {
    FLastSf2File = options.aFileName;
    ShowWritten(sfd, options.aFileName);
  }
  Sf2HasChanged(sfd);
  sfd->SaveAs = false;
  return true;
}

// The snapshot name comes from the bank's path without its extension, plus an optional comment.
// With UniqueSnapshots on, a clock also goes into the name: FSnapshotClock if one is set, else the
// system clock.
bool TEditorSession::Snapshot()
{
  bool written = false;
  Command("Snapshot", [&] {
    PSoundFontData sfd = GetCurrSf2();
    if (PoolActive || !sfd->Sf2File)
      return;
    TSf2Riff& doc = *sfd->Sf2File;
    const std::string base = fs::path(doc.FileName).replace_extension().string();
    std::string comment;
    if (FPrefs.SnapshotComments && SessionUI()) {
      TInputRequest request{texts::SnapshotCommentTitle, texts::SnapshotCommentPrompt, {}};
      if (SessionUI()->InputText(request))
        comment = request.Text;
    }
    std::string name = FPrefs.UniqueSnapshots
                           ? UniqueSnapshotName(base, comment, FSnapshotClock ? *FSnapshotClock : SystemSnapshotClock())
                           : SnapshotName(base, nullptr, comment);
    // A name with no folder, or a bank never saved, sends the user to the file chooser. The
    // chooser starts in the name's folder, else the last source folder, else Documents.
    if (!fs::path(name).has_parent_path() || doc.newFile) {
      std::string folder = fs::path(name).parent_path().string();
      if (folder.empty())
        folder = !FLastSourcePath.empty() ? FLastSourcePath : keys::DocumentsFolder();
      if (!UI().ChooseFile(name, texts::SnapshotFileType, "*.snap", ".snap", true, folder,
                           texts::SnapshotDialogTitle))
        return;
      if (LowCaseFileExt(name) != ".snap")
        name = fs::path(name).replace_extension(".snap").string();
    }
    // On success the bank counts as saved once (newFile cleared), so later snapshots skip the
    // chooser. On failure the remembered snapshot path is cleared.
    written = doc.WriteSnapshot(name);
    if (written) {
      sfd->SnapShotFile = name;
      doc.newFile = false;
    } else {
      UI().ShowMessage(mkError, texts::SnapshotFailed);
      sfd->SnapShotFile.clear();
    }
    Sf2HasChanged(sfd);
    sfd->SnapShotSaved = written;
  });
  return written;
}

bool TEditorSession::OpenSnapshot(const std::string& snapshot)
{
  bool opened = false;
  Command("Open snapshot", [&] {
    // The snapshot takes the tab's place: what the tab holds unsaved goes only when the user says so.
    if (PoolActive || BankHeld(GetCurrSf2()) || !AskSaveChanges(GetCurrSf2()))
      return;
    opened = OpenSoundFont(snapshot, false, true, false);
  });
  return opened;
}

}  // namespace zelto

// --- crashes ---------------------------------------------------------------------------------

namespace zelto {

// Covers each bank tab with unsaved changes that is a SoundFont already saved once and has FS set.
// Its snapshot is written beside the bank as stem-crash-YYYYmmdd-HHMMSS.snap. If localtime_r
// fails, the stamp stays empty and the name ends in "-crash-.snap".
std::vector<std::string> TEditorSession::EmergencySnapshots()
{
  std::vector<std::string> written;
  for (int i = 0; i < NumBankTabs; ++i) {
    TSf2Riff* doc = FSlots[static_cast<size_t>(i)].Sf2File.get();
    if (!doc || !doc->FChanged || doc->newFile || doc->FileType != ftSoundFont || !doc->FS)
      continue;
    const fs::path bank = fs::absolute(doc->FileName);
    char stamp[32] = "";
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    if (localtime_r(&now, &local))
      std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    const std::string name = (bank.parent_path() / (bank.stem().string() + "-crash-" + stamp + ".snap")).string();
    if (doc->WriteSnapshot(name))
      written.push_back(name);
  }
  return written;
}

// Only the newest report is offered, but every new report is marked seen, whether or not the user
// looks.
void TEditorSession::OfferCrashReport()
{
  const std::vector<std::string> reports = NewCrashReports();
  if (reports.empty())
    return;
  const std::string& newest = reports.back();
  const std::string question = std::string(texts::CrashOffer1) + newest + texts::CrashOffer2;
  if (UI().Ask(mkWarning, question, mbYes | mbNo) == mrYes) {
    std::string text;
    if (FILE* f = std::fopen(newest.c_str(), "rb")) {
      char block[4096];
      // Reading stops once the text reaches 1 MiB. Because a whole block is appended before the
      // check, the text can pass 1 MiB by up to 4095 bytes.
      for (size_t n; (n = std::fread(block, 1, sizeof block, f)) > 0 && text.size() < (1u << 20);)
        text.append(block, n);
      std::fclose(f);
    }
    UI().ShowTitledMessage(mkInformation, texts::CrashReportTitle, text);
  }
  for (const std::string& report : reports)
    MarkCrashReportSeen(report);
}

// Kept out of line and visible, so that the report's backtrace names it.
[[gnu::noinline]] void CrashInsideACommandForTest();
void CrashInsideACommandForTest()
{
  std::raise(SIGSEGV);
}

// The comments row is changed first, so the crash hits a bank with unsaved changes and
// EmergencySnapshots has something to write.
void TEditorSession::ForceCrashForTest()
{
  Command("Crash test", [&] {
    std::vector<std::string> rows = FileInfoRows();
    if (CurrentDoc() && rows.size() > irComments) {
      rows[irComments] = "Changed just before a crash";
      UpdateInfo(rows);
    }
    CrashInsideACommandForTest();
  });
}

}  // namespace zelto
