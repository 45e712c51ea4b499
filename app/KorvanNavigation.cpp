// Moving around an open bank: tree clicks, the "go to" operations and their history, the
// navigator buttons, next and previous preset, the "Used by" list and the key-range strips.
// Every entry point first drops current references whose bank has gone.
#include "Korvan.h"

#include "SessionTexts.h"
#include "KeyboardForm.h"
#include "BankTreeModel.h"
#include "GenCatalogue.h"
#include "FileInfoPage.h"
#include "InfoText.h"
#include "QuietScope.h"
#include "KeyRangeStrip.h"
#include "Trace.h"
#include "UserInterface.h"

#include <QAction>
#include <QActionGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QTreeView>

#include <algorithm>

namespace zelto {
namespace {

// Turns the bank's stored std::string text into a QString through FromInfo.
QString Text(const std::string& s)
{
  return FromInfo(s);
}

}  // namespace

// --- small helpers --------------------------------------------------------------------------

TTreeData* TKorvanForm::FocusedNode(PSoundFontData sfd) const
{
  // Null when there is no slot or the slot has no tree. Otherwise the node behind the tree's
  // current index.
  if (!sfd || !sfd->twSoundFont)
    return nullptr;
  return TBankTreeModel::NodeOf(sfd->twSoundFont->currentIndex());
}

// Moves the tree's current item while FQuiet is raised, so handlers that test it, such as
// sbSelPresetScroll, ignore the change.
void TKorvanForm::SetFocusedNode(QTreeView* tree, TTreeData* node)
{
  TQuiet quiet(FQuiet);
  auto* model = static_cast<TBankTreeModel*>(tree->model());
  tree->selectionModel()->setCurrentIndex(model->IndexOf(node), QItemSelectionModel::ClearAndSelect);
}

int TKorvanForm::CurrentPage() const
{
  return pgSF2Data->currentIndex();
}

void TKorvanForm::ShowPage(int page)
{
  // The page switch also runs with FQuiet raised.
  TQuiet quiet(FQuiet);
  pgSF2Data->setCurrentIndex(page);
}

bool TKorvanForm::PageVisible(int page) const
{
  return pgSF2Data->isTabVisible(page);
}

QString TKorvanForm::StatusText(int panel) const
{
  return FStatus[panel]->text();
}

void TKorvanForm::SetStatus(int panel, const QString& text)
{
  FStatus[panel]->setText(text);
}

bool TKorvanForm::CanGoBack() const
{
  // Reads the enabled state of the Go back action, which SetHistoryCommands keeps in step with the
  // current slot's history.
  return Action("Goback1")->isEnabled();
}

void TKorvanForm::SetHistoryCommands(PSoundFontData sfd)
{
  // Both back commands are enabled only for a loaded bank with at least one remembered node.
  const bool on = sfd && sfd->Sf2File && !sfd->NodeHistory.empty();
  Action("Goback1")->setEnabled(on);
  Action("btnPrevNode")->setEnabled(on);
}

// Checks the navigator button that matches the focused node: a folder and its items share a
// button. Pool mode, no focus, or any other kind, such as the root, leaves the buttons as they
// are.
void TKorvanForm::PressMatchingNavigator(PSoundFontData sfd)
{
  TTreeData* node = FocusedNode(sfd);
  if (PoolActive || !node)
    return;
  switch (node->iType) {
  case nSamples:
  case nSample: Action("btnNavSamples")->setChecked(true); break;
  case nInstruments:
  case nInstrument:
  case nSplit: Action("btnNavInstrs")->setChecked(true); break;
  case nPresets:
  case nPreset:
  case nLayer: Action("btnNavPresets")->setChecked(true); break;
  default: break;
  }
}

// addWidget moves the checkbox and the chord list out of their old layout into the target page's
// chord panel. Only the checkbox's parent is tested, so the two are expected to move together.
void TKorvanForm::MoveChordControls(bool toPresetPage)
{
  QWidget* target = toPresetPage ? paChordsP : paChordsI;
  if (cbPlayChord->parentWidget() == target)
    return;
  target->layout()->addWidget(cbPlayChord);
  target->layout()->addWidget(cbChords);
}

// The bar's range is the preset folder's rows: 40 presets give 0..39, and an empty folder leaves
// the maximum unchanged. The value is set under a signal blocker, so sbSelPresetScroll is not
// triggered.
void TKorvanForm::UpdatePresetScrollBar(PSoundFontData sfd, TTreeData* presetNode)
{
  TQuiet quiet(FQuiet);
  const int count = static_cast<int>(sfd->ProgNode->Children.size());
  if (count > 0 && sbSelPreset->maximum() != count - 1)
    sbSelPreset->setMaximum(count - 1);
  if (presetNode && sbSelPreset->value() != presetNode->Row) {
    const QSignalBlocker block(sbSelPreset);
    sbSelPreset->setValue(presetNode->Row);
  }
}

// Any playback is stopped. Live notes start the synth automatically only on the preset and
// instrument pages.
void TKorvanForm::LiveMode()
{
  PlayStop();
  LiveAutoStart = CurrentPage() == dpPreset || CurrentPage() == dpInstrument;
}

// --- remembered references ------------------------------------------------------------------

void TKorvanForm::CheckPresetData(RPresetData& presetData)
{
  // Does nothing without a loaded file. A given preset whose bank can no longer be found is
  // cleared. An empty one is refilled from the slot's remembered preset, if that preset still has
  // a bank. Any exception clears both and writes a trace line.
  PSoundFontData sfd = GetCurrSf2();
  if (!sfd || !sfd->Sf2File)
    return;
  try {
    if (presetData) {
      if (!OwnerOfPreset(presetData))
        presetData = nullptr;
    } else {
      presetData = OwnerOfPreset(sfd->SelPresetDataA) ? sfd->SelPresetDataA : nullptr;
    }
  } catch (...) {
    presetData = nullptr;
    sfd->SelPresetDataA = nullptr;
    Info_2(texts::TraceCheckPreset);
  }
}

// Without a loaded file the reference is cleared. The slot's remembered instrument counts only if
// it belongs to this bank. An empty reference, or one owned elsewhere, is replaced by it, and the
// splits text is refreshed. If nothing is left and the tree focuses an instrument node, that
// instrument is taken and remembered.
void TKorvanForm::CheckInstData(RInstData& instData)
{
  PSoundFontData sfd = GetCurrSf2();
  try {
    if (!sfd || !sfd->Sf2File) {
      instData = nullptr;
      return;
    }
    TSf2Riff* doc = sfd->Sf2File.get();
    RInstData remembered = OwnerOfInstrument(sfd->SelInstDataA) == doc ? sfd->SelInstDataA : nullptr;
    if (!instData)
      instData = remembered;
    TSf2Riff* owner = OwnerOfInstrument(instData);
    if (instData && owner != doc) {
      // From another bank, or from none any more: the slot's own remembered instrument.
      instData = remembered;
      SplitsUpdate();
    }
    if (!instData)
      if (TTreeData* node = FocusedNode(sfd); node && node->iType == nInstrument && node->Inst) {
        instData = node->Inst;
        sfd->SelInstDataA = node->Inst;
        SplitsUpdate();
      }
  } catch (...) {
    instData = nullptr;
    if (sfd)
      sfd->SelInstDataA = nullptr;
    Info_2(texts::TraceCheckInst);
  }
}

RInstData TKorvanForm::GetSelInstData()
{
  // Validates CurrentInstrument in place and then returns it.
  CheckInstData(CurrentInstrument);
  return CurrentInstrument;
}

// --- tree click and the kind handlers -------------------------------------------------------

void TKorvanForm::twSoundFontClick(QTreeView* sender, bool byTreeClick)
{
  // Playback and held live notes are stopped and pool mode is left before anything else.
  // References are checked before the clicked slot is read, so no page is filled from a bank that
  // has gone.
  try {
    tabFileInfo->btnUpdateInfo()->setEnabled(false);
    PlayStop();
    ReleaseLiveNotes();
    PoolActive = false;
    CheckCurrentReferences();
    PSoundFontData sfd = GetCurrSf2(sender);
    if (!sfd)
      return;
    // With a null sender no slot is activated.
    if (sender && FSideBySide)  // a click in either tree makes its bank the current one
      ActivateSlot(sfd->CurrTab);
    PressMatchingNavigator(sfd);
    SetStatus(0, QString());
    SetStatus(1, QString());
    // A slot without a loaded file gets its commands disabled and no page change.
    if (!sfd->Sf2File) {
      EnableCommands(false);
      return;
    }
    EnableCommands(true);
    // Go to and Next stay disabled unless the split or layer handler enables them for a real,
    // non-global entry.
    Action("btnGoNext")->setEnabled(false);
    Action("Goto1")->setEnabled(false);
    if (TTreeData* node = FocusedNode(sfd)) {
      // The root node shows the file info page; every other node goes to the handler for its kind.
      if (node->IsRoot())
        ShowPage(dpFileInfo);
      else
        SelectKindHandler(sfd, node);
    }
    // The tree takes focus back only after a real tree click and while the window is visible.
    if (byTreeClick && isVisible() && sfd->twSoundFont)
      sfd->twSoundFont->setFocus();
  } catch (const std::exception& e) {
    Info("Tree click: %s", e.what());
  }
}

void TKorvanForm::SelectKindHandler(PSoundFontData sfd, TTreeData* node)
{
  // Folder nodes reach the default case, but strips and keyboards are still refreshed for every
  // node.
  switch (node->iType) {
  case nSample: SelectSampleNode(sfd, node); break;
  case nInstrument: SelectInstrumentNode(sfd, node); break;
  case nPreset: SelectPresetNode(sfd, node); break;
  case nSplit: SelectSplitNode(sfd, node); break;
  case nLayer: SelectLayerNode(sfd, node); break;
  default: break;
  }
  UpdateStrips();
  UpdateKeyboards();
}

void TKorvanForm::SelectNode(QTreeView* tree, TTreeData* node)
{
  // Only trees that belong to a slot are accepted. The selection moves quietly, so the kind
  // handler is called directly afterwards, and pool mode is left first.
  const int slot = SlotIndexOf(tree);
  if (slot < 0 || !node)
    return;
  auto* model = static_cast<TBankTreeModel*>(tree->model());
  const QModelIndex index = model->IndexOf(node);
  {
    TQuiet quiet(FQuiet);
    tree->clearSelection();
    tree->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    tree->scrollTo(index, QAbstractItemView::PositionAtCenter);
    tree->expand(index);
  }
  PoolActive = false;
  SelectKindHandler(&SoundFontSlots[slot], node);
}

void TKorvanForm::SelectSampleNode(PSoundFontData sfd, TTreeData* node)
{
  // Only a sample owned by this bank is taken. Otherwise the sample folder is rebuilt, the slot
  // forgets its sample, and the page stays as it was.
  CurrentSample = OwnerOfSample(node->SD) == sfd->Sf2File.get() ? node->SD : nullptr;
  if (CurrentSample && CurrentSample->sampleFile)
    SetStatus(0, Text(CurrentSample->sampleFile->sFilename));
  if (!CurrentSample) {
    BuildSampleNode(sfd);
    sfd->SelSampleA = nullptr;
    return;
  }
  sfd->SelSampleA = CurrentSample;
  ShowSampleData();
  FreeSamples();
  ShowPage(dpSample);
}

void TKorvanForm::SelectInstrumentNode(PSoundFontData sfd, TTreeData* node)
{
  // Choosing an instrument clears the current preset, and the split index goes back to 0, the
  // global entry. FAlwaysShowDataTable picks either the key-range strip or the grid and editor.
  CurrentInstrument = node->Inst;
  sfd->SelInstDataA = node->Inst;
  pbSplitsKeyRanges->setVisible(!FAlwaysShowDataTable);
  paSplitsGrid->setVisible(FAlwaysShowDataTable);
  paIgenEdit->setVisible(FAlwaysShowDataTable);
  CurrentPreset = nullptr;
  if (CurrentInstrument) {
    FreeSamples();
    ShowPresetsForInstrument();
    if (CurrentInstrument && CurrentInstrument->numSplits() > 0)
      SetStatus(0, QString::asprintf(texts::InstGenCount, sfd->Sf2File->GetNumIGENS(CurrentInstrument)));
    Xsplit = 0;
    SplitsUpdate();
  }
  // The chord controls move only when the page actually changes.
  if (CurrentPage() != dpInstrument) {
    MoveChordControls(false);
    ShowPage(dpInstrument);
  }
}

void TKorvanForm::SelectPresetNode(PSoundFontData sfd, TTreeData* node)
{
  // The current sample is cleared, and the data table shows layer 0 when it is always shown.
  Info_2(texts::TraceSelectPreset);
  CurrentPreset = node->Prst;
  sfd->SelPresetDataA = node->Prst;
  paLayersGrid->setVisible(FAlwaysShowDataTable);
  pbPresetKeyRanges->setVisible(!FAlwaysShowDataTable);
  if (FAlwaysShowDataTable)
    LayersUpdate(0);
  UpdatePresetScrollBar(sfd, node);
  CurrentSample = nullptr;
  sfd->SelSampleA = nullptr;
  // Keep the current instrument when the preset uses it; otherwise take the preset's first one.
  if (RPresetData p = CurrentPreset; p && p->numLayers() > 1) {
    bool uses = false;
    for (int l = 1; l < p->numLayers(); ++l)
      uses = uses || p->Layers[static_cast<size_t>(l)].instData == CurrentInstrument;
    if (!uses) {
      CurrentInstrument = p->Layers[1].instData;
      sfd->SelInstDataA = CurrentInstrument;
      SplitsUpdate();
    }
  }
  laPreset->setText(Text(node->iName()));
  FreeSamples();
  if (CurrentPreset) {
    SetStatus(0, QString::asprintf(texts::PresetGenCount,
                                   sfd->Sf2File->PresetPGenCount(CurrentPreset->Bank, CurrentPreset->Preset)));
    laPresetVolume->setText(QString::asprintf(texts::PresetVolume, CurrentPreset->PresetVolume));
  }
  if (CurrentPage() != dpPreset) {
    MoveChordControls(true);
    ShowPage(dpPreset);
  }
}

void TKorvanForm::SelectSplitNode(PSoundFontData sfd, TTreeData* node)
{
  // Switches to the node's instrument when it differs. Otherwise it falls back to the current
  // preset's first real layer, and returns when neither gives an instrument. A foreign instrument
  // is checked again. The global split (SLIndex 0 or less) only sets a hint. A real split enables
  // Go to and Next, stores Xsplit and shows that split's sample. Xsplit is clamped to at least 0
  // before the page is drawn.
  Info_2(texts::TraceSelectSplit);
  bool instrumentChanged = false;
  if (node->Inst != CurrentInstrument) {
    CurrentInstrument = node->Inst;
    SplitsUpdate();
    sfd->SelInstDataA = CurrentInstrument;
    instrumentChanged = true;
  }
  if (!CurrentInstrument && CurrentPreset && CurrentPreset->numLayers() > 1)
    CurrentInstrument = CurrentPreset->Layers[1].instData;
  if (!CurrentInstrument)
    return;
  if (OwnerOfInstrument(CurrentInstrument) != sfd->Sf2File.get())
    GetSelInstData();
  paIgenEdit->setVisible(true);
  paSplitsGrid->setVisible(true);
  pbSplitsKeyRanges->setVisible(false);
  CurrentSample = nullptr;
  CurrentPreset = nullptr;
  if (node->SLIndex <= 0) {
    FHint = texts::HintGlobalNode;
  } else {
    FHint = texts::HintGotoSample;
    Action("Goto1")->setEnabled(true);
    Action("btnGoNext")->setEnabled(true);
    Xsplit = node->SLIndex;
    RInstData inst = CurrentInstrument;
    CurrentSample = inst && node->SLIndex < inst->numSplits() ? inst->SplitIGENs[static_cast<size_t>(node->SLIndex)].iSampleData
                                                               : nullptr;
    sfd->SelSampleA = CurrentSample;
    ShowSampleData();
  }
  // The hint stays in the status bar for 4000 ms.
  statusBar()->showMessage(FHint, 4000);
  if (instrumentChanged)
    ShowPresetsForInstrument();
  Xsplit = std::max(0, node->SLIndex);
  SplitsUpdate();
  MoveChordControls(false);
  ShowPage(dpInstrument);
  ShowPresetsForInstrument();
}

void TKorvanForm::SelectLayerNode(PSoundFontData sfd, TTreeData* node)
{
  // A layer node without a preset gets an error and a rebuilt preset folder. Otherwise the global
  // layer clears the current instrument, and a real layer takes its own instrument, or null when
  // the index is past the preset's layers.
  pbPresetKeyRanges->setVisible(false);
  paLayersGrid->setVisible(true);
  UpdatePresetScrollBar(sfd, node->Parent);
  CurrentSample = nullptr;
  sfd->SelSampleA = nullptr;
  CurrentPreset = node->Prst;
  if (!CurrentPreset) {
    UI().ShowMessage(mkError, texts::LayerWithoutPreset);
    BuildProgNode(sfd);
    return;
  }
  sfd->SelPresetDataA = CurrentPreset;
  SplitsUpdate();
  LayersUpdate(node->SLIndex);
  laPresetVolume->setText(QString::asprintf(texts::PresetVolume, CurrentPreset->PresetVolume));
  if (node->SLIndex <= 0) {
    FHint = texts::HintGlobalNode;
    CurrentInstrument = nullptr;
  } else {
    FHint = texts::HintGotoInstrument;
    Action("Goto1")->setEnabled(true);
    Action("btnGoNext")->setEnabled(true);
    CurrentInstrument = node->SLIndex < CurrentPreset->numLayers()
                            ? CurrentPreset->Layers[static_cast<size_t>(node->SLIndex)].instData
                            : nullptr;
    SplitsUpdate();
    ShowPresetsForInstrument();
  }
  statusBar()->showMessage(FHint, 4000);
  // The slot's remembered instrument follows the layer, including null for the global layer.
  sfd->SelInstDataA = CurrentInstrument;
  if (CurrentPage() != dpPreset) {
    ShowPage(dpPreset);
    MoveChordControls(true);
  }
}

// --- go to and back -------------------------------------------------------------------------

void TKorvanForm::AddNavHistory()
{
  // Records the current slot's focused node as a raw tree pointer. Nothing is recorded without a
  // loaded file or a focus.
  PSoundFontData sfd = GetCurrSf2();
  TTreeData* node = FocusedNode(sfd);
  if (!sfd || !sfd->Sf2File || !node)
    return;
  sfd->NodeHistory.push_back(node);
  SetHistoryCommands(sfd);
}

// A null slot means the current one. The sample must belong to that bank. With setEditor set on
// the sample page, the editor changes at once. If the sample is already focused, only the current
// and remembered sample are set. Otherwise it is looked up among the sample folder's children, and
// with back set the old focus is pushed onto the history first.
void TKorvanForm::GotoSample(PSoundFontData sfd, RSampleData sd, bool back, bool setEditor)
{
  try {
    if (!sfd)
      sfd = GetCurrSf2();
    if (!sd || !sfd || !sfd->Sf2File || OwnerOfSample(sd) != sfd->Sf2File.get())
      return;
    if (setEditor && CurrentPage() == dpSample) {
      CurrentSample = sd;
      ShowSampleData();
    }
    TTreeData* focused = FocusedNode(sfd);
    if (focused && focused->iType == nSample && focused->SD == sd) {
      CurrentSample = sfd->SelSampleA = sd;
      return;
    }
    auto it = std::find_if(sfd->SampleNode->Children.begin(), sfd->SampleNode->Children.end(),
                           [&](const auto& n) { return n->SD == sd; });
    if (it == sfd->SampleNode->Children.end())
      return;
    if (back && focused) {
      sfd->NodeHistory.push_back(focused);
      SetHistoryCommands(sfd);
    }
    SelectNode(sfd->twSoundFont, it->get());
    CurrentSample = sfd->SelSampleA = sd;
  } catch (...) {
    // a failure ends the operation silently
  }
}

void TKorvanForm::GotoInstrument(PSoundFontData sfd, RInstData ix, bool back)
{
  // Ignored in pool mode, and the instrument must belong to the slot's bank. An instrument that is
  // already focused reruns the click handler to refresh the pages instead of moving. With back
  // set, the focus is recorded before the search.
  if (PoolActive)
    return;
  if (!sfd)
    sfd = GetCurrSf2();
  if (!sfd || !sfd->Sf2File || !ix || OwnerOfInstrument(ix) != sfd->Sf2File.get())
    return;
  TTreeData* focused = FocusedNode(sfd);
  if (focused && focused->iType == nInstrument && focused->Inst == ix) {
    CurrentInstrument = sfd->SelInstDataA = ix;
    twSoundFontClick(nullptr);
    return;
  }
  if (back && focused)
    AddNavHistory();
  auto it = std::find_if(sfd->InstNode->Children.begin(), sfd->InstNode->Children.end(),
                         [&](const auto& n) { return n->Inst == ix; });
  if (it == sfd->InstNode->Children.end())
    return;
  CurrentInstrument = sfd->SelInstDataA = ix;
  SelectNode(sfd->twSoundFont, it->get());
}

void TKorvanForm::GotoInstruSplit(PSoundFontData sfd, int splitNr)
{
  // Works only while an instrument or one of its splits has the focus. It looks among that
  // instrument node's children for SLIndex equal to splitNr, and leaves the selection alone when
  // the match is already focused or there is none.
  if (PoolActive || splitNr < 0)
    return;
  if (!sfd)
    sfd = GetCurrSf2();
  TTreeData* focused = FocusedNode(sfd);
  if (!sfd || !sfd->Sf2File || !focused || (focused->iType != nInstrument && focused->iType != nSplit))
    return;
  TTreeData* instNode = focused->iType == nInstrument ? focused : focused->Parent;
  for (const auto& child : instNode->Children)
    if (child->SLIndex == splitNr) {
      if (child.get() != focused)
        SelectNode(sfd->twSoundFont, child.get());
      return;
    }
}

void TKorvanForm::GotoPreset(PSoundFontData sfd, int bank, int prst)
{
  // Presets are matched by bank and preset number. An already focused match returns without adding
  // history. A found one is recorded in the history first, then selected, and the Presets
  // navigator is checked.
  if (!sfd)
    sfd = GetCurrSf2();
  if (!sfd || !sfd->Sf2File || sfd->ProgNode->Children.empty())
    return;
  TTreeData* focused = FocusedNode(sfd);
  if (focused && focused->iType == nPreset && focused->Prst && focused->Prst->Bank == bank &&
      focused->Prst->Preset == prst)
    return;
  for (const auto& child : sfd->ProgNode->Children)
    if (child->Prst && child->Prst->Bank == bank && child->Prst->Preset == prst) {
      AddNavHistory();
      SelectNode(sfd->twSoundFont, child.get());
      Action("btnNavPresets")->setChecked(true);
      CurrentPreset = sfd->SelPresetDataA = child->Prst;
      return;
    }
}

void TKorvanForm::GotoPresetLayer(PSoundFontData sfd, int layerNr)
{
  // Like GotoInstruSplit, but for layers under the focused preset or layer's preset, and it
  // selects the match even when it is already focused.
  if (PoolActive || layerNr < 0)
    return;
  if (!sfd)
    sfd = GetCurrSf2();
  TTreeData* focused = FocusedNode(sfd);
  if (!sfd || !sfd->Sf2File || !focused || (focused->iType != nPreset && focused->iType != nLayer))
    return;
  TTreeData* presetNode = focused->iType == nPreset ? focused : focused->Parent;
  for (const auto& child : presetNode->Children)
    if (child->SLIndex == layerNr) {
      SelectNode(sfd->twSoundFont, child.get());
      return;
    }
}

void TKorvanForm::Goback1Click()
{
  // The last recorded node is removed and selected, and the back commands are disabled once the
  // history is empty. The node is selected without any check that it is still in the tree.
  try {
    if (PoolActive)
      return;
    CheckCurrentReferences();
    PSoundFontData sfd = GetCurrSf2();
    if (!sfd || !sfd->Sf2File || sfd->NodeHistory.empty())
      return;
    ReleaseLiveNotes();
    TTreeData* node = sfd->NodeHistory.back();
    sfd->NodeHistory.pop_back();
    SelectNode(sfd->twSoundFont, node);
    SetHistoryCommands(sfd);
  } catch (const std::exception& e) {
    Info("Go back: %s", e.what());
  }
}

void TKorvanForm::twSoundFontDblClick()
{
  // A double click only starts Timer2; LinkStep stops that timer when it runs.
  Timer2->start();
}

void TKorvanForm::btnGoNextClick()
{
  LinkStep();
}

void TKorvanForm::LinkStep()
{
  // From a real split it goes to that split's sample; from a real layer, to that layer's
  // instrument. Global entries, and any other kind, only disable Go to. The history entry is added
  // here, so the Goto calls get back set to false to avoid recording a second one.
  try {
    Timer2->stop();
    PlayStop();
    PoolActive = false;
    CheckCurrentReferences();
    PSoundFontData sfd = GetCurrSf2();
    if (!sfd)
      return;
    Action("Goto1")->setEnabled(false);
    TTreeData* node = FocusedNode(sfd);
    if (!sfd->Sf2File || !node || (node->iType != nSplit && node->iType != nLayer))
      return;
    AddNavHistory();
    if (node->iType == nSplit && node->Inst && node->SLIndex >= 1 && node->SLIndex < node->Inst->numSplits()) {
      GotoSample(sfd, node->Inst->SplitIGENs[static_cast<size_t>(node->SLIndex)].iSampleData, false, true);
      ShowPage(dpSample);
    } else if (node->iType == nLayer && node->Prst && node->SLIndex >= 1 && node->SLIndex < node->Prst->numLayers()) {
      GotoInstrument(sfd, node->Prst->Layers[static_cast<size_t>(node->SLIndex)].instData, false);
      ShowPage(dpInstrument);
    }
    SetHistoryCommands(sfd);
  } catch (const std::exception& e) {
    Info("Link: %s", e.what());
  }
}

// --- navigator buttons and pages ------------------------------------------------------------

void TKorvanForm::btnNavSamplesClick()
{
  // Without a current sample, one is taken from the current instrument, or from the current
  // preset's first instrument. An instrument with fewer than 2 splits has only its global entry,
  // so the sample folder's first child is selected instead, or the folder itself with the file
  // info page when it is empty. Otherwise Xsplit is clamped to 1..numSplits-1: 0 becomes 1, and 9
  // with 4 splits becomes 3.
  try {
    PoolActive = false;
    CheckCurrentReferences();
    PSoundFontData sfd = GetCurrSf2();
    if (!sfd || !sfd->Sf2File)
      return;
    if (!CurrentSample) {
      if (!CurrentInstrument && CurrentPreset) {
        CurrentInstrument = sfd->Sf2File->GetFirstInstrument(CurrentPreset);
        sfd->SelInstDataA = CurrentInstrument;
      }
      if (!CurrentInstrument || CurrentInstrument->numSplits() < 2) {
        {
          TQuiet quiet(FQuiet);
          sfd->twSoundFont->expand(sfd->Model->IndexOf(sfd->SampleNode));
        }
        SelectNode(sfd->twSoundFont,
                   sfd->SampleNode->Children.empty() ? sfd->SampleNode : sfd->SampleNode->Children.front().get());
        if (sfd->SampleNode->Children.empty())
          ShowPage(dpFileInfo);
        return;
      }
      SplitsUpdate();
      const int split = std::min(Xsplit < 1 ? 1 : Xsplit, CurrentInstrument->numSplits() - 1);
      CurrentSample = CurrentInstrument->SplitIGENs[static_cast<size_t>(split)].iSampleData;
      if (!CurrentSample)
        return;
    }
    GotoSample(sfd, CurrentSample, true, true);
  } catch (const std::exception& e) {
    Info("Samples: %s", e.what());
  }
}

void TKorvanForm::btnNavInstrsClick()
{
  // Without a current instrument, it takes the current preset's first instrument, then the first
  // one in the instrument folder.
  try {
    PoolActive = false;
    CheckCurrentReferences();
    PSoundFontData sfd = GetCurrSf2();
    if (!CurrentInstrument && CurrentPreset) {
      CheckPresetData(CurrentPreset);
      if (CurrentPreset && OwnerOfPreset(CurrentPreset))
        CurrentInstrument = OwnerOfPreset(CurrentPreset)->GetFirstInstrument(CurrentPreset);
    }
    if (sfd && !CurrentInstrument) {
      if (sfd->InstNode->Children.empty())
        return;
      CurrentInstrument = sfd->InstNode->Children.front()->Inst;
    }
    if (!CurrentInstrument)
      return;
    // Xsplit is saved because selecting the instrument node resets it to 0. The saved split is
    // then selected again.
    const int remembered = Xsplit;
    GotoInstrument(sfd, CurrentInstrument, true);
    if (remembered >= 0)
      GotoInstruSplit(sfd, remembered);
  } catch (const std::exception& e) {
    Info("Instruments: %s", e.what());
  }
}

void TKorvanForm::btnNavPresetsClick()
{
  // Without a current preset, it takes the first preset that uses the current instrument and goes
  // to it. Otherwise a focus already on the preset folder, a preset or a layer is kept. Failing
  // that, the first preset is selected, or the folder when there are none.
  try {
    PoolActive = false;
    CheckCurrentReferences();
    PSoundFontData sfd = GetCurrSf2();
    if (!CurrentPreset && CurrentInstrument)
      if (TSf2Riff* owner = OwnerOfInstrument(CurrentInstrument))
        CurrentPreset = owner->GetFirstPresetForInstrument(CurrentInstrument);
    if (CurrentPreset) {
      GotoPreset(sfd, CurrentPreset->Bank, CurrentPreset->Preset);
      return;
    }
    if (!sfd || !sfd->Sf2File)
      return;
    TTreeData* focused = FocusedNode(sfd);
    TTreeData* target = nullptr;
    if (focused && (focused == sfd->ProgNode || focused->iType == nPreset || focused->iType == nLayer))
      target = focused;
    else if (!sfd->ProgNode->Children.empty())
      target = sfd->ProgNode->Children.front().get();
    else
      target = sfd->ProgNode;
    if (target != focused)
      SelectNode(sfd->twSoundFont, target);
  } catch (const std::exception& e) {
    Info("Presets: %s", e.what());
  }
}

void TKorvanForm::pgSF2DataChange(int page)
{
  try {
    // Opening the sample page navigates before LiveMode runs, while the instrument and preset
    // pages run LiveMode first. The MIDI player page stops playback and turns auto-start off.
    // Every page ends with a keyboard refresh.
    switch (page) {
    case dpFileInfo: LiveMode(); break;
    case dpSample:
      btnNavSamplesClick();
      LiveMode();
      break;
    case dpInstrument:
      LiveMode();
      btnNavInstrsClick();
      MoveChordControls(false);
      break;
    case dpPreset:
      LiveMode();
      btnNavPresetsClick();
      MoveChordControls(true);
      break;
    case dpPlayMidi:
      PlayStop();
      LiveAutoStart = false;
      break;
    default: break;
    }
    UpdateKeyboards();
  } catch (const std::exception& e) {
    Info("Page change: %s", e.what());
  }
}

// --- next and previous preset, the preset scroll bar, focus ---------------------------------

void TKorvanForm::Nextpreset1Click()
{
  StepPreset(true);
}

void TKorvanForm::Previouspreset1Click()
{
  StepPreset(false);
}

void TKorvanForm::StepPreset(bool next)
{
  // The current preset is found in the preset folder by its bank and preset number; one from
  // another bank, or one not found, does nothing. With no current preset, previous goes to the
  // first preset, and next does the same only when the first child is a preset.
  try {
    CheckCurrentReferences();
    PSoundFontData sfd = GetCurrSf2();
    if (!sfd || !sfd->Sf2File)
      return;
    const auto& list = sfd->ProgNode->Children;
    if (CurrentPreset) {
      if (OwnerOfPreset(CurrentPreset) != sfd->Sf2File.get())
        return;
      for (size_t i = 0; i < list.size(); ++i)
        if (list[i]->Prst && list[i]->Prst->Bank == CurrentPreset->Bank && list[i]->Prst->Preset == CurrentPreset->Preset) {
          // Next stops at the last preset; previous selects the first one again.
          if (next && i + 1 == list.size())
            return;
          // At index 0, previous selects row 0 again. In a list of 10, next from index 9 returns
          // at the check above.
          SelectNode(sfd->twSoundFont, list[next ? i + 1 : (i > 0 ? i - 1 : 0)].get());
          PoolActive = false;
          FocusonKeyboardClick();
          return;
        }
      return;
    }
    if (!list.empty() && (!next || list.front()->iType == nPreset)) {
      GotoPreset(sfd, list.front()->Prst->Bank, list.front()->Prst->Preset);
      FocusonKeyboardClick();
    }
  } catch (const std::exception& e) {
    Info("Next or previous preset: %s", e.what());
  }
}

void TKorvanForm::sbSelPresetScroll(int position)
{
  // Ignored while FQuiet is raised, which is how UpdatePresetScrollBar and the quiet selection
  // changes avoid re-entering here.
  if (FQuiet)
    return;
  try {
    if (PoolActive)
      return;  // the folders pane and the preset cache have no bank trees yet
    CheckCurrentReferences();
    PSoundFontData sfd = GetCurrSf2();
    TTreeData* focused = FocusedNode(sfd);
    if (!sfd || !sfd->Sf2File || !focused || focused->IsRoot())
      return;
    // The position is a row in the preset folder. A row that Child cannot supply gives an error
    // message.
    TTreeData* target = sfd->ProgNode->Child(position);
    if (!target) {
      UI().ShowMessage(mkError, texts::PresetNotFound);
      return;
    }
    // The selection moves quietly, so the click handler is then run with the tree as sender.
    sfd->twSoundFont->clearSelection();
    SetFocusedNode(sfd->twSoundFont, target);
    sfd->twSoundFont->scrollTo(sfd->Model->IndexOf(target));
    twSoundFontClick(sfd->twSoundFont);
  } catch (const std::exception&) {
    UI().ShowMessage(mkError, texts::PresetNotFound);
  }
}

void TKorvanForm::FocusonKeyboardClick()
{
  // The file info and sample pages have no keyboard to focus.
  const int page = CurrentPage();
  if (page == dpFileInfo || page == dpSample)
    return;
  // The synthesizer starts with the first key played, so that stepping through presets on a
  // machine without a working output does not report the failure at every step.
  if (QWidget* keyboard = page == dpPreset ? static_cast<QWidget*>(kbPreset) : kbInstrument; keyboard && keyboard->isVisible())
    keyboard->setFocus();
}

void TKorvanForm::FocusTreewviewClick()
{
  // Focuses the current slot's tree, if it has one.
  if (PSoundFontData sfd = GetCurrSf2(); sfd && sfd->twSoundFont)
    sfd->twSoundFont->setFocus();
}

// --- "Used by" --------------------------------------------------------------------------------

void TKorvanForm::ShowPresetsForInstrument()
{
  // Lists each preset of the instrument's own bank once, if any of its layers from 1 up uses the
  // instrument. The list is sorted case-insensitively by label, and the stable sort keeps bank
  // order for equal labels. Each entry's preset pointer is stored in the item data as an integer.
  cbUsedBy->clear();
  PSoundFontData sfd = GetCurrSf2();
  if (!sfd)
    return;
  CheckCurrentReferences();
  RInstData inst = CurrentInstrument ? CurrentInstrument : sfd->SelInstDataA;
  TSf2Riff* owner = OwnerOfInstrument(inst);
  if (!inst || !owner) {
    laNumPresets->setText(texts::NotUsed);
    cbUsedBy->setEnabled(false);
    btnGotoPreset->setEnabled(false);
    return;
  }
  SplitsUpdate();
  std::vector<std::pair<QString, RPresetData>> entries;
  for (const auto& p : owner->AllPresets)
    for (int l = 1; l < p->numLayers(); ++l)
      if (p->Layers[static_cast<size_t>(l)].instData == inst) {
        entries.emplace_back(Text(PresetLabel(*p)), p.get());
        break;
      }
  if (entries.size() >= 2)
    std::stable_sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
      return a.first.compare(b.first, Qt::CaseInsensitive) < 0;
    });
  for (const auto& [label, preset] : entries)
    cbUsedBy->addItem(label, QVariant::fromValue(reinterpret_cast<quintptr>(preset)));
  cbUsedBy->setEnabled(!entries.empty());
  btnGotoPreset->setEnabled(!entries.empty());
  if (entries.empty()) {
    laNumPresets->setText(texts::NotUsed);
    return;
  }
  // One entry gives an empty suffix; two or more give "s".
  laNumPresets->setText(QString::asprintf(texts::PresetCount, static_cast<int>(entries.size()),
                                          entries.size() == 1 ? "" : "s"));
  cbUsedBy->setCurrentIndex(0);
  // The current preset stays selected only if it is listed; otherwise it and the slot's remembered
  // preset are cleared.
  const int listed = cbUsedBy->findData(QVariant::fromValue(reinterpret_cast<quintptr>(CurrentPreset)));
  if (CurrentPreset && listed >= 0) {
    cbUsedBy->setCurrentIndex(listed);
  } else {
    CurrentPreset = nullptr;
    sfd->SelPresetDataA = nullptr;
  }
}

