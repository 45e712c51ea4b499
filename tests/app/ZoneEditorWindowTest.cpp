// The zone editor's pages in the window, on a copy of a real bank (skipped without it): an attack, a
// filter and a loop mode set through the controls and applied group by group, one undo state per
// Apply, and the splits grid showing the new values. With ZELTO_SCREENSHOT set, the Envelopes page
// is saved (the path gets "-envelopes.png").
#include "AppFixture.h"
#include "DataPages.h"
#include "GenCatalogue.h"
#include "GenText.h"
#include "ScriptedInterface.h"
#include "Sf2Riff.h"
#include "SplitsTab.h"
#include "ZoneEditorPanel.h"
#include "ZoneGrid.h"
#include "ZoneGridView.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <filesystem>

using namespace zelto;
using namespace zelto::test;

namespace {

const char* const FluidGs = "/usr/share/sounds/sf2/FluidR3_GS.sf2";

int SplitRow(int gen)
{
  const auto& gens = SplitRowGenerators();
  return static_cast<int>(std::find(gens.begin(), gens.end(), gen) - gens.begin()) + 1;
}

// An instrument of a few splits, the first of them with a sample.
RInstData SmallInstrument(TSf2Riff& bank)
{
  for (const auto& inst : bank.AllInsts)
    if (inst && inst->numSplits() >= 3 && inst->numSplits() <= 10 && inst->SplitIGENs[1].iSampleData)
      return inst.get();
  return nullptr;
}

class TWindowOnCopy {
public:
  TWindowOnCopy()
  {
    const std::string file = Scratch.Path("fluid.sf2");
    std::filesystem::copy_file(FluidGs, file);
    Window.resize(1280, 960);
    Window.show();
    Ui.Files = {file};
    Window.Action("Open1")->trigger();
  }
  TEditorSession& S() { return Window.Session(); }
  TIgenEditForm* Form() { return Window.InstrumentPage()->paIgenEdit; }
  template <typename T>
  T* Find(const char* name)
  {
    T* w = Form()->findChild<T*>(name);
    if (!w)
      qWarning("no %s", name);
    return w;
  }
  QString Cell(int gen, int split)
  {
    const TZoneGrid& g = Window.InstrumentPage()->paSplitsGrid->sgSplits->Grid();
    return QString::fromStdString(g.Texts[static_cast<size_t>(SplitRow(gen) * g.Columns + split + 2)]);
  }
  size_t UndoCount() { return S().CurrentDoc()->UndoStates.size(); }
  // Clicks the group's Apply: exactly one undo state more.
  bool Apply(TZoneGroup group)
  {
    auto* b = Find<QPushButton>(QString("btnApply%1").arg(static_cast<int>(group)).toLatin1().constData());
    if (!b || !b->isEnabled())
      return false;
    const size_t before = UndoCount();
    QTest::mouseClick(b, Qt::LeftButton);
    QApplication::processEvents();
    return UndoCount() == before + 1 && !b->isEnabled();
  }

  TScratch Scratch;
  TScriptedInterface Ui;
  TKorvanForm Window;
};

}  // namespace

