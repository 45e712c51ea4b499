// The preset list and note-name files.
#include "PresetTexts.h"

#include "FileWriter.h"
#include "GenCatalogue.h"
#include "JsonWriter.h"
#include "PresetFiles.h"

#include <algorithm>
#include <cstdio>
#include <strings.h>
#include <vector>

namespace zelto {

std::string PresetListText(const TSf2Riff& bank)
{
  std::string text;
  auto line = [&](const std::string& s) { text += s + "\n"; };
  char version[32];
  std::snprintf(version, sizeof version, "%d.%d", bank.ifil.wMajor, bank.ifil.wMinor);
  line("Internal name = " + ToUtf8(bank.INAM));
  line(std::string("Version = ") + version);
  line("Creation Date = " + ToUtf8(bank.ICRD));
  line("Designer = " + ToUtf8(bank.IENG));
  line("Copyright = " + ToUtf8(bank.ICOP));
  line("Comments = " + ToUtf8(bank.ICMT));
  line("Target Engine = " + ToUtf8(bank.ISNG));
  line("");
  line("Bank:Preset = Program(Instrument)");
  std::vector<std::pair<std::string, RPresetData>> presets;
  bank.ListPresets(presets, false);
  std::stable_sort(presets.begin(), presets.end(),
                   [](const auto& a, const auto& b) { return strcasecmp(a.first.c_str(), b.first.c_str()) < 0; });
  for (const auto& [entry, preset] : presets)
    line(ToUtf8(entry));
  return text;
}

std::string NoteNamesText(const RPresetDataObj& preset)
{
  std::string text = "\n";
  for (int key = 0; key < 128; ++key) {
    std::string names;
    for (int l = 1; l < preset.numLayers(); ++l) {
      const RPresetLayersData& layer = preset.Layers[static_cast<size_t>(l)];
      if (!layer.instData || key < layer.keyRan.lo || key > layer.keyRan.hi)
        continue;
      const RInstDataObj& inst = *layer.instData;
      for (int s = 1; s < inst.numSplits(); ++s) {
        const RInstGenData& split = inst.SplitIGENs[static_cast<size_t>(s)];
        const sfInstGenListX& range = split.igens[genKeyRange];
        if (!split.iSampleData || !range.defined || key < range.lo() || key > range.hi())
          continue;
        names += (names.empty() ? "" : ",") + ToUtf8(split.iSampleData->SName.view());
      }
    }
    if (!names.empty())
      text += "@" + std::to_string(key) + "@ " + names + "\n";
  }
  return text;
}

std::string NoteNamesFileName(const RPresetDataObj& preset)
{
  char prefix[32];
  std::snprintf(prefix, sizeof prefix, "[%d,%d] ", preset.Bank, preset.Preset);
  return prefix + CleanPresetFileName(preset.PresetName.view()) + ".txt";
}

bool WriteTextFile(const std::string& fileName, const std::string& text, std::string* reason)
{
  TFileBeside file;
  if (file.Create(fileName)) {
    file.Out().Write(text.data(), text.size());
    if (file.PutInPlace())
      return true;
  }
  if (reason)
    *reason = file.Reason();
  return false;
}

}  // namespace zelto
