// The node record every bank tree carries: its kind, its place and the records it stands for.
#pragma once

#include "Sf2Records.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace zelto {

// Node kinds; 1..8 occur in the bank trees, 9 and 10 in the folders tree.
enum TNodeType : uint8_t {
  nNone = 0,
  nSamples = 1,
  nInstruments = 2,
  nPresets = 3,
  nSample = 4,
  nInstrument = 5,
  nPreset = 6,
  nSplit = 7,
  nLayer = 8,
  nFolder = 9,
  nSf2File = 10,
};

// One tree node. The label is never stored: it is read from the records each time it is shown, so
// a renamed sample, instrument or preset shows its new name at once.
struct TTreeData {
  TNodeType iType = nNone;
  int32_t SLIndex = -1;  // sample index, split number or layer number; -1 for instruments and presets
  RSampleData SD = nullptr;
  RInstData Inst = nullptr;
  RPresetData Prst = nullptr;
  // The Uid of the record the node stands for (sample, instrument or preset), kept so that an old
  // node can be matched with a new one without reading a record that may be gone.
  uint64_t Uid = 0;

  TTreeData* Parent = nullptr;
  int Row = 0;  // position among the parent's children
  bool Expanded = false;
  std::vector<std::unique_ptr<TTreeData>> Children;

  // The label shown: root captions, record names, "%.3d:%.3d = %s" for presets, "Global" for zone 0.
  std::string iName() const;
  bool IsRoot() const { return iType >= nSamples && iType <= nPresets; }
  TTreeData* Child(int row) const;
  // Renumbers Row of the children after they were added or sorted.
  void NumberChildren();
};

// The label of a preset: bank and preset number zero-padded, " = ", the name.
std::string PresetLabel(const RPresetDataObj& preset);

// Two labels compared case-insensitively under the user's locale (<0, 0, >0).
int CompareLabels(const std::string& a, const std::string& b);

// Sort orders of a root's children: by the whole label, case-insensitively under the user's
// locale, or (presets) by the name after the ten characters of bank and preset number.
bool CompareByName(const TTreeData& a, const TTreeData& b);
bool CompareByPresetName(const TTreeData& a, const TTreeData& b);
// Sorts nodes by one of the orders above.
void SortNodes(std::vector<std::unique_ptr<TTreeData>>& nodes, bool byPresetName);

}  // namespace zelto
