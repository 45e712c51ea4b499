/*
 * Draws the editor's pitch analysis as a spectrum, showing only the bins that fall inside the
 * editor's view. Bins map to x linearly across the area, with 10 pixels kept free on each side.
 * Magnitudes rise from a baseline 15 pixels above the bottom, scaled so the largest peak, FMax1,
 * reaches a share of the height set by the scroll bar. The peak and root-key markers then go over
 * the curve. When there is nothing to draw, the area is left black.
 */
#include "SpectrumPaint.h"

#include "GenCatalogue.h"
#include "WaveEditor.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace zelto {

void PaintSpectrum(QPainter& p, const QRect& area, const TWaveEditor& editor, int verticalScale)
{
  p.fillRect(area, Qt::black);
  const TPitchAnalysis& a = editor.Analysis();
  // Without a peak, a size or a sample rate there is nothing to scale by, and these values would
  // also be divisors below.
  if (a.FMax1 == 0 || a.FSize <= 0 || a.Spectrum.empty() || a.SampleRate == 0)
    return;
  // The editor's view start and stop serve directly as bin indices here, with the stop clipped to
  // FSize.
  const int64_t first = editor.ViewStart(), last = std::min<int64_t>(editor.ViewStop(), a.FSize);
  if (last <= first)
    return;
  const double fx = (area.width() - 20.0) / static_cast<double>(last - first);
  const int y0 = area.bottom() - 15;
  // At verticalScale 0 the headroom is 100, so the largest peak spans the full height less 20
  // pixels. At 99 it spans only 1 percent of that.
  const double headroom = 100 - std::clamp(verticalScale, 0, 99);
  const bool logScale = editor.LogYScale;
  // In log mode, k maps ln(FMax1) to the same height. The floor of 1.0001 keeps the logarithm
  // above zero.
  const double k = logScale ? (area.height() - 20.0) / std::log(std::max<double>(a.FMax1, 1.0001)) * headroom / 100
                            : (area.height() - 20.0) / a.FMax1 * headroom / 100;
  auto xOf = [&](double bin) { return area.left() + 10 + (bin - static_cast<double>(first)) * fx; };
  // binHz is the sample rate divided by 2, then by FSize. For example, 44100 Hz and FSize 4096
  // give about 5.38 Hz per bin.
  const double binHz = a.SampleRate / 2.0 / a.FSize;
  auto binOf = [&](double hz) { return hz / binHz; };

  // Frequency ticks: every 1000 Hz at 1:1, every 500 Hz when zoomed; at most 50.
  p.setFont(QFont(p.font().family(), 7));
  const double step = editor.Zoom() == 1 ? 1000 : 500;
  int ticks = 0;
  // The first tick is the lowest multiple of step at or above the first bin's frequency. For
  // example, bin 200 at 5.38 Hz is about 1077 Hz, so with a step of 1000 the first tick is at 2000
  // Hz.
  for (double hz = std::ceil(first * binHz / step) * step; hz <= last * binHz && ticks < 50; hz += step, ++ticks) {
    const double x = xOf(binOf(hz));
    p.setPen(Qt::red);
    p.drawLine(QPointF(x, y0), QPointF(x, y0 + 4));
    p.drawText(QPointF(x + 2, area.bottom() - 1), QString::number(static_cast<int>(hz)));
  }
  if (editor.Zoom() > 3) {
    QPen dotted(QColor(192, 192, 192), 1, Qt::DotLine);
    p.setPen(dotted);
    int lines = 0;
    for (double hz = std::ceil(first * binHz / 100) * 100; hz <= last * binHz && lines < 220; hz += 100, ++lines)
      p.drawLine(QPointF(xOf(binOf(hz)), area.top()), QPointF(xOf(binOf(hz)), y0));
  }

  p.setPen(Qt::white);
  QPointF previous;
  for (int64_t bin = first; bin <= last && bin < static_cast<int64_t>(a.Spectrum.size()); ++bin) {
    const double m = a.Spectrum[static_cast<size_t>(bin)];
    // In log mode, magnitudes of 1 or less sit on the baseline, because their logarithm is zero or
    // negative.
    const double h = logScale ? (m > 1 ? std::log(m) * k : 0) : m * k;
    const QPointF point(xOf(static_cast<double>(bin)), y0 - std::round(h));
    // The first bin only sets the starting point; each later bin is joined to the bin before it.
    if (bin > first)
      p.drawLine(previous, point);
    previous = point;
  }

  auto marker = [&](double bin, const QColor& colour, const QString& label, int y, Qt::PenStyle style) {
    const double x = xOf(bin);
    p.setPen(QPen(colour, 1, style));
    p.drawLine(QPointF(x, area.top()), QPointF(x, y0));
    p.drawText(QPointF(x + 3, area.top() + y + 10), label);
  };
  if (a.Found())
    marker(a.FMax1_I, Qt::red,
           QString("1st: %1 Hz - %2 %3").arg(std::lround(a.FFTFreq)).arg(a.FFTRootKey)
               .arg(QString::fromStdString(NoteName(a.FFTRootKey))),
           10, Qt::SolidLine);
  // The second peak is drawn only when it differs from the first and lies above bin 0. Its key is
  // 12 times log2 of hz/8.176, rounded and clamped to 0 to 127, so doubling the frequency adds 12.
  if (a.FMax2_I != a.FMax1_I && a.FMax2_I > 0) {
    const double hz = a.FMax2_I * binHz;
    const int key = std::clamp(static_cast<int>(std::lround(12 * std::log2(hz / 8.176))), 0, 127);
    marker(a.FMax2_I, QColor(135, 206, 235),
           QString("2nd: %1 Hz - %2 %3").arg(std::lround(hz)).arg(key).arg(QString::fromStdString(NoteName(key))), 25,
           Qt::SolidLine);
  }
  const auto values = editor.WorkingCopy().Header.get();
  if (values) {
    // This is the inverse of the key formula, with the correction in hundredths of a key: a
    // correction of +100 lands on the same frequency as OriginalKey minus 1.
    const double hz = 8.176 * std::pow(2.0, values->OriginalKey / 12.0 - values->Correction / 1200.0);
    marker(binOf(hz), QColor(0, 255, 0), "root key", 45, Qt::DashLine);
  }
}

}  // namespace zelto
