// Undo states: deep copies of the part of a bank a command may change, put back on undo.
#pragma once

#include "Sf2Riff.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace zelto {

enum TUndoActions : uint8_t {
  UndoAll = 0,
  UndoPastePreset = 1,
  UndoNewPreset = 2,
  UndoPasteInstr = 3,
  UndoNewInstr = 4,
  UndoNewSamples = 5,
  UndoDelPreset = 6,
  UndoDelInstr = 7,
  UndoDelSample = 8,
  UndoPurgeUnused = 9,
  UndoEditInfo = 10,
  UndoEditPreset = 11,
  UndoEditInstr = 12,
  UndoEditSamples = 13,
  UndoEditSample = 14,
  UndoEditSplit = 15,
  UndoEditLayer = 16,
  UndoEditAllInstr = 17,
  UndoEditAllPresets = 18,
  // The frames of the selected sample and its stereo partner, with every instrument (tools that cut or
  // stretch audio move the address offsets of the splits that play it).
  UndoEditWaves = 19,
  // The frames of every sample, with every instrument (tools run over the whole bank).
  UndoEditAllWaves = 20,
  // Every instrument with every sample header: the split arrangement writes key ranges and the
  // samples' root keys and corrections.
  UndoEditSplitsAndRoots = 21,
};

struct TSf2UndoRecord {
  TUndoActions UndoAction = UndoAll;
  std::string ISNG, INAM, ICOP, ICRD, ICMT, IENG;
  sfVersion ifil;
  int32_t numPresets = 0;  // for a selected preset: its list index
  int32_t numInsts = 0;    // for a selected instrument: its list index
  std::vector<std::unique_ptr<RPresetDataObj>> UPresets;
  std::vector<std::unique_ptr<RInstDataObj>> UInsts;
  std::vector<std::unique_ptr<RSampleData0bj>> UAllSamples;
  int64_t SampleChunkSize = 0;
  uint32_t SampleFPos = 0;
  // What every zone of the bank referred to when the state was taken (record Uids, 0 for none), so
  // that undo links zones again even after lists were packed and renumbered meanwhile.
  std::vector<std::vector<uint64_t>> LayerLinks;  // [preset][layer] -> instrument
  std::vector<std::vector<uint64_t>> SplitLinks;  // [instrument][split] -> sample
  uint64_t SelectedPartnerUid = 0;               // the selected sample's stereo partner
  std::vector<std::unique_ptr<RSampleData0bj>> UWaves;  // samples with their frames (UndoEdit*Waves)
  // What could be redone when this state was taken; it comes back if the state is dropped unused.
  std::vector<std::unique_ptr<TSf2UndoRecord>> RedoBefore;
};

// Pushes a state of the given kind; false (nothing pushed) when it needs a selection that is not there.
// A new state forgets every state that could be redone. [UI]
bool SaveUndoState(TSf2Riff& bank, TUndoActions action);
// Pops the newest state and puts it back; the bank as it was before becomes the newest state to redo.
// Nothing on an empty stack. [UI]
void RestoreUndoState(TSf2Riff& bank);
// The reverse: pops the newest state to redo and puts it back, keeping the bank as it was as the
// newest undo state. [UI]
void RestoreRedoState(TSf2Riff& bank);
// Pops the newest state without putting it back (the command that took it changed nothing): what
// could be redone before it can be again. [UI]
void DropUndoState(TSf2Riff& bank);

}  // namespace zelto
