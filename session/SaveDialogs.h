// The dialogs of the save workflows and exports, as request structs: the session fills what a dialog
// shows, the dialog (a window, or a test's script) fills in the choice.
#pragma once

#include "SnapshotNames.h"

#include <string>

namespace zelto {

// "Save QuikPacked": what to clean in the bank before it is written compressed. A box that is
// checked and disabled names a tool that has run on this bank already.
struct TQuikPackRequest {
  struct TOption {
    bool Checked = false;
    bool Enabled = true;
  };
  TOption Duplicates;  // "Find and remove duplicate samples"
  TOption Purge;       // "Remove unused items (Samples and Instruments)"
  TOption Links;       // "Fix Left/Right links for stereo samples"
  TOption To44100;     // "Convert all samples to 44100 Hz"
  int Compression = 0;  // "High" (0) or "Medium" (1); shown, not chosen
};

// "Snapshot files for SoundFont": the list of a bank's snapshots. Delete acts on Choice while the
// dialog is open; "Read" answers true with the chosen entry selected in Choice.
struct TSnapshotFilesRequest {
  std::string Caption;  // "Snapshot files for SoundFont: " + the bank's file name
  std::string Text;     // "All Snapshot files this file:" or the newer-snapshots question
  TSnapshotChoice Choice{{}};
};

// "Save Definitions file": the file and whether the samples go beside it as WAV files.
struct TDefsSaveRequest {
  std::string FileName;  // in: proposed; out: chosen
  bool SaveSamples = false;
};

}  // namespace zelto
