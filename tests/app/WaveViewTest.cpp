// The Sample page on a copy of a real bank (skipped without it): a loop moved by mouse and by typing,
// written with "Update SoundFont with changes", saved and read back, loaded by FluidSynth, undone; the
// smooth loop and its undo; leading silence cut from the delete-silence dialog. With ZELTO_SCREENSHOT
// set, a stereo sample with a loop is saved zoomed out and zoomed in (the path gets "-out.png" and
// "-in.png").
#include "AppFixture.h"
#include "DeleteSilenceDialog.h"
#include "ScriptedInterface.h"
#include "Sf2Builder.h"
#include "Sf2Riff.h"
#include "WaveEdit.h"
#include "WaveEditor.h"

#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <QTableWidget>
#include <QTest>

#include <filesystem>

#ifdef ZELTO_HAVE_FLUIDSYNTH
#include <fluidsynth.h>
#endif

using namespace zelto;
using namespace zelto::test;

namespace {

const char* const TimGm = "/usr/share/sounds/sf2/TimGM6mb.sf2";
const char* const FluidGs = "/usr/share/sounds/sf2/FluidR3_GS.sf2";

// The first sample with a loop long enough to move about in, and a stereo one.
RSampleData LoopedSample(TSf2Riff& bank, bool stereo)
{
  for (const auto& s : bank.AllSamples) {
    if (!s)
      continue;
    if (stereo ? (s->SampleType & 0x7FFF) == 4 && s->SampleLink && s->Endloop > s->Startloop
               : s->Endloop > s->Startloop + 2000 && s->NumSamples > s->Endloop + 200)
      return s.get();
  }
  return nullptr;
}

}  // namespace

class WaveViewTest : public QObject {
  Q_OBJECT
private slots:
  void ALoopMovedByMouseAndTypingIsSavedAndUndone()
  {
    if (!std::filesystem::exists(TimGm))
      QSKIP("TimGM6mb.sf2 is not installed");
    TScratch scratch;
    TScriptedInterface ui;
    const std::string copy = scratch.Path("tim.sf2");
    std::filesystem::copy_file(TimGm, copy);
    TKorvanForm window;
    window.resize(1100, 760);
    window.show();
    ui.Files = {copy};
    window.Action("Open1")->trigger();
    TEditorSession& s = window.Session();
    RSampleData sample = LoopedSample(*s.CurrentDoc(), false);
    QVERIFY(sample);
    const uint32_t oldStart = sample->Startloop, oldEnd = sample->Endloop;
    s.GotoSample(nullptr, sample, false, true);
    s.PageChange(dpSample);
    auto* page = window.findChild<TWaveEdit*>();
    QVERIFY(page);
    TWaveEditor& e = page->Editor();
    QCOMPARE(e.Sample(), sample);
    QCOMPARE(page->ZoomLabel()->text(), QString("1:1"));

    // The loop start dragged with the left button to where a frame 500 later lies.
    TWaveView* view = page->View();
    const int x = static_cast<int>(e.XOf(oldStart + 500, view->width()));
    QTest::mousePress(view, Qt::LeftButton, {}, QPoint(x, view->height() / 2));
    QTest::mouseRelease(view, Qt::LeftButton, {}, QPoint(x, view->height() / 2));
    const int64_t dragged = e.LoopStart();
    QCOMPARE(dragged, e.FrameAt(x, view->width()));
    QVERIFY(dragged != oldStart);
    QVERIFY(page->UpdateButton()->isEnabled());
    // The loop end typed into its row.
    const int64_t typedEnd = oldEnd - 300;
    page->HeaderGrid()->item(hrLoop, 1)->setText(QString("%1-%2").arg(dragged).arg(typedEnd));
    QCOMPARE(e.LoopEnd(), typedEnd);
    QTest::mouseClick(page->UpdateButton(), Qt::LeftButton);
    QVERIFY(!page->UpdateButton()->isEnabled());
    QCOMPARE(static_cast<int64_t>(sample->Startloop), dragged);
    QCOMPARE(static_cast<int64_t>(sample->Endloop), typedEnd);

    // Saved and read back with the new loop.
    const std::string name = sample->SName.str();
    ui.Answers = {mrNo};  // no backup
    QVERIFY(s.Save());
    TSf2Riff saved(copy, false);
    RSampleData again = nullptr;
    for (const auto& x2 : saved.AllSamples)
      if (x2 && x2->SName.str() == name)
        again = x2.get();
    QVERIFY(again);
    QCOMPARE(static_cast<int64_t>(again->Startloop), dragged);
    QCOMPARE(static_cast<int64_t>(again->Endloop), typedEnd);
#ifdef ZELTO_HAVE_FLUIDSYNTH
    fluid_set_log_function(FLUID_WARN, nullptr, nullptr);
    fluid_settings_t* settings = new_fluid_settings();
    fluid_synth_t* synth = new_fluid_synth(settings);
    QVERIFY(fluid_synth_sfload(synth, copy.c_str(), 1) != FLUID_FAILED);
    delete_fluid_synth(synth);
    delete_fluid_settings(settings);
#endif

    // A new edit and its undo in the bank: the loop as it was saved.
    RSampleData shown = nullptr;
    for (const auto& x2 : s.CurrentDoc()->AllSamples)
      if (x2 && x2->SName.str() == name)
        shown = x2.get();
    QVERIFY(shown);
    s.GotoSample(nullptr, shown, false, true);
    s.PageChange(dpSample);
    QCOMPARE(page->Editor().Sample(), shown);
    page->Editor().StepLoopEnd(-1);
    QVERIFY(page->Editor().UpdateSoundFont());
    QCOMPARE(static_cast<int64_t>(shown->Endloop), typedEnd - 1);
    s.Undo();
    QCOMPARE(static_cast<int64_t>(shown->Endloop), typedEnd);

    // The smooth loop rewrites the frames around the loop end, and Undo takes them back.
    const std::vector<int16_t> before = shown->Wave;
    page->Editor().ShowSampleData(shown);
    QVERIFY(page->Editor().SmoothLoop(20));
    QVERIFY(page->Editor().UpdateWaveData());
    QCOMPARE(shown->Wave[static_cast<size_t>(typedEnd)], before[static_cast<size_t>(dragged)]);
    s.Undo();
    QVERIFY(shown->Wave == before);
  }

