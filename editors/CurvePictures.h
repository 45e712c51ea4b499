// The pictures of the 16 modulator curves, drawn from the session's curve drawings.
#pragma once

#include <QIcon>

class QPainter;

namespace zelto {

// Draws curve code into a white box of w x h at the painter's origin.
void PaintCurve(QPainter& painter, int curve, int w, int h);
// The curve as a small icon (for buttons and list entries).
QIcon CurveIcon(int curve);

}  // namespace zelto
