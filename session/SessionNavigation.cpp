// Moving around an open bank: tree clicks and the kind handlers, the "go to" operations and their
// history, the navigator buttons, pages, next and previous preset, the preset scroll bar and the
// "Used by" list.
#include "SessionInternal.h"

#include "SessionTexts.h"
#include "UserInterface.h"

#include <algorithm>
#include <cstdio>

namespace zelto {
namespace {

std::string Printf(const char* format, int value)
{
  // Text longer than 127 characters is cut off by snprintf.
  char text[128];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

}  // namespace

// --- tree click and the kind handlers -------------------------------------------------------

void TEditorSession::ClickNode(int slot, TTreeData* node)
{
  // Slot and node are checked before the command starts.
  if (slot < 0 || slot >= NumSlots || !node)
    return;
  Command("Click", [&] {
    PSoundFontData sfd = &Slot(slot);
    // A node that is not in this slot's tree is ignored.
    if (!sfd->Holds(node))
      return;
    SetFocused(sfd, node);
    // A plain click selects the node alone; the view has told of a selection made with Ctrl or Shift.
    if (std::find(sfd->Selected.begin(), sfd->Selected.end(), node) == sfd->Selected.end())
      sfd->Selected = {node};
    // The nested command only raises FDepth, so listeners are notified once, when this click's
    // command ends.
    TreeClick(slot);
  });
}

void TEditorSession::TreeClick(int slot)
{
  // Notes are released and the pool left before the slot is checked, even when the slot is out of
  // range.
  Command("Tree click", [&] {
    ReleaseLiveNotes();
    PoolActive = false;
    if (slot >= NumSlots)
      return;
    // A negative slot means the current bank.
    PSoundFontData sfd = slot < 0 ? GetCurrSf2() : &Slot(slot);
    // In side-by-side view a click in either tree makes its bank the current one.
    if (slot >= 0 && slot < NumBankTabs && FPrefs.SideBySide && slot != FCurrentSlot)
      ActivateSlot(sfd->CurrTab);
    // Both status lines are cleared; the kind handlers may fill them again.
    SetStatus(0, {});
    SetStatus(1, {});
    if (!sfd->Sf2File)
      return;
    // The root node shows the file-info page; other nodes go to their kind's handler.
    if (TTreeData* node = sfd->Focused) {
      if (node->IsRoot())
        ShowPage(dpFileInfo);
      else
        SelectKindHandler(sfd, node);
    }
  });
}

void TEditorSession::SelectNode(int slot, TTreeData* node)
{
  if (slot < 0 || slot >= NumSlots || !node)
    return;
  // Unlike ClickNode, the selection always becomes the node alone, and a node with children is
  // expanded.
  Command("Select", [&] {
    PSoundFontData sfd = &Slot(slot);
    if (!sfd->Holds(node))
      return;
    SetFocused(sfd, node);
    sfd->Selected = {node};
    if (!node->Children.empty())
      node->Expanded = true;
    PoolActive = false;
    SelectKindHandler(sfd, node);
  });
}

void TEditorSession::SelectKindHandler(PSoundFontData sfd, TTreeData* node)
{
  // The hint is cleared first, so a kind that sets none shows none.
  SetHint({});
  switch (node->iType) {
  case nSample: SelectSampleNode(sfd, node); break;
  case nInstrument: SelectInstrumentNode(sfd, node); break;
  case nPreset: SelectPresetNode(sfd, node); break;
  case nSplit: SelectSplitNode(sfd, node); break;
  case nLayer: SelectLayerNode(sfd, node); break;
  // Folder nodes only notify listeners of the selection.
  default: break;
  }
  Changed(ckSelection);
}

void TEditorSession::SelectSampleNode(PSoundFontData sfd, TTreeData* node)
{
  // A sample node whose sample is not owned by this bank counts as no sample: the samples tree is
  // rebuilt and the remembered sample cleared.
  RSampleData sd = OwnerOfSample(node->SD) == sfd->Sf2File.get() ? node->SD : nullptr;
  SetCurrentSample(sd, nullptr);
  if (sd && sd->sampleFile)
    SetStatus(0, sd->sampleFile->sFilename);
  if (!sd) {
    BuildSampleNode(sfd);
    sfd->SelSampleA = {};
    return;
  }
  sfd->SelSampleA = FCurrentSample;
  // Called after the current sample is set, so it is among the kept samples.
  FreeSamples();
  ShowPage(dpSample);
}

void TEditorSession::SelectInstrumentNode(PSoundFontData sfd, TTreeData* node)
{
  SetCurrentInstrument(node->Inst, sfd);
  // No preset is current on the instrument page; ShowPresetsForInstrument then finds no current
  // preset and selects none.
  FCurrentPreset = {};
  if (RInstData inst = CurrentInstrumentData()) {
    FreeSamples();
    ShowPresetsForInstrument();
    // The generator count is shown only for an instrument with splits.
    if (inst->numSplits() > 0)
      SetStatus(0, Printf(texts::InstGenCount, sfd->Sf2File->GetNumIGENS(inst)));
    // Each instrument starts with the whole instrument selected, not a split.
    FXsplit = 0;
  }
  ShowPage(dpInstrument);
}

void TEditorSession::SelectPresetNode(PSoundFontData sfd, TTreeData* node)
{
  Info_2(texts::TraceSelectPreset);
  SetCurrentPreset(node->Prst, sfd);
  // Scroll position follows the preset node's row.
  UpdatePresetScrollBar(sfd, node);
  FCurrentSample = {};
  sfd->SelSampleA = {};
  // Keep the current instrument when the preset uses it; otherwise take the preset's first one.
  if (RPresetData p = CurrentPresetData(); p && p->numLayers() > 1) {
    const RInstData current = CurrentInstrumentData();
    bool uses = false;
    // Layer 0, the global layer, is skipped; Layers[1] below is the first real layer.
    for (int l = 1; l < p->numLayers(); ++l)
      uses = uses || p->Layers[static_cast<size_t>(l)].instData == current;
    if (!uses)
      SetCurrentInstrument(p->Layers[1].instData, sfd);
  }
  FView.PresetLabel = node->iName();
  // Done after the instrument is settled, so its samples are kept.
  FreeSamples();
  if (RPresetData p = CurrentPresetData())
    SetStatus(0, Printf(texts::PresetGenCount, sfd->Sf2File->PresetPGenCount(p->Bank, p->Preset)));
  ShowPage(dpPreset);
}

void TEditorSession::SelectSplitNode(PSoundFontData sfd, TTreeData* node)
{
  Info_2(texts::TraceSelectSplit);
  // The instrument is set only when the split belongs to another one.
  const bool instrumentChanged = node->Inst != CurrentInstrumentData();
  if (instrumentChanged)
    SetCurrentInstrument(node->Inst, sfd);
  if (!CurrentInstrumentData())
    return;
  FCurrentSample = {};
  FCurrentPreset = {};
  // Index 0 or below is the global zone: no sample becomes current.
  if (node->SLIndex <= 0) {
    SetHint(texts::HintGlobalNode);
  } else {
    SetHint(texts::HintGotoSample);
    RInstData inst = CurrentInstrumentData();
    // An index beyond the splits gives no sample.
    RSampleData sd = node->SLIndex < inst->numSplits() ? inst->SplitIGENs[static_cast<size_t>(node->SLIndex)].iSampleData
                                                       : nullptr;
    SetCurrentSample(sd, sfd);
  }
  // Remembered for the keyboard and the Samples button; a negative index becomes 0.
  FXsplit = std::max(0, node->SLIndex);
  ShowPage(dpInstrument);
  ShowPresetsForInstrument();
}

void TEditorSession::SelectLayerNode(PSoundFontData sfd, TTreeData* node)
{
  // The scroll bar follows the parent preset node's row.
  UpdatePresetScrollBar(sfd, node->Parent);
  FCurrentSample = {};
  sfd->SelSampleA = {};
  // A layer whose preset is not owned by this bank shows an error and the preset tree is rebuilt.
  RPresetData preset = OwnerOfPreset(node->Prst) == sfd->Sf2File.get() ? node->Prst : nullptr;
  if (!preset) {
    UI().ShowMessage(mkError, texts::LayerWithoutPreset);
    BuildProgNode(sfd);
    return;
  }
  SetCurrentPreset(preset, sfd);
  FView.PresetLabel = node->Parent ? node->Parent->iName() : FView.PresetLabel;
  if (node->SLIndex <= 0) {
    SetHint(texts::HintGlobalNode);
    // The global layer has no instrument, so none stays current.
    SetCurrentInstrument(nullptr, sfd);
  } else {
    SetHint(texts::HintGotoInstrument);
    SetCurrentInstrument(node->SLIndex < preset->numLayers() ? preset->Layers[static_cast<size_t>(node->SLIndex)].instData
                                                             : nullptr,
                         sfd);
    ShowPresetsForInstrument();
  }
  ShowPage(dpPreset);
}

void TEditorSession::UpdatePresetScrollBar(PSoundFontData sfd, TTreeData* presetNode)
{
  const int count = static_cast<int>(sfd->ProgNode->Children.size());
  // Without presets the maximum keeps its old value.
  if (count > 0)
    FView.PresetScrollMax = count - 1;
  if (presetNode)
    FView.PresetScrollPos = presetNode->Row;
  Changed(ckSelection);
}

// --- go to and back -------------------------------------------------------------------------

void TEditorSession::AddNavHistory()
{
  PSoundFontData sfd = GetCurrSf2();
  if (!sfd->Sf2File || !sfd->Focused)
    return;
  // GoBack pops from the end, so the last pushed node comes back first.
  sfd->NodeHistory.push_back(sfd->Focused);
  Changed(ckCommands);
}

void TEditorSession::GotoSample(PSoundFontData sfd, RSampleData sd, bool back, bool setEditor)
{
  Command("Go to sample", [&] {
    sfd = SlotOrCurrent(sfd);
    if (!sd || !sfd->Sf2File || OwnerOfSample(sd) != sfd->Sf2File.get())
      return;
    // On the sample page the editor's sample is set at once, without a slot.
    if (setEditor && FPage == dpSample)
      SetCurrentSample(sd, nullptr);
    TTreeData* focused = sfd->Focused;
    // Already on that sample: only the current sample is set, with no history entry and no new
    // selection.
    if (focused && focused->iType == nSample && focused->SD == sd) {
      SetCurrentSample(sd, sfd);
      return;
    }
    const auto& list = sfd->SampleNode->Children;
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& n) { return n->SD == sd; });
    if (it == list.end())
      return;
    // Pushed directly, so listeners of the command state are not told by this step.
    if (back && focused)
      sfd->NodeHistory.push_back(focused);
    // SelectNode runs the sample handler, which also frees unused samples and shows the sample
    // page.
    SelectNode(IndexOf(sfd), it->get());
    SetCurrentSample(sd, sfd);
  });
}

