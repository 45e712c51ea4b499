// The grid model: the session's grid snapshot, read again after each change.
#include "ZoneGridModel.h"

#include "InfoText.h"

#include <QColor>

#include <utility>

namespace zelto {

TZoneGridModel::TZoneGridModel(TZoneGridSource source, QObject* parent)
    : QAbstractTableModel(parent), FSource(std::move(source))
{
}

namespace {

// Names come from the bank (UTF-8 or Latin-1); values are plain ASCII.
QVector<QString> Decode(const TZoneGrid& grid)
{
  // Texts are stored row by row, so cell (row, column) sits at row * Columns + column, and Text
  // reads them back with the same index. For example, with 4 columns, cell (2, 1) is entry 9.
  QVector<QString> texts;
  texts.reserve(static_cast<qsizetype>(grid.Texts.size()));
  for (int row = 0; row < grid.Rows; ++row)
    for (int column = 0; column < grid.Columns; ++column) {
      const std::string& t = grid.Text(row, column);
      // Only row 0, the header with the zone names, goes through FromInfo. Every other row is
      // taken byte for byte as Latin-1.
      texts.push_back(row == 0 ? FromInfo(t) : QString::fromLatin1(t.data(), static_cast<qsizetype>(t.size())));
    }
  return texts;
}

}  // namespace

const QString& TZoneGridModel::Text(int row, int column) const
{
  // Any cell outside the grid yields a reference to this one empty string. Callers such as the
  // header painters can therefore ask for any index without checking it first.
  static const QString none;
  return row < 0 || column < 0 || row >= FGrid.Rows || column >= FGrid.Columns
             ? none
             : FTexts[static_cast<qsizetype>(row) * FGrid.Columns + column];
}

void TZoneGridModel::Refresh()
{
  // With no Grid source set, the model reads a default grid, and the shape comparison below
  // handles it like any other grid.
  TZoneGrid grid = FSource.Grid ? FSource.Grid() : TZoneGrid{};
  QVector<QString> texts = Decode(grid);
  // For example, going from 5x4 to 5x4 keeps every model index. Going from 5x4 to 5x5, when a zone
  // is added, resets the model instead, which closes open editors.
  if (grid.Rows == FGrid.Rows && grid.Columns == FGrid.Columns) {
    // Editors stay open and the view keeps its current cell while a commit refreshes the cells.
    FGrid = std::move(grid);
    FTexts = std::move(texts);
    // A grid with only one row or one column has no model cells. The guards skip the signals then,
    // because index(-1, …) would be invalid.
    if (rowCount() > 0 && columnCount() > 0)
      emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
    if (columnCount() > 0)
      emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
    if (rowCount() > 0)
      emit headerDataChanged(Qt::Vertical, 0, rowCount() - 1);
    return;
  }
  beginResetModel();
  FGrid = std::move(grid);
  FTexts = std::move(texts);
  endResetModel();
}

int TZoneGridModel::rowCount(const QModelIndex& parent) const
{
  // Grid row 0 is the horizontal header, so a grid of Rows rows shows Rows - 1 model rows. An
  // empty grid gives 0 rather than -1.
  return parent.isValid() ? 0 : std::max(0, FGrid.Rows - 1);
}

int TZoneGridModel::columnCount(const QModelIndex& parent) const
{
  return parent.isValid() ? 0 : std::max(0, FGrid.Columns - 1);
}

QVariant TZoneGridModel::data(const QModelIndex& index, int role) const
{
  if (!index.isValid())
    return {};
  // Model indexes are shifted by one into grid numbering: model (0, 0) is grid (1, 1), the first
  // generator row in the first column after the names.
  const int row = GridRow(index.row()), column = GridColumn(index.column());
  switch (role) {
  case Qt::DisplayRole: return Text(row, column);
  case Qt::EditRole:
    // The editor's first text comes from the session, not from the painted text, so the two may
    // differ.
    return FSource.EditText ? QString::fromStdString(FSource.EditText(row, column)) : QString();
  case Qt::BackgroundRole: {
    // Each grid row has one band colour, shared by all its cells and by its vertical header
    // section.
    const TRgb c = FGrid.Band(row);
    return QColor(c.R, c.G, c.B);
  }
  case Qt::ForegroundRole: return QColor(column == FGrid.SelectedColumn ? Qt::red : Qt::black);
  case Qt::TextAlignmentRole:
    return QVariant::fromValue(Qt::AlignTop | (FGrid.RightAligned(row, column) ? Qt::AlignRight : Qt::AlignLeft));
  default: return {};
  }
}

QVariant TZoneGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
  if (role != Qt::DisplayRole)
    return {};
  // Horizontal sections read grid row 0 and vertical sections read grid column 0. Section 0 maps
  // to grid column or row 1.
  return orientation == Qt::Horizontal ? Text(0, GridColumn(section)) : Text(GridRow(section), 0);
}

Qt::ItemFlags TZoneGridModel::flags(const QModelIndex& index) const
{
  if (!index.isValid())
    return Qt::NoItemFlags;
  Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  // Editability is decided cell by cell by the grid. Cells it refuses can still become current but
  // open no editor.
  if (FGrid.Editable(GridRow(index.row()), GridColumn(index.column())))
    f |= Qt::ItemIsEditable;
  return f;
}

bool TZoneGridModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
  if (!index.isValid() || role != Qt::EditRole || !FSource.Commit)
    return false;
  // The session tells its listeners, whose refresh repaints the cells.
  return FSource.Commit(GridRow(index.row()), GridColumn(index.column()), value.toString().toStdString());
}

}  // namespace zelto
