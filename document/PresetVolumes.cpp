// Pending whole-preset volume changes, applied to the layers' attenuation.
#include "GenCatalogue.h"
#include "Sf2Riff.h"
#include "UserInterface.h"

namespace zelto {
namespace {

void ApplyOne(RPresetDataObj& p)
{
  const int d = -10 * p.PresetVolume;  // dB to centibels of attenuation
  auto adjust = [](sfInstGenListX& slot, int v) {
    GetAmountWithinLimits(genInitialAttenuation, v);
    if (v != 0)
      slot.Set(static_cast<uint16_t>(static_cast<int16_t>(v)));
    else
      slot.Clear();
    return v;
  };
  sfInstGenListX& global = p.Layers[0].pgens[genInitialAttenuation];
  bool anyLayerDefines = false;
  for (size_t l = 1; l < p.Layers.size(); ++l)
    anyLayerDefines |= p.Layers[l].pgens[genInitialAttenuation].defined;
  bool globalAdjusted = false;
  int G = 0;
  if (global.defined) {
    G = adjust(global, global.shAmount() + d);
    globalAdjusted = true;
  } else if (!anyLayerDefines) {
    G = adjust(global, d);
    globalAdjusted = true;
  }
  if (anyLayerDefines) {
    for (size_t l = 1; l < p.Layers.size(); ++l) {
      sfInstGenListX& slot = p.Layers[l].pgens[genInitialAttenuation];
      if (slot.defined) {
        int v = slot.shAmount() + d;
        if (globalAdjusted && v == G)
          v = 0;
        adjust(slot, v);
      } else if (!globalAdjusted) {
        adjust(slot, d);
      }
    }
  }
  for (RPresetLayersData& layer : p.Layers)
    layer.numPGens = CountDefined(layer.pgens);
  p.PresetVolume = 0;
  p.PChanged = true;
}

}  // namespace

bool TSf2Riff::ApplyPresetVolumes(bool all, int bank, int preset)
{
  std::vector<RPresetDataObj*> treated;
  if (all) {
    for (const auto& p : AllPresets)
      treated.push_back(p.get());
    int pending = 0;
    for (RPresetDataObj* p : treated)
      pending += (!p->Layers.empty() && p->PresetVolume != 0) ? 1 : 0;
    if (pending > 0) {
      const TModalResult answer =
          UI().Ask(mkConfirmation,
                   "There are " + std::to_string(pending) +
                       " Presets for which you have defined an Attenuation value but not yet applied." +
                       "Do it now? If not then the values will be lost!",
                   mbYes | mbNo | mbCancel);
      if (answer == mrCancel)
        return false;
      if (answer == mrNo)
        return true;
    }
  } else {
    RPresetData pd;
    if (FindPreset(bank, preset, pd))
      treated.push_back(pd);
  }
  for (RPresetDataObj* p : treated)
    if (!p->Layers.empty() && p->PresetVolume != 0) {
      ApplyOne(*p);
      FChanged = true;
    }
  return true;
}

}  // namespace zelto
