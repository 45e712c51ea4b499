// The modulator editor without its window: the instrument page edits a split of the current
// instrument, the layer dialog a layer of the current preset. One modulator at a time sits in the
// controls; Add and Update write it with one undo state each, Delete removes the current one. [UI]
#pragma once

#include "ModulatorLists.h"

namespace zelto {

class TEditorSession;

enum class TModZone { Split, Layer };

class TModulatorEditor {
public:
  TModulatorEditor(TEditorSession& session, TModZone zone);

  // Loads the list of a split (or layer) and its current modulator.
  void ShowZone(int zone);
  int Zone() const { return FZone; }
  // The zone's modulators; nullptr when the zone does not exist.
  const TCCModulatorArray* List() const;

  // The controls.
  int TargetItem() const { return FTarget; }
  int Source1Item() const { return FSource1; }
  int Source2Item() const { return FSource2; }
  int Amount() const { return FAmount; }
  const TCCModulator& ModRec() const { return FModRec; }
  const std::vector<TModListItem>& Targets() const { return ModTargetItems(FZoneKind == TModZone::Split); }
  int AmountMin() const { return FZoneKind == TModZone::Split ? -32768 : -12000; }
  int AmountMax() const { return FZoneKind == TModZone::Split ? 32767 : 12000; }

  // Edits of the controls by the user.
  void SelectTarget(int item);
  void SelectSource(int which, int item);  // which: 1 primary, 2 secondary
  void SetAmount(int amount);
  void SetCurve(int which, uint8_t curve);
  // Makes another modulator of the list the current one (the caller asks the save question first).
  void ChooseModulator(int index);

  // The buttons.
  bool Add();
  bool Update();
  bool Delete();

  // What the window shows.
  int ModIx() const { return FModIx; }
  bool HasChanged() const { return FChanged; }
  const std::string& Status() const { return FStatus; }
  bool CanAdd() const { return FCanAdd; }
  bool CanUpdate() const { return FCanUpdate; }
  bool CanDelete() const { return FCanDelete; }
  bool WarningEnabled() const;
  // The curve buttons' captions ("NONE" without a current modulator) and curve codes (-1: no picture).
  std::string CurveCaption(int which) const;
  int CurvePicture(int which) const;
  // "Save changes to current modulator?" is due before moving away.
  bool SaveQuestionDue() const;
  // Yes to the save question: the controls are written over the current modulator.
  bool SaveCurrent();

  // The default-modulator dialog: whether row may be copied into the split, and the copy.
  bool CanCopyDefault(int row) const;
  bool CopyDefault(int row, bool nullCopy);

private:
  TEditorSession& S;
  TModZone FZoneKind;
  int FZone = -1;
  int FModIx = -1;
  TCCModulator FModRec;
  bool FChanged = false, FBlank = true;
  int FTarget = -1, FSource1 = -1, FSource2 = -1, FAmount = 0;
  std::string FStatus;
  bool FCanAdd = false, FCanUpdate = false, FCanDelete = false;

  TCCModulatorArray* MutableList() const;
  void LoadModulator();
  void Rebuild();
  void RunStatus();
  bool Write();
};

}  // namespace zelto
