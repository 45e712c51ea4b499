// The zone parameter editor's state and writes.
#include "ZoneEditor.h"

#include "EditOps.h"
#include "EditorSession.h"
#include "GenCatalogue.h"
#include "GenText.h"
#include "SessionUI.h"
#include "SplitsView.h"
#include "sample/AssignAudio.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>

namespace zelto {

namespace {

// Indexed by TZoneGroup, each entry lists the generators that one Apply writes, in display order;
// GroupOfGenerator returns the first group that holds a number, or zgCount if none does.
const std::array<std::vector<int>, zgCount> Groups = {{
    {genInitialAttenuation, genPan},
    {genInitialFilterFc, genInitialFilterQ},
    {33, 34, 35, 36, 38, 37, 39, 40},
    {25, 26, 27, 28, 30, 29, 7, 11, 31, 32},
    {21, 22, 5, 10, 13},
    {24, 23, 6},
    {18, 19, 14},
    {0, 4, 1, 12, 51, 52, 58},
    {genSampleModes, 2, 45, 3, 50},
}};

// Envelope copies, in the order Copy stores them: delay, attack, hold, decay, release, sustain, then
// the key scalings (and for the modulation envelope its pitch and filter depths).
const std::array<std::vector<int>, 2> EnvelopeGens = {{
    {33, 34, 35, 36, 38, 37, 39, 40},
    {25, 26, 27, 28, 30, 29, 31, 32, 7, 11},
}};
// Kept at namespace scope, so a copy made in one editor can be pasted in any other; empty until
// the first CopyEnvelope of that kind.
std::array<std::optional<std::vector<int>>, 2> EnvelopeCopies;

int Clamped(int gen, int amount)
{
  // amount is returned as GetAmountWithinLimits leaves it.
  GetAmountWithinLimits(gen, amount);
  return amount;
}

}  // namespace

const std::vector<int>& GroupGenerators(TZoneGroup group)
{
  return Groups[static_cast<size_t>(group)];
}

TZoneGroup GroupOfGenerator(int gen)
{
  for (int g = 0; g < zgCount; ++g)
    for (int x : Groups[static_cast<size_t>(g)])
      if (x == gen)
        return static_cast<TZoneGroup>(g);
  return zgCount;
}

TZoneEditor::TZoneEditor(TEditorSession& session) : S(session)
{
  // Starts on the global split; later calls choose the split.
  UpdateParameters(0);
}

RInstData TZoneEditor::Instrument() const
{
  RInstData inst = S.CurrentInstrumentData();
  return inst && inst->Sf2 == S.CurrentDoc() && inst->numSplits() > 0 ? inst : nullptr;
}

bool TZoneEditor::HasInstrument() const
{
  return Instrument() != nullptr;
}

int TZoneEditor::SplitCount() const
{
  RInstData inst = Instrument();
  return inst ? inst->numSplits() : 0;
}

RInstGenData* TZoneEditor::Zone() const
{
  RInstData inst = Instrument();
  // Null when there is no usable instrument or FSplit lies past the last split.
  return inst && FSplit < inst->numSplits() ? &inst->SplitIGENs[static_cast<size_t>(FSplit)] : nullptr;
}

// --- filling --------------------------------------------------------------------------------

void TZoneEditor::UpdatePars()
{
  // Follows the splits view's selection.
  UpdateParameters(S.SplitsView().SelectedSplit());
}

void TZoneEditor::UpdateParameters(int split)
{
  // FUpdating makes Touch ignore the refill, so a split that was just loaded has no dirty group.
  FUpdating = true;
  FDirty.fill(false);
  FMissing.clear();
  // Every field is first reset to catalogue defaults and full ranges, so values the split leaves
  // out show as defaults.
  for (int g = 0; g < NumGenerators && g < 59; ++g)
    FPending[static_cast<size_t>(g)] = FLoaded[static_cast<size_t>(g)] = GenTable[static_cast<size_t>(g)].Default;
  FKeyLo = FVelLo = 0;
  FKeyHi = FVelHi = 127;
  FFilterHz = FilterMaxHz;
  FFilterQ = 0;
  FLoop = FLoadedLoop = {};
  FPlayToEnd = false;
  RInstData inst = Instrument();
  // Clamped into the instrument's splits, or 0 when there is no instrument.
  FSplit = inst ? std::clamp(split, 0, inst->numSplits() - 1) : 0;
  if (const RInstGenData* zone = Zone()) {
    for (int g = 0; g < 59; ++g) {
      const sfInstGenListX& slot = zone->igens[static_cast<size_t>(g)];
      if (!slot.defined)
        continue;
      FPending[static_cast<size_t>(g)] = FLoaded[static_cast<size_t>(g)] = slot.shAmount();
    }
    const sfInstGenListX& keys = zone->igens[genKeyRange];
    if (keys.defined)
      FKeyLo = keys.lo(), FKeyHi = keys.hi();
    const sfInstGenListX& vels = zone->igens[genVelRange];
    if (vels.defined)
      FVelLo = vels.lo(), FVelHi = vels.hi();
    const sfInstGenListX& fc = zone->igens[genInitialFilterFc];
    if (fc.defined) {
      const TGenInfo& info = GenTable[genInitialFilterFc];
      // A stored cutoff outside the catalogue limits is replaced by the default before it is shown
      // or converted to Hz.
      const int amount = fc.shAmount() < info.Min || fc.shAmount() > info.Max ? info.Default : fc.shAmount();
      FPending[genInitialFilterFc] = FLoaded[genInitialFilterFc] = amount;
      FFilterHz = FilterAmountToHz(amount);
    }
    // Q is stored in tenths, so 150 shows as 15.0.
    FFilterQ = FLoaded[genInitialFilterQ] / 10.0;
    FLoop = FLoadedLoop = LoopChoiceOf(zone->igens[genSampleModes].defined, zone->igens[genSampleModes].shAmount());
    // Only an amount of exactly 1 checks the box.
    FPlayToEnd = zone->igens[20].defined && zone->igens[20].genAmount == 1;
    const sfInstGenListX& id = zone->igens[genSampleID];
    // A sample number with no sample data is reported through FMissing, and filling goes on.
    if (id.defined && !zone->iSampleData) {
      char buf[80];
      std::snprintf(buf, sizeof buf, "No sample data found for sample # %d!", static_cast<int>(id.genAmount));
      FMissing = buf;
    }
  }
  FUpdating = false;
}

// --- values ---------------------------------------------------------------------------------

void TZoneEditor::Touch(TZoneGroup group)
{
  // Ignored during a refill and for generators that belong to no group.
  if (!FUpdating && group != zgCount)
    FDirty[group] = true;
}

void TZoneEditor::SetPending(int gen, int amount)
{
  // Only the first 59 generators are held; any other number is ignored.
  if (gen < 0 || gen >= 59)
    return;
  FPending[static_cast<size_t>(gen)] = Clamped(gen, amount);
  Touch(GroupOfGenerator(gen));
}

void TZoneEditor::Step(int gen, int direction)
{
  // Generators of the zgDls group pass false as StepSpin's last argument.
  const bool dls = GroupOfGenerator(gen) == zgDls;
  SetPending(gen, StepSpin(gen, Pending(gen), direction, !dls));
}

bool TZoneEditor::IsDefaultShown(int gen) const
{
  // A value equal to the catalogue default counts as shown by default, so ValueText leaves it
  // empty.
  return Pending(gen) == GenTable[static_cast<size_t>(gen)].Default;
}

std::string TZoneEditor::ValueText(int gen) const
{
  return IsDefaultShown(gen) ? std::string() : GenToStr(gen, static_cast<int16_t>(Pending(gen)));
}

void TZoneEditor::TypeAttenuation(const std::string& text)
{
  double x = 0;
  // Unreadable or negative text is ignored; decibels are capped at 96 and kept in tenths, so
  // "12.34" becomes 123.
  if (ReadDecimal(text, x) && x >= 0)
    SetPending(genInitialAttenuation, static_cast<int>(std::lround(std::min(x, 96.0) * 10)));
}

std::string TZoneEditor::AttenuationHint() const
{
  char buf[48];
  // Turns the pending amount into a percentage; an amount of 0 reads "100.00 %".
  std::snprintf(buf, sizeof buf, "%3.2f %s", 100.0 * std::pow(1.011579454, -Pending(genInitialAttenuation)), "%");
  return buf;
}

void TZoneEditor::SetFilterHz(double hz)
{
  // Only stored here; WriteGroup converts Hz and dB into amounts when the filter group is applied.
  FFilterHz = hz;
  Touch(zgFilter);
}

void TZoneEditor::SetFilterQ(double db)
{
  FFilterQ = db;
  Touch(zgFilter);
}

void TZoneEditor::SetLoop(const TLoopChoice& choice)
{
  FLoop = choice;
  // Continue only applies while the loop is on or off.
  if (FLoop.State != lsOn && FLoop.State != lsOff)
    FLoop.Continue = false;
  // The global split can't leave the mode undefined, so it falls back to off.
  if (IsGlobal() && FLoop.State == lsUndefined)
    FLoop.State = lsOff;
  Touch(zgLoop);
}

// --- writes ---------------------------------------------------------------------------------

bool TZoneEditor::WriteValue(RInstData inst, int split, int gen, int amount)
{
  const sfInstGenListX& slot = inst->SplitIGENs[static_cast<size_t>(split)].igens[static_cast<size_t>(gen)];
  // Writing the value already stored is no change.
  if (slot.defined && slot.shAmount() == amount)
    return false;
  // A split that leaves out a value plays the global split's: the catalogue default is kept
  // explicitly where the global split gives another.
  const bool globalDefines = split > 0 && inst->SplitIGENs[0].igens[static_cast<size_t>(gen)].defined;
  // Example: split 3 is set to the default while the global split defines nothing, so the value is
  // deleted. If the global split does define it, the default is written so the global value
  // doesn't take over.
  if (amount == GenTable[static_cast<size_t>(gen)].Default && !globalDefines)
    return slot.defined && DelIGENValue(inst, split, gen);
  return SetIGENValue(inst, split, gen, static_cast<uint16_t>(static_cast<int16_t>(amount)));
}

bool TZoneEditor::WriteLoop(RInstData inst, int split)
{
  const int mode = LoopModeAmount(FLoop);
  // A negative mode means undefined, so the stored mode is deleted when there is one.
  if (mode < 0) {
    const sfInstGenListX& slot = inst->SplitIGENs[static_cast<size_t>(split)].igens[genSampleModes];
    return slot.defined && DelIGENValue(inst, split, genSampleModes);
  }
  const sfInstGenListX& slot = inst->SplitIGENs[static_cast<size_t>(split)].igens[genSampleModes];
  if (slot.defined && slot.shAmount() == mode)
    return false;
  return SetIGENValue(inst, split, genSampleModes, static_cast<uint16_t>(mode));
}

bool TZoneEditor::WriteGroup(RInstData inst, int split, TZoneGroup group)
{
  bool changed = false;
  if (group == zgFilter) {
    // A cutoff out of range is reset to the catalogue default before conversion, and the converted
    // amounts go into FPending for the loop below.
    if (!FilterHzInRange(FFilterHz))
      FFilterHz = FilterAmountToHz(GenTable[genInitialFilterFc].Default);
    FPending[genInitialFilterFc] = FilterHzToAmount(FFilterHz);
    FPending[genInitialFilterQ] = Clamped(genInitialFilterQ, static_cast<int>(std::lround(10 * FFilterQ)));
  }
  for (int gen : GroupGenerators(group)) {
    if (gen == genSampleModes) {
      // The loop mode is written only when the choice differs from the one loaded.
      if (!(FLoop == FLoadedLoop))
        changed |= WriteLoop(inst, split);
      continue;
    }
    // Only what the user changed is written: an untouched control never overrides an inherited value.
    if (Changed(gen))
      changed |= WriteValue(inst, split, gen, Pending(gen));
  }
  return changed;
}

bool TZoneEditor::Apply(TZoneGroup group)
{
  bool changed = false;
  S.RunCommand("Apply", [&] {
    RInstData inst = Instrument();
    if (!inst)
      return;
    const int split = FSplit;
    changed = S.EditValues(UndoEditSplit, [&](TSf2Riff&) { return WriteGroup(inst, split, group); });
    // Loaded values take the pending ones only when something was written; the group's dirty flag
    // is cleared either way.
    if (changed) {
      for (int gen : GroupGenerators(group))
        FLoaded[static_cast<size_t>(gen)] = Pending(gen);
      if (group == zgLoop)
        FLoadedLoop = FLoop;
    }
    FDirty[group] = false;
  });
  return changed;
}

bool TZoneEditor::ApplyToAllSamples()
{
  bool changed = false;
  S.RunCommand("Apply to all samples", [&] {
    RInstData inst = Instrument();
    if (!inst || IsGlobal())
      return;
    changed = S.EditValues(UndoEditSplit, [&](TSf2Riff&) {
      bool any = false;
      // Each real split gets the wave and loop values that were changed; the global split is
      // skipped, and the command is refused while the global split is shown.
      for (int s = 1; s < inst->numSplits(); ++s) {
        for (int gen : GroupGenerators(zgWave))
          if (Changed(gen))
            any |= WriteValue(inst, s, gen, Pending(gen));
        for (int gen : GroupGenerators(zgLoop)) {
          // An untouched loop box stands for the split shown only: other splits keep their modes.
          if (gen == genSampleModes) {
            if (!(FLoop == FLoadedLoop))
              any |= WriteLoop(inst, s);
          }
          else if (Changed(gen))
            any |= WriteValue(inst, s, gen, Pending(gen));
        }
      }
      return any;
    });
    // Afterwards both groups count as loaded and clean, whether or not any split changed.
    for (TZoneGroup g : {zgWave, zgLoop}) {
      for (int gen : GroupGenerators(g))
        FLoaded[static_cast<size_t>(gen)] = Pending(gen);
      FDirty[g] = false;
    }
    FLoadedLoop = FLoop;
  });
  return changed;
}

void TZoneEditor::RemoveFilterFc()
{
  // The pending state is reset before the command and the loaded value after it, even when there
  // is no instrument.
  FFilterHz = FilterMaxHz;
  FPending[genInitialFilterFc] = GenTable[genInitialFilterFc].Default;
  S.RunCommand("Remove", [&] {
    if (RInstData inst = Instrument()) {
      const int split = FSplit;
      S.EditValues(UndoEditSplit, [&](TSf2Riff&) {
        // Deletes only a cutoff that is defined; otherwise no change is reported.
        return inst->SplitIGENs[static_cast<size_t>(split)].igens[genInitialFilterFc].defined &&
               DelIGENValue(inst, split, genInitialFilterFc);
      });
    }
  });
  FLoaded[genInitialFilterFc] = FPending[genInitialFilterFc];
}

void TZoneEditor::RemoveFilterQ()
{
  // Q reads 0 afterwards, whether or not the split had one.
  FFilterQ = 0;
  FPending[genInitialFilterQ] = 0;
  S.RunCommand("Remove", [&] {
    if (RInstData inst = Instrument()) {
      const int split = FSplit;
      S.EditValues(UndoEditSplit, [&](TSf2Riff&) {
        return inst->SplitIGENs[static_cast<size_t>(split)].igens[genInitialFilterQ].defined &&
               DelIGENValue(inst, split, genInitialFilterQ);
      });
    }
  });
  FLoaded[genInitialFilterQ] = 0;
}

void TZoneEditor::RemoveLoopStart()
{
  // Both offsets go to 0 and the loop group is applied, so WriteValue decides whether to delete or
  // write them.
  SetPending(genStartloopAddrsCoarseOffset, 0);
  SetPending(genStartloopAddrsOffset, 0);
  Apply(zgLoop);
}

void TZoneEditor::RemoveLoopEnd()
{
  // Same as RemoveLoopStart, for the end offsets.
  SetPending(genEndloopAddrsCoarseOffset, 0);
  SetPending(genEndloopAddrsOffset, 0);
  Apply(zgLoop);
}

// --- written at once ------------------------------------------------------------------------

bool TZoneEditor::WriteRange(int gen, int lo, int hi)
{
  bool changed = false;
  S.RunCommand("Edit range", [&] {
    RInstData inst = Instrument();
    const RInstGenData* zone = Zone();
    // Ranges are written only for a real split that has a sample.
    if (!inst || IsGlobal() || !zone || !zone->iSampleData)
      return;
    const int split = FSplit, partner = PartnerSplit(inst, split);
    // The low byte is the lower bound and the high byte the upper one: 36..60 gives 36 | 60 << 8 =
    // 15396.
    const uint16_t amount = static_cast<uint16_t>(lo | (hi << 8));
    changed = S.EditValues(UndoEditSplit, [&](TSf2Riff&) {
      bool any = false;
      // The split's stereo partner gets the same range; indexes below 1 are skipped.
      for (int s : {split, partner}) {
        if (s < 1)
          continue;
        const sfInstGenListX& slot = inst->SplitIGENs[static_cast<size_t>(s)].igens[static_cast<size_t>(gen)];
        // A slot that already holds this exact range is left alone.
        if (!(slot.defined && slot.genAmount == amount))
          any |= SetIGENValue(inst, s, gen, amount);
      }
      return any;
    });
  });
  return changed;
}

bool TZoneEditor::SetKeyLo(int key)
{
  FKeyLo = std::clamp(key, 0, 127);
  // Raising the lower key past the upper one drags the upper along: lo 72 with hi 60 makes both
  // 72.
  FKeyHi = std::max(FKeyHi, FKeyLo);
  return WriteRange(genKeyRange, FKeyLo, FKeyHi);
}

bool TZoneEditor::SetKeyHi(int key)
{
  FKeyHi = std::clamp(key, 0, 127);
  // Lowering the upper key below the lower one pulls the lower key down with it.
  FKeyLo = std::min(FKeyLo, FKeyHi);
  return WriteRange(genKeyRange, FKeyLo, FKeyHi);
}

bool TZoneEditor::SetVelLo(int velocity)
{
  FVelLo = std::clamp(velocity, 0, 127);
  FVelHi = std::max(FVelHi, FVelLo);
  return WriteRange(genVelRange, FVelLo, FVelHi);
}

bool TZoneEditor::SetVelHi(int velocity)
{
  // The upper velocity leaves the lower one alone; a range upside down is kept in order when written.
  FVelHi = std::clamp(velocity, 1, 127);
  // Example: lo 90 with hi set to 40 writes 40..40, while FVelLo stays 90.
  return WriteRange(genVelRange, std::min(FVelLo, FVelHi), FVelHi);
}

std::string TZoneEditor::KeyText(int key) const
{
  return LongNoteName(key);
}

bool TZoneEditor::SetPlayToEnd(bool on)
{
  bool changed = false;
  S.RunCommand("Always play sample to end", [&] {
    RInstData inst = Instrument();
    if (!inst)
      return;
    const int split = FSplit;
    changed = S.EditValues(UndoEditSplit, [&](TSf2Riff&) { return WriteValue(inst, split, 20, on ? 1 : 0); });
    // The box follows the request even when nothing was written.
    FPlayToEnd = on;
  });
  return changed;
}

bool TZoneEditor::SuggestKeyRange()
{
  const RInstGenData* zone = Zone();
  if (IsGlobal() || !zone || !zone->iSampleData)
    return false;
  const TKeySpan k = zelto::SuggestKeyRange(Instrument(), FSplit);
  // Only suggested bounds other than 0 and 127 replace the current ones, so {0, 84} keeps the
  // lower key and sets the upper one to 84.
  if (k.Lo > 0)
    FKeyLo = k.Lo;
  if (k.Hi < 127)
    FKeyHi = k.Hi;
  FKeyLo = std::min(FKeyLo, FKeyHi);
  return WriteRange(genKeyRange, FKeyLo, FKeyHi);
}

// --- envelopes ------------------------------------------------------------------------------

void TZoneEditor::CopyEnvelope(TEnvelopeKind kind)
{
  std::vector<int> values;
  // Copies the pending values, so edits not yet applied are included.
  for (int gen : EnvelopeGens[kind])
    values.push_back(Pending(gen));
  EnvelopeCopies[kind] = values;
}

void TZoneEditor::PasteEnvelope(TEnvelopeKind kind)
{
  if (!EnvelopeCopies[kind])
    return;
  const std::vector<int>& gens = EnvelopeGens[kind];
  // Pasting goes through SetPending: each value is clamped and its group marked dirty, and nothing
  // is written until the group is applied.
  for (size_t i = 0; i < gens.size(); ++i)
    SetPending(gens[i], (*EnvelopeCopies[kind])[i]);
}

bool TZoneEditor::CanPaste(TEnvelopeKind kind)
{
  return EnvelopeCopies[kind].has_value();
}

TEnvelopeDrawing TZoneEditor::Drawing(TEnvelopeKind kind, int width, int height) const
{
  const int first = kind == ekVolume ? genDelayVolEnv : genDelayModEnv;
  // Reads six consecutive generator numbers, starting at the envelope's delay.
  return DrawEnvelope({Pending(first), Pending(first + 1), Pending(first + 2), Pending(first + 3), Pending(first + 4),
                       Pending(first + 5)},
                      width, height);
}

// --- the split's sample ---------------------------------------------------------------------

std::string TZoneEditor::SampleName() const
{
  const RInstGenData* zone = Zone();
  return zone && zone->iSampleData ? zone->iSampleData->SName.str() : std::string();
}

std::string TZoneEditor::LinkedSampleName() const
{
  const RInstGenData* zone = Zone();
  return zone && zone->iSampleData && zone->iSampleData->SampleLink ? zone->iSampleData->SampleLink->SName.str()
                                                                    : std::string();
}

bool TZoneEditor::LinkedReassignEnabled() const
{
  return !LinkedSampleName().empty();
}

std::string TZoneEditor::RootKeyText() const
{
  const int root = Pending(genOverridingRootKey);
  // Amounts outside 0..127 read as not defined.
  return root >= 0 && root <= 127 ? LongNoteName(root) : std::string("Not Defined");
}

bool TZoneEditor::Reassign()
{
  bool changed = false;
  S.RunCommand("Reassign", [&] {
    RInstData inst = Instrument();
    RInstGenData* zone = Zone();
    if (!inst || IsGlobal() || !zone)
      return;
    TAssignAudioRequest request = MakeAssignAudioRequest(*inst->Sf2, zone->iSampleData);
    TSessionUI* ui = SessionUI();
    if (!ui || ui->AssignAudioDialog(request) != aaOk || request.Selected < 0 ||
        request.Selected >= static_cast<int>(request.Samples.size()))
      return;
    const RSampleData chosen = request.Samples[static_cast<size_t>(request.Selected)];
    // Choosing the same sample, or none, changes nothing.
    if (!chosen || chosen == zone->iSampleData)
      return;
    const int split = FSplit;
    changed = S.Edit(UndoEditSplit, RootBit(riInstruments), [&](TSf2Riff&) {
      RInstGenData& z = inst->SplitIGENs[static_cast<size_t>(split)];
      z.iSampleData = chosen;
      // The sample pointer and the sample ID generator are updated together; the edit always
      // reports a change.
      SetIGENValue(inst, split, genSampleID, chosen->Indx);
      return true;
    });
    if (changed)
      S.GotoSample(nullptr, chosen, false, true);
  });
  return changed;
}

}  // namespace zelto
