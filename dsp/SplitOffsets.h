// Keeps the splits that play a sample on the same audio when the sample's frames move or are rescaled.
#pragma once

#include "Sf2Riff.h"

#include <cstdint>
#include <functional>

namespace zelto {

// A sample's four points that the address offsets count from: its start (0), its end (the frame
// count) and its loop.
struct TSamplePoints {
  int64_t Start = 0;
  int64_t End = 0;
  int64_t Startloop = 0;
  int64_t Endloop = 0;
};
TSamplePoints PointsOf(const RSampleData0bj& sample);

// Which of the four address offsets (fine plus 32768 x coarse) a move applies to.
enum TOffsetKinds : unsigned { okStart = 1, okEnd = 2, okStartloop = 4, okEndloop = 8, okAll = 15 };

// Moves the address offsets of every split that plays the sample: each non-zero offset's absolute
// address (the sample's old point plus the offset) is mapped to where that audio now lies, and the
// offset is counted again from the sample's new point. Offsets a split takes from its instrument's
// global split become the split's own (the global split also serves splits of other samples).
// Returns the number of splits changed; their instruments are marked changed. [UI]
int MoveSplitOffsets(TSf2Riff& bank, RSampleData sample, const TSamplePoints& before, const TSamplePoints& after,
                     unsigned kinds, const std::function<int64_t(int64_t)>& map);

// The sample's frames were resampled by factor g: every address a split plays is scaled the same. [UI]
int ScaleSplitOffsets(TSf2Riff& bank, RSampleData sample, const TSamplePoints& before, const TSamplePoints& after,
                      double g);

}  // namespace zelto
