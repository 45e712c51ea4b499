// The main window's banks: opening, creating and closing them, their trees, the File Info page,
// the changed state and the question to save it.
#include "Korvan.h"

#include "AppInterface.h"
#include "SessionTexts.h"
#include "BankTreeModel.h"
#include "Common.h"
#include "FileInfoPage.h"
#include "InfoText.h"
#include "QuietScope.h"
#include "Settings.h"
#include "SettingKeys.h"
#include "Trace.h"

#include <QAction>
#include <QActionGroup>
#include <QComboBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTreeView>

#include <algorithm>
#include <filesystem>
#include <map>

namespace zelto {
namespace fs = std::filesystem;

namespace {

bool SameFile(const std::string& a, const std::string& b)
{
  // Identical strings match without touching the filesystem.
  if (a == b)
    return true;
  std::error_code ec;
  // This overload reports trouble through ec instead of throwing and then yields false, so a path
  // that cannot be checked never counts as the same file.
  return fs::equivalent(a, b, ec);
}

std::string ProgramVersion()
{
  // "1.2.3.4" is shown as "1.234": the first part, a dot, the other three run together.
  QStringList parts = QStringLiteral(ZELTO_VERSION).split('.');
  // Short versions are padded with zeros first: "2.1" becomes 2, 1, 0, 0 and is shown as "2.100".
  while (parts.size() < 4)
    parts << "0";
  return (parts[0] + "." + parts[1] + parts[2] + parts[3]).toStdString();
}

// The edition is whatever follows the first five characters of the program's base name: "Zelto64"
// gives "64", while "Zelto" in any letter case, or an empty name, gives nothing.
std::string EditionSuffix()
{
  const QString base = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
  if (base.isEmpty() || base.compare("Zelto", Qt::CaseInsensitive) == 0)
    return {};
  return base.mid(5).toStdString();
}

}  // namespace

// --- slots and liveness ---------------------------------------------------------------------

int TKorvanForm::CurrentSlotIndex() const
{
  // QTabBar::currentIndex is -1 while no tab is current, which GetCurrSf2 turns into a null slot.
  return lbSoundFonts->currentIndex();
}

// Without a tree the current tab's slot is returned; with one, the slot whose tree it is, or null
// for a tree that belongs to no slot.
PSoundFontData TKorvanForm::GetCurrSf2(QTreeView* tree)
{
  if (!tree) {
    const int i = CurrentSlotIndex();
    return i >= 0 && i < NumBankTabs ? &SoundFontSlots[i] : nullptr;
  }
  const int i = SlotIndexOf(tree);
  if (i < 0)
    return nullptr;
  if (SoundFontSlots[i].Sf2File) {
    TSf2Riff* doc = SoundFontSlots[i].Sf2File.get();
    CheckIfSoundFontExists(doc);
  }
  return &SoundFontSlots[i];
}

int TKorvanForm::SlotIndexOf(const QTreeView* tree) const
{
  for (int i = 0; i < 5; ++i)
    if (tree && SoundFontSlots[i].twSoundFont == tree)
      return i;
  return -1;
}

bool TKorvanForm::DocumentAlive(const TSf2Riff* doc) const
{
  if (!doc)
    return false;
  // Alive means owned by one of the slots right now; only addresses are compared, so a pointer to
  // a closed bank is recognised without being dereferenced.
  return std::any_of(std::begin(SoundFontSlots), std::end(SoundFontSlots),
                     [&](const TSoundFontData& s) { return s.Sf2File.get() == doc; });
}

// The pointer is taken by reference: when its bank is gone the caller's copy is cleared and an
// error is shown. A null pointer returns false without a message.
bool TKorvanForm::CheckIfSoundFontExists(TSf2Riff*& doc)
{
  if (!doc)
    return false;
  if (DocumentAlive(doc))
    return true;
  doc = nullptr;
  UI().ShowMessage(mkError, texts::SoundFontUnavailable);
  return false;
}

// The owners are found by comparing addresses only: a reference that outlived its record is
// never followed.
template <typename TRecord, typename TList>
TSf2Riff* TKorvanForm::OwnerOf(const TRecord* record, TList TSf2Riff::*list) const
{
  // list points to a member of TSf2Riff, so one loop serves presets, instruments and samples; it
  // walks every record of every open bank, and a null record returns null without a scan.
  if (record)
    for (const TSoundFontData& s : SoundFontSlots)
      if (s.Sf2File)
        for (const auto& each : s.Sf2File.get()->*list)
          if (each.get() == record)
            return s.Sf2File.get();
  return nullptr;
}

TSf2Riff* TKorvanForm::OwnerOfPreset(RPresetData p) const
{
  return OwnerOf(p, &TSf2Riff::AllPresets);
}

TSf2Riff* TKorvanForm::OwnerOfInstrument(RInstData i) const
{
  return OwnerOf(i, &TSf2Riff::AllInsts);
}

TSf2Riff* TKorvanForm::OwnerOfSample(RSampleData sd) const
{
  return OwnerOf(sd, &TSf2Riff::AllSamples);
}

void TKorvanForm::CheckCurrentReferences()
{
  // The shared selections only need to belong to some open bank.
  if (!OwnerOfPreset(CurrentPreset))
    CurrentPreset = nullptr;
  if (!OwnerOfInstrument(CurrentInstrument))
    CurrentInstrument = nullptr;
  if (!OwnerOfSample(CurrentSample))
    CurrentSample = nullptr;
  for (TSoundFontData& s : SoundFontSlots) {
    TSf2Riff* doc = s.Sf2File.get();
    // A slot's own selections must belong to that slot's bank, so one that belongs to another
    // bank, or sits in an empty slot, is dropped.
    if (!doc || OwnerOfPreset(s.SelPresetDataA) != doc)
      s.SelPresetDataA = nullptr;
    if (!doc || OwnerOfInstrument(s.SelInstDataA) != doc)
      s.SelInstDataA = nullptr;
    if (!doc || OwnerOfSample(s.SelSampleA) != doc)
      s.SelSampleA = nullptr;
  }
}

// --- opening, creating, closing -------------------------------------------------------------

bool TKorvanForm::OpenSoundFont(const std::string& fn, bool romWarning, bool forceNew, bool createNew)
{
  try {
    Info(texts::TraceOpen, fn.c_str());
    std::string name = fn;
    if (!createNew) {
      Info_2(texts::TraceOpenExisting);
      // A bare file name, without a folder, is looked for beside the program; the existence check
      // applies only to opening, since a new bank has no file yet.
      if (!fs::path(name).has_parent_path())
        name = (fs::path(QCoreApplication::applicationDirPath().toStdString()) / name).string();
      std::error_code ec;
      if (!fs::exists(name, ec)) {
        UI().ShowMessage(mkError, texts::FileNotFound + name);
        return false;
      }
    }
    // Unless a fresh copy is forced, a file already open in some tab is not read twice: that tab
    // is brought forward, its click handler runs with no tree, and the call counts as success.
    if (!createNew && !forceNew)
      for (int i = 0; i < NumBankTabs; ++i) {
        const TSf2Riff* doc = SoundFontSlots[i].Sf2File.get();
        if (doc && SameFile(doc->FileName, name)) {
          lbSoundFonts->setCurrentIndex(i);
          twSoundFontClick(nullptr);
          return true;
        }
      }
    // The bank goes into the current tab, replacing whatever it holds.
    PSoundFontData sfd = GetCurrSf2();
    if (!sfd) {
      Info_2(texts::TraceOpenNil);
      return false;
    }
    ShowPage(dpFileInfo);
    auto doc = std::make_unique<TSf2Riff>(name, romWarning, createNew);
    // A file that could not be opened at all leaves an empty bank behind: that is no bank either.
    if (doc->FileType == ftFailed || (!createNew && !doc->FS)) {
      doc.reset();
      Info_2(texts::TraceOpenUnknown);
      return false;
    }
    TBusyCursor busy;
    // Only banks read from disk become the last opened file.
    if (!doc->newFile)
      LastSf2File = doc->FileName;
    SetStatus(0, FromInfo(name));
    SetStatus(1, QString());
    // The shared selections are cleared before the old document is replaced, since assigning to
    // Sf2File destroys it and they could point into it.
    CurrentSample = nullptr;
    CurrentPreset = nullptr;
    CurrentInstrument = nullptr;
    sfd->Sf2File = std::move(doc);
    sfd->SelSampleA = nullptr;
    sfd->SelPresetDataA = nullptr;
    sfd->SelInstDataA = nullptr;
    // The slot's snapshot, save-as flag, check flags and node history describe the previous bank
    // and start over.
    sfd->SnapShotFile.clear();
    sfd->SnapShotSaved = false;
    sfd->SaveAs = false;
    sfd->LinksChecked = sfd->DupsRemoved = sfd->PurgeUnused = false;
    sfd->NodeHistory.clear();
    TSf2Riff* sf2 = sfd->Sf2File.get();
    // The source folder is remembered only for files read from disk and written to the settings
    // straight away.
    if (!createNew) {
      LastSourcePath = fs::path(sf2->FileName).parent_path().string();
      GetIniFile()->WriteString(keys::Files, keys::LastSourcePath, LastSourcePath);
    }
    if (!sf2->newFile) {
      // The three branches are built, then presets and instruments are expanded inside a TQuiet
      // scope on FQuiet; the samples branch is not expanded here.
      BuildSampleNode(sfd);
      BuildInstNode(sfd);
      BuildProgNode(sfd);
      TQuiet quiet(FQuiet);
      sfd->twSoundFont->expand(sfd->Model->IndexOf(sfd->ProgNode));
      sfd->twSoundFont->expand(sfd->Model->IndexOf(sfd->InstNode));
      if (TTreeData* focused = FocusedNode(sfd))
        sfd->twSoundFont->scrollTo(sfd->Model->IndexOf(focused));
      if (QAction* presets = Action("btnNavPresets"))
        presets->setChecked(true);
    }
    // No remembered node: the first preset, unless something is selected already.
    if (!sf2->newFile && !CurrentPreset && !CurrentInstrument && !CurrentSample) {
      // GotoPreset with 0, 0 asks for bank 0, preset 0; when the bank has no such preset, the
      // first node of the sorted presets branch is selected instead.
      GotoPreset(sfd, 0, 0);
      if (!CurrentPreset && !sfd->ProgNode->Children.empty())
        SelectNode(sfd->twSoundFont, sfd->ProgNode->Children.front().get());
    }
    LayersUpdate(0);
    SplitsUpdate();
    EnableCommands(true);
    SetFileInfo(sfd);
    Sf2HasChanged(sfd);
    {
      TQuiet quiet(FQuiet);
      // The tab and card are set under TQuiet too, from the slot's own CurrTab, so the bank is
      // shown in the tab it was loaded into.
      lbSoundFonts->setCurrentIndex(sfd->CurrTab);
      ShowCard(sfd->CurrTab);
    }
    Info_2(texts::TraceNumGS + std::to_string(sf2->NumGSPresets()));
    Info_2(texts::TraceOpenEnd);
    return true;
  } catch (const std::exception& e) {
    Info("OpenSoundFont: %s", e.what());
    return false;
  }
}

void TKorvanForm::Open1Click()
{
  try {
    PSoundFontData sfd = GetCurrSf2();
    if (!sfd)
      return;
    CheckCurrentReferences();
    // Changes are asked about before the dialog; cancelling that question leaves everything as it
    // was.
    if (sfd->Sf2File && sfd->Sf2File->FChanged && !AskSaveChanges(sfd))
      return;
    PlayStop();
    // The dialog starts at the slot's own file, else the last opened file, else the last source
    // folder, else the last many-files folder; the folders get a trailing slash so they are taken
    // as folders.
    std::string name = sfd->Sf2File ? sfd->Sf2File->FileName
                       : !LastSf2File.empty() ? LastSf2File
                       : !LastSourcePath.empty() ? LastSourcePath + "/"
                                                 : LastManyFilesPath + "/";
    const std::string folder = !LastSourcePath.empty() ? LastSourcePath : LastManyFilesPath;
    if (!PromptForFileName(name, texts::OpenFilter, ".sf2", false, folder, texts::OpenDialogTitle))
      return;
    // Only a choice made in the first tab is remembered as the last file at this point.
    if (sfd->CurrTab == 0)
      LastSf2File = name;
    // A bank open in another tab is shown there; this tab keeps its own.
    for (int i = 0; i < NumBankTabs; ++i)
      if (&SoundFontSlots[i] != sfd && SoundFontSlots[i].Sf2File && SameFile(SoundFontSlots[i].Sf2File->FileName, name)) {
        // Called without forcing, OpenSoundFont finds the file in the other tab and switches to
        // it.
        OpenSoundFont(name, false, false, false);
        return;
      }
    if (sfd->Sf2File) {
      // The save question was already answered above, so the changed flag is cleared and
      // CloseSlot's caller does not ask again.
      sfd->Sf2File->FChanged = false;
      CloseSlot(sfd);
    }
    // Forcing skips the duplicate search, which the loop above has already done.
    OpenSoundFont(name, false, true, false);
  } catch (const std::exception& e) {
    Info("Open: %s", e.what());
  }
}

void TKorvanForm::btnNewFileClick()
{
  try {
    // Nothing is created while PoolActive is set.
    if (PoolActive)
      return;
    PSoundFontData sfd = GetCurrSf2();
    if (!sfd)
      return;
    CheckCurrentReferences();
    if (sfd->Sf2File && sfd->Sf2File->FChanged && !AskSaveChanges(sfd))
      return;
    std::string name = texts::NewFileDefault;
    // Without an application interface, or when the name question is cancelled, nothing happens.
    if (!AppUI() || !AppUI()->AskNewFileName(name))
      return;
    Info_2(texts::TraceNewFile + name);
    if (sfd->Sf2File) {
      Info_2(texts::TraceNewFileClose + sfd->Sf2File->FileName);
      CloseSlot(sfd);
    }
    // createNew makes OpenSoundFont skip the file checks and the duplicate search.
    OpenSoundFont(name, false, false, true);
    Sf2HasChanged(sfd);
    // SaveAs makes the first save ask for a file name; the close commands, which OpenSoundFont's
    // EnableCommands just turned on, are switched off again.
    sfd->SaveAs = true;
    for (const char* a : {"Close1", "CloseFile2", "btnCloseSf2"})
      if (QAction* action = Action(a))
        action->setEnabled(false);
    sfd->twSoundFont->setFocus();
    Info_2(texts::TraceNewFileEnd);
  } catch (const std::exception& e) {
    Info("New: %s", e.what());
  }
}

void TKorvanForm::Close1Click()
{
  try {
    PSoundFontData sfd = GetCurrSf2();
    if (!sfd || !sfd->Sf2File)
      return;
    // AskSaveChanges returns true at once for an unchanged bank, so only a changed one is
    // questioned.
    if (!AskSaveChanges(sfd))
      return;
    CloseSlot(sfd);
  } catch (const std::exception& e) {
    Info("Close: %s", e.what());
  }
}

void TKorvanForm::CloseSlot(PSoundFontData sfd)
{
  if (!sfd || !sfd->Sf2File)
    return;
  PlayStop();
  sfd->NodeHistory.clear();
  {
    TQuiet quiet(FQuiet);
    // Tree nodes hold raw pointers into the document's presets, instruments and samples, so the
    // branches are emptied before the document is destroyed by reset.
    sfd->Model->SetChildren(sfd->SampleNode, {});
    sfd->Model->SetChildren(sfd->InstNode, {});
    sfd->Model->SetChildren(sfd->ProgNode, {});
  }
  cbUsedBy->clear();
  laNumPresets->setText(texts::NotUsed);
  sfd->Sf2File.reset();
  // Every selection of the closed bank goes with it, the sample as well.
  CurrentInstrument = nullptr;
  CurrentPreset = nullptr;
  CurrentSample = nullptr;
  sfd->SelPresetDataA = nullptr;
  sfd->SelInstDataA = nullptr;
  sfd->SelSampleA = nullptr;
  Xsplit = -1;
  CheckCurrentReferences();
  ShowSampleData();
  RefreshBankList();
  EnableCommands(false);
  UpdateTitle(nullptr);
  // File Info is then shown for the empty slot, which passes a null document to the page.
  ShowPage(dpFileInfo);
  SetFileInfo(sfd);
}

// Returns true when the caller may go on (no change, saved, or answered No) and false when it must
// stop (Cancel, or a save that did not happen).
bool TKorvanForm::AskSaveChanges(PSoundFontData sfd)
{
  if (!sfd || !sfd->Sf2File || !sfd->Sf2File->FChanged)
    return true;
  std::string text = texts::AskSaveChanges;
  // The saved-snapshot note is added only when the slot has a snapshot file and it was saved.
  if (!sfd->SnapShotFile.empty() && sfd->SnapShotSaved)
    text += texts::SnapshotSavedNote;
  switch (UI().Ask(mkConfirmation, text, mbYes | mbNo | mbCancel)) {
  case mrYes: {
    TSf2Riff& doc = *sfd->Sf2File;
    // The bank is written under its own name, without a save-as dialog or batch mode, with the
    // backup question and progress shown.
    TWriteFile options;
    options.aFileName = doc.FileName;
    options.saveAs = false;
    options.ScreenPos = {-1, -1};
    options.asSnapshot = false;
    options.asQP = false;
    options.AskCreateBackup = true;
    options.ShowProgress = true;
    options.batchMode = false;
    // newFile is kept aside so it can be put back when the write does not happen.
    const bool wasNew = doc.newFile;
    int code = wrNothingWritten;
    try {
      code = doc.WriteSoundFont(options);
    } catch (const std::exception& e) {
      Info("Save: %s", e.what());
    }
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
  // Any answer other than Yes or No, Cancel included, stops the caller.
  case mrNo: return true;
  default: return false;
  }
}

void TKorvanForm::ReloadSlot(PSoundFontData sfd, const std::string& fileName)
{
  // The file is read afresh; if that fails the slot keeps the written document as it is.
  auto doc = std::make_unique<TSf2Riff>(fileName, false);
  if (doc->FileType == ftFailed || !doc->FS)
    return;
  sfd->NodeHistory.clear();
  {
    TQuiet quiet(FQuiet);
    // As in CloseSlot, the branches are emptied before the old document, which their nodes point
    // into, is replaced.
    sfd->Model->SetChildren(sfd->SampleNode, {});
    sfd->Model->SetChildren(sfd->InstNode, {});
    sfd->Model->SetChildren(sfd->ProgNode, {});
  }
  cbUsedBy->clear();
  sfd->Sf2File = std::move(doc);
  CheckCurrentReferences();
  BuildSampleNode(sfd);
  BuildInstNode(sfd);
  BuildProgNode(sfd);
  // File Info is refreshed only when the reloaded slot is the one on show.
  if (sfd == GetCurrSf2())
    SetFileInfo(sfd);
  Sf2HasChanged(sfd);
}

// --- trees ----------------------------------------------------------------------------------

void TKorvanForm::PutChildren(PSoundFontData sfd, TTreeData* root, std::vector<std::unique_ptr<TTreeData>> children,
                              TSortOrder order, bool expanded)
{
  // Sorting happens on the detached vector, before the model owns the nodes; SortNodes gets true
  // only for soPresetName.
  if (order != soNone)
    SortNodes(children, order == soPresetName);
  TQuiet quiet(FQuiet);
  sfd->Model->SetChildren(root, std::move(children));
  // The expanded state is set from the value the caller read before the rebuild.
  sfd->twSoundFont->setExpanded(sfd->Model->IndexOf(root), expanded);
}

// root points to one of the slot's branch members. The page is shown only when the slot has a bank
// with at least one item; otherwise the branch is emptied and null tells the caller to stop.
PSoundFontData TKorvanForm::BeginRebuild(PSoundFontData sfd, TTreeData* TSoundFontData::*root, int page,
                                         size_t items)
{
  if (!sfd)
    sfd = GetCurrSf2();
  if (!sfd)
    return nullptr;
  // Node history is cleared because the nodes it may refer to are about to be replaced.
  sfd->NodeHistory.clear();
  pgSF2Data->setTabVisible(page, sfd->Sf2File && items > 0);
  if (sfd->Sf2File && items > 0)
    return sfd;
  TQuiet quiet(FQuiet);
  sfd->Model->SetChildren(sfd->*root, {});
  return nullptr;
}

void TKorvanForm::BuildSampleNode(PSoundFontData sfd)
{
  // slot is kept apart so the count can be taken before BeginRebuild, which may return null.
  const PSoundFontData slot = sfd ? sfd : GetCurrSf2();
  sfd = BeginRebuild(slot, &TSoundFontData::SampleNode, dpSample,
                     slot && slot->Sf2File ? slot->Sf2File->AllSamples.size() : 0);
  if (!sfd) {
    Info_2(texts::TraceNoSamples);
    return;
  }
  TSf2Riff* doc = sfd->Sf2File.get();
  TBusyCursor busy;
  QTreeView* tree = sfd->twSoundFont;
  // Expanded state and focus are read before the old nodes are replaced.
  const bool expanded = tree->isExpanded(sfd->Model->IndexOf(sfd->SampleNode));
  TTreeData* focused = FocusedNode(sfd);
  const bool focusHere = focused && focused->Parent == sfd->SampleNode;
  // The focused sample is remembered by its position in AllSamples, not by node.
  const int remembered = focusHere ? focused->SLIndex : -1;
  Info_2(texts::TraceBuildSamples + std::to_string(doc->AllSamples.size()));
  std::vector<std::unique_ptr<TTreeData>> children;
  children.reserve(doc->AllSamples.size());
  for (size_t i = 0; i < doc->AllSamples.size(); ++i) {
    // Empty entries get no node, but SLIndex keeps the list position: with AllSamples holding a,
    // null, c the nodes carry 0 and 2, so GetRSampleData can map them back.
    if (!doc->AllSamples[i])
      continue;
    auto node = std::make_unique<TTreeData>();
    node->iType = nSample;
    node->SLIndex = static_cast<int32_t>(i);
    node->SD = doc->AllSamples[i].get();
    children.push_back(std::move(node));
  }
  PutChildren(sfd, sfd->SampleNode, std::move(children), AlphaSortSamplesAndInstruments() ? soName : soNone, expanded);
  // CurrentSample survives only if it belongs to this bank; when focus was on a sample and none is
  // left, the remembered index picks it again.
  if (OwnerOfSample(CurrentSample) != doc)
    CurrentSample = nullptr;
  if (focusHere) {
    if (!CurrentSample)
      CurrentSample = doc->GetRSampleData(remembered);
    if (CurrentSample)
      GotoSample(sfd, CurrentSample, false, false);
  }
}

void TKorvanForm::BuildInstNode(PSoundFontData sfd)
{
  const PSoundFontData slot = sfd ? sfd : GetCurrSf2();
  sfd = BeginRebuild(slot, &TSoundFontData::InstNode, dpInstrument,
                     slot && slot->Sf2File ? slot->Sf2File->AllInsts.size() : 0);
  if (!sfd)
    return;
  TSf2Riff* doc = sfd->Sf2File.get();
  TBusyCursor busy;
  QTreeView* tree = sfd->twSoundFont;
  const bool expanded = tree->isExpanded(sfd->Model->IndexOf(sfd->InstNode));
  TTreeData* focused = FocusedNode(sfd);
  // Focus counts as inside the instruments when it is on an instrument or on a split under one.
  const bool focusHere =
      focused && (focused->Parent == sfd->InstNode || (focused->Parent && focused->Parent->Parent == sfd->InstNode));
  // A split's position is kept only when a split had the focus.
  const int rememberedSplit = focusHere && focused->iType == nSplit ? focused->SLIndex : -1;
  std::vector<std::unique_ptr<TTreeData>> children;
  children.reserve(doc->AllInsts.size());
  for (const auto& inst : doc->AllInsts) {
    if (!inst)
      continue;
    auto node = std::make_unique<TTreeData>();
    node->iType = nInstrument;
    node->Inst = inst.get();
    for (int s = 0; s < inst->numSplits(); ++s) {
      auto split = std::make_unique<TTreeData>();
      split->iType = nSplit;
      split->SLIndex = s;
      split->Inst = inst.get();
      split->Parent = node.get();
      node->Children.push_back(std::move(split));
    }
    node->NumberChildren();
    children.push_back(std::move(node));
  }
  PutChildren(sfd, sfd->InstNode, std::move(children), AlphaSortSamplesAndInstruments() ? soName : soNone, expanded);
  // After the rebuild both the shared and the slot's selected instrument must belong to this bank.
  if (OwnerOfInstrument(CurrentInstrument) != doc)
    CurrentInstrument = nullptr;
  if (OwnerOfInstrument(sfd->SelInstDataA) != doc)
    sfd->SelInstDataA = nullptr;
  // Reselection happens only if focus was in this branch: first the instrument, then its
  // remembered split.
  if (focusHere && CurrentInstrument) {
    GotoInstrument(sfd, CurrentInstrument, false);
    if (rememberedSplit >= 0)
      GotoInstruSplit(sfd, rememberedSplit);
  }
}

void TKorvanForm::BuildProgNode(PSoundFontData sfd)
{
  const PSoundFontData slot = sfd ? sfd : GetCurrSf2();
  sfd = BeginRebuild(slot, &TSoundFontData::ProgNode, dpPreset,
                     slot && slot->Sf2File ? slot->Sf2File->AllPresets.size() : 0);
  if (!sfd)
    return;
  TSf2Riff* doc = sfd->Sf2File.get();
  TBusyCursor busy;
  QTreeView* tree = sfd->twSoundFont;
  const bool expanded = tree->isExpanded(sfd->Model->IndexOf(sfd->ProgNode));
  TTreeData* focused = FocusedNode(sfd);
  RPresetData rememberedPreset = nullptr;
  int rememberedLayer = -1;
  // A preset is remembered only if it still belongs to this bank; a focused preset node counts as
  // layer 0.
  if (focused && focused->Prst && (focused->iType == nPreset || focused->iType == nLayer) &&
      OwnerOfPreset(focused->Prst) == doc) {
    rememberedPreset = focused->Prst;
    rememberedLayer = focused->iType == nLayer ? focused->SLIndex : 0;
  }
  // Layer nodes are made only when CurrTab is below NumBankTabs.
  const bool bankTab = sfd->CurrTab < NumBankTabs;
  std::vector<std::pair<int, int>> expandedPresets;
  // Expanded presets are remembered by bank and preset number, since the nodes and their addresses
  // are replaced.
  if (bankTab)
    for (const auto& child : sfd->ProgNode->Children)
      if (child->Prst && tree->isExpanded(sfd->Model->IndexOf(child.get())) && OwnerOfPreset(child->Prst) == doc)
        expandedPresets.emplace_back(child->Prst->Bank, child->Prst->Preset);
  std::vector<std::unique_ptr<TTreeData>> children;
  children.reserve(doc->AllPresets.size());
  for (const auto& preset : doc->AllPresets) {
    auto node = std::make_unique<TTreeData>();
    node->iType = nPreset;
    node->Prst = preset.get();
    if (bankTab)
      for (int l = 0; l < preset->numLayers(); ++l) {
        auto layer = std::make_unique<TTreeData>();
        layer->iType = nLayer;
        layer->SLIndex = l;
        layer->Prst = preset.get();
        // Layer 0 gets no instrument; every other layer points at its layer's instrument.
        layer->Inst = l > 0 ? preset->Layers[static_cast<size_t>(l)].instData : nullptr;
        layer->Parent = node.get();
        node->Children.push_back(std::move(layer));
      }
    node->NumberChildren();
    children.push_back(std::move(node));
  }
  // Presets are always sorted: by the whole label (bank, then number) or by name.
  const QAction* byName = Action("Alphasortpresets1");
  PutChildren(sfd, sfd->ProgNode, std::move(children), byName && byName->isChecked() ? soPresetName : soName, expanded);
  {
    TQuiet quiet(FQuiet);
    // Re-expanding happens under TQuiet once the new nodes are in the model.
    for (const auto& child : sfd->ProgNode->Children)
      if (std::find(expandedPresets.begin(), expandedPresets.end(),
                    std::make_pair<int, int>(child->Prst->Bank, child->Prst->Preset)) != expandedPresets.end())
        tree->expand(sfd->Model->IndexOf(child.get()));
  }
  // No check is needed here: BeginRebuild has already stopped the build when there were no
  // presets.
  pgSF2Data->setTabVisible(dpPreset, true);
  if (QAction* nav = Action("btnNavPresets"))
    nav->setEnabled(true);
  if (rememberedPreset) {
    // Selection is restored by bank and preset number, then by layer.
    GotoPreset(sfd, rememberedPreset->Bank, rememberedPreset->Preset);
    GotoPresetLayer(sfd, rememberedLayer);
  }
}

bool TKorvanForm::AlphaSortSamplesAndInstruments() const
{
  // A missing action means no alphabetical sort.
  const QAction* a = Action("Alphasort1");
  return a && a->isChecked();
}

void TKorvanForm::SetAlphaSort(bool samplesAndInstruments, bool presets)
{
  // Only the checks change; the trees take them up when next built.
  Action("Alphasort1")->setChecked(samplesAndInstruments);
  Action("Alphasortpresets1")->setChecked(presets);
}

// --- File Info page -------------------------------------------------------------------------

void TKorvanForm::SetFileInfo(PSoundFontData sfd)
{
  // A null slot hands the page a null document, the same as an empty slot.
  tabFileInfo->SetFileInfo(sfd ? sfd->Sf2File.get() : nullptr);
}

void TKorvanForm::SetFileStats(PSoundFontData sfd)
{
  tabFileInfo->SetFileStats(sfd ? sfd->Sf2File.get() : nullptr);
}

void TKorvanForm::btnUpdateInfoClick()
{
  try {
    PSoundFontData sfd = GetCurrSf2();
    if (!sfd || !sfd->Sf2File)
      return;
    TSf2Riff& doc = *sfd->Sf2File;
    bool changed = false;
    for (int row = 0; row < irCount; ++row)
      if (std::string* target = InfoRowString(doc, row)) {
        // Each row that maps to a string of the document is converted with ToInfo, given the
        // current value, and written back only when the result differs.
        const std::string text = ToInfo(tabFileInfo->RowText(row), *target);
        if (text != *target) {
          *target = text;
          changed = true;
        }
      }
    // Unchanged text leaves the bank unmarked and the title as it is.
    if (!changed)
      return;
    doc.FChanged = true;
    Sf2HasChanged(sfd);
  } catch (const std::exception& e) {
    Info("Save changes: %s", e.what());
  }
}

void TKorvanForm::btnEditTextClick()
{
  try {
    PSoundFontData sfd = GetCurrSf2();
    if (!sfd || !sfd->Sf2File || !AppUI())
      return;
    // The selected row picks the string; a row with no string of the document does nothing.
    std::string* target = InfoRowString(*sfd->Sf2File, tabFileInfo->SelectedRow());
    if (!target)
      return;
    std::string text = *target;
    // The suggested text file is the bank's path with .txt: "/banks/piano.sf2" gives
    // "/banks/piano.txt".
    const std::string suggested = fs::path(sfd->Sf2File->FileName).replace_extension(".txt").string();
    if (!AppUI()->EditLongText(text, suggested))
      return;
    // The selected row is read before SetFileInfo refills the page, then selected again after it.
    const int row = tabFileInfo->SelectedRow();
    *target = text;
    sfd->Sf2File->FChanged = true;
    Sf2HasChanged(sfd);
    SetFileInfo(sfd);
    tabFileInfo->SelectRow(row);
  } catch (const std::exception& e) {
    Info("Edit text: %s", e.what());
  }
}

// --- changed state, title, commands ---------------------------------------------------------

void TKorvanForm::UpdateTitle(PSoundFontData sfd)
{
  char start[64];
  // The bit width is the pointer size in bits: 8-byte pointers give 64, 4-byte ones 32.
  std::snprintf(start, sizeof start, texts::TitleStart, static_cast<int>(sizeof(void*) * 8));
  std::string title = start + ProgramVersion() + EditionSuffix() + ")";
  if (sfd && sfd->Sf2File) {
    // A trailing "*" marks unsaved changes.
    title += " - " + sfd->Sf2File->FileName + (sfd->Sf2File->FChanged ? "*" : "");
    if (!sfd->SnapShotFile.empty())
      title += " (Snapshot: " + sfd->SnapShotFile + ")";
  }
  setWindowTitle(FromInfo(title));
}

void TKorvanForm::Sf2HasChanged(PSoundFontData sfd)
{
  // While PoolActive is set no change is shown at all.
  if (PoolActive)
    return;
  if (!sfd)
    sfd = GetCurrSf2();
  if (!sfd)
    return;
  // Title and file statistics follow only the slot on show; labels and tab texts are refreshed for
  // any slot.
  if (sfd == GetCurrSf2())
    UpdateTitle(sfd);
  if (QAction* undo = Action("Undo1"))
    undo->setEnabled(false);  // no undo states are kept yet
  // A change after a snapshot was saved is not in that snapshot, so the saved note in
  // AskSaveChanges is dropped.
  if (sfd->Sf2File && sfd->Sf2File->FChanged)
    sfd->SnapShotSaved = false;
  sfd->Model->RefreshLabels();
  RefreshBankList();
  if (sfd == GetCurrSf2())
    SetFileStats(sfd);
}

void TKorvanForm::RefreshBankList()
{
  for (int i = 0; i < NumBankTabs; ++i) {
    const TSf2Riff* doc = SoundFontSlots[i].Sf2File.get();
    char text[32];
    if (!doc) {
      // Tabs are numbered from 1: slot 0 is shown as tab 1.
      std::snprintf(text, sizeof text, texts::SlotEmpty, i + 1);
      lbSoundFonts->setTabText(i, text);
      continue;
    }
    std::snprintf(text, sizeof text, texts::SlotEntry, i + 1);
    // Only the file's stem is shown: "/banks/piano.sf2" gives "piano", followed by the changed
    // mark when needed.
    const std::string name = fs::path(doc->FileName).stem().string();
    lbSoundFonts->setTabText(i, text + FromInfo(name) + (doc->FChanged ? texts::SlotChanged : ""));
  }
}

void TKorvanForm::EnableCommands(bool hasBank)
{
  PSoundFontData sfd = GetCurrSf2();
  const bool hasDoc = sfd && sfd->Sf2File;
  // Close commands need both a bank in the current slot and hasBank true.
  for (const char* a : {"Close1", "CloseFile2", "btnCloseSf2"})
    if (QAction* action = Action(a))
      action->setEnabled(hasDoc && hasBank);
  tabFileInfo->btnUpdateInfo()->setEnabled(hasBank);
  // Update follows hasBank, while editing a text needs an actual document.
  tabFileInfo->btnEditText()->setEnabled(hasDoc);
  const std::pair<const char*, const TTreeData*> navigators[] = {
      {"btnNavSamples", sfd ? sfd->SampleNode : nullptr},
      {"btnNavInstrs", sfd ? sfd->InstNode : nullptr},
      {"btnNavPresets", sfd ? sfd->ProgNode : nullptr}};
  const int pages[] = {dpSample, dpInstrument, dpPreset};
  for (int i = 0; i < 3; ++i) {
    // A navigator and its page are on only when hasBank holds and the branch has nodes; tab
    // visibility changes under TQuiet.
    const bool on = hasBank && navigators[i].second && !navigators[i].second->Children.empty();
    Action(navigators[i].first)->setEnabled(on);
    TQuiet quiet(FQuiet);
    pgSF2Data->setTabVisible(pages[i], on);
  }
  SetHistoryCommands(sfd);
}

void TKorvanForm::ActivateSlot(int i)
{
  if (i < 0 || i >= NumBankTabs)
    return;
  // FreeSamples runs before the tab changes, so it frees samples of the slot being left.
  FreeSamples();
  PoolActive = false;
  PlayStop();
  CheckCurrentReferences();
  {
    TQuiet quiet(FQuiet);
    ShowCard(i);
    lbSoundFonts->setCurrentIndex(i);
  }
  TSoundFontData& slot = SoundFontSlots[i];
  PressMatchingNavigator(&slot);
  // A slot with a bank gets its remembered selections back; an empty slot clears them and shows
  // File Info.
  if (slot.Sf2File) {
    CurrentSample = slot.SelSampleA;
    CurrentPreset = slot.SelPresetDataA;
    CurrentInstrument = slot.SelInstDataA;
    LayersUpdate(0);
    SplitsUpdate();
    EnableCommands(true);
  } else {
    CurrentSample = nullptr;
    CurrentPreset = nullptr;
    CurrentInstrument = nullptr;
    ShowPage(dpFileInfo);
    EnableCommands(false);
  }
  ShowPresetsForInstrument();
  ShowSampleData();
  SetFileInfo(&slot);
  UpdateTitle(&slot);
  Sf2HasChanged(&slot);
}

void TKorvanForm::NextTab()
{
  PSoundFontData sfd = GetCurrSf2();
  // The index wraps: from the last tab, NumBankTabs − 1, the next is 0; with no current slot tab 0
  // is chosen.
  const int next = sfd ? (sfd->CurrTab + 1) % NumBankTabs : 0;
  lbSoundFonts->setCurrentIndex(next);
}

void TKorvanForm::FreeSamples()
{
  PSoundFontData sfd = GetCurrSf2();
  if (!sfd || !sfd->Sf2File)
    return;
  CheckCurrentReferences();
  // A sample's wave data is released unless it is empty already, is the current sample, has
  // unsaved wave changes, or is used by a split of the current instrument in this bank.
  for (const auto& s : sfd->Sf2File->AllSamples) {
    if (!s || s->Wave.empty() || s.get() == CurrentSample || s->wChanged)
      continue;
    bool inUse = false;
    if (CurrentInstrument && OwnerOfInstrument(CurrentInstrument) == sfd->Sf2File.get())
      for (const RInstGenData& split : CurrentInstrument->SplitIGENs)
        inUse = inUse || split.iSampleData == s.get();
    if (!inUse) {
      // Swapping with empty temporaries frees the memory, which clear() would keep as capacity.
      TWaveArr().swap(s->Wave);
      std::vector<uint8_t>().swap(s->WaveX);
    }
  }
}

}  // namespace zelto
