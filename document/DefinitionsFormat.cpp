// Keywords, value conversions and ranges of definitions files.
#include "DefinitionsFormat.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>
#include <string_view>
#include <unordered_map>

namespace zelto {

// The rows are in the order the writer emits them, and FindDefKeyword returns indices into this
// array. Gen is the generator number a row sets, and Conversion chooses how its text becomes an
// amount.
const std::array<TDefKeyword, NumDefKeywords> DefKeywords = {{
    {"Key Range", 43, dcRange},
    {"Vel Range", 44, dcRange},
    {"Pan", 17, dcTenths},
    {"Attenuation", 48, dcTenths},
    {"Sample Mode", 54, dcMode},
    {"Mod LFO to Pitch", 5, dcPlain},
    {"Vib LFO to Pitch", 6, dcPlain},
    {"Mod Env to Pitch", 7, dcPlain},
    {"Filter Frequency", 8, dcFrequency},
    {"Filter Resonance", 9, dcTenths},
    {"Mod LFO to Filter Fc", 10, dcPlain},
    {"Mod Env to Filter Fc", 11, dcPlain},
    {"Mod LFO to Volume", 13, dcTenths},
    {"Mod LFO Delay", 21, dcTime},
    {"Mod LFO Freq", 22, dcFrequency},
    {"Vib LFO Delay", 23, dcTime},
    {"Vib LFO Freq", 24, dcFrequency},
    {"Mod Env Delay", 25, dcTime},
    {"Mod Env Attack", 26, dcTime},
    {"Mod Env Hold", 27, dcTime},
    {"Mod Env Decay", 28, dcTime},
    {"Mod Env Sustain", 29, dcTenths},
    {"Mod Env Release", 30, dcTime},
    {"Key to Mod Env Hold", 31, dcPlain},
    {"Key to Mod Env Decay", 32, dcPlain},
    {"Vol Env Delay", 33, dcTime},
    {"Vol Env Attack", 34, dcTime},
    {"Vol Env Hold", 35, dcTime},
    {"Vol Env Decay", 36, dcTime},
    {"Vol Env Sustain", 37, dcTenths},
    {"Vol Env Release", 38, dcTime},
    {"Key to Vol Env Hold", 39, dcPlain},
    {"Key to Vol Env Decay", 40, dcPlain},
    {"Coarse tune", 51, dcPlain},
    {"Fine tune", 52, dcPlain},
    {"Scale Tuning", 56, dcPlain},
    {"Exclusive Class", 57, dcPlain},
    {"Root Key", 58, dcPlain},
    {"Chorus Send", 15, dcTenths},
    {"Reverb Send", 16, dcTenths},
    {"startAddrsOffset", 0, dcPlain},
    {"endAddrsOffset", 1, dcPlain},
    {"startloopAddrsOffset", 2, dcPlain},
    {"endloopAddrsOffset", 3, dcPlain},
    {"startloopAddrsCoarseOffset", 45, dcPlain},
    {"endloopAddrsCoarseOffset", 50, dcPlain},
    {"startAddrsCoarseOffset", 4, dcPlain},
    {"endAddrsCoarseOffset", 12, dcPlain},
}};

namespace {

// One cent (one timecent) as the format has always computed it.
constexpr double DefCent = 1.000577789;
// An instrument's frequency amount counts cents above this frequency, so 8.176 Hz gives 0.
constexpr double LowestFrequency = 8.176;  // absolute cents 0

// Gives the logarithm of x to base DefCent, which is the number of cent steps from 1 to x; for
// example, x = 2 gives about 1200.
double CentsOf(double x)
{
  return std::log(x) / std::log(DefCent);
}

// Rounds halves to the even neighbour and keeps the result within an amount's 16 bits; nothing when
// the value is no number or far beyond any amount.
std::optional<int> RoundToAmount(double v)
{
  if (!std::isfinite(v) || std::fabs(v) > 1e15)
    return std::nullopt;
  const double f = std::floor(v);
  const double rest = v - f;
  // Rounds half to even: 2.5 gives 2, 3.5 gives 4 and 2.6 gives 3. For -2.5, f is -3 and fmod(-3,
  // 2) is -1, not 0, so the result is -2.
  const double r = rest < 0.5 ? f : rest > 0.5 ? f + 1 : (std::fmod(f, 2.0) == 0 ? f : f + 1);
  // Clamping before the cast keeps the result within the 16-bit amount range.
  return static_cast<int>(std::clamp(r, -32768.0, 32767.0));
}

// The amount x stands for; nothing when it cannot be converted.
std::optional<int> Convert(TDefConversion conversion, double x, bool presetBlock)
{
  // For dcTenths, 12.34 becomes 123. For dcFrequency in an instrument, 16.352 Hz becomes about
  // 1200, and in a preset a factor of 2 becomes about 1200. Ranges, modes and plain values are
  // rounded as they are.
  switch (conversion) {
  case dcTenths: return RoundToAmount(10 * x);
  case dcTime:
    if (x < 0)
      return std::nullopt;
    // A time of zero gives amount 0 directly, since the logarithm of zero has no value.
    return x == 0 ? 0 : RoundToAmount(CentsOf(x));
  case dcFrequency:
    if (x < 0)
      return std::nullopt;
    if (x == 0)
      return 0;
    return RoundToAmount(presetBlock ? CentsOf(x) : CentsOf(x / LowestFrequency));
  default: return RoundToAmount(x);
  }
}

// from_chars does not take a leading '+', so one is dropped unless a '-' follows, which means
// "+-1" still fails. stop is set to where parsing ended even on failure, because ReadDefNumber
// uses it to retry.
bool ParseWhole(std::string_view t, double& x, const char** stop)
{
  if (t.size() > 1 && t.front() == '+' && t[1] != '-')
    t.remove_prefix(1);
  double v = 0;
  const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
  *stop = end;
  // Trailing characters fail the parse, as do an out-of-range value and a non-finite one.
  if (t.empty() || ec != std::errc() || end != t.data() + t.size() || !std::isfinite(v))
    return false;
  x = v;
  return true;
}

}  // namespace

int FindDefKeyword(std::string_view keyword)
{
  // Built once on first use; its keys view the static keyword texts, which live for the whole run.
  static const std::unordered_map<std::string_view, int> rows = [] {
    std::unordered_map<std::string_view, int> m;
    for (size_t i = 0; i < DefKeywords.size(); ++i)
      m.emplace(DefKeywords[i].Text, static_cast<int>(i));
    return m;
  }();
  const auto it = rows.find(keyword);
  return it == rows.end() ? -1 : it->second;
}

std::string_view TrimBlanks(std::string_view text)
{
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
    text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
    text.remove_suffix(1);
  return text;
}

// "a,,b" gives three fields and "a," gives two, the last one empty; an empty line gives none.
std::vector<std::string> SplitFields(std::string_view line, char delimiter)
{
  std::vector<std::string> fields;
  if (line.empty())
    return fields;
  size_t start = 0;
  for (;;) {
    const size_t at = line.find(delimiter, start);
    if (at == std::string_view::npos) {
      fields.emplace_back(line.substr(start));
      return fields;
    }
    fields.emplace_back(line.substr(start, at - start));
    start = at + 1;
  }
}

// "1,5" stops at the comma, which becomes '.', and "1.5" then reads. "1.2.3" stops at the second
// '.', which becomes ',', and "1.2,3" fails again.
bool ReadDefNumber(std::string_view text, double& x)
{
  const std::string_view t = TrimBlanks(text);
  const char* stop = nullptr;
  if (ParseWhole(t, x, &stop))
    return true;
  // The retry happens only when parsing stopped at a '.' or ',' inside the text; a stop at the end
  // means the number itself was out of range.
  if (stop == nullptr || stop == t.data() + t.size() || (*stop != '.' && *stop != ','))
    return false;
  std::string swapped(t);
  // The stop offset is taken from t, because the copy has the same layout.
  char& c = swapped[static_cast<size_t>(stop - t.data())];
  c = c == '.' ? ',' : '.';
  return ParseWhole(swapped, x, &stop);
}

// Does no trimming, so its callers trim first; "+5" reads, and " 5" fails.
bool ReadDefInteger(std::string_view text, long& value)
{
  if (text.size() > 1 && text.front() == '+' && text[1] != '-')
    text.remove_prefix(1);
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  return ec == std::errc() && end == text.data() + text.size();
}

TDefValue DefTextToAmount(const TDefKeyword& keyword, std::string_view field, bool presetBlock, int& amount)
{
  const std::string_view t = TrimBlanks(field);
  if (t.starts_with(";"))
    return dvEndOfLine;
  double x = 0;
  if (!ReadDefNumber(t, x))
    return dvInvalidNumber;
  const std::optional<int> value = Convert(keyword.Conversion, x, presetBlock);
  if (!value)
    return dvInvalidNumber;
  // The mode is checked after rounding, so 1.4 is accepted as 1 and 2 is rejected.
  if (keyword.Conversion == dcMode && *value != 0 && *value != 1 && *value != 3)
    return dvBadSampleMode;
  amount = *value;
  return dvAmount;
}

// For example, dcTenths with amount 123 gives x = 12.3. "12" reads back as 120, so one decimal is
// tried, and "12.3" reads back as 123 and is returned. Plain values and ranges are printed as
// integers.
std::string DefAmountToText(const TDefKeyword& keyword, int16_t amount, bool presetBlock)
{
  double x = amount;
  switch (keyword.Conversion) {
  case dcTenths: x = amount / 10.0; break;
  case dcTime: x = std::pow(DefCent, amount); break;
  case dcFrequency: x = presetBlock ? std::pow(DefCent, amount) : LowestFrequency * std::pow(DefCent, amount); break;
  default: return std::to_string(amount);
  }
  // The fewest decimals that read back as this amount; a value never ends in a redundant zero.
  char text[64];
  for (int decimals = 0; decimals <= 30; ++decimals) {
    std::snprintf(text, sizeof text, "%.*f", decimals, x);
    const std::optional<int> back = Convert(keyword.Conversion, std::strtod(text, nullptr), presetBlock);
    // The cast to int16_t compares the value read back as the stored 16-bit amount would hold it.
    if (back && static_cast<int16_t>(*back) == amount)
      return text;
  }
  // Falls back to 17 significant digits when no fixed-decimal text reads back.
  std::snprintf(text, sizeof text, "%.17g", x);
  return text;
}

// "60" gives 60-60. "-64" gives 0-64 in zone 1, and 65-64 in zone 2 after a previous high of 64.
// When the previous zone has no range, the low end is 1. In zone 0, "-n" is rejected.
bool DefTextToRange(std::string_view field, int zone, int previousHigh, uint8_t& lo, uint8_t& hi)
{
  const std::string_view t = TrimBlanks(field);
  long low = 0, high = 127;
  long whole = 0;
  if (ReadDefInteger(t, whole)) {
    if (whole >= 0) {
      low = high = whole;
    } else {
      if (zone == 0)
        return false;
      high = -whole;
      low = zone == 1 ? 0 : previousHigh + 1;
      if (zone > 1 && previousHigh < 0)
        low = 1;
    }
  } else {
    // Where the leading integer ends (its sign alone counts as none).
    size_t stop = 0;
    // "36-72" has two leading digits, so it splits at '-' into 36 and 72. "-" alone has no digits,
    // so it splits at position 0 and gives 0-127. "36..72" is rejected because '.' occurs twice.
    size_t digits = !t.empty() && (t[0] == '+' || t[0] == '-') ? 1 : 0;
    while (digits < t.size() && t[digits] >= '0' && t[digits] <= '9')
      ++digits;
    if (digits > 0 && t[digits - 1] >= '0' && t[digits - 1] <= '9')
      stop = digits;
    if (stop >= t.size() || t.find(t[stop]) != t.rfind(t[stop]))
      return false;
    long part = 0;
    low = ReadDefInteger(TrimBlanks(t.substr(0, stop)), part) ? part : 0;
    high = ReadDefInteger(TrimBlanks(t.substr(stop + 1)), part) ? part : 127;
  }
  // A negative low end becomes 0, and the high end is clamped into 0..127.
  if (low >= 128)
    return false;
  lo = static_cast<uint8_t>(std::max(low, 0L));
  hi = static_cast<uint8_t>(std::clamp(high, 0L, 127L));
  return true;
}

// The low byte is the low end and the high byte the high end: 0x4824 gives "36-72".
std::string DefRangeToText(uint16_t amount)
{
  const int lo = amount & 0xFF, hi = amount >> 8;
  return lo == hi ? std::to_string(lo) : std::to_string(lo) + "-" + std::to_string(hi);
}

}  // namespace zelto
