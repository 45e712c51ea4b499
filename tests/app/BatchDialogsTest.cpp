// The batch tools' and sample maintenance dialogs as the window shows them (offscreen): the menu item
// opens the dialog, its buttons act through the session, and the bank changes with one undo state.
#include "AppFixture.h"
#include "BatchTools.h"
#include "DuplicateSamples.h"
#include "QtInterface.h"
#include "Sf2Builder.h"
#include "Sf2Riff.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

using namespace zelto;
using namespace zelto::test;

namespace {

// "ToneL"/"ToneR" linked to "Spare"; "Spare" and its copy "Copy", each played by a split; presets 0:0 and
// 0:1.
Sf2Builder Bank()
{
  Sf2Builder b;
  const char* names[] = {"ToneL", "ToneR", "Spare", "Copy"};
  for (int i = 0; i < 4; ++i) {
    TBSample s;
    s.Name = names[i];
    s.Start = b.AddPoints(std::vector<int16_t>(100, static_cast<int16_t>(i == 3 ? 1002 : 1000 + i)));
    s.End = s.Start + 100;
    s.StartLoop = s.EndLoop = s.Start;
    if (i < 2) {
      s.Type = i == 0 ? 4 : 2;
      s.Link = 2;
    }
    b.Samples.push_back(s);
  }
  b.Instruments.push_back({"Tone", {{{{53, 0}}, {}}, {{{53, 1}}, {}}, {{{53, 2}}, {}}, {{{53, 3}}, {}}}});
  b.Presets.push_back({"A", 0, 0, {{{{41, 0}}, {}}}});
  b.Presets.push_back({"B", 1, 0, {{{{41, 0}}, {}}}});
  return b;
}

// Runs action on the modal dialog once it shows.
void OnDialog(const char* name, const std::function<void(QDialog*)>& action)
{
  QTimer::singleShot(0, [name, action] {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    QVERIFY(dialog);
    QCOMPARE(dialog->objectName(), QString(name));
    action(dialog);
  });
}

QPushButton* Button(QDialog* dialog, const QString& text)
{
  for (QPushButton* b : dialog->findChildren<QPushButton*>())
    if (b->text() == text)
      return b;
  return nullptr;
}

}  // namespace

class BatchDialogsTest : public QObject {
  Q_OBJECT
private slots:
  void DialogsActThroughTheSession()
  {
    TScratch scratch;
    TKorvanForm window;
    TQtInterface qt(&window);
    SetSessionUI(&qt);
    window.show();
    TEditorSession& s = window.Session();
    QVERIFY(s.OpenSoundFont(scratch.Write("batch.sf2", Bank()), false, false, false));
    TSf2Riff& bank = *s.CurrentDoc();

    // Change bank: bank 0 to 5, no conflicts.
    s.GotoPreset(nullptr, 0, 0);
    const size_t states = bank.UndoStates.size();
    OnDialog("fChangeBank", [](QDialog* d) {
      d->findChild<QSpinBox*>("seNewBank")->setValue(5);
      Button(d, "OK")->click();
    });
    window.Action("ChangeBankforpresets1")->trigger();
    for (const auto& p : bank.AllPresets)
      QCOMPARE(int(p->Bank), 5);
    QCOMPARE(bank.UndoStates.size(), states + 1);

    // The L-R check: one run, then its button is off.
    QString summary;
    bool runAgain = true;
    OnDialog("fCheckLRResults", [&](QDialog* d) {
      d->findChild<QPushButton*>("btnRun")->click();
      summary = d->findChild<QLabel*>("laSummary")->text();
      runAgain = d->findChild<QPushButton*>("btnRun")->isEnabled();
      Button(d, "Close")->click();
    });
    window.Action("CheckFixLRlinks1")->trigger();
    QVERIFY(summary.startsWith("Zelto fixed 2 missing or broken links."));
    QVERIFY(!runAgain);
    QCOMPARE(bank.AllSamples[0]->SampleLink, bank.AllSamples[1].get());

    // Duplicates, quietly (no purge question): Replace All switches the copy's split.
    int rows = 0;
    OnDialog("DupSamplesForm", [&](QDialog* d) {
      rows = d->findChild<QTableWidget*>("sgPairs")->rowCount();
      d->findChild<QPushButton*>("btnReplaceAll")->click();
      Button(d, "Close")->click();
    });
    QCOMPARE(ShowDuplicateSamples(s, false), 1);
    QCOMPARE(rows, 1);
    QCOMPARE(bank.AllInsts[0]->SplitIGENs[4].iSampleData, bank.AllSamples[2].get());
    SetSessionUI(nullptr);
  }
};

QTEST_MAIN(BatchDialogsTest)
#include "BatchDialogsTest.moc"
