/*
 * Builds a dialog for the root key, key range and velocity range of the entries FEditor lists,
 * with a keyboard widget that shares FEditor, and sends every control change to FEditor. FEditor
 * holds the values. ShowValues copies them back into the controls with FUpdating set, so the spin
 * boxes' valueChanged handlers do not write them back again. Run opens FEditor, fills the entry
 * list and shows the dialog modally. done asks to save and closes FEditor however the dialog ends,
 * and changing entries also asks to save first.
 */
#include "KeyRegionDialog.h"

#include "EditorSession.h"
#include "GenCatalogue.h"
#include "KeyRegionKeyboard.h"
#include "KeyRegionTexts.h"
#include "SessionUI.h"
#include "Translation.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

#include <cstdio>

namespace zelto {
namespace kt = keyregiontexts;
namespace {

QPushButton* Button(const char* name, const char* caption, const char* hint, QWidget* parent)
{
  auto* b = new QPushButton(caption, parent);
  b->setObjectName(name);
  if (hint)
    b->setToolTip(hint);
  return b;
}

// Every key or velocity box ends at 127; the lower end is 0, or -1 for the split override.
QSpinBox* KeyBox(const char* name, int lo, const char* hint, QWidget* parent)
{
  auto* box = new QSpinBox(parent);
  box->setObjectName(name);
  box->setRange(lo, 127);
  if (hint)
    box->setToolTip(hint);
  return box;
}

QGroupBox* Group(const char* caption, QWidget* parent)
{
  auto* g = new QGroupBox(caption, parent);
  g->setStyleSheet("QGroupBox { font-weight: bold; }");  // the caption only, not the boxes inside
  return g;
}

}  // namespace

TKeyRegionForm::TKeyRegionForm(TEditorSession& session, QWidget* parent)
    : QDialog(parent), S(session), FEditor(session)
{
  setObjectName("KeyRegionForm");
  setWindowTitle(kt::Caption);
  auto* layout = new QVBoxLayout(this);

  auto* top = new QHBoxLayout;
  top->addWidget(new QLabel(kt::SampleLabel, this));
  ComboBox1 = new QComboBox(this);
  ComboBox1->setObjectName("ComboBox1");
  MarkAsData(ComboBox1);
  top->addWidget(ComboBox1, 1);
  btnSort = Button("btnSort", kt::SortButton, kt::SortHint, this);
  btnPrev = Button("btnPrev", kt::Prev, kt::PrevHint, this);
  btnNext = Button("btnNext", kt::Next, kt::NextHint, this);
  top->addWidget(btnSort);
  top->addWidget(btnPrev);
  top->addWidget(btnNext);
  stVirtualKey = new QLabel(kt::MoveMouse, this);
  stVirtualKey->setObjectName("stVirtualKey");
  top->addWidget(stVirtualKey);
  layout->addLayout(top);

  auto* groups = new QHBoxLayout;
  QGroupBox* root = Group(kt::RootGroup, this);
  auto* rg = new QGridLayout(root);
  rg->addWidget(new QLabel(kt::Original, root), 0, 0);
  edOrigRoot = KeyBox("edOrigRoot", 0, kt::OriginalHint, root);
  rg->addWidget(edOrigRoot, 0, 1);
  laOrigRoot = new QLabel(root);
  laOrigRoot->setObjectName("laOrigRoot");
  MarkAsData(laOrigRoot);
  rg->addWidget(laOrigRoot, 0, 2);
  rg->addWidget(new QLabel(kt::SplitOverride, root), 1, 0);
  // -1 is allowed here; ShowValues labels a negative split root as "?".
  edSplitRoot = KeyBox("edSplitRoot", -1, kt::SplitOverrideHint, root);
  rg->addWidget(edSplitRoot, 1, 1);
  laSplitRoot = new QLabel(root);
  laSplitRoot->setObjectName("laSplitRoot");
  MarkAsData(laSplitRoot);
  rg->addWidget(laSplitRoot, 1, 2);
  btnDetect = Button("btnDetect", kt::Detect, kt::DetectHint, root);
  rg->addWidget(btnDetect, 2, 1);
  groups->addWidget(root);

  QGroupBox* keys = Group(kt::KeyGroup, this);
  auto* kg = new QGridLayout(keys);
  kg->addWidget(new QLabel(kt::From, keys), 0, 0);
  edKeyLo = KeyBox("edKeyLo", 0, nullptr, keys);
  kg->addWidget(edKeyLo, 0, 1);
  kg->addWidget(new QLabel(kt::To, keys), 1, 0);
  edKeyHi = KeyBox("edKeyHi", 0, nullptr, keys);
  kg->addWidget(edKeyHi, 1, 1);
  btnUserRootKey = Button("btnUserRootKey", kt::Suggest, kt::SuggestHint, keys);
  kg->addWidget(btnUserRootKey, 2, 0);
  cbSingleKey = new QCheckBox(kt::SingleKey, keys);
  cbSingleKey->setObjectName("cbSingleKey");
  kg->addWidget(cbSingleKey, 2, 1);
  groups->addWidget(keys);

  QGroupBox* vel = Group(kt::VelocityGroup, this);
  auto* vg = new QGridLayout(vel);
  vg->addWidget(new QLabel(kt::From, vel), 0, 0);
  edVelLo = KeyBox("edVelLo", 0, nullptr, vel);
  vg->addWidget(edVelLo, 0, 1);
  vg->addWidget(new QLabel(kt::To, vel), 1, 0);
  edVelHi = KeyBox("edVelHi", 0, nullptr, vel);
  vg->addWidget(edVelHi, 1, 1);
  groups->addWidget(vel);
  layout->addLayout(groups);

  pbKeyboard = new TKeyRegionKeyboard(FEditor, this);
  pbKeyboard->setToolTip(kt::KeyboardHint);
  layout->addWidget(pbKeyboard, 1);
  auto* instructions = new QLabel(kt::Instructions, this);
  instructions->setWordWrap(true);
  layout->addWidget(instructions);

  auto* bottom = new QHBoxLayout;
  btnAuto = Button("btnAuto", kt::Distribute, nullptr, this);
  cbUseRootKey = new QCheckBox(kt::BasedOnRoot, this);
  cbUseRootKey->setObjectName("cbUseRootKey");
  btnSave = Button("btnSave", kt::Save, nullptr, this);
  auto* close = Button("btnClose", kt::Close, nullptr, this);
  bottom->addWidget(btnAuto);
  bottom->addWidget(cbUseRootKey);
  bottom->addStretch(1);
  bottom->addWidget(btnSave);
  bottom->addWidget(close);
  layout->addLayout(bottom);

  // The third number is the octave, key / 12, lowered by 2 with the C3 middle-C setting: key 60
  // gives 5, or 3 with mcC3. Text longer than the buffer is cut.
  pbKeyboard->OnHover = [this](int key) {
    char text[48];
    std::snprintf(text, sizeof text, kt::VirtualKey, key, NoteName(key).c_str(),
                  key / 12 + (MiddleCSetting.load() == mcC3 ? -2 : 0));
    stVirtualKey->setText(text);
  };
  pbKeyboard->OnChanged = [this] { ShowValues(); };
  // activated comes only from the user's choice, not from the list being set in code.
  connect(ComboBox1, &QComboBox::activated, this, [this](int i) { Take(i); });
  // Take ignores an index outside the list, so Prev on the first entry and Next on the last do
  // nothing.
  connect(btnPrev, &QPushButton::clicked, this, [this] { Take(FEditor.Current() - 1); });
  connect(btnNext, &QPushButton::clicked, this, [this] { Take(FEditor.Current() + 1); });
  // After the sort, the list is rebuilt from Entries.
  connect(btnSort, &QPushButton::clicked, this, [this] {
    FEditor.Sort();
    FillList();
  });
  // Under the if, the comma runs both SetFrom and ShowValues. FUpdating is set while ShowValues
  // fills the boxes, so the values it writes do not come back here.
  connect(edKeyLo, &QSpinBox::valueChanged, this, [this](int v) {
    if (!FUpdating)
      FEditor.SetFrom(v), ShowValues();
  });
  connect(edKeyHi, &QSpinBox::valueChanged, this, [this](int v) {
    if (!FUpdating)
      FEditor.SetTo(v), ShowValues();
  });
  // VelLo is taken as given, even when it is above VelHi.
  connect(edVelLo, &QSpinBox::valueChanged, this, [this](int v) {
    if (!FUpdating)
      FEditor.VelLo = v;
  });
  // VelHi is stored as at least VelLo without redrawing: with VelLo 64, choosing 40 stores 64,
  // while the box shows 40 until the next ShowValues.
  connect(edVelHi, &QSpinBox::valueChanged, this, [this](int v) {
    if (!FUpdating)
      FEditor.VelHi = std::max(v, FEditor.VelLo);
  });
  connect(edOrigRoot, &QSpinBox::valueChanged, this, [this](int v) {
    if (!FUpdating)
      FEditor.SetOriginal(v), ShowValues();
  });
  connect(edSplitRoot, &QSpinBox::valueChanged, this, [this](int v) {
    if (!FUpdating)
      FEditor.SetSplitOverride(v), ShowValues();
  });
  // ShowValues never sets these two boxes; they only pass the user's clicks to FEditor.
  connect(cbSingleKey, &QCheckBox::toggled, this, [this](bool on) { FEditor.SingleKey = on; });
  connect(cbUseRootKey, &QCheckBox::toggled, this, [this](bool on) { FEditor.UseRootKey = on; });
  // An unsaved root key is saved first only on Yes; Suggest runs after either answer.
  connect(btnUserRootKey, &QPushButton::clicked, this, [this] {
    if (FEditor.RootKeyUnsaved() && UI().Ask(mkConfirmation, kt::RootNotSaved, mbYes | mbNo) == mrYes)
      FEditor.SaveRootKey();
    FEditor.Suggest();
    ShowValues();
  });
  connect(btnDetect, &QPushButton::clicked, this, [this] {
    FEditor.Detect();
    ShowValues();
  });
  connect(btnSave, &QPushButton::clicked, this, [this] {
    FEditor.Save();
    ShowValues();
  });
  connect(btnAuto, &QPushButton::clicked, this, [this] {
    // The callback gets a count n, shows the translated question formatted with it and returns
    // true only for OK.
    FEditor.Distribute([](int n) {
      char text[320];
      std::snprintf(text, sizeof text, Tr(kt::DistributeQuestion).toUtf8().constData(), n);
      return UI().Ask(mkConfirmation, text, mbOK | mbCancel) == mrOk;
    });
    // The list is rebuilt afterwards, whichever answer was given.
    FillList();
  });
  connect(close, &QPushButton::clicked, this, &QDialog::accept);
  resize(900, 420);
}

// Returns false only when FEditor.Open fails, and then no dialog shows; any result of exec returns
// true.
bool TKeyRegionForm::Run()
{
  if (!FEditor.Open())
    return false;
  FillList();
  exec();
  return true;
}

// Close, Escape and closing the window all end here, so the save question always comes before
// FEditor.Close.
void TKeyRegionForm::done(int result)
{
  AskSave();
  FEditor.Close();
  QDialog::done(result);
}

// Returns true only when the user answers Yes and Save succeeds; there is no question when saving
// is disabled.
bool TKeyRegionForm::AskSave()
{
  if (FEditor.SaveEnabled() && UI().Ask(mkConfirmation, kt::SaveChanges, mbYes | mbNo) == mrYes)
    return FEditor.Save();
  return false;
}

void TKeyRegionForm::Take(int entry)
{
  // Out-of-range entries are dropped before any save question.
  if (entry < 0 || entry >= static_cast<int>(FEditor.Entries().size()))
    return;
  // The current entry is offered for saving before Select replaces it.
  AskSave();
  FEditor.Select(entry);
  ShowValues();
}

void TKeyRegionForm::FillList()
{
  const QSignalBlocker block(ComboBox1);
  ComboBox1->clear();
  for (const auto& e : FEditor.Entries())
    ComboBox1->addItem(QString::fromStdString(e.first), e.second);
  // Shows between 1 and 20 items: 35 entries give 20, and an empty list gives 1.
  ComboBox1->setMaxVisibleItems(std::min(20, std::max(1, ComboBox1->count())));
  ShowValues();
}

void TKeyRegionForm::ShowValues()
{
  // Set for the whole fill: each setValue below would otherwise run its handler and write the
  // value back, for example SetFrom for edKeyLo.
  FUpdating = true;
  {
    const QSignalBlocker b(ComboBox1);
    // Blocked so that showing FEditor's current entry raises no index signal.
    ComboBox1->setCurrentIndex(FEditor.Current());
  }
  edOrigRoot->setValue(FEditor.OrigRoot);
  edSplitRoot->setValue(FEditor.SplitRoot);
  edKeyLo->setValue(FEditor.KeyLo);
  edKeyHi->setValue(FEditor.KeyHi);
  edVelLo->setValue(FEditor.VelLo);
  edVelHi->setValue(FEditor.VelHi);
  laOrigRoot->setText(QString::fromStdString(LongNoteName(FEditor.OrigRoot)));
  laSplitRoot->setText(FEditor.SplitRoot < 0 ? QString("?") : QString::fromStdString(NoteName(FEditor.SplitRoot)));
  btnPrev->setEnabled(FEditor.PrevEnabled());
  btnNext->setEnabled(FEditor.NextEnabled());
  btnSave->setEnabled(FEditor.SaveEnabled());
  btnSort->setEnabled(FEditor.SortEnabled());
  FUpdating = false;
  // The keyboard is repainted after every refresh.
  pbKeyboard->update();
}

}  // namespace zelto
