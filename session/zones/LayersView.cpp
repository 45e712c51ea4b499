// The layers view's grid, cell edits, modulator caption, multi edit and check boxes.
#include "LayersView.h"

#include "EditOps.h"
#include "EditorSession.h"
#include "GenCatalogue.h"
#include "GenText.h"
#include "MultiEdit.h"
#include "SettingKeys.h"
#include "UserInterface.h"
#include "Settings.h"
#include "ZoneTexts.h"

#include <algorithm>
#include <cstdio>

namespace zelto {
namespace zt = zonetexts;
namespace {

// Formats one int into a 64-character buffer; longer output is cut by snprintf.
std::string Fmt(const char* format, int value)
{
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

// The buffer allows the name plus 32 characters for the layer number and the format text; a
// negative snprintf result leaves an empty string.
std::string Column(int layer, const std::string& name)
{
  std::string text(name.size() + 32, '\0');
  const int n = std::snprintf(text.data(), text.size(), zt::ZoneColumn, layer, name.c_str());
  text.resize(static_cast<size_t>(std::max(n, 0)));
  return text;
}

}  // namespace

// Only PlayGlobal is read from the settings, defaulting to true; PlayAllLayers always starts
// false, and neither setter writes the settings.
TLayersView::TLayersView(TEditorSession& session) : S(session)
{
  FOptions.PlayGlobal = GetIniFile()->ReadBool(keys::Options, keys::PlayGlobal, true);
}

// Null when the current preset belongs to another document or has no layers; the editing paths use
// this, while the display paths read CurrentPresetData directly.
RPresetData TLayersView::Preset() const
{
  RPresetData preset = S.CurrentPresetData();
  return preset && preset->Sf2 == S.CurrentDoc() && preset->numLayers() > 0 ? preset : nullptr;
}

// Row 0 is the header, so row r shows generator r-1; rows outside give -1.
int TLayersView::GenOfRow(int row) const
{
  const auto& gens = LayerRowGenerators();
  return row >= 1 && row <= static_cast<int>(gens.size()) ? gens[static_cast<size_t>(row - 1)] : -1;
}

// The global layer (0) uses only its own range. Other layers fall back to the span of their
// instrument's splits from index 1 that have a sample and a range, e.g. 36..47 and 48..72 give
// 36..72. A layer with neither keeps the default-constructed value.
std::vector<TRangeBytes> TLayersView::KeyRanges() const
{
  std::vector<TRangeBytes> ranges;
  RPresetData preset = S.CurrentPresetData();
  if (!preset)
    return ranges;
  for (int l = 0; l < preset->numLayers(); ++l) {
    const RPresetLayersData& layer = preset->Layers[static_cast<size_t>(l)];
    const sfInstGenListX& own = layer.pgens[genKeyRange];
    TRangeBytes r{};
    if (own.defined) {
      r = {own.lo(), own.hi()};
    } else if (l > 0 && layer.instData) {
      int lo = 128, hi = -1;
      for (int s = 1; s < layer.instData->numSplits(); ++s) {
        const RInstGenData& split = layer.instData->SplitIGENs[static_cast<size_t>(s)];
        const sfInstGenListX& range = split.igens[genKeyRange];
        if (!split.iSampleData || !range.defined)
          continue;
        lo = std::min<int>(lo, range.lo());
        hi = std::max<int>(hi, range.hi());
      }
      if (hi >= 0)
        r = {static_cast<uint8_t>(lo), static_cast<uint8_t>(hi)};
    }
    ranges.push_back(r);
  }
  return ranges;
}

// Texts are row-major with Rows * Columns cells: column 0 holds row names, column 1 the global
// layer and column l+1 layer l. The -1 at the front of RowGen and ColumnZone marks the header row
// and the header column.
TZoneGrid TLayersView::Grid() const
{
  TZoneGrid g;
  RPresetData preset = S.CurrentPresetData();
  if (!preset || preset->numLayers() == 0)
    return g;
  const std::vector<int>& gens = LayerRowGenerators();
  const std::vector<TRangeBytes> ranges = KeyRanges();
  g.Rows = static_cast<int>(gens.size()) + 1;
  g.Columns = preset->numLayers() + 1;
  g.Corner = zt::LayersCorner;
  g.FirstZoneColumn = 1;
  g.SelectedColumn = SelectedLayer() + 1;
  g.Texts.resize(static_cast<size_t>(g.Rows) * static_cast<size_t>(g.Columns));
  g.RowGen.push_back(-1);
  g.RowGen.insert(g.RowGen.end(), gens.begin(), gens.end());
  g.ColumnZone = {-1};
  for (int l = 0; l < preset->numLayers(); ++l)
    g.ColumnZone.push_back(l);
  auto cell = [&](int row, int column) -> std::string& {
    return g.Texts[static_cast<size_t>(row) * static_cast<size_t>(g.Columns) + static_cast<size_t>(column)];
  };
  cell(0, 0) = zt::CornerParameters;
  cell(0, 1) = zt::GlobalColumn;
  // The loop starts at 1 because the global layer's header cell is already set.
  for (int l = 1; l < preset->numLayers(); ++l) {
    const RInstData inst = preset->Layers[static_cast<size_t>(l)].instData;
    cell(0, l + 1) = inst ? Column(l, inst->IName.str()) : Fmt(zt::LayerWithoutInstrument, l);
  }
  for (int row = 1; row < g.Rows; ++row) {
    const int gen = g.RowGen[static_cast<size_t>(row)];
    cell(row, 0) = LayerRowName(gen);
    for (int l = 0; l < preset->numLayers(); ++l) {
      const sfInstGenListX& slot = preset->Layers[static_cast<size_t>(l)].pgens[static_cast<size_t>(gen)];
      // The key range row always has text for non-global layers: an own range plainly, a derived
      // span in parentheses such as "(36-72)". Other undefined cells stay empty.
      if (gen == genKeyRange && l > 0) {
        const TRangeBytes r = ranges[static_cast<size_t>(l)];
        char text[32];
        std::snprintf(text, sizeof text, slot.defined ? "%2d-%2d" : "(%d-%d)", r.lo, r.hi);
        cell(row, l + 1) = text;
      } else if (slot.defined) {
        cell(row, l + 1) = PGenToStr(gen, slot.shAmount());
      }
    }
  }
  return g;
}

std::string TLayersView::LayerCountText() const
{
  RPresetData preset = S.CurrentPresetData();
  return preset ? Fmt(zt::LayerCount, preset->numLayers()) : std::string();
}

std::string TLayersView::ModulatorsCaption() const
{
  RPresetData preset = S.CurrentPresetData();
  const int layer = SelectedLayer();
  if (!preset || layer >= preset->numLayers())
    return zt::EditModulators;
  return Fmt(zt::EditModulatorsCount, static_cast<int>(preset->Layers[static_cast<size_t>(layer)].CCModulatorArray.size()));
}

// 0 unless the focused tree node is a layer of this preset; its index is clamped into the preset's
// layers.
int TLayersView::SelectedLayer() const
{
  RPresetData preset = S.CurrentPresetData();
  const TTreeData* node = S.FocusedNode();
  if (!preset || !node || node->iType != nLayer || node->Prst != preset)
    return 0;
  return std::clamp(node->SLIndex, 0, std::max(0, preset->numLayers() - 1));
}

// The row is ignored. An invalid column or the already selected layer does nothing; otherwise the
// tree moves and the playing velocity is set to 100 within one command.
void TLayersView::SelectCell(int /*row*/, int column)
{
  RPresetData preset = Preset();
  const int layer = column - 1;
  if (!preset || layer < 0 || layer >= preset->numLayers() || layer == SelectedLayer())
    return;
  S.RunCommand("Select layer", [&] {
    S.GotoPresetLayer(nullptr, layer);
    S.SetPlayingVelocity(100);
  });
}

// Column 1 is the global layer, which has no instrument to show.
void TLayersView::GoToInstrument(int column)
{
  RPresetData preset = Preset();
  const int layer = column - 1;
  if (!preset || layer < 1 || layer >= preset->numLayers())
    return;
  if (RInstData inst = preset->Layers[static_cast<size_t>(layer)].instData)
    S.GotoInstrument(nullptr, inst, false);
}

// All of the work runs in one command. Unreadable text and a bad sample mode return silently, an
// invalid number shows an error, and changed is true only when EditValues reports a write.
bool TLayersView::Commit(int row, int column, const std::string& text)
{
  bool changed = false;
  S.RunCommand("Edit layer", [&] {
    RPresetData preset = Preset();
    const int gen = GenOfRow(row), layer = column - 1;
    if (!preset || gen < 0 || layer < 0 || layer >= preset->numLayers())
      return;
    const TAmountEntry entry = LayerTextToAmount(gen, text);
    switch (entry.Status) {
    case asUnreadable:
    case asBadSampleMode: return;
    case asInvalidNumber: UI().ShowMessage(mkError, zt::InvalidNumber); return;
    case asRemove:
    case asValue: break;
    }
    changed = S.EditValues(UndoEditLayer, [&](TSf2Riff&) {
      const sfInstGenListX& slot = preset->Layers[static_cast<size_t>(layer)].pgens[static_cast<size_t>(gen)];
      if (entry.Status == asRemove)
        return DelPGENValue(preset, layer, gen);
      // An already defined equal amount makes the callback report no change.
      if (slot.defined && slot.genAmount == entry.Amount)
        return false;
      return SetPGENValue(preset, layer, gen, entry.Amount);
    });
    // A velocity range stores its top in the high byte, so the playing velocity follows the new
    // top of the range.
    if (changed && gen == genVelRange && entry.Status == asValue)
      S.SetPlayingVelocity(entry.Amount >> 8);
  });
  return changed;
}

// Runs only with a preset in the current bank, a row below the velocity range row and a generator
// behind the row.
void TLayersView::MultiEdit(int row)
{
  const int gen = GenOfRow(row);
  if (Preset() && MultiEditEnabled(row) && gen >= 0)
    RunMultiEdit(S, true, gen);
}

// Each check box change tells the zone view, which is what the keyboard reads from.
void TLayersView::SetPlayGlobal(bool on)
{
  FOptions.PlayGlobal = on;
  S.ZoneViewChanged();
}

void TLayersView::SetPlayAllLayers(bool on)
{
  FOptions.PlayAllLayers = on;
  S.ZoneViewChanged();
}

}  // namespace zelto
