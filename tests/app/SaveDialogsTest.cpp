// The save workflows through the window and its real dialogs, each answered as a user would: the
// snapshot drop-down and chooser, Save QuikPacked's options, presets as files with the stop dialog,
// and a definitions file out and back in.
#include "AppFixture.h"
#include "CleaningBank.h"
#include "QtInterface.h"
#include "SaveForms.h"
#include "SnapshotNames.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <cstdlib>
#include <deque>
#include <filesystem>
#include <functional>

using namespace zelto;
using namespace zelto::test;
namespace fs = std::filesystem;

namespace {

// Answers the modal dialogs as they come up, one handler each, in order.
class TDialogScript {
public:
  TDialogScript()
  {
    FTimer.setInterval(15);
    QObject::connect(&FTimer, &QTimer::timeout, [this] { Poll(); });
    FTimer.start();
  }
  void Then(std::function<void(QWidget*)> handler) { FHandlers.push_back(std::move(handler)); }
  bool Done() const { return FHandlers.empty(); }

private:
  void Poll()
  {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || !modal->isVisible() || modal == FLast || FHandlers.empty())
      return;
    FLast = modal;
    auto handler = std::move(FHandlers.front());
    FHandlers.pop_front();
    handler(modal);
  }
  QTimer FTimer;
  std::deque<std::function<void(QWidget*)>> FHandlers;
  QPointer<QWidget> FLast;
};

// Clicks the message box's button of that text, after checking the box's text.
std::function<void(QWidget*)> Press(const QString& expected, const QString& button)
{
  return [expected, button](QWidget* w) {
    auto* box = qobject_cast<QMessageBox*>(w);
    QVERIFY2(box, qPrintable(w->metaObject()->className()));
    QVERIFY2(box->text().startsWith(expected), qPrintable(box->text()));
    for (QAbstractButton* b : box->buttons())
      if (b->text().remove('&') == button) {
        b->click();
        return;
      }
    QFAIL(qPrintable("no button " + button));
  };
}

// Types a path into the file dialog and accepts it.
std::function<void(QWidget*)> FileName(const std::string& path)
{
  return [path](QWidget* w) {
    auto* dialog = qobject_cast<QFileDialog*>(w);
    QVERIFY2(dialog, qPrintable(w->metaObject()->className()));
    dialog->findChild<QLineEdit*>("fileNameEdit")->setText(QString::fromStdString(path));
    static_cast<QDialog*>(dialog)->accept();
  };
}

// 14:05:09 on 3 March 2024, a second later at each wait.
class TFixedClock final : public TSnapshotClock {
public:
  std::time_t Now() override { return Time; }
  void WaitOneSecond() override { ++Time; }
  std::time_t Time = 1709474709;
};

}  // namespace

class SaveDialogsTest : public QObject {
  Q_OBJECT
private slots:
  void init() { LiveAutoStart = false; }

  // Snapshot, change, Snapshot; the first read back from the drop-down into the tab (the changed
  // bank asked about first), then the second from the chooser after deleting the first.
  void SnapshotsAreTakenListedAndReadBackIntoTheTab()
  {
    TScratch scratch;
    TQtInterface ui;
    SetSessionUI(&ui);
    TFixedClock clock;
    TKorvanForm window;
    ui.SetParent(&window);
    TEditorSession& s = window.Session();
    s.SetSnapshotClock(&clock);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const std::string bank = scratch.Write("snappy.sf2", NavigationBank());
    QVERIFY(s.OpenSoundFont(bank, false, false, false));
    const std::string first = s.CurrentDoc()->INAM;
    window.Action("btnSaveSnap")->trigger();
    s.UpdateInfo({"", "", "Second state"});
    window.Action("btnSaveSnap")->trigger();
    QVERIFY(s.CurrentDoc()->FChanged);  // a snapshot leaves the bank changed

    auto* popup = window.findChild<QMenu*>("pmSnapshotPopup");
    QVERIFY(popup);
    emit popup->aboutToShow();
    auto* read = window.findChild<QMenu*>("mnuReadSnap");
    QCOMPARE(read->actions().size(), 2);
    const std::vector<std::string> listed = ListSnapshots(bank, false);
    QCOMPARE(read->actions().at(0)->text().toStdString(), listed[0]);
    TDialogScript script;
    script.Then(Press("The SoundFont has changed. Do you want to save the changes?", "Cancel"));
    read->actions().at(0)->trigger();
    QCOMPARE(s.CurrentDoc()->INAM, std::string("Second state"));  // Cancel keeps the bank
    emit popup->aboutToShow();
    script.Then(Press("The SoundFont has changed.", "No"));
    read->actions().at(0)->trigger();
    QVERIFY(script.Done());
    QCOMPARE(s.CurrentDoc()->INAM, first);
    QCOMPARE(s.CurrentDoc()->SnapshotFileName, listed[0]);
    QVERIFY(window.windowTitle().contains("snappy"));

    // The chooser: the newest selected first; Delete the first, Read the one left.
    script.Then([&](QWidget* w) {
      auto* chooser = qobject_cast<TfSnapshotFiles*>(w);
      QVERIFY(chooser);
      QCOMPARE(chooser->windowTitle(), QString("Snapshot files for SoundFont: snappy.sf2"));
      QCOMPARE(chooser->Label1->text(), QString("All Snapshot files this file:"));
      QCOMPARE(chooser->ListBox1->count(), 2);
      QCOMPARE(chooser->ListBox1->currentRow(), 1);
      chooser->ListBox1->setCurrentRow(0);
      chooser->btnDelete->click();
      QCOMPARE(chooser->ListBox1->count(), 1);
      QCOMPARE(chooser->ListBox1->currentItem()->text().toStdString(), listed[1]);
      chooser->btnRead->click();
    });
    window.Action("mnuManageSnapshots")->trigger();
    QVERIFY(script.Done());
    QVERIFY(!fs::exists(listed[0]));
    QCOMPARE(s.CurrentDoc()->INAM, std::string("Second state"));
    s.SetSnapshotClock(nullptr);
    SetSessionUI(nullptr);
  }

