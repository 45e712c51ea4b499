/*
 * The Qt page of the song player: a table of the song's tracks, a notes overview with draggable
 * start and end markers, two level meters with volume controls, and buttons to play to the
 * speakers or to a WAV file. The widgets keep no song state of their own. They read everything
 * from the shared TSongTab and pass every user action back to it. The tab calls OnChanged when it
 * changes, and Refresh answers by filling every widget from it again. While a song plays, a timer
 * ticks the tab and moves the position display.
 */
#include "MidiTracksTab.h"

#include "SongTab.h"
#include "Translation.h"
#include "UserInterface.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QSlider>
#include <QSpinBox>
#include <QStringDecoder>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace zelto {
namespace {

// Texts of a song file: UTF-8 where they are, else Latin-1.
QString SongText(const std::string& bytes)
{
  // The whole text is decoded as UTF-8 first; if any sequence is invalid, the entire text falls
  // back to Latin-1, one character per byte, not just the bad part.
  QStringDecoder utf8(QStringDecoder::Utf8);
  const QString text = utf8(QByteArray::fromStdString(bytes));
  return utf8.hasError() ? QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size())) : text;
}

// Logical DPI over 96, never below 1: 144 dpi gives 1.5 and 72 dpi gives 1. A widget with no
// screen also gets 1.
double ScreenScale(const QWidget* w)
{
  const QScreen* screen = w->screen();
  return screen ? std::max(1.0, screen->logicalDotsPerInch() / 96.0) : 1.0;
}

}  // namespace

// --- the notes overview -----------------------------------------------------------------------

TNotesOverview::TNotesOverview(TSongTab& tab, QWidget* parent) : QWidget(parent), FTab(tab)
{
  setObjectName("paNotes");
  setMinimumHeight(90);
  setMouseTracking(false);
}

double TNotesOverview::Scale() const
{
  return ScreenScale(this);
}

// Maps a tick linearly into the width less a Scale() inset on each side. With width 1000, scale 1
// and FullStopWhen 9600, tick 4800 gives 1 + 998 * 0.5 = 500. With no song, every tick lands on
// the left inset.
double TNotesOverview::XOf(int32_t tick) const
{
  const TMidiIO* song = FTab.Song();
  if (!song || song->FullStopWhen <= 0)
    return Scale();
  return Scale() + (width() - 2 * Scale()) * static_cast<double>(tick) / song->FullStopWhen;
}

// The inverse of XOf is left to the tab's MarkerTick, which gets x less the left inset together
// with the width and the scale.
int32_t TNotesOverview::TickAt(double x) const
{
  return FTab.MarkerTick(x - Scale(), width(), Scale());
}

void TNotesOverview::paintEvent(QPaintEvent*)
{
  QPainter p(this);
  p.fillRect(rect(), QColor(24, 24, 32));
  const TMidiIO* song = FTab.Song();
  if (!song || song->FullStopWhen <= 0)
    return;
  const double h = height();
  const auto& colors = FTab.TrackColors();
  // Tracks are numbered from 1. Tracks that are switched off or have a negative MidiChnl draw
  // nothing.
  for (int t = 1; t <= FTab.TrackCount(); ++t) {
    const TrackInfoRec& track = song->Track(t);
    if (!track.Play || track.MidiChnl < 0)
      continue;
    // Colours repeat by track number: with four colours, track 5 uses the first one. An empty list
    // gives every track light grey.
    const uint32_t c = colors.empty() ? 0xC0C0C0 : colors[static_cast<size_t>(t - 1) % colors.size()];
    p.setPen(QColor::fromRgb(c));
    for (const TSongEvent& e : track.Data) {
      // Only note-ons with a nonzero velocity are drawn, each as a line spanning its length.
      if (e.Ctrl != evNote || e.Vel == 0)
        continue;
      // Key 127 sits 2 pixels below the top and key 0 sits 2 pixels above the bottom.
      const double y = h - 2 - (h - 4) * e.Note / 127.0;
      // Every note is drawn at least one pixel long, so very short notes still show.
      p.drawLine(QPointF(XOf(e.When), y), QPointF(std::max(XOf(e.When + e.NLength), XOf(e.When) + 1), y));
    }
  }
  // The range outside the markers is dimmed; the markers are drawn over it.
  const int32_t start = FDragging == 1 ? FDragTick : FTab.StartMark();
  // While a marker is dragged it is drawn at FDragTick, because the tab only learns the new tick
  // on release. An end mark of 0 means the song's end and is drawn at the right inset.
  const int32_t end = FDragging == 2 ? FDragTick : FTab.EndMark();
  const double xs = XOf(start), xe = end > 0 ? XOf(end) : width() - Scale();
  p.fillRect(QRectF(0, 0, xs, h), QColor(0, 0, 0, 120));
  p.fillRect(QRectF(xe, 0, width() - xe, h), QColor(0, 0, 0, 120));
  p.setPen(QPen(QColor(80, 220, 80), 2 * Scale()));
  p.drawLine(QPointF(xs, 0), QPointF(xs, h));
  p.setPen(QPen(QColor(230, 70, 70), 2 * Scale()));
  p.drawLine(QPointF(xe, 0), QPointF(xe, h));
  // PositionSeconds is set to -1 when stopped, which hides this line. The line is placed by time
  // over the full width: 30 s of a 120 s song in 800 pixels gives x = 200.
  if (PositionSeconds >= 0 && song->SongLengthSec > 0) {
    const double x = width() * PositionSeconds / song->SongLengthSec;
    p.setPen(QPen(Qt::white, 1));
    p.drawLine(QPointF(x, 0), QPointF(x, h));
  }
}

