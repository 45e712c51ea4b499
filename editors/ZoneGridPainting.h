// How a zone grid paints: the header sections (zone names wrapped into two lines, the band colours of
// the name column) and the cells with their in-place editor. [UI]
#pragma once

#include <QHeaderView>
#include <QStyledItemDelegate>

namespace zelto {

class TZoneGridView;

class TZoneHeader final : public QHeaderView {
  Q_OBJECT
public:
  TZoneHeader(Qt::Orientation orientation, TZoneGridView* view);

protected:
  void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;

private:
  void PaintZoneName(QPainter* painter, const QRect& rect, int column) const;
  void PaintRowName(QPainter* painter, const QRect& rect, int row) const;
  TZoneGridView* FView;
};

class TZoneCellDelegate final : public QStyledItemDelegate {
  Q_OBJECT
public:
  explicit TZoneCellDelegate(TZoneGridView* view);

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  void setEditorData(QWidget* editor, const QModelIndex& index) const override;
  void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  TZoneGridView* FView;
};

}  // namespace zelto
