// Setting and removing generators of preset layers and instrument splits.
#include "EditOps.h"
#include "GenCatalogue.h"

namespace zelto {
namespace {

// Overwriting a generator that is already defined leaves the count as it was, because the count is
// recounted from the array rather than incremented. An index outside 0..NumGenerators-1 is refused
// and leaves the zone untouched.
bool SetGen(sfInstGenListArr& gens, uint16_t& count, int gen, uint16_t amount)
{
  if (gen < 0 || gen >= NumGenerators)
    return false;
  gens[static_cast<size_t>(gen)].Set(amount);
  count = CountDefined(gens);
  return true;
}

bool DelGen(sfInstGenListArr& gens, uint16_t& count, int gen)
{
  // A zone with no generators, or a generator that is not defined, is refused here, so the
  // decrement below can never take the count below zero or count one removal twice.
  if (gen < 0 || gen >= NumGenerators || count == 0 || !gens[static_cast<size_t>(gen)].defined)
    return false;
  gens[static_cast<size_t>(gen)].Clear();
  --count;
  return true;
}

void MarkPreset(RPresetData preset)
{
  preset->PChanged = true;
  if (preset->Sf2)
    preset->Sf2->FChanged = true;
}

void MarkInstrument(RInstData inst)
{
  inst->IChanged = true;
  if (inst->Sf2)
    inst->Sf2->FChanged = true;
}

// The layer's drawing copies of its ranges follow its generators.
void SyncRanges(RPresetLayersData& layer)
{
  // An undefined range becomes a default-built TRangeBytes, so deleting genKeyRange or genVelRange
  // also clears the layer's drawing copy.
  layer.keyRan = layer.pgens[genKeyRange].defined ? TRangeBytes{layer.pgens[genKeyRange].lo(), layer.pgens[genKeyRange].hi()}
                                                  : TRangeBytes{};
  layer.velRan = layer.pgens[genVelRange].defined ? TRangeBytes{layer.pgens[genVelRange].lo(), layer.pgens[genVelRange].hi()}
                                                  : TRangeBytes{};
}

}  // namespace

bool SetPGEN(RPresetLayersData& layer, int gen, uint16_t amount)
{
  if (!SetGen(layer.pgens, layer.numPGens, gen, amount))
    return false;
  // The ranges are resynced after every change, not only after range generators, so keyRan and
  // velRan always match pgens after a successful set.
  SyncRanges(layer);
  return true;
}

bool SetIGEN(RInstGenData& split, int gen, uint16_t amount)
{
  return SetGen(split.igens, split.numIGENS, gen, amount);
}

bool DelPGEN(RPresetLayersData& layer, int gen)
{
  if (!DelGen(layer.pgens, layer.numPGens, gen))
    return false;
  SyncRanges(layer);
  return true;
}

bool DelIGEN(RInstGenData& split, int gen)
{
  return DelGen(split.igens, split.numIGENS, gen);
}

bool SetPGENValue(RPresetData preset, int layerIndex, int gen, uint16_t amount)
{
  // A null preset or a layer index out of range returns false before any flag is set.
  if (!preset || layerIndex < 0 || layerIndex >= preset->numLayers())
    return false;
  MarkPreset(preset);
  return SetPGEN(preset->Layers[static_cast<size_t>(layerIndex)], gen, amount);
}

bool SetIGENValue(RInstData inst, int splitIndex, int gen, uint16_t amount)
{
  if (!inst || splitIndex < 0 || splitIndex >= inst->numSplits())
    return false;
  MarkInstrument(inst);
  return SetIGEN(inst->SplitIGENs[static_cast<size_t>(splitIndex)], gen, amount);
}

bool DelPGENValue(RPresetData preset, int layerIndex, int gen)
{
  if (!preset || layerIndex < 0 || layerIndex >= preset->numLayers())
    return false;
  // Here the flags are set only after a generator was actually removed, so deleting an undefined
  // generator leaves the preset and the bank unmarked.
  if (!DelPGEN(preset->Layers[static_cast<size_t>(layerIndex)], gen))
    return false;
  MarkPreset(preset);
  return true;
}

bool DelIGENValue(RInstData inst, int splitIndex, int gen)
{
  if (!inst || splitIndex < 0 || splitIndex >= inst->numSplits())
    return false;
  if (!DelIGEN(inst->SplitIGENs[static_cast<size_t>(splitIndex)], gen))
    return false;
  MarkInstrument(inst);
  return true;
}

}  // namespace zelto
