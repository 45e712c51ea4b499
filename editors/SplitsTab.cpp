// The splits view's widgets over the session's splits view.
#include "SplitsTab.h"

#include "EditorSession.h"
#include "KeyRegionDialog.h"
#include "SplitsView.h"
#include "Translation.h"
#include "ZoneGridView.h"
#include "ZoneTexts.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QSignalBlocker>
#include <QSlider>
#include <QToolButton>
#include <QVBoxLayout>

namespace zelto {
namespace zt = zonetexts;
namespace {

QCheckBox* CheckBox(const char* name, const char* caption, QWidget* parent)
{
  auto* box = new QCheckBox(caption, parent);
  box->setObjectName(name);
  return box;
}

QToolButton* Button(const char* name, const char* caption, QWidget* parent)
{
  auto* b = new QToolButton(parent);
  b->setObjectName(name);
  b->setText(caption);
  return b;
}

}  // namespace

// Builds top to bottom: tool bar, splits grid with its context menu, then the split bar. Every
// control forwards to S.SplitsView(), and Refresh copies the view's state back.
TSplitsForm::TSplitsForm(TEditorSession& session, std::function<void(int, const QString&)> status, QWidget* parent)
    : QWidget(parent), S(session)
{
  setObjectName("fSplits");
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(2);
  layout->addWidget(CreateToolBar());

  TZoneGridSource source;
  // The grid pulls its data through these lambdas, so each refresh reads the view as it is then.
  source.Grid = [this] { return S.SplitsView().Grid(); };
  source.EditText = [this](int row, int column) { return S.SplitsView().EditText(row, column); };
  source.Commit = [this](int row, int column, const std::string& text) {
    return S.SplitsView().Commit(row, column, text);
  };
  sgSplits = new TZoneGridView(std::move(source), true, "sgSplits", this);
  sgSplits->setToolTip(zt::SplitsGridHint);
  sgSplits->OnSelectCell = [this](int row, int column) { S.SplitsView().SelectCell(row, column); };
  // A right press on a column header shows that split's wave data, the same call as the menu's
  // ShowWaveData.
  sgSplits->OnHeaderRightPress = [this](int column) { S.SplitsView().ShowWaveData(column); };
  // status is moved into the lambda; row 0 and rows past the grid produce no text.
  sgSplits->OnHoverRow = [this, status = std::move(status)](int row) {
    const TZoneGrid& g = sgSplits->Grid();
    if (status && row >= 1 && row < g.Rows)
      status(0, Tr(GeneratorStatusText(g.RowGen[static_cast<size_t>(row)])));
  };
  layout->addWidget(sgSplits, 1);

  pmGrid = new QMenu(this);
  pmGrid->setObjectName("pmGrid");
  QAction* erase = pmGrid->addAction(zt::EraseValue);
  erase->setObjectName("EraseValue");
  // Both actions use the grid's current cell at the moment they fire.
  connect(erase, &QAction::triggered, this,
          [this] { S.SplitsView().EraseValue(sgSplits->CurrentGridRow(), sgSplits->CurrentGridColumn()); });
  QAction* wave = pmGrid->addAction(zt::ShowWaveData);
  wave->setObjectName("ShowWaveData");
  connect(wave, &QAction::triggered, this, [this] { S.SplitsView().ShowWaveData(sgSplits->CurrentGridColumn()); });
  // With CustomContextMenu the grid emits customContextMenuRequested; for a scroll area that point
  // is in viewport coordinates, hence the mapping through viewport().
  sgSplits->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(sgSplits, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { pmGrid->popup(sgSplits->viewport()->mapToGlobal(at)); });

  layout->addWidget(CreateSplitBar());
}

QWidget* TSplitsForm::CreateToolBar()
{
  auto* bar = new QWidget(this);
  bar->setObjectName("paSplitTools");
  auto* row = new QHBoxLayout(bar);
  row->setContentsMargins(0, 0, 0, 0);
  btnSplitTools = Button("btnSplitTools", zt::ToolsButton, bar);
  pmSplitTools = new QMenu(btnSplitTools);
  pmSplitTools->setObjectName("pmSplitTools");
  // The tools are read once to build the menu; each action keeps its tool number as data, which
  // PrepareToolsMenu and RunTool read back.
  const std::vector<TSplitToolItem> tools = S.SplitsView().Tools();
  for (const TSplitToolItem& item : tools) {
    QAction* a = pmSplitTools->addAction(item.Caption);
    a->setObjectName(QString("Tool%1").arg(static_cast<int>(item.Tool)));
    a->setData(static_cast<int>(item.Tool));
    connect(a, &QAction::triggered, this, [this, tool = item.Tool] { RunTool(tool); });
  }
  // Enabled states are worked out afresh each time the menu opens, so they follow the current
  // selection.
  connect(pmSplitTools, &QMenu::aboutToShow, this, [this] { PrepareToolsMenu(); });
  btnSplitTools->setMenu(pmSplitTools);
  // InstantPopup opens the menu on a plain click; the button has no action of its own.
  btnSplitTools->setPopupMode(QToolButton::InstantPopup);
  row->addWidget(btnSplitTools);

  cbPlayGlobal = CheckBox("cbPlayGlobal", zt::PlayGlobalSplit, bar);
  cbPlayGlobal->setToolTip(zt::PlayGlobalSplitHint);
  // clicked comes only from the user, so Refresh's setChecked does not write back to the view.
  connect(cbPlayGlobal, &QCheckBox::clicked, this, [this](bool on) { S.SplitsView().SetPlayGlobal(on); });
  cbPlayAllSplits = CheckBox("cbPlayAllSplits", zt::PlayAllSplits, bar);
  connect(cbPlayAllSplits, &QCheckBox::clicked, this, [this](bool on) { S.SplitsView().SetPlayAllSplits(on); });
  cbShowDefaults = CheckBox("cbShowDefaults", zt::ShowDefaults, bar);
  connect(cbShowDefaults, &QCheckBox::clicked, this, [this](bool on) { S.SplitsView().SetShowDefaults(on); });
  cbKeepPlaying = CheckBox("cbKeepPlaying", zt::KeepPlaying, bar);
  connect(cbKeepPlaying, &QCheckBox::clicked, this, [this](bool on) { S.SplitsView().SetKeepPlaying(on); });
  for (QCheckBox* box : {cbPlayGlobal, cbPlayAllSplits, cbShowDefaults, cbKeepPlaying})
    row->addWidget(box);
  row->addStretch(1);

  // The controller tester: the slider sends the chosen controller on channel 0.
  cbModContoller1 = new QComboBox(bar);
  cbModContoller1->setObjectName("cbModContoller1");
  // The controller number is the item data; the slider reads it on each change, so picking another
  // controller alone sends nothing.
  for (const TControllerItem& item : TSplitsView::ControllerItems())
    cbModContoller1->addItem(QString::fromStdString(item.Text), item.Controller);
  cbModContoller1->setCurrentIndex(0);
  MarkAsData(cbModContoller1);
  row->addWidget(cbModContoller1);
  tbController = new QSlider(Qt::Horizontal, bar);
  tbController->setObjectName("tbController");
  tbController->setRange(0, 127);
  // Arrow and page keys both move by 10 across 0..127.
  tbController->setSingleStep(10);
  tbController->setPageStep(10);
  tbController->setTickInterval(10);
  tbController->setTickPosition(QSlider::TicksBelow);
  tbController->setMinimumWidth(120);
  tbController->setToolTip(zt::ControllerHint);
  // valueChanged fires on every step of a drag, so each position sends one controller message.
  connect(tbController, &QSlider::valueChanged, this,
          [this](int value) { S.SplitsView().SendController(cbModContoller1->currentData().toInt(), value); });
  row->addWidget(tbController);
  return bar;
}

QWidget* TSplitsForm::CreateSplitBar()
{
  auto* bar = new QWidget(this);
  bar->setObjectName("paSplitBar");
  auto* row = new QHBoxLayout(bar);
  row->setContentsMargins(0, 0, 0, 0);
  stNumSplits = new QLabel(bar);
  stNumSplits->setObjectName("stNumSplits");
  MarkAsData(stNumSplits);
  row->addWidget(stNumSplits);
  cbKeyboardSelect = CheckBox("cbKeyboardSelect", zt::KeyboardSelect, bar);
  connect(cbKeyboardSelect, &QCheckBox::clicked, this, [this](bool on) { S.SplitsView().SetKeyboardSelect(on); });
  row->addWidget(cbKeyboardSelect);
  row->addStretch(1);

  auto* group = new QGroupBox(zt::MoveSplitGroup, bar);
  group->setObjectName("gbMoveSplit");
  auto* buttons = new QHBoxLayout(group);
  buttons->setContentsMargins(4, 0, 4, 0);
  btnMoveToFirst = Button("btnMoveToFirst", "|<", group);
  btnMoveLeft = Button("btnMoveLeft", "<", group);
  btnMoveRight = Button("btnMoveRight", ">", group);
  btbMoveToEnd = Button("btbMoveToEnd", ">|", group);
  const std::pair<QToolButton*, TSplitMove> moves[] = {
      {btnMoveToFirst, smFirst}, {btnMoveLeft, smLeft}, {btnMoveRight, smRight}, {btbMoveToEnd, smEnd}};
  for (const auto& [button, how] : moves) {
    // The init-capture copies how, since a structured binding cannot be captured directly before
    // C++20.
    connect(button, &QToolButton::clicked, this, [this, how = how] { S.SplitsView().MoveSplit(how); });
    buttons->addWidget(button);
  }
  btnAutosort = Button("btnAutosort", zt::AutosortButton, group);
  btnAutosort->setToolTip(zt::AutosortHint);
  connect(btnAutosort, &QToolButton::clicked, this, [this] { S.SplitsView().Autosort(); });
  buttons->addWidget(btnAutosort);
  row->addWidget(group);
  return bar;
}

void TSplitsForm::PrepareToolsMenu()
{
  const std::vector<TSplitToolItem> tools = S.SplitsView().Tools();
  for (QAction* a : pmSplitTools->actions()) {
    const int tool = a->data().toInt();
    // The action's tool number indexes the fresh list: data 2 reads tools[2].Enabled, and a number
    // outside the list leaves the action disabled.
    bool enabled = tool >= 0 && tool < static_cast<int>(tools.size()) && tools[static_cast<size_t>(tool)].Enabled;
    // The arrangement needs more than one split with a sample.
    if (tool == stArrange)
      enabled = enabled && !S.ArrangeSplits().empty();
    // A global value for several instruments needs a generator row below the key range.
    if (tool == stMultiEdit)
      enabled = enabled && sgSplits->CurrentGridRow() > 1;
    a->setEnabled(enabled);
  }
}

void TSplitsForm::RunTool(int tool)
{
  // The arrangement runs its own modal dialog here; whatever Run returns, the grid is refreshed
  // afterwards. Every other tool goes to the view with the current row and column.
  if (tool == stArrange) {
    TKeyRegionForm dialog(S, this);
    RetranslateTree(&dialog);
    dialog.Run();
    Refresh();
    return;
  }
  S.SplitsView().RunTool(static_cast<TSplitTool>(tool), sgSplits->CurrentGridRow(), sgSplits->CurrentGridColumn());
}

void TSplitsForm::showEvent(QShowEvent* event)
{
  QWidget::showEvent(event);
  Refresh();
}

void TSplitsForm::Refresh()
{
  // A hidden grid is read again when it shows.
  if (!isVisible())
    return;
  TSplitsView& view = S.SplitsView();
  sgSplits->Refresh();
  stNumSplits->setText(QString::fromStdString(view.SplitCountText()));
  const TSplitsOptions& o = view.Options();
  const std::pair<QCheckBox*, bool> boxes[] = {{cbPlayGlobal, o.PlayGlobal},     {cbPlayAllSplits, o.PlayAllSplits},
                                               {cbShowDefaults, o.ShowDefaults}, {cbKeepPlaying, o.KeepPlaying},
                                               {cbKeyboardSelect, o.KeyboardSelect}};
  for (const auto& [box, on] : boxes) {
    // Blocks toggled while the boxes copy the view's options.
    const QSignalBlocker block(box);
    box->setChecked(on);
  }
  const int split = view.SelectedSplit();
  const int count = sgSplits->Grid().Columns - 2;  // numSplits
  // With 7 grid columns count is 5: split 1 can move only right, split 4 only left, split 2 both
  // ways, and split 0 enables no move button.
  btnMoveToFirst->setEnabled(split > 1);
  btnMoveLeft->setEnabled(split > 1);
  btnMoveRight->setEnabled(split > 0 && split < count - 1);
  btbMoveToEnd->setEnabled(split > 0 && split < count - 1);
  // Autosort needs at least two splits.
  btnAutosort->setEnabled(count > 1);
}

}  // namespace zelto
