// A key-range strip: one silver box per zone over the 128 keys and 128 velocities, with note names.
#pragma once

#include "EditorSession.h"

#include <QRect>
#include <QWidget>

#include <functional>
#include <vector>

namespace zelto {

// The box of one range in a strip of that size: keys across (width / 128 each), velocities up
// (height / 127 each); every coordinate rounded to the nearest integer, halves to the even one.
QRect KeyRangeRect(const TKeyRange& range, QSize size);

class TKeyRangeStrip final : public QWidget {
  Q_OBJECT
public:
  // ranges is asked for the boxes each time the strip paints. [UI]
  using TRangeSource = std::function<std::vector<TKeyRange>()>;
  TKeyRangeStrip(const char* name, TRangeSource ranges, QWidget* parent = nullptr);

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  TRangeSource FRanges;
};

}  // namespace zelto
