// Bandlimited interpolation after J. O. Smith: every output point is a sum of input points weighted by
// a windowed-sinc filter, read from a table at the output point's distance to each input point.
#include "Resampler.h"

#include "SynthTables.h"

#include <algorithm>
#include <cmath>

namespace zelto {
namespace {

constexpr int PhaseBits = 15;                  // a table position: 8 bits of entry, 7 of interpolation
constexpr int InterpBits = 7;
constexpr int32_t PhaseMask = (1 << PhaseBits) - 1;
constexpr int32_t InterpMask = (1 << InterpBits) - 1;
constexpr int32_t WingEnd = BlWingLength << InterpBits;  // table end as a position
constexpr int TimeFractionBits = 32;

// One wing of the sum: input points from xp stepping by inc (at most 'count' of them), table
// positions from start stepping by step while within the wing. Each coefficient is interpolated
// between two table entries and kept with its 7 interpolation bits (times 128), and the products are
// summed exactly: the sum is the filter's output times 2^21, rounded once at the end.
inline int64_t Wing(const TSynthTables& t, const int16_t* xp, ptrdiff_t inc, size_t count, int32_t start, int32_t step)
{
  if (start >= WingEnd)
    return 0;
  const auto taps = std::min<size_t>(count, static_cast<size_t>((WingEnd - 1 - start) / step) + 1);
  int64_t v = 0;
  int32_t h = start;
  for (size_t k = 0; k < taps; ++k, h += step, xp += inc) {
    const auto entry = static_cast<size_t>(h >> InterpBits);
    const int32_t coefficient = t.BlImpulse[entry] * (1 << InterpBits) + (h & InterpMask) * t.BlImpulseDiff[entry];
    v += static_cast<int64_t>(coefficient) * *xp;
  }
  return v;
}

}  // namespace

std::vector<int16_t> ResampleBandLimited(const int16_t* x, size_t n, double g, size_t maxFrames)
{
  std::vector<int16_t> out;
  if (!x || n == 0 || maxFrames == 0 || !(g > 0) || !std::isfinite(g))
    return out;
  const TSynthTables& t = SynthTables();
  // Input points per output point in 32 fraction bits: the filter phase takes the top 15 of them, and
  // the time does not drift from the exact ratio over long samples (loop points are scaled exactly).
  const double step = std::ldexp(1.0, TimeFractionBits) / g;
  if (!(step < 0x1p62))
    return out;
  const auto dt = static_cast<uint64_t>(std::llround(step));
  const bool down = g < 1;
  // Below unity the filter is stretched to the new Nyquist frequency, and its gain lowered as much.
  const int32_t dhb = down ? std::max(1, static_cast<int32_t>(std::lround(g * (1 << PhaseBits)))) : 0;
  const int64_t scale = down ? std::llround(g * t.BlScale) : t.BlScale;
  const size_t upper = std::min(maxFrames, static_cast<size_t>(std::min<double>(std::ceil((n - 1) * g) + 2, 4e18)));
  out.reserve(upper);
  out.push_back(x[0]);
  uint64_t time = 0;
  for (size_t i = 1; i < maxFrames; ++i) {
    time += dt;
    const uint64_t center = time >> TimeFractionBits;
    if (center + 1 >= n)
      break;
    const auto phase = static_cast<int32_t>((time >> (TimeFractionBits - PhaseBits)) & PhaseMask);
    const int32_t phaseRight = (-phase) & PhaseMask;
    const int16_t* xp = x + center;
    const size_t leftCount = center + 1, rightCount = n - center - 1;
    int64_t v = 0;
    if (!down) {
      constexpr int32_t unit = BlPhasesPerZero << InterpBits;  // one input point in table positions
      v = Wing(t, xp, -1, leftCount, phase, unit);
      v += Wing(t, xp + 1, 1, rightCount, phaseRight == 0 ? unit : phaseRight, unit);
    } else {
      v = Wing(t, xp, -1, leftCount, static_cast<int32_t>((static_cast<int64_t>(phase) * dhb) >> PhaseBits), dhb);
      const int32_t startRight =
          phaseRight == 0 ? dhb : static_cast<int32_t>((static_cast<int64_t>(phaseRight) * dhb) >> PhaseBits);
      v += Wing(t, xp + 1, 1, rightCount, startRight, dhb);
    }
    // The sum is 2^21 times the filtered value and the scale 2^15 times the gain: 36 bits to shed.
    const int64_t y = (v * scale + (int64_t{1} << 35)) >> 36;
    out.push_back(static_cast<int16_t>(std::clamp<int64_t>(y, -32768, 32767)));
  }
  return out;
}

}  // namespace zelto
