// The on-screen keyboard: geometry, drawing, mouse, computer keys, wheel, menu and key information.
#include "KeyboardForm.h"

#include "GenCatalogue.h"
#include "KeyboardTexts.h"
#include "Settings.h"
#include "SettingKeys.h"
#include "Sf2Records.h"

#include <QAction>
#include <QActionGroup>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace zelto {

// --- the synthesizer the keyboards play ------------------------------------------------------

namespace {

int Round(double v)
{
  return static_cast<int>(std::lround(v));
}

constexpr int BlackOffsets[5] = {6, 22, 45, 60, 75};
constexpr int BlackNotes[5] = {1, 3, 6, 8, 10};
constexpr int WhiteNotes[7] = {0, 2, 4, 5, 7, 9, 11};

}  // namespace

std::array<bool, 128>& TKeyboardForm::KeyHeld()
{
  static std::array<bool, 128> held{};
  return held;
}

// --- geometry -------------------------------------------------------------------------------

int TKeyboardForm::GetWhiteKey(int w)
{
  w = std::max(0, w);
  return std::min(127, 12 * (w / 7) + WhiteNotes[w % 7]);
}

int TKeyboardForm::GetNoteFromPCKey(int code)
{
  for (int i = 0; PcKeyLetters[i]; ++i)
    if (PcKeyLetters[i] == code)
      return i + 1;
  return -1;
}

int TKeyboardForm::KeyAt(int x, int y, int w, int h)
{
  x = std::max(0, x);
  if (w <= 0 || h <= 0)
    return -1;
  if (y < Round(h / 50.0 * 31)) {
    const double sx = w / 964.0;
    for (int o = 0; o <= 10; ++o)
      for (int k = 0; k < (o == 10 ? 3 : 5); ++k) {
        const int left = 90 * o + BlackOffsets[k];
        if (Round(left * sx) < x && x < Round((left + 8) * sx))
          return 12 * o + BlackNotes[k];
      }
  }
  return GetWhiteKey(Round(x / (w / 75.0) - 0.5));
}

int TKeyboardForm::VelocityAt(int y, int h, bool black)
{
  // A strip 3 pixels high or less would divide by zero (or by a negative height).
  const int span = std::max(1, black ? h / 2 : h - 3);
  return std::clamp(y * 127 / span, 1, 127);
}

QRect TKeyboardForm::KeyRect(int key, int w, int h)
{
  const int octave = key / 12, note = key % 12;
  if (isBlackKey(key)) {
    const double sx = w / 964.0;
    const int k = static_cast<int>(std::find(BlackNotes, BlackNotes + 5, note) - BlackNotes);
    const int left = 90 * octave + BlackOffsets[k];
    const int x1 = Round(left * sx), x2 = Round((left + 8) * sx);
    return QRect(x1, 0, std::max(1, x2 - x1), Round(h / 50.0 * 31));
  }
  const int index = static_cast<int>(std::find(WhiteNotes, WhiteNotes + 7, note) - WhiteNotes);
  const int white = 7 * octave + index;
  const double kw = w / 75.0;
  const int x1 = Round(white * kw), x2 = Round((white + 1) * kw);
  return QRect(x1, 0, x2 - x1, h);
}

// --- the form -------------------------------------------------------------------------------

