// Option values of the commands: numbers within limits and preset numbers "BANK:PROGRAM".
#pragma once

#include <optional>
#include <string>

namespace zelto::cli {

// The whole text as a number within lo..hi; nothing when it is not one or lies outside.
std::optional<double> ParseNumber(const std::string& text, double lo, double hi);
std::optional<long> ParseInt(const std::string& text, long lo, long hi);

// "BANK:PROGRAM" with a bank of 0..128 and a program of 0..127.
bool ParsePresetNumber(const std::string& text, int& bank, int& program);

}  // namespace zelto::cli
