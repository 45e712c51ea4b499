// The zone grid view: sizes, the current cell, clicks on headers and cells, the corner.
#include "ZoneGridView.h"

#include "ZoneGridPainting.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

namespace zelto {
namespace {

// Sets and clears the syncing count around the view following the session.
struct TSyncing {
  // The guard is a count rather than a flag, so nested Refresh calls stack. currentChanged tests
  // for a non-zero count, and the count drops back however the scope is left.
  explicit TSyncing(int& count) : Count(count) { ++Count; }
  ~TSyncing() { --Count; }
  TSyncing(const TSyncing&) = delete;
  TSyncing& operator=(const TSyncing&) = delete;
  int& Count;
};

}  // namespace

TZoneGridView::TZoneGridView(TZoneGridSource source, bool splits, const char* name, QWidget* parent)
    : QTableView(parent), FSplits(splits)
{
  setObjectName(name);
  // setModel below hands this model to both custom headers, and the delegate reads the model
  // through GridModel.
  FModel = new TZoneGridModel(std::move(source), this);
  setHorizontalHeader(new TZoneHeader(Qt::Horizontal, this));
  setVerticalHeader(new TZoneHeader(Qt::Vertical, this));
  setModel(FModel);
  setItemDelegate(new TZoneCellDelegate(this));
  // Nothing is selected; only the current index is tracked. The delegate's dotted frame and the
  // header's green frame show it.
  setSelectionMode(QAbstractItemView::NoSelection);
  // With AnyKeyPressed, typing on a current editable cell opens the in-place editor directly.
  setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                  QAbstractItemView::AnyKeyPressed);
  setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  setMouseTracking(true);
  setWordWrap(false);
  setCornerButtonEnabled(false);

  const double s = Scale();
  QHeaderView* top = horizontalHeader();
  top->setSectionsClickable(false);  // presses are ours: a header press selects its zone
  top->setSectionResizeMode(QHeaderView::Interactive);
  top->setMinimumSectionSize(0);
  top->setFixedHeight(Scaled(30));
  // Presses and moves on both header viewports reach eventFilter below before the headers see
  // them.
  top->viewport()->installEventFilter(this);
  QHeaderView* left = verticalHeader();
  left->setSectionsClickable(false);
  left->setSectionResizeMode(QHeaderView::Fixed);
  left->setMinimumSectionSize(Scaled(10));
  // Rows are 24 scaled pixels high, for example 30 at 120 dpi.
  left->setDefaultSectionSize(static_cast<int>(std::lround(24 * s)));
  left->setFixedWidth(Scaled(120));
  left->setMouseTracking(true);
  left->viewport()->installEventFilter(this);
  // The corner shows the grid's title.
  FCorner = findChild<QAbstractButton*>();
  if (FCorner)
    FCorner->installEventFilter(this);
}

double TZoneGridView::Scale() const
{
  // Below 96 dpi the scale stays 1, so sizes never shrink. At 144 dpi, Scaled(30) gives 45.
  return std::max(1.0, logicalDpiY() / 96.0);
}

int TZoneGridView::Scaled(double pixels) const
{
  return static_cast<int>(std::lround(pixels * Scale()));
}

int TZoneGridView::CurrentGridRow() const
{
  const QModelIndex i = currentIndex();
  return i.isValid() ? TZoneGridModel::GridRow(i.row()) : -1;
}

int TZoneGridView::CurrentGridColumn() const
{
  const QModelIndex i = currentIndex();
  return i.isValid() ? TZoneGridModel::GridColumn(i.column()) : -1;
}

void TZoneGridView::SetCurrentGridCell(int row, int column)
{
  // Row 0 and row 1 both map to model row 0. Grid column 0 (the names) maps to model column -1,
  // which is invalid, so nothing becomes current.
  const QModelIndex i = FModel->index(std::max(0, row - 1), TZoneGridModel::ModelColumn(column));
  if (i.isValid())
    setCurrentIndex(i);
}

