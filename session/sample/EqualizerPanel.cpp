// The equalizer panel's bands and stored presets.
#include "EqualizerPanel.h"

#include "DspTexts.h"
#include "SessionUI.h"

#include <algorithm>

namespace zelto {

void TEqualizerPanel::Load()
{
  Names = EqualizerPresetNames();
  // The presets are just read and the bands are flat, so there is nothing new to store yet and
  // "Save" starts disabled.
  Flat();
  SaveEnabled = false;
}

bool TEqualizerPanel::IsFlat() const
{
  return std::all_of(Gains.begin(), Gains.end(), [](int g) { return g == 0; });
}

void TEqualizerPanel::SetGain(int band, int gain)
{
  if (band < 0 || band >= EqualizerBands)
    return;
  Gains[static_cast<size_t>(band)] = std::clamp(gain, -EqualizerMaxGain, EqualizerMaxGain);
  // Only a selected "Flat" is dropped to -1; a selected preset stays selected, so a later "Save"
  // overwrites that preset.
  if (Selected == 0)
    Selected = -1;
  SaveEnabled = true;
  // Checked after the change. With every other band at 0, moving this band back to 0 selects
  // "Flat" (0) again.
  if (IsFlat())
    Selected = 0;
}

void TEqualizerPanel::Flat()
{
  Gains.fill(0);
  Selected = 0;
}

bool TEqualizerPanel::Choose(int item)
{
  if (item < 0 || item >= static_cast<int>(Names.size()))
    return false;
  if (item == 0) {
    Flat();
    return true;
  }
  const auto gains = ReadEqualizerPreset(Names[static_cast<size_t>(item)]);
  // Selected is set before the read. A preset that cannot be read therefore stays selected, leaves
  // the bands unchanged and returns false.
  Selected = item;
  if (!gains)
    return false;
  for (int& g : Gains)
    g = 0;
  for (size_t b = 0; b < Gains.size(); ++b)
    Gains[b] = std::clamp((*gains)[b], -EqualizerMaxGain, EqualizerMaxGain);
  return true;
}

bool TEqualizerPanel::Save(bool asNew)
{
  // With -1 or "Flat" (0) selected, there is no preset name to overwrite, so a new name is asked
  // for.
  if (asNew || Selected <= 0) {
    TSessionUI* ui = SessionUI();
    std::string name;
    for (;;) {
      TInputRequest request{dsptext::EqualizerSection, EqualizerNamePrompt, "?"};
      if (!ui || !ui->InputText(request) || request.Text.empty())
        return false;
      name = request.Text;
      if (std::find(Names.begin(), Names.end(), name) == Names.end())
        break;
      // OK shows the prompt again; Cancel gives up without storing anything.
      if (UI().Ask(mkError, EqualizerNameExists, mbOK | mbCancel) != mrOk)
        return false;
    }
    WriteEqualizerPreset(name, Gains);
    Names.push_back(name);
    Selected = static_cast<int>(Names.size()) - 1;
  } else {
    WriteEqualizerPreset(Names[static_cast<size_t>(Selected)], Gains);
  }
  SaveEnabled = false;
  return true;
}

bool TEqualizerPanel::Remove()
{
  if (!RemoveEnabled() || Selected >= static_cast<int>(Names.size()))
    return false;
  DeleteEqualizerPreset(Names[static_cast<size_t>(Selected)]);
  Names.erase(Names.begin() + Selected);
  // After the erase, Selected indexes the item that followed. If the last item was removed, min
  // picks the new last item. Example: Names {Flat, A, B} with B (2) selected: after the erase the
  // size is 2, min(2, 1) = 1, so A is chosen.
  return Choose(std::min(Selected, static_cast<int>(Names.size()) - 1));
}

}  // namespace zelto
