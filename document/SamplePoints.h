// A sample's 16-bit points from whatever holds them, the compressed container's blocks included.
#pragma once

#include "Sf2Riff.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zelto {

// Copies the sample's NumSamples points into points, leaving the bank's caches as they are. False,
// with the reason when one is known, when they cannot be read (a ROM sample has none). [UI]
bool ReadSamplePoints(TSf2Riff& bank, RSampleData sample, std::vector<int16_t>& points, std::string* reason = nullptr);

}  // namespace zelto
