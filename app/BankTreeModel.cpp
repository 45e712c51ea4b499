// The bank tree model: labels and icons come straight from the document's records.
#include "BankTreeModel.h"

#include "SessionTexts.h"
#include "Translation.h"

#include "BankTreeView.h"
#include "InfoText.h"
#include "NodeIcons.h"

#include <QMimeData>

namespace zelto {

TBankTreeModel::TBankTreeModel(const TSoundFontData& slot, int slotIndex, std::function<bool(const TTreeData*)> canDrag,
                               QObject* parent)
    : QAbstractItemModel(parent), FSlot(slot), FSlotIndex(slotIndex), FCanDrag(std::move(canDrag))
{
}

void TBankTreeModel::BeginRebuild()
{
  if (FResetting)
    return;
  FResetting = true;
  beginResetModel();
}

void TBankTreeModel::EndRebuild()
{
  if (!FResetting)
    return;
  FResetting = false;
  endResetModel();
}

void TBankTreeModel::RefreshLabels()
{
  for (int r = 0; r < 3; ++r) {
    const TTreeData* root = FSlot.Root(r);
    const QModelIndex ri = IndexOf(root);
    emit dataChanged(ri, ri);
    if (!root->Children.empty())
      emit dataChanged(index(0, 0, ri), index(static_cast<int>(root->Children.size()) - 1, 0, ri));
    for (const auto& child : root->Children)
      if (!child->Children.empty()) {
        const QModelIndex c = IndexOf(child.get());
        emit dataChanged(index(0, 0, c), index(static_cast<int>(child->Children.size()) - 1, 0, c));
      }
  }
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
  if (column != 0 || row < 0 || FResetting)
    return {};
  if (!parent.isValid())
    return row < 3 ? createIndex(row, 0, FSlot.Root(row)) : QModelIndex();
  TTreeData* child = NodeOf(parent)->Child(row);
  return child ? createIndex(row, 0, child) : QModelIndex();
}

QModelIndex TBankTreeModel::parent(const QModelIndex& child) const
{
  TTreeData* node = NodeOf(child);
  return node && !FResetting ? IndexOf(node->Parent) : QModelIndex();
}

int TBankTreeModel::rowCount(const QModelIndex& parent) const
{
  if (FResetting)
    return 0;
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
  if (!node || FResetting)
    return {};
  if (role == Qt::DisplayRole) {
    // The roots and the global zones are captions of the program; everything else names records.
    const bool caption = node->iType == nSamples || node->iType == nInstruments || node->iType == nPresets ||
                         node->iName() == texts::GlobalZone;
    return caption ? Tr(node->iName().c_str()) : FromInfo(node->iName());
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

Qt::ItemFlags TBankTreeModel::flags(const QModelIndex& index) const
{
  Qt::ItemFlags f = QAbstractItemModel::flags(index);
  if (!index.isValid() || FResetting)
    return f;
  f |= Qt::ItemIsDropEnabled;  // the session says whether a drop is one
  if (FCanDrag && FCanDrag(NodeOf(index)))
    f |= Qt::ItemIsDragEnabled;
  return f;
}

QStringList TBankTreeModel::mimeTypes() const
{
  return {TBankTreeView::MimeType};
}

QMimeData* TBankTreeModel::mimeData(const QModelIndexList& indexes) const
{
  // The node dragged, by its tree and address; the session checks both before it uses them.
  if (indexes.isEmpty() || !NodeOf(indexes.first()))
    return nullptr;
  auto* data = new QMimeData;
  data->setData(TBankTreeView::MimeType, QByteArray::number(FSlotIndex) + " " +
                                             QByteArray::number(reinterpret_cast<qulonglong>(NodeOf(indexes.first()))));
  return data;
}

Qt::DropActions TBankTreeModel::supportedDragActions() const
{
  return Qt::CopyAction | Qt::MoveAction;
}

Qt::DropActions TBankTreeModel::supportedDropActions() const
{
  return Qt::CopyAction | Qt::MoveAction;
}

}  // namespace zelto
