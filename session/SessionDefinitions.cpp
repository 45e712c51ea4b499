// Definitions files from the window: reading one into the current tab (a new bank when the tab is
// empty) and writing the current bank as one, with its samples beside it when asked for.
#include "SessionInternal.h"

#include "DefinitionsReader.h"
#include "DefinitionsTexts.h"
#include "DefinitionsWriter.h"
#include "SessionTexts.h"
#include "SessionUI.h"
#include "Settings.h"

#include <filesystem>

namespace zelto {
namespace fs = std::filesystem;

void TEditorSession::ImportDefinitions()
{
  Command("Import definitions", [&] {
    if (PoolActive || BankHeld(GetCurrSf2()))
      return;
    std::string name;
    // Until it has a folder of its own, the dialog starts beside the settings.
    const std::string folder = !FDefsFolder.empty() ? FDefsFolder : fs::path(SettingsPath()).parent_path().string();
    const std::vector<TFileType> types = {{texts::DefsFileType, "*.csv"}, {texts::DefsTextFileType, "*.txt"}};
    if (!UI().ChooseFileOfTypes(name, types, ".csv", false, folder, texts::OpenDefsTitle))
      return;
    FDefsFolder = fs::path(name).parent_path().string();
    ReadDefFile(name);
  });
}

bool TEditorSession::ReadDefFile(const std::string& fileName)
{
  bool imported = false;
  Command("Read definitions", [&] {
    PSoundFontData sfd = GetCurrSf2();
    if (PoolActive || BankHeld(sfd))
      return;
    TStructuralScope structural(*this);
    PlayStop();
    const bool newBank = !sfd->Sf2File;
    if (newBank) {
      // The reader asks about the new bank first; the tab holds it meanwhile.
      const std::string name = fs::path(fileName).filename().replace_extension(".sf2").string();
      if (!OpenSoundFont(name, false, false, true))
        return;
    }
    TSf2Riff& doc = *sfd->Sf2File;
    TDefsReadOptions options;
    options.NewBank = newBank;
    const TDefsReadResult result = ReadDefinitionsFile(doc, fileName, options);
    if (result.Outcome != doImported) {
      if (newBank) {
        doc.FChanged = false;
        CloseSlot(sfd);
      }
      return;
    }
    if (newBank)
      sfd->SaveAs = true;
    doc.FChanged = true;
    // The import adds to every list and may replace presets: every node is made again.
    for (int r = 0; r < 3; ++r)
      sfd->Root(r)->Expanded = true;
    BuildRoots(sfd, AllRoots);
    Revalidate();
    Sf2HasChanged(sfd);
    Changed(ckFileInfo | ckSelection | ckCommands);
    imported = true;
  });
  return imported;
}

bool TEditorSession::SaveDefinitions()
{
  bool written = false;
  Command("Save definitions", [&] {
    PSoundFontData sfd = GetCurrSf2();
    if (PoolActive || !sfd->Sf2File || !SessionUI())
      return;
    TSf2Riff& doc = *sfd->Sf2File;
    TDefsSaveRequest request;
    request.FileName = fs::path(doc.FileName).replace_extension(".csv").string();
    request.SaveSamples = FSaveDefSamples;
    if (!SessionUI()->DefinitionsSaveDialog(request))
      return;
    FSaveDefSamples = request.SaveSamples;  // kept for the next time while the program runs
    TStopDialogScope stopDialog(defstext::SavingCaption, defstext::PleaseWait);
    TBusyCursor busy;
    TDefsWriteOptions options;
    options.SaveSamples = request.SaveSamples;
    written = WriteDefinitionsFile(doc, request.FileName, options).Written;
  });
  return written;
}

}  // namespace zelto
