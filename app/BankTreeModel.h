// The tree of one bank slot as a Qt item model over the session's nodes, which point into the
// document. The session owns the nodes; the model is reset around every rebuild.
#pragma once

#include "SoundFontData.h"

#include <QAbstractItemModel>

#include <functional>

namespace zelto {

class TBankTreeModel final : public QAbstractItemModel {
  Q_OBJECT
public:
  // canDrag says which nodes may be dragged (empty: none).
  TBankTreeModel(const TSoundFontData& slot, int slotIndex, std::function<bool(const TTreeData*)> canDrag,
                 QObject* parent = nullptr);

  // Around the session's rebuild of a root's children. [UI]
  void BeginRebuild();
  void EndRebuild();
  // Tells the views that the labels and icons may have changed (names, usage). [UI]
  void RefreshLabels();

  QModelIndex IndexOf(const TTreeData* node) const;
  static TTreeData* NodeOf(const QModelIndex& index);

  QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
  QModelIndex parent(const QModelIndex& child) const override;
  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  QStringList mimeTypes() const override;
  QMimeData* mimeData(const QModelIndexList& indexes) const override;
  Qt::DropActions supportedDragActions() const override;
  Qt::DropActions supportedDropActions() const override;

private:
  const TSoundFontData& FSlot;
  const int FSlotIndex;
  std::function<bool(const TTreeData*)> FCanDrag;
  bool FResetting = false;
};

}  // namespace zelto
