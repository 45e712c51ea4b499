/*
 * Draws keys 0 to 127 and turns mouse gestures into calls on the shared TKeyRegionEditor, whose
 * key range, whole span, suggestion and root key it paints. A left press starts a range at one
 * key, dragging right changes its upper end and the release fixes it; a right press is remembered
 * and the key under the release goes to RightClickKey. FMouseIsDown, FDrawLo and FPointer carry a
 * gesture across the three mouse handlers, and each handler ends with update() and OnChanged so
 * the owner can refresh.
 */
#include "KeyRegionKeyboard.h"

#include "GenCatalogue.h"
#include "KeyRegionEditor.h"

#include <QMouseEvent>
#include <QPainter>

namespace zelto {
namespace {

// Ten full octaves hold 70 white keys and keys 120 to 127 add five more (120, 122, 124, 125, 127),
// so the width splits into 75 columns.
constexpr int WhiteKeys = 75;  // keys 0..127
constexpr bool IsBlack(int key)
{
  const int n = key % 12;
  return n == 1 || n == 3 || n == 6 || n == 8 || n == 10;
}
// The white keys before a key.
int WhiteIndex(int key)
{
  // Counts by walking up from 0, so key 12 gives 7, and a black key gives the column of the white
  // key to its right.
  int whites = 0;
  for (int k = 0; k < key; ++k)
    whites += IsBlack(k) ? 0 : 1;
  return whites;
}

}  // namespace

TKeyRegionKeyboard::TKeyRegionKeyboard(TKeyRegionEditor& editor, QWidget* parent) : QWidget(parent), FEditor(editor)
{
  setObjectName("pbKeyboard");
  setMouseTracking(true);
  setMinimumSize(750, 110);
}

int TKeyRegionKeyboard::KeyAt(QPoint at) const
{
  const double w = width() / static_cast<double>(WhiteKeys);
  // The bottom 30 pixels hold the octave and key-number labels and never map to a key.
  const int keysHeight = height() - 30;
  if (at.x() < 0 || at.y() < 0 || at.y() >= keysHeight || w <= 0)
    return -1;
  const int white = static_cast<int>(at.x() / w);
  int key = 0;
  // Walks to the white key in the column under the point; a column past the last white key runs
  // the loop out to 128 and gives -1.
  for (int whites = 0; key < 128; ++key)
    if (!IsBlack(key) && whites++ == white)
      break;
  if (key > 127)
    return -1;
  if (at.y() < keysHeight / 2) {
    // Near the boundary with the next white key: the black key between them.
    const double boundary = (white + 1) * w;
    // Black keys take only the upper half. With w = 10 and x = 7 in column 0, 10 - 7 = 3 <= 3, so
    // key 1 is returned; at x = 2 the left test would need key -1, so key 0 stays.
    if (boundary - at.x() <= w / 2 - 2 && key + 1 < 128 && IsBlack(key + 1))
      return key + 1;
    const double left = white * w;
    if (at.x() - left <= w / 2 - 2 && key > 0 && IsBlack(key - 1))
      return key - 1;
  }
  return key;
}

void TKeyRegionKeyboard::paintEvent(QPaintEvent*)
{
  QPainter p(this);
  const double w = width() / static_cast<double>(WhiteKeys);
  const int keysHeight = height() - 30;
  const TKeySpan sug = FEditor.Suggestion();
  const int root = FEditor.RootKey();
  const auto inRange = [&](int k) { return k >= FEditor.KeyLo && k <= FEditor.KeyHi; };
  // White keys are painted first so the black keys of the second loop lie over them. Outside
  // WholeLo..WholeHi a key is gray; inside, the suggestion wins when its Hi is above zero, then
  // the key range.
  for (int k = 0; k < 128; ++k) {
    if (IsBlack(k))
      continue;
    QColor c = Qt::lightGray;  // silver
    if (k >= FEditor.WholeLo() && k <= FEditor.WholeHi()) {
      if (sug.Hi > 0 && k >= sug.Lo && k <= sug.Hi)
        c = QColor(0, 255, 0);  // lime
      else
        c = inRange(k) ? QColor(219, 0, 218) : Qt::white;
    }
    const QRectF r(WhiteIndex(k) * w, 0, w, keysHeight);
    p.fillRect(r, c);
    p.setPen(Qt::black);
    p.drawRect(r);
    if (k == root)
      p.setBrush(Qt::black), p.drawEllipse(r.center() + QPointF(0, keysHeight / 4.0), 3, 3), p.setBrush(Qt::NoBrush);
    else if (k == 60)
      p.drawText(r.adjusted(0, keysHeight / 2.0, 0, 0), Qt::AlignCenter, "C");
  }
  for (int k = 0; k < 128; ++k) {
    if (!IsBlack(k))
      continue;
    // For a black key WhiteIndex is the column to its right, so shifting by w/3 centres the 2w/3
    // wide key on the line between the two white keys.
    const QRectF r(WhiteIndex(k) * w - w / 3, 0, 2 * w / 3, keysHeight / 2.0);
    p.fillRect(r, inRange(k) ? QColor(0, 128, 0) : Qt::black);
    if (k == root)
      p.setBrush(Qt::white), p.setPen(Qt::white), p.drawEllipse(r.center(), 2, 2), p.setBrush(Qt::NoBrush);
  }
  p.setPen(Qt::black);
  // An octave label starts every seven white columns; the first reads -2 under the mcC3 setting
  // and 0 otherwise.
  const int octaveBase = MiddleCSetting.load() == mcC3 ? -2 : 0;
  for (int o = 0; o <= 10; ++o)
    p.drawText(QRectF(o * 7 * w, keysHeight, 7 * w, 14), Qt::AlignLeft, QString::number(o + octaveBase));
  QFont small = p.font();
  small.setPointSizeF(small.pointSizeF() * 0.7);  // three digits fit two white keys
  p.setFont(small);
  // Key numbers go under every second white column, each label two columns wide.
  for (int k = 0; k < 128; ++k)
    if (!IsBlack(k) && WhiteIndex(k) % 2 == 0)
      p.drawText(QRectF(WhiteIndex(k) * w, keysHeight + 14, 2 * w, 14), Qt::AlignLeft, QString::number(k));
  // While the left button is down, a red line runs from the start key's left edge, at the
  // pointer's height, to the pointer.
  if (FMouseIsDown == 1 && FDrawLo >= 0) {
    p.setPen(QPen(Qt::red, 3));
    p.drawLine(QPointF(WhiteIndex(FDrawLo) * w, FPointer.y()), FPointer);
  }
}

void TKeyRegionKeyboard::mousePressEvent(QMouseEvent* e)
{
  const int key = KeyAt(e->position().toPoint());
  // A press in the label strip starts no gesture, so FMouseIsDown stays 0 and move and release do
  // nothing.
  if (key < 0)
    return;
  FPointer = e->position().toPoint();
  if (e->button() == Qt::LeftButton) {
    FMouseIsDown = 1;
    FDrawLo = key;
    // The range is one key wide at once, before any move.
    FEditor.DrawRange(key, key);
  } else if (e->button() == Qt::RightButton) {
    FMouseIsDown = 2;
  }
  update();
  if (OnChanged)
    OnChanged();
}

void TKeyRegionKeyboard::mouseMoveEvent(QMouseEvent* e)
{
  FPointer = e->position().toPoint();
  const int key = KeyAt(FPointer);
  if (key >= 0 && OnHover)
    OnHover(key);
  // Only keys right of the start change the range; the KeyHi test skips the call while the pointer
  // stays on the key already drawn. Moving left of the start changes nothing until release.
  if (FMouseIsDown == 1 && key > FDrawLo && key != FEditor.KeyHi) {
    FEditor.DrawRange(FDrawLo, key);
    if (OnChanged)
      OnChanged();
  }
  if (FMouseIsDown == 1)
    update();
}

void TKeyRegionKeyboard::mouseReleaseEvent(QMouseEvent* e)
{
  const int key = KeyAt(e->position().toPoint());
  // A release on the start key sets a one-key range; a release left of the start or off the keys
  // keeps the last range drawn. The right button acts on the key under the release, not the press.
  if (FMouseIsDown == 1 && key >= FDrawLo && key >= 0)
    FEditor.DrawRange(FDrawLo, key);
  else if (FMouseIsDown == 2 && key >= 0)
    FEditor.RightClickKey(key);
  FMouseIsDown = 0;
  FDrawLo = -1;
  update();
  if (OnChanged)
    OnChanged();
}

}  // namespace zelto
