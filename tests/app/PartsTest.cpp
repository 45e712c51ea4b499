// The main window's small parts: strip geometry, file-name check, chords, text encoding, the Setup dialog.
#include "Chords.h"
#include "InfoText.h"
#include "KeyRangeStrip.h"
#include "NewFileDialog.h"
#include "QtInterface.h"
#include "Settings.h"
#include "SetupDialog.h"
#include "SynthRender.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QRadioButton>
#include <QSlider>
#include <QTemporaryDir>

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>


using namespace zelto;

// Each test here runs without a main window, on plain functions or a dialog on its own.
class PartsTest : public QObject {
  Q_OBJECT
private slots:
  void KeyRangeBoxesRoundHalvesToEven()
  {
    struct TCase {
      TKeyRange Range;
      QSize Size;
      QRect Box;  // left, top, right + 1, bottom + 1
    };
    // A range is {low key, high key, low velocity, high velocity}. Keys scale by width/128, with
    // the right edge placed after the high key. Velocities scale by height/127 from the top, with
    // 127 at the top. In the last case that is 2 px a step: top (127-127)*2 = 0, height (127-64)*2
    // = 126.
    const TCase cases[] = {
        {{0, 127, 0, 127}, {128, 127}, {0, 0, 128, 127}},
        {{60, 60, 0, 127}, {256, 127}, {120, 0, 2, 127}},
        // 64 px across: a key is half a pixel; 1 -> 0.5 -> 0 (even), 3 -> 1.5 -> 2 (even).
        {{1, 2, 0, 127}, {64, 127}, {0, 0, 2, 127}},
        {{0, 127, 64, 127}, {128, 254}, {0, 0, 128, 126}},
    };
    for (const TCase& c : cases) {
      const QRect r = KeyRangeRect(c.Range, c.Size);
      // Rebuilt from width and height because QRect's right() is one less than left plus width.
      QCOMPARE(QRect(r.left(), r.top(), r.width(), r.height()), c.Box);
    }
  }

  void NewFileNamesRejectTheNineCharactersAndBlanks()
  {
    const std::pair<const char*, bool> cases[] = {{"NewSoundFont", true}, {"my bank", true}, {"a/b", false},
                                                  {"a\\b", false},       {"c:d", false},     {"x*", false},
                                                  {"why?", false},       {"\"q\"", false},   {"<a>", false},
                                                  {"a|b", false},        {"", false},        {"   ", false}};
    for (const auto& [name, valid] : cases)
      QCOMPARE(ValidNewFileName(name), valid);
    // The dialog starts out with NewSoundFont, and its OK button follows whether the typed name is
    // valid.
    TNewFileDialog dialog;
    auto* edit = dialog.findChild<QLineEdit*>("edNewFile");
    QCOMPARE(edit->text(), QString("NewSoundFont"));
    QPushButton* ok = nullptr;
    for (QPushButton* b : dialog.findChildren<QPushButton*>())
      if (b->text() == "OK")
        ok = b;
    edit->setText("bad:name");
    QVERIFY(!ok->isEnabled());
    // Return with an invalid name does not accept the dialog, so its result stays Rejected.
    QTest::keyClick(edit, Qt::Key_Return);
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    edit->setText("good");
    QVERIFY(ok->isEnabled());
  }

  void ChordTypeIsANameOrAPosition()
  {
    // A setting is either a chord name or its index written as digits. Empty or unknown text gives
    // chord 0, Major, and so does "12", one past MinMaj9 at 11.
    const std::pair<const char*, int> cases[] = {{"Major", 0}, {"MinMaj9", 11}, {"7", 7}, {"", 0}, {"nonsense", 0}, {"12", 0}};
    for (const auto& [text, index] : cases)
      QCOMPARE(ChordIndexFromSetting(text), index);
    QVERIFY(Chords[3].Notes.test(13) && !Chords[3].Notes.test(14));  // ninths use step 13
    QCOMPARE(Chords[6].Notes.count(), 2u);
  }

  void InfoTextsKeepTheirEncoding()
  {
    // A Latin-1 info string is read as Latin-1. Written back, the new text keeps the old string's
    // encoding when it fits; otherwise it is stored as UTF-8, as with a plain old string or the
    // euro sign, which Latin-1 lacks.
    const std::string latin1 = "Caf\xe9 \xa9 2008";
    QCOMPARE(FromInfo(latin1), QString::fromUtf8("Café © 2008"));
    QCOMPARE(ToInfo(QString::fromUtf8("Café © 2009"), latin1), std::string("Caf\xe9 \xa9 2009"));
    QCOMPARE(ToInfo(QString::fromUtf8("Zoë"), "plain"), std::string("Zo\xc3\xab"));
    QCOMPARE(ToInfo(QString::fromUtf8("\u20ac"), latin1), std::string("\xe2\x82\xac"));  // no Latin-1 form
  }