void TEditorSession::GotoInstrument(PSoundFontData sfd, RInstData ix, bool back)
{
  Command("Go to instrument", [&] {
    if (PoolActive)
      return;
    sfd = SlotOrCurrent(sfd);
    if (!sfd->Sf2File || !ix || OwnerOfInstrument(ix) != sfd->Sf2File.get())
      return;
    TTreeData* focused = sfd->Focused;
    // Already on that instrument: the click is rerun to refresh the page, with no history entry.
    if (focused && focused->iType == nInstrument && focused->Inst == ix) {
      SetCurrentInstrument(ix, sfd);
      TreeClick();
      return;
    }
    // History is kept only for the current bank.
    if (back && focused && sfd == GetCurrSf2())
      AddNavHistory();
    const auto& list = sfd->InstNode->Children;
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& n) { return n->Inst == ix; });
    if (it == list.end())
      return;
    SetCurrentInstrument(ix, sfd);
    SelectNode(IndexOf(sfd), it->get());
  });
}

void TEditorSession::GotoZone(PSoundFontData sfd, int number, TNodeType parentKind, TNodeType zoneKind)
{
  // Runs inside its caller's command; a negative number is ignored.
  if (PoolActive || number < 0)
    return;
  sfd = SlotOrCurrent(sfd);
  TTreeData* focused = sfd->Focused;
  // Focus must be on the parent kind or one of its zones: with split 1 focused,
  // GotoInstruSplit(sfd, 2) searches the instrument's children for SLIndex 2.
  if (!sfd->Sf2File || !focused || (focused->iType != parentKind && focused->iType != zoneKind))
    return;
  TTreeData* parent = focused->iType == parentKind ? focused : focused->Parent;
  for (const auto& child : parent->Children)
    if (child->SLIndex == number) {
      // When the zone is already focused nothing is selected; no match leaves everything as it
      // was.
      if (child.get() != focused)
        SelectNode(IndexOf(sfd), child.get());
      return;
    }
}

