/*
 * Paints a modulator curve from CurveDrawing's axis lines and point list with a one-pixel black
 * pen over a white fill, either into any painter or into a 48 x 32 pixmap made into an icon.
 */
#include "CurvePictures.h"

#include "ModulatorLists.h"

#include <QPainter>
#include <QPixmap>
#include <QPolygon>

namespace zelto {

void PaintCurve(QPainter& painter, int curve, int w, int h)
{
  painter.fillRect(0, 0, w, h, Qt::white);
  painter.setPen(QPen(Qt::black, 1, Qt::SolidLine));
  const TCurveDrawing d = CurveDrawing(static_cast<uint8_t>(curve), w, h);
  for (const auto& axis : d.Axes)
    painter.drawLine(axis[0].X, axis[0].Y, axis[1].X, axis[1].Y);
  QPolygon line;
  for (const TPointI& p : d.Curve)
    line << QPoint(p.X, p.Y);
  painter.drawPolyline(line);
}

QIcon CurveIcon(int curve)
{
  // The white fill covers the whole uninitialised pixmap.
  QPixmap picture(48, 32);
  QPainter painter(&picture);
  PaintCurve(painter, curve, picture.width(), picture.height());
  painter.end();
  return QIcon(picture);
}

}  // namespace zelto
