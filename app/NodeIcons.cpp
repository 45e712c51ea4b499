// Tree icons drawn in code: a coloured badge with a letter; an unused item gets a hollow badge.
#include "NodeIcons.h"

#include <QApplication>
#include <QPainter>
#include <QPixmap>
#include <QStyle>

#include <array>

namespace zelto {
namespace {

QIcon Badge(QColor colour, QChar letter, bool filled)
{
  QPixmap pm(16, 16);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(colour.darker(130), 1.2));
  p.setBrush(filled ? colour : QColor(Qt::white));
  p.drawRoundedRect(QRectF(1.5, 1.5, 13, 13), 3, 3);
  QFont f = p.font();
  f.setPixelSize(10);
  f.setBold(true);
  p.setFont(f);
  p.setPen(filled ? QColor(Qt::white) : colour.darker(130));
  p.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, QString(letter));
  return QIcon(pm);
}

// Zones (splits and layers) get a small dot in their item's colour.
QIcon Dot(QColor colour)
{
  QPixmap pm(16, 16);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(colour.darker(130), 1));
  p.setBrush(colour.lighter(150));
  p.drawEllipse(QRectF(4.5, 4.5, 7, 7));
  return QIcon(pm);
}

}  // namespace

const QIcon& NodeIcon(TNodeIcon which)
{
  static const std::array<QIcon, niCount> icons = [] {
    std::array<QIcon, niCount> a;
    QStyle* style = QApplication::style();
    a[niFolderOpen] = style->standardIcon(QStyle::SP_DirOpenIcon);
    a[niFolderClosed] = style->standardIcon(QStyle::SP_DirClosedIcon);
    a[niSampleUsed] = Badge(QColor(0x2e, 0x7d, 0x32), 'S', true);
    a[niSampleUnused] = Badge(QColor(0x2e, 0x7d, 0x32), 'S', false);
    a[niInstrumentUsed] = Badge(QColor(0x15, 0x65, 0xc0), 'I', true);
    a[niInstrumentUnused] = Badge(QColor(0x15, 0x65, 0xc0), 'I', false);
    a[niPreset] = Badge(QColor(0xb7, 0x1c, 0x1c), 'P', true);
    a[niSplit] = Dot(QColor(0x15, 0x65, 0xc0));
    a[niLayer] = Dot(QColor(0xb7, 0x1c, 0x1c));
    return a;
  }();
  return icons[which];
}

}  // namespace zelto
