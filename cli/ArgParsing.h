// Option values of the commands: numbers within limits and preset numbers "BANK:PROGRAM".
#pragma once

#include "NoteEngine.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace zelto::cli {

// The whole text as a number within lo..hi; nothing when it is not one or lies outside.
std::optional<double> ParseNumber(const std::string& text, double lo, double hi);
std::optional<long> ParseInt(const std::string& text, long lo, long hi);

// "BANK:PROGRAM" with a bank of 0..128 and a program of 0..127; both are left alone when the text is not one.
bool ParsePresetNumber(const std::string& text, std::optional<int>& bank, std::optional<int>& program);
// A reverb program by name or number 0..4; -1 for "off".
std::optional<int> ParseReverb(const std::string& text);
// "normal" or "better".
std::optional<TInterpolation> ParseInterpolation(const std::string& text);

// Walks a command's arguments: plain ones go to files, each "--name value" pair to option, which
// answers whether it takes the pair. False when an option lacks its value or is not taken.
using TOptionHandler = std::function<bool(const std::string& name, const std::string& value)>;
bool WalkArguments(const std::vector<std::string>& args, std::vector<std::string>& files,
                   const TOptionHandler& option);

}  // namespace zelto::cli