void TEditorSession::GotoInstruSplit(PSoundFontData sfd, int splitNr)
{
  Command("Go to split", [&] { GotoZone(sfd, splitNr, nInstrument, nSplit); });
}

void TEditorSession::GotoPreset(PSoundFontData sfd, int bank, int prst)
{
  Command("Go to preset", [&] {
    sfd = SlotOrCurrent(sfd);
    if (!sfd->Sf2File || sfd->ProgNode->Children.empty())
      return;
    TTreeData* focused = sfd->Focused;
    // Already on that preset: no history, no selection.
    if (focused && focused->iType == nPreset && focused->Prst && focused->Prst->Bank == bank &&
        focused->Prst->Preset == prst)
      return;
    // Matched by bank and preset number; the first match in tree order wins.
    for (const auto& child : sfd->ProgNode->Children)
      if (child->Prst && child->Prst->Bank == bank && child->Prst->Preset == prst) {
        if (sfd == GetCurrSf2())
          AddNavHistory();
        SelectNode(IndexOf(sfd), child.get());
        SetCurrentPreset(child->Prst, sfd);
        return;
      }
  });
}

void TEditorSession::GotoPresetLayer(PSoundFontData sfd, int layerNr)
{
  Command("Go to layer", [&] { GotoZone(sfd, layerNr, nPreset, nLayer); });
}

