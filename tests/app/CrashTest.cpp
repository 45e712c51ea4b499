// Crashes: the program crashed on purpose (test builds' switch) leaves a report that names the
// function and the command, keeps the unsaved change as a snapshot beside the untouched bank, and the
// next start offers the report once.
#include "AppFixture.h"
#include "CrashReport.h"
#include "EditorSession.h"
#include "ScriptedInterface.h"
#include "Sf2Riff.h"

#include <QProcess>
#include <QTest>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

using namespace zelto;
using namespace zelto::test;

namespace {

std::string Text(const std::filesystem::path& file)
{
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::filesystem::path> FilesIn(const std::filesystem::path& folder, const std::string& part)
{
  std::vector<std::filesystem::path> found;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
    if (entry.path().filename().string().find(part) != std::string::npos)
      found.push_back(entry.path());
  return found;
}

// Runs the program on the bank with the crash switch; true when it ended by a signal.
bool RunCrashing(const TScratch& scratch, const std::string& bank, const char* how)
{
  QProcess program;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("XDG_STATE_HOME", QString::fromStdString(scratch.Path("state")));
  env.insert("XDG_CONFIG_HOME", QString::fromStdString(scratch.Path("config")));
  env.insert("QT_QPA_PLATFORM", "offscreen");
  env.insert("ZELTO_TEST_CRASH", how);
  program.setProcessEnvironment(env);
  program.start(ZELTO_APP, {QString::fromStdString(bank)});
  if (!program.waitForFinished(120000))
    return false;
  return program.exitStatus() == QProcess::CrashExit;
}

}  // namespace

class CrashTest : public QObject {
  Q_OBJECT
private slots:
  void ACrashLeavesAReportAndASnapshotAndIsOfferedOnce()
  {
    TScratch scratch;
    const std::string bank = scratch.Write("bank.sf2", NavigationBank());
    const std::string before = Text(bank);
    QVERIFY(RunCrashing(scratch, bank, "segv"));

    const auto folder = std::filesystem::path(scratch.Path("state")) / "Zelto";
    const auto reports = FilesIn(folder, "crash-");
    QCOMPARE(reports.size(), 1u);
    const std::string report = Text(reports[0]);
    QVERIFY2(report.find("ForceCrashForTest") != std::string::npos, report.c_str());
    QVERIFY(report.find("Command in progress: Crash test") != std::string::npos);
    QVERIFY(report.find("Signal: SIGSEGV") != std::string::npos);

    // The change survives beside the bank, which is as it was.
    const auto snapshots = FilesIn(scratch.Path(""), "bank-crash-");
    QCOMPARE(snapshots.size(), 1u);
    TSf2Riff kept(snapshots[0].string(), false);
    QCOMPARE(kept.ICMT, std::string("Changed just before a crash"));
    QVERIFY(Text(bank) == before);

    // The next start offers the newest report once.
    qputenv("XDG_STATE_HOME", QByteArray::fromStdString(scratch.Path("state")));
    TScriptedInterface ui;
    ui.Answers = {mrYes};
    TEditorSession session(false);
    session.OfferCrashReport();
    QCOMPARE(ui.Shown.size(), 2u);
    QVERIFY(ui.Shown[0].Text.rfind("Zelto ended unexpectedly the last time it ran.", 0) == 0);
    QVERIFY(ui.Shown[1].Text.find("Crash report\nZelto crash report") == 0);
    QVERIFY(NewCrashReports().empty());
    session.OfferCrashReport();
    QCOMPARE(ui.Shown.size(), 2u);

    // An exception nobody catches is reported with its text (the report before has been offered).
    QVERIFY(RunCrashing(scratch, bank, "exception"));
    const auto newer = NewCrashReports();
    QCOMPARE(newer.size(), 1u);
    const std::string second = Text(newer[0]);
    QVERIFY2(second.find("an exception nobody caught") != std::string::npos, second.c_str());

    qunsetenv("XDG_STATE_HOME");
  }
};

QTEST_MAIN(CrashTest)
#include "CrashTest.moc"
