// The bank tree model: labels and icons come straight from the document's records.
#include "BankTreeModel.h"

#include "NodeIcons.h"
#include "SoundFontData.h"

#include <QString>

namespace zelto {

TBankTreeModel::TBankTreeModel(TSoundFontData& slot, QObject* parent) : QAbstractItemModel(parent), FSlot(slot)
{
  const TNodeType kinds[3] = {nSamples, nInstruments, nPresets};
  for (int i = 0; i < 3; ++i) {
    FRoots[i] = std::make_unique<TTreeData>();
    FRoots[i]->iType = kinds[i];
    FRoots[i]->Row = i;
  }
}

TBankTreeModel::~TBankTreeModel() = default;

void TBankTreeModel::SetChildren(TTreeData* root, std::vector<std::unique_ptr<TTreeData>> children)
{
  const QModelIndex parentIndex = IndexOf(root);
  if (!root->Children.empty()) {
    beginRemoveRows(parentIndex, 0, static_cast<int>(root->Children.size()) - 1);
    root->Children.clear();
    endRemoveRows();
  }
  if (children.empty())
    return;
  beginInsertRows(parentIndex, 0, static_cast<int>(children.size()) - 1);
  root->Children = std::move(children);
  for (auto& child : root->Children)
    child->Parent = root;
  root->NumberChildren();
  endInsertRows();
}

void TBankTreeModel::RefreshLabels()
{
  for (auto& root : FRoots) {
    const QModelIndex r = IndexOf(root.get());
    emit dataChanged(r, r);
    if (!root->Children.empty())
      emit dataChanged(index(0, 0, r), index(static_cast<int>(root->Children.size()) - 1, 0, r));
    for (auto& child : root->Children)
      if (!child->Children.empty()) {
        const QModelIndex c = IndexOf(child.get());
        emit dataChanged(index(0, 0, c), index(static_cast<int>(child->Children.size()) - 1, 0, c));
      }
  }
}

void TBankTreeModel::SetExpanded(TTreeData* node, bool expanded)
{
  if (!node || node->Expanded == expanded)
    return;
  node->Expanded = expanded;
  const QModelIndex i = IndexOf(node);
  emit dataChanged(i, i, {Qt::DecorationRole});
}

QModelIndex TBankTreeModel::IndexOf(const TTreeData* node) const
{
  if (!node)
    return {};
  return createIndex(node->Row, 0, const_cast<TTreeData*>(node));
}

TTreeData* TBankTreeModel::NodeOf(const QModelIndex& index)
{
  return index.isValid() ? static_cast<TTreeData*>(index.internalPointer()) : nullptr;
}

QModelIndex TBankTreeModel::index(int row, int column, const QModelIndex& parent) const
{
  if (column != 0 || row < 0)
    return {};
  if (!parent.isValid())
    return row < 3 ? createIndex(row, 0, FRoots[row].get()) : QModelIndex();
  TTreeData* child = NodeOf(parent)->Child(row);
  return child ? createIndex(row, 0, child) : QModelIndex();
}

QModelIndex TBankTreeModel::parent(const QModelIndex& child) const
{
  TTreeData* node = NodeOf(child);
  return node ? IndexOf(node->Parent) : QModelIndex();
}

int TBankTreeModel::rowCount(const QModelIndex& parent) const
{
  if (!parent.isValid())
    return 3;
  if (parent.column() != 0)
    return 0;
  return static_cast<int>(NodeOf(parent)->Children.size());
}

int TBankTreeModel::columnCount(const QModelIndex&) const
{
  return 1;
}

QVariant TBankTreeModel::data(const QModelIndex& index, int role) const
{
  const TTreeData* node = NodeOf(index);
  if (!node)
    return {};
  if (role == Qt::DisplayRole) {
    const std::string label = node->iName();
    return QString::fromLatin1(label.data(), static_cast<qsizetype>(label.size()));
  }
  if (role == Qt::DecorationRole) {
    const TSf2Riff* doc = FSlot.Sf2File.get();
    switch (node->iType) {
    case nSample: return NodeIcon(doc && doc->SampleInUse(node->SD) ? niSampleUsed : niSampleUnused);
    case nInstrument: return NodeIcon(doc && doc->InstrumentInUse(node->Inst) ? niInstrumentUsed : niInstrumentUnused);
    case nPreset: return NodeIcon(niPreset);
    case nSplit: return NodeIcon(niSplit);
    case nLayer: return NodeIcon(niLayer);
    default: return NodeIcon(node->Expanded ? niFolderOpen : niFolderClosed);
    }
  }
  return {};
}

}  // namespace zelto
