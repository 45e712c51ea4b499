// The tree of one bank slot as a Qt item model over the slot's nodes, which point into the document.
#pragma once

#include "TreeData.h"

#include <QAbstractItemModel>

#include <memory>
#include <vector>

namespace zelto {

struct TSoundFontData;

class TBankTreeModel final : public QAbstractItemModel {
  Q_OBJECT
public:
  explicit TBankTreeModel(TSoundFontData& slot, QObject* parent = nullptr);
  ~TBankTreeModel() override;

  TTreeData* SampleRoot() const { return FRoots[0].get(); }
  TTreeData* InstRoot() const { return FRoots[1].get(); }
  TTreeData* PresetRoot() const { return FRoots[2].get(); }

  // Replaces a root's children (empty: deletes them). [UI]
  void SetChildren(TTreeData* root, std::vector<std::unique_ptr<TTreeData>> children);
  // Tells the views that the labels and icons may have changed (names, usage). [UI]
  void RefreshLabels();
  void SetExpanded(TTreeData* node, bool expanded);

  QModelIndex IndexOf(const TTreeData* node) const;
  static TTreeData* NodeOf(const QModelIndex& index);

  QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
  QModelIndex parent(const QModelIndex& child) const override;
  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
  TSoundFontData& FSlot;
  std::unique_ptr<TTreeData> FRoots[3];
};

}  // namespace zelto
