// Packing one sample for the compressed container: the search for the lowest bit rate whose error
// stays below the quality's limit.
//
// The packer reports the squared error of what it packed, so the search needs no unpacking: it starts
// from an estimate taken from the sample itself, then moves the rate along the error curve (log2 of the
// error falls roughly in a straight line with the rate) until the error lies just below the limit. The
// block it keeps is unpacked once, because a promised error must be measured on the points a reader
// gets; where that differs from the packer's account, the search climbs on measured errors instead.
#include "ByteOrder.h"
#include "Lookup3.h"
#include "Sfqp.h"
#include "Trace.h"
#include "UnpackQPdata.h"
#include "Wav_pack.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace zelto {
namespace {

// Bit rates are handled as the packer takes them: in 1/256 bit per point.
constexpr int32_t RateUnit = 256;
constexpr int32_t MinRate = 2 * RateUnit, MaxRate = 16 * RateUnit;
// The rates tried are multiples of 1/16 bit: finer steps change the error less than the estimates err.
constexpr int32_t RateStep = RateUnit / 16;
// Packing mode of every block: high rather than very high quality, which packs and unpacks about a
// third slower for streams about 1 % smaller at the same error.
constexpr int32_t PackMode = qcHigh;
// Points of at most this magnitude do not count in the error.
constexpr int QuietMagnitude = 50;
// A rate whose error lies in [AcceptFrom × limit, limit) is kept: a lower one would save about a third
// of a bit at most. So is a rate that met the limit when one at most a quarter bit lower did not.
// Further attempts aim at Aim × limit.
constexpr double AcceptFrom = 0.5, Aim = 0.75;
constexpr int32_t CloseEnough = RateUnit / 4;
// How fast log2 of the error falls per bit of rate until two attempts have measured it: by 2 from the
// quantiser alone (a fourth of the error per bit), faster as quiet stretches become lossless.
constexpr double Slope = 2.6;
// Attempts of the search before the last one, which (when nothing met the limit) packs at 16 bits.
constexpr int MaxAttempts = 6;

std::vector<uint8_t> RawBytes(std::span<const int16_t> points)
{
  std::vector<uint8_t> bytes(points.size() * 2);
  for (size_t i = 0; i < points.size(); ++i)
    StoreLE16(bytes.data() + 2 * i, static_cast<uint16_t>(points[i]));
  return bytes;
}

bool Loud(int16_t v)
{
  return std::abs(static_cast<int>(v)) > QuietMagnitude;
}

// The mean squared error over the points whose original magnitude is above 50; NaN when there are none.
float MeanError(std::span<const int16_t> original, const std::vector<int16_t>& unpacked)
{
  int64_t sum = 0;
  int64_t count = 0;
  for (size_t i = 0; i < original.size(); ++i) {
    if (!Loud(original[i]))
      continue;
    const int64_t d = static_cast<int64_t>(i < unpacked.size() ? unpacked[i] : 0) - original[i];
    sum += d * d;
    ++count;
  }
  if (count == 0)
    return std::numeric_limits<float>::quiet_NaN();
  return static_cast<float>(static_cast<double>(sum) / static_cast<double>(count));
}

int32_t ClampRate(double rate)
{
  const double steps = std::ceil(rate * RateUnit / RateStep - 1e-9);
  return std::clamp(static_cast<int32_t>(steps) * RateStep, MinRate, MaxRate);
}

// The first rate to try: from how unpredictable the sample is where it is loud. The mean of a running
// power of its second difference stands in for the packer's residual; the constants come from fitting
// the rates the search ends at on real banks (half of them land within half a bit of the estimate).
int32_t FirstRate(std::span<const int16_t> points, size_t loud, double limit)
{
  double level = 0, sum = 0;
  for (size_t i = 2; i < points.size(); ++i) {
    const double d = static_cast<double>(points[i]) - 2.0 * points[i - 1] + points[i - 2];
    level += (d * d - level) / 16;
    if (Loud(points[i]))
      sum += level;
  }
  const double power = sum / static_cast<double>(loud);
  if (!(power > 0))
    return MinRate;
  return ClampRate(0.34 + 0.755 * 0.5 * std::log2(power / limit));
}

struct TAttempt {
  int32_t Rate = 0;
  double Error = 0;   // mean squared error over the loud points, as the packer reckons it
  bool Pays = false;  // the stream is at most 90 % of the raw points
  std::vector<uint8_t> Bytes;
};

// The next rate to try, from the attempts that met the limit (the lowest, met) and that did not (the
// highest, missed); nullopt when there is nothing left worth trying.
std::optional<int32_t> NextRate(const std::optional<TAttempt>& met, const std::optional<TAttempt>& missed,
                                const TAttempt& last, double slope, double limit)
{
  const double target = std::log2(limit * Aim);
  if (met && missed) {
    if (met->Rate - missed->Rate <= CloseEnough)
      return std::nullopt;
    // Between the two: where the straight line through them meets the target.
    const double a = std::log2(std::max(missed->Error, 1e-9)), b = std::log2(std::max(met->Error, 1e-9));
    const double t = a > b ? std::clamp((a - target) / (a - b), 0.0, 1.0) : 0.5;
    const int32_t rate = ClampRate((missed->Rate + t * (met->Rate - missed->Rate)) / static_cast<double>(RateUnit));
    return std::clamp(rate, missed->Rate + RateStep, met->Rate - RateStep);
  }
  const double error = std::max(last.Error, 1e-9);
  const int32_t rate = ClampRate(last.Rate / static_cast<double>(RateUnit) + (std::log2(error) - target) / slope);
  if (met && rate >= met->Rate)
    return std::nullopt;
  if (missed && rate <= missed->Rate)
    return missed->Rate < MaxRate ? std::optional<int32_t>(missed->Rate + RateStep) : std::nullopt;
  return rate;
}

}  // namespace

