// Drag and drop between and within the bank trees: what may be dragged, what a drop would do, and
// the drop itself (copies between banks, moves of splits and layers within their instrument or preset).
#include "SessionInternal.h"

#include "EditOps.h"
#include "SessionTexts.h"

#include <algorithm>

namespace zelto {
namespace {

// The instrument or preset a node belongs to (a zone's parent, or the node itself).
const TTreeData* Owner(const TTreeData* node)
{
  // For a split or layer this is its parent node; for any other node, and for null, the node
  // itself.
  return node && (node->iType == nSplit || node->iType == nLayer) ? node->Parent : node;
}

}  // namespace

// Only a node held by a tab with a bank can be dragged; root nodes and global zones (SLIndex 0 or
// less) cannot.
bool TEditorSession::CanDrag(int slot, const TTreeData* node) const
{
  if (slot < 0 || slot >= NumBankTabs || !node || !Slot(slot).Sf2File || !Slot(slot).Holds(node))
    return false;
  if (node->IsRoot())
    return false;
  return !((node->iType == nSplit || node->iType == nLayer) && node->SLIndex <= 0);
}

TDropAction TEditorSession::DropAction(int fromSlot, const TTreeData* source, int toSlot, const TTreeData* target,
                                       TDropMark mark, bool shift) const
{
  if (!CanDrag(fromSlot, source) || toSlot < 0 || toSlot >= NumBankTabs || !target || !Slot(toSlot).Sf2File ||
      !Slot(toSlot).Holds(target))
    return daNone;
  // Whole samples, instruments and presets are copied only to another tab, or within one tab when
  // shift is held.
  const bool sameTree = fromSlot == toSlot;
  switch (source->iType) {
  case nSample: return !sameTree || shift ? daCopySample : daNone;
  case nInstrument: return !sameTree || shift ? daCopyInstrument : daNone;
  case nPreset: return !sameTree || shift ? daCopyPreset : daNone;
  case nSplit:
  case nLayer: {
    const TNodeType parentKind = source->iType == nSplit ? nInstrument : nPreset;
    const TDropAction copy = source->iType == nSplit ? daCopySplit : daCopyLayer;
    const TDropAction move = source->iType == nSplit ? daMoveSplit : daMoveLayer;
    // A zone may be dropped on a node of its parent's kind or on another zone of its own kind.
    if (target->iType != parentKind && target->iType != source->iType)
      return daNone;
    // Dropping on another tab, or on a different instrument or preset, copies the zone.
    if (!sameTree || Owner(target) != source->Parent)
      return copy;
    // Within its own instrument or preset: a move, between zones only.
    if (shift || mark == dmOn || target == source || target->iType != source->iType)
      return daNone;
    // The global zone at index 0 keeps its place: only "below" it is a valid spot.
    if (target->SLIndex == 0 && mark != dmBelow)
      return daNone;
    // Zone 3 dropped below zone 2, or above zone 4, would land where it already is.
    if (mark == dmBelow && target->SLIndex == source->SLIndex - 1)
      return daNone;  // below its direct predecessor: where it is already
    if (mark == dmAbove && target->SLIndex == source->SLIndex + 1)
      return daNone;
    return move;
  }
  default: return daNone;
  }
}

// Moves one zone: the record is taken out at from and inserted at to, which is an index in the
// list after the removal.
void TEditorSession::MoveZone(RPresetData preset, RInstData inst, int from, int to)
{
  if (inst) {
    auto& zones = inst->SplitIGENs;
    RInstGenData zone = std::move(zones[static_cast<size_t>(from)]);
    zones.erase(zones.begin() + from);
    zones.insert(zones.begin() + to, std::move(zone));
    inst->IChanged = true;
  } else {
    auto& zones = preset->Layers;
    RPresetLayersData zone = std::move(zones[static_cast<size_t>(from)]);
    zones.erase(zones.begin() + from);
    zones.insert(zones.begin() + to, std::move(zone));
    preset->PChanged = true;
  }
}

bool TEditorSession::Drop(int fromSlot, TTreeData* source, int toSlot, TTreeData* target, TDropMark mark, bool shift)
{
  bool done = false;
  Command("Drop", [&] {
    const TDropAction action = DropAction(fromSlot, source, toSlot, target, mark, shift);
    if (action == daNone)
      return;
    PSoundFontData to = &Slot(toSlot);
    TSf2Riff& doc = *to->Sf2File;
    TSf2Riff& from = *Slot(fromSlot).Sf2File;
    TStructuralScope structural(*this);
    PlayStop();
    // The records the nodes stand for: the nodes go with the next rebuild.
    RSampleData sample = source->SD;
    RInstData inst = source->Inst;
    RPresetData preset = source->Prst;
    const int zone = source->SLIndex;
    const TTreeData* owner = Owner(target);
    if (!owner)
      return;
    RInstData targetInst = owner->Inst;
    RPresetData targetPreset = owner->Prst;
    auto undo = [&](TUndoActions a) { return AddUndo(to, a); };
    switch (action) {
    case daCopySample: {
      if (!undo(UndoNewSamples))
        return;
      RSampleData last = nullptr;
      // CopySamples reports zero when nothing was copied, and the undo state is dropped; last
      // receives the sample to select.
      if (CopySamples(doc, from, {sample}, nullptr, true, &last) == 0) {
        DeleteUndo();
        return;
      }
      BuildSampleNode(to);
      GotoSample(to, last, false, true);
      break;
    }
    case daCopyInstrument: {
      if (!undo(UndoPasteInstr))
        return;
      bool same = false;
      RInstData copy = zelto::CopyInstrument(doc, inst, true, true, same);
      BuildRoots(to, AllRoots);
      GotoInstrument(to, copy, false);
      GotoInstruSplit(to, 0);
      break;
    }
    case daCopyPreset: {
      if (!undo(UndoPastePreset))
        return;
      RPresetData copy = CopyPreset(doc, preset, 2, true);
      if (!copy) {
        DeleteUndo();
        return;
      }
      BuildRoots(to, AllRoots);
      GotoPreset(to, copy->Bank, copy->Preset);
      break;
    }
    case daCopySplit: {
      SetCurrentInstrument(targetInst, to);
      // A split from another bank brings its sample: the state covers the samples as well.
      if (!undo(&from == &doc ? UndoEditInstr : UndoPasteInstr))
        return;
      // A failed paste is an error only when the dragged split has a sample.
      if (!PasteSplit(inst, targetInst, zone, true) && inst->SplitIGENs[static_cast<size_t>(zone)].iSampleData) {
        DeleteUndo();
        UI().ShowMessage(mkError, texts::NoSampleToPaste);
        return;
      }
      BuildRoots(to, AllRoots);
      GotoInstrument(to, targetInst, false);
      GotoInstruSplit(to, targetInst->numSplits() - 1);
      break;
    }
    case daCopyLayer: {
      // The layer's instrument is copied as a new one: the state covers instruments and samples too.
      SetCurrentPreset(targetPreset, to);
      if (!undo(UndoPastePreset))
        return;
      RInstData layerInst = preset->Layers[static_cast<size_t>(zone)].instData;
      bool same = false;
      RInstData copy = layerInst ? CopyInstrumentReporting(doc, layerInst, false, true, same) : nullptr;
      const int layer = AddLayer(targetPreset, copy);
      // A layer index of 0 or less means no layer was added.
      if (layer <= 0) {
        DeleteUndo();
        return;
      }
      PasteLayerData(preset, targetPreset, zone, layer);
      BuildRoots(to, AllRoots);
      GotoPreset(to, targetPreset->Bank, targetPreset->Preset);
      GotoPresetLayer(to, layer);
      break;
    }
    case daMoveSplit:
    case daMoveLayer: {
      const bool split = action == daMoveSplit;
      const int count = split ? inst->numSplits() : preset->numLayers();
      int s = zone, t = target->SLIndex;
      // Below a zone before it: after that zone; above a zone after it: before that zone.
      if (t < s && mark == dmBelow)
        ++t;
      if (t > s && mark == dmAbove)
        --t;
      // Both indexes are clamped to the existing zones.
      s = std::clamp(s, 0, count - 1);
      t = std::clamp(t, 0, count - 1);
      if (split)
        SetCurrentInstrument(inst, to);
      else
        SetCurrentPreset(preset, to);
      // A move to the same index leaves before any undo state is taken.
      if (s == t || !undo(split ? UndoEditInstr : UndoEditPreset))
        return;
      MoveZone(split ? nullptr : preset, split ? inst : nullptr, s, t);
      BuildRoots(to, split ? RootBit(riInstruments) : RootBit(riPresets));
      if (split) {
        GotoInstrument(to, inst, false);
        GotoInstruSplit(to, t);
      } else {
        GotoPreset(to, preset->Bank, preset->Preset);
        GotoPresetLayer(to, t);
      }
      break;
    }
    case daNone: return;
    }
    doc.FChanged = true;
    Revalidate();
    // The tab that received the drop becomes the active one.
    if (toSlot != FCurrentSlot)
      ActivateSlot(toSlot);
    Sf2HasChanged(to);
    done = true;
  });
  return done;
}

}  // namespace zelto
