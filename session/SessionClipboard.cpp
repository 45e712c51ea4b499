// Moving items between and within the open banks: the copy list with Copy and Paste, the sample
// and preset copies they share with the dialogs and drag and drop, Copy/paste Presets and
// Copy/paste Samples.
#include "SessionInternal.h"

#include "EditOps.h"
#include "SessionTexts.h"
#include "SessionUI.h"

#include <algorithm>
#include <cstdio>
#include <map>

namespace zelto {

// --- selection ------------------------------------------------------------------------------

void TEditorSession::SetSelection(int slot, const std::vector<TTreeData*>& nodes)
{
  // An out-of-range slot leaves every selection untouched and sends no change.
  if (slot < 0 || slot >= NumSlots)
    return;
  TSoundFontData& sfd = Slot(slot);
  sfd.Selected.clear();
  // The old selection is dropped first, so an empty list clears it. Only nodes this slot's tree
  // holds are kept, each once, in the order given.
  for (TTreeData* n : nodes)
    if (sfd.Holds(n) && std::find(sfd.Selected.begin(), sfd.Selected.end(), n) == sfd.Selected.end())
      sfd.Selected.push_back(n);
  Changed(ckCommands);
}

// Only the direct children of root are looked at, so the result follows tree order rather than the
// order of selection. A selected node at any other depth is not returned. Each child is checked
// against the whole selection.
std::vector<TTreeData*> TEditorSession::SelectedUnder(const TSoundFontData& sfd, const TTreeData* root) const
{
  std::vector<TTreeData*> nodes;
  for (const auto& child : root->Children)  // in tree order
    if (std::find(sfd.Selected.begin(), sfd.Selected.end(), child.get()) != sfd.Selected.end())
      nodes.push_back(child.get());
  return nodes;
}

// --- copy -----------------------------------------------------------------------------------

void TEditorSession::Copy()
{
  // Items are appended to FCopyList without clearing it, so successive copies pile up until Paste
  // swaps the list out.
  Command("Copy", [&] {
    PSoundFontData sfd = GetCurrSf2();
    // Nothing is copied while the pool is active or when the current slot has no bank loaded.
    if (PoolActive || !sfd->Sf2File)
      return;
    const TSf2Riff* doc = sfd->Sf2File.get();
    // Each item keeps the node kind, its zone index and references to its sample, instrument and
    // preset in the source bank. Paste resolves these later through the bank's serial in DocOf,
    // not through raw pointers.
    auto append = [&](const TTreeData* node) {
      TCopyItem item;
      item.iType = node->iType;
      item.SLIndex = node->SLIndex;
      item.iName = doc->FileName;
      item.SD = RefOf(doc, node->SD);
      item.Inst = RefOf(doc, node->Inst);
      item.Prst = RefOf(doc, node->Prst);
      FCopyList.push_back(item);
    };
    // With two or more selected nodes the focus is ignored. The order presets, instruments,
    // samples comes from the root list, whatever order the nodes were picked in.
    if (sfd->Selected.size() > 1) {
      // Several: the selected presets, then instruments, then samples, each in tree order.
      for (const TTreeData* root : {sfd->ProgNode, sfd->InstNode, sfd->SampleNode})
        for (const TTreeData* node : SelectedUnder(*sfd, root))
          append(node);
    } else if (sfd->Focused && !sfd->Focused->IsRoot()) {
      append(sfd->Focused);
    }
    Changed(ckCommands);
  });
}

// The preset reference is tried first, then the instrument, then the sample. The bank of the first
// one set is returned, found among the open slots or the held copy source. The result is null when
// no reference is set or that bank is no longer there.
TSf2Riff* TEditorSession::SourceDoc(const TCopyItem& item) const
{
  // By the bank's identity: a copy from a bank that was never saved has no file to go by.
  for (const TRecordRef* ref : {&item.Prst, &item.Inst, &item.SD})
    if (*ref)
      return const_cast<TSf2Riff*>(DocOf(ref->Doc));
  return nullptr;
}

// --- copies shared by the commands ----------------------------------------------------------

int TEditorSession::CopySamples(TSf2Riff& target, TSf2Riff& source, std::vector<RSampleData> samples,
                                RInstData targetInst, bool alwaysNew, RSampleData* last)
{
  // The list is taken by value and consumed from the front, so a stereo partner later in the list
  // can be removed and is not copied twice. For example, {L, R} with L linked to R gives two
  // linked copies and returns 2. A sample whose copy fails or yields null is skipped, and the rest
  // go on.
  int copied = 0;
  while (!samples.empty()) {
    RSampleData sample = samples.front();
    samples.erase(samples.begin());
    RSampleData copy = nullptr;
    if (!CopySample(target, source, sample, alwaysNew, false, copy) || !copy)
      continue;
    ++copied;
    // With a target instrument each copy also gets a new split in it. With null the samples are
    // only added to the bank.
    if (targetInst)
      CreateNewSplit(targetInst, copy);
    // last ends as the most recent copy made, which is the partner whenever one was copied.
    if (last)
      *last = copy;
    // A stereo partner comes along, with its split, and the two copies are linked.
    RSampleData partner = sample->SampleLink;
    // A sample linked to nothing, or to itself, is handled as mono.
    if (!partner || partner == sample)
      continue;
    // The partner is erased before its copy is tried, so a failed partner copy is not retried
    // later in the list.
    std::erase(samples, partner);
    RSampleData other = nullptr;
    // If the partner's copy fails, the first copy stays in the bank, unlinked.
    if (CopySample(target, source, partner, alwaysNew, false, other) && other) {
      ++copied;
      if (targetInst)
        CreateNewSplit(targetInst, other);
      LinkSamples(copy, other);
      if (last)
        *last = other;
    }
  }
  return copied;
}

// When bank and preset are free, they are kept as given and the result is true. Otherwise
// whenExists decides. 1 takes the lowest bank where the number is free, for example bank 0 preset
// 5 taken and bank 1 free gives bank 1. 2 asks before taking a free number. 3 skips. Any other
// value takes a free number without asking. False means no preset is to be made.
bool TEditorSession::PresetNumberFor(TSf2Riff& target, int& bank, int& preset, int whenExists)
{
  if (!target.PresetExists(bank, preset))
    return true;
  switch (whenExists) {
  case 1:  // the first bank that has this preset number free
    // Banks 0 to 127 are tried in order. If all of them hold this number, the no-empty-slot error
    // is shown.
    for (int b = 0; b <= 127; ++b)
      if (!target.PresetExists(b, preset)) {
        bank = b;
        return true;
      }
    break;
  case 3: return false;  // skip the preset
  case 2:
    // Cancel skips this preset without the error message.
    if (UI().AskTitled(mkWarning, texts::PresetExistsTitle, texts::PickNextFreeSlot, mbYes | mbCancel) != mrYes)
      return false;
    [[fallthrough]];
  default:
    // FindFreePresetNumber may change bank and preset in place. If it fails, the no-empty-slot
    // message follows.
    if (target.FindFreePresetNumber(bank, preset))
      return true;
    break;
  }
  UI().ShowMessage(mkError, texts::NoEmptySlot);
  return false;
}

// Returns the new preset, or null when it was skipped or could not be added. Layer 0 only has its
// data pasted. Each layer from 1 on also gets an instrument resolved for the target bank.
RPresetData TEditorSession::CopyPreset(TSf2Riff& target, RPresetData source, int whenExists, bool useExisting)
{
  int bank = source->Bank, number = source->Preset;
  if (!PresetNumberFor(target, bank, number, whenExists))
    return nullptr;
  RPresetData preset = AddNewPreset(target, source->PresetName.str(), bank, number);
  if (!preset)
    return nullptr;
  PasteLayerData(source, preset, 0, 0);
  // Within one copy, an instrument several layers use is made once and shared.
  std::map<RInstData, RInstData> made;
  for (int l = 1; l < source->numLayers(); ++l) {
    RInstData from = source->Layers[static_cast<size_t>(l)].instData;
    RInstData inst = nullptr;
    if (from) {
      if (auto it = made.find(from); it != made.end()) {
        inst = it->second;
      } else {
        bool same = false;
        // With useExisting, an instrument already in the target bank is used as is. Otherwise
        // FindSameInstrument looks for an identical one. A copy is made only when that finds none,
        // or when useExisting is false.
        inst = useExisting ? (from->Sf2 == &target ? from : FindSameInstrument(target, from)) : nullptr;
        if (!inst)
          inst = zelto::CopyInstrument(target, from, true, true, same);
        // The entry is stored even when the copy is null, so a failed copy is not retried for
        // later layers using the same instrument.
        made[from] = inst;
      }
    }
    // A layer is added even without an instrument. Its data is pasted only when AddLayer returns a
    // positive index.
    const int layer = AddLayer(preset, inst);
    if (layer > 0)
      PasteLayerData(source, preset, l, layer);
  }
  return preset;
}

// --- paste ----------------------------------------------------------------------------------

void TEditorSession::Paste()
{
  Command("Paste", [&] {
    PSoundFontData sfd = GetCurrSf2();
    TSf2Riff* doc = sfd->Sf2File.get();
    if (PoolActive || !doc)
      return;
    // An empty copy list still sends ckCommands, and nothing else happens.
    if (FCopyList.empty()) {
      Changed(ckCommands);
      return;
    }
    // A split goes into the focused instrument, a layer into the focused preset (a focused zone
    // stands for its parent, which gets the focus).
    TTreeData* focused = sfd->Focused;
    if (focused && (focused->iType == nSplit || focused->iType == nLayer) && focused->Parent) {
      focused = focused->Parent;
      SetFocused(sfd, focused);
    }
    // Only a focused instrument gives a split target, and only a focused preset gives a layer
    // target. Any other focus leaves both null.
    RInstData targetInst = focused && focused->iType == nInstrument ? focused->Inst : nullptr;
    RPresetData targetPreset = focused && focused->iType == nPreset ? focused->Prst : nullptr;
    std::vector<TCopyItem> items;
    // Swapping empties FCopyList, so each copy is pasted at most once. A second Paste finds
    // nothing.
    items.swap(FCopyList);
    bool kinds[5] = {};  // samples, instruments, presets, splits, layers
    for (TCopyItem& item : items) {
      if (item.iType == nSplit && !targetInst)
        item.iType = nNone;  // no target: not usable
      if (item.iType == nLayer && !targetPreset)
        item.iType = nNone;
      switch (item.iType) {
      case nSample: kinds[0] = true; break;
      case nInstrument: kinds[1] = true; break;
      case nPreset: kinds[2] = true; break;
      case nSplit: kinds[3] = true; break;
      case nLayer: kinds[4] = true; break;
      default: break;
      }
    }
    // When nothing usable is left, only ckCommands is sent. No undo state is made, and the copy
    // list is already consumed.
    if (std::none_of(std::begin(kinds), std::end(kinds), [](bool k) { return k; })) {
      Changed(ckCommands);
      return;
    }
    TStructuralScope structural(*this);
    // Playback stops before any bank is changed.
    PlayStop();
    TBusyCursor busy;
    // Making the targets current also records them as this slot's selection when this slot's bank
    // owns them.
    if (targetInst)
      SetCurrentInstrument(targetInst, sfd);
    if (targetPreset)
      SetCurrentPreset(targetPreset, sfd);
    // The undo states of the kinds present; a refused one is simply missing. A split or layer may
    // bring an instrument and samples from another bank, so they take the states that cover those.
    int states = 0;
    // For example, pasting one split sets kinds[3], so needs[1] asks only for UndoPasteInstr, and
    // states becomes 1.
    const bool needs[3] = {kinds[0], kinds[1] || kinds[3], kinds[2] || kinds[4]};
    const TUndoActions actions[3] = {UndoNewSamples, UndoPasteInstr, UndoPastePreset};
    // states counts only the undo records actually added, so a paste that lands nothing removes
    // exactly those.
    for (int k = 0; k < 3; ++k)
      if (needs[k] && AddUndo(sfd, actions[k]))
        ++states;
    // single is read after the target check. A lone split with no target instrument therefore
    // counts as nNone and moves no view.
    const TNodeType single = items.size() == 1 ? items[0].iType : nNone;
    RInstData lastInst = nullptr;
    RPresetData lastPreset = nullptr;
    bool pasted = false;
    for (const TCopyItem& item : items) {
      TSf2Riff* source = SourceDoc(item);
      if (!source || item.iType == nNone)
        continue;  // its bank is gone
      switch (item.iType) {
      case nSample:
        // The sample is copied with any stereo partner, into no instrument, with alwaysNew set.
        if (RSampleData sd = SampleOf(item.SD))
          pasted |= CopySamples(*doc, *source, {sd}, nullptr, true, nullptr) > 0;
        break;
      case nInstrument:
        if (RInstData inst = InstrumentOf(item.Inst)) {
          bool same = false;
          // Each pasted instrument overwrites lastInst. It steers the view only when single is
          // set.
          lastInst = CopyInstrumentReporting(*doc, inst, false, true, same);
          pasted |= lastInst != nullptr;
        }
        break;
      case nPreset: {
        RPresetData from = PresetOf(item.Prst);
        // A preset without layers is skipped.
        if (!from || from->Layers.empty())
          break;
        // Each layer's instrument: an identical one in this bank, or a copy.
        int bank = from->Bank, number = from->Preset;
        // 2 asks the user before moving to a free number when the source's bank and number are
        // taken.
        if (!PresetNumberFor(*doc, bank, number, 2))
          break;
        RPresetData preset = AddNewPreset(*doc, from->PresetName.str(), bank, number);
        if (!preset)
          break;
        PasteLayerData(from, preset, 0, 0);
        // Unlike CopyPreset there is no map here, so each layer's instrument is handled on its
        // own, even when two layers share one.
        for (int l = 1; l < from->numLayers(); ++l) {
          bool same = false;
          RInstData inst = from->Layers[static_cast<size_t>(l)].instData;
          // Within one bank the instrument is its own identical one.
          RInstData copy = !inst || source == doc ? inst : CopyInstrumentReporting(*doc, inst, true, true, same);
          const int layer = AddLayer(preset, copy);
          if (layer > 0)
            PasteLayerData(from, preset, l, layer);
        }
        lastPreset = preset;
        pasted = true;
        break;
      }
      case nSplit:
        // Index 0 is refused along with indices past the last split, so only zones from 1 on are
        // pasted.
        if (RInstData from = InstrumentOf(item.Inst); from && item.SLIndex > 0 && item.SLIndex < from->numSplits()) {
          // A split whose PasteSplit fails still counts as pasted when it has no sample. Otherwise
          // the user is told there is no sample to paste.
          if (PasteSplit(from, targetInst, item.SLIndex, true) || !from->SplitIGENs[static_cast<size_t>(item.SLIndex)].iSampleData)
            pasted = true;
          else
            UI().ShowMessage(mkError, texts::NoSampleToPaste);
          lastInst = targetInst;
        }
        break;
      case nLayer:
        if (RPresetData from = PresetOf(item.Prst); from && item.SLIndex > 0 && item.SLIndex < from->numLayers()) {
          bool same = false;
          RInstData inst = from->Layers[static_cast<size_t>(item.SLIndex)].instData;
          // A layer with an instrument gets that instrument through CopyInstrumentReporting into
          // the current bank before the layer is added to the target preset.
          RInstData copy = inst ? CopyInstrumentReporting(*doc, inst, false, true, same) : nullptr;
          const int layer = AddLayer(targetPreset, copy);
          if (layer > 0) {
            PasteLayerData(from, targetPreset, item.SLIndex, layer);
            pasted = true;
          }
          lastPreset = targetPreset;
        }
        break;
      default: break;
      }
    }
    // When nothing landed, the undo states added above are dropped and the held copy source is
    // released.
    if (!pasted) {
      for (int i = 0; i < states; ++i)
        DeleteUndo();
      FCopySource.reset();
      return;
    }
    doc->FChanged = true;
    // All roots are rebuilt. Revalidate then clears current records that no longer resolve, before
    // any navigation.
    BuildRoots(sfd, AllRoots);
    Revalidate();
    // Only a paste of a single item moves the view. An instrument or split goes to the instrument
    // page, and a preset or layer goes to the preset page.
    if (single == nInstrument || single == nSplit) {
      if (lastInst) {
        GotoInstrument(sfd, lastInst, false);
        ShowPage(dpInstrument);
      }
    } else if ((single == nPreset || single == nLayer) && lastPreset) {
      GotoPreset(sfd, lastPreset->Bank, lastPreset->Preset);
      ShowPage(dpPreset);
    }
    if (single != nNone)
      TreeClick();
    Sf2HasChanged(sfd);
    // The held copy source is released after every paste that reaches this point. The copy list
    // was already emptied by the swap.
    FCopySource.reset();
  });
}

// --- the two copy dialogs -------------------------------------------------------------------

void TEditorSession::CopyPastePresets()
{
  Command("Copy/paste Presets", [&] {
    PSoundFontData sfd = GetCurrSf2();
    TSf2Riff* doc = sfd->Sf2File.get();
    if (PoolActive || !doc)
      return;
    std::vector<TSf2Riff*> sources;
    // The held copy source, when there is one, is offered first. Then come the other loaded banks
    // in tab order. The current bank is never offered.
    if (FCopySource)
      sources.push_back(FCopySource.get());
    for (int i = 0; i < NumBankTabs; ++i)
      if (Slot(i).Sf2File && &Slot(i) != sfd)
        sources.push_back(Slot(i).Sf2File.get());
    if (sources.empty()) {
      UI().ShowMessage(mkInformation, texts::NoBanksToCopyFrom);
      return;
    }
    TCopyPresetsRequest request;
    std::vector<std::vector<RPresetData>> presets;
    for (TSf2Riff* source : sources) {
      request.Sources.push_back(source->FileName);
      std::vector<std::pair<std::string, RPresetData>> listed;
      source->ListPresets(listed, false);
      // stable_sort keeps ListPresets' order among labels CompareLabels rates equal.
      // request.Presets and presets are filled together, so a dialog index into one is the same
      // index into the other.
      std::stable_sort(listed.begin(), listed.end(),
                       [](const auto& a, const auto& b) { return CompareLabels(a.first, b.first) < 0; });
      request.Presets.emplace_back();
      presets.emplace_back();
      for (const auto& [label, preset] : listed) {
        request.Presets.back().push_back(label);
        presets.back().push_back(preset);
      }
    }
    PlayStop();
    // Without a UI, or when the dialog is cancelled, nothing changes.
    if (!SessionUI() || !SessionUI()->CopyPresetsDialog(request))
      return;
    // An out-of-range source or no checked preset ends with a notice and no undo state.
    if (request.Source < 0 || request.Source >= static_cast<int>(sources.size()) || request.Checked.empty()) {
      UI().ShowMessage(mkInformation, texts::NothingToDo);
      return;
    }
    TStructuralScope structural(*this);
    TBusyCursor busy;
    // A refused undo state stops the command before anything is copied.
    if (!AddUndo(sfd, UndoPastePreset))
      return;
    RPresetData last = nullptr;
    // Checked indices out of range are ignored. WhenInstrumentExists 0 means an identical
    // instrument in the target is reused.
    for (int index : request.Checked)
      if (index >= 0 && index < static_cast<int>(presets[static_cast<size_t>(request.Source)].size()))
        if (RPresetData made = CopyPreset(*doc, presets[static_cast<size_t>(request.Source)][static_cast<size_t>(index)],
                                          request.WhenPresetExists, request.WhenInstrumentExists == 0))
          last = made;
    // last is the last preset actually made. If none was made, the undo state is removed and the
    // held source is kept.
    if (!last) {
      DeleteUndo();
      return;
    }
    doc->FChanged = true;
    BuildRoots(sfd, AllRoots);
    // The view goes to the last preset made.
    GotoPreset(sfd, last->Bank, last->Preset);
    Sf2HasChanged(sfd);
    TreeClick();
    FCopySource.reset();
  });
}

void TEditorSession::CopyPasteSamples()
{
  Command("Copy/paste Samples", [&] {
    PSoundFontData sfd = GetCurrSf2();
    TSf2Riff* doc = sfd->Sf2File.get();
    if (PoolActive || !doc)
      return;
    // Loaded banks are counted across the bank tabs. Fewer than two leaves nothing to copy
    // between.
    int open = 0;
    for (int i = 0; i < NumBankTabs; ++i)
      open += Slot(i).Sf2File ? 1 : 0;
    if (open < 2) {
      UI().ShowMessage(mkError, texts::CopySamplesNeedsTwoBanks);
      return;
    }
    std::vector<TSplitSource> sources;
    TNewSplitsRequest request = SplitsRequest(true, sources);
    // The splits dialog is reused in a fixed samples-only mode, with the name field hidden and key
    // assignment off.
    request.Caption = texts::CopySamplesCaption;
    request.NameLabel = texts::CopySamplesOnly;
    request.NameVisible = false;
    request.Mode = TNewSplitsRequest::mdSamples;
    request.ModeFixed = true;
    request.AssignToKeysEnabled = false;
    PlayStop();
    if (!SessionUI() || !SessionUI()->NewSplitsDialog(request))
      return;
    // A source index out of range ends the command silently.
    if (request.Source < 0 || request.Source >= static_cast<int>(sources.size()))
      return;
    const TSplitSource& source = sources[static_cast<size_t>(request.Source)];
    // Checked indices out of range are ignored. An empty choice still adds the undo state, which
    // is dropped below because nothing is copied.
    std::vector<RSampleData> chosen;
    for (int index : request.Checked)
      if (index >= 0 && index < static_cast<int>(source.Samples.size()))
        chosen.push_back(source.Samples[static_cast<size_t>(index)]);
    TStructuralScope structural(*this);
    if (!AddUndo(sfd, UndoNewSamples))
      return;
    // alwaysNew is false here, unlike Paste, and no instrument receives splits.
    if (CopySamples(*doc, *source.Doc, chosen, nullptr, false, nullptr) == 0) {
      DeleteUndo();
      return;
    }
    doc->FChanged = true;
    // Only the sample node is rebuilt, not all roots.
    BuildSampleNode(sfd);
    Sf2HasChanged(sfd);
  });
}

}  // namespace zelto