void TKorvanForm::cbUsedByClick()
{
  try {
    if (PoolActive || cbUsedBy->currentIndex() < 0)
      return;
    CheckCurrentReferences();
    // The pointer comes back out of the item data, and its owner is compared with the current bank
    // before use.
    auto preset = reinterpret_cast<RPresetData>(cbUsedBy->currentData().value<quintptr>());
    PSoundFontData sfd = GetCurrSf2();
    if (!sfd || !sfd->Sf2File || OwnerOfPreset(preset) != sfd->Sf2File.get())
      return;  // the entry's bank has gone since the list was filled
    // The instrument is read before GotoPreset, so the layer search uses the instrument the list
    // was built for.
    RInstData inst = CurrentInstrument;
    GotoPreset(sfd, preset->Bank, preset->Preset);
    // The layer that uses the instrument the list was made for.
    for (int l = 1; l < preset->numLayers(); ++l)
      if (preset->Layers[static_cast<size_t>(l)].instData == inst) {
        GotoPresetLayer(sfd, l);
        break;
      }
    ShowPage(dpPreset);
  } catch (const std::exception& e) {
    Info("Used by: %s", e.what());
  }
}

// --- the pages' contents until their grids and editors arrive -------------------------------

void TKorvanForm::SplitsUpdate()
{
  // The count leaves out entry 0: an instrument with 5 entries shows "4 splits".
  CheckCurrentReferences();
  const RInstData inst = CurrentInstrument;
  paSplitsGrid->setText(inst ? Text(inst->IName.str()) + QString(": %1 splits").arg(inst->numSplits() - 1)
                             : QString());
}

