// The preset list and note-name texts, the file names of presets, and the copy presets are written from.
#include "BankLoad.h"
#include "PresetFiles.h"
#include "PresetTexts.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

using namespace zelto;
using namespace zelto::test;

namespace {

// Presets out of order; "lead: a/b" layers an instrument of two splits over keys 40..80, the second
// split's sample twice (its own and the global key range).
Sf2Builder TwoPresets()
{
  Sf2Builder b = SmallBank();
  TBSample second;
  second.Name = "Caf\xE9";
  second.Start = b.AddPoints(std::vector<int16_t>(50, 300));
  second.End = second.Start + 50;
  b.Samples.push_back(second);
  b.Instruments.push_back({"Two", {{{{43, Range(0, 127)}, {53, 0}}, {}}, {{{43, Range(60, 61)}, {53, 1}}, {}},
                                   {{{53, 1}}, {}}}});
  b.Presets.push_back({"lead: a/b", 1, 0, {{{{43, Range(40, 80)}, {41, 1}}, {}}}});
  b.Presets.push_back({"Bass", 0, 0, {{{{41, 0}}, {}}}});
  b.Instruments.push_back({"No range", {{{{53, 1}}, {}}}});
  b.Presets.push_back({"Pad", 2, 0, {{{{41, 2}}, {}}}});
  b.InfoTexts = {{"INAM", "Test bank"}, {"IENG", "Me"}, {"ICMT", "Comment"}};
  return b;
}

}  // namespace

TEST(PresetTexts, ListSortedByBankAndPreset)
{
  auto bank = Load(TwoPresets());
  EXPECT_EQ(PresetListText(*bank),
            "Internal name = Test bank\nVersion = 2.1\nCreation Date = \nDesigner = Me\nCopyright = \n"
            "Comments = Comment\nTarget Engine = EMU8000\n\nBank:Preset = Program(Instrument)\n000:000 = Bass\n"
            "000:000 = Preset\n000:001 = lead: a/b\n000:002 = Pad\n");
}

TEST(PresetTexts, NoteNamesOfTheKeysASplitAndItsLayerCover)
{
  auto bank = Load(TwoPresets());
  RPresetData lead = nullptr;
  ASSERT_TRUE(bank->FindPreset(0, 1, lead));
  // Split 1 covers 40..80 within its layer; split 2 only 60..61; split 3 defines no range.
  std::string expected = "\n";
  for (int key = 40; key <= 80; ++key)
    expected += "@" + std::to_string(key) + "@ Tone" + (key == 60 || key == 61 ? ",Caf\xC3\xA9" : "") + "\n";
  EXPECT_EQ(NoteNamesText(*lead), expected);
  EXPECT_EQ(NoteNamesFileName(*lead), "[0,1] lead_ a_b.txt");
  EXPECT_EQ(PresetFilePath("/x", *lead), "/x/000-001-lead_ a_b.sf2");
  // A preset whose splits define no key range: the empty first line only.
  RPresetData pad = nullptr;
  ASSERT_TRUE(bank->FindPreset(0, 2, pad));
  EXPECT_EQ(NoteNamesText(*pad), "\n");
}

// The worker's copy holds what it needs: the bank may change, and even go, while presets are written.
TEST(PresetFiles, AFrozenCopyOutlivesItsBank)
{
  auto bank = Load(TwoPresets());
  std::unique_ptr<TSf2Riff> frozen = FrozenCopy(*bank);
  bank->AllPresets[0]->PresetName = "Changed";
  bank.reset();
  const std::string folder = (std::filesystem::temp_directory_path() / ("zelto-frozen-" + std::to_string(::getpid()))).string();
  std::filesystem::create_directories(folder);
  std::vector<std::string> files;
  const TPresetFilesResult result =
      SavePresetsAsFiles(*frozen, {0, 1, 2, 3}, folder, [&](const TPresetFileReport& step) { files.push_back(step.File); });
  EXPECT_EQ(result.Saved, 4);
  ASSERT_EQ(files.size(), 4u);
  EXPECT_EQ(files[0], folder + "/000-000-Preset.sf2");
  TSf2Riff written(files[1], false);
  ASSERT_EQ(written.AllPresets.size(), 1u);
  EXPECT_EQ(written.AllPresets[0]->PresetName, "lead: a/b");
  ASSERT_EQ(written.AllSamples.size(), 2u);
  std::vector<int16_t> points(written.AllSamples[1]->NumSamples);
  ASSERT_TRUE(written.GetRSampleDataWav(written.AllSamples[1].get(), points.data()));
  EXPECT_EQ(points, std::vector<int16_t>(50, 300));
  std::filesystem::remove_all(folder);
}
