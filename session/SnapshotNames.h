// Snapshot file names (with a time stamp when they are to be unique) and the list of a bank's
// snapshots that the chooser and the Snapshot submenu show.
#pragma once

#include <ctime>
#include <functional>
#include <string>
#include <vector>

namespace zelto {

// The time a snapshot name is made with, and the wait for the next second. Tests give their own.
class TSnapshotClock {
public:
  virtual ~TSnapshotClock() = default;
  virtual std::time_t Now() = 0;
  virtual void WaitOneSecond() = 0;
};

// The system's clock and a real one-second sleep. [ANY]
TSnapshotClock& SystemSnapshotClock();

// base, then with a time "[2024-03-03_14;05;09]" (local time), then " (comment)" when there is a
// comment, then ".snap". [ANY]
std::string SnapshotName(const std::string& base, const std::time_t* time, const std::string& comment);

// A name no file has yet: formed with the clock's time, and formed again after a second while a file of
// that name exists, for at most 10 seconds (the last name formed stands). [UI]
std::string UniqueSnapshotName(const std::string& base, const std::string& comment, TSnapshotClock& clock,
                               const std::function<bool(const std::string&)>& exists = {});

// The snapshots of a bank file: the files of its folder whose names begin with its name without
// extension + "[" (letter case as it is) and end with ".snap", oldest first (their time stamps are in
// their names); with newerOnly only those written later than the bank file. [UI]
std::vector<std::string> ListSnapshots(const std::string& bankFile, bool newerOnly);

// Deletes a snapshot and the ".swav" file of the same name beside it, when there is one. [UI]
void DeleteSnapshotFiles(const std::string& snapshot);

// The snapshot chooser without its window: the list, the newest (last) entry selected first.
class TSnapshotChoice {
public:
  explicit TSnapshotChoice(std::vector<std::string> paths);
  const std::vector<std::string>& Paths() const { return FPaths; }
  int Selected() const { return FSelected; }
  void Select(int index);
  // The selected path ("Read"), or empty when the list is empty.
  std::string Chosen() const;
  // "Delete": the selected files go, and the entry now at that place (or the new last) is selected.
  void DeleteSelected();
  // "Read" and "Delete" are enabled while the list holds anything.
  bool CanRead() const { return !FPaths.empty(); }

private:
  std::vector<std::string> FPaths;
  int FSelected = -1;
};

}  // namespace zelto