void TZoneGridView::Refresh()
{
  // While sync lives, currentChanged sees a non-zero FSyncing and skips OnSelectCell. Moving the
  // current cell here therefore runs no session command.
  TSyncing sync(FSyncing);
  FModel->Refresh();
  const TZoneGrid& g = Grid();
  // Widths are recomputed only when the column count changes, so widths the user dragged otherwise
  // survive a refresh.
  if (g.Columns != FShape) {
    FShape = g.Columns;
    ApplyWidths();
  }
  if (FSplits)
    setColumnHidden(0, !g.DefaultsShown);
  // The current column follows the zone selected elsewhere (the tree, the keyboard, a move).
  if (g.SelectedColumn >= g.FirstZoneColumn && g.SelectedColumn != CurrentGridColumn() && state() != EditingState) {
    const int row = std::max(1, CurrentGridRow());
    const QModelIndex i = FModel->index(row - 1, TZoneGridModel::ModelColumn(g.SelectedColumn));
    if (i.isValid()) {
      // NoUpdate changes the current index without touching the selection.
      selectionModel()->setCurrentIndex(i, QItemSelectionModel::NoUpdate);
      scrollTo(i);
    }
  }
  // The red zone name, band colours and corner title all come from the grid, so the headers and
  // corner are repainted after every refresh.
  horizontalHeader()->viewport()->update();
  verticalHeader()->viewport()->update();
  if (FCorner)
    FCorner->update();
}

void TZoneGridView::ApplyWidths()
{
  const TZoneGrid& g = Grid();
  const int count = g.Columns;
  // Below two columns there is no model column, and the division by count - 1 would divide by
  // zero.
  if (count < 2)
    return;
  const int nameWidth = Scaled(120);
  const int spare = FSplits ? Scaled(25) : Scaled(3);
  // Example: splits grid, scale 1, width 1000, 10 columns gives (1000 - 120 - 10 - 25) / 9 = 93,
  // within the clamp of 45 to 120. The splits grid's model column 0 gets 50 instead.
  const int w = std::clamp((width() - nameWidth - count - spare) / (count - 1), Scaled(45), Scaled(120));
  for (int c = 0; c < FModel->columnCount(); ++c)
    setColumnWidth(c, FSplits && c == 0 ? Scaled(50) : w);
}

void TZoneGridView::resizeEvent(QResizeEvent* event)
{
  QTableView::resizeEvent(event);
  // Every resize recomputes all widths, replacing any the user dragged.
  ApplyWidths();
}

void TZoneGridView::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
  QTableView::currentChanged(current, previous);
  verticalHeader()->viewport()->update();  // the green frame moves with the row
  // Only moves made outside Refresh reach OnSelectCell.
  if (!FSyncing && current.isValid() && OnSelectCell)
    OnSelectCell(TZoneGridModel::GridRow(current.row()), TZoneGridModel::GridColumn(current.column()));
}

void TZoneGridView::MoveColumn(int step)
{
  const QModelIndex i = currentIndex();
  if (!i.isValid())
    return;
  int column = i.column() + step;
  // Hidden columns are skipped. From model column 1 with step -1 and column 0 hidden, the target
  // becomes -1, and nothing moves.
  while (column >= 0 && column < FModel->columnCount() && isColumnHidden(column))
    column += step;
  if (column >= 0 && column < FModel->columnCount())
    setCurrentIndex(FModel->index(i.row(), column));
}

void TZoneGridView::keyPressEvent(QKeyEvent* event)
{
  // Outside an editor, Shift+Left and Shift+Right move between columns. Inside an editor, the
  // delegate's filter handles these keys first.
  if ((event->modifiers() & Qt::ShiftModifier) && (event->key() == Qt::Key_Left || event->key() == Qt::Key_Right)) {
    MoveColumn(event->key() == Qt::Key_Left ? -1 : 1);
    return;
  }
  QTableView::keyPressEvent(event);
}

void TZoneGridView::mousePressEvent(QMouseEvent* event)
{
  const QModelIndex i = indexAt(event->position().toPoint());
  // A right press makes the cell current before OnCellRightPress runs, and the press still goes on
  // to the base class.
  if (event->button() == Qt::RightButton && i.isValid()) {
    setCurrentIndex(i);
    if (OnCellRightPress)
      OnCellRightPress(TZoneGridModel::GridRow(i.row()), TZoneGridModel::GridColumn(i.column()));
  }
  QTableView::mousePressEvent(event);
}

