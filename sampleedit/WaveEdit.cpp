/*
 * Two classes work together here. TWaveView paints the editor's working copy, as one channel or as
 * a main and partner pair, or paints the spectrum instead. It also turns mouse drags into
 * loop-start and loop-end moves and wheel turns into zoom requests. TWaveEdit is the sample page:
 * it owns the TWaveEditor, the preview player and a 50 ms timer, and wires each control to an
 * editor call that is usually followed by ShowState. Refresh hands a newly selected sample or
 * split to the editor and the panels. ShowState copies all editor state into the controls with
 * FFilling raised and ends with SyncPreview, which passes loop and playback settings to the
 * preview.
 */
#include "WaveEdit.h"

#include "DeleteSilenceDialog.h"
#include "EqualizerForm.h"
#include "SampleToolsPanel.h"
#include "SpectrumPaint.h"

#include "EditorSession.h"
#include "GenCatalogue.h"
#include "SamplePreview.h"
#include "Translation.h"
#include "UserInterface.h"
#include "WaveEditor.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace zelto {
namespace {

// Wave is the main waveform colour, SkyBlue is used for the loop overlay and the end marker, and
// Offsets is the grey fill over frames the split skips.
const QColor Wave(255, 255, 0);
const QColor SkyBlue(135, 206, 235);
const QColor Offsets(64, 64, 64);

}  // namespace

// --- the waveform -------------------------------------------------------------------------------

