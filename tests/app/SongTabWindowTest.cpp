// The Play MIDI page in the main window with a real song and bank (skipped without them): the rows
// agree with `zelto-cli midi-info --json`, the drum track shows its kit, and "Play to File" writes the
// very bytes `zelto-cli render` writes for the same range. With ZELTO_SCREENSHOT set the page is
// saved there as a picture.
#include "AppFixture.h"
#include "MidiTracksTab.h"
#include "ScriptedInterface.h"
#include "SongTab.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <filesystem>
#include <fstream>
#include <iterator>

using namespace zelto;
using namespace zelto::test;

namespace {

const char* const FluidGm = "/usr/share/sounds/sf2/FluidR3_GM.sf2";
const char* const Careless = "/usr/share/games/openttd/baseset/openmsx/careless_perc_redfarn.mid";

std::string FileBytes(const std::string& path)
{
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

class SongTabWindowTest : public QObject {
  Q_OBJECT
private slots:
  void ASongWithARealBank()
  {
    if (!std::filesystem::exists(FluidGm) || !std::filesystem::exists(Careless))
      QSKIP("FluidR3_GM.sf2 or the openmsx songs are not installed");
    TScratch scratch;
    TScriptedInterface ui;
    TKorvanForm window;
    window.resize(1100, 760);
    window.show();
    ui.Files = {std::string(FluidGm)};
    window.Action("Open1")->trigger();
    QVERIFY(window.Session().Slot(0).Sf2File);
    window.Session().PageChange(dpPlayMidi);
    TSongTab& tab = window.Session().SongTab();
    QCOMPARE(tab.DefaultSongBank(), window.Session().CurrentDoc());
    auto* page = window.findChild<TfMidiTracksTab*>();
    QVERIFY(page);
    ui.Files = {std::string(Careless)};
    page->OpenMidiFile();
    QVERIFY(tab.Loaded());
    QCOMPARE(page->FileLabel()->text(), QString("MIDI file: ") + Careless);

    // The rows against the command line's view of the same file.
    QProcess info;
    info.start(ZELTO_CLI, {"midi-info", "--json", Careless});
    QVERIFY(info.waitForFinished(60000));
    const QJsonObject json = QJsonDocument::fromJson(info.readAllStandardOutput()).object();
    const QJsonArray tracks = json["tracks"].toArray();
    QTableWidget* list = page->Tracks();
    QCOMPARE(list->rowCount(), tracks.size());
    int compared = 0;
    bool drums = false;
    for (const QJsonValue& value : tracks) {
      const QJsonObject t = value.toObject();
      const int row = t["number"].toInt() - 1;
      const int channel = t["channel"].toInt();
      if (channel < 0) {
        QCOMPARE(list->item(row, scProgram)->text(), QString("N/A"));
        continue;
      }
      const QJsonObject program = t["programs"].toArray().first().toObject();
      QCOMPARE(list->item(row, scChannel)->text().toInt(), channel);
      QCOMPARE(list->item(row, scBank)->text().toInt(), program["bank"].toInt());
      QCOMPARE(list->item(row, scProgram)->text().left(3).toInt(), program["program"].toInt());
      if (channel == 9) {
        QCOMPARE(list->item(row, scProgram)->text(), QString("000=Standard 1"));
        drums = true;
      }
      ++compared;
    }
    QCOMPARE(compared, 5);
    QVERIFY(drums);

    // Dragging the start marker to the middle of the overview puts the range start on a beat.
    TNotesOverview* overview = page->Overview();
    const int y = overview->height() / 2;
    QTest::mousePress(overview, Qt::LeftButton, {}, QPoint(2, y));
    QTest::mouseMove(overview, QPoint(overview->width() / 2 + 3, y));
    QTest::mouseRelease(overview, Qt::LeftButton, {}, QPoint(overview->width() / 2 + 3, y));
    const int32_t dragged = tab.StartMark();
    QVERIFY(dragged > 0);
    bool onBeat = false;
    for (const TimeEventRec& beat : tab.Song()->SongTimeMap)
      onBeat = onBeat || beat.Start == dragged;
    QVERIFY(onBeat);

    // Bars 3 to 6, as "--range 3:6" gives them.
    const TMidiIO& song = *tab.Song();
    tab.SetMarker(true, song.GetWhenFromBarBeat(3, 1));
    tab.SetMarker(false, song.GetWhenFromBarBeat(6, 1));
    if (const char* shot = std::getenv("ZELTO_SCREENSHOT")) {
      QTest::qWait(200);
      QVERIFY(window.grab().save(shot));
    }
    const std::string ours = scratch.Path("tab.wav"), theirs = scratch.Path("cli.wav");
    ui.Files = {ours};
    QTest::mouseClick(page->FileButton(), Qt::LeftButton);
    QCOMPARE(page->FileButton()->text(), QString("Stop"));
    QVERIFY(!page->SpeakersButton()->isEnabled());
    QTRY_VERIFY_WITH_TIMEOUT(tab.Playback() == spStopped, 120000);
    QCOMPARE(page->FileButton()->text(), QString("Play to File"));
    QCOMPARE(QString::fromStdString(ui.Shown.back().Text), QString::fromStdString("Created file " + ours));

    QProcess render;
    render.start(ZELTO_CLI, {"render", Careless, QString::fromStdString(theirs), "--bank", FluidGm, "--range", "3:6"});
    QVERIFY(render.waitForFinished(120000));
    QCOMPARE(render.exitCode(), 0);
    const std::string a = FileBytes(ours), b = FileBytes(theirs);
    QVERIFY(a.size() > 44 + 4 * 44100);
    QCOMPARE(a.size(), b.size());
    QVERIFY(a == b);
  }
};

QTEST_MAIN(SongTabWindowTest)
#include "SongTabWindowTest.moc"
