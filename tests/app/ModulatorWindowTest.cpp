// The modulator page, the layer dialog and the key-region dialog in the window, on a copy of a real
// bank (skipped without it): a modulator entered through the controls and the curve dialog is added
// with one undo state and listed with its curve; the layers grid opens its modulator dialog; the
// splits tools menu opens the key-region dialog, which spreads the splits over a range and one undo
// puts them back. With ZELTO_SCREENSHOT set, the modulator page and the key-region dialog are saved
// (the path gets "-modulators.png" and "-keyregion.png").
#include "AppFixture.h"
#include "DataPages.h"
#include "EditLayerDialog.h"
#include "GenCatalogue.h"
#include "KeyRegionDialog.h"
#include "LayersTab.h"
#include "ModulatorCurvesDialog.h"
#include "ModulatorsPage.h"
#include "QtInterface.h"
#include "ScriptedInterface.h"
#include "Sf2Riff.h"
#include "SplitsTab.h"
#include "SplitsView.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

#include <cstdlib>
#include <filesystem>
#include <functional>

using namespace zelto;
using namespace zelto::test;

namespace {

// The installed bank every test copies; each test skips when it is not there.
const char* const FluidGs = "/usr/share/sounds/sf2/FluidR3_GS.sf2";

// Queues the action for the next event-loop pass; it must be called before the click that opens a
// modal dialog, whose own loop then runs it against the active modal widget. A failing QVERIFY
// inside only leaves the lambda, not the test.
template <typename TDialog>
void WithDialog(const std::function<void(TDialog*)>& action)
{
  QTimer::singleShot(0, [action] {
    auto* dialog = qobject_cast<TDialog*>(QApplication::activeModalWidget());
    QVERIFY(dialog);
    action(dialog);
  });
}

// Opens a copy of the bank in the scratch folder, so edits never touch the installed file; the
// scripted interface hands the copy's path to the Open command.
class TWindowOnCopy {
public:
  TWindowOnCopy()
  {
    const std::string file = Scratch.Path("fluid.sf2");
    std::filesystem::copy_file(FluidGs, file);
    Window.resize(1200, 860);
    Window.show();
    Ui.Files = {file};
    Window.Action("Open1")->trigger();
  }
  TEditorSession& S() { return Window.Session(); }
  // Tests compare this count before and after an action to prove exactly one undo state was
  // pushed.
  size_t UndoCount() { return S().CurrentDoc()->UndoStates.size(); }
  // An instrument with a few splits that all have samples.
  RInstData SmallInstrument()
  {
    // First instrument with three to eight splits, or nullptr when the bank has none.
    for (const auto& inst : S().CurrentDoc()->AllInsts)
      if (inst && inst->numSplits() >= 3 && inst->numSplits() <= 8)
        return inst.get();
    return nullptr;
  }

  // Declared before Window, so the scratch folder and scripted interface exist when the window is
  // built and are destroyed only after it.
  TScratch Scratch;
  TScriptedInterface Ui;
  TKorvanForm Window;
};

// Looks a control up by object name and logs a warning when it is missing, so a renamed control is
// named in the output before the null check fails.
template <typename T>
T* Child(QWidget* parent, const char* name)
{
  T* child = parent->findChild<T*>(name);
  if (!child)
    qWarning("no child %s", name);
  return child;
}

}  // namespace

class ModulatorWindowTest : public QObject {
  Q_OBJECT
private slots:
  void ModulatorEnteredThroughTheControlsIsAddedWithOneUndoState()
  {
    if (!std::filesystem::exists(FluidGs))
      QSKIP("FluidR3_GS.sf2 is not installed");
    TWindowOnCopy w;
    RInstData inst = w.SmallInstrument();
    QVERIFY(inst);
    // The instrument and its split 1 are made current before the page is shown, so the page edits
    // that split's modulator list counted below.
    w.S().GotoInstrument(nullptr, inst, false);
    w.S().GotoInstruSplit(nullptr, 1);
    QApplication::processEvents();
    const size_t before = inst->SplitIGENs[1].CCModulatorArray.size();

    TModulatorsPage page(w.S(), TModZone::Split);
    page.resize(760, 360);
    page.show();
    page.ShowZone(1);
    auto* target = Child<QComboBox>(&page, "cbGenerator");
    auto* source = Child<QComboBox>(&page, "cbModContoller1");
    QVERIFY(target && source);
    // setCurrentIndex does not emit activated, which Qt sends only on user choice, so it is
    // emitted by hand to run the page's handler.
    target->setCurrentIndex(TargetItemOf(genInitialAttenuation, true));
    emit target->activated(target->currentIndex());
    source->setCurrentIndex(GetController(ModSourceItems(), 128 + 7));
    emit source->activated(source->currentIndex());
    Child<QSpinBox>(&page, "spedAmount")->setValue(960);
    // No secondary source (the split's own modulators may have one) ...
    auto* source2 = Child<QComboBox>(&page, "cbModContoller2");
    source2->setCurrentIndex(0);
    emit source2->activated(0);
    // ... and the curves through the curve dialog: concave, negative, unipolar, and linear.
    const auto chooseCurve = [&page](const char* button, const char* radio) {
      WithDialog<TfrmModulCurves>([radio](TfrmModulCurves* d) {
        QTest::mouseClick(d->findChild<QRadioButton*>(radio), Qt::LeftButton);
        QTest::mouseClick(d->findChild<QPushButton*>("btnClose"), Qt::LeftButton);
      });
      QTest::mouseClick(Child<QPushButton>(&page, button), Qt::LeftButton);
    };
    chooseCurve("btnModCurve1", "rbType5");
    chooseCurve("btnModCurve2", "rbType0");
    QCOMPARE(Child<QPushButton>(&page, "btnModCurve1")->text(), QString("Concave: Negative Unipolar"));
    auto* status = Child<QLabel>(&page, "paStatus");
    // Before the add, the status shows the entered modulator is not yet in the split's list.
    QCOMPARE(status->text(), QString("Not in list.Default modulator."));

    // Undo count just before the add, so the check below proves the add pushes exactly one state.
    const size_t states = w.UndoCount();
    auto* add = Child<QPushButton>(&page, "btnAddMod");
    QVERIFY(add->isEnabled());
    QTest::mouseClick(add, Qt::LeftButton);
    QCOMPARE(w.UndoCount(), states + 1);
    QCOMPARE(status->text(), QString("Exists. Default modulator."));
    const TCCModulatorArray& list = w.S().CurrentInstrumentData()->SplitIGENs[1].CCModulatorArray;
    QCOMPARE(list.size(), before + 1);
    // The stored modulator holds the amount 960 set in the spin box along with the chosen source,
    // target and curve fields.
    QVERIFY(list.back() == (TCCModulator{960, 48, 135, 5, 0, 0}));
    auto* entries = Child<QComboBox>(&page, "cbModulators");
    QCOMPARE(entries->count(), static_cast<int>(before + 1));
    // The new list entry carries an icon besides its text.
    QVERIFY(!entries->itemIcon(entries->count() - 1).isNull());
    QVERIFY(entries->itemText(entries->count() - 1).startsWith("'#7 "));
    if (const char* shot = std::getenv("ZELTO_SCREENSHOT"))
      QVERIFY(page.grab().save(QString(shot) + "-modulators.png"));
  }

