// One bank slot of the editor: the open document, its tree and what was last selected in it.
#pragma once

#include "RecordRef.h"
#include "Sf2Riff.h"
#include "TreeData.h"

#include <memory>
#include <string>
#include <vector>

namespace zelto {

constexpr int NumBankTabs = 4;  // slots 0..3 are the bank tabs
constexpr int PreviewSlot = 4;  // slot 4 belongs to the folders pane
constexpr int NumSlots = 5;

struct TSoundFontData {
  TSoundFontData();

  std::unique_ptr<TSf2Riff> Sf2File;  // nil when the slot is empty
  // The three roots; their children are rebuilt from the document and own their nodes.
  TTreeData* SampleNode = nullptr;
  TTreeData* InstNode = nullptr;
  TTreeData* ProgNode = nullptr;
  // Nodes of this tree, newest last; emptied whenever a root's children are rebuilt, so it never
  // names a node that is gone.
  std::vector<TTreeData*> NodeHistory;
  // What was last selected in this slot, by identity.
  TRecordRef SelSampleA;
  TRecordRef SelPresetDataA;
  TRecordRef SelInstDataA;
  std::string SnapShotFile;
  bool SnapShotSaved = false;
  bool SaveAs = false;
  int CurrTab = 0;
  bool LinksChecked = false;
  bool DupsRemoved = false;
  bool PurgeUnused = false;
  // The tree's focused node (a root, or a node under one); nullptr for none.
  TTreeData* Focused = nullptr;
  // The nodes selected (several with Ctrl or Shift); emptied with the nodes.
  std::vector<TTreeData*> Selected;

  TTreeData* Root(int i) const { return FRoots[i].get(); }
  // The root a node of this tree lies under (itself for a root). Reads the node: only for nodes
  // known to be in the tree.
  int RootIndexOf(const TTreeData* node) const;
  // Whether a node is in this tree now, by its address alone (a node that is gone is never read).
  bool Holds(const TTreeData* node) const;

private:
  std::unique_ptr<TTreeData> FRoots[3];
};
using PSoundFontData = TSoundFontData*;

// The roots by index, as the editor rebuilds them.
enum TRootIndex { riSamples = 0, riInstruments = 1, riPresets = 2 };
constexpr unsigned RootBit(TRootIndex r) { return 1u << r; }
constexpr unsigned AllRoots = 7;

}  // namespace zelto