void TKorvanForm::LayersUpdate(int layer)
{
  CheckCurrentReferences();
  const RPresetData p = CurrentPreset;
  // The layer number is shown as passed in, so -1 after an applied volume and 0 on preset
  // selection.
  paLayersGrid->setText(p ? Text(PresetLabel(*p)) + QString(": %1 layers, layer %2").arg(p->numLayers() - 1).arg(layer)
                          : QString());
}

void TKorvanForm::ShowSampleData()
{
  // Clears the text when there is no current sample; otherwise shows its name, point count, rate,
  // loop points and root key.
  CheckCurrentReferences();
  const RSampleData s = CurrentSample;
  if (!s) {
    paWaveEdit->setText(QString());
    return;
  }
  paWaveEdit->setText(QString("%1\n%2 points at %3 Hz, loop %4..%5, root key %6")
                          .arg(Text(s->SName.str()))
                          .arg(s->NumSamples)
                          .arg(s->SampleRate)
                          .arg(s->Startloop)
                          .arg(s->Endloop)
                          .arg(Text(LongNoteName(s->OriginalKey))));
}

void TKorvanForm::ShowInstrumentData()
{
  // Nothing but the splits text is shown for an instrument.
  SplitsUpdate();
}

void TKorvanForm::UpdateStrips()
{
  // Only repaints are requested here; the strips draw from PresetRanges and SplitRanges.
  pbPresetKeyRanges->update();
  pbSplitsKeyRanges->update();
  for (QWidget* keys : {static_cast<QWidget*>(kbPreset), static_cast<QWidget*>(kbInstrument)})
    if (keys)
      keys->update();  // the octave labels follow "Middle C is C3"
}

