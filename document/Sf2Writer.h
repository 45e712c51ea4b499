// Saving a bank as a SoundFont 2 file: the options of one save and its result codes.
#pragma once

#include "SfqpFormat.h"

#include <string>
#include <vector>

namespace zelto {

struct TPoint {
  int X = 0;
  int Y = 0;
};

// The options of one save; aFileName holds the file actually written on return.
struct TWriteFile {
  std::string aFileName;      // empty: the bank's own file
  bool saveAs = false;        // ask for a file name first
  TPoint ScreenPos;           // where to ask the backup question
  bool asSnapshot = false;    // out: a snapshot was written instead
  bool asQP = false;          // write the compressed container
  TQPQuality Quality = qpHigh;  // the compressed container's error limit
  bool AskCreateBackup = false;
  bool ShowProgress = false;  // only used for banks of 101 samples or more
  bool batchMode = false;     // no busy cursor
  // Out: the samples of a bank read from a container whose blocks could not be unpacked (the save
  // then fails with wrSampleDataFailed).
  std::vector<TQPUnpackFailure> UnpackFailures;
};

// Result codes of WriteSoundFont.
constexpr int wrWritten = 0;
constexpr int wrCancelled = -1;
constexpr int wrNothingWritten = 1;
constexpr int wrSampleHeadersFailed = 2;
constexpr int wrSampleDataFailed = 3;
constexpr int wrAbortedAfterSampleData = 4;
constexpr int wrPresetTablesFailed = 5;
constexpr int wrAbortedAfterPhdr = 6;  // 7, 8, 9: after pbag, pmod, pgen
constexpr int wrInstrumentTablesFailed = 10;
constexpr int wrAbortedAfterInst = 11;  // 12, 13, 14, 15: after ibag, imod, igen, shdr
constexpr int wrNotReplaced = 17;
constexpr int wrRenameFailed = 18;
constexpr int wrSnapshotFailed = 19;
constexpr int wrTooMuchData = 20;
constexpr int wrFileTooBig = 21;

// Forgets a "No to All" answer to the backup question (the answer lasts for the rest of the run).
void ResetBackupQuestion();

}  // namespace zelto
