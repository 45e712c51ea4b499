// The settings store: sections of key=value pairs, read and written through a fresh object per use.
#pragma once

#include <functional>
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
  // Booleans are written as 1 and 0; true, false, yes, no, on and off typed by hand are read too.
  bool ReadBool(const std::string& section, const std::string& key, bool def);
  void WriteBool(const std::string& section, const std::string& key, bool value);
};

// An INI file that several programs may share. Reads the file when created; every change is made
// at once on the file as it is on disk at that moment: under an exclusive lock on the file's folder
// the file is read again, the one change applied, the result written to a temporary file of a name
// no other writer uses and renamed over the file. A crash never leaves half a file, and a change made
// by another program in the meantime is kept. Comment lines and the order of keys survive. [ANY]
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

  // One line of a section: a key and its value, or a comment or blank line kept as it was.
  struct TLine {
    std::string Key;
    std::string Value;
    bool IsText = false;  // Key holds the whole line
  };
  struct TSection {
    std::string Name;
    std::vector<TLine> Lines;
  };

private:
  // Runs change on the file's current contents under the lock and writes the result back.
  void Change(const std::function<bool(std::vector<TSection>&)>& change);

  std::string FPath;
  std::vector<TSection> FSections;
};

// A new settings object, owned by the caller. [ANY]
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
