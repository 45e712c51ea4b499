/*
 * Edits the key ranges and root keys of the focused instrument's splits, one arrangement entry
 * (text, split index) at a time, with FCurrent as the cursor into FEntries. Select copies the
 * split's generators and its sample's key into the public control fields. The Set, Draw and
 * Suggest methods change only those fields, and the Save methods write them back through the
 * generator operations. Open must run first: it fetches the entries and takes the one undo state
 * that every later write joins, and Close drops that state when Wrote was never reached.
 * FSaveEnabled marks control edits that are not yet written, and FSortEnabled marks root key
 * writes that leave the order stale.
 */
#include "KeyRegionEditor.h"

#include "EditOps.h"
#include "EditorSession.h"
#include "GenCatalogue.h"
#include "KeyRegionTexts.h"
#include "PitchAnalysis.h"
#include "SessionUI.h"
#include "UndoStates.h"

#include <algorithm>

namespace zelto {

// Only a reference to the session is kept, so the session must outlive the editor.
TKeyRegionEditor::TKeyRegionEditor(TEditorSession& session) : S(session) {}

RInstData TKeyRegionEditor::Inst() const
{
  return S.CurrentInstrumentData();
}

// FCurrent starts at -1, so this gives -1 before Open and whenever the cursor is outside the
// entries; otherwise it gives the split index held in the entry's second member.
int TKeyRegionEditor::SplitIndex() const
{
  return FCurrent >= 0 && FCurrent < static_cast<int>(FEntries.size()) ? FEntries[static_cast<size_t>(FCurrent)].second
                                                                         : -1;
}

// Null when the instrument, the split index or the split's sample is missing; every write path
// checks this before touching headers.
RSampleData TKeyRegionEditor::Sample() const
{
  RInstData inst = Inst();
  const int split = SplitIndex();
  return inst && split >= 0 && split < inst->numSplits() ? inst->SplitIGENs[static_cast<size_t>(split)].iSampleData
                                                         : nullptr;
}

// An empty entry list returns false before any undo state is taken. The span is reset before Sort,
// so Sort's widening starts fresh. Sort loads entry 0 and clears FSortEnabled, which is then set
// again so the sort button starts enabled.
bool TKeyRegionEditor::Open()
{
  FEntries = S.ArrangeSplits();
  if (FEntries.empty() || !S.AddUndo(nullptr, UndoEditSplitsAndRoots))
    return false;
  FOpen = true;
  FWrote = false;
  FWholeLo = FWholeHi = 0;
  FSaveEnabled = false;
  Sort();
  FSortEnabled = true;
  return true;
}

// The zone view is told of the change even when the dialog was not open.
void TKeyRegionEditor::Close()
{
  if (FOpen && !FWrote)
    S.DeleteUndo();
  FOpen = false;
  S.ZoneViewChanged();
}

// Every write path ends here; FWrote is what makes Close keep the undo state instead of deleting
// it.
void TKeyRegionEditor::Wrote()
{
  FWrote = true;
  if (RInstData inst = Inst())
    inst->IChanged = true;
  S.BankEditedInPlace();
}

// The pair 0..0 counts as "nothing yet": the first call takes its range as it is and later calls
// only grow it, e.g. Widen(40,50) then Widen(30,45) gives 30..50.
void TKeyRegionEditor::Widen(int lo, int hi)
{
  if (FWholeLo == 0 && FWholeHi == 0) {
    FWholeLo = lo;
    FWholeHi = hi;
  } else {
    FWholeLo = std::min(FWholeLo, lo);
    FWholeHi = std::max(FWholeHi, hi);
  }
}

// An out-of-range index is ignored. When the sample is missing, the cursor has already moved but
// the controls keep the previous entry's values.
void TKeyRegionEditor::Select(int i)
{
  if (i < 0 || i >= static_cast<int>(FEntries.size()))
    return;
  FCurrent = i;
  FSaveEnabled = false;
  RInstData inst = Inst();
  RSampleData sd = Sample();
  if (!inst || !sd) {
    UI().ShowMessage(mkError, keyregiontexts::NoSampleLoading);
    return;
  }
  const RInstGenData& split = inst->SplitIGENs[static_cast<size_t>(SplitIndex())];
  const sfInstGenListX& root = split.igens[genOverridingRootKey];
  // SplitRoot -1 means no override. FWrittenOverride remembers what the split holds, so
  // SetSplitOverride writes only real changes.
  SplitRoot = root.defined ? root.shAmount() : -1;
  FWrittenOverride = SplitRoot;
  const sfInstGenListX& vel = split.igens[genVelRange];
  // An undefined velocity range loads as 0..127, and an undefined key range loads as the single
  // key of the sample's original key.
  VelLo = vel.defined ? vel.lo() : 0;
  VelHi = vel.defined ? vel.hi() : 127;
  const sfInstGenListX& key = split.igens[genKeyRange];
  KeyLo = key.defined ? key.lo() : sd->OriginalKey;
  KeyHi = key.defined ? key.hi() : sd->OriginalKey;
  OrigRoot = sd->OriginalKey;
  FSuggestion = {0, 0};
  Widen(KeyLo, KeyHi);
}

// From is clamped to 0..127 and To is pushed up to at least From, e.g. From 70 with To 64 gives
// 70..70; the suggestion then mirrors the controls.
void TKeyRegionEditor::SetFrom(int key)
{
  KeyLo = std::clamp(key, 0, 127);
  KeyHi = std::max(KeyHi, KeyLo);
  FSaveEnabled = true;
  FSuggestion = {KeyLo, KeyHi};
}

void TKeyRegionEditor::SetTo(int key)
{
  // A To below From is raised to From instead of moving From down.
  KeyHi = std::max(std::clamp(key, 0, 127), KeyLo);
  FSaveEnabled = true;
  FSuggestion = {KeyLo, KeyHi};
}

// A keyboard drag widens the whole span at once, even though nothing is written until SaveRanges.
void TKeyRegionEditor::DrawRange(int lo, int hi)
{
  KeyLo = std::clamp(lo, 0, 127);
  KeyHi = std::max(std::clamp(hi, 0, 127), KeyLo);
  Widen(KeyLo, KeyHi);
  FSaveEnabled = true;
}

// Changes only the control; RootKeyUnsaved reports the difference until SaveRootKey writes it.
void TKeyRegionEditor::RightClickKey(int key)
{
  OrigRoot = std::clamp(key, 0, 127);
  FSaveEnabled = true;
}

bool TKeyRegionEditor::RootKeyUnsaved() const
{
  RSampleData sd = Sample();
  return sd && sd->OriginalKey != OrigRoot;
}

bool TKeyRegionEditor::SetOriginal(int key)
{
  OrigRoot = std::clamp(key, 0, 127);
  return SaveRootKey();
}

// SplitRoot is updated even when nothing is written. Writing is skipped when the value equals what
// the split already holds, and -1 deletes the generator. The played key changes, so sorting
// becomes available again.
void TKeyRegionEditor::SetSplitOverride(int key)
{
  SplitRoot = std::clamp(key, -1, 127);
  RInstData inst = Inst();
  if (!inst || SplitIndex() < 0 || SplitRoot == FWrittenOverride)
    return;
  if (SplitRoot < 0)
    DelIGENValue(inst, SplitIndex(), genOverridingRootKey);
  else
    SetIGENValue(inst, SplitIndex(), genOverridingRootKey, static_cast<uint16_t>(SplitRoot));
  FWrittenOverride = SplitRoot;
  FSortEnabled = true;
  Wrote();
}

// With SingleKey the range is just the "Original" control. Otherwise it is fitted between the
// neighbours, using the root the split plays (the override, else the sample's key), which need not
// be the unsaved "Original". Nothing is written.
void TKeyRegionEditor::Suggest()
{
  if (SingleKey) {
    KeyLo = KeyHi = OrigRoot;
  } else {
    const TKeySpan r = SuggestKeyRange(Inst(), SplitIndex());
    KeyLo = r.Lo;
    KeyHi = r.Hi;
  }
  FSuggestion = {KeyLo, KeyHi};
  FSaveEnabled = true;
}

// On success only the correction is written to the sample, clamped into the int8 range (an FFT
// correction of 200 is stored as 127). The found key goes to the "Original" control and waits for
// SaveRootKey.
bool TKeyRegionEditor::Detect()
{
  RSampleData sd = Sample();
  TSf2Riff* doc = S.CurrentDoc();
  if (!sd || !doc)
    return false;
  const TPitchAnalysis a = CalcFFT(*doc, sd, -1);
  if (!a.Found())
    return false;
  OrigRoot = a.FFTRootKey;
  sd->Correction = static_cast<int8_t>(std::clamp<int>(a.FFTCorr, -128, 127));
  sd->Changed = true;
  Wrote();
  FSaveEnabled = true;
  return true;
}

// The save flag is cleared before any check, so a failed save also disables the button.
bool TKeyRegionEditor::SaveRanges()
{
  FSaveEnabled = false;
  RInstData inst = Inst();
  const int split = SplitIndex();
  if (!S.CurrentDoc() || !inst || split < 0 || split >= inst->numSplits())
    return false;
  RSampleData sd = Sample();
  if (!sd) {
    UI().ShowMessage(mkError, keyregiontexts::NoSampleSaving);
    return false;
  }
  // Packs lo into the low byte and hi into the high byte, e.g. 36..59 gives 36 + 59 * 256 = 15140.
  const auto range = [](int lo, int hi) { return static_cast<uint16_t>((lo & 0xFF) | (hi & 0xFF) << 8); };
  const auto store = [&](int at) {
    SetIGENValue(inst, at, genKeyRange, range(KeyLo, KeyHi));
    SetIGENValue(inst, at, genVelRange, range(VelLo, VelHi));
  };
  store(split);
  // A stereo pair keeps one range: the split that plays the partner follows.
  if ((sd->SampleType == leftSample || sd->SampleType == rightSample) && sd->SampleLink)
    for (int i = 1; i < inst->numSplits(); ++i)
      if (i != split && inst->SplitIGENs[static_cast<size_t>(i)].iSampleData == sd->SampleLink) {
        // Only the first split from index 1 that plays the partner sample is updated.
        store(i);
        break;
      }
  Widen(KeyLo, KeyHi);
  Wrote();
  return true;
}

// An unchanged key returns true without calling Wrote, so Save with no root edit leaves FWrote as
// it was. A stereo partner receives the same key.
bool TKeyRegionEditor::SaveRootKey()
{
  RSampleData sd = Sample();
  if (!sd) {
    UI().ShowMessage(mkError, keyregiontexts::CouldNotUpdate);
    return false;
  }
  if (sd->OriginalKey == OrigRoot)
    return true;
  sd->OriginalKey = static_cast<uint8_t>(OrigRoot);
  sd->Changed = true;
  if ((sd->SampleType == leftSample || sd->SampleType == rightSample) && sd->SampleLink) {
    sd->SampleLink->OriginalKey = static_cast<uint8_t>(OrigRoot);
    sd->SampleLink->Changed = true;
  }
  FSortEnabled = true;
  Wrote();
  return true;
}

// Both saves run even when the first fails. Select then reloads the controls from what was written
// and clears the save flag.
bool TKeyRegionEditor::Save()
{
  const bool ranges = SaveRanges();
  const bool root = SaveRootKey();
  Select(FCurrent);
  return ranges && root;
}

// Sort never resets the whole span; it only grows it by every defined key range. Afterwards the
// cursor is on entry 0.
void TKeyRegionEditor::Sort()
{
  RInstData inst = Inst();
  SortByRootKey(inst, FEntries);
  for (const auto& e : FEntries)
    if (inst && e.second < inst->numSplits())
      if (const sfInstGenListX& r = inst->SplitIGENs[static_cast<size_t>(e.second)].igens[genKeyRange]; r.defined)
        Widen(r.lo(), r.hi());
  Select(0);
  FSortEnabled = false;
}

// With fewer than two entries nothing happens and the result is empty.
std::string TKeyRegionEditor::Distribute(const std::function<bool(int)>& confirm)
{
  const int n = static_cast<int>(FEntries.size());
  if (n < 2)
    return {};
  FSaveEnabled = false;
  const int keep = FCurrent;
  // Here no confirmation is asked. Entries are saved in sorted order, and each suggestion reads
  // the key ranges already written for earlier entries. The loop stops early only when a save
  // fails and there is no current document.
  if (UseRootKey) {
    KeyLo = 0;
    KeyHi = 127;
    Sort();
    for (int i = 0; i < n; ++i) {
      Select(i);
      Suggest();
      if (!SaveRanges() && !S.CurrentDoc())
        break;
    }
    Select(0);
    return {};
  }
  // A null confirm skips the question.
  if (confirm && !confirm(n))
    return {};
  // The ranges come from the From/To controls as they stand for the entry selected when Distribute
  // was called.
  const TDistribution d = DistributeRanges(n, KeyLo, KeyHi, SingleKey);
  if (!d.Error.empty()) {
    UI().ShowMessage(mkError, d.Error);
    return d.Error;
  }
  // Each entry keeps its own velocity range from Select; only its key controls are replaced by the
  // computed range before saving.
  for (int i = 0; i < n; ++i) {
    Select(i);
    KeyLo = d.Ranges[static_cast<size_t>(i)].Lo;
    KeyHi = d.Ranges[static_cast<size_t>(i)].Hi;
    if (!SaveRanges() && !S.CurrentDoc())
      break;
  }
  // The entry selected at the start is shown again; the order is not re-sorted.
  Select(keep);
  return {};
}

}  // namespace zelto
