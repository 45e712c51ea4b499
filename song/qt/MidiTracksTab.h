// The Play MIDI tab's window: the track list with its header menus, the notes overview with the range
// markers, the position, level meters and volume bars, and the play buttons. It shows the song tab's
// state (session/SongTab.h) and hands it every user action.
#pragma once

#include <QWidget>

class QCheckBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QSlider;
class QSpinBox;
class QTableWidget;
class QTimer;

namespace zelto {

class TSongTab;
struct TSongMenuItem;

// The notes of the played tracks in their colours, with the draggable start and end markers and the
// position line.
class TNotesOverview final : public QWidget {
  Q_OBJECT
public:
  TNotesOverview(TSongTab& tab, QWidget* parent);
  double Scale() const;
  // The x of a tick, and the tick a marker lands on when dragged to x.
  double XOf(int32_t tick) const;
  double PositionSeconds = -1;  // the position line, -1 for none

signals:
  void MarkerMoved(bool start, int32_t tick);
  void MarkerReleased(bool start, int32_t tick);

protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

private:
  int32_t TickAt(double x) const;
  TSongTab& FTab;
  int FDragging = 0;  // 1 start marker, 2 end marker
  int32_t FDragTick = 0;
};

// One side's level meter: green to 80 % of a quarter of the width, yellow to a quarter, red above;
// a line marks the song's peak.
class TLevelMeter final : public QWidget {
  Q_OBJECT
public:
  TLevelMeter(TSongTab& tab, bool left, QWidget* parent);

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  TSongTab& FTab;
  bool FLeft;
};

class TfMidiTracksTab final : public QWidget {
  Q_OBJECT
public:
  TfMidiTracksTab(TSongTab& tab, QWidget* parent = nullptr);
  ~TfMidiTracksTab() override;

  // Shows the tab's state as it is now. [UI]
  void Refresh();
  // The page became visible: the tab's first-show work has run. [UI]
  void PageShown();
  // "Open MIDI file", "Play to Speakers", "Play to File", "Use current SoundFont in all tracks". [UI]
  void OpenMidiFile();
  void PlayToSpeakers();
  void PlayToFile();
  void SelectDefaultBank();

  // --- what the tests look at ---
  QTableWidget* Tracks() const { return lvTracks; }
  QPushButton* SpeakersButton() const { return btnPlayToSpeakers; }
  QPushButton* FileButton() const { return btnPlayToFile; }
  TNotesOverview* Overview() const { return paNotes; }
  QLabel* FileLabel() const { return laMidiFile; }
  // The header menu for a section as it would be shown (for the tests: built, not executed).
  QMenu* BuildHeaderMenu(int section);

protected:
  void changeEvent(QEvent* event) override;

private:
  void HeaderClicked(int section);
  void RowClicked(int row);
  void AddItems(QMenu* menu, const std::vector<TSongMenuItem>& items, int section);
  void UpdatePosition();
  void UpdateButtons();

  TSongTab& FTab;
  QLabel* laMidiFile = nullptr;
  QLabel* laLength = nullptr;
  QLabel* laFrom = nullptr;
  QLabel* laTo = nullptr;
  QLabel* laPosition = nullptr;
  QTableWidget* lvTracks = nullptr;
  TNotesOverview* paNotes = nullptr;
  QProgressBar* pbPosition = nullptr;
  TLevelMeter* FMeters[2] = {};
  QSlider* tbVolume[2] = {};
  QSpinBox* seVolume[2] = {};
  QCheckBox* cbSync = nullptr;
  QPushButton* btnPlayToSpeakers = nullptr;
  QPushButton* btnPlayToFile = nullptr;
  QPushButton* btnOpen = nullptr;
  QPushButton* btnDefaultBank = nullptr;
  QPushButton* btnUseCurrent = nullptr;
  QTimer* FTimer = nullptr;
  const void* FShownSong = nullptr;  // the song the columns were fitted to
  int FFilling = 0;
};

}  // namespace zelto
