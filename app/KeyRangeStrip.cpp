// Painting the key-range strips.
#include "KeyRangeStrip.h"

#include "GenCatalogue.h"

#include <QPainter>

#include <cmath>

namespace zelto {
namespace {

int RoundEven(double v)
{
  return static_cast<int>(std::nearbyint(v));  // the default rounding mode sends halves to even
}

}  // namespace

QRect KeyRangeRect(const TKeyRange& range, QSize size)
{
  const double ux = size.width() / 128.0;
  const double uy = size.height() / 127.0;
  const int left = RoundEven(range.LoKey * ux);
  const int right = RoundEven((range.HiKey + 1) * ux);
  const int top = RoundEven((127 - range.HiVel) * uy);
  const int bottom = RoundEven((127 - range.LoVel) * uy);
  return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

TKeyRangeStrip::TKeyRangeStrip(const char* name, TRangeSource ranges, QWidget* parent)
    : QWidget(parent), FRanges(std::move(ranges))
{
  setObjectName(name);
  setMinimumHeight(120);
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void TKeyRangeStrip::paintEvent(QPaintEvent*)
{
  QPainter p(this);
  p.setPen(Qt::black);
  p.setBrush(Qt::white);
  p.drawRect(rect().adjusted(0, 0, -1, -1));
  std::vector<TKeyRange> ranges;
  try {
    ranges = FRanges ? FRanges() : std::vector<TKeyRange>();
  } catch (...) {
    return;  // a failure ends the drawing of the strip
  }
  QFont f = p.font();
  f.setPixelSize(11);
  p.setFont(f);
  const int lineHeight = 12;
  for (const TKeyRange& r : ranges) {
    const QRect box = KeyRangeRect(r, size());
    p.setPen(Qt::black);
    p.setBrush(QColor(0xC0, 0xC0, 0xC0));
    p.drawRect(box);
    const QString low = QString::fromStdString(LongNoteName(r.LoKey));
    if (r.LoKey == r.HiKey && low.size() == 2) {
      p.drawText(QRect(box.left() + 2, box.top() + 2, 20, lineHeight), Qt::AlignLeft | Qt::AlignTop, low.left(1));
      p.drawText(QRect(box.left() + 2, box.top() + 14, 20, lineHeight), Qt::AlignLeft | Qt::AlignTop, low.mid(1));
    } else {
      p.drawText(QRect(box.left() + 2, box.top() + 2, 60, lineHeight), Qt::AlignLeft | Qt::AlignTop, low);
    }
    if (r.LoKey < r.HiKey) {
      const QString high = QString::fromStdString(LongNoteName(r.HiKey));
      p.drawText(QRect(box.right() - 2 - 60, box.bottom() + 1 - 14, 60, lineHeight), Qt::AlignRight | Qt::AlignTop,
                 high);
    }
  }
}

}  // namespace zelto
