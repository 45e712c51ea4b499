// copy-presets: every preset of a bank copied into a new bank, with the instruments and samples it
// needs, through the model's copy operations; then saved.
#include "Commands.h"
#include "EditOps.h"
#include "Sf2Riff.h"

#include <filesystem>

namespace zelto::cli {

int CopyPresetsCommand(const TArgs& args)
{
  if (args.size() != 2 || args[0].starts_with("-") || args[1].starts_with("-"))
    return ExitUsage;
  auto source = OpenBank(args[0]);
  if (!source)
    return ExitFailed;
  const std::string out = std::filesystem::absolute(args[1]).lexically_normal().string();
  TSf2Riff target(out, true, true);
  target.ifil = source->ifil;
  for (const auto& p : source->AllPresets) {
    RPresetData copy = AddNewPreset(target, p->PresetName.str(), p->Bank, p->Preset);
    PasteLayerData(p.get(), copy, 0, 0);
    for (int l = 1; l < p->numLayers(); ++l) {
      RInstData inst = p->Layers[static_cast<size_t>(l)].instData;
      if (!inst)
        continue;
      bool foundSame = false;
      RInstData copied = CopyInstrument(target, inst, false, true, foundSame);
      if (copied)
        PasteLayerData(p.get(), copy, l, AddLayer(copy, copied));
    }
  }
  TWriteFile options;
  options.aFileName = out;
  options.batchMode = true;
  return WriteAndExit(target, options);
}

}  // namespace zelto::cli