  void DeletingSilenceCutsTheSampleFromTheDialog()
  {
    TScratch scratch;
    TScriptedInterface ui;
    Sf2Builder b;
    std::vector<int16_t> points(4000, 3);
    for (size_t i = 250; i < points.size(); ++i)
      points[i] = static_cast<int16_t>(500 + i % 100);
    TBSample sample;
    sample.Name = "Quiet start";
    sample.Start = b.AddPoints(points);
    sample.End = sample.Start + 4000;
    sample.StartLoop = sample.Start + 1000;
    sample.EndLoop = sample.Start + 3000;
    b.Samples.push_back(sample);
    b.Instruments.push_back({"Quiet", {{{{53, 0}}, {}}}});
    b.Presets.push_back({"Quiet", 0, 0, {{{{41, 0}}, {}}}});
    TKorvanForm window;
    window.show();
    ui.Files = {scratch.Write("quiet.sf2", b)};
    window.Action("Open1")->trigger();
    TEditorSession& s = window.Session();
    RSampleData shown = s.CurrentDoc()->GetRSampleData(0, true);
    s.GotoSample(nullptr, shown, false, true);
    s.PageChange(dpSample);
    auto* page = window.findChild<TWaveEdit*>();
    QVERIFY(page && page->DeleteSilenceButton()->isEnabled());

    QString text;
    int counted = -1;
    QTimer::singleShot(0, [&] {
      auto* dialog = qobject_cast<TDeleteSilenceDialog*>(QApplication::activeModalWidget());
      QVERIFY(dialog);
      dialog->spedThreshold->setValue(10);
      counted = dialog->spedNumSamples->value();
      text = dialog->stNumSamples->text();
      dialog->btnApply->click();
    });
    page->DeleteSilenceButton()->click();
    QCOMPARE(counted, 250);
    QCOMPARE(text, QString("250 samples will be deleted."));
    QCOMPARE(page->Editor().LoopStart(), 750);
    auto* update = page->findChild<QPushButton*>("btnUpdateWave");
    QVERIFY(update->isEnabled());
    update->click();
    QCOMPARE(shown->NumSamples, 3750u);
    QCOMPARE(shown->Startloop, 750u);
    QCOMPARE(shown->Wave.front(), points[250]);
    s.Undo();
    shown = s.CurrentDoc()->GetRSampleData(0, true);
    QCOMPARE(shown->NumSamples, 4000u);
  }

  void ScreenshotsOfAStereoSample()
  {
    const char* shot = std::getenv("ZELTO_SCREENSHOT");
    if (!shot || !std::filesystem::exists(FluidGs))
      QSKIP("no screenshot asked for, or FluidR3_GS.sf2 is not installed");
    TScratch scratch;
    TScriptedInterface ui;
    TKorvanForm window;
    window.resize(1200, 860);
    window.show();
    ui.Files = {std::string(FluidGs)};
    window.Action("Open1")->trigger();
    TEditorSession& s = window.Session();
    RSampleData sample = LoopedSample(*s.CurrentDoc(), true);
    QVERIFY(sample);
    s.GotoSample(nullptr, sample, false, true);
    s.PageChange(dpSample);
    auto* page = window.findChild<TWaveEdit*>();
    page->Editor().SetLoopOverlay(true);
    page->Refresh();
    QTest::qWait(200);
    QVERIFY(window.grab().save(QString(shot) + "-out.png"));
    for (int i = 0; i < 6; ++i)
      page->findChild<QPushButton*>("btnZoomIn")->click();
    QTest::qWait(200);
    QVERIFY(window.grab().save(QString(shot) + "-in.png"));
  }
};

QTEST_MAIN(WaveViewTest)
#include "WaveViewTest.moc"
