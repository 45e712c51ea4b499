// The interface languages: View > Language switches the window's captions at once and back, and every
// caption of the window, its pages and its dialogs has a finished translation in each catalogue.
// With ZELTO_SCREENSHOT set, the window in German is saved there as a picture.
#include "AppFixture.h"
#include "DefaultModulatorsDialog.h"
#include "EditLayerDialog.h"
#include "EditMultiDialog.h"
#include "KeyRegionDialog.h"
#include "ModulatorCurvesDialog.h"
#include "ModulatorsPage.h"
#include "EditTextDialog.h"
#include "ItemDialogs.h"
#include "NewFileDialog.h"
#include "SaveForms.h"
#include "ReplaceSamplesForm.h"
#include "ScriptedInterface.h"
#include "SetupDialog.h"
#include "Translation.h"

#include <QAction>
#include <QCoreApplication>
#include <QFile>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTest>
#include <QTranslator>

#include <memory>

using namespace zelto;
using namespace zelto::test;

namespace {

// Every text the window and the dialogs show that the catalogues must hold.
QStringList AllTexts(TKorvanForm& window)
{
  // Starts from the window's own texts; each dialog's texts are added below only when not yet in
  // the list, so a caption shared by several widgets is checked once.
  QStringList texts = TranslatableTexts(&window);
  // The vector owns every dialog and deletes them when the function returns; only their texts
  // outlive the call.
  std::vector<std::unique_ptr<QWidget>> dialogs;
  dialogs.emplace_back(new TSetupForm1);
  dialogs.emplace_back(new TNewFileDialog);
  dialogs.emplace_back(new TfEditText);
  TNewPresetRequest preset;
  preset.Caption = "New Preset";
  dialogs.emplace_back(new TNewPresetForm(preset));
  TNewSplitsRequest splits;
  splits.Caption = "New Instrument Splits";
  dialogs.emplace_back(new TNewSplitsForm(splits));
  dialogs.emplace_back(new TCopyPresetsForm(TCopyPresetsRequest{}));
  dialogs.emplace_back(new TFormSelectInstr(TSelectInstrumentRequest{}));
  dialogs.emplace_back(new TEditSNameForm(TItemNameRequest{}));
  dialogs.emplace_back(new TEditNameForm(TPresetNameRequest{}));
  dialogs.emplace_back(new TFixSamplesForm(TQuikPackRequest{}));
  dialogs.emplace_back(new TStopForm);
  // Static, so this request stays alive for the rest of the program, past the dialog built from it
  // and destroyed at the end of this function.
  static TSnapshotFilesRequest snapshots;
  snapshots.Text = "All Snapshot files this file:";
  dialogs.emplace_back(new TfSnapshotFiles(snapshots));
  TMultiEditRequest multi;
  dialogs.emplace_back(new TfEditMulti(multi));
  dialogs.emplace_back(new TFormReplaceSamples(TReplaceSamplesRequest{}));
  // The modulator editors and the split arrangement.
  auto* page = new TModulatorsPage(window.Session(), TModZone::Split);
  dialogs.emplace_back(page);
  dialogs.emplace_back(new TfDefModulators(page->Editor()));
  dialogs.emplace_back(new TfrmModulCurves);
  dialogs.emplace_back(new TEditLayerForm(window.Session()));
  dialogs.emplace_back(new TKeyRegionForm(window.Session()));
  // Merges each dialog's texts into the list, skipping those already present.
  for (const auto& d : dialogs)
    for (const QString& t : TranslatableTexts(d.get()))
      if (!texts.contains(t))
        texts << t;
  return texts;
}

// Text of the top-level menu at the given position in the menu bar, e.g. index 0 gives "&File" in
// English.
QString MenuTitle(TKorvanForm& window, int index)
{
  return window.menuBar()->actions().at(index)->text();
}

}  // namespace

