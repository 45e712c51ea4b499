// INI-file settings shared safely between programs, and the process-wide settings location.
#include "Settings.h"

#include "FileWriter.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <mutex>
#include <strings.h>
#include <sys/file.h>
#include <unistd.h>

namespace zelto {
namespace {

// Guards CurrentPath and Factory, which any thread may set or read.
std::mutex SettingsMutex;
std::string CurrentPath;
TSettingsFactory Factory;

// Compares equal-length strings case-insensitively; it serves section and key names and the
// boolean words.
bool SameName(const std::string& a, const std::string& b)
{
  return a.size() == b.size() && ::strncasecmp(a.data(), b.data(), a.size()) == 0;
}

// Trims only spaces, tabs and carriage returns, so CRLF files parse like LF ones.
std::string Trim(const std::string& s)
{
  size_t b = s.find_first_not_of(" \t\r");
  if (b == std::string::npos)
    return {};
  size_t e = s.find_last_not_of(" \t\r");
  return s.substr(b, e - b + 1);
}

// A line break inside a value would split it into two lines of the file.
std::string OneLine(const std::string& s)
{
  std::string r = s;
  std::replace(r.begin(), r.end(), '\n', ' ');
  std::erase(r, '\r');
  return r;
}

// An advisory lock on the folder that holds the file, held for the object's lifetime. Locking the
// folder rather than a lock file leaves nothing behind beside the file; every TIniFile in any
// program takes it, so their read-modify-write steps never interleave.
class TFolderLock {
public:
  TFolderLock(const std::filesystem::path& file, bool exclusive)
  {
    std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
    FFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (FFd < 0)
      return;  // no lock possible: go on unprotected rather than lose the setting
    // flock is retried when a signal interrupts it. Any other error also leaves the loop, and the
    // object then goes on without a lock.
    while (::flock(FFd, exclusive ? LOCK_EX : LOCK_SH) != 0 && errno == EINTR) {
    }
  }
  ~TFolderLock()
  {
    if (FFd >= 0)
      ::close(FFd);  // closing releases the lock
  }
  TFolderLock(const TFolderLock&) = delete;
  TFolderLock& operator=(const TFolderLock&) = delete;

private:
  int FFd = -1;
};

// A file that cannot be opened reads as empty, which Parse turns into settings with no keys. A
// read error keeps what was read so far.
std::string ReadWholeFile(const std::string& path)
{
  std::string text;
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0)
    return text;
  char buf[8192];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR)
      continue;
    if (n <= 0)
      break;
    text.append(buf, static_cast<size_t>(n));
  }
  ::close(fd);
  return text;
}

// Preserves the file's layout. Each header starts a new section, duplicates included. Comments,
// blanks and lines without '=' are stored trimmed as text lines, so Format writes them back. Every
// other line splits at its first '=' into a trimmed key and value.
std::vector<TIniFile::TSection> Parse(const std::string& text)
{
  std::vector<TIniFile::TSection> sections;
  sections.push_back({"", {}});  // lines before the first section header
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string::npos)
      end = text.size();
    const std::string line = text.substr(pos, end - pos);
    pos = end + 1;
    const std::string t = Trim(line);
    if (t.size() >= 2 && t.front() == '[' && t.back() == ']') {
      sections.push_back({t.substr(1, t.size() - 2), {}});
      continue;
    }
    const size_t eq = t.find('=');
    if (t.empty() || t[0] == ';' || t[0] == '#' || eq == std::string::npos)
      sections.back().Lines.push_back({Trim(line), {}, true});
    else
      sections.back().Lines.push_back({Trim(t.substr(0, eq)), Trim(t.substr(eq + 1)), false});
  }
  // Blank lines at the end of a section are the separator the writer puts back.
  for (auto& s : sections)
    while (!s.Lines.empty() && s.Lines.back().IsText && s.Lines.back().Key.empty())
      s.Lines.pop_back();
  return sections;
}

// Skips the leading unnamed section when it is empty and ends each section with one blank line, so
// "[A]\nk=v\n\n\n" is written back as "[A]\nk=v\n\n".
std::string Format(const std::vector<TIniFile::TSection>& sections)
{
  std::string out;
  for (const auto& s : sections) {
    if (s.Name.empty() && s.Lines.empty())
      continue;
    if (!s.Name.empty())
      out += '[' + s.Name + "]\n";
    for (const auto& l : s.Lines)
      out += l.IsText ? l.Key + '\n' : l.Key + '=' + l.Value + '\n';
    out += '\n';
  }
  return out;
}

// Returns the first section of that name, case-insensitively. The leading unnamed section is never
// found, so keys written before the first header cannot be read or changed.
TIniFile::TSection* FindIn(std::vector<TIniFile::TSection>& sections, const std::string& section)
{
  for (auto& s : sections)
    if (!s.Name.empty() && SameName(s.Name, section))
      return &s;
  return nullptr;
}

// A null section gives null. Text lines are skipped, and the first key of that name wins.
TIniFile::TLine* FindKey(TIniFile::TSection* s, const std::string& key)
{
  if (s)
    for (auto& l : s->Lines)
      if (!l.IsText && SameName(l.Key, key))
        return &l;
  return nullptr;
}

