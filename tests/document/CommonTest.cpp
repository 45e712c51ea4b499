// Common helpers: file-name tests, the file prompt, the trace and the settings store.
#include "Common.h"
#include "Recorders.h"
#include "Settings.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace zelto;
using namespace zelto::test;

TEST(Common, SoundSourceTypesCompareTheExtensionInLowerCase)
{
  CompressedFormatEnabled = false;
  EXPECT_TRUE(SupportedSoundSourceType("/a/BANK.SF2"));
  EXPECT_TRUE(SupportedSoundSourceType("x.Wav"));
  EXPECT_TRUE(SupportedSoundSourceType("x.dls"));
  EXPECT_FALSE(SupportedSoundSourceType("x.sfqp"));
  EXPECT_FALSE(SupportedSoundSourceType("x.snap"));
  EXPECT_FALSE(SupportedSoundSourceType("/a.sf2/noext"));
  CompressedFormatEnabled = true;
  EXPECT_TRUE(SupportedSoundSourceType("x.SFQP"));
  CompressedFormatEnabled = false;
  EXPECT_EQ(LowCaseFileExt("/dir.d/File.SnAp"), ".snap");
}

TEST(Common, PromptOffersOneFileType)
{
  struct TCase {
    const char* Filter;
    const char* Offered;
  };
  const TCase cases[] = {{"*.csv|*.csv|*.txt|*.txt", "*.txt|*.txt"},
                         {"", "All files (*.*)|*.*"},
                         {"Banks (*.sf2)|*.sf2|", "Banks (*.sf2)|*.sf2"},
                         {"*.mid", "*.mid|*.mid"}};
  for (const TCase& c : cases) {
    TRecordingInterface ui;
    ui.ChosenFile = "/tmp/chosen.txt";
    std::string name = "start.txt";
    EXPECT_TRUE(PromptForFileName(name, c.Filter, ".txt", false, "/tmp", "Title"));
    EXPECT_EQ(name, "/tmp/chosen.txt");
    ASSERT_EQ(ui.OfferedTypes.size(), 1u);
    EXPECT_EQ(ui.OfferedTypes[0], c.Offered) << c.Filter;
  }
  TRecordingInterface cancel;
  std::string name = "keep.txt";
  EXPECT_FALSE(PromptForFileName(name, "", "", true, "", ""));
  EXPECT_EQ(name, "keep.txt");
}

TEST(Common, TraceWritesLinesAndNothingForEmptyText)
{
  TRecordingInterface ui;
  Info_2("");
  Info("value=%d", 5);
  SetInfoNoLineFeed(true);
  Info_2("raw");
  SetInfoNoLineFeed(false);
  EXPECT_EQ(ui.Trace, (std::vector<std::string>{"value=5\n", "raw"}));
}

TEST(Common, SettingsSurviveANewObject)
{
  const std::string path = (std::filesystem::temp_directory_path() / "zelto-settings-test" / "Zelto.ini").string();
  std::filesystem::remove_all(std::filesystem::path(path).parent_path());
  SetSettingsPath(path);
  {
    auto ini = GetIniFile();
    EXPECT_EQ(ini->ReadInteger("Options", "Missing", 42), 42);
    ini->WriteString("Options", "LastFile", "/banks/a=b.sf2");
    ini->WriteInteger("Keyboard", "Octave", -1);
    ini->WriteBool("Reverb", "On", true);
  }
  auto ini = GetIniFile();
  EXPECT_EQ(ini->ReadString("options", "lastfile", ""), "/banks/a=b.sf2");
  EXPECT_EQ(ini->ReadInteger("Keyboard", "Octave", 0), -1);
  EXPECT_TRUE(ini->ReadBool("Reverb", "On", false));
  EXPECT_EQ(ini->ReadSection("Options"), std::vector<std::string>{"LastFile"});
  ini->EraseSection("Reverb");
  EXPECT_FALSE(GetIniFile()->ValueExists("Reverb", "On"));
  EXPECT_TRUE(MyFileAge(path).has_value());
  EXPECT_FALSE(MyFileAge(path + ".none").has_value());
  std::filesystem::remove_all(std::filesystem::path(path).parent_path());
  SetSettingsPath("");
}
