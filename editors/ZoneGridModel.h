// A Qt table model over the splits or layers grid of the session: the generator rows and the zone
// columns; the grid's header row and name column are the model's header data. It reads the grid the
// session builds after every change and hands every typed cell to the session's commit. [UI]
#pragma once

#include "ZoneGrid.h"

#include <QAbstractTableModel>
#include <QVector>

#include <functional>
#include <string>

namespace zelto {

// What a grid model reads and writes, in the session's numbering (row 0 the header, column 0 the names).
struct TZoneGridSource {
  std::function<TZoneGrid()> Grid;
  // The in-place editor's first text.
  std::function<std::string(int row, int column)> EditText;
  // The in-place editor closed with a text: true when the bank changed.
  std::function<bool(int row, int column, const std::string& text)> Commit;
};

class TZoneGridModel final : public QAbstractTableModel {
  Q_OBJECT
public:
  explicit TZoneGridModel(TZoneGridSource source, QObject* parent = nullptr);

  // Reads the session's grid again: same shape, the cells change; another shape, the model resets.
  void Refresh();
  const TZoneGrid& Grid() const { return FGrid; }
  // A cell's text as the view paints it (grid numbering).
  const QString& Text(int row, int column) const;
  // Between model indexes and the session's grid rows and columns.
  static int GridRow(int modelRow) { return modelRow + 1; }
  static int GridColumn(int modelColumn) { return modelColumn + 1; }
  static int ModelColumn(int gridColumn) { return gridColumn - 1; }

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;

private:
  TZoneGridSource FSource;
  TZoneGrid FGrid;
  QVector<QString> FTexts;  // the grid's texts, decoded once per refresh
};

}  // namespace zelto
