// The settings store: sections of key=value pairs, read and written through a fresh object per use.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace zelto {

class TSettingsStore {
public:
  virtual ~TSettingsStore() = default;

  virtual std::string ReadString(const std::string& section, const std::string& key, const std::string& def) = 0;
  virtual void WriteString(const std::string& section, const std::string& key, const std::string& value) = 0;
  virtual bool ValueExists(const std::string& section, const std::string& key) = 0;
  virtual std::vector<std::string> ReadSection(const std::string& section) = 0;  // the keys, in order
  virtual void DeleteKey(const std::string& section, const std::string& key) = 0;
  virtual void EraseSection(const std::string& section) = 0;

  int ReadInteger(const std::string& section, const std::string& key, int def);
  void WriteInteger(const std::string& section, const std::string& key, int value);
  bool ReadBool(const std::string& section, const std::string& key, bool def);
  void WriteBool(const std::string& section, const std::string& key, bool value);
};

// An INI file. Reads the file when created; every change is written back at once
// (through a temporary file and a rename, so a crash never leaves half a file).
class TIniFile final : public TSettingsStore {
public:
  explicit TIniFile(std::string path);

  std::string ReadString(const std::string& section, const std::string& key, const std::string& def) override;
  void WriteString(const std::string& section, const std::string& key, const std::string& value) override;
  bool ValueExists(const std::string& section, const std::string& key) override;
  std::vector<std::string> ReadSection(const std::string& section) override;
  void DeleteKey(const std::string& section, const std::string& key) override;
  void EraseSection(const std::string& section) override;

  const std::string& Path() const { return FPath; }

private:
  struct TSection {
    std::string Name;
    std::vector<std::pair<std::string, std::string>> Values;
  };
  TSection* Find(const std::string& section);
  void Load();
  void Save();

  std::string FPath;
  std::vector<TSection> FSections;
};

// A new settings object, owned by the caller. [UI]
std::unique_ptr<TSettingsStore> GetIniFile();

// Where the settings file lives; by default Zelto.ini in the user's configuration folder
// ($XDG_CONFIG_HOME/Zelto, else ~/.config/Zelto).
std::string SettingsPath();
void SetSettingsPath(const std::string& path);
std::string DefaultSettingsPath();

// Replaces how GetIniFile makes its objects (tests keep settings in memory); empty restores the INI file.
using TSettingsFactory = std::function<std::unique_ptr<TSettingsStore>()>;
void SetSettingsFactory(TSettingsFactory factory);

}  // namespace zelto
