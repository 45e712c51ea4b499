// Temporary files beside save targets: their names, and the removal of a killed run's leftovers.
#include "SaveLeftovers.h"

#include "Trace.h"

#include <cctype>
#include <cerrno>
#include <csignal>
#include <filesystem>
#include <string_view>
#include <unistd.h>

namespace zelto {
namespace fs = std::filesystem;
namespace {

constexpr std::string_view WriterStem = "{D44A54C1-11BE-4A0D-B106-225AB56508B9}-";
constexpr std::string_view WriterSuffix = ".sf2";

// The process number of a tail "<pid>-<n>", or -1 when the tail has another form.
long PidOfTail(std::string_view tail)
{
  const size_t dash = tail.find('-');
  if (dash == 0 || dash == std::string_view::npos || dash + 1 >= tail.size() || dash > 9)
    return -1;
  for (size_t i = 0; i < tail.size(); ++i)
    if (i != dash && (tail[i] < '0' || tail[i] > '9'))
      return -1;
  long pid = 0;
  for (size_t i = 0; i < dash; ++i)
    pid = pid * 10 + (tail[i] - '0');
  return pid;
}

bool EndsWithSnapshotExtension(std::string_view name)
{
  if (name.size() <= 5)
    return false;
  std::string ext(name.substr(name.size() - 5));
  for (char& c : ext)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return ext == ".snap" || ext == ".swav";
}

// The process that wrote a file of one of our temporary forms, or -1 for any other name.
long WriterOf(std::string_view name)
{
  if (name.size() > WriterStem.size() + WriterSuffix.size() && name.substr(0, WriterStem.size()) == WriterStem &&
      name.substr(name.size() - WriterSuffix.size()) == WriterSuffix)
    return PidOfTail(name.substr(WriterStem.size(), name.size() - WriterStem.size() - WriterSuffix.size()));
  // Snapshot saves: "<snapshot or wave file>.tmp-<pid>-<n>" and ".old-<pid>-<n>"; nothing else of a
  // user's folder has that form.
  for (std::string_view kind : {".tmp-", ".old-"}) {
    const size_t at = name.rfind(kind);
    if (at == std::string_view::npos || !EndsWithSnapshotExtension(name.substr(0, at)))
      continue;
    if (const long pid = PidOfTail(name.substr(at + kind.size())); pid >= 0)
      return pid;
  }
  return -1;
}

}  // namespace

std::string WriterTempPath(const std::string& target, unsigned number)
{
  fs::path folder = fs::path(target).parent_path();
  if (folder.empty())
    folder = ".";
  return (folder / (std::string(WriterStem) + std::to_string(::getpid()) + "-" + std::to_string(number) +
                    std::string(WriterSuffix)))
      .string();
}

std::string SnapshotTempPath(const std::string& path, const char* kind, unsigned number)
{
  return path + "." + kind + "-" + std::to_string(::getpid()) + "-" + std::to_string(number);
}

bool ProcessGone(long pid)
{
  return pid > 0 && pid != ::getpid() && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

void RemoveSaveLeftoversBeside(const std::string& target)
{
  fs::path folder = fs::path(target).parent_path();
  if (folder.empty())
    folder = ".";
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code typeError;
    if (!it->is_regular_file(typeError) || it->is_symlink(typeError))
      continue;
    const std::string name = it->path().filename().string();
    if (!ProcessGone(WriterOf(name)))
      continue;
    std::error_code removeError;
    if (fs::remove(it->path(), removeError))
      Info("Removed %s, left by a save that did not end", it->path().c_str());
  }
}

}  // namespace zelto
