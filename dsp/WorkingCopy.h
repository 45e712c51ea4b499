// A sample's working copy: the frames and header the wave view's tools change before the document does.
#pragma once

#include "Sf2Riff.h"

#include <cstdint>
#include <memory>

namespace zelto {

struct TSampleWorkingCopy {
  TWaveArr Wave;                          // the working frames; empty until a tool makes them
  std::unique_ptr<RSampleData0bj> Header;  // the working header (frame count, loop, key, ...)
  // Silence put before the first frame since the copy was made; negative: frames cut from the start.
  int64_t FramesAddedAtStart = 0;

  // True when the working frames are as many as the working header says.
  bool HoldsFrames() const { return Header && Wave.size() == Header->NumSamples && !Wave.empty(); }
};

// A working copy of the sample's header, without working frames. [UI]
TSampleWorkingCopy MakeWorkingCopy(const RSampleData0bj& sample);

// The frames a tool starts from: the working frames when they match the working header, else the
// document's (loaded when needed; empty when they cannot be read). [UI]
const TWaveArr* SourceFrames(TSf2Riff& bank, RSampleData sample, const TSampleWorkingCopy& copy);

// Writes the working copy into the document: its frames (when it holds them; a shorter frame count
// cuts the document's frames), frame count, loop, root key and correction. Splits that start inside
// the audio are moved past silence added before the first frame, so that they still start at the same
// sound; when frames were cut from the start, every address offset follows the audio. False when the frames the copy needs cannot be read. [UI]
bool CommitWorkingCopy(TSf2Riff& bank, RSampleData sample, TSampleWorkingCopy& copy);

}  // namespace zelto
