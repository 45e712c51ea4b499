// The desktop program: settings location, the user interface on Qt dialogs, the main window.
#include "Korvan.h"
#include "QtInterface.h"
#include "SessionUI.h"
#include "TempFiles.h"
#include "Trace.h"
#include "UserInterface.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>

#include <exception>

int main(int argc, char** argv)
{
  const qint64 startMs = QDateTime::currentMSecsSinceEpoch();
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
    window.Start(arguments);
    window.show();
    result = QApplication::exec();
    ui.SetParent(nullptr);
  } catch (const std::exception& e) {
    zelto::Info("Unexpected: %s", e.what());
  }
  zelto::SetSessionUI(nullptr);
  zelto::ClearUiThread();
  zelto::DeleteTempFiles();
  return result;
}
