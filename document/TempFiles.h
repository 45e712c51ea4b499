// The program's temporary audio files: copies of sample data that must not depend on another bank.
#pragma once

#include "Sf2Records.h"

#include <string>

namespace zelto {

class TSf2Riff;

// This process's own temporary folder (created when missing). Other running programs have theirs.
std::string TempFolder();

// A new, unique temporary file path ("TZ" and a number) in the temporary folder; the file is created
// empty so that no other caller can take the name. Empty when the folder cannot be written. [UI]
std::string GetTempFile();

// Writes the source sample's 16-bit points into a new temporary file and points the target's
// sampleFile at it (format 0, position 0). False when the file cannot be created. [UI]
bool SaveTempAudio(TSf2Riff& sourceBank, RSampleData source, RSampleData target);

// Deletes the temporary file a sampleFile names when it is one of this run's; other files
// (imported audio files) are never deleted. [UI]
void DeleteTempFile(const TsampleFile& sampleFile);

// At program end: deletes this process's temporary folder with everything in it.
void DeleteTempFiles();

// Removes the temporary audio files of runs that ended without cleaning up (killed, crashed), and
// their folders once empty. Done once by the first GetTempFile of a run.
void RemoveLeftoverTempFolders();

// True when the path names one of this run's temporary files.
bool IsTempFile(const std::string& path);

}  // namespace zelto
