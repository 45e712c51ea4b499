// The Sample page: the waveform of the sample shown with its loop markers, zoom and scrolling, the
// header and split grids, the loop, root-key and smooth-loop controls, the preview, and the buttons
// that write the edits into the bank or drop them. It draws the wave editor's state
// (session/sample/WaveEditor.h) and hands it every user action.
#pragma once

#include <QWidget>

#include <memory>
#include <utility>

class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;
class QScrollBar;
class QSlider;
class QTableWidget;
class QTabWidget;
class QTimer;

namespace zelto {

class TEditorSession;
class TEqualizerForm;
class TSampleToolsPanel;
class TSamplePreview;
class TWaveEditor;

// The waveform: both channels of a pair, offsets greyed, the loop markers and the loop overlay.
class TWaveView final : public QWidget {
  Q_OBJECT
public:
  TWaveView(TWaveEditor& editor, QWidget* parent);
  int VerticalScale = 99;    // 0 .. 99: the vertical scroll bar (99: full scale fits)
  int64_t PlayPosition = -1;  // the preview's frame, -1 for none

signals:
  void LoopMoved();           // a marker was dropped
  void ZoomWheel(bool in);

protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;

private:
  void PaintChannel(QPainter& p, const QRect& area, bool partner);
  TWaveEditor& FEditor;
  int FDragging = 0;  // 1 loop start, 2 loop end
  int FDragX = -1;
};

class TWaveEdit final : public QWidget {
  Q_OBJECT
public:
  TWaveEdit(TEditorSession& session, QWidget* parent = nullptr);
  ~TWaveEdit() override;

  // The session changed: the sample (or split) it selects is shown. [UI]
  void Refresh();
  TWaveEditor& Editor() { return *FEditor; }
  TWaveView* View() const { return FView; }
  QTableWidget* HeaderGrid() const { return sgSampleData; }
  QPushButton* UpdateButton() const { return btnUpdateSF; }
  QPushButton* PlayButton() const { return btnPlay; }
  QPushButton* DeleteSilenceButton() const { return btnDeleteSilence; }
  QLabel* ZoomLabel() const { return stZoomLevel; }
  TSampleToolsPanel* Tools() const { return FTools; }
  TEqualizerForm* EqualizerPanel() const { return FEqualizer; }
  QLabel* LinkStatus() const { return paLinkStatus; }

private:
  void ShowState();
  void Play();
  void SyncPreview();
  void HeaderEdited(int row, const QString& text);

  TEditorSession& FSession;
  std::unique_ptr<TWaveEditor> FEditor;
  std::unique_ptr<TSamplePreview> FPreview;
  const void* FShown = nullptr;  // the sample the page shows
  int FShownSplit = -1;
  int FFilling = 0;
  TWaveView* FView = nullptr;
  QLabel* paSampleName = nullptr;
  QLabel* stZoomLevel = nullptr;
  QScrollBar* XScrollBar = nullptr;
  QScrollBar* YScrollBar = nullptr;
  QTableWidget* sgSampleData = nullptr;
  QTableWidget* sgSampleDataCorr = nullptr;
  QTabWidget* FParamPages = nullptr;
  QListWidget* lbUsedByInstrs = nullptr;
  QPushButton* btnZoomIn = nullptr;
  QPushButton* btnZoomOut = nullptr;
  QPushButton* btnZoom1 = nullptr;
  QPushButton* btnPlay = nullptr;
  QPushButton* btnUpdateSF = nullptr;
  QPushButton* btnUpdateWave = nullptr;
  QPushButton* btnUndo = nullptr;
  QPushButton* btnDeleteSilence = nullptr;
  QCheckBox* cbLooped = nullptr;
  QCheckBox* cbOverlay = nullptr;
  QCheckBox* cbStereo = nullptr;
  QCheckBox* cbSine = nullptr;
  QCheckBox* cbSineOnly = nullptr;
  QSlider* tbVolume = nullptr;
  QScrollBar* sbSmoothLoop = nullptr;
  QTimer* FTimer = nullptr;
  TSampleToolsPanel* FTools = nullptr;
  TEqualizerForm* FEqualizer = nullptr;
  QLabel* paLinkStatus = nullptr;
  QPushButton* btnFindLink = nullptr;
  QPushButton* btnRemoveLink = nullptr;
  QPushButton* btnGoToLink = nullptr;
  std::pair<size_t, size_t> FUndoMark{0, 0};  // the bank's undo and redo counts when last shown
};

}  // namespace zelto
