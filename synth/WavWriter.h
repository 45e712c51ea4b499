// The program's writer (and test reader) of 16-bit stereo WAV files.
#pragma once

#include "FileWriter.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace zelto {

// The 44 bytes of a 16-bit stereo PCM WAV header for dataSize bytes of frames. [ANY]
std::array<uint8_t, 44> WavHeader16Stereo(uint32_t rate, uint32_t dataSize);

// A 16-bit stereo WAV file written as its frames come: the header first, its sizes set when it is
// finished. The file is written beside the target and put in place when complete. [UI][SONG]
class TWavFileWriter {
public:
  explicit TWavFileWriter(uint32_t rate) : FRate(rate) {}

  // Creates the new file and writes the header; false (Reason() says why) when it cannot.
  bool Open(const std::string& fileName);
  // False once a write failed or the data outgrew what a WAV file can describe.
  bool Write(const int16_t* interleaved, size_t frames);
  // Sets the sizes and puts the file in place; false (the target untouched, the new file removed)
  // on any error.
  bool Finish();
  // Removes the unfinished file.
  void Abandon() noexcept { FFile.Discard(); }
  uint32_t DataSize() const { return FDataSize; }
  std::string Reason() const { return FFile.Reason(); }

private:
  uint32_t FRate;
  TFileBeside FFile;
  uint32_t FDataSize = 0;
  bool FOpen = false, FFailed = false;
};

// Writes a whole file at once, as TWavFileWriter does; false (the old file untouched) on any error.
// [UI][SONG]
bool WriteWav16Stereo(const std::string& fileName, const int16_t* interleaved, size_t frames, uint32_t rate);

// Reads back a 16-bit stereo PCM WAV file written by the writer above (tests, golden files); false
// when the file is not one. [ANY]
bool ReadWav16Stereo(const std::string& fileName, std::vector<int16_t>& interleaved, uint32_t& rate);

}  // namespace zelto
