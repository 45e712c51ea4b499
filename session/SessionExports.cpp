// The bank's exports: every preset as a bank of its own (written by a worker while the window stays
// usable), the list of presets and the note names of presets as text files.
#include "SessionInternal.h"

#include "PresetFiles.h"
#include "PresetTexts.h"
#include "SessionTexts.h"
#include "SettingKeys.h"
#include "Settings.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <numeric>
#include <thread>

namespace zelto {
namespace fs = std::filesystem;

// One run of Save Presets as files with "All". The worker reads only the frozen copy; the bank it
// was made of is held (BankHeld) until the user interface has taken the worker's end.
struct TEditorSession::TPresetExport {
  // Serial of the bank the copy was made from; BankHeld compares a slot's bank against it while
  // the job exists.
  uint64_t BankSerial = 0;
  // The worker reads only this copy, so the open bank can keep changing on the user-interface
  // thread while files are written.
  std::unique_ptr<TSf2Riff> Copy;
  // For a whole-bank run these are 0 to n-1 of the copy; for a selection run they are the
  // tree-ordered positions found in the open bank.
  std::vector<size_t> Presets;  // positions in the copy's preset list
  std::string Folder;
  // Set by the stop dialog's callback or by StopPresetExport; the writer receives its address, and
  // the worker's final retry loop ends once it is true.
  std::atomic<bool> Stop{false};
  // Set by the worker only after Result is filled; the user-interface thread reads Result only
  // after it sees Done and has joined the thread.
  std::atomic<bool> Done{false};
  // Raised by the worker, once for each step reported as pfException and once if the whole run
  // throws; PresetExportReport shows one error message per unit.
  std::atomic<int> Exceptions{0};
  // How many of Exceptions already have an error message; PresetExportReport shows one message
  // each time this falls behind.
  int ExceptionsShown = 0;  // [UI]
  TPresetFilesResult Result;  // written by the worker before Done
  // Joined by PresetExportReport or StopPresetExport before the session lets go of the job, so the
  // thread never outlives the data it reads.
  std::thread Worker;
};

namespace {

// The presets selected in the slot's tree, as positions in its bank's list, in tree order.
std::vector<size_t> SelectedPresetPositions(const TSf2Riff& doc, const std::vector<TTreeData*>& nodes)
{
  // Non-preset nodes and preset nodes without a preset are skipped; a preset reached twice is
  // added once, so the result holds no duplicates.
  std::vector<size_t> positions;
  for (const TTreeData* node : nodes) {
    if (node->iType != nPreset || !node->Prst)
      continue;
    // Matches by pointer identity against the bank's list; a preset of another bank finds no
    // position and is left out.
    for (size_t p = 0; p < doc.AllPresets.size(); ++p)
      if (doc.AllPresets[p].get() == node->Prst && std::find(positions.begin(), positions.end(), p) == positions.end())
        positions.push_back(p);
  }
  return positions;
}

}  // namespace

// False when no export runs, when sfd is null or has no bank, or when the bank's serial differs
// from the one the copy was made of.
bool TEditorSession::BankHeld(const TSoundFontData* sfd) const
{
  return FPresetExport && sfd && sfd->Sf2File && sfd->Sf2File->Serial == FPresetExport->BankSerial;
}

// True from the moment the job is stored until it is joined and reset, including after the worker
// has set Done.
bool TEditorSession::PresetExportRunning() const
{
  return FPresetExport != nullptr;
}

void TEditorSession::SavePresetsAsFiles()
{
  // The whole command is refused while the pool is active, without a bank, while another export
  // runs, or without a session UI for the dialogs.
  Command("Save presets as files", [&] {
    PSoundFontData sfd = GetCurrSf2();
    if (PoolActive || !sfd->Sf2File || FPresetExport || !SessionUI())
      return;
    // Playback is stopped before the dialogs.
    PlayStop();
    TSf2Riff& doc = *sfd->Sf2File;
    // The selection counts only when more than one node is selected, and only preset nodes under
    // the bank's preset folder give positions.
    const std::vector<size_t> selected =
        sfd->Selected.size() > 1 ? SelectedPresetPositions(doc, SelectedUnder(*sfd, sfd->ProgNode)) : std::vector<size_t>{};
    // A selection of two or more presets makes "All" mean those presets; with one selected preset
    // "All" means the whole bank.
    const bool onSelection = selected.size() >= 2;
    // With three presets selected the question reads Ask1, "3", the selected wording, then Ask2;
    // otherwise it carries the bank's preset count.
    const std::string question = texts::PresetFilesAsk1 +
                                 std::to_string(onSelection ? selected.size() : doc.AllPresets.size()) +
                                 (onSelection ? texts::PresetFilesSelected : "") + texts::PresetFilesAsk2;
    const int answer = SessionUI()->AskChoice(mkConfirmation, texts::PresetFilesTitle, question,
                                              {texts::ButtonOne, texts::ButtonAll, texts::ButtonCancel});
    // Index 0 is "1", index 1 is "All"; Cancel or any other result ends the command with nothing
    // written.
    if (answer != 0 && answer != 1)
      return;
    // The first non-empty of the last export folder, the last many-files path and the last source
    // path; the process's working folder is the final fallback.
    std::string folder = !FExportFolder.empty()       ? FExportFolder
                         : !FLastManyFilesPath.empty() ? FLastManyFilesPath
                         : !FLastSourcePath.empty()    ? FLastSourcePath
                                                       : fs::current_path().string();
    std::error_code ec;
    // A cancelled chooser or a path that is not an existing folder ends the command; ec keeps
    // is_directory from throwing.
    if (!SessionUI()->ChooseFolder(folder, texts::PresetFilesFolder) || !fs::is_directory(folder, ec))
      return;
    // Remembered for the next export in this session for both "1" and "All".
    FExportFolder = folder;
    if (answer == 0) {
      // "1": the current preset, at once.
      TPresetFilesResult result;
      RPresetData preset = CurrentPresetData();
      if (preset && doc.PresetDataExists(preset)) {
        // Starts as pfException so a throw from WritePresetFile is shown as an error message and
        // counted as a failure.
        int code = pfException;
        try {
          code = WritePresetFile(doc, preset, PresetFilePath(folder, *preset));
        } catch (const std::exception& e) {
          Info("Save preset as file: %s", e.what());
        }
        if (code == pfException)
          UI().ShowMessage(mkError, PresetFilesExceptionText());
        (code == wrWritten ? result.Saved : result.Failed)++;
      }
      // Shown even without a valid current preset, then with nothing saved and nothing failed.
      UI().ShowMessage(mkInformation, PresetFilesDoneText(result));
      return;
    }
    // Only a selection run writes the folder to the settings file as the last many-files path.
    if (onSelection) {
      FLastManyFilesPath = folder;
      GetIniFile()->WriteString(keys::Files, keys::LastManyFilesPath, folder);
    }
    // The session holds the job through FPresetExport; the stop dialog holds only a weak pointer,
    // so Stop pressed after the job is gone does nothing.
    auto job = std::make_shared<TPresetExport>();
    job->BankSerial = doc.Serial;
    job->Folder = folder;
    {
      TBusyCursor busy;
      // The copy is made here on the user-interface thread, under a busy cursor, before any thread
      // exists.
      job->Copy = FrozenCopy(doc);
    }
    job->Presets = selected;
    // For a whole-bank run every position of the copy is listed, 0 to AllPresets.size() - 1.
    if (!onSelection) {
      job->Presets.resize(job->Copy->AllPresets.size());
      std::iota(job->Presets.begin(), job->Presets.end(), size_t{0});
    }
    // Stored before the thread starts, so PresetExportRunning and BankHeld are already true while
    // the worker runs.
    FPresetExport = job;
    SessionUI()->ShowStopDialog(texts::StopCaption, {}, [weak = std::weak_ptr<TPresetExport>(job)] {
      if (const auto running = weak.lock())
        running->Stop = true;
    });
    UI().SetBusy(true);
    // The worker owns nothing: the session keeps the job until it has joined the thread.
    TPresetExport* raw = job.get();
    // Points to the session's queue; both the queue and the job outlive the thread because the
    // session joins it before dropping the job.
    TReportQueue* queue = &FReports;
    job->Worker = std::thread([raw, queue] {
      try {
        raw->Result = zelto::SavePresetsAsFiles(
            *raw->Copy, raw->Presets, raw->Folder,
            [raw, queue](const TPresetFileReport& step) {
              // Counted here so the user-interface thread can show the error; the step is still
              // posted as progress.
              if (step.Code == pfException)
                ++raw->Exceptions;
              // Post's result is ignored, so a step that finds the queue full is dropped; only the
              // final report is retried.
              queue->Post({rkPresetFile, static_cast<uint64_t>(step.Saved), step.Failed});
            },
            &raw->Stop);
      } catch (const std::exception& e) {
        Info("Save presets as files: %s", e.what());
        // A throw from the writer as a whole leaves Result as it was and counts as one exception.
        ++raw->Exceptions;
      }
      // Set before the final report is posted, so any later report, even a progress one, lets
      // PresetExportReport finish the job.
      raw->Done = true;
      // The ring may be full for a moment; the end must reach the user interface.
      for (int tries = 0; tries < 500 && !queue->Post({rkPresetFilesDone, 0, 0}) && !raw->Stop; ++tries)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    });
    // Listeners re-read which commands are enabled now that an export runs.
    Changed(ckCommands);
  });
}

// Runs on the user-interface thread for reports of the export; the local shared pointer keeps the
// job alive through the reset below.
void TEditorSession::PresetExportReport(const TReport& report)
{
  const std::shared_ptr<TPresetExport> job = FPresetExport;
  if (!job)
    return;
  while (job->ExceptionsShown < job->Exceptions) {
    ++job->ExceptionsShown;
    UI().ShowMessage(mkError, PresetFilesExceptionText());
  }
  // Progress text is shown only while the worker runs; the counts come from the report, with A
  // cast back from its 64-bit field.
  if (report.Kind == rkPresetFile && SessionUI() && !job->Done) {
    TPresetFileReport step;
    step.Saved = static_cast<int>(report.A);
    step.Failed = static_cast<int>(report.B);
    SessionUI()->StopDialogText(PresetFilesProgressText(step));
  }
  // Finishes only once Done is set and the job is still the session's current one.
  if (!job->Done || FPresetExport != job)
    return;
  // Done is set near the end of the thread's body, so this may wait only for the worker's last
  // posting loop.
  job->Worker.join();
  // From here BankHeld is false for every bank.
  FPresetExport.reset();
  UI().SetBusy(false);
  // Result is read only after join, when the worker has finished writing it.
  UI().ShowMessage(mkInformation, PresetFilesDoneText(job->Result));
  if (SessionUI())
    SessionUI()->HideStopDialog();
  Changed(ckCommands | ckStatus);
}

void TEditorSession::StopPresetExport()
{
  // The job is moved out first, so PresetExportRunning is false at once; the worker's Result is
  // dropped with it and no summary is shown.
  const std::shared_ptr<TPresetExport> job = std::move(FPresetExport);
  if (!job)
    return;
  job->Stop = true;
  // Waits on this thread until the worker has returned, which the Stop flag and the retry loop's
  // Stop check shorten.
  if (job->Worker.joinable())
    job->Worker.join();
  UI().SetBusy(false);
  if (SessionUI())
    SessionUI()->HideStopDialog();
  Changed(ckCommands);
}

bool TEditorSession::SavePresetList()
{
  // Stays false when the command is refused, the file dialog is cancelled or writing fails.
  bool written = false;
  Command("Save preset list", [&] {
    const TSf2Riff* doc = CurrentDoc();
    if (PoolActive || !doc)
      return;
    // Offers the bank's own name with a .txt extension in the bank's folder; "Piano.sf2" becomes
    // "Piano.txt".
    std::string name = fs::path(doc->FileName).replace_extension(".txt").string();
    const std::string folder = fs::path(name).parent_path().string();
    if (!UI().ChooseFile(name, texts::TextFiles, "*.txt", ".txt", true, folder, texts::SaveAsText))
      return;
    std::string reason;
    // On failure WriteTextFile fills reason, which is shown as the error text.
    written = WriteTextFile(name, PresetListText(*doc), &reason);
    if (!written)
      UI().ShowMessage(mkError, reason);
  });
  return written;
}

// Each failure shows its own error, so in a batch every failed file gives one message.
bool TEditorSession::WriteNoteNames(RPresetData preset, const std::string& fileName)
{
  std::string reason;
  if (WriteTextFile(fileName, NoteNamesText(*preset), &reason))
    return true;
  UI().ShowMessage(mkError, reason);
  return false;
}

void TEditorSession::ExportNoteNames()
{
  Command("Export note names", [&] {
    PSoundFontData sfd = GetCurrSf2();
    if (PoolActive || !sfd->Sf2File)
      return;
    TSf2Riff& doc = *sfd->Sf2File;
    RPresetData current = CurrentPresetData();
    // A valid current preset is required even when "All" is chosen later.
    if (!current || !doc.PresetDataExists(current)) {
      UI().ShowMessage(mkError, texts::NeedAPreset);
      return;
    }
    const std::vector<size_t> selected =
        sfd->Selected.size() > 1 ? SelectedPresetPositions(doc, SelectedUnder(*sfd, sfd->ProgNode)) : std::vector<size_t>{};
    int answer = 0;
    // The choice is offered only when two or more presets are selected; otherwise answer stays 0
    // and only the current preset is written.
    if (selected.size() >= 2) {
      if (!SessionUI())
        return;
      answer = SessionUI()->AskChoice(mkConfirmation, texts::NoteNamesTitle, texts::NoteNamesAsk,
                                      {texts::ButtonOne, texts::ButtonAll, texts::ButtonCancel});
      if (answer != 0 && answer != 1)
        return;
    }
    // The dialogs start in the folder of the bank's file.
    std::string folder = fs::path(doc.FileName).parent_path().string();
    if (answer == 0) {
      // The offered name for the current preset comes from NoteNamesFileName, in that folder; the
      // user may change both in the dialog.
      std::string name = (fs::path(folder) / NoteNamesFileName(*current)).string();
      if (UI().ChooseFile(name, texts::TextFiles, "*.txt", ".txt", true, folder, texts::SaveAsText))
        WriteNoteNames(current, name);
      return;
    }
    // "All": one file per selected preset, each named by NoteNamesFileName in the chosen folder,
    // without asking for names.
    if (!SessionUI()->ChooseFolder(folder, texts::PresetFilesFolder))
      return;
    TPresetFilesResult result;
    for (size_t p : selected) {
      RPresetData preset = doc.AllPresets[p].get();
      (WriteNoteNames(preset, (fs::path(folder) / NoteNamesFileName(*preset)).string()) ? result.Saved : result.Failed)++;
    }
    // Summary of saved and failed files, with the same text as the preset-file export.
    UI().ShowMessage(mkInformation, PresetFilesDoneText(result));
  });
}

}  // namespace zelto