void TNotesOverview::mousePressEvent(QMouseEvent* event)
{
  const TMidiIO* song = FTab.Song();
  // Only a left-button press on a loaded song starts a drag.
  if (!song || song->FullStopWhen <= 0 || event->button() != Qt::LeftButton)
    return;
  const double x = event->position().x();
  const double xs = XOf(FTab.StartMark());
  const double xe = FTab.EndMark() > 0 ? XOf(FTab.EndMark()) : width() - Scale();
  // The nearer marker is taken.
  FDragging = std::abs(x - xs) <= std::abs(x - xe) ? 1 : 2;
  // Handling the press as a move makes the chosen marker jump to the click at once.
  mouseMoveEvent(event);
}

void TNotesOverview::mouseMoveEvent(QMouseEvent* event)
{
  if (FDragging == 0)
    return;
  // The marker stays within the same insets that XOf uses.
  double x = std::clamp<double>(event->position().x(), Scale(), width() - Scale());
  if (FDragging == 1) {
    // The start marker stays four pixels before the end marker.
    const double xe = FTab.EndMark() > 0 ? XOf(FTab.EndMark()) : width() - Scale();
    // Only the start marker is held back: it stays 4 scaled pixels before the end marker. The end
    // marker is not limited by the start marker.
    x = std::min(x, xe - 4 * Scale());
  }
  FDragTick = TickAt(x);
  // MarkerMoved only updates the From or To label during the drag. The tab's marker changes
  // through MarkerReleased.
  emit MarkerMoved(FDragging == 1, FDragTick);
  update();
}

void TNotesOverview::mouseReleaseEvent(QMouseEvent*)
{
  if (FDragging == 0)
    return;
  const bool start = FDragging == 1;
  // The drag ends before the signal is sent, so the next paint shows the tab's marks instead of
  // FDragTick.
  FDragging = 0;
  emit MarkerReleased(start, FDragTick);
  update();
}

// --- the level meters -------------------------------------------------------------------------

TLevelMeter::TLevelMeter(TSongTab& tab, bool left, QWidget* parent) : QWidget(parent), FTab(tab), FLeft(left)
{
  setObjectName(left ? "pbLevelLeft" : "pbLevelRight");
  setMinimumSize(120, 10);
}

void TLevelMeter::paintEvent(QPaintEvent*)
{
  QPainter p(this);
  p.fillRect(rect(), Qt::black);
  const TSongMeter& m = FTab.Meter(FLeft);
  const double w = width();
  // The meter reading is scaled to MeterFullLevel and capped at the full width. Green runs up to
  // 0.8 of the first quarter, yellow to the quarter, and red beyond it. At width 400 that is green
  // to 80, yellow from 80 to 100, and red from 100 to 400.
  const double level = std::min<double>(m.Shown / MeterFullLevel, 1.0) * w;
  const double green = 0.8 * w / 4, yellow = w / 4;
  p.fillRect(QRectF(0, 0, std::min(level, green), height()), QColor(40, 200, 40));
  if (level > green)
    p.fillRect(QRectF(green, 0, std::min(level, yellow) - green, height()), QColor(230, 210, 40));
  if (level > yellow)
    p.fillRect(QRectF(yellow, 0, level - yellow, height()), QColor(220, 40, 40));
  // The peak is drawn as a white line, and only when it is above zero.
  if (m.Peak > 0) {
    const double x = std::min<double>(m.Peak / MeterFullLevel, 1.0) * w;
    p.setPen(Qt::white);
    p.drawLine(QPointF(x, 0), QPointF(x, height()));
  }
}

