// Opening, creating and closing banks, the question to save them, the slots, the File Info
// commands, and the start and end of the editor.
#include "SessionInternal.h"

#include "Chords.h"
#include "GenCatalogue.h"
#include "Common.h"
#include "FileInfo.h"
#include "SessionTexts.h"
#include "SessionUI.h"
#include "SettingKeys.h"
#include "Settings.h"
#include "SynthRender.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

namespace zelto {
namespace fs = std::filesystem;

namespace {

// Equal strings match at once. Otherwise, two paths naming the same file also match, and any
// filesystem error counts as no match.
bool SameFile(const std::string& a, const std::string& b)
{
  if (a == b)
    return true;
  std::error_code ec;
  return fs::equivalent(a, b, ec);
}

// Gives the folder of the running executable, read from the /proc/self/exe link. If that fails, it
// gives the current folder, or an empty string if that fails too.
std::string ProgramFolder()
{
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  return ec ? fs::current_path(ec).string() : exe.parent_path().string();
}

}  // namespace

// --- opening --------------------------------------------------------------------------------

bool TEditorSession::OpenSoundFont(const std::string& fn, bool romWarning, bool forceNew, bool createNew)
{
  // Becomes true only when a tab already holding the file is activated or the new document is
  // installed. Every early return leaves it false.
  bool shown = false;
  Command("OpenSoundFont", [&] {
    Info(texts::TraceOpen, fn.c_str());
    std::string name = fn;
    if (!createNew) {
      Info_2(texts::TraceOpenExisting);
      // A bare file name is taken relative to the program's folder, not the current folder.
      if (!fs::path(name).has_parent_path())
        name = (fs::path(ProgramFolder()) / name).string();
      std::error_code ec;
      if (!fs::exists(name, ec)) {
        UI().ShowMessage(mkError, texts::FileNotFound + name);
        return;
      }
      // Snapshots written after the bank file are offered in its place.
      if (LowCaseFileExt(name) != ".snap")
        name = ChooseNewerSnapshot(name);
    }
    // Unless forceNew or createNew is set, a file already open in any tab is shown by activating
    // that tab rather than being read a second time.
    if (!createNew && !forceNew)
      for (int i = 0; i < NumBankTabs; ++i) {
        const TSf2Riff* doc = Slot(i).Sf2File.get();
        if (doc && SameFile(doc->FileName, name)) {
          ActivateSlot(i);
          TreeClick();
          shown = true;
          return;
        }
      }
    // The new document goes into the current slot and replaces whatever it held.
    PSoundFontData sfd = GetCurrSf2();
    if (BankHeld(sfd))
      return;  // read by the running export: it stays until that ends
    ShowPage(dpFileInfo);
    auto doc = std::make_unique<TSf2Riff>(name, romWarning, createNew);
    // A file that could not be opened at all leaves an empty bank behind: that is no bank either.
    if (doc->FileType == ftFailed || (!createNew && !doc->FS)) {
      doc.reset();
      Info_2(texts::TraceOpenUnknown);
      return;
    }
    TBusyCursor busy;
    if (!doc->newFile)
      FLastSf2File = doc->FileName;
    SetStatus(0, name);
    SetStatus(1, {});
    // The old bank's selections are cleared before its document is freed below.
    FCurrentSample = FCurrentPreset = FCurrentInstrument = {};
    if (sfd->Sf2File) {
      // The old bank is replaced inside a structural scope. Playing stops and its tree nodes are
      // cleared before the document is freed.
      TStructuralScope structural(*this);
      PlayStop();
      ClearTrees(sfd);
      FreeDocument(sfd);
    }
    sfd->Sf2File = std::move(doc);
    FSongTab->ReplaceFile(sfd->Sf2File.get());
    // The per-bank state of the old file is reset so that none of it carries over: selections,
    // snapshot, Save-as and clean-up flags, and node history.
    sfd->SelSampleA = sfd->SelPresetDataA = sfd->SelInstDataA = {};
    sfd->SnapShotFile.clear();
    sfd->SnapShotSaved = false;
    sfd->SaveAs = false;
    sfd->LinksChecked = sfd->DupsRemoved = sfd->PurgeUnused = false;
    sfd->NodeHistory.clear();
    TSf2Riff* sf2 = sfd->Sf2File.get();
    // Only an existing file's folder becomes the last source path, and it is written to the
    // settings at once.
    if (!createNew) {
      FLastSourcePath = fs::path(sf2->FileName).parent_path().string();
      GetIniFile()->WriteString(keys::Files, keys::LastSourcePath, FLastSourcePath);
    }
    if (!sf2->newFile) {
      sfd->ProgNode->Expanded = true;
      sfd->InstNode->Expanded = true;
      BuildRoots(sfd, AllRoots);
      // No remembered node: the first preset, unless something is selected already.
      if (!CurrentPresetData() && !CurrentInstrumentData() && !CurrentSampleData()) {
        // Bank 0, preset 0 is tried first. If no such preset exists, the first child of the
        // presets node is selected instead.
        GotoPreset(sfd, 0, 0);
        if (!CurrentPresetData() && !sfd->ProgNode->Children.empty())
          SelectNode(IndexOf(sfd), sfd->ProgNode->Children.front().get());
      }
    }
    Sf2HasChanged(sfd);
    Changed(ckBankList | ckFileInfo | ckSelection);
    Info_2(texts::TraceNumGS + std::to_string(sf2->NumGSPresets()));
    Info_2(texts::TraceOpenEnd);
    shown = true;
  });
  return shown;
}

void TEditorSession::Open()
{
  Command("Open", [&] {
    PSoundFontData sfd = GetCurrSf2();
    if (BankHeld(sfd))
      return;
    // A Cancel, or a save that did not happen, ends the command before anything is closed.
    if (sfd->Sf2File && sfd->Sf2File->FChanged && !AskSaveChanges(sfd))
      return;
    PlayStop();
    // The dialog starts at the current bank's file, else the last bank file, else the last source
    // folder, else the last many-files folder.
    std::string name = sfd->Sf2File            ? sfd->Sf2File->FileName
                       : !FLastSf2File.empty()   ? FLastSf2File
                       : !FLastSourcePath.empty() ? FLastSourcePath + "/"
                                                  : FLastManyFilesPath + "/";
    const std::string folder = !FLastSourcePath.empty() ? FLastSourcePath : FLastManyFilesPath;
    const std::vector<TFileType> types = {{texts::OpenAllBanks, texts::OpenAllBanksMask},
                                          {texts::OpenSf2, "*.sf2"},
                                          {texts::OpenDls, "*.dls"},
                                          {texts::OpenSnap, "*.snap"},
                                          {texts::OpenSfqp, "*.sfqp"}};
    if (!UI().ChooseFileOfTypes(name, types, ".sf2", false, folder, texts::OpenDialogTitle))
      return;
    if (sfd->CurrTab == 0)
      FLastSf2File = name;
    // A bank open in another tab is shown there; this tab keeps its own.
    for (int i = 0; i < NumBankTabs; ++i)
      if (&Slot(i) != sfd && Slot(i).Sf2File && SameFile(Slot(i).Sf2File->FileName, name)) {
        OpenSoundFont(name, false, false, false);
        return;
      }
    // The save question was answered above, so the slot's changes are dropped by clearing FChanged
    // before the slot is emptied.
    if (sfd->Sf2File) {
      sfd->Sf2File->FChanged = false;
      CloseSlot(sfd);
    }
    // forceNew skips the tab search, which was already done above, so the file is read into this
    // tab.
    OpenSoundFont(name, false, true, false);
  });
}

void TEditorSession::NewFile()
{
  Command("New", [&] {
    PSoundFontData sfd = GetCurrSf2();
    // Nothing happens while PoolActive is set or while the slot's bank is held by the export.
    if (PoolActive || BankHeld(sfd))
      return;
    if (sfd->Sf2File && sfd->Sf2File->FChanged && !AskSaveChanges(sfd))
      return;
    TNewFileRequest request;
    if (!SessionUI() || !SessionUI()->AskNewFileName(request))
      return;
    Info_2(texts::TraceNewFile + request.Name);
    if (sfd->Sf2File) {
      Info_2(texts::TraceNewFileClose + sfd->Sf2File->FileName);
      CloseSlot(sfd);
    }
    // With createNew set, OpenSoundFont skips the existence and snapshot checks and builds an
    // empty bank under the chosen name.
    if (!OpenSoundFont(request.Name, false, false, true))
      return;
    // SaveAs is set after OpenSoundFont, because OpenSoundFont clears it for every bank it
    // installs.
    sfd->SaveAs = true;
    Sf2HasChanged(sfd);
    Info_2(texts::TraceNewFileEnd);
  });
}

void TEditorSession::Close()
{
  Command("Close", [&] {
    PSoundFontData sfd = GetCurrSf2();
    if (!sfd->Sf2File || BankHeld(sfd) || !AskSaveChanges(sfd))
      return;
    CloseSlot(sfd);
    FSongTab->RemoveFile();
  });
}

void TEditorSession::FreeDocument(PSoundFontData sfd)
{
  if (!sfd->Sf2File)
    return;
  // The song tab is told about the bank while its document still exists.
  FSongTab->BankGoing(sfd->Sf2File.get());
  // A bank an entry of the copy list comes from stays alive as the copy source (at most one).
  const uint64_t serial = sfd->Sf2File->Serial;
  if (std::any_of(FCopyList.begin(), FCopyList.end(), [&](const TCopyItem& c) {
        return c.Prst.Doc == serial || c.Inst.Doc == serial || c.SD.Doc == serial;
      })) {
    FCopySource = std::move(sfd->Sf2File);
    return;
  }
  sfd->Sf2File.reset();
}

void TEditorSession::CloseSlot(PSoundFontData sfd)
{
  if (!sfd->Sf2File)
    return;
  // The teardown follows the same order as in OpenSoundFont: structural scope, stop playing, clear
  // the trees, then free the document.
  TStructuralScope structural(*this);
  PlayStop();
  ClearTrees(sfd);
  FView.UsedBy.clear();
  FView.UsedByCount = texts::NotUsed;
  FreeDocument(sfd);
  // Every selection of the closed bank goes with it.
  FCurrentInstrument = FCurrentPreset = FCurrentSample = {};
  sfd->SelPresetDataA = sfd->SelInstDataA = sfd->SelSampleA = {};
  FXsplit = -1;
  Revalidate();
  // File Info is shown only when the closed slot is the visible one.
  if (sfd == GetCurrSf2())
    ShowPage(dpFileInfo);
  Sf2HasChanged(sfd);
  Changed(ckBankList | ckTitle | ckFileInfo | ckSelection);
}

bool TEditorSession::AskSaveChanges(PSoundFontData sfd)
{
  // With no bank or no unsaved change, no question is asked, and true lets the caller go on.
  if (!sfd || !sfd->Sf2File || !sfd->Sf2File->FChanged)
    return true;
  std::string text = texts::AskSaveChanges;
  // The note appears only while the slot's snapshot is marked saved. Sf2HasChanged clears that
  // mark on every later change.
  if (!sfd->SnapShotFile.empty() && sfd->SnapShotSaved)
    text += texts::SnapshotSavedNote;
  // Yes saves. No lets the caller go on unsaved. Cancel, or any other answer, stops the caller.
  switch (UI().Ask(mkConfirmation, text, mbYes | mbNo | mbCancel)) {
  case mrYes: {
    TSf2Riff& doc = *sfd->Sf2File;
    TWriteFile options = SaveOptions(doc.FileName, false, true);
    const bool wasNew = doc.newFile;
    const int code = WriteSlot(sfd, options);
    if (code == wrWritten) {
      // The written bank has let go of its file: read it again, so that it stays usable should the
      // caller not close it after all (a later bank's question cancelled the quit).
      ReloadSlot(sfd, options.aFileName);
      return true;
    }
    // Not saved (cancelled or failed): stay, with the bank as it was, still asking for a name if new.
    doc.newFile = wasNew;
    Sf2HasChanged(sfd);
    return false;
  }
  case mrNo: return true;
  default: return false;
  }
}

void TEditorSession::ReloadSlot(PSoundFontData sfd, const std::string& fileName)
{
  // The file is read before anything is torn down, so a failed read leaves the slot as it was.
  auto doc = std::make_unique<TSf2Riff>(fileName, false);
  if (doc->FileType == ftFailed || !doc->FS)
    return;
  // The focused node is kept as indices and bank/preset numbers before the trees holding it are
  // cleared and the old document freed.
  const TRemembered remembered = Remember(sfd);
  TStructuralScope structural(*this);
  PlayStop();
  ClearTrees(sfd);
  FreeDocument(sfd);
  sfd->Sf2File = std::move(doc);
  FSongTab->ReplaceFile(sfd->Sf2File.get());
  Revalidate();
  BuildRoots(sfd, AllRoots);
  // The remembered item is looked up again by those numbers in the reloaded document.
  GoRemembered(sfd, remembered);
  sfd->NodeHistory.clear();
  Sf2HasChanged(sfd);
  Changed(ckFileInfo | ckBankList);
}

// --- the node a bank showed -----------------------------------------------------------------

TEditorSession::TRemembered TEditorSession::Remember(PSoundFontData sfd) const
{
  TRemembered r;
  const TTreeData* node = sfd->Focused;
  if (!node)
    return r;
  r.Kind = node->iType;
  // Only positions and numbers are kept, never pointers. An instrument node records split 0 and a
  // preset node records layer 0.
  switch (node->iType) {
  case nSample:
    r.Sample = node->SLIndex;
    break;
  case nInstrument:
  case nSplit:
    r.Instrument = node->Inst ? node->Inst->IIndx : -1;
    r.Split = node->iType == nSplit ? node->SLIndex : 0;
    break;
  case nPreset:
  case nLayer:
    if (node->Prst) {
      r.Bank = node->Prst->Bank;
      r.Preset = node->Prst->Preset;
    }
    r.Layer = node->iType == nLayer ? node->SLIndex : 0;
    break;
  default: break;
  }
  return r;
}

void TEditorSession::GoRemembered(PSoundFontData sfd, const TRemembered& r)
{
  TSf2Riff* doc = sfd->Sf2File.get();
  if (!doc)
    return;
  switch (r.Kind) {
  case nSample:
    // Each case returns once its item exists in the document. A missing item breaks out to the
    // fallback below.
    if (RSampleData sd = doc->GetRSampleData(r.Sample)) {
      GotoSample(sfd, sd, false, true);
      return;
    }
    break;
  case nInstrument:
  case nSplit:
    if (RInstData inst = doc->GetRInstData(r.Instrument)) {
      GotoInstrument(sfd, inst, false);
      // The split or layer is chosen only after its instrument or preset has been selected.
      if (r.Kind == nSplit)
        GotoInstruSplit(sfd, r.Split);
      return;
    }
    break;
  case nPreset:
  case nLayer:
    if (doc->PresetExists(r.Bank, r.Preset)) {
      GotoPreset(sfd, r.Bank, r.Preset);
      if (r.Kind == nLayer)
        GotoPresetLayer(sfd, r.Layer);
      return;
    }
    break;
  default: break;
  }
  // The remembered item is gone: the first preset.
  if (!sfd->ProgNode->Children.empty())
    SelectNode(IndexOf(sfd), sfd->ProgNode->Children.front().get());
}

// --- slots ----------------------------------------------------------------------------------

void TEditorSession::ActivateSlot(int i)
{
  if (i < 0 || i >= NumBankTabs)
    return;
  Command("ActivateSlot", [&] {
    // PoolActive is cleared here so that Sf2HasChanged below is not skipped.
    FreeSamples();
    PoolActive = false;
    PlayStop();
    FCurrentSlot = i;
    TSoundFontData& slot = Slot(i);
    // Each slot keeps its own selections, which become the current ones. An empty slot clears them
    // and shows File Info.
    if (slot.Sf2File) {
      FCurrentSample = slot.SelSampleA;
      FCurrentPreset = slot.SelPresetDataA;
      FCurrentInstrument = slot.SelInstDataA;
      Revalidate();
    } else {
      FCurrentSample = FCurrentPreset = FCurrentInstrument = {};
      ShowPage(dpFileInfo);
    }
    ShowPresetsForInstrument();
    Sf2HasChanged(&slot);
    Changed(ckBankList | ckTitle | ckFileInfo | ckSelection | ckFocus | ckPage, i);
  });
}

void TEditorSession::NextTab()
{
  Command("NextTab", [&] {
    // Tabs wrap around: the last tab is followed by tab 0.
    ActivateSlot((GetCurrSf2()->CurrTab + 1) % NumBankTabs);
    TreeClick();
  });
}

void TEditorSession::Sf2HasChanged(PSoundFontData sfd)
{
  if (PoolActive)
    return;
  sfd = SlotOrCurrent(sfd);
  // Any unsaved change means the saved snapshot no longer matches, so AskSaveChanges drops its
  // snapshot note.
  if (sfd->Sf2File && sfd->Sf2File->FChanged)
    sfd->SnapShotSaved = false;
  Changed(ckTitle | ckBankList | ckTreeLabels | ckFileInfo, IndexOf(sfd));
}

void TEditorSession::ShowPage(int page)
{
  // An out-of-range page, or the page already shown, is ignored and reports no change.
  if (page < 0 || page >= dpCount || page == FPage)
    return;
  FPage = page;
  // The chords follow whichever of the preset and instrument pages was shown last. Other pages
  // leave that choice as it was.
  if (page == dpPreset)
    FView.ChordsOnPresetPage = true;
  else if (page == dpInstrument)
    FView.ChordsOnPresetPage = false;
  Changed(ckPage);
}

// --- File Info ------------------------------------------------------------------------------

void TEditorSession::UpdateInfo(const std::vector<std::string>& rows)
{
  Command("Save changes", [&] {
    PSoundFontData sfd = GetCurrSf2();
    // The undo step is added before the rows are compared. DeleteUndo removes it again when no row
    // differs, so an unchanged form leaves no undo entry.
    if (!sfd->Sf2File || !AddUndo(sfd, UndoEditInfo))
      return;
    TSf2Riff& doc = *sfd->Sf2File;
    bool changed = false;
    // Rows beyond irCount or beyond the given list are left alone, and a row with no string in the
    // document is skipped.
    for (int row = 0; row < irCount && row < static_cast<int>(rows.size()); ++row)
      if (std::string* target = InfoRowString(doc, row); target && *target != rows[static_cast<size_t>(row)]) {
        *target = rows[static_cast<size_t>(row)];
        changed = true;
      }
    if (!changed) {
      DeleteUndo();
      return;
    }
    doc.FChanged = true;
    Sf2HasChanged(sfd);
  });
}

void TEditorSession::EditText(int row)
{
  Command("Edit text", [&] {
    PSoundFontData sfd = GetCurrSf2();
    if (!sfd->Sf2File || !SessionUI())
      return;
    std::string* target = InfoRowString(*sfd->Sf2File, row);
    if (!target)
      return;
    TEditTextRequest request;
    request.Text = *target;
    // The editor proposes a .txt file beside the bank: /a/b.sf2 gives /a/b.txt.
    request.SuggestedFile = fs::path(sfd->Sf2File->FileName).replace_extension(".txt").string();
    // A cancelled or unchanged text adds no undo step and marks nothing as changed.
    if (!SessionUI()->EditLongText(request) || request.Text == *target)
      return;
    // Like every other change of a bank, this one can be undone.
    if (!AddUndo(sfd, UndoEditInfo))
      return;
    *InfoRowString(*sfd->Sf2File, row) = request.Text;
    sfd->Sf2File->FChanged = true;
    Sf2HasChanged(sfd);
  });
}

void TEditorSession::Setup()
{
  Command("Setup", [&] {
    PlayStop();
    CloseMidiInPort();  // the dialog lists the ports; the chosen one opens when it closes
    const bool accepted = SessionUI() && SessionUI()->RunSetup();
    // The port reopens whether or not the dialog was accepted, so cancelling leaves MIDI input as
    // it was.
    OpenMidiInPort();
    if (!accepted)
      return;
    // Only an accepted dialog rereads the preferences. MiddleCSetting becomes mcC3 when MiddleC3
    // is true, otherwise mcC5.
    ResetLiveFailureNotice();
    auto ini = GetIniFile();
    FPrefs.ShowHints = ini->ReadBool(keys::Options, keys::ShowHints, true);
    FPrefs.MiddleC3 = ini->ReadBool(keys::Options, keys::MiddleC, true);
    MiddleCSetting = FPrefs.MiddleC3 ? mcC3 : mcC5;
    FPrefs.AlwaysShowDataTable = ini->ReadBool(keys::Options, keys::AlwaysShowDataTable, false);
    Changed(ckPrefs | ckSelection);
  });
}

// --- start and end --------------------------------------------------------------------------

void TEditorSession::Start(const std::vector<std::string>& arguments)
{
  Info("ParamCount=%d", static_cast<int>(arguments.size()) - 1);
  if (arguments.size() > 1) {
    const std::string& bank = arguments[1];
    const std::string ext = LowCaseFileExt(bank);
    std::error_code ec;
    // Only an existing .sf2 or .snap file, with the extension compared in lower case, becomes the
    // bank to open at start. Anything else is ignored without a message.
    if (fs::exists(bank, ec) && (ext == ".sf2" || ext == ".snap")) {
      FCommandLineBank = bank;
      Info("LastSf2File=%s", bank.c_str());
    }
  }
  if (arguments.size() > 2)
    FCommandLinePreset = arguments[2];
}

void TEditorSession::StartupOpen()
{
  Command("Start-up", [&] {
    std::error_code ec;
    // A remembered bank that no longer exists is forgotten, so it is not opened.
    if (!FLastSf2File.empty() && !fs::exists(FLastSf2File, ec))
      FLastSf2File.clear();
    // A bank from the command line takes precedence over the last bank.
    if (!FCommandLineBank.empty())
      OpenSoundFont(FCommandLineBank, false, false, false);
    else if (!FLastSf2File.empty())
      OpenSoundFont(FLastSf2File, false, false, false);
    int tab = GetIniFile()->ReadInteger(keys::Options, keys::LoadTab, 0);
    // The saved tab is used only when it is in range and holds a bank; otherwise tab 0 is used.
    if (tab < 0 || tab >= NumBankTabs || !Slot(tab).Sf2File)
      tab = 0;
    if (tab != FCurrentSlot) {
      ActivateSlot(tab);
      TreeClick();
    }
    const std::string& preset = FCommandLinePreset;
    // The argument must look like /bank:number: /0:12 selects bank 0, preset 12. For /0:12x, the
    // %c makes sscanf return 3, so the argument is ignored.
    if (preset.size() > 1 && preset[0] == '/' && std::count(preset.begin(), preset.end(), ':') == 1) {
      int bank = 0, number = 0;
      char end = 0;
      if (std::sscanf(preset.c_str() + 1, "%d:%d%c", &bank, &number, &end) == 2)
        GotoPreset(nullptr, bank, number);
    }
    // The program has just become active: its MIDI input port opens, as it does whenever it does.
    if (FWithLive && GetIniFile()->ReadBool(keys::Options, keys::AutoMidiPort, true))
      OpenMidiInPort();
  });
}

bool TEditorSession::CloseQuery()
{
  bool mayClose = true;
  Command("Close query", [&] {
    // The loop stops at the first slot whose question is not answered Yes or No; later slots are
    // not asked.
    for (int i = 0; i < NumBankTabs && mayClose; ++i)
      mayClose = AskSaveChanges(&Slot(i));
    if (mayClose) {
      PlayStop();
      StopPresetExport();  // the presets written so far stay
    }
  });
  return mayClose;
}

void TEditorSession::WriteSettingsAtEnd()
{
  // Exceptions derived from std::exception are logged instead of leaving the method.
  try {
    auto ini = GetIniFile();
    ini->WriteInteger(keys::Options, keys::LoadTab, std::max(0, FCurrentSlot));
    ini->WriteString(keys::Files, keys::LastSourcePath, FLastSourcePath);
    ini->WriteBool(keys::Options, keys::PlayChord, FPrefs.PlayChord);
    ini->WriteInteger(keys::Options, keys::Language, FPrefs.Language);
    ini->WriteString(keys::Options, keys::ChordType, Chords[static_cast<size_t>(FPrefs.Chord)].Name);
    const TSoundFontData* sfd = GetCurrSf2();
    // Only a bank with a file of its own is remembered. Otherwise the key is removed, so nothing
    // stale opens next time.
    if (sfd->Sf2File && !sfd->Sf2File->newFile)
      ini->WriteString(keys::Files, keys::LastSoundFont, sfd->Sf2File->FileName);
    else
      ini->DeleteKey(keys::Files, keys::LastSoundFont);
    // All three last-item keys are removed first, and at most one is written again, for the
    // focused node.
    ini->DeleteKey(keys::Files, keys::LastSample);
    ini->DeleteKey(keys::Files, keys::LastInstrument);
    ini->DeleteKey(keys::Files, keys::LastPreset);
    const TTreeData* node = sfd->Sf2File ? sfd->Focused : nullptr;
    if (!node)
      return;
    char text[300];
    if (node->iType == nSample && node->SD) {
      std::snprintf(text, sizeof text, "%d", node->SD->Indx);
      ini->WriteString(keys::Files, keys::LastSample, text);
    } else if ((node->iType == nInstrument || node->iType == nSplit) && node->Inst) {
      // Split 2 of instrument 7 is written as 0;<title>;007;002. An instrument node starts with 1
      // instead.
      std::snprintf(text, sizeof text, "%d;%s;%.3d;%.3d", node->iType == nInstrument ? 1 : 0, Title().c_str(),
                    node->Inst->IIndx, std::max(0, node->SLIndex));
      ini->WriteString(keys::Files, keys::LastInstrument, text);
    } else if ((node->iType == nPreset || node->iType == nLayer) && node->Prst) {
      // The node's iType value itself leads the text, followed by the name and bank:preset; bank
      // 0, preset 5 gives 000:005.
      std::snprintf(text, sizeof text, "%d;%s;%.3d:%.3d", node->iType, node->Prst->PresetName.str().c_str(),
                    node->Prst->Bank, node->Prst->Preset);
      ini->WriteString(keys::Files, keys::LastPreset, text);
    }
  } catch (const std::exception& e) {
    Info("Settings at end: %s", e.what());
  }
}

void TEditorSession::Shutdown()
{
  // The export and the song player stop before any bank is freed.
  StopPresetExport();
  if (FSongTab)
    FSongTab->PlayStop();
  if (FWithLive)
    LiveSynth().Stop();
  // The trees go before the documents their nodes point into.
  for (TSoundFontData& s : FSlots) {
    if (s.Sf2File)
      ClearTrees(&s);
    s.Sf2File.reset();
  }
  // FCopySource, which FreeDocument keeps alive for the copy list, is freed together with that
  // list.
  FCopySource.reset();
  FCopyList.clear();
  FCurrentPreset = FCurrentInstrument = FCurrentSample = {};
  PublishSelection();
}

}  // namespace zelto
