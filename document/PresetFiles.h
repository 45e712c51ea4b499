// Save Presets as files: each preset of a bank as a small bank of its own, written on a worker
// thread from a frozen copy of the bank.
#pragma once

#include "Sf2Riff.h"

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace zelto {

// A preset name fit for a file name: \ / * ? " < > | : become "_". [ANY]
std::string CleanPresetFileName(std::string_view name);

// "<folder>/BBB-PPP-name.sf2". [ANY]
std::string PresetFilePath(const std::string& folder, const RPresetDataObj& preset);

// A copy of the bank that another thread may read while the bank itself goes on being used and
// changed: INFO, samples, instruments and presets, and a handle of its own on the bank's file. Points
// that only memory (or a compressed block) holds are copied. [UI]
std::unique_ptr<TSf2Riff> FrozenCopy(TSf2Riff& bank);

// Builds a new bank with the bank's INFO, the preset, and copies of its instruments and samples, and
// writes it to fileName. The writer's result code (wrWritten on success). [ANY thread that owns bank]
int WritePresetFile(TSf2Riff& bank, RPresetData preset, const std::string& fileName);

// The result code reported for a preset whose writing threw.
constexpr int pfException = -100;

// What the export says after each preset.
struct TPresetFileReport {
  size_t Position = 0;  // in the list of presets
  std::string File;
  int Code = 0;         // wrWritten, a writer's failure code, or pfException
  int Saved = 0;        // so far
  int Failed = 0;
};

struct TPresetFilesResult {
  int Saved = 0;
  int Failed = 0;
  bool Stopped = false;  // stop was set before the last preset
};

// Writes the presets given (positions in bank.AllPresets) one after another into folder, calling
// report after each (on this thread) and checking stop before the next. [ANY thread that owns bank]
TPresetFilesResult SavePresetsAsFiles(TSf2Riff& bank, const std::vector<size_t>& presets, const std::string& folder,
                                      const std::function<void(const TPresetFileReport&)>& report = {},
                                      const std::atomic<bool>* stop = nullptr);

// "Processing " + the number of presets done. [ANY]
std::string PresetFilesProgressText(const TPresetFileReport& report);
// "Done processing - saved %d preset(s)", followed by the number that failed when any did. [ANY]
std::string PresetFilesDoneText(const TPresetFilesResult& result);
// "Oops! An exception occured. Cannot perform action" [ANY]
const char* PresetFilesExceptionText();

}  // namespace zelto