TKeyboardForm::TKeyboardForm(bool playPresets, const char* name, QWidget* parent)
    : QWidget(parent), FPlayPresets(playPresets)
{
  setObjectName(name);
  setMouseTracking(true);
  setFocusPolicy(Qt::StrongFocus);
  setCursor(Qt::PointingHandCursor);
  setAttribute(Qt::WA_OpaquePaintEvent);
  const double s = Scale();
  setFixedHeight(Round(50 * s));
  setMinimumWidth(Round(400 * s));
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

  KeysMenu = new QMenu(this);
  KeysMenu->setObjectName("KeysMenu");
  QMenu* options = KeysMenu->addMenu(kbtexts::Options);
  options->menuAction()->setObjectName("Options1");
  auto* velocityGroup = new QActionGroup(this);
  VerticalVelocityItem = options->addAction(kbtexts::VerticalVelocity);
  VerticalVelocityItem->setObjectName("VerticalVelocity");
  MousewheelVelocityItem = options->addAction(kbtexts::MousewheelVelocity);
  MousewheelVelocityItem->setObjectName("MousewheelVelocity");
  for (QAction* a : {VerticalVelocityItem, MousewheelVelocityItem}) {
    a->setCheckable(true);
    velocityGroup->addAction(a);
    connect(a, &QAction::triggered, this, [this] {
      GetIniFile()->WriteInteger(keys::Keyboard, keys::VelocityControl, VerticalVelocity() ? 0 : 1);
    });
  }
  Showhint1 = options->addAction(kbtexts::ShowHint);
  Showhint1->setObjectName("Showhint1");
  Showhint1->setCheckable(true);
  connect(Showhint1, &QAction::toggled, this, [this](bool on) {
    setToolTip(on ? kbtexts::KeyboardHint : QString());
    GetIniFile()->WriteBool(keys::Keyboard, keys::KeyboardShowHint, on);
  });
  auto* octaves = new QActionGroup(this);
  for (int i = 1; i <= 9; ++i) {
    QAction* a = KeysMenu->addAction(QString(kbtexts::Octave).arg(i));
    a->setObjectName(QString("Octave%1").arg(i));
    a->setCheckable(true);
    a->setShortcut(QKeySequence(Qt::Key_0 + i));
    a->setShortcutContext(Qt::WidgetShortcut);
    const int tag = (i - 3) * 12;  // -24, -12, 0, 12 ... 72
    octaves->addAction(a);
    addAction(a);  // the number keys work while the keyboard has the focus
    connect(a, &QAction::triggered, this, [this, tag] { OctaveClick(tag); });
  }

  Timer1 = new QTimer(this);
  Timer1->setInterval(200);
  connect(Timer1, &QTimer::timeout, this, &TKeyboardForm::Timer1Timer);

  auto ini = GetIniFile();
  SetVerticalVelocity(ini->ReadInteger(keys::Keyboard, keys::VelocityControl, 0) == 0);
  const bool hint = ini->ReadBool(keys::Keyboard, keys::KeyboardShowHint, true);
  Showhint1->setChecked(hint);
  setToolTip(hint ? kbtexts::KeyboardHint : QString());
}

TKeyboardForm::~TKeyboardForm() = default;

double TKeyboardForm::Scale() const
{
  return std::max(1.0, logicalDpiY() / 96.0);
}

bool TKeyboardForm::VerticalVelocity() const
{
  return VerticalVelocityItem->isChecked();
}

void TKeyboardForm::SetVerticalVelocity(bool on)
{
  (on ? VerticalVelocityItem : MousewheelVelocityItem)->setChecked(true);
}

TLivePlay TKeyboardForm::CurrentPlay() const
{
  return FHost.Play ? FHost.Play() : TLivePlay{};
}

// --- playing --------------------------------------------------------------------------------

void TKeyboardForm::PlayKeyboardNote(int key, int velocity)
{
  if (key < 0 || key > 127)
    return;
  TLivePlay play = CurrentPlay();
  if (FPlayPresets ? !play.Selector.Preset : !play.Selector.Inst)
    return;
  TLiveSynth& synth = LiveSynth();
  if (!synth.Running() && !synth.Start(FHost.Bank ? FHost.Bank() : nullptr))
    return;
  synth.PlayOneNote(play.Selector, key, std::clamp(velocity, 0, 127));
}

void TKeyboardForm::ShowNotesPlaying()
{
  bool playing[128] = {};
  LiveSynth().GetNotesPlaying(playing);
  for (int k = 0; k < 128; ++k) {
    FShown[static_cast<size_t>(k)] = playing[k];
    if (playing[k])
      KeyHeld()[static_cast<size_t>(k)] = true;
  }
  update();
}

void TKeyboardForm::ReleaseUnheldNotes()
{
  std::lock_guard<std::mutex> lock(Critical);
  bool playing[128] = {};
  TLiveSynth& synth = LiveSynth();
  synth.GetNotesPlaying(playing);
  int count = 0;
  for (int k = 0; k < 128; ++k) {
    FShown[static_cast<size_t>(k)] = playing[k];
    if (!playing[k])
      continue;
    if (!KeyHeld()[static_cast<size_t>(k)])
      synth.KeyOff(k);
    ++count;
  }
  if (count > 0)
    Timer1->start();
  else
    Timer1->stop();
  update();
}

void TKeyboardForm::Timer1Timer()
{
  Timer1->stop();
  if (LiveSynth().Running())
    ReleaseUnheldNotes();
}

