// A bank tree's view: selection of several nodes, and drag and drop of nodes within and between
// the bank trees, each drop asked of and handed to the session.
#pragma once

#include "EditorSession.h"

#include <QTreeView>

#include <functional>

namespace zelto {

class TBankTreeView final : public QTreeView {
  Q_OBJECT
public:
  // What a drop of source (from the tree of fromSlot) on target would do, and the drop itself.
  using TWouldDrop = std::function<TDropAction(int fromSlot, TTreeData* source, TTreeData* target, TDropMark mark, bool shift)>;
  using TDropped = std::function<void(int fromSlot, TTreeData* source, TTreeData* target, TDropMark mark, bool shift)>;

  TBankTreeView(int slot, QWidget* parent = nullptr);
  void SetDropHandlers(TWouldDrop wouldDrop, TDropped dropped);
  int SlotIndex() const { return FSlot; }

  // Where on the node under pos a drop lands: the upper quarter above it, the lower quarter below.
  TDropMark MarkAt(const QPoint& pos) const;

  static constexpr const char* MimeType = "application/x-zelto-tree-node";

protected:
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;

private:
  // The drop the event describes; false when it is none of ours.
  bool Decode(const QDropEvent* event, int& fromSlot, TTreeData*& source, TTreeData*& target, TDropMark& mark) const;

  const int FSlot;
  TWouldDrop FWouldDrop;
  TDropped FDropped;
};

}  // namespace zelto