  // Every option through the dialog: the messages on the way answered, both files named, and the
  // container unpacked by zelto-cli.
  void SaveQuikPackedRunsTheOptionsAndWritesTheContainer()
  {
    TScratch scratch;
    TQtInterface ui;
    SetSessionUI(&ui);
    GetIniFile()->WriteBool("Options", "WriteSFQP", true);
    TKorvanForm window;
    ui.SetParent(&window);
    TEditorSession& s = window.Session();
    QVERIFY(s.OpenSoundFont(scratch.Write("clean.sf2", CleaningBank()), false, false, false));
    QVERIFY(window.Action("SaveQuikPacked1")->isVisible());
    const std::string cleaned = scratch.Path("cleaned.sf2"), packed = scratch.Path("clean.sfqp");
    TDialogScript script;
    script.Then([](QWidget* w) {
      auto* form = qobject_cast<TFixSamplesForm*>(w);
      QVERIFY(form);
      QCOMPARE(form->windowTitle(), QString("Save QuikPacked"));
      QVERIFY(!form->cbDupsRemoved->isChecked() && form->cbDupsRemoved->isEnabled());
      QVERIFY(form->cbTo44100->isChecked() && form->cbTo44100->isEnabled());  // Low22k
      QVERIFY(form->rbHigh->isChecked() && !form->rbHigh->isEnabled());
      for (QCheckBox* b : {form->cbDupsRemoved, form->cbPurgeUnused, form->cbLinksChecked})
        b->setChecked(true);
      form->btnExecute->click();
    });
    script.Then([](QWidget* w) {  // the duplicate-samples dialog: ToneB -> ToneA
      QCOMPARE(w->objectName(), QString("DupSamplesForm"));
      w->findChild<QPushButton*>("btnReplaceAll")->click();
      static_cast<QDialog*>(w)->reject();
    });
    script.Then(Press("1 Instrument and 2 Audio Samples were removed.", "OK"));  // Orphan; Spare and ToneB
    script.Then(Press("SoundFont has changed and must be saved now before compression", "OK"));
    script.Then(FileName(cleaned));
    script.Then(FileName(packed));
    window.Action("SaveQuikPacked1")->trigger();
    QVERIFY(script.Done());
    QCOMPARE(s.CurrentDoc()->FileName, cleaned);
    QVERIFY(!s.CurrentDoc()->FChanged);
    QVERIFY(s.Slot(0).DupsRemoved && s.Slot(0).PurgeUnused && s.Slot(0).LinksChecked);
    const std::string unpacked = scratch.Path("unpacked.sf2");
    QCOMPARE(std::system((std::string(ZELTO_CLI) + " unpack '" + packed + "' '" + unpacked + "'").c_str()), 0);
    // Every packed block, its identifier put back to WavPack's, decodes in wvunpack to our points.
    if (std::system("command -v wvunpack >/dev/null 2>&1 && command -v python3 >/dev/null 2>&1") == 0) {
      const std::string checker = qEnvironmentVariable("ZELTO_SOURCE_DIR").toStdString() +
                                  "/scripts/codec-checks/check-container.py";
      QCOMPARE(std::system(("python3 '" + checker + "' '" + cleaned + "' '" + packed + "' '" + unpacked + "' --work '" +
                            scratch.Path("wv") + "' >/dev/null")
                               .c_str()),
               0);
    }
    TSf2Riff back(unpacked, false, false);
    QCOMPARE(back.AllSamples.size(), size_t{4});
    for (const auto& sample : back.AllSamples)
      QCOMPARE(sample->SampleRate, 44100u);
    // The next time, what has run shows checked and disabled.
    script.Then([](QWidget* w) {
      auto* form = qobject_cast<TFixSamplesForm*>(w);
      QVERIFY(form);
      for (QCheckBox* b : {form->cbDupsRemoved, form->cbPurgeUnused, form->cbLinksChecked})
        QVERIFY(b->isChecked() && !b->isEnabled());
      QVERIFY(!form->cbTo44100->isChecked() && !form->cbTo44100->isEnabled());
      form->reject();
    });
    window.Action("SaveQuikPacked1")->trigger();
    QVERIFY(script.Done());
    SetSessionUI(nullptr);
  }

