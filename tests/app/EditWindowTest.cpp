// Editing through the window: drops in the trees, the undo hint, and a bank built with the window's
// commands alone, saved, and played by FluidSynth at its sample's pitch.
#include "AppFixture.h"
#include "FileInfoPage.h"
#include "ScriptedInterface.h"

#include <QAction>
#include <QDropEvent>
#include <QPushButton>
#include <QTabBar>
#include <QMimeData>
#include <QTest>

#include <cmath>
#include <filesystem>

#ifdef ZELTO_HAVE_FLUIDSYNTH
#include <fluidsynth.h>
#endif

using namespace zelto;
using namespace zelto::test;

namespace {

TTreeData* Zone(TTreeData* parent, int number)
{
  for (const auto& child : parent->Children)
    if (child->SLIndex == number)
      return child.get();
  return nullptr;
}

// A drag of source from the tree of slot from, dropped on target in the tree of slot to, with the
// mark above, on or below it, as the mouse would deliver it.
void DragAndDrop(TKorvanForm& window, int from, TTreeData* source, int to, TTreeData* target, TDropMark mark)
{
  TBankTreeView* tree = window.Tree(to);
  const QModelIndex index = window.Model(to)->IndexOf(target);
  tree->scrollTo(index);
  const QRect r = tree->visualRect(index);
  const int y = mark == dmAbove ? r.top() + 1 : mark == dmBelow ? r.bottom() - 1 : r.center().y();
  const QPoint at(r.center().x(), y);
  std::unique_ptr<QMimeData> data(window.Model(from)->mimeData({window.Model(from)->IndexOf(source)}));
  QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(tree->viewport(), &enter);
  QDragMoveEvent move(at, Qt::CopyAction | Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(tree->viewport(), &move);
  QVERIFY2(move.isAccepted(), "the drop is refused");
  QDropEvent drop(at, Qt::CopyAction | Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(tree->viewport(), &drop);
  QVERIFY(drop.isAccepted());
  QTest::qWait(20);  // the session takes the drop once the drag has ended
}

}  // namespace

class EditWindowTest : public QObject {
  Q_OBJECT
private slots:
  void DropsMoveSplitsAndCopyPresetsBetweenTabs()
  {
    TScratch scratch;
    TScriptedInterface ui;
    Sf2Builder b = NavigationBank();
    b.Instruments[0].Zones.push_back({{{43, Range(0, 127)}, {53, 2}}, {}});  // Piano: Global, Low, High, Violin
    TKorvanForm window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    TEditorSession& s = window.Session();
    QVERIFY(s.OpenSoundFont(scratch.Write("dnd.sf2", b), false, false, false));
    TTreeData* piano = FindChild(s.Slot(0).InstNode, "Piano");
    window.ClickNode(0, Zone(piano, 1));
    DragAndDrop(window, 0, Zone(piano, 3), 0, Zone(piano, 1), dmBelow);
    if (QTest::currentTestFailed())
      return;
    piano = FindChild(s.Slot(0).InstNode, "Piano");
    QCOMPARE(ChildLabels(piano), (std::vector<std::string>{"Global", "PianoLow", "Violin", "PianoHigh"}));
    QCOMPARE(ViewFocused(window), std::string("Violin"));
    // A preset of tab 1 dropped on tab 2.
    window.BankTabs()->setCurrentIndex(1);
    QVERIFY(s.OpenSoundFont(scratch.Write("other.sf2", NavigationBank()), false, false, false));
    window.BankTabs()->setCurrentIndex(0);
    s.SetSideBySide(true);  // both trees on the screen, as a user drags between them
    TTreeData* bowed = FindChild(s.Slot(0).ProgNode, "000:003 = Bowed");
    ui.Answers = {mrYes};  // "Pick next free slot?": 000:003 is taken there
    DragAndDrop(window, 0, bowed, 1, s.Slot(1).ProgNode, dmOn);
    if (QTest::currentTestFailed())
      return;
    QCOMPARE(s.CurrentSlotIndex(), 1);
    QVERIFY(FindChild(s.Slot(1).ProgNode, "000:004 = Bowed"));
    QCOMPARE(s.Slot(1).ProgNode->Children.size(), 5u);
  }

  void TheUndoHintListsSixStatesAndCountsTheRest()
  {
    TScratch scratch;
    TScriptedInterface ui;
    TKorvanForm window;
    TEditorSession& s = window.Session();
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(s.OpenSoundFont(scratch.Write("hint.sf2", NavigationBank()), false, false, false));
    for (int i = 0; i < 8; ++i) {
      window.FileInfo()->SetRowText(irCopyright, QString("Copyright %1").arg(i));
      window.FileInfo()->btnUpdateInfo()->click();
    }
    QCOMPARE(window.Action("Undo1")->toolTip(),
             QString("Undo actions:\nedit info\nedit info\nedit info\nedit info\nedit info\nedit info\n  and 2 more..."));
    window.Action("Undo1")->trigger();
    QCOMPARE(window.Action("Redo1")->toolTip(), QString("Redo actions:\nedit info"));
    QVERIFY(window.Action("Redo1")->isEnabled());
    QTest::keyClick(&window, Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(window.FileInfo()->RowText(irCopyright), QString("Copyright 7"));
    QVERIFY(!window.Action("Redo1")->isEnabled());
  }

  void ABankBuiltWithTheWindowAloneIsSavedAndPlaysItsSampleAtItsPitch()
  {
    const std::string wav = qEnvironmentVariable("ZELTO_SOURCE_DIR").toStdString() + "/../shared/corpus/wav/32IEEE-meta.wav";
    if (!std::filesystem::exists(wav))
      QSKIP("the corpus is not beside the tree");
    TScratch scratch;
    TScriptedInterface ui;
    TKorvanForm window;
    TEditorSession& s = window.Session();
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    ui.NewNames = {std::string("Built")};
    window.Action("New1")->trigger();
    ui.FileLists = {{wav}};
    window.Action("AddSamples1")->trigger();
    QCOMPARE(s.CurrentDoc()->AllSamples.size(), 1u);
    ui.NewSplits = [](TNewSplitsRequest& r) {
      r.Mode = TNewSplitsRequest::mdSamples;
      r.Checked = {0};
      r.Name = "Meta";
      return true;
    };
    window.Action("NewInstrument1")->trigger();
    ui.NewPreset = [](TNewPresetRequest& r) {
      r.Checked = {0};
      return true;
    };
    window.Action("NewPreset1")->trigger();
    QCOMPARE(ViewFocused(window), std::string("000:000 = Meta"));
    const std::string path = scratch.Path("built.sf2");
    ui.Files = {path};
    QTest::keyClick(&window, Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(window.BankTabs()->tabText(0), QString("1: built"));
#ifndef ZELTO_HAVE_FLUIDSYNTH
    QSKIP("built without FluidSynth");
#else
    // The sample's points as saved, and FluidSynth's render of its root key at full velocity.
    TSf2Riff saved(path, false);
    RSampleData sd = saved.GetRSampleData(0);
    QVERIFY(sd);
    std::vector<int16_t> points(sd->NumSamples);
    QVERIFY(saved.GetRSampleDataWav(sd, points.data()));
    fluid_set_log_function(FLUID_WARN, nullptr, nullptr);
    fluid_set_log_function(FLUID_INFO, nullptr, nullptr);
    fluid_settings_t* settings = new_fluid_settings();
    fluid_settings_setnum(settings, "synth.sample-rate", 44100);
    fluid_settings_setint(settings, "synth.reverb.active", 0);
    fluid_settings_setint(settings, "synth.chorus.active", 0);
    fluid_synth_t* synth = new_fluid_synth(settings);
    const int font = fluid_synth_sfload(synth, path.c_str(), 1);
    QVERIFY(font >= 0);
    fluid_synth_program_select(synth, 0, font, 0, 0);
    fluid_synth_noteon(synth, 0, sd->OriginalKey, 127);
    const int frames = 70000;
    std::vector<float> left(frames), right(frames);
    fluid_synth_write_float(synth, frames, left.data(), 0, 1, right.data(), 0, 1);
    delete_fluid_synth(synth);
    delete_fluid_settings(settings);
    // Where the render lines up with the sample, early and late: a rate off by r drifts r samples a sample.
    auto lagAt = [&](int start) {
      const int span = 4096;
      int best = 0;
      double bestScore = -1e300;
      for (int lag = -64; lag <= 64; ++lag) {
        double score = 0;
        for (int i = 0; i < span; ++i)
          score += static_cast<double>(left[static_cast<size_t>(start + i)] + right[static_cast<size_t>(start + i)]) *
                   points[static_cast<size_t>(start + i + lag)];
        if (score > bestScore) {
          bestScore = score;
          best = lag;
        }
      }
      return best;
    };
    const int early = 2000, late = 36000;  // the sample sweeps for its first second and is silent after
    const int drift = lagAt(late) - lagAt(early);
    const double cents = 1200 * std::log2(1.0 + static_cast<double>(drift) / (late - early));
    qInfo("the render lines up with the sample at lags %d and %d: %.3f cents", lagAt(early), lagAt(late), cents);
    QVERIFY2(std::abs(cents) < 1, "FluidSynth plays the sample off its pitch");
#endif
  }
};

QTEST_MAIN(EditWindowTest)
#include "EditWindowTest.moc"