// --- the tab ----------------------------------------------------------------------------------

TfMidiTracksTab::TfMidiTracksTab(TSongTab& tab, QWidget* parent) : QWidget(parent), FTab(tab)
{
  setObjectName("TfMidiTracksTab");
  auto* layout = new QVBoxLayout(this);

  auto* top = new QHBoxLayout;
  btnOpen = new QPushButton("Open MIDI file", this);
  btnOpen->setObjectName("btnOpenMidi");
  btnDefaultBank = new QPushButton("Select Default SoundFont", this);
  btnDefaultBank->setObjectName("btnDefaultSoundFont");
  btnUseCurrent = new QPushButton("Use current SoundFont in all tracks", this);
  btnUseCurrent->setObjectName("btnUseCurrentSoundFont");
  top->addWidget(btnOpen);
  top->addWidget(btnDefaultBank);
  top->addWidget(btnUseCurrent);
  top->addStretch();
  laLength = new QLabel(this);
  laLength->setObjectName("laLength");
  top->addWidget(laLength);
  layout->addLayout(top);
  laMidiFile = new QLabel(this);
  laMidiFile->setObjectName("laMidiFile");
  layout->addWidget(laMidiFile);

  lvTracks = new QTableWidget(0, scCount, this);
  lvTracks->setObjectName("lvTracks");
  QStringList captions;
  for (const char* c : SongColumnCaptions)
    captions << c;
  lvTracks->setHorizontalHeaderLabels(captions);
  lvTracks->verticalHeader()->hide();
  lvTracks->setSelectionMode(QAbstractItemView::NoSelection);
  lvTracks->setEditTriggers(QAbstractItemView::NoEditTriggers);
  lvTracks->horizontalHeader()->setSectionsClickable(true);
  lvTracks->horizontalHeader()->setStretchLastSection(true);
  // Row height is 22 pixels scaled for the screen, so text fits at a high DPI.
  lvTracks->verticalHeader()->setDefaultSectionSize(static_cast<int>(std::lround(22 * ScreenScale(this))));
  layout->addWidget(lvTracks, 1);

  paNotes = new TNotesOverview(tab, this);
  layout->addWidget(paNotes);
  pbPosition = new QProgressBar(this);
  pbPosition->setObjectName("pbPosition");
  pbPosition->setRange(0, 1000);
  pbPosition->setTextVisible(false);
  pbPosition->setMaximumHeight(8);
  layout->addWidget(pbPosition);

  auto* bottom = new QGridLayout;
  laFrom = new QLabel("From: 00:00", this);
  laTo = new QLabel("To: 00:00", this);
  laPosition = new QLabel("Current position: 00:00", this);
  laFrom->setObjectName("laFrom");
  laTo->setObjectName("laTo");
  laPosition->setObjectName("laPosition");
  for (QLabel* shown : {laFrom, laTo, laPosition, laMidiFile, laLength})
    MarkAsData(shown);
  bottom->addWidget(laFrom, 0, 0);
  bottom->addWidget(laPosition, 0, 1);
  bottom->addWidget(laTo, 0, 2);
  for (int side = 0; side < 2; ++side) {
    const bool left = side == 0;
    FMeters[side] = new TLevelMeter(tab, left, this);
    tbVolume[side] = new QSlider(Qt::Horizontal, this);
    tbVolume[side]->setObjectName(left ? "tbVolumeLeft" : "tbVolumeRight");
    // The slider and the spin box of a side share the range 0..300.
    tbVolume[side]->setRange(0, 300);
    tbVolume[side]->setPageStep(10);
    seVolume[side] = new QSpinBox(this);
    seVolume[side]->setObjectName(left ? "seVolumeLeft" : "seVolumeRight");
    seVolume[side]->setRange(0, 300);
    bottom->addWidget(new QLabel(left ? "L" : "R", this), side + 1, 0);
    bottom->addWidget(FMeters[side], side + 1, 1);
    bottom->addWidget(tbVolume[side], side + 1, 2);
    bottom->addWidget(seVolume[side], side + 1, 3);
    // Both controls of a side feed SetVolume. They are kept level only because Refresh writes the
    // tab's volume into both, and FFilling stops those writes from being sent back as user
    // changes.
    auto set = [this, left](int v) {
      if (FFilling == 0)
        FTab.SetVolume(left, v);
    };
    connect(tbVolume[side], &QSlider::valueChanged, this, set);
    connect(seVolume[side], qOverload<int>(&QSpinBox::valueChanged), this, set);
  }
  cbSync = new QCheckBox("Sync", this);
  cbSync->setObjectName("cbSync");
  cbSync->setChecked(tab.Sync);
  bottom->addWidget(cbSync, 1, 4, 2, 1);
  connect(cbSync, &QCheckBox::toggled, this, [this](bool on) { FTab.Sync = on; });
  layout->addLayout(bottom);

  auto* buttons = new QHBoxLayout;
  btnPlayToSpeakers = new QPushButton(TxtPlayToSpeakers, this);
  btnPlayToSpeakers->setObjectName("btnPlayToSpeakers");
  btnPlayToFile = new QPushButton(TxtPlayToFile, this);
  btnPlayToFile->setObjectName("btnPlayToFile");
  buttons->addStretch();
  buttons->addWidget(btnPlayToSpeakers);
  buttons->addWidget(btnPlayToFile);
  layout->addLayout(buttons);

  FTimer = new QTimer(this);
  // Each tick lets the tab advance first, then shows the position it now reports.
  connect(FTimer, &QTimer::timeout, this, [this] {
    FTab.TimerTick();
    UpdatePosition();
  });
  connect(btnOpen, &QPushButton::clicked, this, &TfMidiTracksTab::OpenMidiFile);
  connect(btnDefaultBank, &QPushButton::clicked, this, &TfMidiTracksTab::SelectDefaultBank);
  connect(btnUseCurrent, &QPushButton::clicked, this, [this] { FTab.UseCurrentSoundFont(); });
  connect(btnPlayToSpeakers, &QPushButton::clicked, this, &TfMidiTracksTab::PlayToSpeakers);
  connect(btnPlayToFile, &QPushButton::clicked, this, &TfMidiTracksTab::PlayToFile);
  connect(lvTracks->horizontalHeader(), &QHeaderView::sectionClicked, this, &TfMidiTracksTab::HeaderClicked);
  connect(lvTracks, &QTableWidget::cellPressed, this, [this](int row, int) { RowClicked(row); });
  // Only the user-checkable track column switches a track. Table rows are 0-based and tab tracks
  // are 1-based, and changes made by Refresh itself are ignored.
  connect(lvTracks, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
    if (FFilling == 0 && item->column() == scTrack && (item->flags() & Qt::ItemIsUserCheckable))
      FTab.SetTrackPlay(item->row() + 1, item->checkState() == Qt::Checked);
  });
  connect(paNotes, &TNotesOverview::MarkerMoved, this, [this](bool start, int32_t tick) {
    const QString text = QString::fromStdString(TSongTab::TimeText(FTab.TickSeconds(tick)));
    (start ? laFrom : laTo)->setText(Tr(start ? "From:" : "To:") + " " + text);
  });
  connect(paNotes, &TNotesOverview::MarkerReleased, this,
          [this](bool start, int32_t tick) { FTab.SetMarker(start, tick); });
  // The tab calls back into this page. The destructor clears the callback, so the tab never calls
  // a destroyed widget.
  FTab.OnChanged = [this] { Refresh(); };
  Refresh();
}

