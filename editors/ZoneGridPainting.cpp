// The zone grids' header sections, cells and in-place editor.
#include "ZoneGridPainting.h"

#include "InfoText.h"
#include "ZoneGridView.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>

namespace zelto {
namespace {

const QColor FixedFace(0xF0, 0xF0, 0xF0);
const QColor GridLine(0xA0, 0xA0, 0xA0);
constexpr int LineDistance = 14;  // the two lines of a wrapped zone name

QColor ColourOf(const TRgb& c)
{
  return QColor(c.R, c.G, c.B);
}

// Only the right and bottom edges are drawn; the neighbouring sections supply the left and top
// edges. Each line between two sections is therefore drawn once.
void DrawGridLines(QPainter* painter, const QRect& rect)
{
  painter->setPen(GridLine);
  painter->drawLine(rect.topRight(), rect.bottomRight());
  painter->drawLine(rect.bottomLeft(), rect.bottomRight());
}

}  // namespace

// --- headers --------------------------------------------------------------------------------

TZoneHeader::TZoneHeader(Qt::Orientation orientation, TZoneGridView* view) : QHeaderView(orientation, view), FView(view)
{
}

void TZoneHeader::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const
{
  // save and restore keep the pen and the clip rectangle set by the name painters from leaking
  // into the next section.
  if (!rect.isValid())
    return;
  painter->save();
  // The logical index is the model section, so it is shifted by one into grid numbering before
  // painting.
  if (orientation() == Qt::Horizontal)
    PaintZoneName(painter, rect, TZoneGridModel::GridColumn(logicalIndex));
  else
    PaintRowName(painter, rect, TZoneGridModel::GridRow(logicalIndex));
  painter->restore();
}

void TZoneHeader::PaintZoneName(QPainter* painter, const QRect& rect, int column) const
{
  const TZoneGrid& grid = FView->Grid();
  const int m = FView->Scaled(2);
  painter->fillRect(rect, FixedFace);
  DrawGridLines(painter, rect);
  const std::string& text = grid.Text(0, column);
  const QFontMetrics fm(painter->font());
  const QPoint at(rect.left() + m, rect.top() + m + fm.ascent());
  // Columns before FirstZoneColumn draw their text on a single line, always in black, without
  // wrapping or clipping.
  if (column < grid.FirstZoneColumn) {  // "Default"
    painter->setPen(Qt::black);
    painter->drawText(at, FromInfo(text));
    return;
  }
  painter->setPen(column == grid.SelectedColumn ? Qt::red : Qt::black);
  // Four scaled pixels of the width are left as margins. WrapHeader asks whether each candidate
  // part, once decoded, fits in that room, and the split comes back as two strings.
  const int room = rect.width() - FView->Scaled(4);
  const auto [first, second] =
      WrapHeader(text, [&](std::string_view part) { return fm.horizontalAdvance(FromInfo(std::string(part))) <= room; });
  // Clipping to the section stops a part that still does not fit from painting over the
  // neighbouring section.
  painter->setClipRect(rect.adjusted(0, 0, -1, -1));
  painter->drawText(at, FromInfo(first));
  if (!second.empty())
    painter->drawText(at + QPoint(0, FView->Scaled(LineDistance)), FromInfo(second));
}

void TZoneHeader::PaintRowName(QPainter* painter, const QRect& rect, int row) const
{
  const TZoneGrid& grid = FView->Grid();
  const int m = FView->Scaled(2);
  painter->fillRect(rect, ColourOf(grid.Band(row)));
  DrawGridLines(painter, rect);
  painter->setPen(Qt::black);
  const QFontMetrics fm(painter->font());
  // The row name is taken from the model's decoded texts, the same strings the model's header data
  // returns.
  painter->drawText(QPoint(rect.left() + m, rect.top() + m + fm.ascent()), FView->GridModel()->Text(row, 0));
  // The view's current row is framed in green. The inset of half the pen width keeps the whole
  // stroke inside the section. With w = 2, the rectangle becomes adjusted(1, 1, -2, -2).
  if (row == FView->CurrentGridRow()) {
    const int w = std::max(1, FView->Scaled(1));
    painter->setPen(QPen(QColor(0x00, 0x80, 0x00), w));
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(rect.adjusted(w / 2, w / 2, -(w + 1) / 2 - 1, -(w + 1) / 2 - 1));
  }
}

// --- cells ----------------------------------------------------------------------------------

TZoneCellDelegate::TZoneCellDelegate(TZoneGridView* view) : QStyledItemDelegate(view), FView(view) {}

void TZoneCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
  const TZoneGridModel* model = FView->GridModel();
  const TZoneGrid& grid = model->Grid();
  const int row = TZoneGridModel::GridRow(index.row()), column = TZoneGridModel::GridColumn(index.column());
  const QRect& r = option.rect;
  // The band colour fills the whole cell even when the cell is empty, so the colour runs unbroken
  // along the row.
  painter->fillRect(r, ColourOf(grid.Band(row)));
  const QString& text = model->Text(row, column);
  if (!text.isEmpty()) {
    const int m = FView->Scaled(2);
    painter->setPen(column == grid.SelectedColumn ? Qt::red : Qt::black);
    // The text is inset by the margin on the left, top and right, but not at the bottom, and is
    // aligned to the top.
    const QRect inner = r.adjusted(m, m, -m, 0);
    painter->drawText(inner, Qt::AlignTop | (grid.RightAligned(row, column) ? Qt::AlignRight : Qt::AlignLeft), text);
  }
  // The view uses NoSelection, so this dotted frame is the only mark of the current cell inside
  // the cells.
  if (option.state & QStyle::State_HasFocus) {
    painter->setPen(QPen(Qt::darkGray, 1, Qt::DotLine));
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(r.adjusted(0, 0, -1, -1));
  }
}

QWidget* TZoneCellDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& /*option*/,
                                         const QModelIndex& /*index*/) const
{
  auto* editor = new QLineEdit(parent);
  editor->setObjectName("ZoneCellEditor");
  editor->setFrame(false);
  editor->setAlignment(Qt::AlignRight);
  return editor;
}

void TZoneCellDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
  auto* line = static_cast<QLineEdit*>(editor);
  // The text comes from EditRole, which the model fetches from the session's EditText. It is fully
  // selected, so typing replaces it.
  line->setText(index.data(Qt::EditRole).toString());
  line->selectAll();
}

void TZoneCellDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
  // The result of setData is ignored here. Whether the bank changed is the session's answer to
  // Commit.
  model->setData(index, static_cast<QLineEdit*>(editor)->text(), Qt::EditRole);
}

bool TZoneCellDelegate::eventFilter(QObject* watched, QEvent* event)
{
  // Shift+Left and Shift+Right commit and go on editing in the neighbouring column.
  if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    auto* editor = qobject_cast<QWidget*>(watched);
    // commitData writes the text first. closeEditor with EditPreviousItem or EditNextItem then
    // lets the view move to the neighbouring cell and open an editor there.
    if (editor && (key->modifiers() & Qt::ShiftModifier) && (key->key() == Qt::Key_Left || key->key() == Qt::Key_Right)) {
      emit commitData(editor);
      emit closeEditor(editor, key->key() == Qt::Key_Left ? EditPreviousItem : EditNextItem);
      return true;
    }
  }
  // All other keys, including unshifted arrows, go to the base filter, which handles Enter, Tab
  // and Escape.
  return QStyledItemDelegate::eventFilter(watched, event);
}

}  // namespace zelto
