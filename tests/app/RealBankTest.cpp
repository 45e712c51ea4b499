// FluidR3_GS.sf2 from Debian's fluid-soundfont-gs in the main window (skipped when absent): every
// label the trees and the File Info page show.
#include "AppFixture.h"
#include "FileInfoPage.h"
#include "ScriptedInterface.h"

#include <QPushButton>
#include <QRegularExpression>
#include <QTabBar>
#include <QTableWidget>
#include <QTest>

#include <cstdio>
#include <filesystem>

using namespace zelto;
using namespace zelto::test;

namespace {

const char* const FluidGs = "/usr/share/sounds/sf2/FluidR3_GS.sf2";

}  // namespace

class RealBankTest : public QObject {
  Q_OBJECT
private slots:
  void FluidR3GsInTheMainWindow()
  {
    if (!std::filesystem::exists(FluidGs))
      QSKIP("FluidR3_GS.sf2 is not installed");
    TScratch scratch;
    TScriptedInterface ui;
    TKorvanForm window;
    // The scripted interface answers the open dialog with this path, so triggering Open1 loads the
    // file into slot 0.
    ui.Files = {std::string(FluidGs)};
    window.Action("Open1")->trigger();
    const TSoundFontData& slot = window.Session().Slot(0);
    QVERIFY(slot.Sf2File);
    // No message is shown while loading.
    QCOMPARE(ui.Shown.size(), 0u);

    TBankTreeModel* model = window.Model(0);
    // The model has three roots: samples, instruments and presets. Their counts match rows 0, 2
    // and 4 of the statistics table below.
    QCOMPARE(model->rowCount(), 3);
    QCOMPARE(model->rowCount(model->IndexOf(slot.SampleNode)), 48);
    QCOMPARE(model->rowCount(model->IndexOf(slot.InstNode)), 40);
    QCOMPARE(model->rowCount(model->IndexOf(slot.ProgNode)), 33);
    const QRegularExpression label("^\\d{3}:\\d{3} = .*$");
    for (const auto& preset : slot.ProgNode->Children) {
      // The expected label is bank and preset, each zero-padded to three digits, then the preset
      // name read as Latin-1. It must equal the model's display text and match the pattern.
      char expected[64];
      std::snprintf(expected, sizeof expected, "%.3d:%.3d = %s", preset->Prst->Bank, preset->Prst->Preset,
                    preset->Prst->PresetName.str().c_str());
      const QString shown = model->data(model->IndexOf(preset.get())).toString();
      QCOMPARE(shown, QString::fromLatin1(expected));
      QVERIFY(label.match(shown).hasMatch());
    }
    const std::pair<int, const char*> info[] = {{irFolder, "/usr/share/sounds/sf2"},
                                                {irFileName, "FluidR3_GS.sf2"},
                                                {irInternalName, "Fluid R3 GS+SFX Portion"},
                                                {irVersion, "2.1"},
                                                {irDate, "Feb 24, 2008"},
                                                {irDesigner, "Frank Wen"},
                                                {irComments, "Licensed under the MIT license."},
                                                {irTargetEngine, "E-mu 10K1"}};
    for (const auto& [row, text] : info)
      QCOMPARE(window.FileInfo()->RowText(row), QString(text));
    const QTableWidget* stats = window.FileInfo()->StatisticsList();
    QCOMPARE(stats->item(0, 1)->text(), QString("48"));
    QCOMPARE(stats->item(2, 1)->text(), QString("40"));
    QCOMPARE(stats->item(4, 1)->text(), QString("33"));
    // The row ends with its limit.
    QVERIFY(stats->item(5, 1)->text().endsWith(" (must be <=65536)"));

    // Editing a string marks the bank changed; closing asks.
    window.FileInfo()->SetRowText(irCopyright, "Someone else");
    window.FileInfo()->btnUpdateInfo()->click();
    QCOMPARE(window.BankTabs()->tabText(0), QString("1: FluidR3_GS [changed]"));
    // The answers are used in order. Cancel on the first close keeps the bank, and No on the
    // second closes it without saving. The same question is asked both times.
    ui.Answers = {mrCancel, mrNo};
    window.Action("Close1")->trigger();
    QVERIFY(slot.Sf2File);
    window.Action("Close1")->trigger();
    QVERIFY(!slot.Sf2File);
    QCOMPARE(ui.Texts(), (std::vector<std::string>(2, "The SoundFont has changed. Do you want to save the changes?")));
    // The tab text and an empty preset root show the slot as empty again, while the model object
    // stays in use.
    QCOMPARE(window.BankTabs()->tabText(0), QString("1: empty"));
    QCOMPARE(model->rowCount(model->IndexOf(slot.ProgNode)), 0);
  }
};

QTEST_MAIN(RealBankTest)
#include "RealBankTest.moc"