class LanguageTest : public QObject {
  Q_OBJECT
private slots:
  void EveryCaptionHasATranslation()
  {
    TScratch scratch;
    TScriptedInterface ui;
    TKorvanForm window;
    const QStringList texts = AllTexts(window);
    // A lower bound that keeps the loop below from passing when almost no texts were collected.
    QVERIFY(texts.size() > 100);
    // Only the three catalogues are checked; English is the source language of the texts.
    for (int language : {lgItalian, lgSpanish, lgGerman}) {
      // The catalogue itself: a translation may also be the same word.
      QTranslator catalogue;
      // The compiled catalogue comes from the Qt resources, named by the language code.
      QVERIFY(catalogue.load(QString(":/i18n/zelto_%1.qm").arg(LanguageCode(language))));
      QStringList missing;
      for (const QString& t : texts) {
        const QByteArray utf8 = t.toUtf8();
        // A null result means the "Zelto" context has no entry for this text; an entry whose
        // translation equals the source still counts as present.
        if (catalogue.translate("Zelto", utf8.constData()).isNull())
          missing << QString(t).replace("\n", "\\n");
      }
      // With ZELTO_MISSING_TEXTS set, the missing texts of each language go to that path with the
      // code appended, e.g. "out.de".
      if (const char* dump = std::getenv("ZELTO_MISSING_TEXTS")) {
        QFile out(QString(dump) + "." + LanguageCode(language));
        if (out.open(QIODevice::WriteOnly))
          out.write(missing.join("\n").toUtf8());
      }
      // Reports the language, how many texts lack a translation and the first of them.
      QVERIFY2(missing.isEmpty(), qPrintable(QString("%1: %2 without a translation, e.g. \"%3\"")
                                                 .arg(LanguageCode(language))
                                                 .arg(missing.size())
                                                 .arg(missing.value(0))));
    }
    // The switch back to English must succeed.
    QVERIFY(SetInterfaceLanguage(lgEnglish));
    // No catalogue holds an unfinished entry.
    for (const char* code : {"it", "es", "de"}) {
      // The catalogue sources are found through ZELTO_SOURCE_DIR; if it is unset or the file is
      // absent, the open fails and so does the test.
      QFile ts(qEnvironmentVariable("ZELTO_SOURCE_DIR") + "/app/i18n/zelto_" + code + ".ts");
      QVERIFY(ts.open(QIODevice::ReadOnly));
      const QString content = QString::fromUtf8(ts.readAll());
      // A plain substring check: any entry still marked unfinished fails the catalogue.
      QVERIFY2(!content.contains("type=\"unfinished\""), code);
    }
  }

  void TheViewMenuSwitchesTheWindowAndBack()
  {
    TScratch scratch;
    TScriptedInterface ui;
    TKorvanForm window;
    window.resize(1100, 760);
    window.show();
    // The scripted interface answers the Open dialog with this file.
    ui.Files = {scratch.Write("bank.sf2", NavigationBank())};
    window.Action("Open1")->trigger();
    QVERIFY(window.Session().CurrentDoc());
    auto* pages = window.findChild<QTabWidget*>();
    QVERIFY(pages);
    // The last tab is the one whose caption is compared with the "Play MIDI" column.
    const int playMidi = pages->count() - 1;
    const struct {
      const char* Item;
      const char* File;
      const char* Open;
      const char* PlayMidi;
      const char* Setup;
    } table[] = {
        {"Language_it", "&File", "&Apri...", "Suona MIDI", "Imposta&zioni"},
        {"Language_es", "&Archivo", "&Abrir...", "Reproducir MIDI", "&Configuración"},
        {"Language_de", "&Datei", "Ö&ffnen...", "MIDI abspielen", "&Einstellungen"},
        {"Language_en", "&File", "&Open...", "Play MIDI", "&Setup"},
    };
    // Each row switches through its View > Language item and checks four captions; English comes
    // last, so the window ends in English.
    for (const auto& row : table) {
      window.Action(row.Item)->trigger();
      // Lets the language change reach the widgets before their captions are read.
      QCoreApplication::processEvents();
      QCOMPARE(MenuTitle(window, 0), QString::fromUtf8(row.File));
      QCOMPARE(window.Action("Open1")->text(), QString::fromUtf8(row.Open));
      QCOMPARE(pages->tabText(playMidi), QString::fromUtf8(row.PlayMidi));
      QCOMPARE(window.Action("Setup1")->text(), QString::fromUtf8(row.Setup));
      QVERIFY(window.Action(row.Item)->isChecked());
      // The screenshot is taken only for German, after its captions passed; the short wait lets
      // the window repaint first.
      if (std::string(row.Item) == "Language_de") {
        if (const char* shot = std::getenv("ZELTO_SCREENSHOT")) {
          QTest::qWait(200);
          QVERIFY(window.grab().save(shot));
        }
      }
    }
    // After the English row the stored language preference holds 1.
    QCOMPARE(window.Session().Prefs().Language, 1);
  }
};

QTEST_MAIN(LanguageTest)
#include "LanguageTest.moc"