  void SetupShowsTheStoreAndWritesItsOptionsAtOk()
  {
    QTemporaryDir dir;
    const std::string path = dir.filePath("Zelto.ini").toStdString();
    // Settings go to a file in a temporary folder, and the Setup label names that same file.
    SetSettingsPath(path);
    TSetupForm1 setup;
    QCOMPARE(setup.findChild<QLabel*>("laStore")->text(),
             QString::fromStdString("Using file \"" + path + "\" to store Configuration Settings"));
    // Both boxes are flipped from whatever they start as, so after OK "Show Hints" reads 0 and
    // "Use standard dialogs" reads 1.
    for (QCheckBox* box : setup.findChildren<QCheckBox*>())
      if (box->text() == "Show hints" || box->text() == "Use standard dialogs")
        box->setChecked(!box->isChecked());
    setup.btnOKClick();
    auto ini = GetIniFile();
    QCOMPARE(ini->ReadString("Options", "Show Hints", ""), std::string("0"));
    QCOMPARE(ini->ReadString("Options", "Use standard dialogs", ""), std::string("1"));
    // Written at OK even though the test never touched it.
    QCOMPARE(ini->ReadString("Options", "MidiInputPort", ""), std::string("-1"));

    // The audio choices reach what the live renderer reads: JACK, 4096 frames a block with the latency
    // kept in milliseconds, the gains and the better interpolation.
    {
      TSetupForm1 audio;
      audio.findChild<QRadioButton*>("rbJack")->setChecked(true);
      auto* latency = audio.findChild<QSlider*>("tbLatency");
      latency->setValue(8);  // 8 x 1536 frames: 278 ms
      // Choosing the block size after the slider moves the slider to 3. That is 3 x 4096 = 12288
      // frames, the same as 8 x 1536, so the label still reads 278 ms.
      audio.findChild<QComboBox*>("cbSmallBuf")->setCurrentIndex(3);
      QCOMPARE(latency->value(), 3);
      QCOMPARE(audio.findChild<QLabel*>("laLatency")->text(), QString("278 ms"));
      audio.findChild<QSlider*>("tbOutputVolume")->setValue(-6);
      for (QRadioButton* r : audio.findChildren<QRadioButton*>())
        if (r->text() == "Better (anti-aliasing, slower)")
          r->setChecked(true);
      audio.btnOKClick();
    }
    const TLiveSettings live = ReadLiveSettings();
    QCOMPARE(int(live.Output), int(okJack));
    QCOMPARE(live.BlockLength, 4096);
    QCOMPARE(live.Latency, 3);
    QCOMPARE(live.OutputVolume, -6);
    QCOMPARE(int(live.Interpolation), int(ipBetter));
    // Resets the settings path so later code no longer uses the temporary file, which is deleted
    // along with dir.
    SetSettingsPath("");
  }


  void FileDialogsWorkOffscreenAndReopenWhereTheyWereLeft()
  {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(QDir(dir.path()).mkdir("banks"));
    const QString banks = dir.path() + "/banks";
    // ChooseFile opens a QFileDialog, which the timer below finds among the top-level widgets.
    TQtInterface ui;
    // Answers the dialog that is about to show: types a name into it and accepts it.
    auto answer = [](const QString& name, QString* openedIn) {
      // ChooseFile blocks inside the dialog's own event loop, so the answer comes from a timer
      // that polls every 20 ms within that loop. The timer stops and deletes itself at the first
      // visible dialog.
      auto* poll = new QTimer;
      poll->setInterval(20);
      QObject::connect(poll, &QTimer::timeout, [poll, name, openedIn] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
          auto* dialog = qobject_cast<QFileDialog*>(w);
          if (!dialog || !dialog->isVisible())
            continue;
          poll->stop();
          poll->deleteLater();
          *openedIn = dialog->testOption(QFileDialog::DontUseNativeDialog) ? dialog->directory().absolutePath()
                                                                           : QString("native");
          // As a user types the name and presses Enter.
          auto* edit = dialog->findChild<QLineEdit*>("fileNameEdit");
          QVERIFY(edit);
          edit->setText(name);
          static_cast<QDialog*>(dialog)->accept();
          return;
        }
      });
      poll->start();
    };
    QString openedIn;
    std::string file;
    // The first answer is an absolute path into banks. The second call passes no folder, so the
    // dialog must open in banks, and the bare name gets the default suffix .sf2.
    answer(banks + "/new.sf2", &openedIn);
    QVERIFY(ui.ChooseFile(file, "SoundFont 2", "*.sf2", ".sf2", true, "", "Save the bank"));
    QCOMPARE(QString::fromStdString(file), banks + "/new.sf2");
    // Given no folder, the same kind of dialog opens where the last one was left.
    file.clear();
    answer("other", &openedIn);
    QVERIFY(ui.ChooseFile(file, "SoundFont 2", "*.sf2", ".sf2", true, "", "Save the bank"));
    QCOMPARE(openedIn, banks);
    QCOMPARE(QString::fromStdString(file), banks + "/other.sf2");  // with the default suffix
  }
};

QTEST_MAIN(PartsTest)
#include "PartsTest.moc"