void TKeyboardForm::DrawRegion(int keyLo, int keyHi, int rootKey)
{
  aKeylo = keyLo;
  aKeyHi = keyHi;
  aRootkey = rootKey;
  update();
}

// --- key information ------------------------------------------------------------------------

std::vector<int> TKeyboardForm::MatchingZones(const TLivePlay& play) const
{
  std::vector<int> zones;
  auto matches = [this](uint16_t key, uint16_t vel) {
    int lo = key & 0xFF;
    if (lo == 255)
      lo = 0;
    return lo <= LiveNote && LiveNote <= (key >> 8) && (vel & 0xFF) <= kVelocity && kVelocity <= (vel >> 8);
  };
  if (FPlayPresets) {
    const RPresetData p = play.Selector.Preset;
    for (int l = 1; l < p->numLayers(); ++l) {
      uint16_t key = 0x7F00, vel = 0x7F00;
      p->Layers[static_cast<size_t>(l)].GetPGEN(genKeyRange, key);
      p->Layers[static_cast<size_t>(l)].GetPGEN(genVelRange, vel);
      if (matches(key, vel))
        zones.push_back(l);
    }
  } else {
    const RInstData inst = play.Selector.Inst;
    for (int s = 1; s < inst->numSplits(); ++s) {
      uint16_t key = 0x7F00, vel = 0x7F00;
      inst->SplitIGENs[static_cast<size_t>(s)].GetIGEN(genKeyRange, key);
      inst->SplitIGENs[static_cast<size_t>(s)].GetIGEN(genVelRange, vel);
      if (matches(key, vel))
        zones.push_back(s);
    }
  }
  return zones;
}

QString TKeyboardForm::KeyInfoText() const
{
  if (kVelocity < 0 || kVelocity > 127 || LiveNote > 127)
    return QString();
  const TLivePlay play = CurrentPlay();
  if (FPlayPresets ? !play.Selector.Preset : !play.Selector.Inst)
    return QString();
  QStringList list;
  int octave = 0;
  try {
    for (int zone : MatchingZones(play))
      list << QString::number(zone);
    octave = LiveNote / 12 - (MiddleCSetting == mcC3 ? 2 : 0);
  } catch (...) {
    list.clear();
    octave = 0;
  }
  const QString found = list.isEmpty() ? QString(kbtexts::NothingFound) : list.join(" + ");
  return QString::asprintf(FPlayPresets ? kbtexts::KeyInfoLayers : kbtexts::KeyInfoSplits, NoteName(LiveNote).c_str(),
                           octave, LiveNote, kVelocity, found.toStdString().c_str());
}

void TKeyboardForm::SelectFirstSplit()
{
  if (FPlayPresets || !FHost.SelectSplit || kVelocity < 0 || kVelocity > 127 || LiveNote > 127)
    return;
  const TLivePlay play = CurrentPlay();
  if (!play.Selector.Inst)
    return;
  const std::vector<int> zones = MatchingZones(play);
  if (!zones.empty())
    FHost.SelectSplit(zones.front());
}

void TKeyboardForm::ShowKeyInfo()
{
  if (FHost.KeyInfo)
    FHost.KeyInfo(KeyInfoText());
}

// --- mouse ----------------------------------------------------------------------------------

void TKeyboardForm::MouseAt(QPointF pos, bool buttonDown)
{
  const int x = static_cast<int>(pos.x()), y = static_cast<int>(pos.y());
  const int key = KeyAt(x, y, width(), height());
  if (key < 0)
    return;
  if (VerticalVelocity())
    kVelocity = VelocityAt(y, height(), isBlackKey(key));
  if (FHost.Status) {
    QString pc;
    const int first = LiveOctave + 36;
    if (key >= first && key < first + 16)
      pc = QString(kbtexts::PcKey) + QChar(PcKeyLetters[key - first]);
    FHost.Status(1, QString::asprintf(kbtexts::KeyStatus, key, NoteName(key).c_str(), kVelocity, pc.toStdString().c_str()));
  }
  if (!buttonDown) {
    LiveNote = static_cast<uint8_t>(key);
  } else if (LiveSynth().Running() && LiveNote < 128 && key != LiveNote) {
    // Dragging plays legato from key to key.
    LiveNote = static_cast<uint8_t>(key);
    LiveSynth().AllChnlNotesOff(-1);
    PlayKeyboardNote(key, kVelocity);
    ShowNotesPlaying();
  }
  ShowKeyInfo();
  SelectFirstSplit();
}

