// Conversion of audio-file frames to the 16-bit points the program works with.
#pragma once

#include <cstddef>
#include <cstdint>

namespace zelto {

// Converts count frames of an audio file to 16-bit values, taking the first channel found at each
// frame position: 8-bit unsigned, 16-, 24- and 32-bit signed (their upper 16 bits), 32-bit float
// (format 3), mono or stereo.
// False for a frame layout the program does not read.
bool ConvertFramesTo16(const uint8_t* frames, size_t count, uint16_t smplSize, uint16_t format, bool stereo,
                       int16_t* out);

}  // namespace zelto
