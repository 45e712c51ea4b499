// The splits and layers grids on screen: a table view over the session's grid with its own header
// painting (band colours, the green frame of the current row, the red header of the selected zone,
// wrapped zone names) and an in-place editor whose text the session commits. [UI]
#pragma once

#include "ZoneGridModel.h"

#include <QTableView>

#include <functional>

class QAbstractButton;

namespace zelto {

class TZoneGridView final : public QTableView {
  Q_OBJECT
public:
  // splits: the splits grid (a defaults column, its column widths); else the layers grid.
  TZoneGridView(TZoneGridSource source, bool splits, const char* name, QWidget* parent = nullptr);

  TZoneGridModel* GridModel() const { return FModel; }
  const TZoneGrid& Grid() const { return FModel->Grid(); }
  // Reads the session's grid again; the current column follows the zone the session selected.
  void Refresh();
  // The current cell in the session's numbering (-1 when none).
  int CurrentGridRow() const;
  int CurrentGridColumn() const;
  // Makes a cell of the session's numbering current (as a click on it does).
  void SetCurrentGridCell(int row, int column);
  // The screen scale: pixels per inch / 96, at least 1.
  double Scale() const;
  int Scaled(double pixels) const;

  // What the owner does with the user's clicks (session numbering).
  std::function<void(int row, int column)> OnSelectCell;
  std::function<void(int column)> OnHeaderRightPress;
  std::function<void(int row, int column)> OnCellRightPress;
  std::function<void(int row)> OnHoverRow;

protected:
  void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void ApplyWidths();
  void PaintCorner(QAbstractButton* corner);
  void MoveColumn(int step);

  const bool FSplits;
  TZoneGridModel* FModel = nullptr;
  QAbstractButton* FCorner = nullptr;
  int FSyncing = 0;  // the view follows the session: its current cell runs no command
  int FShape = -1;   // columns the widths were set for
};

}  // namespace zelto