void TKeyboardForm::mouseMoveEvent(QMouseEvent* event)
{
  MouseAt(event->position(), event->buttons() & Qt::LeftButton);
}

void TKeyboardForm::mousePressEvent(QMouseEvent* event)
{
  setFocus();
  if (event->button() != Qt::LeftButton || KeyPressed)
    return;
  if (FHost.RefreshCurrent && !FHost.RefreshCurrent())
    return;
  MouseAt(event->position(), false);  // the key and velocity where the button went down
  TLiveSynth& synth = LiveSynth();
  if (!synth.Running() && !synth.Start(FHost.Bank ? FHost.Bank() : nullptr))
    return;
  PlayKeyboardNote(LiveNote, kVelocity);
  ShowNotesPlaying();
  KeyPressed = true;
}

void TKeyboardForm::mouseReleaseEvent(QMouseEvent* event)
{
  if (event->button() == Qt::RightButton)
    return;
  const bool keep = !FPlayPresets && FHost.KeepNotesPlaying && FHost.KeepNotesPlaying();
  if (!keep && KeyPressed) {
    for (int k = 1; k < 128; ++k)
      KeyHeld()[static_cast<size_t>(k)] = false;
    if (LiveSynth().Running())
      LiveSynth().AllChnlNotesOff(-1);
    FShown.fill(false);
    update();
  }
  KeyPressed = false;
}

void TKeyboardForm::contextMenuEvent(QContextMenuEvent* event)
{
  KeysMenu->popup(event->globalPos());
}

// --- computer keys --------------------------------------------------------------------------

