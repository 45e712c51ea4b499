// Writing a bank as a definitions file, optionally with every sample as a mono WAV file.
#pragma once

#include "Sf2Riff.h"

#include <string>
#include <vector>

namespace zelto {

struct TDefsWriteOptions {
  bool SaveSamples = false;
  // Where the WAV files go (and what the "Search paths:" line names); empty: a folder beside the
  // file named as the file without its extension.
  std::string SampleFolder;
};

struct TDefsWriteResult {
  bool Written = false;
  int WavFiles = 0;            // samples written as WAV files
  int SamplesPassedOver = 0;   // ROM samples, samples without points or whose data could not be read or written
  int ModulatorsLeftOut = 0;   // the format carries no modulators
  int GeneratorsLeftOut = 0;   // values of generators the format has no keyword for
  int ZonesLeftOut = 0;        // splits without sample and layers without instrument (they never sound)
};

// The file's lines; searchPath is what the "Search paths:" line names. [ANY]
std::vector<std::string> DefinitionsLines(const TSf2Riff& bank, const std::string& searchPath,
                                          TDefsWriteResult* counts = nullptr);

// Writes the definitions file (UTF-8, CR LF line ends) in place of fileName once it is complete, after
// the WAV files when asked for. Problems are shown through UI(). [UI]
TDefsWriteResult WriteDefinitionsFile(TSf2Riff& bank, const std::string& fileName, const TDefsWriteOptions& options = {});

// The name a sample's WAV file gets: its index with at least four digits ("0007.wav"). [ANY]
std::string DefinitionsWavName(const RSampleData0bj& sample);

}  // namespace zelto
