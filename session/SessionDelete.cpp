// Delete: the selected presets, the instruments and samples nothing uses, or one split or layer.
#include "SessionInternal.h"

#include "EditOps.h"
#include "SessionTexts.h"

#include <algorithm>

namespace zelto {

void TEditorSession::Delete()
{
  Command("Delete", [&] {
    PSoundFontData sfd = GetCurrSf2();
    TSf2Riff* doc = sfd->Sf2File.get();
    if (PoolActive || !doc)
      return;
    if (sfd->Selected.empty() && !sfd->Focused) {
      UI().ShowMessage(mkError, texts::NothingSelected);
      return;
    }
    // Selected nodes are split by the root they sit under, so one Delete can remove presets,
    // instruments and samples together.
    std::vector<TTreeData*> presets = SelectedUnder(*sfd, sfd->ProgNode);
    std::vector<TTreeData*> insts = SelectedUnder(*sfd, sfd->InstNode);
    std::vector<TTreeData*> samples = SelectedUnder(*sfd, sfd->SampleNode);
    // What is still used stays, and the user is told once.
    const size_t instCount = insts.size(), sampleCount = samples.size();
    // An instrument is dropped from the list when InstrumentInUse reports a use, and a sample when
    // SampleInUse does.
    std::erase_if(insts, [&](TTreeData* n) { return doc->InstrumentInUse(n->Inst); });
    std::erase_if(samples, [&](TTreeData* n) { return doc->SampleInUse(n->SD); });
    if (insts.size() != instCount)
      UI().ShowMessage(mkInformation, texts::InstrumentsInUse);
    if (samples.size() != sampleCount)
      UI().ShowMessage(mkInformation, texts::SamplesInUse);
    const TTreeData* focused = sfd->Focused;
    // A single split or layer is deleted only when nothing else is left to delete and the focused
    // node is such a zone.
    const bool zone = presets.empty() && insts.empty() && samples.empty() && focused &&
                      (focused->iType == nSplit || focused->iType == nLayer);
    if (presets.empty() && insts.empty() && samples.empty() && !zone)
      return;
    TStructuralScope structural(*this);
    PlayStop();
    unsigned roots = 0;
    int zoneNumber = -1;
    RInstData zoneInst = nullptr;
    RPresetData zonePreset = nullptr;
    if (!presets.empty()) {
      AddUndo(sfd, UndoDelPreset);
      // The preset before the first one deleted becomes the current one.
      RPresetData previous = nullptr, next = nullptr;
      // Walks the presets in tree order: previous follows the last unselected one, and next takes
      // its value at the first selected preset, so it stays null when the first preset is among
      // those deleted.
      for (const auto& child : sfd->ProgNode->Children) {
        if (std::find(presets.begin(), presets.end(), child.get()) == presets.end())
          previous = child->Prst;
        else if (!next)
          next = previous;
      }
      for (TTreeData* node : presets)
        DeletePreset(node->Prst);
      SetCurrentPreset(next, sfd);
      roots |= RootBit(riPresets);
      if (!FPurgeNoteYesToAll && UI().Ask(mkInformation, texts::PurgeNote, mbOK | mbYesToAll) == mrYesToAll)
        FPurgeNoteYesToAll = true;
    }
    if (!insts.empty()) {
      AddUndo(sfd, UndoDelInstr);
      for (TTreeData* node : insts)
        DeleteInstrument(node->Inst, false);
      // After the deletes the instrument list is packed and renumbered.
      PackInstruments(*doc);
      RenumberInstruments(*doc);
      roots |= RootBit(riInstruments);
    }
    if (!samples.empty()) {
      AddUndo(sfd, UndoDelSample);
      for (TTreeData* node : samples)
        DeleteSample(*doc, node->SD, true);
      roots |= RootBit(riSamples);
    }
    if (zone && focused->iType == nSplit) {
      // SLIndex 0 is the global zone, which is never deleted; the message is shown and the command
      // ends.
      if (focused->SLIndex <= 0) {
        UI().ShowMessage(mkInformation, texts::GlobalSplitStays);
        return;
      }
      zoneInst = focused->Inst;
      zoneNumber = focused->SLIndex;
      SetCurrentInstrument(zoneInst, sfd);
      AddUndo(sfd, UndoEditInstr);
      // A stale index beyond the instrument's splits erases nothing.
      if (zoneNumber < zoneInst->numSplits()) {
        zoneInst->SplitIGENs.erase(zoneInst->SplitIGENs.begin() + zoneNumber);
        zoneInst->IChanged = true;
      }
      roots |= RootBit(riInstruments);
    } else if (zone) {
      if (focused->SLIndex <= 0) {
        UI().ShowMessage(mkInformation, texts::GlobalLayerStays);
        return;
      }
      zonePreset = focused->Prst;
      zoneNumber = focused->SLIndex;
      SetCurrentPreset(zonePreset, sfd);
      AddUndo(sfd, UndoEditPreset);
      DeleteLayer(zonePreset, zoneNumber);
      roots |= RootBit(riPresets);
    }
    doc->FChanged = true;
    // Layers name instruments and splits name samples: their roots follow.
    if (roots & (RootBit(riInstruments) | RootBit(riSamples)))
      roots |= RootBit(riPresets) | RootBit(riInstruments);
    BuildRoots(sfd, roots);
    Revalidate();
    if (zoneInst) {
      GotoInstrument(sfd, zoneInst, false);
      // The selection moves to the split now at the deleted position, or to the last one: deleting
      // split 3 of 4 leaves splits 0 to 2, so min(3, 2) selects split 2.
      GotoInstruSplit(sfd, std::min(zoneNumber, zoneInst->numSplits() - 1));
    } else if (!presets.empty() || zonePreset) {
      RPresetData p = zonePreset ? zonePreset : CurrentPresetData();
      // If no preset is current after the deletes, the first remaining preset is selected.
      if (!p && !sfd->ProgNode->Children.empty())
        p = sfd->ProgNode->Children.front()->Prst;
      if (p) {
        GotoPreset(sfd, p->Bank, p->Preset);
        if (zonePreset)
          GotoPresetLayer(sfd, std::min(zoneNumber, zonePreset->numLayers() - 1));
      }
    }
    Sf2HasChanged(sfd);
  });
}

}  // namespace zelto