std::vector<TKeyRange> TKorvanForm::PresetRanges()
{
  // Empty unless the focus is a preset whose bank can be found. Layers from 1 up without an
  // instrument are skipped. Keys come from the layer's keyRan, and velocity from its generator,
  // with 0x7F00 giving 0..127 and 0x6440 giving 64..100.
  std::vector<TKeyRange> ranges;
  PSoundFontData sfd = GetCurrSf2();
  TTreeData* node = FocusedNode(sfd);
  if (!node || node->iType != nPreset || !OwnerOfPreset(node->Prst))
    return ranges;
  for (int l = 1; l < node->Prst->numLayers(); ++l) {
    const RPresetLayersData& layer = node->Prst->Layers[static_cast<size_t>(l)];
    if (!layer.instData)
      continue;
    uint16_t vel = 0x7F00;
    layer.GetPGEN(genVelRange, vel);
    ranges.push_back({layer.keyRan.lo, layer.keyRan.hi, vel & 0xFF, vel >> 8});
  }
  return ranges;
}

std::vector<TKeyRange> TKorvanForm::SplitRanges()
{
  // Empty unless the focus is an instrument whose bank can be found. Every split from 1 up gives
  // one entry, and a missing key or velocity generator falls back to 0..127.
  std::vector<TKeyRange> ranges;
  PSoundFontData sfd = GetCurrSf2();
  TTreeData* node = FocusedNode(sfd);
  if (!node || node->iType != nInstrument || !OwnerOfInstrument(node->Inst))
    return ranges;
  for (int s = 1; s < node->Inst->numSplits(); ++s) {
    const RInstGenData& split = node->Inst->SplitIGENs[static_cast<size_t>(s)];
    uint16_t key = 0x7F00, vel = 0x7F00;
    split.GetIGEN(genKeyRange, key);
    split.GetIGEN(genVelRange, vel);
    ranges.push_back({key & 0xFF, key >> 8, vel & 0xFF, vel >> 8});
  }
  return ranges;
}

}  // namespace zelto