TQPBlock DoCompess(std::span<const int16_t> points, uint32_t sampleRate, std::string_view name, double errorLimit)
{
  TQPBlock block;
  const size_t loud = static_cast<size_t>(std::count_if(points.begin(), points.end(), Loud));
  const double rawSize = 2.0 * static_cast<double>(points.size());

  // Packs at a rate; false when the packer failed.
  auto pack = [&](int32_t rate, TAttempt& attempt) {
    TQPPacked packed = QPPackMono(points, sampleRate, rate, PackMode | qcCalcNoise);
    if (!packed.Ok) {
      Info_2("packing failed: " + packed.Error + " SName=" + std::string(name));
      return false;
    }
    attempt.Rate = rate;
    attempt.Error = loud > 0 ? packed.SquaredError / static_cast<double>(loud) : 0;
    attempt.Pays = static_cast<double>(packed.Bytes.size()) <= 0.9 * rawSize;
    attempt.Bytes = std::move(packed.Bytes);
    return true;
  };
  auto stored = [&](TAttempt&& kept, float error) {
    block.Bytes = std::move(kept.Bytes);
    block.Packed = true;
    block.Level = kept.Rate / static_cast<double>(RateUnit);
    block.Error = error;
    if (std::isnan(error) || error > 100 || kept.Rate == MaxRate)
      return block;
    block.Check = hashlittle(block.Bytes.data(), block.Bytes.size(), 0);
    block.Counted = true;
    return block;
  };
  auto raw = [&](bool tooBig) {
    if (tooBig)
      Info_2("not compressing as totbcount>0.9*datasize, datasize=" + std::to_string(points.size() * 2) +
             " SName=" + std::string(name));
    block.Bytes = RawBytes(points);
    return block;
  };

  TAttempt attempt;
  if (loud == 0) {
    // No error to go by: no rate can promise anything, the block is packed at the most bits.
    if (!pack(MaxRate, attempt))
      return raw(false);
    if (!attempt.Pays)
      return raw(true);
    return stored(std::move(attempt), std::numeric_limits<float>::quiet_NaN());
  }

  // The lowest rate that met the limit and the highest that did not. A stream that does not pay
  // bounds the search from above like one that met the limit; when the lowest rate that meets the
  // limit does not pay, nor does any other that does, and the sample is stored raw.
  std::optional<TAttempt> met, missed;
  double slope = Slope;
  std::optional<int32_t> rate = FirstRate(points, loud, errorLimit);
  for (int n = 1; rate; ++n) {
    if (!pack(*rate, attempt))
      return raw(false);
    const bool meets = attempt.Error < errorLimit;
    if (!meets && !attempt.Pays)
      return raw(true);
    if (meets && (attempt.Error >= AcceptFrom * errorLimit || attempt.Rate == MinRate)) {
      met = std::move(attempt);
      break;
    }
    // Two attempts on the same side of the limit tell how steep the curve is there.
    std::optional<TAttempt>& side = meets ? met : missed;
    if (side && side->Error > 0 && attempt.Error > 0 && side->Rate != attempt.Rate)
      slope = std::clamp(std::abs(std::log2(side->Error / attempt.Error) * RateUnit / (attempt.Rate - side->Rate)),
                         1.0, 8.0);
    side = std::move(attempt);
    rate = NextRate(met, missed, *side, slope, errorLimit);
    if (n > MaxAttempts)
      break;
    if (n == MaxAttempts && rate)
      rate = met ? std::nullopt : std::optional<int32_t>(MaxRate);  // one last try at the most bits
  }
  if (met && !met->Pays)
    return raw(true);
  if (!met) {
    // Not even 16 bits per point met the limit: the block of the highest rate tried is kept.
    std::vector<int16_t> unpacked;
    DecompressQP(missed->Bytes, unpacked, points.size());
    const float error = MeanError(points, unpacked);
    return stored(std::move(*missed), error);
  }

  // The points a reader gets must meet the limit. They nearly always are what the packer reconstructed;
  // where they are not, climb half a bit at a time on measured errors.
  for (;;) {
    std::vector<int16_t> unpacked;
    DecompressQP(met->Bytes, unpacked, points.size());
    const float error = MeanError(points, unpacked);
    if (error < errorLimit || met->Rate == MaxRate)
      return stored(std::move(*met), error);
    Info_2("unpacked error " + std::to_string(error) + " above the packer's " + std::to_string(met->Error) +
           " SName=" + std::string(name));
    if (!pack(std::min(MaxRate, met->Rate + RateUnit / 2), attempt))
      return raw(false);
    if (!attempt.Pays)
      return raw(true);
    met = std::move(attempt);
  }
}

}  // namespace zelto