void TEditorSession::GoBack()
{
  Command("Go back", [&] {
    if (PoolActive)
      return;
    PSoundFontData sfd = GetCurrSf2();
    if (!sfd->Sf2File || sfd->NodeHistory.empty())
      return;
    ReleaseLiveNotes();
    // The node is popped even when SelectNode ignores it because the current tree no longer holds
    // it.
    TTreeData* node = sfd->NodeHistory.back();
    sfd->NodeHistory.pop_back();
    SelectNode(FCurrentSlot, node);
    Changed(ckCommands);
  });
}

// A split leads to its sample, a layer to its instrument; a global zone or an index out of range
// only adds the history entry.
void TEditorSession::Link()
{
  Command("Link", [&] {
    PlayStop();
    PoolActive = false;
    PSoundFontData sfd = GetCurrSf2();
    TTreeData* node = sfd->Focused;
    if (!sfd->Sf2File || !node || (node->iType != nSplit && node->iType != nLayer))
      return;
    // Pushed here, so the goto calls below pass back false and add no second entry.
    AddNavHistory();
    if (node->iType == nSplit && node->Inst && node->SLIndex >= 1 && node->SLIndex < node->Inst->numSplits()) {
      GotoSample(sfd, node->Inst->SplitIGENs[static_cast<size_t>(node->SLIndex)].iSampleData, false, true);
      ShowPage(dpSample);
    } else if (node->iType == nLayer && node->Prst && node->SLIndex >= 1 && node->SLIndex < node->Prst->numLayers()) {
      GotoInstrument(sfd, node->Prst->Layers[static_cast<size_t>(node->SLIndex)].instData, false);
      ShowPage(dpInstrument);
    }
  });
}

// --- navigator buttons and pages ------------------------------------------------------------

void TEditorSession::NavSamples()
{
  Command("Samples", [&] {
    PoolActive = false;
    PSoundFontData sfd = GetCurrSf2();
    if (!sfd->Sf2File)
      return;
    RSampleData sample = CurrentSampleData();
    // Without a current sample one is taken from the instrument, or from the current preset's
    // first instrument.
    if (!sample) {
      if (!CurrentInstrumentData() && CurrentPresetData())
        SetCurrentInstrument(sfd->Sf2File->GetFirstInstrument(CurrentPresetData()), sfd);
      RInstData inst = CurrentInstrumentData();
      // An instrument with fewer than two splits has no sample zone: the first sample is selected,
      // or the empty samples folder with the file-info page.
      if (!inst || inst->numSplits() < 2) {
        sfd->SampleNode->Expanded = true;
        SelectNode(FCurrentSlot, sfd->SampleNode->Children.empty() ? sfd->SampleNode
                                                                   : sfd->SampleNode->Children.front().get());
        if (sfd->SampleNode->Children.empty())
          ShowPage(dpFileInfo);
        return;
      }
      // FXsplit clamped to 1 to numSplits - 1: with four splits, 0 gives 1 and 7 gives 3.
      const int split = std::min(FXsplit < 1 ? 1 : FXsplit, inst->numSplits() - 1);
      sample = inst->SplitIGENs[static_cast<size_t>(split)].iSampleData;
      if (!sample)
        return;
      SetCurrentSample(sample, nullptr);
    }
    GotoSample(sfd, sample, true, true);
  });
}

