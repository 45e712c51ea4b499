/*
 * Prepares fixed buffers, a report path and a header while the program runs normally, so that a
 * fatal signal or an escaped exception can later write a text report with raw write calls only,
 * print a notice on standard error and run the registered save routine in a forked child.
 * InstallCrashHandler fills the path and header, loads the backtrace unwinder, sets an alternate
 * signal stack and routes the five fatal signals and std::terminate here. OnTerminate records the
 * exception text and aborts, so the SIGABRT handler then writes that text. SetCrashContext and
 * SetEmergencySave fill the shared globals that the handler reads. On later starts,
 * NewCrashReports lists older reports and MarkCrashReportSeen renames them so that they are not
 * listed again.
 */
#include "CrashReport.h"

#include "UserInterface.h"

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <exception>
#include <execinfo.h>
#include <fcntl.h>
#include <filesystem>
#include <sys/wait.h>
#include <typeinfo>
#include <unistd.h>

namespace zelto {
namespace {

namespace fs = std::filesystem;

// OnFatalSignal is installed for each of these, and the emergency child resets exactly these to
// their default action.
constexpr int FatalSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};
constexpr size_t MaxFrames = 64;

// Everything the handler needs is prepared before a crash: it may not allocate.
char GReportPath[4096];
// Filled once by InstallCrashHandler; snprintf cuts long program or version texts to fit.
char GHeader[1024];
// Stays empty until OnTerminate fills it; WriteReport adds an Exception line only when its first
// byte is set.
char GExceptionText[512];
// Holds only the pointer and never copies the text, which is why SetCrashContext needs text that
// lasts for the whole run.
std::atomic<const char*> GCommand{nullptr};
// The first fatal signal to reach the handler sets it. A second signal, from another thread or
// from inside the handler, skips the report and the save and goes straight to the default action.
std::atomic<bool> GHandling{false};
std::function<void()> GEmergencySave;
// Passed to sigaltstack so that the handler still has a stack to run on when the crash came from
// an exhausted stack.
alignas(16) char GAltStack[64 * 1024];

// Writes until the whole string is out, carrying on after partial writes; an error or a zero-byte
// write just stops, and a null text writes nothing.
void Put(int fd, const char* text) noexcept
{
  if (!text)
    return;
  size_t left = std::strlen(text);
  while (left > 0) {
    const ssize_t n = ::write(fd, text, left);
    if (n <= 0)
      return;
    text += n;
    left -= static_cast<size_t>(n);
  }
}

// Formats a decimal number without printf. Digits come out least significant first and are then
// reversed; for example, -305 yields '5','0','3' and then the text "-305".
void PutNumber(int fd, long value) noexcept
{
  char digits[24];
  int n = 0;
  const bool negative = value < 0;
  unsigned long v = negative ? static_cast<unsigned long>(-value) : static_cast<unsigned long>(value);
  do {
    digits[n++] = static_cast<char>('0' + v % 10);
    v /= 10;
  } while (v != 0 && n < 23);
  char text[26];
  int at = 0;
  if (negative)
    text[at++] = '-';
  while (n > 0)
    text[at++] = digits[--n];
  text[at] = 0;
  Put(fd, text);
}

const char* SignalName(int sig) noexcept
{
  switch (sig) {
    case SIGSEGV: return "SIGSEGV (invalid memory access)";
    case SIGBUS: return "SIGBUS (bus error)";
    case SIGILL: return "SIGILL (illegal instruction)";
    case SIGFPE: return "SIGFPE (arithmetic error)";
    case SIGABRT: return "SIGABRT (aborted)";
    default: return "a fatal signal";
  }
}

// The child process saves what it can; the parent waits for it a limited time.
void RunEmergencySave() noexcept
{
  if (!GEmergencySave)
    return;
  // The child is a copy of the crashed process, so the save routine works on the same in-memory
  // state while the parent keeps its report.
  const pid_t child = ::fork();
  if (child == 0) {
    ::alarm(EmergencySeconds);
    // With default actions, a crash inside the save ends the child and does not enter this handler
    // again; the alarm ends it after EmergencySeconds.
    for (int sig : FatalSignals)
      ::signal(sig, SIG_DFL);
    // The silent interface keeps the save from showing anything or waiting on the user.
    static TSilentInterface silent;
    SetUserInterface(&silent);
    try {
      GEmergencySave();
    } catch (...) {
    }
    ::_exit(0);
  }
  // fork failed: there is no save, and the crash continues to its end.
  if (child < 0)
    return;
  // Polls every 0.1 s for EmergencySeconds plus one second, so 10 gives 110 polls. waitpid returns
  // nonzero once the child has ended or on an error, and either one ends the wait. A child still
  // running after that is killed.
  for (unsigned waited = 0; waited < EmergencySeconds * 10 + 10; ++waited) {
    int status = 0;
    if (::waitpid(child, &status, WNOHANG) != 0)
      return;
    ::usleep(100000);
  }
  ::kill(child, SIGKILL);
}

// Writes the header, the current time in seconds, the signal name, any exception text, the command
// and a symbolised backtrace into a file with mode 0600. The notice on standard error is written
// even when the file could not be opened.
void WriteReport(int sig) noexcept
{
  const int fd = ::open(GReportPath, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd >= 0) {
    Put(fd, GHeader);
    Put(fd, "Time: ");
    PutNumber(fd, static_cast<long>(::time(nullptr)));
    Put(fd, " (seconds since 1970)\nSignal: ");
    Put(fd, SignalName(sig));
    Put(fd, "\n");
    if (GExceptionText[0]) {
      Put(fd, "Exception: ");
      Put(fd, GExceptionText);
      Put(fd, "\n");
    }
    Put(fd, "Command in progress: ");
    const char* command = GCommand.load();
    Put(fd, command ? command : "(none)");
    Put(fd, "\n\nBacktrace:\n");
    void* frames[MaxFrames];
    // backtrace_symbols_fd writes straight to the descriptor, which fits a handler that may not
    // allocate.
    const int count = ::backtrace(frames, static_cast<int>(MaxFrames));
    ::backtrace_symbols_fd(frames, count, fd);
    ::close(fd);
  }
  // Also where a terminal or a log sees it.
  Put(STDERR_FILENO, "zelto: ");
  Put(STDERR_FILENO, SignalName(sig));
  Put(STDERR_FILENO, "; a report was written to ");
  Put(STDERR_FILENO, GReportPath);
  Put(STDERR_FILENO, "\n");
}

extern "C" void OnFatalSignal(int sig)
{
  // Only the first entry writes and saves; the signal is raised again afterwards in every case.
  if (!GHandling.exchange(true)) {
    WriteReport(sig);
    RunEmergencySave();
  }
  // The default action ends the process with the signal, as the system expects.
  ::signal(sig, SIG_DFL);
  ::raise(sig);
}

// Installed by set_terminate. Rethrowing the current exception is the way to reach its type name
// and what() text.
void OnTerminate()
{
  // An exception that escaped: its text goes into the report, which the abort then writes.
  if (std::exception_ptr e = std::current_exception()) {
    try {
      std::rethrow_exception(e);
    } catch (const std::exception& x) {
      std::snprintf(GExceptionText, sizeof GExceptionText, "%s: %s", typeid(x).name(), x.what());
    } catch (...) {
      std::snprintf(GExceptionText, sizeof GExceptionText, "an exception of an unknown type");
    }
  } else {
    std::snprintf(GExceptionText, sizeof GExceptionText, "terminate without an exception");
  }
  std::abort();
}

}  // namespace