void TZoneGridView::mouseMoveEvent(QMouseEvent* event)
{
  const int row = rowAt(static_cast<int>(event->position().y()));
  if (row >= 0 && OnHoverRow)
    OnHoverRow(TZoneGridModel::GridRow(row));
  QTableView::mouseMoveEvent(event);
}

bool TZoneGridView::eventFilter(QObject* watched, QEvent* event)
{
  // The corner's own painting is replaced entirely by PaintCorner.
  if (FCorner && watched == FCorner && event->type() == QEvent::Paint) {
    PaintCorner(FCorner);
    return true;
  }
  const bool top = watched == horizontalHeader()->viewport();
  const bool left = watched == verticalHeader()->viewport();
  if ((top || left) && event->type() == QEvent::MouseButtonPress) {
    auto* mouse = static_cast<QMouseEvent*>(event);
    const QPoint p = mouse->position().toPoint();
    const QModelIndex current = currentIndex();
    if (top) {
      // A press on a zone's header selects its column; the right button on a split's also shows its sample.
      QHeaderView* header = horizontalHeader();
      const int column = header->logicalIndexAt(p);
      const int start = column >= 0 ? header->sectionViewportPosition(column) : 0;
      const int grip = Scaled(3);
      // A left press within 3 scaled pixels of a section's edge goes to the header, so it resizes
      // the section instead of selecting.
      if (column >= 0 && mouse->button() == Qt::LeftButton &&
          (p.x() - start <= grip || start + header->sectionSize(column) - p.x() <= grip))
        return false;  // a press on a section's edge resizes it
      if (column >= 0) {
        // The current row is kept, or model row 0 is used when no cell is current.
        setCurrentIndex(FModel->index(current.isValid() ? current.row() : 0, column));
        if (mouse->button() == Qt::RightButton && OnHeaderRightPress)
          OnHeaderRightPress(TZoneGridModel::GridColumn(column));
      }
    } else {
      const int row = verticalHeader()->logicalIndexAt(p);
      if (row >= 0)
        setCurrentIndex(FModel->index(row, current.isValid() ? current.column() : Grid().FirstZoneColumn - 1));
    }
    // false lets the header still receive the press after the current cell has moved.
    return false;
  }
  if (left && event->type() == QEvent::MouseMove && OnHoverRow) {
    const int row = verticalHeader()->logicalIndexAt(static_cast<QMouseEvent*>(event)->position().toPoint());
    if (row >= 0)
      OnHoverRow(TZoneGridModel::GridRow(row));
  }
  return QTableView::eventFilter(watched, event);
}

void TZoneGridView::PaintCorner(QAbstractButton* corner)
{
  QPainter p(corner);
  const QRect r = corner->rect();
  p.fillRect(r, QColor(0xF0, 0xF0, 0xF0));
  p.setPen(QColor(0xA0, 0xA0, 0xA0));
  p.drawLine(r.topRight(), r.bottomRight());
  p.drawLine(r.bottomLeft(), r.bottomRight());
  const TZoneGrid& g = Grid();
  // An empty grid leaves only the face and the edge lines.
  if (g.Rows == 0)
    return;
  QFont bold = font();
  bold.setBold(true);
  bold.setPointSize(9);
  p.setFont(bold);
  p.setPen(Qt::black);
  // The bold corner text goes top right. The grid's cell (0, 0) goes below it on the left, 12
  // scaled pixels down.
  p.drawText(r.adjusted(0, 1, -Scaled(2), 0), Qt::AlignRight | Qt::AlignTop, QString::fromStdString(g.Corner));
  p.setFont(font());
  p.drawText(r.adjusted(Scaled(2), Scaled(12), 0, 0), Qt::AlignLeft | Qt::AlignTop,
             QString::fromStdString(g.Text(0, 0)));
}

}  // namespace zelto
