// Generator values as text and typed text back to amounts.
#include "GenText.h"

#include "GenCatalogue.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string_view>

namespace zelto {
namespace {

// snprintf truncates to the buffer, so an over-long result is cut rather than overflowing.
std::string Format(const char* format, double value)
{
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

std::string Format(const char* format, int value)
{
  char text[32];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

// The low byte is the low key and the high byte the high key. Example: 0x7F00 prints as " 0-127".
std::string RangeText(int16_t amount)
{
  const auto a = static_cast<uint16_t>(amount);
  char text[32];
  std::snprintf(text, sizeof text, "%2d-%2d", a & 0xFF, a >> 8);
  return text;
}

// The factor of a time or frequency amount, as the texts compute it: in single precision.
float Factor(int amount)
{
  // The double result is narrowed to float, so displayed times show the single-precision value.
  return static_cast<float>(std::pow(CentFactor, amount));
}

bool IsRangeGen(int gen)
{
  return gen == genKeyRange || gen == genVelRange;
}

std::string_view Trimmed(std::string_view t)
{
  // Every byte up to and including space counts as blank, control characters among them. The
  // unsigned cast keeps bytes of 128 and above from being trimmed.
  while (!t.empty() && static_cast<unsigned char>(t.front()) <= ' ')
    t.remove_prefix(1);
  while (!t.empty() && static_cast<unsigned char>(t.back()) <= ' ')
    t.remove_suffix(1);
  return t;
}

bool ParseWhole(std::string_view t, double& x)
{
  // from_chars does not accept a leading '+', so one is removed here.
  if (!t.empty() && t.front() == '+')
    t.remove_prefix(1);
  if (t.empty())
    return false;
  double v = 0;
  // from_chars ignores the locale and reads only '.' as the decimal point. The whole text must be
  // consumed, and "inf" or "nan" are refused by the isfinite test.
  const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
  if (ec != std::errc() || end != t.data() + t.size() || !std::isfinite(v))
    return false;
  x = v;
  return true;
}

// The whole text as an integer, or the fallback.
int IntegerOr(std::string_view t, int fallback)
{
  t = Trimmed(t);
  if (!t.empty() && t.front() == '+')
    t.remove_prefix(1);
  long long v = 0;
  // Empty text, text that is not a number, trailing characters and values outside long long all
  // give the fallback.
  const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
  if (t.empty() || ec != std::errc() || end != t.data() + t.size())
    return fallback;
  // Clamping to ±1,000,000 keeps the int cast in range; callers clamp again to their own limits.
  return static_cast<int>(std::clamp<long long>(v, -1000000, 1000000));
}

// Rounds to the nearest integer, halves to the even neighbour; nothing when the value is no number
// or too large to be one.
std::optional<int64_t> RoundHalfEven(double v)
{
  // The 1e15 bound keeps the int64 cast well inside range.
  if (!std::isfinite(v) || std::fabs(v) > 1e15)
    return std::nullopt;
  const double f = std::floor(v);
  const double rest = v - f;
  // Examples: 2.5 gives 2; 3.5 gives 4; -2.5 has floor -3 and rest 0.5, and -3 is odd, so it gives
  // -2.
  double r = rest < 0.5 ? f : rest > 0.5 ? f + 1 : (std::fmod(f, 2.0) == 0 ? f : f + 1);
  return static_cast<int64_t>(r);
}

// ln(x) / ln(one cent): the timecents of x seconds, or the cents of a factor x.
double CentsOf(double x)
{
  return std::log(x) / std::log(CentFactor);
}

bool IsTenths(int gen)
{
  // These amounts are stored in tenths of the shown unit, so a typed 25 becomes 250.
  return gen == genPan || gen == genSustainModEnv || IsCentibelGen(gen) || IsPerMilleGen(gen);
}

bool IsWholeTuning(int gen)
{
  return gen == genCoarseTune || gen == genFineTune || gen == genScaleTuning;
}

TAmountEntry Stored(int64_t value)
{
  // Values outside int16 saturate (40000 becomes 32767), then the bit pattern is stored as uint16.
  return {asValue, static_cast<uint16_t>(static_cast<int16_t>(std::clamp<int64_t>(value, INT16_MIN, INT16_MAX)))};
}

uint16_t SingleRange(double x)
{
  const std::optional<int64_t> r = RoundHalfEven(x);
  // A non-number becomes key 0, and keys are held to 0..127. Example: 60.4 gives 0x3C3C, a range
  // of 60 to 60.
  const auto key = static_cast<uint16_t>(std::clamp<int64_t>(r.value_or(0), 0, 127));
  return static_cast<uint16_t>(key | key << 8);
}

TAmountEntry InstrumentNumber(int gen, double x)
{
  if (IsRangeGen(gen))
    return {asValue, SingleRange(x)};
  // Callers have already limited gen to the table, so this index is in range.
  const TGenInfo& info = GenTable[static_cast<size_t>(gen)];
  std::optional<int64_t> r;
  if (gen == genSampleModes) {
    r = RoundHalfEven(x);
    if (!r)
      return {asInvalidNumber, 0};
    // Only modes 0, 1 and 3 are accepted here; any other whole number is reported as a bad sample
    // mode.
    if (*r != 0 && *r != 1 && *r != 3)
      return {asBadSampleMode, 0};
    return {asValue, static_cast<uint16_t>(*r)};
  }
  if (IsTenths(gen))
    r = RoundHalfEven(10 * x);
  else if (IsTimeGen(gen))
    r = x == 0 ? std::optional<int64_t>(info.Min) : RoundHalfEven(CentsOf(x));
  else if (IsWholeTuning(gen))
    r = RoundHalfEven(x);
  else if (IsFrequencyGen(gen))
    r = x == 0 ? std::optional<int64_t>(info.Min) : RoundHalfEven(CentsOf(x / 8.176));
  else
    r = RoundHalfEven(x);
  if (!r)
    return {asInvalidNumber, 0};
  // Below the minimum is raised to it; above the maximum is stored as typed (the synthesizer
  // plays it as the maximum).
  return Stored(std::max<int64_t>(*r, info.Min));
}

TAmountEntry PresetNumber(int gen, double x)
{
  if (IsRangeGen(gen))
    return {asValue, SingleRange(x)};
  std::optional<int64_t> r;
  if (gen == genSampleModes) {
    // The sign of a typed sample mode is dropped, and the result is capped at the uint16 maximum
    // rather than checked against the allowed modes.
    r = RoundHalfEven(std::fabs(x));
    if (!r)
      return {asInvalidNumber, 0};
    return {asValue, static_cast<uint16_t>(std::min<int64_t>(*r, UINT16_MAX))};
  }
  if (IsTenths(gen))
    r = RoundHalfEven(10 * x);
  else if (IsTimeGen(gen) || IsFrequencyGen(gen))
    r = x == 0 ? std::optional<int64_t>(0) : RoundHalfEven(CentsOf(x));
  else
    r = RoundHalfEven(x);
  if (!r)
    return {asInvalidNumber, 0};
  return Stored(*r);
}

TAmountEntry TextToAmount(int gen, const std::string& text, TAmountEntry (*number)(int, double))
{
  // Rejects numbers outside the table before number indexes GenTable.
  if (gen < 0 || gen >= NumGenerators)
    return {asUnreadable, 0};
  const std::string_view t = Trimmed(text);
  // A blank entry is reported as a request to remove the generator, not as an error.
  if (t.empty())
    return {asRemove, 0};
  // Range generators accept "lo-hi" text, which is not a decimal.
  if (IsRangeGen(gen))
    return {asValue, RangeTextToAmount(std::string(t))};
  double x = 0;
  if (!ReadDecimal(std::string(t), x))
    return {asUnreadable, 0};
  return number(gen, x);
}

}  // namespace

bool IsCentibelGen(int gen)
{
  // Amounts in tenths of a decibel; the text functions show and read them divided by ten.
  return gen == genInitialFilterQ || gen == genModLfoToVolume || gen == genUnused1 || gen == genSustainVolEnv ||
         gen == genInitialAttenuation;
}

bool IsPerMilleGen(int gen)
{
  return gen == genChorusEffectsSend || gen == genReverbEffectsSend || gen == genSustainModEnv;
}

bool IsTimeGen(int gen)
{
  switch (gen) {
  case genUnused2: case genUnused3: case genDelayModLFO: case genDelayVibLFO: case genDelayModEnv:
  case genAttackModEnv: case genHoldModEnv: case genDecayModEnv: case genReleaseModEnv: case genDelayVolEnv:
  case genAttackVolEnv: case genHoldVolEnv: case genDecayVolEnv: case genReleaseVolEnv:
    return true;
  default:
    return false;
  }
}

bool IsFrequencyGen(int gen)
{
  return gen == genInitialFilterFc || gen == genFreqModLFO || gen == genFreqVibLFO;
}

std::string GenToStr(int gen, int16_t amount)
{
  // Pan is in tenths, so 250 prints as "  25.0".
  if (gen == genPan)
    return Format("%6.1f", amount / 10.0);
  if (IsRangeGen(gen))
    return RangeText(amount);
  if (gen == genCoarseTune || gen == genFineTune || gen == genScaleTuning || gen == genExclusiveClass)
    return Format("%4d", amount);
  if (IsCentibelGen(gen))
    return Format("%6.1f", amount / 10.0);
  if (IsPerMilleGen(gen)) {
    // Read as unsigned, so a negative amount such as -1 becomes 65535 and prints as "100".
    const auto u = static_cast<uint16_t>(amount);
    if (u == 0)
      return "  0";
    if (u >= 1000)
      return "100";
    return Format("%6.1f", u / 10.0);
  }
  if (IsTimeGen(gen)) {
    // 32767 is shown as "INF" and not converted.
    if (amount == 32767)
      return "INF";
    const double t = Factor(amount);
    // Decimals shrink as the value grows: 0.5 s prints three, 12 s one, and anything from 100 s
    // none.
    return Format(t < 1 ? "%6.3f" : t < 10 ? "%6.2f" : t < 100 ? "%6.1f" : "%6.0f", t);
  }
  if (IsFrequencyGen(gen)) {
    // The product is narrowed to float before printing, as in Factor.
    const double f = static_cast<float>(8.176 * std::pow(CentFactor, amount));
    return Format(gen == genInitialFilterFc ? "%4.0f" : "%4.1f", f);
  }
  if (gen == genModLfoToPitch || gen == genVibLfoToPitch || gen == genModEnvToPitch || gen == genModLfoToFilterFc ||
      gen == genModEnvToFilterFc)
    return Format("%d", amount);
  if (gen == genSampleModes)
    return Format("%4d", static_cast<uint16_t>(amount));
  return Format("%4d", amount);
}

std::string PGenToStr(int gen, int16_t amount)
{
  if (gen == genPan)
    return Format("%6.1f", amount / 10.0);
  if (IsRangeGen(gen))
    return RangeText(amount);
  if (gen == genCoarseTune || gen == genFineTune || gen == genScaleTuning)
    return Format("%4d", amount);
  // Unlike GenToStr, centibels show two decimals here.
  if (IsCentibelGen(gen))
    return Format("%4.2f", amount / 10.0);
  if (IsPerMilleGen(gen)) {
    // Read signed here, so negative per-mille amounts print as negative numbers.
    if (amount == 0)
      return "  0";
    if (amount > 999)
      return "100";
    return Format("%6.1f", amount / 10.0);
  }
  if (IsTimeGen(gen)) {
    if (amount == 32767)
      return "INF";
    return Format("%6.2f", static_cast<double>(Factor(amount)));
  }
  // A preset frequency shows the factor only, without the 8.176 base.
  if (IsFrequencyGen(gen))
    return Format("%4.2f", static_cast<double>(Factor(amount)));
  if (gen == genSampleModes)
    return Format("%4d", static_cast<uint16_t>(amount));
  return Format("%4d", amount);
}

uint16_t RangeTextToAmount(const std::string& text)
{
  const std::string_view t = Trimmed(text);
  // The first '-' separates low and high, so negative keys cannot be typed. A leading dash gives a
  // low key of 0.
  const size_t dash = t.find('-');
  int lo = 0, hi = 0;
  if (dash == std::string_view::npos) {
    // A single number gives a one-key range. Example: "60" gives 60-60.
    lo = hi = IntegerOr(t, 0);
  } else {
    lo = IntegerOr(t.substr(0, dash), 0);
    // A missing high part falls back to 127, so "48-" gives 48-127. The substring keeps at most
    // nine characters after the dash.
    hi = IntegerOr(t.substr(dash + 1, 9), 127);
  }
  lo = std::clamp(lo, 0, 127);
  hi = std::clamp(hi, 0, 127);
  // Reversed input is put in order. Example: "72-60" is stored as 60 | 72 << 8.
  if (lo > hi)
    std::swap(lo, hi);
  return static_cast<uint16_t>(lo | hi << 8);
}

bool ReadDecimal(const std::string& text, double& x)
{
  const std::string_view t = Trimmed(text);
  if (ParseWhole(t, x))
    return true;
  // The other separator: a comma typed where a point is read, or the other way round.
  std::string swapped(t);
  for (char& c : swapped)
    c = c == ',' ? '.' : c == '.' ? ',' : c;
  // The comparison skips a second parse when the text has no separator to swap. Example: "1,5"
  // fails first and then reads as 1.5.
  return swapped != t && ParseWhole(swapped, x);
}

TAmountEntry SplitTextToAmount(int gen, const std::string& text)
{
  return TextToAmount(gen, text, InstrumentNumber);
}

TAmountEntry LayerTextToAmount(int gen, const std::string& text)
{
  return TextToAmount(gen, text, PresetNumber);
}

TAmountEntry MultiEditAmount(int gen, double x, bool presets)
{
  // Non-finite values are rejected here, since they never pass through ReadDecimal.
  if (gen < 0 || gen >= NumGenerators || !std::isfinite(x))
    return {asInvalidNumber, 0};
  return presets ? PresetNumber(gen, x) : InstrumentNumber(gen, x);
}

}  // namespace zelto
