// Drawing the pitch analysis's spectrum in place of the waveform.
#pragma once

#include <QRect>

class QPainter;

namespace zelto {

class TWaveEditor;

// The magnitudes of the bins in view (white, linear or logarithmic), the first and second peak
// (red, sky blue) with their frequencies and keys, the working root key (dashed lime), and
// frequency ticks. verticalScale is the page's vertical scroll bar (0 .. 99). [UI]
void PaintSpectrum(QPainter& p, const QRect& area, const TWaveEditor& editor, int verticalScale);

}  // namespace zelto
