// diff, defs-export, defs-import and presets-as-files as a user runs them.
#include "CliRun.h"
#include "Sf2Riff.h"
#include "UserInterface.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

using namespace zelto;
using namespace zelto::test;
namespace fs = std::filesystem;

namespace {

class CliFiles : public testing::Test {
protected:
  void SetUp() override
  {
    Folder = fs::temp_directory_path() / ("zelto-cli-defs-" + std::to_string(::getpid()));
    fs::remove_all(Folder);
    fs::create_directories(Folder);
  }
  void TearDown() override { fs::remove_all(Folder); }
  std::string Path(const std::string& name) const { return (Folder / name).string(); }
  std::string Quoted(const std::string& name) const { return "'" + Path(name) + "'"; }

  fs::path Folder;
};

size_t Lines(const std::string& text)
{
  return static_cast<size_t>(std::count(text.begin(), text.end(), '\n'));
}

}  // namespace

// One generator, one preset name and one sample's points changed: exactly those three are listed.
// A bank converted as it is shows nothing.
TEST_F(CliFiles, DiffListsWhatChangedAndExitsAsDiffDoes)
{
  const std::string original = "/usr/share/sounds/sf2/FluidR3_GS.sf2";
  if (!fs::exists(original))
    GTEST_SKIP() << original << " is not installed";
  {
    TSilentInterface quiet;
    TUserInterface* previous = SetUserInterface(&quiet);
    TSf2Riff bank(original, false);
    bank.AllPresets[2]->PresetName = "Renamed";
    bank.AllInsts[2]->SplitIGENs[1].igens[17].Set(123);
    RSampleData sample = bank.AllSamples[5].get();
    ASSERT_TRUE(bank.GetRSampleDataWav(sample, nullptr));
    sample->Wave[1000] = static_cast<int16_t>(sample->Wave[1000] + 1);
    sample->wChanged = true;
    TWriteFile options;
    options.aFileName = Path("changed.sf2");
    options.batchMode = true;
    ASSERT_EQ(bank.WriteSoundFont(options), wrWritten);
    SetUserInterface(previous);
  }
  const TRun changed = RunCli("diff " + original + " " + Quoted("changed.sf2"));
  EXPECT_EQ(changed.Code, 1) << changed.Err;
  EXPECT_EQ(Lines(changed.Out), 3u) << changed.Out;
  for (const char* part : {"preset 001:121 \"Fl. Key Click\": name \"Fl. Key Click\" -> \"Renamed\"",
                           "generator 17 pan: unset -> 123", "sample \"Car Crash1\": digest "})
    EXPECT_NE(changed.Out.find(part), std::string::npos) << part << "\n" << changed.Out;
  const TRun json = RunCli("diff --json " + original + " " + Quoted("changed.sf2"));
  EXPECT_EQ(json.Code, 1);
  EXPECT_NE(json.Out.find("\"equal\": false"), std::string::npos);
  EXPECT_NE(json.Out.find("\"generatorName\": \"pan\""), std::string::npos);

  ASSERT_EQ(RunCli("convert " + original + " " + Quoted("same.sf2")).Code, 0);
  const TRun same = RunCli("diff " + original + " " + Quoted("same.sf2"));
  EXPECT_EQ(same.Code, 0);
  EXPECT_EQ(same.Out, "");
  EXPECT_EQ(RunCli("diff " + original + " " + Quoted("missing.sf2")).Code, 2);
  EXPECT_EQ(RunCli("diff " + original).Code, 2);
}

TEST_F(CliFiles, DefinitionsOutAndBackIn)
{
  const TRun out = RunCli(std::string("defs-export ") + ZELTO_DEMO_BANK + " " + Quoted("demo.csv") + " --samples " +
                          Quoted("demo wav"));
  ASSERT_EQ(out.Code, 0) << out.Err;
  EXPECT_EQ(out.Out, "4 WAV file(s) written to " + Path("demo wav") + "\n");
  const TRun in = RunCli("defs-import " + Quoted("demo.csv") + " " + Quoted("back.sf2"));
  ASSERT_EQ(in.Code, 0) << in.Err;
  EXPECT_EQ(in.Out, "4 sample(s), 3 instrument(s), 4 preset(s) added; 0 preset(s) replaced, 0 kept\n");
  const TRun diff = RunCli(std::string("diff ") + ZELTO_DEMO_BANK + " " + Quoted("back.sf2"));
  EXPECT_EQ(diff.Code, 1);
  for (const char* kept : {"preset ", "instrument ", "sample "})
    EXPECT_EQ(diff.Out.find(kept), std::string::npos) << diff.Out;  // only INFO texts differ

  // Into a bank: a preset that exists is kept unless --replace; an error saves nothing.
  const std::string one = Path("one.csv");
  std::ofstream(one) << "Samples,Name,Loop S-E,Root key,Correction,File name,Folder\n"
                        "Presets,Name,Generators,Bank,Preset\n,|New pad,,0,0\n,,Instrument name,Global,|Pluck\n";
  const std::string into = std::string(" --into ") + ZELTO_DEMO_BANK;
  const TRun kept = RunCli("defs-import " + Quoted("one.csv") + " " + Quoted("kept.sf2") + into);
  EXPECT_EQ(kept.Code, 0) << kept.Err;
  EXPECT_NE(kept.Out.find("0 preset(s) replaced, 1 kept"), std::string::npos);
  const TRun replaced = RunCli("defs-import " + Quoted("one.csv") + " " + Quoted("replaced.sf2") + into + " --replace");
  EXPECT_EQ(replaced.Code, 0) << replaced.Err;
  EXPECT_NE(RunCli("dump " + Quoted("replaced.sf2")).Out.find("Preset 000:000 New pad"), std::string::npos);
  std::ofstream(one, std::ios::app) << ",|Bad,,0,200\n";
  const TRun bad = RunCli("defs-import " + Quoted("one.csv") + " " + Quoted("bad.sf2") + into);
  EXPECT_EQ(bad.Code, 1);
  EXPECT_NE(bad.Err.find("Error in line 4: \",|Bad,,0,200\": Bad: Bad Bank or Preset index: 0:200"), std::string::npos)
      << bad.Err;
  EXPECT_FALSE(fs::exists(Path("bad.sf2")));
}

TEST_F(CliFiles, PresetsAsFiles)
{
  const TRun run = RunCli(std::string("presets-as-files ") + ZELTO_DEMO_BANK + " " + Quoted("each"));
  ASSERT_EQ(run.Code, 0) << run.Err;
  EXPECT_EQ(run.Out.substr(run.Out.rfind("Done")), "Done processing - saved 4 preset(s)\n");
  for (const char* name : {"000-000-Sine Pad.sf2", "000-001-Saw Lead.sf2", "000-002-Pluck.sf2", "128-000-Pluck Kit.sf2"})
    EXPECT_TRUE(fs::exists(Folder / "each" / name)) << name;
  EXPECT_EQ(RunCli("presets-as-files " + Quoted("missing.sf2") + " " + Quoted("each")).Code, 1);
}