TWaveView::TWaveView(TWaveEditor& editor, QWidget* parent) : QWidget(parent), FEditor(editor)
{
  setObjectName("paWaveEdit");
  setMinimumSize(300, 160);
  // With this attribute Qt does not erase the widget before painting, so paintEvent must cover
  // what it shows itself.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void TWaveView::PaintChannel(QPainter& p, const QRect& area, bool partner)
{
  const TWaveEditor& e = FEditor;
  const double w = area.width();
  const int mid = area.top() + area.height() / 2;
  // At VerticalScale 99 the factor is 1, and at 0 it is 100, so lowering the scroll bar magnifies
  // the wave up to a hundredfold.
  const double scale = area.height() / 66000.0 * (100 - std::clamp(VerticalScale, 0, 99));
  // Positive sample values are drawn above the centre line.
  auto y = [&](int v) { return mid - static_cast<int>(std::lround(v * scale)); };
  p.fillRect(area, Qt::black);
  // Frames a split skips with its offsets are greyed.
  const int64_t frames = static_cast<int64_t>(e.Frames(partner).size());
  // A positive start offset greys the area from the left edge up to that frame. A negative stop
  // offset greys from frames plus offset to the right edge. For example, 1000 frames with a stop
  // offset of -100 are greyed from frame 900.
  if (e.SplitStartOffset() > 0)
    p.fillRect(QRectF(area.left(), area.top(), std::max(0.0, e.XOf(e.SplitStartOffset(), w)), area.height()), Offsets);
  if (e.SplitStopOffset() < 0) {
    const double x = e.XOf(frames + e.SplitStopOffset(), w);
    p.fillRect(QRectF(area.left() + x, area.top(), w - x, area.height()), Offsets);
  }
  p.setPen(QColor(192, 192, 192));
  p.drawLine(area.left(), mid, area.right(), mid);
  const TWaveSummary& summary = e.Summary(partner);
  // An empty channel shows only the background, the offsets and the centre line.
  if (frames == 0)
    return;
  // Draws frames from first up to, but not including, last, moved left by shift frames, with one
  // vertical line per pixel column.
  auto drawRange = [&](int64_t shift, const QColor& colour, int64_t first, int64_t last) {
    p.setPen(colour);
    // One min-max line per step of frames, each step joined to the one before.
    int previousX = -1, previousY = 0;
    int64_t lastFrame = -1;
    for (int x = 0; x < area.width(); ++x) {
      // a and b are the frames under pixel x. b is at least a+1, so each column covers at least
      // one frame when zoomed in, and b is clipped to last.
      const int64_t a = std::max(e.FrameAt(x, w), first), b = std::min(std::max(e.FrameAt(x + 1, w), a + 1), last);
      // A column is skipped when its moved position falls before frame 0, its range is empty, it
      // starts past the data, or it repeats the previous column's frame. The last case keeps a
      // frame spread over several pixels from being drawn more than once.
      if (a - shift < 0 || a >= b || a >= frames || a == lastFrame)
        continue;
      lastFrame = a;
      // The summary's min and max are taken over the range, clipped to the channel's frames.
      const auto [lo, hi] = summary.MinMax(static_cast<size_t>(a), static_cast<size_t>(std::min(b, frames)));
      const int top = y(hi), bottom = y(lo);
      const int xx = area.left() + static_cast<int>(e.XOf(a - shift, w));
      p.drawLine(xx, top, xx, bottom);
      if (previousX >= 0)
        p.drawLine(previousX, previousY, xx, (top + bottom) / 2);
      previousX = xx;
      previousY = (top + bottom) / 2;
    }
  };
  // ViewStop + 1 is passed because last is exclusive, so the view's last frame is included.
  drawRange(0, Wave, e.ViewStart(), e.ViewStop() + 1);
  const int64_t start = e.LoopStart(), end = e.LoopEnd();
  if (e.LoopOverlay && start < end) {
    // The loop drawn again before its start, so that its end is seen meeting what precedes it.
    drawRange(end - start, SkyBlue, start, end);
    // This line marks where the copied loop begins.
    const double x = e.XOf(start - (end - start), w);
    p.setPen(SkyBlue);
    p.drawLine(QPointF(area.left() + x, area.top()), QPointF(area.left() + x, area.bottom()));
  }
  // A marker being dragged is hidden, because the XOR drag line stands in for it. The start marker
  // appears only after the view's first frame.
  if (FDragging != 1 && start > e.ViewStart())
    p.fillRect(QRectF(area.left() + e.XOf(start, w), area.top(), 2, area.height()), Qt::red);
  if (FDragging != 2 && end >= e.ViewStart() && end <= e.ViewStop())
    p.fillRect(QRectF(area.left() + e.XOf(end, w), area.top(), 2, area.height()), SkyBlue);
}

void TWaveView::paintEvent(QPaintEvent*)
{
  QPainter p(this);
  if (FEditor.Blank()) {
    p.fillRect(rect(), Qt::black);
    return;
  }
  if (FEditor.SpectrumShown()) {
    PaintSpectrum(p, rect(), FEditor, VerticalScale);
    return;
  }
  if (FEditor.Partner()) {
    // With a partner, the main channel fills the top half and the partner fills the bottom half.
    const int half = height() / 2;
    PaintChannel(p, QRect(0, 0, width(), half - 1), false);
    PaintChannel(p, QRect(0, half, width(), height() - half), true);
  } else {
    PaintChannel(p, rect(), false);
  }
  if (FDragX >= 0) {
    // In XOR mode a white line inverts whatever lies under it, so it shows over both black and
    // coloured pixels. The normal mode is restored afterwards.
    p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    p.setPen(Qt::white);
    p.drawLine(FDragX, 0, FDragX, height());
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
  }
  // PlayPosition is reset to -1 when playback stops, which falls outside any view that starts at
  // frame 0 or later.
  if (PlayPosition >= FEditor.ViewStart() && PlayPosition <= FEditor.ViewStop()) {
    p.setPen(Qt::white);
    const double x = FEditor.XOf(PlayPosition, width());
    p.drawLine(QPointF(x, 0), QPointF(x, height()));
  }
}

void TWaveView::mousePressEvent(QMouseEvent* event)
{
  // While the split parameters page is showing, the mouse does not move the loop markers.
  if (FEditor.Blank() || FEditor.ShowSplitLoop)
    return;
  // 1 stands for the loop start (left button) and 2 for the loop end (right button). PaintChannel
  // uses the same codes to hide the marker being dragged.
  if (event->button() == Qt::LeftButton)
    FDragging = 1;
  else if (event->button() == Qt::RightButton)
    FDragging = 2;
  else
    return;
  // The press is handled as the first move, so a click alone moves the marker.
  mouseMoveEvent(event);
}

void TWaveView::mouseMoveEvent(QMouseEvent* event)
{
  if (FDragging == 0)
    return;
  // Clamping keeps a drag outside the widget on the first or last visible frame.
  FDragX = std::clamp(static_cast<int>(event->position().x()), 0, width() - 1);
  const int64_t frame = FEditor.FrameAt(FDragX, width());
  if (FDragging == 1)
    FEditor.DragLoopStart(frame);
  else
    FEditor.DragLoopEnd(frame);
  // During a drag only the view repaints; the rest of the page catches up on release through
  // LoopMoved.
  update();
}

void TWaveView::mouseReleaseEvent(QMouseEvent* event)
{
  if (FDragging == 0)
    return;
  // The release position is applied before the drag state is cleared.
  mouseMoveEvent(event);
  FDragging = 0;
  FDragX = -1;
  update();
  emit LoopMoved();
}

void TWaveView::wheelEvent(QWheelEvent* event)
{
  // Only the direction counts: each wheel event is one zoom step, and a purely horizontal wheel,
  // with y equal to 0, zooms out.
  emit ZoomWheel(event->angleDelta().y() > 0);
}

// --- the page -----------------------------------------------------------------------------------

TWaveEdit::TWaveEdit(TEditorSession& session, QWidget* parent)
    : QWidget(parent), FSession(session), FEditor(std::make_unique<TWaveEditor>(session)),
      FPreview(std::make_unique<TSamplePreview>())
{
  setObjectName("TWaveEdit");
  auto* layout = new QVBoxLayout(this);
  paSampleName = new QLabel(this);
  paSampleName->setObjectName("paSampleName");
  MarkAsData(paSampleName);
  layout->addWidget(paSampleName);

  auto* waveRow = new QHBoxLayout;
  FView = new TWaveView(*FEditor, this);
  waveRow->addWidget(FView, 1);
  YScrollBar = new QScrollBar(Qt::Vertical, this);
  YScrollBar->setObjectName("YScrollBar");
  YScrollBar->setRange(0, 99);
  // Starting at 99 gives a magnification factor of 1.
  YScrollBar->setValue(99);
  waveRow->addWidget(YScrollBar);
  auto* toolPages = new QTabWidget(this);
  toolPages->setObjectName("pcTools");
  FTools = new TSampleToolsPanel(*FEditor, toolPages);
  FEqualizer = new TEqualizerForm(*FEditor, toolPages);
  toolPages->addTab(FTools, "Tools");
  toolPages->addTab(FEqualizer, "Equalizer");
  waveRow->addWidget(toolPages);
  layout->addLayout(waveRow, 1);
  XScrollBar = new QScrollBar(Qt::Horizontal, this);
  XScrollBar->setObjectName("XScrollBar");
  layout->addWidget(XScrollBar);

  auto* bottom = new QHBoxLayout;
  FParamPages = new QTabWidget(this);
  sgSampleData = new QTableWidget(static_cast<int>(HeaderRowTitles.size()), 2, this);
  sgSampleData->setObjectName("sgSampleData");
  sgSampleData->horizontalHeader()->hide();
  sgSampleData->verticalHeader()->hide();
  sgSampleData->horizontalHeader()->setStretchLastSection(true);
  for (size_t r = 0; r < HeaderRowTitles.size(); ++r) {
    auto* title = new QTableWidgetItem(Tr(HeaderRowTitles[r]));
    title->setFlags(Qt::ItemIsEnabled);
    sgSampleData->setItem(static_cast<int>(r), 0, title);
    auto* value = new QTableWidgetItem;
    // Only the loop, root key and correction rows can be edited. The other value cells are display
    // only and cannot be selected.
    const bool editable = r == hrLoop || r == hrRootKey || r == hrCorrection;
    value->setFlags(editable ? Qt::ItemIsEnabled | Qt::ItemIsEditable | Qt::ItemIsSelectable : Qt::ItemIsEnabled);
    sgSampleData->setItem(static_cast<int>(r), 1, value);
  }
  sgSampleDataCorr = new QTableWidget(0, 2, this);
  sgSampleDataCorr->setObjectName("sgSampleDataCorr");
  sgSampleDataCorr->horizontalHeader()->hide();
  sgSampleDataCorr->verticalHeader()->hide();
  sgSampleDataCorr->horizontalHeader()->setStretchLastSection(true);
  sgSampleDataCorr->setEditTriggers(QAbstractItemView::NoEditTriggers);
  sgSampleDataCorr->setToolTip("These can not be directly changed here");
  sgSampleData->resizeColumnToContents(0);
  FParamPages->setMinimumWidth(300);
  // The sample's grid with the stereo-link tools under it.
  auto* sampleParams = new QWidget(this);
  auto* sampleParamsLayout = new QVBoxLayout(sampleParams);
  sampleParamsLayout->setContentsMargins(0, 0, 0, 0);
  sampleParamsLayout->addWidget(sgSampleData, 1);
  auto* linkRow = new QHBoxLayout;
  paLinkStatus = new QLabel(sampleParams);
  paLinkStatus->setObjectName("paLinkStatus");
  MarkAsData(paLinkStatus);
  btnFindLink = new QPushButton("Find", sampleParams);
  btnFindLink->setObjectName("btnFindLink");
  btnFindLink->setToolTip("Find missing link");
  btnRemoveLink = new QPushButton("...", sampleParams);
  btnRemoveLink->setObjectName("btnRemoveLink");
  btnRemoveLink->setToolTip("Remove or change link");
  btnGoToLink = new QPushButton("Go to", sampleParams);
  btnGoToLink->setObjectName("btnGoToLink");
  btnGoToLink->setToolTip("Go to this sample");
  linkRow->addWidget(paLinkStatus, 1);
  for (QPushButton* b : {btnFindLink, btnRemoveLink, btnGoToLink})
    linkRow->addWidget(b);
  sampleParamsLayout->addLayout(linkRow);
  FParamPages->addTab(sampleParams, "Sample parameters");
  FParamPages->addTab(sgSampleDataCorr, "Split parameters");
  bottom->addWidget(FParamPages, 3);
  auto* usedBy = new QVBoxLayout;
  usedBy->addWidget(new QLabel("-- Used by Instruments --", this));
  lbUsedByInstrs = new QListWidget(this);
  lbUsedByInstrs->setObjectName("lbUsedByInstrs");
  usedBy->addWidget(lbUsedByInstrs);
  bottom->addLayout(usedBy, 1);

  auto* controls = new QGridLayout;
  btnZoomIn = new QPushButton("+", this);
  btnZoomIn->setObjectName("btnZoomIn");
  btnZoomOut = new QPushButton("-", this);
  btnZoomOut->setObjectName("btnZoomOut");
  btnZoom1 = new QPushButton("1:1", this);
  btnZoom1->setObjectName("btnZoom1");
  stZoomLevel = new QLabel("1:1", this);
  stZoomLevel->setObjectName("stZoomLevel");
  MarkAsData(stZoomLevel);
  controls->addWidget(btnZoomOut, 0, 0);
  controls->addWidget(stZoomLevel, 0, 1);
  controls->addWidget(btnZoomIn, 0, 2);
  controls->addWidget(btnZoom1, 0, 3);
  auto* startDown = new QPushButton("<", this);
  auto* startUp = new QPushButton(">", this);
  auto* endDown = new QPushButton("<", this);
  auto* endUp = new QPushButton(">", this);
  startDown->setObjectName("btnLoopStartDown");
  startUp->setObjectName("btnLoopStartUp");
  endDown->setObjectName("btnLoopEndDown");
  endUp->setObjectName("btnLoopEndUp");
  auto* removeLoop = new QPushButton("Remove loop", this);
  removeLoop->setObjectName("btnRemoveLoop");
  controls->addWidget(new QLabel("Loop start", this), 1, 0);
  controls->addWidget(startDown, 1, 1);
  controls->addWidget(startUp, 1, 2);
  controls->addWidget(removeLoop, 1, 3);
  controls->addWidget(new QLabel("Loop end", this), 2, 0);
  controls->addWidget(endDown, 2, 1);
  controls->addWidget(endUp, 2, 2);
  auto* rootKey = new QSpinBox(this);
  rootKey->setObjectName("seRootKey");
  rootKey->setRange(-1000, 1000);
  auto* fineTune = new QSpinBox(this);
  fineTune->setObjectName("seFineTune");
  fineTune->setRange(-1000, 1000);
  controls->addWidget(new QLabel("Root key", this), 3, 0);
  controls->addWidget(rootKey, 3, 1);
  controls->addWidget(new QLabel("Fine tune", this), 3, 2);
  controls->addWidget(fineTune, 3, 3);
  sbSmoothLoop = new QScrollBar(Qt::Horizontal, this);
  sbSmoothLoop->setObjectName("sbSmoothLoop");
  sbSmoothLoop->setRange(MinSmoothLoop, MaxSmoothLoop);
  controls->addWidget(new QLabel("Smooth loop", this), 4, 0);
  controls->addWidget(sbSmoothLoop, 4, 1, 1, 3);
  cbLooped = new QCheckBox("Looped", this);
  cbLooped->setObjectName("cbLooped");
  // The box is checked before its toggled handler is connected, so this does not set the editor's
  // Looped.
  cbLooped->setChecked(true);
  cbOverlay = new QCheckBox("Loop overlay", this);
  cbOverlay->setObjectName("cbOverlay");
  cbStereo = new QCheckBox("Play as stereo", this);
  cbStereo->setObjectName("cbStereo");
  cbSine = new QCheckBox("Play calibration sine", this);
  cbSine->setObjectName("cbSine");
  cbSineOnly = new QCheckBox("Only", this);
  cbSineOnly->setObjectName("cbSineOnly");
  controls->addWidget(cbLooped, 5, 0);
  controls->addWidget(cbOverlay, 5, 1);
  controls->addWidget(cbStereo, 5, 2);
  controls->addWidget(cbSine, 6, 0);
  controls->addWidget(cbSineOnly, 6, 1);
  tbVolume = new QSlider(Qt::Horizontal, this);
  tbVolume->setObjectName("tbVolume");
  tbVolume->setRange(-100, 100);
  auto* volumeZero = new QPushButton("0", this);
  volumeZero->setObjectName("btnVolumeZero");
  controls->addWidget(tbVolume, 7, 0, 1, 3);
  controls->addWidget(volumeZero, 7, 3);
  btnPlay = new QPushButton("Play", this);
  btnPlay->setObjectName("btnPlay");
  controls->addWidget(btnPlay, 8, 0);
  btnUpdateSF = new QPushButton(TxtUpdateSoundFont, this);
  btnUpdateSF->setObjectName("btnUpdateSF");
  btnUpdateWave = new QPushButton(TxtUpdateWave, this);
  btnUpdateWave->setObjectName("btnUpdateWave");
  btnUndo = new QPushButton(TxtUndoEdits, this);
  btnUndo->setObjectName("btnUndoWave");
  controls->addWidget(btnUpdateSF, 9, 0, 1, 4);
  controls->addWidget(btnUpdateWave, 10, 0, 1, 4);
  controls->addWidget(btnUndo, 11, 0, 1, 4);
  btnDeleteSilence = new QPushButton("Delete silence", this);
  btnDeleteSilence->setObjectName("btnDeleteSilence");
  controls->addWidget(btnDeleteSilence, 8, 1, 1, 3);
  bottom->addLayout(controls, 2);
  layout->addLayout(bottom);

  FTimer = new QTimer(this);
  // The timer moves the play line every 50 ms and also notices when playback has ended.
  FTimer->setInterval(50);

  // Loop drags and both panels' Changed signals lead to a single full redraw.
  auto changed = [this] { ShowState(); };
  connect(FView, &TWaveView::LoopMoved, this, changed);
  connect(FView, &TWaveView::ZoomWheel, this, [this](bool in) {
    in ? FEditor->ZoomIn() : FEditor->ZoomOut();
    ShowState();
  });
  connect(btnZoomIn, &QPushButton::clicked, this, [this] {
    FEditor->ZoomIn();
    ShowState();
  });
  connect(btnZoomOut, &QPushButton::clicked, this, [this] {
    FEditor->ZoomOut();
    ShowState();
  });
  connect(btnZoom1, &QPushButton::clicked, this, [this] {
    FEditor->ZoomOne();
    ShowState();
  });
  connect(XScrollBar, &QScrollBar::valueChanged, this, [this](int value) {
    // Guarded because ShowState sets this bar's range and value. A range change can clamp the
    // value and emit valueChanged, and without the guard that would scroll the editor.
    if (FFilling == 0) {
      FEditor->ScrollTo(value);
      FView->update();
    }
  });
  // This only scales the drawing, so no editor state changes and no guard is needed.
  connect(YScrollBar, &QScrollBar::valueChanged, this, [this](int value) {
    FView->VerticalScale = value;
    FView->update();
  });
  connect(startDown, &QPushButton::clicked, this, [this] { FEditor->StepLoopStart(-1); ShowState(); });
  connect(startUp, &QPushButton::clicked, this, [this] { FEditor->StepLoopStart(1); ShowState(); });
  connect(endDown, &QPushButton::clicked, this, [this] { FEditor->StepLoopEnd(-1); ShowState(); });
  connect(endUp, &QPushButton::clicked, this, [this] { FEditor->StepLoopEnd(1); ShowState(); });
  connect(removeLoop, &QPushButton::clicked, this, [this] { FEditor->RemoveLoop(); ShowState(); });
  // The root key and fine tune boxes act as steppers: any rise steps by +1 and any fall by -1,
  // whatever the size. The box is then reset to 0 with FFilling raised, so the reset does not step
  // back.
  connect(rootKey, qOverload<int>(&QSpinBox::valueChanged), this, [this, rootKey](int value) {
    if (FFilling != 0)
      return;
    FEditor->StepRootKey(value > 0 ? 1 : -1);
    ++FFilling;
    rootKey->setValue(0);
    --FFilling;
    ShowState();
  });
  connect(fineTune, qOverload<int>(&QSpinBox::valueChanged), this, [this, fineTune](int value) {
    if (FFilling != 0)
      return;
    FEditor->StepCorrection(value > 0 ? 1 : -1);
    ++FFilling;
    fineTune->setValue(0);
    --FFilling;
    ShowState();
  });
  // SmoothLoop reports whether it changed anything, and the page is redrawn only if it did.
  connect(sbSmoothLoop, &QScrollBar::valueChanged, this, [this](int k) {
    sbSmoothLoop->setToolTip(QString::number(k));
    if (FFilling == 0 && FEditor->SmoothLoop(k))
      ShowState();
  });
  // The preview loops only when Looped is set and the loop is valid; SyncPreview combines the two.
  connect(cbLooped, &QCheckBox::toggled, this, [this](bool on) {
    FEditor->Looped = on;
    SyncPreview();
  });
  connect(cbOverlay, &QCheckBox::toggled, this, [this](bool on) {
    if (FFilling == 0) {
      FEditor->SetLoopOverlay(on);
      ShowState();
    }
  });
  // Stereo is only stored on the editor; SyncPreview does not pass it to the preview.
  connect(cbStereo, &QCheckBox::toggled, this, [this](bool on) { FEditor->Stereo = on; });
  connect(cbSine, &QCheckBox::toggled, this, [this](bool on) {
    FEditor->CalibrationSine = on;
    SyncPreview();
  });
  connect(cbSineOnly, &QCheckBox::toggled, this, [this](bool on) {
    FEditor->SineOnly = on;
    SyncPreview();
  });
  connect(tbVolume, &QSlider::valueChanged, this, [this](int v) {
    FEditor->Volume = v;
    SyncPreview();
  });
  // Setting the slider fires its valueChanged, which stores the volume and syncs the preview.
  connect(volumeZero, &QPushButton::clicked, this, [this] { tbVolume->setValue(0); });
  connect(btnPlay, &QPushButton::clicked, this, &TWaveEdit::Play);
  connect(btnUpdateSF, &QPushButton::clicked, this, [this] {
    FEditor->UpdateSoundFont();
    ShowState();
  });
  connect(btnUpdateWave, &QPushButton::clicked, this, [this] {
    FEditor->UpdateWaveData();
    ShowState();
  });
  connect(btnDeleteSilence, &QPushButton::clicked, this, [this] {
    // The dialog works on the same editor, and the page is redrawn only after Apply.
    TDeleteSilenceDialog dialog(*FEditor, this);
    if (dialog.exec() == QDialog::Accepted)
      ShowState();
  });
  connect(FTools, &TSampleToolsPanel::Changed, this, changed);
  connect(FEqualizer, &TEqualizerForm::Changed, this, changed);
  connect(btnFindLink, &QPushButton::clicked, this, [this] {
    FEditor->FindLink();
    ShowState();
  });
  connect(btnRemoveLink, &QPushButton::clicked, this, [this] {
    FEditor->ChangeLink();
    ShowState();
  });
  connect(btnGoToLink, &QPushButton::clicked, this, [this] { FEditor->GoToLink(); });
  connect(btnUndo, &QPushButton::clicked, this, [this] {
    FEditor->UndoEdits();
    ShowState();
  });
  // Guarded because ShowState's setText fires itemChanged for every value cell.
  connect(sgSampleData, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
    if (FFilling == 0 && item->column() == 1)
      HeaderEdited(item->row(), item->text());
  });
  connect(FParamPages, &QTabWidget::currentChanged, this, [this](int page) {
    // Page 1 is "Split parameters". There the split's loop is shown and mouse edits to the loop
    // are off.
    FEditor->ShowSplitLoop = page == 1;
    ShowState();
  });
  connect(FTimer, &QTimer::timeout, this, [this] {
    // Playback that ended by itself is cleaned up the same way as pressing Stop in Play.
    if (!FPreview->Playing()) {
      FPreview->Stop();
      FTimer->stop();
      FView->PlayPosition = -1;
      ShowState();
      return;
    }
    FView->PlayPosition = FPreview->Position();
    FView->update();
  });
  // Drawn empty at first; Refresh brings in the session's sample later.
  ShowState();
}

