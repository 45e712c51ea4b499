// One bank slot of the main window: the open document, its tree and what was last selected in it.
#pragma once

#include "Sf2Riff.h"
#include "TreeData.h"

#include <memory>
#include <string>
#include <vector>

class QTreeView;

namespace zelto {

class TBankTreeModel;

struct TSoundFontData {
  std::unique_ptr<TSf2Riff> Sf2File;  // nil when the slot is empty
  QTreeView* twSoundFont = nullptr;   // not owned
  TBankTreeModel* Model = nullptr;    // not owned; owns the nodes
  TTreeData* SampleNode = nullptr;
  TTreeData* InstNode = nullptr;
  TTreeData* ProgNode = nullptr;
  std::vector<TTreeData*> NodeHistory;  // emptied whenever a root's children are rebuilt
  RSampleData SelSampleA = nullptr;
  RPresetData SelPresetDataA = nullptr;
  RInstData SelInstDataA = nullptr;
  std::string SnapShotFile;
  bool SnapShotSaved = false;
  bool SaveAs = false;
  int CurrTab = 0;
  bool LinksChecked = false;
  bool DupsRemoved = false;
  bool PurgeUnused = false;
};
using PSoundFontData = TSoundFontData*;

}  // namespace zelto
