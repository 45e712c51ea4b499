// The definitions file's vocabulary: generator keywords, how their texts become amounts and back,
// ranges, and the splitting of lines into fields.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zelto {

// How a generator line's text becomes an amount.
enum TDefConversion : uint8_t {
  dcRange = 0,      // key or velocity range
  dcTenths = 1,     // percent to per mille, dB to centibels
  dcTime = 2,       // seconds to timecents
  dcFrequency = 3,  // hertz to absolute cents (instruments), a factor to cents (presets)
  dcMode = 4,       // sample mode: 0, 1 or 3
  dcPlain = 5,      // the rounded number
};

struct TDefKeyword {
  const char* Text;
  uint8_t Gen;
  TDefConversion Conversion;
};

// The 48 generator keywords in the order the writer emits them.
constexpr size_t NumDefKeywords = 48;
extern const std::array<TDefKeyword, NumDefKeywords> DefKeywords;

// The row of a keyword, compared exactly (letter case included); -1 when it is none. [ANY]
int FindDefKeyword(std::string_view keyword);

// The text without leading and trailing blanks (spaces and TABs). [ANY]
std::string_view TrimBlanks(std::string_view text);

// Cuts a line at every delimiter; empty fields are kept, nothing is trimmed. [ANY]
std::vector<std::string> SplitFields(std::string_view line, char delimiter);

// A trimmed number with "." as the decimal separator; when reading stops at a "." or "," that one
// character is swapped for the other and the text read once more, so a decimal comma reads too.
// False when the text is no finite number. [ANY]
bool ReadDefNumber(std::string_view text, double& x);

// The whole text as an integer (optional sign, digits); false otherwise. [ANY]
bool ReadDefInteger(std::string_view text, long& value);

enum TDefValue {
  dvAmount = 0,         // amount holds the value
  dvEndOfLine = 1,      // the field begins with ";": the rest of the line is a comment
  dvInvalidNumber = 2,  // "Invalid number: " + the trimmed text
  dvBadSampleMode = 3,  // a sample mode other than 0, 1 and 3
};

// A generator line's field for a zone (not a range): the amount before the generator's limits are
// applied, kept within -32768..32767. [ANY]
TDefValue DefTextToAmount(const TDefKeyword& keyword, std::string_view field, bool presetBlock, int& amount);

// The text the writer gives an amount (not a range): the shortest text that reads back as the very
// same amount, so that a file written and read again changes nothing. [ANY]
std::string DefAmountToText(const TDefKeyword& keyword, int16_t amount, bool presetBlock);

// A range field of zone number zone: "n" is n to n; "-n" is up to n from one above the previous
// zone's high end (previousHigh, -1 when that zone has none; from 0 for zone 1; ignored for zone 0);
// otherwise the text is split at the character where its leading integer ends, when that character
// occurs once: low (0 when not a number) and high (127 when not a number). False when the field is
// ignored (it fits no form, or its low end is 128 or more). [ANY]
bool DefTextToRange(std::string_view field, int zone, int previousHigh, uint8_t& lo, uint8_t& hi);

// "lo-hi", or one number when both ends are the same. [ANY]
std::string DefRangeToText(uint16_t amount);

}  // namespace zelto