TfMidiTracksTab::~TfMidiTracksTab()
{
  FTab.OnChanged = nullptr;
}

void TfMidiTracksTab::changeEvent(QEvent* event)
{
  // The texts put together here follow the language; the window translates the fixed ones.
  if (event->type() == QEvent::LanguageChange)
    Refresh();
  QWidget::changeEvent(event);
}

void TfMidiTracksTab::PageShown()
{
  // The tab is initialised before the page is filled from it.
  FTab.InitTab();
  Refresh();
}

void TfMidiTracksTab::Refresh()
{
  // FFilling is a counter rather than a flag, so the guard holds even if a refresh nests.
  ++FFilling;
  // FileLabel is expected to begin with TxtMidiFilePrefix; only the text after that prefix is
  // shown.
  laMidiFile->setText(Tr("MIDI file:") + " " + SongText(FTab.FileLabel().substr(std::string(TxtMidiFilePrefix).size())));
  laLength->setText(Tr("Length:") + " " + QString::fromStdString(FTab.LengthText()));
  const int count = FTab.TrackCount();
  // Columns are sized to their contents only when a different song is shown, so the user's column
  // widths survive ordinary refreshes.
  const bool newSong = FTab.Song() != FShownSong;
  FShownSong = FTab.Song();
  lvTracks->setRowCount(count);
  QFont bold = lvTracks->font();
  bold.setBold(true);
  const QColor selected = palette().color(QPalette::Highlight);
  for (int t = 1; t <= count; ++t) {
    const TSongTrackRow row = FTab.Row(t);
    for (int c = 0; c < scCount; ++c) {
      // Each cell gets its item once and reuses it on later refreshes.
      QTableWidgetItem* item = lvTracks->item(t - 1, c);
      if (!item) {
        item = new QTableWidgetItem;
        lvTracks->setItem(t - 1, c, item);
      }
      item->setText(c == scTrack && !row.HasBox ? QString() : SongText(row.Cells[static_cast<size_t>(c)]));
      item->setBackground(row.Selected ? QBrush(selected.lighter(160)) : QBrush());
      if (c == scTrack) {
        if (row.HasBox) {
          item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
          item->setCheckState(row.Checked ? Qt::Checked : Qt::Unchecked);
          item->setFont(bold);
        } else {
          item->setFlags(Qt::ItemIsEnabled);
          // Clearing the check-state data removes the box from rows that have none.
          item->setData(Qt::CheckStateRole, QVariant());
        }
      }
    }
  }
  if (newSong)
    lvTracks->resizeColumnsToContents();
  for (int side = 0; side < 2; ++side) {
    tbVolume[side]->setValue(FTab.Volume(side == 0));
    seVolume[side]->setValue(FTab.Volume(side == 0));
  }
  laFrom->setText(Tr("From:") + " " + QString::fromStdString(TSongTab::TimeText(FTab.TickSeconds(FTab.StartMark()))));
  // An end mark of 0 stands for the song's end, so its full length is shown.
  const double to = FTab.EndMark() > 0 ? FTab.TickSeconds(FTab.EndMark()) : (FTab.Song() ? FTab.Song()->SongLengthSec : 0);
  laTo->setText(Tr("To:") + " " + QString::fromStdString(TSongTab::TimeText(to)));
  UpdateButtons();
  UpdatePosition();
  paNotes->update();
  --FFilling;
}