// Writes text to a new file beside path and renames it over path.
bool ReplaceFile(const std::string& path, const std::string& text)
{
  TFileBeside file;
  if (!file.Create(path))
    return false;
  file.Out().Write(text.data(), text.size());
  return file.PutInPlace();
}

}  // namespace

// strtol with base 0 reads "0x10" as 16 and "010" as 8. An empty value, trailing text, overflow or
// a value outside 32 bits gives def.
int TSettingsStore::ReadInteger(const std::string& section, const std::string& key, int def)
{
  std::string s = ReadString(section, key, "");
  if (s.empty())
    return def;
  char* end = nullptr;
  errno = 0;
  long v = std::strtol(s.c_str(), &end, 0);
  if (end == s.c_str() || *end != '\0' || errno != 0 || v < INT32_MIN || v > INT32_MAX)
    return def;
  return static_cast<int>(v);
}

void TSettingsStore::WriteInteger(const std::string& section, const std::string& key, int value)
{
  WriteString(section, key, std::to_string(value));
}

// Accepts true/yes/on and false/no/off in any case, then falls back to an integer, where any
// nonzero value is true: "2" gives true and "maybe" gives def.
bool TSettingsStore::ReadBool(const std::string& section, const std::string& key, bool def)
{
  const std::string s = ReadString(section, key, "");
  for (const char* word : {"true", "yes", "on"})
    if (SameName(s, word))
      return true;
  for (const char* word : {"false", "no", "off"})
    if (SameName(s, word))
      return false;
  return ReadInteger(section, key, def ? 1 : 0) != 0;
}

void TSettingsStore::WriteBool(const std::string& section, const std::string& key, bool value)
{
  WriteInteger(section, key, value ? 1 : 0);
}

// Takes a snapshot under a shared lock, and reads answer from it. A change made by another program
// therefore shows only after this object's next write.
TIniFile::TIniFile(std::string path) : FPath(std::move(path))
{
  TFolderLock lock(FPath, false);
  FSections = Parse(ReadWholeFile(FPath));
}

// The folder is created first because the lock needs it to exist. Under the exclusive lock the
// file is read afresh, so another program's changes are kept. change edits that copy and reports
// whether to write it, and the snapshot takes the fresh copy even when nothing is written.
void TIniFile::Change(const std::function<bool(std::vector<TSection>&)>& change)
{
  std::error_code ec;
  const std::filesystem::path target(FPath);
  if (target.has_parent_path())
    std::filesystem::create_directories(target.parent_path(), ec);
  TFolderLock lock(target, true);
  std::vector<TSection> current = Parse(ReadWholeFile(FPath));
  if (change(current))
    ReplaceFile(FPath, Format(current));
  FSections = std::move(current);
}

std::string TIniFile::ReadString(const std::string& section, const std::string& key, const std::string& def)
{
  const TLine* l = FindKey(FindIn(FSections, section), key);
  return l ? l->Value : def;
}

void TIniFile::WriteString(const std::string& section, const std::string& key, const std::string& value)
{
  const std::string v = OneLine(value);
  Change([&](std::vector<TSection>& sections) {
    TSection* s = FindIn(sections, section);
    if (!s) {
      sections.push_back({section, {}});
      s = &sections.back();
    }
    if (TLine* l = FindKey(s, key)) {
      // An equal value writes nothing; a new section or key is appended at the end.
      if (l->Value == v)
        return false;
      l->Value = v;
    } else {
      s->Lines.push_back({key, v, false});
    }
    return true;
  });
}

bool TIniFile::ValueExists(const std::string& section, const std::string& key)
{
  return FindKey(FindIn(FSections, section), key) != nullptr;
}

std::vector<std::string> TIniFile::ReadSection(const std::string& section)
{
  std::vector<std::string> keys;
  if (TSection* s = FindIn(FSections, section))
    for (const auto& l : s->Lines)
      if (!l.IsText)
        keys.push_back(l.Key);
  return keys;
}

void TIniFile::DeleteKey(const std::string& section, const std::string& key)
{
  // The check uses the snapshot, so a key it does not hold is never looked up in the file.
  // Otherwise every line of that key in the section is removed.
  if (!ValueExists(section, key))
    return;
  Change([&](std::vector<TSection>& sections) {
    TSection* s = FindIn(sections, section);
    return s && std::erase_if(s->Lines, [&](const TLine& l) { return !l.IsText && SameName(l.Key, key); }) > 0;
  });
}

void TIniFile::EraseSection(const std::string& section)
{
  if (!FindIn(FSections, section))
    return;
  Change([&](std::vector<TSection>& sections) {
    // Every section of that name is removed, duplicates included.
    return std::erase_if(sections, [&](const TSection& s) { return !s.Name.empty() && SameName(s.Name, section); }) > 0;
  });
}

// Falls back from XDG_CONFIG_HOME to ~/.config, and to the temporary folder when neither variable
// is set.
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
  // The default is computed on first use. Setting an empty path later brings it back on the next
  // call.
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
    // The factory runs under the mutex. The scope closes before SettingsPath runs, because
    // SettingsPath takes the same mutex and a std::mutex cannot be locked twice by one thread.
    std::lock_guard lock(SettingsMutex);
    if (Factory)
      return Factory();
  }
  return std::make_unique<TIniFile>(SettingsPath());
}

}  // namespace zelto
