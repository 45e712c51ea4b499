// The Snapshot drop-down: its two options, the list of the bank's snapshots for "Open a Snapshot
// file", and the chooser of "Manage Snapshot files".
#include "SessionInternal.h"

#include "SessionTexts.h"
#include "SettingKeys.h"
#include "Settings.h"

#include <filesystem>

namespace zelto {
namespace fs = std::filesystem;

// Stored both in the preferences and in the ini file, so the choice lasts. Changed(ckCommands)
// lets the drop-down show the new check state.
void TEditorSession::SetUniqueSnapshots(bool on)
{
  Command("Unique snapshots", [&] {
    FPrefs.UniqueSnapshots = on;
    GetIniFile()->WriteBool(keys::Files, keys::UniqueSnapshots, on);
    Changed(ckCommands);
  });
}

void TEditorSession::SetSnapshotComments(bool on)
{
  Command("Snapshot comments", [&] {
    FPrefs.SnapshotComments = on;
    GetIniFile()->WriteBool(keys::Files, keys::SnapshotComments, on);
    Changed(ckCommands);
  });
}

// Snapshots are found by the bank's file name, so a bank never saved has none. A listing error is
// logged and treated as an empty list.
std::vector<std::string> TEditorSession::SnapshotEntries() const
{
  const TSf2Riff* doc = CurrentDoc();
  if (PoolActive || !doc || doc->newFile)
    return {};
  try {
    return ListSnapshots(doc->FileName, false);
  } catch (const std::exception& e) {
    Info("Snapshots of %s: %s", doc->FileName.c_str(), e.what());
    return {};
  }
}

// Returns bankFile unchanged when there is no UI, no listed snapshot, a cancelled dialog or no
// choice. Otherwise it returns the chosen snapshot's path.
std::string TEditorSession::ChooseNewerSnapshot(const std::string& bankFile)
{
  if (!SessionUI())
    return bankFile;
  TSnapshotFilesRequest request;
  try {
    request.Choice = TSnapshotChoice(ListSnapshots(bankFile, true));
  } catch (const std::exception& e) {
    Info("Snapshots of %s: %s", bankFile.c_str(), e.what());
  }
  if (request.Choice.Paths().empty())
    return bankFile;
  request.Caption = std::string(texts::SnapshotFilesCaption) + ": " + fs::path(bankFile).filename().string();
  request.Text = texts::SnapshotFilesNewer;
  if (!SessionUI()->SnapshotFilesDialog(request) || request.Choice.Chosen().empty())
    return bankFile;
  return request.Choice.Chosen();
}

// The chosen file is opened through OpenSnapshot. That is its own command and asks about the tab's
// unsaved changes before the snapshot replaces them.
void TEditorSession::ManageSnapshots()
{
  Command("Manage snapshots", [&] {
    const TSf2Riff* doc = CurrentDoc();
    if (PoolActive || !doc || !SessionUI())
      return;
    TSnapshotFilesRequest request;
    request.Choice = TSnapshotChoice(SnapshotEntries());
    if (request.Choice.Paths().empty()) {
      UI().ShowMessage(mkInformation, texts::NoSnapshots);
      return;
    }
    request.Caption = std::string(texts::SnapshotFilesCaption) + ": " + fs::path(doc->FileName).filename().string();
    request.Text = texts::SnapshotFilesAll;
    if (!SessionUI()->SnapshotFilesDialog(request))
      return;
    const std::string chosen = request.Choice.Chosen();
    if (!chosen.empty())
      OpenSnapshot(chosen);
  });
}

}  // namespace zelto