// An empty XDG_STATE_HOME or HOME counts as unset. With neither set, the system temporary folder
// is used.
std::string CrashReportFolder()
{
  fs::path base;
  if (const char* state = std::getenv("XDG_STATE_HOME"); state && *state)
    base = state;
  else if (const char* home = std::getenv("HOME"); home && *home)
    base = fs::path(home) / ".local" / "state";
  else
    base = fs::temp_directory_path();
  return (base / "Zelto").string();
}

// A failure to create the folder is ignored; the later open then fails, and only the
// standard-error notice appears. The report name holds the install time and the process id, for
// example crash-1000-42.txt.
void InstallCrashHandler(const std::string& program, const std::string& version)
{
  std::error_code ec;
  const std::string folder = CrashReportFolder();
  fs::create_directories(folder, ec);
  std::snprintf(GReportPath, sizeof GReportPath, "%s/crash-%ld-%d.txt", folder.c_str(),
                static_cast<long>(std::time(nullptr)), static_cast<int>(::getpid()));
#if defined(__clang__)
  const char* compiler = "clang " __clang_version__;
#elif defined(__GNUC__)
  const char* compiler = "GCC " __VERSION__;
#else
  const char* compiler = "unknown compiler";
#endif
  std::snprintf(GHeader, sizeof GHeader,
                "Zelto crash report\nProgram: %s\nVersion: %s\nBuild: %s, %s%s\nProcess: %d\n", program.c_str(),
                version.c_str(), compiler, __DATE__,
#ifdef NDEBUG
                "",
#else
                ", with assertions",
#endif
                static_cast<int>(::getpid()));
  // backtrace loads its unwinder on first use: done here, not in the handler.
  void* frames[4];
  ::backtrace(frames, 4);
  // sigaltstack applies to the calling thread only.
  stack_t stack{};
  stack.ss_sp = GAltStack;
  stack.ss_size = sizeof GAltStack;
  ::sigaltstack(&stack, nullptr);
  struct sigaction action {};
  action.sa_handler = OnFatalSignal;
  // SA_ONSTACK runs the handler on the alternate stack. SA_RESETHAND is not set, because the
  // handler restores the default action itself.
  action.sa_flags = SA_ONSTACK;
  sigemptyset(&action.sa_mask);
  for (int sig : FatalSignals)
    ::sigaction(sig, &action, nullptr);
  std::set_terminate(OnTerminate);
}

// Returning the previous text lets a caller put it back when a nested command ends.
const char* SetCrashContext(const char* command) noexcept
{
  return GCommand.exchange(command);
}

void SetEmergencySave(std::function<void()> save)
{
  GEmergencySave = std::move(save);
}

// Skips names ending "-seen.txt" and this run's own report path. The names are sorted as text,
// which orders them by time while the time parts have the same number of digits.
std::vector<std::string> NewCrashReports()
{
  std::vector<std::string> reports;
  std::error_code ec;
  for (fs::directory_iterator it(CrashReportFolder(), ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.rfind("crash-", 0) == 0 && name.size() > 4 && name.ends_with(".txt") && !name.ends_with("-seen.txt") &&
        it->path().string() != GReportPath)
      reports.push_back(it->path().string());
  }
  std::sort(reports.begin(), reports.end());
  return reports;
}

// crash-1-2.txt becomes crash-1-2-seen.txt. Errors are ignored, so a report that cannot be renamed
// is offered again.
void MarkCrashReportSeen(const std::string& report)
{
  std::error_code ec;
  fs::path seen = report;
  seen.replace_extension();
  fs::rename(report, seen.string() + "-seen.txt", ec);
}

}  // namespace zelto