TWaveEdit::~TWaveEdit()
{
  // Playback is stopped explicitly before the owned members, the preview included, are destroyed.
  FPreview->Stop();
}

void TWaveEdit::Refresh()
{
  RSampleData sample = FSession.CurrentSampleData();
  const int split = FSession.Xsplit();
  const TSf2Riff* bank = FSession.CurrentDoc();
  // The sizes of the undo and redo stacks serve as a mark: a change in either means the bank
  // changed, through undo, redo or an edit elsewhere.
  const std::pair<size_t, size_t> mark = bank ? std::pair(bank->UndoStates.size(), bank->RedoStates.size())
                                               : std::pair<size_t, size_t>(0, 0);
  if (sample == FShown && split == FShownSplit) {
    // An undo (or an edit elsewhere) may have changed the sample under the page.
    if (mark != FUndoMark && sample && !FEditor->HeaderPending() && !FEditor->WavePending()) {
      FUndoMark = mark;
      FEditor->Reshow();
      ShowState();
    }
    return;
  }
  FUndoMark = mark;
  if (sample != FShown) {
    FPreview->Stop();
    FTimer->stop();
    FView->PlayPosition = -1;
    // When the session has no sample, or the editor refuses it, the editor's current sample is
    // kept, and FShown records that sample instead.
    if (!sample || !FEditor->ShowSampleData(sample))
      sample = FEditor->Sample();
    // The stereo options are preset only when the sample changes, not when only the split changes.
    FTools->SampleShown();
    FEqualizer->SampleShown();
  }
  FShown = sample;
  FShownSplit = split;
  FEditor->ShowSplitData(FSession.CurrentInstrumentData(), split);
  ShowState();
}

