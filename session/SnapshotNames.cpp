// Snapshot names, the wait for a free one, and the listing of a bank's snapshots.
#include "SnapshotNames.h"

#include "Common.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <thread>

namespace zelto {
namespace fs = std::filesystem;

namespace {

// The clock used outside tests: the real wall time and a real blocking one-second sleep.
class TSystemClock final : public TSnapshotClock {
public:
  std::time_t Now() override { return std::time(nullptr); }
  void WaitOneSecond() override { std::this_thread::sleep_for(std::chrono::seconds(1)); }
};

// Upper bound of the wait in UniqueSnapshotName: with 10, at most 11 names are formed (waited 0 to
// 10), and the eleventh is returned even when a file of that name exists.
constexpr int GiveUpSeconds = 10;

}  // namespace

TSnapshotClock& SystemSnapshotClock()
{
  // A function-local static, so one clock serves every caller and is built on the first call.
  static TSystemClock clock;
  return clock;
}

std::string SnapshotName(const std::string& base, const std::time_t* time, const std::string& comment)
{
  std::string name = base;
  if (time) {
    std::tm t{};
    // localtime_r fills the local tm, which keeps years since 1900 and months from 0: tm_year 124
    // and tm_mon 2 print as 2024 and 03.
    localtime_r(time, &t);
    char stamp[64];
    std::snprintf(stamp, sizeof stamp, "[%d-%.2d-%.2d_%.2d;%.2d;%.2d]", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday,
                  t.tm_hour, t.tm_min, t.tm_sec);
    name += stamp;
  }
  if (!comment.empty())
    name += " (" + comment + ")";
  return name + ".snap";
}

std::string UniqueSnapshotName(const std::string& base, const std::string& comment, TSnapshotClock& clock,
                               const std::function<bool(const std::string&)>& exists)
{
  // With no callback the file system is asked; fs::exists with an error code returns false on
  // failure, so a path that cannot be checked counts as free.
  auto taken = [&](const std::string& name) {
    if (exists)
      return exists(name);
    std::error_code ec;
    return fs::exists(name, ec);
  };
  std::string name;
  // Each round reads the clock again, so a name already taken is retried only after the clock has
  // moved on by the one-second wait.
  for (int waited = 0;; ++waited) {
    const std::time_t now = clock.Now();
    name = SnapshotName(base, &now, comment);
    if (!taken(name) || waited >= GiveUpSeconds)
      return name;
    clock.WaitOneSecond();
  }
}

std::vector<std::string> ListSnapshots(const std::string& bankFile, bool newerOnly)
{
  std::vector<std::string> found;
  if (bankFile.empty())
    return found;
  const fs::path bank(bankFile);
  // The stem drops folder and extension: for "dir/Piano.sf2" the prefix is "Piano[", so only names
  // with a time stamp match, not a plain "Piano.snap".
  const std::string prefix = bank.stem().string() + "[";
  // MyFileAge may give nothing; with newerOnly, a snapshot is dropped whenever its age or the
  // bank's age is missing.
  const auto bankAge = MyFileAge(bankFile);
  std::error_code ec;
  // A bare file name is searched for in the current folder.
  const fs::path folder = bank.has_parent_path() ? bank.parent_path() : fs::path(".");
  // The loop ends quietly on the first error, including a folder that cannot be opened, keeping
  // whatever was found so far.
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (!name.starts_with(prefix) || LowCaseFileExt(name) != ".snap")
      continue;
    std::error_code typeError;
    // A failed status check is treated like a non-regular entry and skipped.
    if (!it->is_regular_file(typeError))
      continue;
    if (newerOnly) {
      const auto age = MyFileAge(it->path().string());
      if (!age || !bankAge || *age <= *bankAge)
        continue;
    }
    found.push_back(it->path().string());
  }
  // The time stamp follows the common prefix: the names sort by it.
  std::sort(found.begin(), found.end());
  return found;
}

void DeleteSnapshotFiles(const std::string& snapshot)
{
  std::error_code ec;
  // Both removals ignore errors, so a missing ".swav" file is not a failure; replace_extension
  // swaps only the final ".snap".
  fs::remove(snapshot, ec);
  fs::remove(fs::path(snapshot).replace_extension(".swav"), ec);
}

// The newest (last) entry starts selected; an empty list gives -1, which Chosen and DeleteSelected
// treat as no selection.
TSnapshotChoice::TSnapshotChoice(std::vector<std::string> paths)
    : FPaths(std::move(paths)), FSelected(static_cast<int>(FPaths.size()) - 1)
{
}

void TSnapshotChoice::Select(int index)
{
  // An out-of-range index is ignored and the previous selection stays.
  if (index >= 0 && index < static_cast<int>(FPaths.size()))
    FSelected = index;
}

std::string TSnapshotChoice::Chosen() const
{
  return FSelected >= 0 && FSelected < static_cast<int>(FPaths.size()) ? FPaths[static_cast<size_t>(FSelected)]
                                                                       : std::string();
}

void TSnapshotChoice::DeleteSelected()
{
  if (FSelected < 0 || FSelected >= static_cast<int>(FPaths.size()))
    return;
  DeleteSnapshotFiles(FPaths[static_cast<size_t>(FSelected)]);
  FPaths.erase(FPaths.begin() + FSelected);
  // After the erase, the same index holds the following entry; if the last entry was deleted, the
  // new last one is selected. Example: 3 entries, index 2 deleted, size 2, min(2, 1) = 1; deleting
  // the only entry leaves -1.
  FSelected = std::min(FSelected, static_cast<int>(FPaths.size()) - 1);
}

}  // namespace zelto
