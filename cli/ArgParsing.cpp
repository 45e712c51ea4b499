#include "ArgParsing.h"

#include <cstdlib>

namespace zelto::cli {

std::optional<double> ParseNumber(const std::string& text, double lo, double hi)
{
  char* end = nullptr;
  const double v = std::strtod(text.c_str(), &end);
  if (text.empty() || end == text.c_str() || *end != '\0' || !(v >= lo && v <= hi))
    return std::nullopt;
  return v;
}

std::optional<long> ParseInt(const std::string& text, long lo, long hi)
{
  char* end = nullptr;
  const long v = std::strtol(text.c_str(), &end, 10);
  if (text.empty() || end == text.c_str() || *end != '\0' || v < lo || v > hi)
    return std::nullopt;
  return v;
}

bool ParsePresetNumber(const std::string& text, int& bank, int& program)
{
  const size_t colon = text.find(':');
  if (colon == std::string::npos)
    return false;
  const auto b = ParseInt(text.substr(0, colon), 0, 128);
  const auto p = ParseInt(text.substr(colon + 1), 0, 127);
  if (!b || !p)
    return false;
  bank = static_cast<int>(*b);
  program = static_cast<int>(*p);
  return true;
}

}  // namespace zelto::cli