void TEditorSession::NavInstruments()
{
  Command("Instruments", [&] {
    PoolActive = false;
    PSoundFontData sfd = GetCurrSf2();
    // Fallbacks in order: the current instrument, the current preset's first instrument, then the
    // bank's first instrument.
    if (!CurrentInstrumentData())
      if (RPresetData p = CurrentPresetData())
        if (TSf2Riff* owner = OwnerOfPreset(p))
          SetCurrentInstrument(owner->GetFirstInstrument(p), nullptr);
    if (!CurrentInstrumentData()) {
      if (sfd->InstNode->Children.empty())
        return;
      SetCurrentInstrument(sfd->InstNode->Children.front()->Inst, nullptr);
    }
    // Saved before the goto, because selecting the instrument node resets FXsplit to 0.
    const int remembered = FXsplit;
    GotoInstrument(sfd, CurrentInstrumentData(), true);
    // The remembered split is selected again afterwards.
    if (remembered >= 0)
      GotoInstruSplit(sfd, remembered);
  });
}

void TEditorSession::NavPresets()
{
  Command("Presets", [&] {
    PoolActive = false;
    PSoundFontData sfd = GetCurrSf2();
    // Without a current preset the first one using the current instrument is taken.
    if (!CurrentPresetData())
      if (RInstData inst = CurrentInstrumentData())
        if (TSf2Riff* owner = OwnerOfInstrument(inst))
          SetCurrentPreset(owner->GetFirstPresetForInstrument(inst), nullptr);
    if (RPresetData p = CurrentPresetData()) {
      GotoPreset(sfd, p->Bank, p->Preset);
      return;
    }
    if (!sfd->Sf2File)
      return;
    TTreeData* focused = sfd->Focused;
    TTreeData* target = nullptr;
    // A focus already on the presets folder, a preset or a layer is kept; else the first preset,
    // or the folder when there is none.
    if (focused && (focused == sfd->ProgNode || focused->iType == nPreset || focused->iType == nLayer))
      target = focused;
    else if (!sfd->ProgNode->Children.empty())
      target = sfd->ProgNode->Children.front().get();
    else
      target = sfd->ProgNode;
    if (target != focused)
      SelectNode(FCurrentSlot, target);
  });
}

void TEditorSession::PageChange(int page)
{
  if (page < 0 || page >= dpCount)
    return;
  Command("Page", [&] {
    // The page is shown first; the navigation below may select a node and show it again.
    ShowPage(page);
    switch (page) {
    case dpSample: NavSamples(); break;
    case dpInstrument:
      NavInstruments();
      FView.ChordsOnPresetPage = false;
      break;
    case dpPreset:
      NavPresets();
      FView.ChordsOnPresetPage = true;
      break;
    case dpPlayMidi:
      // The Play MIDI page stops the live synthesizer and prepares the song tab.
      LiveSynth().Stop();
      FSongTab->InitTab();
      break;
    default: break;
    }
    Changed(ckPage | ckSelection);
  });
}

// --- next and previous preset, the preset scroll bar ----------------------------------------

void TEditorSession::NextPreset()
{
  StepPreset(true);
}

void TEditorSession::PreviousPreset()
{
  StepPreset(false);
}

void TEditorSession::StepPreset(bool next)
{
  Command("Next or previous preset", [&] {
    PSoundFontData sfd = GetCurrSf2();
    if (!sfd->Sf2File)
      return;
    const auto& list = sfd->ProgNode->Children;
    if (RPresetData current = CurrentPresetData()) {
      // A current preset of another bank stops the step.
      if (OwnerOfPreset(current) != sfd->Sf2File.get())
        return;
      // The current preset is found in the tree by bank and preset number: with five presets,
      // previous from index 0 selects index 0 again and next from index 4 does nothing.
      for (size_t i = 0; i < list.size(); ++i)
        if (list[i]->Prst && list[i]->Prst->Bank == current->Bank && list[i]->Prst->Preset == current->Preset) {
          // Next stops at the last preset; previous selects the first one again.
          if (next && i + 1 == list.size())
            return;
          SelectNode(FCurrentSlot, list[next ? i + 1 : (i > 0 ? i - 1 : 0)].get());
          PoolActive = false;
          Changed(ckSelection);
          return;
        }
      // A current preset not found in the tree does nothing.
      return;
    }
    // Without a current preset both directions go to the first child; next does so only when that
    // child is a preset node.
    if (!list.empty() && (!next || list.front()->iType == nPreset))
      GotoPreset(sfd, list.front()->Prst->Bank, list.front()->Prst->Preset);
  });
}