void TKeyboardForm::keyPressEvent(QKeyEvent* event)
{
  const int position = GetNoteFromPCKey(event->key());
  if (position < 0 || (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
    QWidget::keyPressEvent(event);
    return;
  }
  TLiveSynth& synth = LiveSynth();
  if (FHost.KeepNotesPlaying && FHost.KeepNotesPlaying())
    return;
  // The first computer key starts the synthesizer, as the first click does.
  if (!synth.Running() && (!CurrentPlay().Sounds() || !synth.Start(FHost.Bank ? FHost.Bank() : nullptr)))
    return;
  const int key = position + LiveOctave + 35;
  if (key < 0 || key > 127 || KeyHeld()[static_cast<size_t>(key)])
    return;  // auto-repeat of a held key
  KeyHeld()[static_cast<size_t>(key)] = true;
  update();
  if (synth.IsNotePlaying(key))
    return;
  const TLivePlay play = CurrentPlay();
  if (!play.Sounds())
    return;
  LiveNote = static_cast<uint8_t>(key);
  PlayKeyboardNote(key, 100);
  ShowNotesPlaying();
  SelectFirstSplit();
}

void TKeyboardForm::keyReleaseEvent(QKeyEvent* event)
{
  if (event->isAutoRepeat())
    return;
  const int position = GetNoteFromPCKey(event->key());
  TLiveSynth& synth = LiveSynth();
  if (!synth.Running() || (FHost.KeepNotesPlaying && FHost.KeepNotesPlaying()) || LiveNote == 0)
    return;
  if (position < 0)
    return;
  const int key = position + LiveOctave + 35;
  if (key < 0 || key > 127 || !KeyHeld()[static_cast<size_t>(key)])
    return;
  KeyHeld()[static_cast<size_t>(key)] = false;
  update();
  synth.KeyOff(key);
  ReleaseUnheldNotes();
}

void TKeyboardForm::OctaveClick(int tag)
{
  LiveOctave = tag;
  LiveNote = 0;
  update();
}

// --- wheel ----------------------------------------------------------------------------------

void TKeyboardForm::wheelEvent(QWheelEvent* event)
{
  event->accept();
  const int delta = event->angleDelta().y();
  if (delta == 0)
    return;
  const bool up = delta > 0;
  if (FPlayPresets && (event->modifiers() & Qt::ControlModifier)) {
    const int step = (event->modifiers() & Qt::ShiftModifier) ? 10 : 1;
    if (FHost.PresetVolumeStep)
      FHost.PresetVolumeStep(up ? step : -step);
    return;
  }
  if (VerticalVelocity())
    return;
  if (up && kVelocity < 127)
    ++kVelocity;
  else if (!up && kVelocity > 1)
    --kVelocity;
  MouseAt(event->position(), event->buttons() & Qt::LeftButton);
}

// --- drawing --------------------------------------------------------------------------------

void TKeyboardForm::paintEvent(QPaintEvent*)
{
  QPainter p(this);
  const int w = width(), h = height();
  const double s = Scale();
  p.fillRect(rect(), QColor(0x30, 0x30, 0x30));
  auto down = [this](int key) { return KeyHeld()[static_cast<size_t>(key)] || FShown[static_cast<size_t>(key)]; };
  // White keys, then the black ones over them.
  p.setPen(QColor(0x70, 0x70, 0x70));
  for (int key = 0; key < 128; ++key)
    if (!isBlackKey(key)) {
      const QRect r = KeyRect(key, w, h).adjusted(0, 0, -1, -1);
      p.fillRect(r, down(key) ? QColor(0x9C, 0xC8, 0xF0) : QColor(0xFA, 0xFA, 0xF6));
      p.drawRect(r);
    }
  for (int key = 0; key < 128; ++key)
    if (isBlackKey(key))
      p.fillRect(KeyRect(key, w, h), down(key) ? QColor(0x30, 0x70, 0xB0) : QColor(0x10, 0x10, 0x10));

  // Octave labels.
  const double sx = w / 964.0;
  QFont f = p.font();
  f.setPixelSize(std::max(6, Round(7 * s)));
  p.setFont(f);
  p.setPen(QColor(0x50, 0x50, 0x50));
  const int m = MiddleCSetting == mcC3 ? 2 : 0;
  for (int i = 0; i <= 10; ++i) {
    const QString label = i < 10 ? QString::number(i - m) : QString(m == 2 ? "8" : "\u00D8");
    const int x = Round((i < 10 ? 90 * i + 2 : 903) * sx);
    p.drawText(QRect(x, h - Round(15 * s), Round(20 * s), Round(12 * s)), Qt::AlignLeft | Qt::AlignTop, label);
  }

  // The zone's key range and root key.
  p.setRenderHint(QPainter::Antialiasing, false);
  const double c = w / 128.0;
  if (aKeylo != 255 && aKeyHi != 255 && aKeyHi != 0) {
    const int a = (aKeylo == aKeyHi && isBlackKey(aKeylo)) ? Round(h * 0.65) : h;
    const int x1 = std::max(0, Round(aKeylo * c) - 1);
    const int x2 = std::min(w, Round((aKeyHi + 1) * c));
    QPen pen(aRootkey == -2 ? QColor(0x80, 0x00, 0x80) : QColor(0xE0, 0x00, 0x00));
    pen.setWidth(std::max(2, Round(2 * s)));
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    p.drawPolygon(QPolygon({QPoint(x1, 0), QPoint(x1, a - 1), QPoint(x2 - 1, a - 1), QPoint(x2 - 1, 0)}));
  }
  if (aRootkey > 0 && aRootkey < 128) {
    const int note = aRootkey % 12;
    const double fr = (note == 0 || note == 5) ? 0.7 : (note == 11 || note == 4) ? 0.3 : 0.5;
    const int x = Round(c * aRootkey + c * fr);
    const bool black = isBlackKey(aRootkey);
    const int y = black ? Round(15 * s) : h - Round(2 * s);
    const int d = std::max(2, Round(2 * s));
    QPainterPath diamond;
    diamond.moveTo(x - d, y - 3 * d);
    diamond.lineTo(x, y - 2 * d);
    diamond.lineTo(x + d, y - 3 * d);
    diamond.lineTo(x, y - 4 * d);
    diamond.closeSubpath();
    const QColor colour = black ? QColor(0xF0, 0xE0, 0x00) : QColor(0x00, 0xA0, 0x00);
    p.setPen(QPen(colour, std::max(1, Round(s))));
    p.setBrush(colour);
    p.drawPath(diamond);
  }

  // The range of the computer keys.
  QPen range(QColor(0x80, 0x00, 0x80));
  range.setWidth(std::max(3, Round(3 * s)));
  range.setCapStyle(Qt::FlatCap);
  p.setPen(range);
  const int y = h - Round(2 * s);
  p.drawLine(Round(c * (LiveOctave + 36)), y, std::min(w, Round(c * (LiveOctave + 52))), y);
}

}  // namespace zelto