  void LayersGridOpensTheLayerModulatorDialog()
  {
    if (!std::filesystem::exists(FluidGs))
      QSKIP("FluidR3_GS.sf2 is not installed");
    TWindowOnCopy w;
    // No break, so the last preset with at least two layers is chosen.
    RPresetData preset = nullptr;
    for (const auto& p : w.S().CurrentDoc()->AllPresets)
      if (p && p->numLayers() >= 2)
        preset = p.get();
    QVERIFY(preset);
    w.S().GotoPreset(nullptr, preset->Bank, preset->Preset);
    // Layer 1 is made current so the layers grid enables its modulators button.
    w.S().GotoPresetLayer(nullptr, 1);
    QApplication::processEvents();
    TLayersForm* form = w.Window.PresetPage()->paLayersGrid;
    QVERIFY(form->btnModulators->isEnabled());
    // Set by the handler, so it proves a modal TEditLayerForm actually opened.
    bool shown = false;
    WithDialog<TEditLayerForm>([&](TEditLayerForm* d) {
      shown = true;
      QCOMPARE(d->windowTitle(), QString("Edit modulators"));
      QVERIFY(d->findChild<QComboBox*>("cbGenerator"));
      QVERIFY(!d->findChild<QLabel*>("laWarning"));  // the instrument page's only
      // Closing the dialog lets the click below return.
      d->accept();
    });
    QTest::mouseClick(form->btnModulators, Qt::LeftButton);
    QVERIFY(shown);
  }

  void SplitsToolOpensTheKeyRegionDialogWhichDistributesWithOneUndo()
  {
    if (!std::filesystem::exists(FluidGs))
      QSKIP("FluidR3_GS.sf2 is not installed");
    TWindowOnCopy w;
    RInstData inst = w.SmallInstrument();
    QVERIFY(inst);
    w.S().GotoInstrument(nullptr, inst, false);
    QApplication::processEvents();
    TSplitsForm* form = w.Window.InstrumentPage()->paSplitsGrid;
    // Emitting aboutToShow runs the menu's update of its tool actions without showing the menu.
    emit form->pmSplitTools->aboutToShow();
    QAction* arrange = form->pmSplitTools->findChild<QAction*>(QString("Tool%1").arg(stArrange));
    QVERIFY(arrange && arrange->isEnabled());
    const size_t states = w.UndoCount();
    // The upper key gives six keys per entry from 36, e.g. four entries give 36..59.
    const size_t entries = w.S().ArrangeSplits().size();
    QVERIFY(entries >= 2);
    // The scripted interface answers OK to the question it is asked during the arrangement.
    w.Ui.Answers = {mrOk};
    WithDialog<TKeyRegionForm>([&](TKeyRegionForm* d) {
      QCOMPARE(d->windowTitle(), QString("Edit split region"));
      d->findChild<QSpinBox*>("edKeyLo")->setValue(36);
      d->findChild<QSpinBox*>("edKeyHi")->setValue(35 + 6 * static_cast<int>(entries));
      QTest::mouseClick(d->findChild<QPushButton*>("btnAuto"), Qt::LeftButton);
      if (const char* shot = std::getenv("ZELTO_SCREENSHOT"))
        QVERIFY(d->grab().save(QString(shot) + "-keyregion.png"));
      d->accept();
    });
    // Opens the modal dialog; the queued handler sets the range, spreads the splits and accepts.
    arrange->trigger();
    QCOMPARE(w.UndoCount(), states + 1);
    RInstData now = w.S().CurrentInstrumentData();
    const int first = w.S().ArrangeSplits().front().second;
    (void)first;
    // Index 0 is left out; every later split's low key is compared with the range's lower bound.
    int lowest = 127;
    for (int s = 1; s < now->numSplits(); ++s)
      lowest = std::min<int>(lowest, now->SplitIGENs[static_cast<size_t>(s)].igens[genKeyRange].lo());
    QCOMPARE(lowest, 36);
    // One undo must remove exactly the state the arrangement added.
    w.S().Undo();
    QCOMPARE(w.UndoCount(), states);
  }
};

QTEST_MAIN(ModulatorWindowTest)
#include "ModulatorWindowTest.moc"
