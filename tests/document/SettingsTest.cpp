// The INI settings store: a plain file that stays editable by hand and that several programs share.
#include "Settings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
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
