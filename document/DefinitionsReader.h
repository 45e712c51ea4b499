// Reading a definitions file into a bank: WAV files become samples, instrument and preset blocks become
// instruments and presets; a counted error takes back everything the run added.
#pragma once

#include "Sf2Riff.h"

#include <string>
#include <string_view>
#include <vector>

namespace zelto {

// Where the reader finds folders and WAV files: the file system, or nothing at all (fuzzing).
class TDefsFiles {
public:
  virtual ~TDefsFiles() = default;
  virtual bool IsFolder(const std::string& path) = 0;
  virtual bool IsFile(const std::string& path) = 0;
  // Every ".wav" file (any letter case) in the folder and in all folders below it.
  virtual std::vector<std::string> WavFilesBelow(const std::string& folder) = 0;
};

// The file system. [ANY]
TDefsFiles& FileSystemDefsFiles();

struct TDefsReadOptions {
  // The bank was made empty for this run: the new-bank question is asked first ("Cancel" ends the
  // run) and the header lines give its designer, copyright and comment.
  bool NewBank = false;
  TDefsFiles* Files = nullptr;  // nullptr: the file system
};

enum TDefsOutcome {
  doImported = 0,    // read to its end (a samples heading whose columns do not match imports nothing)
  doCancelled = 1,   // the new-bank question was answered Cancel; nothing changed
  doNotRead = 2,     // the file could not be opened, or its delimiter is unknown; nothing changed
  doRolledBack = 3,  // a counted error: everything the run added is gone, replaced presets are back
};

struct TDefsReadResult {
  TDefsOutcome Outcome = doNotRead;
  int ErrorLine = -1;  // the counted error's line, counted from 0
  std::string Error;   // its message
  int SamplesAdded = 0;
  int InstrumentsAdded = 0;
  int PresetsAdded = 0;
  int PresetsReplaced = 0;  // "Replace?" answered Yes
  int PresetsSkipped = 0;   // "Replace?" answered No
};

// Reads the file into the bank; messages and questions go through UI(). The bank's changed flag is
// set after an import and left as it was otherwise (cleared for a new bank). [UI]
TDefsReadResult ReadDefinitionsFile(TSf2Riff& bank, const std::string& fileName, const TDefsReadOptions& options = {});

// The same for a file's bytes; relative folders are taken from baseFolder. [UI]
TDefsReadResult ReadDefinitions(TSf2Riff& bank, std::string_view bytes, const std::string& baseFolder,
                                const TDefsReadOptions& options = {});

}  // namespace zelto