void TWaveEdit::ShowState()
{
  // Every setter below may fire a handler, and those handlers check FFilling to ignore values that
  // come from the editor itself.
  ++FFilling;
  TWaveEditor& e = *FEditor;
  paSampleName->setText(e.Sample() ? QString::fromStdString(e.Sample()->SName.str()) : QString());
  const auto values = e.HeaderValues();
  for (size_t r = 0; r < values.size(); ++r)
    sgSampleData->item(static_cast<int>(r), 1)->setText(QString::fromStdString(values[r]));
  const auto& rows = e.SplitRows();
  sgSampleDataCorr->setRowCount(static_cast<int>(rows.size()));
  for (size_t r = 0; r < rows.size(); ++r) {
    sgSampleDataCorr->setItem(static_cast<int>(r), 0, new QTableWidgetItem(Tr(rows[r].first.c_str())));
    sgSampleDataCorr->setItem(static_cast<int>(r), 1, new QTableWidgetItem(Tr(rows[r].second.c_str())));
  }
  // The split parameters tab is hidden when the split has no rows to show.
  FParamPages->setTabVisible(1, !rows.empty());
  int selected = -1;
  lbUsedByInstrs->clear();
  // UsedBy sets selected to the row to highlight. If it leaves -1, nothing is selected.
  for (const std::string& name : e.UsedBy(selected))
    lbUsedByInstrs->addItem(QString::fromStdString(name));
  lbUsedByInstrs->setCurrentRow(selected);
  stZoomLevel->setText(QString("1:%1").arg(e.Zoom()));
  btnZoomOut->setEnabled(e.Zoom() > 1);
  // Editor positions are 64-bit, while QScrollBar holds int, so the values are capped at
  // INT32_MAX. One page step equals the visible span.
  XScrollBar->setRange(0, static_cast<int>(std::min<int64_t>(e.ScrollMax(), INT32_MAX)));
  XScrollBar->setPageStep(static_cast<int>(std::min<int64_t>(e.Span(), INT32_MAX)));
  // A single step is 1/64 of the span, and at least 1: a span of 10000 gives 156.
  XScrollBar->setSingleStep(static_cast<int>(std::max<int64_t>(1, e.Span() / 64)));
  // The value is set after the range, so it is not clamped to the previous range.
  XScrollBar->setValue(static_cast<int>(e.ViewStart()));
  const bool blank = e.Blank();
  btnUpdateSF->setEnabled(!blank && e.HeaderPending());
  btnUpdateWave->setEnabled(!blank && e.WavePending());
  // Undo is offered when either header edits or wave edits are pending.
  btnUndo->setEnabled(!blank && (e.HeaderPending() || e.WavePending()));
  btnDeleteSilence->setEnabled(!blank);
  cbLooped->setEnabled(!blank && e.LoopValid());
  cbOverlay->setEnabled(!blank && e.LoopValid());
  cbOverlay->setChecked(e.LoopOverlay);
  cbStereo->setEnabled(e.StereoAvailable());
  // Unchecking the box fires its toggled handler, which also clears the editor's Stereo.
  if (!e.StereoAvailable())
    cbStereo->setChecked(false);
  btnPlay->setEnabled(!blank);
  btnPlay->setText(Tr(FPreview->Playing() ? "Stop" : "Play"));
  FTools->Refresh();
  FEqualizer->Refresh();
  paLinkStatus->setText(QString::fromStdString(e.LinkStatus()));
  btnFindLink->setEnabled(!blank);
  btnRemoveLink->setEnabled(!blank);
  btnGoToLink->setEnabled(!blank && e.Partner());
  FView->update();
  // This comes last, so every change that passes through ShowState also reaches the preview.
  SyncPreview();
  --FFilling;
}

