// Band-limited resampling of 16-bit points by a factor, with the synthesizer's windowed-sinc filter.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace zelto {

// Resamples n input points by factor g (output points per input point; g > 1 makes more points)
// into at most maxFrames points. Output point 0 is the first input point; the output ends where the
// filter's centre reaches the last input point, so it holds about (n - 1) * g + 1 points. The filter
// is scaled for unity gain in both directions; below g = 1 its cut-off follows the new Nyquist
// frequency. Empty for no input, a factor that is not positive or finite, or maxFrames 0. [ANY]
std::vector<int16_t> ResampleBandLimited(const int16_t* x, size_t n, double g, size_t maxFrames);

}  // namespace zelto
