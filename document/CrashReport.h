// Crash reports: a fatal signal or an exception that escapes writes a report (program, version, build,
// the signal or exception, the command in progress, the backtrace) into the user's state folder, and
// gives the program a last chance to save its unsaved work in a child process. The next start finds
// the report and offers to show it.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace zelto {

// Where reports go: $XDG_STATE_HOME/Zelto, else ~/.local/state/Zelto. [ANY]
std::string CrashReportFolder();

// Installs the handlers for SIGSEGV, SIGBUS, SIGILL, SIGFPE and SIGABRT and for escaping exceptions.
// Call once, early, on the main thread. [UI]
void InstallCrashHandler(const std::string& program, const std::string& version);

// Names the command in progress for a report: a text that lives for the whole run (a literal), or
// nullptr. Returns the previous one. [ANY]
const char* SetCrashContext(const char* command) noexcept;

// Work that saves what can be saved after a crash. It runs in a child process of the crashed one
// (so that nothing it does can harm the report or hang the end), with the user interface silent and
// at most EmergencySeconds to finish; it must never write over a user's file. [UI]
void SetEmergencySave(std::function<void()> save);
constexpr unsigned EmergencySeconds = 10;

// The reports of earlier runs not yet offered to the user, oldest first. [UI]
std::vector<std::string> NewCrashReports();
// Marks a report as offered (renamed "...-seen.txt"), so that the next start does not offer it. [UI]
void MarkCrashReportSeen(const std::string& report);

}  // namespace zelto
