/*
 * Edits one modulator of one zone: FZoneKind chooses splits or layers, FZone the zone index, and
 * FModIx the position in that zone's list, or -1 for a modulator not in it. The control indexes
 * FTarget, FSource1, FSource2 and FAmount feed Rebuild, which packs them into the working record
 * FModRec. RunStatus then looks that record up in the list and sets the status text and the Add,
 * Update and Delete flags. Write stores FModRec in one session edit, appending or replacing at
 * FModIx, and keeps the zone's modulator count equal to the list size. ShowZone has to set FZone
 * before the other edits mean anything.
 */
#include "ModulatorEditor.h"

#include "EditorSession.h"
#include "GenCatalogue.h"
#include "ModulatorTexts.h"
#include "UndoStates.h"

#include <algorithm>

namespace zelto {

TModulatorEditor::TModulatorEditor(TEditorSession& session, TModZone zone) : S(session), FZoneKind(zone) {}

// The list is looked up again on each call, so it follows changes of the current instrument or
// preset; it is null for a zone out of range.
TCCModulatorArray* TModulatorEditor::MutableList() const
{
  if (FZoneKind == TModZone::Split) {
    RInstData inst = S.CurrentInstrumentData();
    if (!inst || FZone < 0 || FZone >= inst->numSplits())
      return nullptr;
    return &inst->SplitIGENs[static_cast<size_t>(FZone)].CCModulatorArray;
  }
  RPresetData preset = S.CurrentPresetData();
  if (!preset || FZone < 0 || FZone >= preset->numLayers())
    return nullptr;
  return &preset->Layers[static_cast<size_t>(FZone)].CCModulatorArray;
}

const TCCModulatorArray* TModulatorEditor::List() const
{
  return MutableList();
}

// A missing or empty list resets every control to zero, disables every button and shows the empty
// text. Otherwise FModIx is kept when it still fits, else reset to 0.
void TModulatorEditor::ShowZone(int zone)
{
  FZone = zone;
  FCanAdd = FCanDelete = false;
  const TCCModulatorArray* list = List();
  if (!list || list->empty()) {
    FModIx = -1;
    FModRec = {};
    FBlank = false;
    FCanUpdate = false;
    FAmount = 0;
    FSource1 = FSource2 = 0;
    FTarget = 0;
    FChanged = false;
    FStatus = modtexts::ListEmpty;
    return;
  }
  if (FModIx < 0 || FModIx >= static_cast<int>(list->size()))
    FModIx = 0;
  LoadModulator();
  FCanDelete = true;
}

// FModIx -1 gives a blank record with the controls at -1; an index beyond the list leaves
// everything unchanged.
void TModulatorEditor::LoadModulator()
{
  const TCCModulatorArray* list = List();
  if (FModIx == -1 || !list) {
    FBlank = true;
    FTarget = FSource1 = FSource2 = -1;
    FAmount = 0;
    FCanUpdate = false;
    return;
  }
  if (FModIx >= static_cast<int>(list->size()))
    return;
  FBlank = false;
  FModRec = (*list)[static_cast<size_t>(FModIx)];
  // A target outside the list leaves the selection as it was.
  if (const int t = TargetItemOf(FModRec.GenOp, FZoneKind == TModZone::Split); t >= 0)
    FTarget = t;
  FSource1 = GetController(ModSourceItems(), FModRec.Source1);
  FSource2 = GetController(ModSourceItems(), FModRec.Source2);
  FAmount = FModRec.Amount;
  FChanged = false;
  // RunStatus may move FModIx to the first list entry equal to the loaded record.
  RunStatus();
}

// Nothing is packed without a target, and a source still at -1 keeps the record's code. The curves
// are not set here because SetCurve writes them into FModRec directly.
void TModulatorEditor::Rebuild()
{
  if (FTarget < 0)
    return;
  const auto& sources = ModSourceItems();
  FModRec.Amount = static_cast<int16_t>(FAmount);
  FModRec.GenOp = static_cast<uint8_t>(Targets()[static_cast<size_t>(FTarget)].Value);
  if (FSource1 >= 0)
    FModRec.Source1 = static_cast<uint8_t>(sources[static_cast<size_t>(FSource1)].Value);
  if (FSource2 >= 0)
    FModRec.Source2 = static_cast<uint8_t>(sources[static_cast<size_t>(FSource2)].Value);
}

// A found match becomes current, so setting the fields to an existing modulator's values selects
// that modulator. Update stays enabled while FModIx >= 0 even if the record no longer matches; Add
// is enabled only when the record is absent, and Delete only when it is present.
void TModulatorEditor::RunStatus()
{
  const TCCModulatorArray* list = List();
  if (!list) {
    FModIx = -1;
    FCanAdd = FCanUpdate = FCanDelete = false;
    return;
  }
  TCCModulator probe = FModRec;
  const int found = GetIMOD(*list, probe, -1);
  FStatus = ModulatorStatusText(found >= 0, IsDefaultModulator(FModRec));
  if (found >= 0)
    FModIx = found;
  FCanUpdate = FModIx >= 0;
  FCanAdd = found < 0;
  FCanDelete = found >= 0;
}

void TModulatorEditor::SelectTarget(int item)
{
  if (item < 0 || item >= static_cast<int>(Targets().size()) || !List())
    return;
  // FTarget keeps the resolved item, which may differ from the clicked one depending on the zone
  // kind.
  FTarget = ResolveTargetItem(item, FZoneKind == TModZone::Split);
  FChanged = true;
  Rebuild();
  RunStatus();
}

void TModulatorEditor::SelectSource(int which, int item)
{
  if (item < 0 || item >= static_cast<int>(ModSourceItems().size()))
    return;
  (which == 1 ? FSource1 : FSource2) = ResolveSourceItem(item);
  // Choosing source 1 with a target set goes through SelectTarget again, which re-resolves the
  // target, rebuilds and updates the status.
  if (which == 1 && FTarget >= 0)
    return SelectTarget(FTarget);
  FChanged = true;
  Rebuild();
  RunStatus();
}

void TModulatorEditor::SetAmount(int amount)
{
  // Out-of-range amounts are clamped instead of rejected.
  FAmount = std::clamp(amount, AmountMin(), AmountMax());
  FChanged = true;
  Rebuild();
  RunStatus();
}

// Only the low four bits of the curve code are kept. A real change clears FBlank so the captions
// show the curve.
void TModulatorEditor::SetCurve(int which, uint8_t curve)
{
  uint8_t& code = which == 1 ? FModRec.Curve1 : FModRec.Curve2;
  if (code != (curve & 15)) {
    code = curve & 15;
    FChanged = true;
    FBlank = false;
  }
  RunStatus();
}

void TModulatorEditor::ChooseModulator(int index)
{
  const TCCModulatorArray* list = List();
  if (!list || index < 0 || index >= static_cast<int>(list->size()))
    return;
  FModIx = index;
  LoadModulator();
}

bool TModulatorEditor::Write()
{
  // Without a target or a list, nothing is written.
  if (FTarget < 0 || !List())
    return false;
  // The global layer carries no modulators of its own in this editor.
  if (FZoneKind == TModZone::Layer && FZone == 0)
    return false;
  Rebuild();
  const TCCModulator rec = FModRec;
  int at = FModIx;
  // rec and at are copies made before the edit. The lambda fetches the list again, appends when at
  // is -1 and then points at at the new last entry, and fails when at lies beyond the list.
  const bool ok = S.Edit(FZoneKind == TModZone::Split ? UndoEditSplit : UndoEditLayer, 0, [&](TSf2Riff&) {
    TCCModulatorArray* list = MutableList();
    if (!list || at >= static_cast<int>(list->size()))
      return false;
    if (at < 0) {
      list->push_back(rec);
      at = static_cast<int>(list->size()) - 1;
    } else {
      (*list)[static_cast<size_t>(at)] = rec;
    }
    if (FZoneKind == TModZone::Split) {
      RInstData inst = S.CurrentInstrumentData();
      inst->SplitIGENs[static_cast<size_t>(FZone)].numIMODS = static_cast<uint16_t>(list->size());
      inst->IChanged = true;
    } else {
      RPresetData preset = S.CurrentPresetData();
      preset->Layers[static_cast<size_t>(FZone)].numPMods = static_cast<uint16_t>(list->size());
      preset->PChanged = true;
    }
    return true;
  });
  // On failure FModIx and FChanged stay as they were.
  if (!ok)
    return false;
  FModIx = at;
  FChanged = false;
  return true;
}

bool TModulatorEditor::Add()
{
  // FModIx -1 makes Write append instead of replace.
  FModIx = -1;
  if (!Write()) {
    // Nothing written: no current modulator.
    RunStatus();
    return false;
  }
  RunStatus();
  return true;
}

bool TModulatorEditor::Update()
{
  // Update needs a current modulator; without one it returns false without writing.
  if (FModIx < 0)
    return false;
  const bool ok = Write();
  RunStatus();
  return ok;
}

bool TModulatorEditor::SaveCurrent()
{
  // Writes only when the current modulator exists in the list and the controls were changed.
  return SaveQuestionDue() && Write();
}

bool TModulatorEditor::SaveQuestionDue() const
{
  const TCCModulatorArray* list = List();
  return list && FModIx >= 0 && FModIx < static_cast<int>(list->size()) && FChanged;
}

bool TModulatorEditor::Delete()
{
  const TCCModulatorArray* list = List();
  if (!list || FModIx < 0 || FModIx >= static_cast<int>(list->size()))
    return false;
  // at is fixed before the edit. After a deletion the cursor steps back one entry, with 0 staying
  // 0, and ShowZone reloads it or resets when the list is now empty.
  const int at = FModIx;
  // Unlike a plain removal, a deletion can be undone like every other change of the zone.
  const bool ok = S.Edit(FZoneKind == TModZone::Split ? UndoEditSplit : UndoEditLayer, 0, [&](TSf2Riff&) {
    TCCModulatorArray* l = MutableList();
    if (!l || !DelModulator(*l, at))
      return false;
    if (FZoneKind == TModZone::Split) {
      RInstData inst = S.CurrentInstrumentData();
      inst->SplitIGENs[static_cast<size_t>(FZone)].numIMODS = static_cast<uint16_t>(l->size());
      inst->IChanged = true;
    } else {
      RPresetData preset = S.CurrentPresetData();
      preset->Layers[static_cast<size_t>(FZone)].numPMods = static_cast<uint16_t>(l->size());
      preset->PChanged = true;
    }
    return true;
  });
  if (!ok)
    return false;
  if (FModIx > 0)
    --FModIx;
  ShowZone(FZone);
  return true;
}

bool TModulatorEditor::WarningEnabled() const
{
  // Applies to split zones only, with a target item beyond NotRealTimeItem.
  return FZoneKind == TModZone::Split && FTarget >= 0 && IsNonRealTimeTarget(Targets()[static_cast<size_t>(FTarget)].Value) &&
         FTarget > NotRealTimeItem();
}

std::string TModulatorEditor::CurveCaption(int which) const
{
  // A blank record shows the "none" caption and picture -1 instead of its curve codes.
  return FBlank ? modtexts::CurveNone : CurveName(which == 1 ? FModRec.Curve1 : FModRec.Curve2);
}

int TModulatorEditor::CurvePicture(int which) const
{
  return FBlank ? -1 : (which == 1 ? FModRec.Curve1 : FModRec.Curve2);
}

// A default row can be copied only into a split zone and only while that default modulator is not
// yet in the list.
bool TModulatorEditor::CanCopyDefault(int row) const
{
  const TCCModulatorArray* list = List();
  if (FZoneKind != TModZone::Split || !list || row < 0 || row >= NumDefaultModRows)
    return false;
  TCCModulator mod = DefaultModRows[static_cast<size_t>(row)].Mod;
  return GetIMOD(*list, mod, -1) < 0;
}

// The default row is loaded into the record and the controls; with nullCopy the amount is 0, and
// Rebuild inside Write stores it. Add then appends it as a new entry.
bool TModulatorEditor::CopyDefault(int row, bool nullCopy)
{
  if (!CanCopyDefault(row))
    return false;
  FModRec = DefaultModRows[static_cast<size_t>(row)].Mod;
  FBlank = false;
  FSource1 = GetController(ModSourceItems(), FModRec.Source1);
  FSource2 = GetController(ModSourceItems(), FModRec.Source2);
  FTarget = TargetItemOf(FModRec.GenOp, true);
  FAmount = nullCopy ? 0 : FModRec.Amount;
  FCanUpdate = false;
  return Add();
}

}  // namespace zelto
