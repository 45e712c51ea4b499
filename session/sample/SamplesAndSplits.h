// "Samples and Splits": the samples of an instrument's splits with their roots and ranges, as a grid and
// as a CSV file.
#pragma once

#include "Sf2Riff.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace zelto {

class TEditorSession;

struct TSamplesAndSplitsRequest {
  static constexpr std::array<const char*, 5> Titles = {"Nr", "Sample", "Root", "Key range", "Vel range"};
  static constexpr const char* Note = "Root key * = split override";
  std::vector<std::array<std::string, 5>> Rows;
  // "Save as CSV file": asks for the file (proposing the bank's name, "-", the instrument's) and writes
  // it; false when cancelled or not written (the error was shown).
  std::function<bool()> SaveCsv;
};

// One row per split with a sample (the global split aside): number, sample, root ("64*" for a split's
// override), "lo-hi / C3-G8" and "lo-hi" (0-127 where not set).
std::vector<std::array<std::string, 5>> SamplesAndSplitsRows(RInstData inst);
// The CSV file: per split "name," (cut to 31 characters together), "root,", "lo-hi," and the velocity
// range only when the split has one.
std::string SamplesAndSplitsCsv(RInstData inst);

// The current instrument's report through the UI. [UI]
void ShowSamplesAndSplits(TEditorSession& session);

}  // namespace zelto
