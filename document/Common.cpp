// Small process-wide helpers.
#include "Common.h"

#include "UserInterface.h"

#include <algorithm>
#include <cctype>
#include <ctime>
#include <sys/stat.h>
#include <vector>

namespace zelto {

std::atomic<bool> CompressedFormatEnabled{false};

std::string LowCaseFileExt(const std::string& fileName)
{
  size_t slash = fileName.find_last_of('/');
  size_t dot = fileName.find_last_of('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
    return {};
  std::string ext = fileName.substr(dot);
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
  return ext;
}

bool SupportedSoundSourceType(const std::string& fileName)
{
  const std::string ext = LowCaseFileExt(fileName);
  if (ext == ".dls" || ext == ".sf2" || ext == ".wav")
    return true;
  return ext == ".sfqp" && CompressedFormatEnabled.load();
}

TFileType PromptFilterFileType(const std::string& filter)
{
  std::string f = filter.empty() ? std::string("All files (*.*)|*.*") : filter;
  if (!f.empty() && f.back() == '|')
    f.pop_back();
  std::vector<std::string> parts;
  size_t start = 0;
  for (;;) {
    size_t bar = f.find('|', start);
    parts.push_back(f.substr(start, bar - start));
    if (bar == std::string::npos)
      break;
    start = bar + 1;
  }
  if (parts.size() == 4)
    return {parts[2], parts[3]};
  if (parts.size() == 1)
    return {parts[0], parts[0]};
  return {parts[0], parts[1]};
}

bool PromptForFileName(std::string& fileName, const std::string& filter, const std::string& defaultExt, bool save,
                       const std::string& startFolder, const std::string& title)
{
  const TFileType type = PromptFilterFileType(filter);
  std::string chosen = fileName;
  if (!UI().ChooseFile(chosen, type.DisplayName, type.Mask, defaultExt, save, startFolder, title))
    return false;
  fileName = chosen;
  return true;
}

std::string DateTimeText()
{
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[64];
  std::strftime(text, sizeof text, "%x %X", &local);
  return text;
}

std::optional<std::chrono::system_clock::time_point> MyFileAge(const std::string& fileName)
{
  struct stat st {};
  if (::stat(fileName.c_str(), &st) != 0)
    return std::nullopt;
  auto since = std::chrono::seconds(st.st_mtim.tv_sec) + std::chrono::nanoseconds(st.st_mtim.tv_nsec);
  return std::chrono::system_clock::time_point(std::chrono::duration_cast<std::chrono::system_clock::duration>(since));
}

}  // namespace zelto
