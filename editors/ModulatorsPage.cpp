/*
 * Shows one zone's modulators from a TModulatorEditor and turns each user edit into one editor
 * call. A change to a single field calls ShowEditor, which copies every control back from the
 * editor; add, update, delete, the defaults dialog and zone changes call FillList, which rebuilds
 * the modulator list and then calls ShowEditor. FUpdating and signal blockers keep those copies
 * from coming back as edits. Only the Split variant has the warning, defaults button and target
 * value label, and while shown it registers a target value listener with the session.
 */
#include "ModulatorsPage.h"

#include "CurvePictures.h"
#include "DefaultModulatorsDialog.h"
#include "EditorSession.h"
#include "ModulatorCurvesDialog.h"
#include "ModulatorTexts.h"
#include "SessionUI.h"
#include "Translation.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QSpinBox>

namespace zelto {
namespace mt = modtexts;
namespace {

// Entries keep the order of items with each Value as item data, so a combo index is also an index
// into that list; ShowTargetValue relies on this for Targets().
QComboBox* ItemList(const char* name, const std::vector<TModListItem>& items, QWidget* parent)
{
  auto* box = new QComboBox(parent);
  box->setObjectName(name);
  MarkAsData(box);  // controller and generator names are the catalogue's own
  for (const TModListItem& item : items)
    box->addItem(QString::fromStdString(item.Text), item.Value);
  return box;
}

QPushButton* Button(const char* name, const char* caption, const char* hint, QWidget* parent)
{
  auto* b = new QPushButton(caption, parent);
  b->setObjectName(name);
  if (hint)
    b->setToolTip(hint);
  return b;
}

}  // namespace

TModulatorsPage::TModulatorsPage(TEditorSession& session, TModZone zone, QWidget* parent)
    : QWidget(parent), S(session), FEditor(session, zone)
{
  setObjectName(zone == TModZone::Split ? "tsModulators" : "pnModulators");
  // page selects the Split layout: extra rows for the warning, defaults and target value, and its
  // own curve hints.
  const bool page = zone == TModZone::Split;
  auto* grid = new QGridLayout(this);
  cbModulators = new QComboBox(this);
  cbModulators->setObjectName("cbModulators");
  cbModulators->setIconSize(QSize(48, 32));
  MarkAsData(cbModulators);
  grid->addWidget(cbModulators, 0, 0, 1, 4);

  grid->addWidget(new QLabel(mt::GeneratorTarget, this), 1, 0);
  cbGenerator = ItemList("cbGenerator", FEditor.Targets(), this);
  grid->addWidget(cbGenerator, 1, 1, 1, 3);
  grid->addWidget(new QLabel(mt::Source1Label, this), 2, 0);
  cbModContoller1 = ItemList("cbModContoller1", ModSourceItems(), this);
  grid->addWidget(cbModContoller1, 2, 1);
  grid->addWidget(new QLabel(mt::MainCurve, this), 2, 2);
  btnModCurve1 = Button("btnModCurve1", mt::CurveNone, page ? mt::CurveHintPage : mt::CurveHint, this);
  MarkAsData(btnModCurve1);
  btnModCurve1->setIconSize(QSize(48, 32));
  grid->addWidget(btnModCurve1, 2, 3);
  grid->addWidget(new QLabel(mt::AmountLabel, this), 3, 0);
  spedAmount = new QSpinBox(this);
  spedAmount->setObjectName("spedAmount");
  spedAmount->setRange(FEditor.AmountMin(), FEditor.AmountMax());
  grid->addWidget(spedAmount, 3, 1);
  grid->addWidget(new QLabel(mt::Source2Label, this), 4, 0);
  cbModContoller2 = ItemList("cbModContoller2", ModSourceItems(), this);
  grid->addWidget(cbModContoller2, 4, 1);
  grid->addWidget(new QLabel(mt::SecondaryCurve, this), 4, 2);
  btnModCurve2 = Button("btnModCurve2", mt::CurveNone, page ? mt::CurveHintPage : mt::CurveHint, this);
  MarkAsData(btnModCurve2);
  btnModCurve2->setIconSize(QSize(48, 32));
  grid->addWidget(btnModCurve2, 4, 3);

  grid->addWidget(new QLabel(mt::StatusLabel, this), 5, 0);
  paStatus = new QLabel(this);
  paStatus->setObjectName("paStatus");
  MarkAsData(paStatus);
  paStatus->setFrameShape(QFrame::Panel);
  grid->addWidget(paStatus, 5, 1, 1, 3);
  btnAddMod = Button("btnAddMod", mt::Add, mt::AddHint, this);
  btnUpdate = Button("btnUpdate", mt::Update, mt::UpdateHint, this);
  btnDelMod = Button("btnDelMod", mt::Delete, mt::DeleteHint, this);
  grid->addWidget(btnAddMod, 6, 1);
  grid->addWidget(btnUpdate, 6, 2);
  grid->addWidget(btnDelMod, 6, 3);
  if (page) {
    laWarning = new QLabel(mt::Warning, this);
    laWarning->setObjectName("laWarning");
    grid->addWidget(laWarning, 7, 0, 1, 4);
    btnDefMods = Button("btnDefMods", mt::ShowDefaults, nullptr, this);
    grid->addWidget(btnDefMods, 8, 0);
    grid->addWidget(new QLabel(mt::ValueLabel, this), 8, 2);
    paTargetValue = new QLabel(this);
    paTargetValue->setObjectName("paTargetValue");
    MarkAsData(paTargetValue);
    grid->addWidget(paTargetValue, 8, 3);
    connect(btnDefMods, &QPushButton::clicked, this, [this] { ShowDefaults(); });
  }
  grid->setRowStretch(9, 1);

  // Before another modulator is loaded, a pending change may be saved; AskToSave is called only
  // when ModIx() is above zero.
  connect(cbModulators, &QComboBox::activated, this, [this](int index) {
    if (FUpdating)
      return;
    if (FEditor.ModIx() > 0)
      AskToSave();
    FEditor.ChooseModulator(index);
    ShowEditor();
  });
  connect(cbGenerator, &QComboBox::activated, this, [this](int item) {
    FEditor.SelectTarget(item);
    ShowEditor();
  });
  connect(cbModContoller1, &QComboBox::activated, this, [this](int item) {
    FEditor.SelectSource(1, item);
    ShowEditor();
  });
  connect(cbModContoller2, &QComboBox::activated, this, [this](int item) {
    FEditor.SelectSource(2, item);
    ShowEditor();
  });
  // valueChanged also fires on programmatic setValue; ShowEditor blocks it, and FUpdating is a
  // second barrier so copying a value never becomes an edit.
  connect(spedAmount, &QSpinBox::valueChanged, this, [this](int v) {
    if (FUpdating)
      return;
    FEditor.SetAmount(v);
    ShowEditor();
  });
  connect(btnModCurve1, &QPushButton::clicked, this, [this] { ChooseCurve(1); });
  connect(btnModCurve2, &QPushButton::clicked, this, [this] { ChooseCurve(2); });
  // These three change the list itself, so it is rebuilt rather than only the controls.
  connect(btnAddMod, &QPushButton::clicked, this, [this] {
    FEditor.Add();
    FillList();
  });
  connect(btnUpdate, &QPushButton::clicked, this, [this] {
    FEditor.Update();
    FillList();
  });
  connect(btnDelMod, &QPushButton::clicked, this, [this] {
    FEditor.Delete();
    FillList();
  });
  FillList();
}

void TModulatorsPage::AskToSave()
{
  // Only Yes saves; No and Cancel both leave the change unwritten, and the caller carries on
  // either way.
  if (FEditor.SaveQuestionDue() && UI().Ask(mkConfirmation, mt::SaveQuestion, mbYes | mbNo | mbCancel) == mrYes)
    FEditor.SaveCurrent();
}

void TModulatorsPage::ShowZone(int zone)
{
  // Reloading the zone already shown does not ask.
  if (zone != FEditor.Zone())
    AskToSave();
  FEditor.ShowZone(zone);
  FillList();
}

void TModulatorsPage::FillList()
{
  {
    // With the blocker the rebuild and index reset reach no slot; a null list leaves the box
    // empty. Each entry's icon is its first curve.
    const QSignalBlocker block(cbModulators);
    cbModulators->clear();
    if (const TCCModulatorArray* list = FEditor.List())
      for (const TCCModulator& m : *list) {
        const TModEntryTexts t = ModulatorEntryTexts(m, FEditor.Targets().size() > 32);
        QString text = QString::fromStdString(t.Main + "   " + t.Secondary);
        cbModulators->addItem(CurveIcon(m.Curve1), text);
      }
    cbModulators->setCurrentIndex(FEditor.ModIx());
  }
  ShowEditor();
}

void TModulatorsPage::ShowEditor()
{
  FUpdating = true;
  {
    const QSignalBlocker b1(cbGenerator), b2(cbModContoller1), b3(cbModContoller2), b4(spedAmount);
    cbGenerator->setCurrentIndex(FEditor.TargetItem());
    cbModContoller1->setCurrentIndex(FEditor.Source1Item());
    cbModContoller2->setCurrentIndex(FEditor.Source2Item());
    spedAmount->setValue(FEditor.Amount());
  }
  // A negative CurvePicture means no picture, so the icon is cleared and only the caption shows.
  for (int which : {1, 2}) {
    QPushButton* b = which == 1 ? btnModCurve1 : btnModCurve2;
    b->setText(Tr(QString::fromStdString(FEditor.CurveCaption(which))));
    const int picture = FEditor.CurvePicture(which);
    b->setIcon(picture >= 0 ? CurveIcon(picture) : QIcon());
  }
  paStatus->setText(Tr(QString::fromStdString(FEditor.Status())));
  btnAddMod->setEnabled(FEditor.CanAdd());
  btnUpdate->setEnabled(FEditor.CanUpdate());
  btnDelMod->setEnabled(FEditor.CanDelete());
  // Null on the layer variant, which has no warning label.
  if (laWarning)
    laWarning->setEnabled(FEditor.WarningEnabled());
  FUpdating = false;
}

void TModulatorsPage::ChooseCurve(int which)
{
  // Created on first use as a child of the page and reused for later choices.
  if (!FCurves)
    FCurves = new TfrmModulCurves(this);
  const int before = FEditor.CurvePicture(which);
  // With no picture the dialog opens on curve 0. The result is written back whether or not the
  // user changed it, since Choose returns the last pick however the dialog closed; it lies in
  // 0..15, so the uint8_t cast keeps it whole.
  const int chosen = FCurves->Choose(before < 0 ? 0 : before);
  FEditor.SetCurve(which, static_cast<uint8_t>(chosen));
  ShowEditor();
}

void TModulatorsPage::ShowDefaults()
{
  // The defaults dialog works on the same editor, so the list is rebuilt after it closes.
  TfDefModulators dialog(FEditor, this);
  dialog.exec();
  FillList();
}

TModulatorsPage::~TModulatorsPage()
{
  // The listener lambda captures this, so it is cleared before the page goes away.
  if (paTargetValue)
    S.SetTargetValueListener({});
}

void TModulatorsPage::showEvent(QShowEvent* event)
{
  QWidget::showEvent(event);
  // The instrument page shows what the synthesizer makes of the selected target while notes play.
  if (paTargetValue)
    S.SetTargetValueListener(
        [this](int generator, const std::string& text) { ShowTargetValue(generator, QString::fromStdString(text)); });
}

void TModulatorsPage::hideEvent(QHideEvent* event)
{
  // Cleared on hide so the session stops reporting while the label cannot be seen.
  if (paTargetValue)
    S.SetTargetValueListener({});
  QWidget::hideEvent(event);
}

void TModulatorsPage::ShowTargetValue(int target, const QString& value)
{
  // Direct calls are ignored on the layer variant and while hidden.
  if (!paTargetValue || !isVisible())
    return;
  const int item = FEditor.TargetItem();
  // Shown only when the reported generator equals the selected target's Value: if target item 3
  // has Value 8, a report for 8 is shown and one for 9 ignored.
  if (item >= 0 && FEditor.Targets()[static_cast<size_t>(item)].Value == target)
    paTargetValue->setText(value);
}

}  // namespace zelto