void TWaveEdit::SyncPreview()
{
  FPreview->LoopStart = FEditor->LoopStart();
  FPreview->LoopEnd = FEditor->LoopEnd();
  FPreview->Looped = FEditor->Looped && FEditor->LoopValid();
  FPreview->Volume = FEditor->Volume;
  FPreview->Sine = FEditor->CalibrationSine;
  FPreview->SineOnly = FEditor->SineOnly;
}

void TWaveEdit::Play()
{
  // Pressing the button during playback stops it and restores the "Play" caption.
  if (FPreview->Playing()) {
    FPreview->Stop();
    FTimer->stop();
    FView->PlayPosition = -1;
    ShowState();
    return;
  }
  TWaveEditor& e = *FEditor;
  if (e.Blank())
    return;
  FSession.PlayStop();  // the live synthesizer lets go of the output
  // The sound and the synced settings both go into Start. If Start fails, the timer is not
  // started, so the page stays in its stopped state.
  TPreviewSound sound = e.PreviewSound();
  SyncPreview();
  std::string error;
  if (!FPreview->Start(std::move(sound), ReadLiveSettings(), error)) {
    UI().ShowMessage(mkError, error);
    return;
  }
  FTimer->start();
  ShowState();
}

void TWaveEdit::HeaderEdited(int row, const QString& text)
{
  const std::string value = text.toStdString();
  switch (row) {
    case hrLoop: FEditor->TypeLoop(value); break;
    case hrRootKey: {
      // The row shows "60 (C3=261.6Hz)"; the bare key number is what counts.
      const std::string key = value.substr(0, value.find(' '));
      FEditor->TypeRootKey(key);
      break;
    }
    case hrCorrection: FEditor->TypeCorrection(value); break;
    default: break;
  }
  // Whatever was typed, the cell is rewritten with the editor's resulting value.
  ShowState();
}

}  // namespace zelto
