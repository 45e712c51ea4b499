// A small writer of 16-bit stereo WAV files.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zelto {

// The bytes of a 16-bit PCM stereo WAV file holding the interleaved frames. [ANY]
std::vector<uint8_t> MakeWav16Stereo(const int16_t* interleaved, size_t frames, uint32_t rate);

// Writes the file through a new file beside it that replaces the target when complete; false (the
// old file untouched) on any error. [UI][SONG]
bool WriteWav16Stereo(const std::string& fileName, const int16_t* interleaved, size_t frames, uint32_t rate);

// Reads back a 16-bit stereo PCM WAV file written by the writer above (tests, golden files); false
// when the file is not one. [ANY]
bool ReadWav16Stereo(const std::string& fileName, std::vector<int16_t>& interleaved, uint32_t& rate);

}  // namespace zelto
