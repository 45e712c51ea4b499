#include "ArgParsing.h"

#include "MVerb.h"

#include <cctype>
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

bool ParsePresetNumber(const std::string& text, std::optional<int>& bank, std::optional<int>& program)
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

namespace {

std::string Lower(std::string s)
{
  for (char& c : s)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

}  // namespace

std::optional<int> ParseReverb(const std::string& text)
{
  if (Lower(text) == "off")
    return -1;
  for (int i = 0; i < NumReverbPrograms; ++i)
    if (Lower(text) == Lower(ReverbProgramNames[i]))
      return i;
  if (auto n = ParseInt(text, 0, NumReverbPrograms - 1))
    return static_cast<int>(*n);
  return std::nullopt;
}

std::optional<TInterpolation> ParseInterpolation(const std::string& text)
{
  if (text == "normal")
    return ipNormal;
  if (text == "better")
    return ipBetter;
  return std::nullopt;
}

bool WalkArguments(const std::vector<std::string>& args, std::vector<std::string>& files,
                   const TOptionHandler& option)
{
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a.size() < 3 || a.compare(0, 2, "--") != 0) {
      files.push_back(a);
      continue;
    }
    if (i + 1 >= args.size() || !option(a, args[i + 1]))
      return false;
    ++i;
  }
  return true;
}

}  // namespace zelto::cli