void TEditorSession::PresetScroll(int position)
{
  Command("Preset scroll bar", [&] {
    if (PoolActive)
      return;  // the folders pane and the preset cache have no bank trees yet
    PSoundFontData sfd = GetCurrSf2();
    TTreeData* focused = sfd->Focused;
    // A focus on the root is ignored, as is a slot without a bank.
    if (!sfd->Sf2File || !focused || focused->IsRoot())
      return;
    // The position is a child index in the presets folder.
    TTreeData* target = sfd->ProgNode->Child(position);
    if (!target) {
      UI().ShowMessage(mkError, texts::PresetNotFound);
      return;
    }
    // The focus moves; TreeClick then runs the preset handler for it.
    SetFocused(sfd, target);
    TreeClick(FCurrentSlot);
  });
}

// --- "Used by" ------------------------------------------------------------------------------

void TEditorSession::ShowPresetsForInstrument()
{
  // The list is cleared and listeners told before any check, so the fallbacks below end with an
  // empty list.
  FView.UsedBy.clear();
  FView.UsedBySelected = -1;
  FView.UsedByCount = texts::NotUsed;
  Changed(ckSelection);
  PSoundFontData sfd = GetCurrSf2();
  RInstData inst = CurrentInstrumentData();
  if (!inst)
    inst = Resolve(sfd->SelInstDataA, static_cast<RInstData*>(nullptr));
  TSf2Riff* owner = OwnerOfInstrument(inst);
  if (!inst || !owner)
    return;
  for (const auto& p : owner->AllPresets)
    for (int l = 1; l < p->numLayers(); ++l)
      if (p->Layers[static_cast<size_t>(l)].instData == inst) {
        FView.UsedBy.push_back({PresetLabel(*p), RefOf(owner, p.get())});
        // One entry per preset, however many of its layers use the instrument.
        break;
      }
  // Sorted by label; stable, so equal labels keep the bank's order.
  if (FView.UsedBy.size() >= 2)
    std::stable_sort(FView.UsedBy.begin(), FView.UsedBy.end(),
                     [](const TUsedByEntry& a, const TUsedByEntry& b) { return CompareLabels(a.Label, b.Label) < 0; });
  if (FView.UsedBy.empty())
    return;
  const int count = static_cast<int>(FView.UsedBy.size());
  char text[64];
  std::snprintf(text, sizeof text, texts::PresetCount, count, count == 1 ? "" : "s");
  FView.UsedByCount = text;
  FView.UsedBySelected = 0;
  // The current preset's entry is selected, or the first entry when it is not in the list.
  for (int i = 0; i < count; ++i)
    if (FCurrentPreset && FView.UsedBy[static_cast<size_t>(i)].Preset == FCurrentPreset)
      FView.UsedBySelected = i;
  // A current preset that does not use this instrument stops being current, together with the
  // bank's remembered preset.
  if (FView.UsedBySelected == 0 && !(FCurrentPreset && FView.UsedBy[0].Preset == FCurrentPreset)) {
    FCurrentPreset = {};
    sfd->SelPresetDataA = {};
  }
}

void TEditorSession::UsedByGoto(int entry)
{
  Command("Used by", [&] {
    // An entry index out of the list is ignored.
    if (PoolActive || entry < 0 || entry >= static_cast<int>(FView.UsedBy.size()))
      return;
    RPresetData preset = Resolve(FView.UsedBy[static_cast<size_t>(entry)].Preset, static_cast<RPresetData*>(nullptr));
    PSoundFontData sfd = GetCurrSf2();
    if (!preset || !sfd->Sf2File || OwnerOfPreset(preset) != sfd->Sf2File.get())
      return;  // the entry's bank has gone since the list was filled
    // Saved before the goto, because selecting the preset node may change the current instrument.
    RInstData inst = CurrentInstrumentData();
    GotoPreset(sfd, preset->Bank, preset->Preset);
    // The layer that uses the instrument the list was made for.
    for (int l = 1; l < preset->numLayers(); ++l)
      if (preset->Layers[static_cast<size_t>(l)].instData == inst) {
        GotoPresetLayer(sfd, l);
        break;
      }
    ShowPage(dpPreset);
  });
}

void TEditorSession::SelectSplit(int split)
{
  Command("Select split", [&] {
    // Stored as given, without a range check; KeyboardPlay treats a negative value as 0 and
    // NavSamples clamps it.
    FXsplit = split;
    Changed(ckSelection);
  });
}

}  // namespace zelto