  // "All" starts the worker: the stop dialog shows, closing and editing are disabled until the
  // closing message, which comes through the report queue.
  void PresetsAsFilesShowTheStopDialogAndHoldTheBank()
  {
    TScratch scratch;
    TQtInterface ui;
    SetSessionUI(&ui);
    TKorvanForm window;
    ui.SetParent(&window);
    TEditorSession& s = window.Session();
    QVERIFY(s.OpenSoundFont(scratch.Write("nav.sf2", NavigationBank()), false, false, false));
    const std::string folder = scratch.Path("out");
    fs::create_directories(folder);
    TDialogScript script;
    script.Then(Press("Save only 1 selected preset [1] or all 4 presets [All], or Cancel", "All"));
    script.Then(FileName(folder));
    window.Action("SavePresetsFiles1")->trigger();
    QVERIFY(script.Done());
    QVERIFY(s.PresetExportRunning());
    auto* stop = window.findChild<TStopForm*>("StopForm");
    QVERIFY(stop && stop->isVisible());
    QCOMPARE(stop->windowTitle(), QString("Saving files..."));
    QVERIFY(!window.Action("Close1")->isEnabled());
    QVERIFY(!window.Action("btnCloseSf2")->isEnabled());
    QVERIFY(!window.Action("Undo1")->isEnabled());
    QVERIFY(!window.Action("SavePresetsFiles1")->isEnabled());
    script.Then(Press("Done processing - saved 4 preset(s)", "OK"));
    QTRY_VERIFY_WITH_TIMEOUT(!s.PresetExportRunning(), 20000);
    QVERIFY(script.Done());
    QVERIFY(!stop->isVisible());
    QVERIFY(window.Action("Close1")->isEnabled());
    QVERIFY(fs::exists(folder + "/000-003-Bowed.sf2"));
    SetSessionUI(nullptr);
  }

  void DefinitionsGoOutWithTheirSamplesAndComeBackIntoAnEmptyTab()
  {
    TScratch scratch;
    TQtInterface ui;
    SetSessionUI(&ui);
    TKorvanForm window;
    ui.SetParent(&window);
    TEditorSession& s = window.Session();
    QVERIFY(s.OpenSoundFont(scratch.Write("nav.sf2", NavigationBank()), false, false, false));
    const std::string csv = scratch.Path("nav-defs.csv");
    TDialogScript script;
    script.Then([&](QWidget* w) {
      auto* dialog = qobject_cast<QFileDialog*>(w);
      QVERIFY(dialog);
      QCOMPARE(dialog->windowTitle(), QString("Save Definitions file"));
      auto* samples = dialog->findChild<QCheckBox*>("cbSaveSamples");
      QVERIFY(samples && !samples->isChecked());
      samples->setChecked(true);
      FileName(csv)(w);
    });
    window.Action("SaveasDefinitionsfile1")->trigger();
    QVERIFY(script.Done());
    QVERIFY(fs::exists(csv));
    QVERIFY(fs::exists(scratch.Path("nav-defs/0002.wav")));

    window.BankTabs()->setCurrentIndex(1);
    script.Then(FileName(csv));
    script.Then(Press("A new SoundFont given the name nav-defs.sf2 will be created.", "OK"));
    window.Action("ImportDefinitionsfile1")->trigger();
    QVERIFY(script.Done());
    QCOMPARE(s.CurrentSlotIndex(), 1);
    QVERIFY(s.CurrentDoc());
    QCOMPARE(s.CurrentDoc()->AllPresets.size(), size_t{4});
    QCOMPARE(window.BankTabs()->tabText(1), QString("2: nav-defs [changed]"));
    SetSessionUI(nullptr);
  }
};

QTEST_MAIN(SaveDialogsTest)
#include "SaveDialogsTest.moc"
