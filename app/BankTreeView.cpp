// Selection and drag and drop in the bank trees.
#include "BankTreeView.h"

#include "BankTreeModel.h"

#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>

namespace zelto {

TBankTreeView::TBankTreeView(int slot, QWidget* parent) : QTreeView(parent), FSlot(slot)
{
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  setDragEnabled(true);
  setAcceptDrops(true);
  setDropIndicatorShown(true);
  setDragDropMode(QAbstractItemView::DragDrop);
  setDefaultDropAction(Qt::CopyAction);
}

void TBankTreeView::SetDropHandlers(TWouldDrop wouldDrop, TDropped dropped)
{
  FWouldDrop = std::move(wouldDrop);
  FDropped = std::move(dropped);
}

TDropMark TBankTreeView::MarkAt(const QPoint& pos) const
{
  const QRect r = visualRect(indexAt(pos));
  if (!r.isValid())
    return dmOn;
  if (pos.y() < r.top() + r.height() / 4)
    return dmAbove;
  if (pos.y() >= r.bottom() - r.height() / 4)
    return dmBelow;
  return dmOn;
}

bool TBankTreeView::Decode(const QDropEvent* event, int& fromSlot, TTreeData*& source, TTreeData*& target,
                           TDropMark& mark) const
{
  const QMimeData* mime = event->mimeData();
  if (!mime || !mime->hasFormat(MimeType))
    return false;
  const QList<QByteArray> parts = mime->data(MimeType).split(' ');
  if (parts.size() != 2)
    return false;
  fromSlot = parts[0].toInt();
  source = reinterpret_cast<TTreeData*>(parts[1].toULongLong());  // checked by the session before use
  const QPoint pos = event->position().toPoint();
  target = TBankTreeModel::NodeOf(indexAt(pos));
  mark = MarkAt(pos);
  return target != nullptr;
}

void TBankTreeView::dragEnterEvent(QDragEnterEvent* event)
{
  if (event->mimeData() && event->mimeData()->hasFormat(MimeType))
    event->acceptProposedAction();
  else
    event->ignore();
}

void TBankTreeView::dragMoveEvent(QDragMoveEvent* event)
{
  QTreeView::dragMoveEvent(event);  // scrolls and draws the indicator
  int fromSlot = -1;
  TTreeData *source = nullptr, *target = nullptr;
  TDropMark mark = dmOn;
  const bool shift = event->modifiers() & Qt::ShiftModifier;
  if (Decode(event, fromSlot, source, target, mark) && FWouldDrop &&
      FWouldDrop(fromSlot, source, target, mark, shift) != daNone)
    event->acceptProposedAction();
  else
    event->ignore();
}

void TBankTreeView::dropEvent(QDropEvent* event)
{
  int fromSlot = -1;
  TTreeData *source = nullptr, *target = nullptr;
  TDropMark mark = dmOn;
  const bool shift = event->modifiers() & Qt::ShiftModifier;
  if (!Decode(event, fromSlot, source, target, mark) || !FWouldDrop ||
      FWouldDrop(fromSlot, source, target, mark, shift) == daNone) {
    event->ignore();
    return;
  }
  // The model stays as it is until the drag has ended; the session changes the bank afterwards.
  event->setDropAction(Qt::CopyAction);
  event->accept();
  if (FDropped)
    FDropped(fromSlot, source, target, mark, shift);
}

}  // namespace zelto
