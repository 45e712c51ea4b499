// The layers view without its window: the grid of the current preset's layers with their key ranges,
// editing a cell, the modulator button's caption, the multi-edit dialog for presets and the check
// boxes the keyboard reads. [UI]
#pragma once

#include "Sf2Records.h"
#include "ZoneGrid.h"

#include <string>
#include <vector>

namespace zelto {

class TEditorSession;

struct TLayersOptions {
  bool PlayGlobal = true;      // "Play using global layer"
  bool PlayAllLayers = false;  // "Play all layers"
};

class TLayersView {
public:
  explicit TLayersView(TEditorSession& session);

  // --- the grid ---
  // The current preset's grid: 39 rows, the global layer and one column per layer (no rows without a
  // preset).
  TZoneGrid Grid() const;
  std::string LayerCountText() const;     // "%d layers"
  std::string ModulatorsCaption() const;  // "Edit modulators (n)" for the selected layer
  // Per layer: its own key range, else the span of its instrument's splits (0-127 without any).
  std::vector<TRangeBytes> KeyRanges() const;
  // The selected layer (0: the global layer): the layer node the tree shows.
  int SelectedLayer() const;
  // A click into a cell: its column's layer becomes the selected one, in the tree too.
  void SelectCell(int row, int column);
  // The right button on a layer's cell: its instrument is shown.
  void GoToInstrument(int column);
  // The in-place editor closed with this text: one undo state when the layer changed. True then.
  bool Commit(int row, int column, const std::string& text);

  // --- multi edit ---
  // "Multi edit" is enabled below the velocity range row.
  bool MultiEditEnabled(int row) const { return row > 1; }
  void MultiEdit(int row);

  // --- check boxes ---
  const TLayersOptions& Options() const { return FOptions; }
  void SetPlayGlobal(bool on);
  void SetPlayAllLayers(bool on);

private:
  RPresetData Preset() const;  // the current preset when it is in the current bank
  int GenOfRow(int row) const;
  TEditorSession& S;
  TLayersOptions FOptions;
};

}  // namespace zelto