void TfMidiTracksTab::UpdateButtons()
{
  const TSongPlayback playback = FTab.Playback();
  // Each play button reads Stop while its own kind of playback runs. The other button is disabled
  // then, and the file and bank buttons work only when stopped.
  btnPlayToSpeakers->setText(Tr(playback == spSpeakers ? TxtStop : TxtPlayToSpeakers));
  btnPlayToFile->setText(Tr(playback == spFile ? TxtStop : TxtPlayToFile));
  const bool loaded = FTab.Loaded();
  btnPlayToSpeakers->setEnabled(loaded && playback != spFile);
  btnPlayToFile->setEnabled(loaded && playback != spSpeakers);
  btnOpen->setEnabled(playback == spStopped);
  btnDefaultBank->setEnabled(playback == spStopped);
  btnUseCurrent->setEnabled(playback == spStopped && loaded);
  if (playback == spStopped) {
    FTimer->stop();
  } else if (!FTimer->isActive()) {
    FTimer->start(playback == spFile ? 25 : 100);
  }
}

void TfMidiTracksTab::UpdatePosition()
{
  const TSongPlayback playback = FTab.Playback();
  const double seconds = playback == spStopped ? 0 : FTab.PlayedSeconds();
  laPosition->setText(Tr("Current position:") + " " + QString::fromStdString(TSongTab::TimeText(seconds)));
  const double length = FTab.Song() ? FTab.Song()->SongLengthSec : 0;
  // The bar counts in thousandths of the song: 45 s of a 180 s song gives 250. A song with no
  // length shows 0.
  pbPosition->setValue(length > 0 ? static_cast<int>(std::clamp(1000 * seconds / length, 0.0, 1000.0)) : 0);
  paNotes->PositionSeconds = playback == spStopped ? -1 : seconds;
  paNotes->update();
  for (TLevelMeter* m : FMeters)
    m->update();
}

