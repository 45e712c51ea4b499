// The drawn keyboard of the split arrangement: the key range in colour, the root key dotted, a range
// drawn with the left button and a root key set with the right one.
#pragma once

#include <QWidget>

#include <functional>

namespace zelto {

class TKeyRegionEditor;

class TKeyRegionKeyboard final : public QWidget {
  Q_OBJECT
public:
  TKeyRegionKeyboard(TKeyRegionEditor& editor, QWidget* parent = nullptr);
  // The key under a point, or -1.
  int KeyAt(QPoint at) const;
  std::function<void(int)> OnHover;  // the key under the pointer
  std::function<void()> OnChanged;   // a range was drawn or a root set

protected:
  void paintEvent(QPaintEvent*) override;
  void mousePressEvent(QMouseEvent*) override;
  void mouseMoveEvent(QMouseEvent*) override;
  void mouseReleaseEvent(QMouseEvent*) override;

private:
  TKeyRegionEditor& FEditor;
  int FMouseIsDown = 0;  // 1 left, 2 right
  int FDrawLo = -1;
  QPoint FPointer;
};

}  // namespace zelto
