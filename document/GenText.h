// Generator values as text, as the grids, the zone page and the definitions files show them, and text
// typed into a grid cell back to an amount: instrument values in seconds, hertz, percent and dB,
// preset values as offsets and factors.
#pragma once

#include <cstdint>
#include <string>

namespace zelto {

// Every time and frequency conversion of the texts uses this number for one cent (one timecent),
// never 2^(1/1200) computed exactly, so that a value shown and typed back stays the same amount.
constexpr double CentFactor = 1.000577789;

// The generator classes the texts and conversions share.
bool IsCentibelGen(int gen);   // shown in dB: tenths of the amount
bool IsPerMilleGen(int gen);   // shown in percent: tenths of the amount
bool IsTimeGen(int gen);       // timecents shown as seconds
bool IsFrequencyGen(int gen);  // absolute cents shown as hertz

// The text of an instrument generator's amount. [ANY]
std::string GenToStr(int gen, int16_t amount);
// The text of a preset generator's amount: times and frequencies as factors. [ANY]
std::string PGenToStr(int gen, int16_t amount);

// What a typed text asks for.
enum TAmountStatus {
  asValue = 0,          // store Amount
  asRemove = 1,         // the text was empty: remove the value
  asUnreadable = 2,     // not a number: nothing changes, nothing is said
  asInvalidNumber = 3,  // the number cannot be converted ("Invalid number")
  asBadSampleMode = 4,  // a sample mode other than 0, 1 and 3 ("Only values 0,1 and 3 allowed")
};
struct TAmountEntry {
  TAmountStatus Status = asUnreadable;
  uint16_t Amount = 0;
};

// A key or velocity range: "lo-hi", "lo-", "-hi", "-" or one number for both. Bounds that are not
// numbers are 0 (lower) and 127 (upper); bounds are kept within 0..127 and put in order.
uint16_t RangeTextToAmount(const std::string& text);

// A decimal number with "." or "," as the separator; false when the text is none. [ANY]
bool ReadDecimal(const std::string& text, double& x);

// The text typed into an instrument's grid cell, trimmed of blanks and control characters first:
// seconds, hertz, percent and dB to the amount, raised to the catalogue minimum; no upper limit.
TAmountEntry SplitTextToAmount(int gen, const std::string& text);
// The same for a preset's grid cell: times and frequencies are factors, and no limit applies.
TAmountEntry LayerTextToAmount(int gen, const std::string& text);
// The "New value" of the multi-edit dialog: instruments by the instrument rules raised to the
// catalogue minimum, presets by the preset rules.
TAmountEntry MultiEditAmount(int gen, double x, bool presets);

}  // namespace zelto