void TfMidiTracksTab::RowClicked(int row)
{
  const Qt::KeyboardModifiers mods = QGuiApplication::keyboardModifiers();
  // The modifiers are read when the row is pressed; the row is passed on 1-based.
  FTab.ClickRow(row + 1, mods.testFlag(Qt::ControlModifier), mods.testFlag(Qt::ShiftModifier));
}

// Builds the menu recursively. A separator item adds a separator, an item with children becomes a
// submenu, and any other item becomes an action that is checkable only when it is checked.
void TfMidiTracksTab::AddItems(QMenu* menu, const std::vector<TSongMenuItem>& items, int section)
{
  for (const TSongMenuItem& item : items) {
    if (item.Separator) {
      menu->addSeparator();
      continue;
    }
    if (!item.Items.empty()) {
      AddItems(menu->addMenu(SongText(item.Caption)), item.Items, section);
      continue;
    }
    QAction* action = menu->addAction(SongText(item.Caption));
    action->setCheckable(item.Checked);
    action->setChecked(item.Checked);
    action->setEnabled(item.Enabled);
    // The handler captures the file, or the bank and program, by value. Actions in any other
    // section get no handler.
    if (section == scSoundFont) {
      const std::string file = item.File;
      connect(action, &QAction::triggered, this, [this, file] { FTab.ChooseBank(file); });
    } else if (section == scPreset) {
      const int bank = item.Bank, program = item.Program;
      connect(action, &QAction::triggered, this, [this, bank, program] { FTab.ChoosePreset(bank, program); });
    }
  }
}

QMenu* TfMidiTracksTab::BuildHeaderMenu(int section)
{
  const std::vector<TSongMenuItem> items = FTab.HeaderMenu(section);
  if (items.empty())
    return nullptr;
  auto* menu = new QMenu(this);
  // The menu deletes itself when closed, so the caller can pop it up without keeping it.
  menu->setAttribute(Qt::WA_DeleteOnClose);
  AddItems(menu, items, section);
  return menu;
}

void TfMidiTracksTab::HeaderClicked(int section)
{
  // Banks stay fixed while a song plays, so the SoundFont column offers no menu then.
  if (FTab.Playback() != spStopped && section == scSoundFont)
    return;  // the banks stay as they are while a song plays
  QMenu* menu = BuildHeaderMenu(section);
  if (!menu)
    return;
  QHeaderView* header = lvTracks->horizontalHeader();
  // The menu opens below the header, at the left edge of the clicked section.
  const QPoint at(header->sectionViewportPosition(section), header->height());
  menu->popup(header->mapToGlobal(at));
}

void TfMidiTracksTab::SelectDefaultBank()
{
  std::string file = FTab.DefaultSongBankPath();
  // ChooseFile starts at the current default bank path and writes the chosen path back into file.
  // The tab changes only if a file is chosen.
  if (UI().ChooseFile(file, "SoundFont files", "*.sf2;*.dls;*.sfqp;*.snap", ".sf2", false, "",
                      "Select Default SoundFont"))
    FTab.SelectDefaultBank(file);
}

void TfMidiTracksTab::OpenMidiFile()
{
  FTab.OpenMidiFileDialog();
}

void TfMidiTracksTab::PlayToSpeakers()
{
  // The same button starts playback to the speakers or stops whatever is playing.
  if (FTab.Playback() != spStopped)
    FTab.PlayStop();
  else
    FTab.PlayToSpeakers();
}

void TfMidiTracksTab::PlayToFile()
{
  if (FTab.Playback() != spStopped) {
    FTab.PlayStop();
    return;
  }
  std::string file = FTab.DefaultWavFile();
  // Playback to a file starts only after a file has been chosen, starting from the tab's suggested
  // name.
  if (!UI().ChooseFile(file, "Audio file", "*.wav", ".wav", true, "", "Save audio"))
    return;
  FTab.PlayToFile(file);
}

}  // namespace zelto
