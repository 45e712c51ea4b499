// The files a save writes beside its target before it puts them in place, and the clean-up of those
// that a killed run of ours left behind.
#pragma once

#include <string>

namespace zelto {

// "{…}-<pid>-<n>.sf2" in the target's folder: the SoundFont writer's new file.
std::string WriterTempPath(const std::string& target, unsigned number);
// "<path>.<kind>-<pid>-<n>" with kind "tmp" (a snapshot or wave file being written) or "old" (the
// second name an old wave file keeps until the new snapshot is in place).
std::string SnapshotTempPath(const std::string& path, const char* kind, unsigned number);

// True when no process of that number runs any more.
bool ProcessGone(long pid);

// Removes from the target's folder the files of the two forms above whose process is gone; files of
// running programs, and every other file, stay.
void RemoveSaveLeftoversBeside(const std::string& target);

}  // namespace zelto