class ZoneEditorWindowTest : public QObject {
  Q_OBJECT
private slots:
  void AttackFilterAndLoopModeSetThroughThePagesReachTheGrid()
  {
    if (!std::filesystem::exists(FluidGs))
      QSKIP("FluidR3_GS.sf2 is not installed");
    TWindowOnCopy w;
    RInstData inst = SmallInstrument(*w.S().CurrentDoc());
    QVERIFY(inst);
    w.S().GotoInstrument(nullptr, inst, false);
    w.S().GotoInstruSplit(nullptr, 1);
    QApplication::processEvents();
    TIgenEditForm* form = w.Form();
    QVERIFY(form && form->isVisible());
    QCOMPARE(form->Editor().Split(), 1);

    // The attack typed in seconds on the Envelopes page.
    w.Find<QTabWidget>("pcPages")->setCurrentIndex(1);
    auto* attack = w.Find<QAbstractSpinBox>("spGen34");
    QVERIFY(attack);
    attack->setFocus();
    attack->findChild<QLineEdit*>()->setText("0.5");
    QTest::keyClick(attack, Qt::Key_Return);
    QApplication::processEvents();
    const int amount = static_cast<int>(std::lround(1200 * std::log2(0.5)));
    QCOMPARE(form->Editor().Pending(genAttackVolEnv), amount);
    QVERIFY(w.Apply(zgVolEnv));
    QCOMPARE(w.Cell(genAttackVolEnv, 1), QString::fromStdString(GenToStr(genAttackVolEnv, static_cast<int16_t>(amount))));

    // The filter in hertz on the Basic page.
    w.Find<QTabWidget>("pcPages")->setCurrentIndex(0);
    w.Find<QDoubleSpinBox>("eudFilterFreq")->setValue(1000);
    w.Find<QDoubleSpinBox>("eudFilterQ")->setValue(3);
    QVERIFY(w.Apply(zgFilter));
    QCOMPARE(w.Cell(genInitialFilterFc, 1), QString::fromStdString(GenToStr(genInitialFilterFc, 8321)));
    QCOMPARE(w.Cell(genInitialFilterQ, 1), QString::fromStdString(GenToStr(genInitialFilterQ, 30)));

    // "Loop on" with "Continue after release": sample mode 3.
    const QString modeBefore = w.Cell(genSampleModes, 1);
    w.Find<QTabWidget>("pcPages")->setCurrentIndex(2);
    auto* loop = w.Find<QCheckBox>("cbDoLoop");
    loop->setCheckState(Qt::Checked);
    QVERIFY(w.Find<QCheckBox>("cbLoopContinue")->isEnabled());
    w.Find<QCheckBox>("cbLoopContinue")->setChecked(true);
    QVERIFY(w.Apply(zgLoop));
    QCOMPARE(w.Cell(genSampleModes, 1), QString::fromStdString(GenToStr(genSampleModes, 3)));
    QCOMPARE(loop->text(), QString("Loop on"));

    // The split slider and the grid agree: split 2 shows its own values, split 1 keeps the new ones.
    w.Find<QSlider>("tbSplit")->setValue(2);
    QApplication::processEvents();
    QCOMPARE(form->Editor().Split(), 2);
    QCOMPARE(w.Window.InstrumentPage()->paSplitsGrid->sgSplits->Grid().SelectedColumn, 4);
    w.S().Undo();
    QApplication::processEvents();
    QCOMPARE(w.Cell(genSampleModes, 1), modeBefore);
  }

  void Screenshot()
  {
    const char* shot = std::getenv("ZELTO_SCREENSHOT");
    if (!shot || !std::filesystem::exists(FluidGs))
      QSKIP("no screenshot asked for, or FluidR3_GS.sf2 is not installed");
    TWindowOnCopy w;
    RInstData inst = SmallInstrument(*w.S().CurrentDoc());
    QVERIFY(inst);
    w.S().GotoInstrument(nullptr, inst, false);
    w.S().GotoInstruSplit(nullptr, 1);
    QApplication::processEvents();
    w.Find<QTabWidget>("pcPages")->setCurrentIndex(1);
    TZoneEditor& e = w.Form()->Editor();
    e.SetPending(genAttackVolEnv, -1200);
    e.SetPending(genHoldVolEnv, -2400);
    e.SetPending(genDecayVolEnv, 0);
    e.SetPending(genSustainVolEnv, 300);
    e.SetPending(genReleaseVolEnv, 0);
    w.Form()->Refresh();
    QTest::qWait(200);
    QVERIFY(w.Form()->grab().save(QString(shot) + "-envelopes.png"));
  }
};

QTEST_MAIN(ZoneEditorWindowTest)
#include "ZoneEditorWindowTest.moc"
