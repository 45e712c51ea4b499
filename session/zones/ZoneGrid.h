// What the splits and layers grids show, without a window: their rows (one generator each, in bands
// of colour), their columns (one zone each) and every cell's text, as a snapshot the view paints.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zelto {

// A colour as the view paints it.
struct TRgb {
  uint8_t R = 0, G = 0, B = 0;
  bool operator==(const TRgb&) const = default;
};

// The generator rows of the splits grid (41) and of the layers grid (38), top to bottom; row 0 of each
// grid is its header, so grid row r shows the generator at r - 1.
const std::vector<int>& SplitRowGenerators();
const std::vector<int>& LayerRowGenerators();
// The band colour of a generator's row (both grids paint a generator alike; white for none).
TRgb BandColour(int gen);
// The status-bar description of a generator's row ("" for a generator without one).
const char* GeneratorStatusText(int gen);
// The name column of the layers grid: units of factors and offsets instead of the instrument's.
std::string LayerRowName(int gen);

// A header text broken into two lines when it does not fit: after the last blank, "-" or "_" that
// fits, when that lies beyond half the text, else after what fits. fits says whether a beginning of
// the text fits the column.
std::pair<std::string, std::string> WrapHeader(const std::string& text,
                                               const std::function<bool(std::string_view)>& fits);

// One grid as it is to be shown: grid rows and columns as the view numbers them (row 0 the header,
// column 0 the names).
struct TZoneGrid {
  int Rows = 0;
  int Columns = 0;
  std::string Corner;              // bold, right-aligned in the top-left cell above "Parameters"
  std::vector<std::string> Texts;  // Rows x Columns, row by row
  std::vector<int> RowGen;         // per row: its generator, -1 for the header
  std::vector<int> ColumnZone;     // per column: its split or layer, -1 for names and defaults
  int FirstZoneColumn = 1;         // the column of split or layer 0
  int SelectedColumn = -1;         // the selected zone's column: its texts are red
  bool DefaultsShown = false;      // the splits grid's defaults column has its width

  const std::string& Text(int row, int column) const
  {
    static const std::string none;
    return row < 0 || column < 0 || row >= Rows || column >= Columns
               ? none
               : Texts[static_cast<size_t>(row) * static_cast<size_t>(Columns) + static_cast<size_t>(column)];
  }
  // Zone cells of generator rows are edited in place.
  bool Editable(int row, int column) const
  {
    return row >= 1 && row < Rows && column >= FirstZoneColumn && column < Columns;
  }
  TRgb Band(int row) const { return row >= 1 && row < Rows ? BandColour(RowGen[static_cast<size_t>(row)]) : TRgb{255, 255, 255}; }
  // Values are right-aligned; names and defaults left-aligned.
  bool RightAligned(int row, int column) const { return row >= 1 && column >= FirstZoneColumn; }
};

}  // namespace zelto
