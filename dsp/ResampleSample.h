// A sample's frames resampled in the document, with its loop and the splits that play it following.
#pragma once

#include "Sf2Riff.h"

#include <cstddef>

namespace zelto {

// The largest frame count a resampled sample may get (an hour and a half at 48 kHz): a factor that
// would make more, from a rate or key read from a damaged file, is refused rather than tried.
constexpr size_t MaxResampledFrames = size_t{1} << 28;

// Resamples the sample's frames by factor g (more frames above 1) into at most maxFrames frames and
// writes them into the document at once: the sample's cache holds the new frames (marked changed,
// without 24-bit low bytes), its frame count is theirs, its loop points are scaled by g, and the
// address offsets of the splits that play it are scaled as well. False, with nothing changed, when
// the frames cannot be read (a ROM sample, a sample without data) or memory runs out (after saying
// so). [UI]
bool ResampleSampleFrames(TSf2Riff& bank, RSampleData sample, double g, size_t maxFrames);

}  // namespace zelto
