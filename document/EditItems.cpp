// Creating, renaming, deleting and packing presets, instruments, layers, splits and samples.
#include "EditOps.h"
#include "GenCatalogue.h"
#include "TempFiles.h"

#include <algorithm>

namespace zelto {
namespace {

std::string First20(const std::string& name)
{
  // For example, a 25-character name loses its last 5 characters, and a shorter name passes
  // unchanged.
  return name.substr(0, std::min<size_t>(name.size(), 20));
}

// Frees a sample's data sources and makes every sample that links to it mono.
void ReleaseSample(TSf2Riff& bank, RSampleData x)
{
  // Null slots left by deletions without pack are skipped. Any sample still linked to x, such as
  // its stereo partner, loses the link and becomes mono.
  for (const auto& s : bank.AllSamples)
    if (s && s->SampleLink == x) {
      s->SampleLink = nullptr;
      s->SampleType = monoSample;
    }
  // The record itself stays in AllSamples; only its wave data, WaveX and sampleFile are released.
  x->Wave = TWaveArr();
  x->WaveX.clear();
  x->sampleFile.reset();
}

// A deleted record must not stay reachable: zones keep their generator (so that undo can link them
// again) but lose the pointer.
void UnlinkSplitsFrom(TSf2Riff& bank, RSampleData x)
{
  for (const auto& inst : bank.AllInsts)
    if (inst)
      for (RInstGenData& split : inst->SplitIGENs)
        if (split.iSampleData == x)
          split.iSampleData = nullptr;
  // The current selection must not keep naming the deleted sample either.
  if (CurrentSample == x)
    CurrentSample = nullptr;
}

}  // namespace

RPresetData AddNewPreset(TSf2Riff& bank, const std::string& name, int bankNumber, int presetNumber)
{
  auto p = std::make_unique<RPresetDataObj>();
  p->Sf2 = &bank;
  // Both numbers are narrowed to a byte, so 256 would be stored as 0.
  p->Preset = static_cast<uint8_t>(presetNumber);
  p->Bank = static_cast<uint8_t>(bankNumber);
  // A new preset starts with one layer, index 0, which DeleteLayer never removes.
  p->Layers.resize(1);
  p->PresetName = name;
  RPresetData result = p.get();
  bank.AllPresets.push_back(std::move(p));
  bank.FChanged = true;
  return result;
}

int ChangePresetNumber(TSf2Riff& bank, int oldBank, int oldNumber, int newNumber, int newBank)
{
  // Only the first preset matching both the old bank and the old number changes. The result is its
  // position in AllPresets, or -1 when no preset matches.
  for (size_t i = 0; i < bank.AllPresets.size(); ++i) {
    RPresetDataObj& p = *bank.AllPresets[i];
    if (p.Bank == oldBank && p.Preset == oldNumber) {
      p.Bank = static_cast<uint8_t>(newBank);
      p.Preset = static_cast<uint8_t>(newNumber);
      p.PChanged = true;
      bank.FChanged = true;
      return static_cast<int>(i);
    }
  }
  return -1;
}

RInstData AddNewInstrument(TSf2Riff& bank, const std::string& name, bool makeUnique)
{
  std::string chosen = name;
  // A unique name is sought only when asked and the bank already has instruments; an empty bank
  // takes the name as given.
  if (makeUnique && !bank.AllInsts.empty()) {
    auto taken = [&](const std::string& candidate) {
      return std::any_of(bank.AllInsts.begin(), bank.AllInsts.end(),
                         [&](const auto& i) { return i && i->IName == TString30(candidate); });
    };
    for (int i = 1; i <= 65535; ++i) {
      const std::string number = std::to_string(i);
      // The name is cut so that it fits 20 characters together with the number. The first free
      // candidate wins even when the plain name is free, so "Piano" becomes "Piano1".
      const std::string candidate = name.substr(0, std::min(name.size(), 20 - number.size())) + number;
      if (!taken(candidate)) {
        chosen = candidate;
        break;
      }
    }
  }
  auto inst = std::make_unique<RInstDataObj>();
  inst->Sf2 = &bank;
  // The index equals the new instrument's position at the end of AllInsts, as RenumberInstruments
  // would give it.
  inst->IIndx = static_cast<uint16_t>(bank.AllInsts.size());
  inst->IName = chosen;
  inst->SplitIGENs.resize(1);
  RInstData result = inst.get();
  bank.AllInsts.push_back(std::move(inst));
  bank.FChanged = true;
  return result;
}

void ChangeInstruName(RInstData inst, const std::string& name)
{
  if (!inst)
    return;
  inst->IName = First20(name);
  inst->IChanged = true;
  if (inst->Sf2)
    inst->Sf2->FChanged = true;
}

void ChangeSampleName(TSf2Riff& bank, RSampleData sample, const std::string& name)
{
  if (!sample)
    return;
  sample->SName = First20(name);
  if (bank.HasSample(sample))
    sample->Changed = true;
  bank.FChanged = true;
}

int AddLayer(RPresetData preset, RInstData inst)
{
  if (!preset || !inst)
    return 0;
  RPresetLayersData layer;
  layer.instData = inst;
  // The layer reaches the instrument both by pointer and through genInstrument holding its IIndx,
  // which is the layer's only generator.
  layer.pgens[genInstrument].Set(inst->IIndx);
  layer.numPGens = 1;
  preset->Layers.push_back(std::move(layer));
  preset->PChanged = true;
  if (preset->Sf2)
    preset->Sf2->FChanged = true;
  return preset->numLayers() - 1;
}

void DeleteLayer(RPresetData preset, int layerIndex)
{
  // Layer 0 and a preset's last layer are never deleted; an index out of range does nothing.
  if (!preset || layerIndex <= 0 || preset->numLayers() <= 1 || layerIndex >= preset->numLayers())
    return;
  preset->Layers.erase(preset->Layers.begin() + layerIndex);
  preset->PChanged = true;
  if (preset->Sf2)
    preset->Sf2->FChanged = true;
}

void PasteLayerData(RPresetData source, RPresetData target, int sourceIndex, int targetIndex)
{
  if (!source || !target || !target->Sf2 || !target->Sf2->PresetDataExists(target))
    return;
  if (sourceIndex < 0 || sourceIndex >= source->numLayers() || targetIndex < 0 || targetIndex >= target->numLayers())
    return;
  RPresetLayersData& from = source->Layers[static_cast<size_t>(sourceIndex)];
  RPresetLayersData& to = target->Layers[static_cast<size_t>(targetIndex)];
  if (&from == &to)
    return;
  to.keyRan = from.keyRan;
  to.velRan = from.velRan;
  // Every generator except genInstrument is copied, so the target keeps its own instrument while
  // taking the source's ranges, generators and modulators.
  for (int g = 0; g < NumGenerators; ++g)
    if (g != genInstrument)
      to.pgens[static_cast<size_t>(g)] = from.pgens[static_cast<size_t>(g)];
  // The count is recomputed rather than copied, because the two layers' genInstrument entries may
  // differ in being defined.
  to.numPGens = CountDefined(to.pgens);
  to.CCModulatorArray = from.CCModulatorArray;
  from.numPMods = static_cast<uint16_t>(from.CCModulatorArray.size());
  to.numPMods = from.numPMods;
  target->PChanged = true;
  target->Sf2->FChanged = true;
}

int CreateNewSplit(RInstData inst, RSampleData sample)
{
  if (!inst)
    return 0;
  RInstGenData split;
  if (sample) {
    split.iSampleData = sample;
    split.igens[genSampleID].Set(sample->Indx);
    // Linked stereo halves are panned fully to their side, left -500 and right 500. Mono samples
    // and unlinked halves get no pan.
    if (sample->SampleLink && sample->SampleType == leftSample)
      split.igens[genPan].Set(static_cast<uint16_t>(-500));
    else if (sample->SampleLink && sample->SampleType == rightSample)
      split.igens[genPan].Set(500);
    split.numIGENS = CountDefined(split.igens);
  }
  inst->SplitIGENs.push_back(std::move(split));
  inst->IChanged = true;
  if (inst->Sf2)
    inst->Sf2->FChanged = true;
  // The new split's index, or 0 for a null instrument. A split made without a sample has no
  // generators.
  return inst->numSplits() - 1;
}

void DeletePreset(RPresetData preset)
{
  if (!preset || !preset->Sf2)
    return;
  TSf2Riff& bank = *preset->Sf2;
  // Only a preset the bank still holds is erased. Erasing its unique_ptr destroys it, so the
  // caller's pointer must not be used afterwards.
  auto it = std::find_if(bank.AllPresets.begin(), bank.AllPresets.end(), [&](const auto& p) { return p.get() == preset; });
  if (it == bank.AllPresets.end())
    return;
  if (CurrentPreset == preset)
    CurrentPreset = nullptr;
  bank.AllPresets.erase(it);
  bank.FChanged = true;
}

bool DeleteInstrument(RInstData inst, bool pack)
{
  if (!inst || !inst->Sf2)
    return false;
  TSf2Riff& bank = *inst->Sf2;
  auto it = std::find_if(bank.AllInsts.begin(), bank.AllInsts.end(), [&](const auto& i) { return i.get() == inst; });
  if (it == bank.AllInsts.end())
    return false;
  // Layers that played the instrument keep their genInstrument generator but lose the pointer.
  for (const auto& p : bank.AllPresets)
    for (RPresetLayersData& layer : p->Layers)
      if (layer.instData == inst)
        layer.instData = nullptr;
  if (CurrentInstrument == inst)
    CurrentInstrument = nullptr;
  // With pack, the slot is erased and later instruments' IIndx values shift down by one. Without
  // pack, a null slot stays, so the other indices hold until PackInstruments.
  if (pack) {
    bank.AllInsts.erase(it);
    RenumberInstruments(bank);
  } else {
    it->reset();
  }
  bank.FChanged = true;
  return true;
}

int DeleteSample(TSf2Riff& bank, RSampleData sample, bool pack)
{
  auto slot = [&](RSampleData x) {
    return std::find_if(bank.AllSamples.begin(), bank.AllSamples.end(), [&](const auto& s) { return s.get() == x; });
  };
  auto it = slot(sample);
  if (!sample || it == bank.AllSamples.end())
    return 0;
  int result = 1;
  // The partner is read before ReleaseSample runs, because ReleaseSample clears the partner's link
  // back to this sample.
  RSampleData partner = (sample->SampleType == leftSample || sample->SampleType == rightSample) ? sample->SampleLink : nullptr;
  ReleaseSample(bank, sample);
  // A partner still in use is kept and turned mono. An unused partner is deleted too, which makes
  // the result 2.
  if (partner && slot(partner) != bank.AllSamples.end() && partner != sample) {
    if (bank.SampleInUse(partner)) {
      partner->SampleLink = nullptr;
      partner->SampleType = monoSample;
    } else {
      ReleaseSample(bank, partner);
      UnlinkSplitsFrom(bank, partner);
      slot(partner)->reset();
      result = 2;
    }
  }
  // Splits are unlinked before the slot is reset, so no split keeps a pointer to the destroyed
  // sample.
  UnlinkSplitsFrom(bank, sample);
  slot(sample)->reset();
  if (pack)
    PackSamples(bank);
  bank.FChanged = true;
  return result;
}

void PackSamples(TSf2Riff& bank)
{
  // Null slots are removed first, then each Indx is set to its new position: [A, null, B] becomes
  // [A, B], with B at 1.
  std::erase_if(bank.AllSamples, [](const auto& s) { return !s; });
  for (size_t i = 0; i < bank.AllSamples.size(); ++i)
    bank.AllSamples[i]->Indx = static_cast<uint16_t>(i);
}

void PackInstruments(TSf2Riff& bank)
{
  std::erase_if(bank.AllInsts, [](const auto& i) { return !i; });
  RenumberInstruments(bank);
}

void RenumberInstruments(TSf2Riff& bank)
{
  // Null slots are skipped but still counted, so indices match positions even before packing.
  for (size_t i = 0; i < bank.AllInsts.size(); ++i)
    if (bank.AllInsts[i])
      bank.AllInsts[i]->IIndx = static_cast<uint16_t>(i);
}

void PurgeUnusedItems(TSf2Riff& bank, int& instrumentsDeleted, int& samplesDeleted)
{
  instrumentsDeleted = 0;
  samplesDeleted = 0;
  // Instruments are deleted without pack so that this loop's indices stay valid, then packed once.
  // Samples are checked only after that.
  for (size_t i = 0; i < bank.AllInsts.size(); ++i)
    if (bank.AllInsts[i] && !bank.InstrumentInUse(bank.AllInsts[i].get())) {
      DeleteInstrument(bank.AllInsts[i].get(), false);
      ++instrumentsDeleted;
    }
  PackInstruments(bank);
  for (size_t i = 0; i < bank.AllSamples.size(); ++i)
    if (bank.AllSamples[i] && !bank.SampleInUse(bank.AllSamples[i].get()))
      samplesDeleted += DeleteSample(bank, bank.AllSamples[i].get(), false);
  PackSamples(bank);
  if (instrumentsDeleted + samplesDeleted > 0)
    bank.FChanged = true;
}

}  // namespace zelto
