// INI-file settings and the process-wide settings location.
#include "Settings.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <strings.h>

namespace zelto {
namespace {

std::mutex SettingsMutex;
std::string CurrentPath;
TSettingsFactory Factory;

bool SameName(const std::string& a, const std::string& b)
{
  return a.size() == b.size() && ::strncasecmp(a.data(), b.data(), a.size()) == 0;
}

std::string Trim(const std::string& s)
{
  size_t b = s.find_first_not_of(" \t\r");
  if (b == std::string::npos)
    return {};
  size_t e = s.find_last_not_of(" \t\r");
  return s.substr(b, e - b + 1);
}

}  // namespace

int TSettingsStore::ReadInteger(const std::string& section, const std::string& key, int def)
{
  std::string s = ReadString(section, key, "");
  if (s.empty())
    return def;
  char* end = nullptr;
  long v = std::strtol(s.c_str(), &end, 0);
  if (end == s.c_str() || *end != '\0' || v < INT32_MIN || v > INT32_MAX)
    return def;
  return static_cast<int>(v);
}

void TSettingsStore::WriteInteger(const std::string& section, const std::string& key, int value)
{
  WriteString(section, key, std::to_string(value));
}

bool TSettingsStore::ReadBool(const std::string& section, const std::string& key, bool def)
{
  return ReadInteger(section, key, def ? 1 : 0) != 0;
}

void TSettingsStore::WriteBool(const std::string& section, const std::string& key, bool value)
{
  WriteInteger(section, key, value ? 1 : 0);
}

TIniFile::TIniFile(std::string path) : FPath(std::move(path))
{
  Load();
}

void TIniFile::Load()
{
  std::ifstream in(FPath, std::ios::binary);
  if (!in)
    return;
  std::string line;
  TSection* current = nullptr;
  while (std::getline(in, line)) {
    std::string t = Trim(line);
    if (t.empty() || t[0] == ';')
      continue;
    if (t.front() == '[' && t.back() == ']') {
      std::string name = t.substr(1, t.size() - 2);
      current = Find(name);
      if (!current) {
        FSections.push_back({name, {}});
        current = &FSections.back();
      }
      continue;
    }
    size_t eq = t.find('=');
    if (!current || eq == std::string::npos)
      continue;
    current->Values.emplace_back(Trim(t.substr(0, eq)), t.substr(eq + 1));
  }
}

void TIniFile::Save()
{
  std::error_code ec;
  std::filesystem::path target(FPath);
  if (target.has_parent_path())
    std::filesystem::create_directories(target.parent_path(), ec);
  std::ostringstream out;
  for (const TSection& s : FSections) {
    out << '[' << s.Name << "]\n";
    for (const auto& [k, v] : s.Values)
      out << k << '=' << v << '\n';
    out << '\n';
  }
  std::string temp = FPath + ".tmp";
  {
    std::ofstream f(temp, std::ios::binary | std::ios::trunc);
    if (!f)
      return;
    f << out.str();
    if (!f.flush())
      return;
  }
  std::filesystem::rename(temp, target, ec);
}

TIniFile::TSection* TIniFile::Find(const std::string& section)
{
  for (TSection& s : FSections)
    if (SameName(s.Name, section))
      return &s;
  return nullptr;
}

std::string TIniFile::ReadString(const std::string& section, const std::string& key, const std::string& def)
{
  if (TSection* s = Find(section))
    for (const auto& [k, v] : s->Values)
      if (SameName(k, key))
        return v;
  return def;
}

void TIniFile::WriteString(const std::string& section, const std::string& key, const std::string& value)
{
  TSection* s = Find(section);
  if (!s) {
    FSections.push_back({section, {}});
    s = &FSections.back();
  }
  auto it = std::find_if(s->Values.begin(), s->Values.end(), [&](const auto& kv) { return SameName(kv.first, key); });
  if (it != s->Values.end())
    it->second = value;
  else
    s->Values.emplace_back(key, value);
  Save();
}

bool TIniFile::ValueExists(const std::string& section, const std::string& key)
{
  if (TSection* s = Find(section))
    for (const auto& kv : s->Values)
      if (SameName(kv.first, key))
        return true;
  return false;
}

std::vector<std::string> TIniFile::ReadSection(const std::string& section)
{
  std::vector<std::string> keys;
  if (TSection* s = Find(section))
    for (const auto& kv : s->Values)
      keys.push_back(kv.first);
  return keys;
}

void TIniFile::DeleteKey(const std::string& section, const std::string& key)
{
  if (TSection* s = Find(section)) {
    auto n = std::erase_if(s->Values, [&](const auto& kv) { return SameName(kv.first, key); });
    if (n)
      Save();
  }
}

void TIniFile::EraseSection(const std::string& section)
{
  auto n = std::erase_if(FSections, [&](const TSection& s) { return SameName(s.Name, section); });
  if (n)
    Save();
}

std::string DefaultSettingsPath()
{
  std::filesystem::path base;
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg)
    base = xdg;
  else if (const char* home = std::getenv("HOME"); home && *home)
    base = std::filesystem::path(home) / ".config";
  else
    base = std::filesystem::temp_directory_path();
  return (base / "Zelto" / "Zelto.ini").string();
}

std::string SettingsPath()
{
  std::lock_guard lock(SettingsMutex);
  if (CurrentPath.empty())
    CurrentPath = DefaultSettingsPath();
  return CurrentPath;
}

void SetSettingsPath(const std::string& path)
{
  std::lock_guard lock(SettingsMutex);
  CurrentPath = path;
}

void SetSettingsFactory(TSettingsFactory factory)
{
  std::lock_guard lock(SettingsMutex);
  Factory = std::move(factory);
}

std::unique_ptr<TSettingsStore> GetIniFile()
{
  {
    std::lock_guard lock(SettingsMutex);
    if (Factory)
      return Factory();
  }
  return std::make_unique<TIniFile>(SettingsPath());
}

}  // namespace zelto
