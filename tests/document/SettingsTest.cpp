// The INI settings store: a plain file that stays editable by hand and that several programs share.
#include "SettingKeys.h"
#include "Settings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <tuple>
#include <sys/wait.h>
#include <unistd.h>

using namespace zelto;
namespace fs = std::filesystem;

namespace {

class SettingsFile : public ::testing::Test {
protected:
  void SetUp() override
  {
    Folder = fs::temp_directory_path() / ("zelto-settings-" + std::to_string(::getpid()));
    fs::remove_all(Folder);
    fs::create_directories(Folder);
    Path = (Folder / "Zelto.ini").string();
    SetSettingsPath(Path);
  }
  void TearDown() override
  {
    SetSettingsPath("");
    fs::remove_all(Folder);
  }
  std::string FileText() const
  {
    std::ifstream in(Path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  void WriteText(const std::string& text) const { std::ofstream(Path) << text; }

  fs::path Folder;
  std::string Path;
};

}  // namespace

TEST_F(SettingsFile, KeysWithBlanksAndBooleansAreWrittenPlainly)
{
  auto ini = GetIniFile();
  ini->WriteString("Files", "Last Zelto SoundFont", "/home/me/My Banks/piano.sf2");
  ini->WriteBool("Options", "Middle C", true);
  ini->WriteBool("Options", "Always Show Data Table", false);
  ini->WriteInteger("Options", "MidiInputPort", -1);
  EXPECT_EQ(FileText(), "[Files]\nLast Zelto SoundFont=/home/me/My Banks/piano.sf2\n\n"
                        "[Options]\nMiddle C=1\nAlways Show Data Table=0\nMidiInputPort=-1\n\n");
}

TEST_F(SettingsFile, HandEditsAreReadAndTheirCommentsKept)
{
  WriteText("; my settings\n[Options]\n  Show Hints = false \n# keep this\nMiddle C=yes\n\n\n[Reverb]\nUse Reveeerb=0\n");
  auto ini = GetIniFile();
  EXPECT_FALSE(ini->ReadBool("Options", "Show Hints", true));
  EXPECT_TRUE(ini->ReadBool("Options", "Middle C", false));
  EXPECT_FALSE(ini->ReadBool("reverb", "use reveeerb", true));
  EXPECT_EQ(ini->ReadInteger("Options", "Show Hints", 7), 7) << "a word is no integer";
  ini->WriteInteger("Options", "Load tab", 2);
  EXPECT_EQ(FileText(), "; my settings\n\n[Options]\nShow Hints=false\n# keep this\nMiddle C=yes\nLoad tab=2\n\n"
                        "[Reverb]\nUse Reveeerb=0\n\n");
}

TEST_F(SettingsFile, AValueIsKeptOnOneLine)
{
  GetIniFile()->WriteString("Files", "Last preset", "a\nb\r\nc");
  EXPECT_EQ(GetIniFile()->ReadString("Files", "Last preset", ""), "a b c");
}

TEST_F(SettingsFile, AChangeKeepsWhatAnotherObjectWroteMeanwhile)
{
  auto early = GetIniFile();  // read before the other change
  GetIniFile()->WriteString("Files", "Last Zelto SoundFont", "/other.sf2");
  early->WriteBool("Options", "Show Hints", false);
  auto now = GetIniFile();
  EXPECT_EQ(now->ReadString("Files", "Last Zelto SoundFont", ""), "/other.sf2");
  EXPECT_FALSE(now->ReadBool("Options", "Show Hints", true));
  early->DeleteKey("Options", "Show Hints");
  EXPECT_EQ(GetIniFile()->ReadString("Files", "Last Zelto SoundFont", ""), "/other.sf2");
  EXPECT_FALSE(GetIniFile()->ValueExists("Options", "Show Hints"));
}

TEST_F(SettingsFile, TwoProgramsWritingAtOnceLoseNothing)
{
  constexpr int Writers = 2;
  constexpr int KeysEach = 150;
  std::vector<pid_t> children;
  for (int w = 0; w < Writers; ++w) {
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      for (int k = 0; k < KeysEach; ++k) {
        auto ini = GetIniFile();
        ini->WriteInteger("Sf2Pool", "w" + std::to_string(w) + "k" + std::to_string(k), k);
        ini->WriteInteger("Options", "Load tab", w);
      }
      ::_exit(0);
    }
    children.push_back(pid);
  }
  for (pid_t pid : children) {
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  auto ini = GetIniFile();
  EXPECT_EQ(ini->ReadSection("Sf2Pool").size(), static_cast<size_t>(Writers * KeysEach));
  for (int w = 0; w < Writers; ++w)
    for (int k = 0; k < KeysEach; ++k)
      ASSERT_EQ(ini->ReadInteger("Sf2Pool", "w" + std::to_string(w) + "k" + std::to_string(k), -1), k);
  EXPECT_EQ(ini->ReadSection("Options").size(), 1u);
  // Nothing but the settings file is left in its folder.
  EXPECT_EQ(std::distance(fs::directory_iterator(Folder), fs::directory_iterator()), 1);
}

TEST(SettingKeys, EveryKeyHasOneEntryWithItsDefault)
{
  std::set<std::pair<std::string, std::string>> seen;
  for (const auto& d : keys::SettingDefaults())
    EXPECT_TRUE(seen.insert({d.Section, d.Key}).second) << d.Section << "/" << d.Key;
  const std::tuple<const char*, const char*, std::string> cases[] = {
      {"Options", "Middle C", "1"},          {"Options", "Small Buffer Size", "1"},
      {"Options", "Num buffers", "4"},       {"Options", "MidiInputPort", "-1"},
      {"Reverb", "Use Reveeerb", "1"},       {"Reverb", "Model", "-1"},
      {"Files", "Unique Snapshots", "1"},    {"Options", "Ask save workspace", "1"},
      {"Options", "Always Show Data Table", "0"}, {"Files", "Last many files path", keys::DocumentsFolder()}};
  for (const auto& [section, key, def] : cases)
    EXPECT_EQ(keys::DefaultOf(section, key), def) << section << "/" << key;
}

TEST(SettingKeys, TheDocumentsFolderIsTheDesktopsOwnElseTheHomeFolder)
{
  const std::string home = (std::filesystem::temp_directory_path() / ("zelto-home-" + std::to_string(::getpid()))).string();
  std::filesystem::create_directories(home + "/.config");
  const std::string oldHome = std::getenv("HOME") ? std::getenv("HOME") : "";
  const char* oldConfig = std::getenv("XDG_CONFIG_HOME");
  const std::string savedConfig = oldConfig ? oldConfig : "";
  ::setenv("HOME", home.c_str(), 1);
  ::unsetenv("XDG_CONFIG_HOME");
  EXPECT_EQ(keys::DocumentsFolder(), home) << "no Documents folder: the home folder";
  std::filesystem::create_directories(home + "/Papiere");
  std::ofstream(home + "/.config/user-dirs.dirs") << "# written by xdg-user-dirs-update\nXDG_DOCUMENTS_DIR=\"$HOME/Papiere\"\n";
  EXPECT_EQ(keys::DocumentsFolder(), home + "/Papiere");
  ::setenv("HOME", oldHome.c_str(), 1);
  if (oldConfig)
    ::setenv("XDG_CONFIG_HOME", savedConfig.c_str(), 1);
  std::filesystem::remove_all(home);
}
