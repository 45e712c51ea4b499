// The desktop program: settings location, the user interface on Qt dialogs, the main window.
#include "CrashReport.h"
#include "Korvan.h"
#include "QtInterface.h"
#include "SessionUI.h"
#include "TempFiles.h"
#include "Trace.h"
#include "UserInterface.h"

#include <QApplication>
#include <QTimer>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>

#include <cstdlib>
#include <exception>
#include <stdexcept>
#include <string>

namespace {

// An exception that escapes the event loop ends the program here, before anything unwinds: the
// crash handler reports it and still reaches the window's unsaved banks.
int RunEventLoop() noexcept
{
  return QApplication::exec();
}

}  // namespace

int main(int argc, char** argv)
{
  const qint64 startMs = QDateTime::currentMSecsSinceEpoch();
  zelto::InstallCrashHandler("zelto", ZELTO_VERSION);
  QApplication app(argc, argv);
  QApplication::setApplicationName("Zelto");
  QApplication::setOrganizationName("Zelto");
  app.setProperty("startMs", startMs);

  // Dialogs are shown from this thread only; other threads' messages wait for it.
  zelto::SetUiThread();
  zelto::TQtInterface ui;
  zelto::SetSessionUI(&ui);
  int result = 1;
  try {
    // A bank on the command line is a path from the folder the program was started in.
    QStringList arguments = QApplication::arguments();
    if (arguments.size() > 1 && !arguments[1].startsWith('/'))
      arguments[1] = QFileInfo(QDir::current(), arguments[1]).absoluteFilePath();
    zelto::TKorvanForm window;
    ui.SetParent(&window);
    // After a crash the changed banks are kept as snapshots beside their files.
    zelto::SetEmergencySave([&window] { window.Session().EmergencySnapshots(); });
    window.Start(arguments);
    window.show();
    QTimer::singleShot(0, &window, [&window] { window.Session().OfferCrashReport(); });
#ifdef ZELTO_TEST_SWITCHES
    // The crash handler's test: "segv" crashes inside a command after a change, "exception" lets
    // an exception escape the event loop.
    if (const char* how = std::getenv("ZELTO_TEST_CRASH")) {
      const std::string kind = how;
      QTimer::singleShot(300, &window, [&window, kind] {
        if (kind == "exception")
          throw std::runtime_error("an exception nobody caught");
        window.Session().ForceCrashForTest();
      });
    }
#endif
    result = RunEventLoop();
    ui.SetParent(nullptr);
  } catch (const std::exception& e) {
    zelto::Info("Unexpected: %s", e.what());
  }
  zelto::SetEmergencySave(nullptr);
  zelto::SetSessionUI(nullptr);
  zelto::ClearUiThread();
  zelto::DeleteTempFiles();
  return result;
}
