// The "-- Equalizer --" panel without its window: the eight band gains, the normalisation, and the
// presets kept in the settings' "Equalizer" section.
#pragma once

#include "Equalizer.h"

#include <string>
#include <vector>

namespace zelto {

inline constexpr const char* EqualizerNamePrompt = "Name for new configuration";
inline constexpr const char* EqualizerNameExists = "Name already exists";

class TEqualizerPanel {
public:
  TEqualizerGains Gains{};        // dB per band; a track bar shows minus its gain
  TNormalize Normalize = nmNone;
  std::vector<std::string> Names;  // "Flat", then the stored presets in file order
  int Selected = 0;               // the list's item; -1 while the bands match no item
  bool SaveEnabled = false;

  // Reads the preset names and shows "Flat". [UI]
  void Load();
  bool RemoveEnabled() const { return Selected > 0; }
  bool IsFlat() const;
  // A band moved by the user: a selected "Flat" is deselected and "Save" enabled; all bands at 0
  // select "Flat" again. [UI]
  void SetGain(int band, int gain);
  // "Flat": every band at 0. [UI]
  void Flat();
  // An item chosen in the list: "Flat", or the preset's gains when it holds eight of them. True when
  // the bands were set (the sample is to be processed). [UI]
  bool Choose(int item);
  // "Add new" (or "Save" with no preset selected): asks for a new name until it is not taken, then
  // stores the gains under it and selects it; "Save" with a preset selected overwrites that one.
  // False when cancelled. [UI]
  bool Save(bool asNew);
  // "Remove": deletes the selected preset and chooses the item now at its place (or the last).
  // True when that item's bands were set. [UI]
  bool Remove();
};

}  // namespace zelto
