// The tree of one bank slot as a Qt item model over the session's nodes, which point into the
// document. The session owns the nodes; the model is reset around every rebuild.
#pragma once

#include "SoundFontData.h"

#include <QAbstractItemModel>

namespace zelto {

class TBankTreeModel final : public QAbstractItemModel {
  Q_OBJECT
public:
  explicit TBankTreeModel(const TSoundFontData& slot, QObject* parent = nullptr);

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

private:
  const TSoundFontData& FSlot;
  bool FResetting = false;
};

}  // namespace zelto
