// 16-bit PCM WAV files with a loop as two cue points: what sample exports and definitions files write.
#pragma once

#include <cstdint>
#include <string>

namespace zelto {

// Writes frames of one channel (right == nullptr) or two to a new file put in place of fileName once
// it is complete, with the loop as the sample offsets of two cue points. False, with the system's
// words in reason when it gave any, when nothing was written (the old file, if any, untouched). [ANY]
bool WriteWavWithLoop(const std::string& fileName, const int16_t* left, const int16_t* right, size_t frames,
                      uint32_t rate, uint32_t loopStart, uint32_t loopEnd, std::string* reason = nullptr);

}  // namespace zelto
