// Reading SoundFont 2 banks built in code: the model, the load-time repairs and the messages.
#include "BankLoad.h"
#include "Recorders.h"

#include <gtest/gtest.h>

#include <functional>

using namespace zelto;
using namespace zelto::test;

namespace {

const std::string VersionWarning =
    "The file\ntest.sf2\nlacks a proper sub-chunk identifying the SoundFont specification\nversion level to which "
    "the file complies. Version 2.1 will be anticipated.";

}  // namespace

TEST(Sf2Read, SmallBankBuildsItsModel)
{
  TRecordingInterface ui;
  auto bank = Load(SmallBank());
  ASSERT_EQ(bank->FileType, ftSoundFont);
  EXPECT_TRUE(ui.Messages.empty());
  ASSERT_EQ(bank->AllSamples.size(), 1u);
  const RSampleData0bj& s = *bank->AllSamples[0];
  EXPECT_EQ(s.NumSamples, 100u);
  EXPECT_EQ(s.Startloop, 10u);
  EXPECT_EQ(s.Endloop, 90u);
  EXPECT_EQ(s.FileOfs, bank->SampleFPos);
  EXPECT_EQ(bank->SampleChunkSize, 146 * 2);
  EXPECT_EQ(bank->INAM, "Test bank");
  ASSERT_EQ(bank->AllInsts.size(), 1u);
  const RInstDataObj& inst = *bank->AllInsts[0];
  ASSERT_EQ(inst.numSplits(), 2);
  EXPECT_EQ(inst.SplitIGENs[0].iSampleData, nullptr);
  EXPECT_EQ(inst.SplitIGENs[0].igens[17].shAmount(), 100);
  EXPECT_EQ(inst.SplitIGENs[1].iSampleData, &s);
  EXPECT_TRUE(inst.SplitIGENs[1].igens[43].defined);  // a key range of 0..127 is kept
  ASSERT_EQ(bank->AllPresets.size(), 1u);
  const RPresetDataObj& p = *bank->AllPresets[0];
  ASSERT_EQ(p.numLayers(), 2);
  EXPECT_EQ(p.Layers[1].instData, &inst);
  EXPECT_EQ(p.Sf2, bank.get());
}

TEST(Sf2Read, GlobalZonesAreFoundOrInserted)
{
  Sf2Builder b = SmallBank();
  b.Instruments = {
      {"NoZones", {}},
      {"FirstHasSample", {{{{53, 0}, {17, 5}}, {}}}},
      {"GlobalFirst", {{{{17, 7}}, {}}, {{{53, 0}}, {}}}},
      {"EmptyFirst", {{{}, {}}, {{{53, 0}}, {}}}},
  };
  b.Presets = {{"NoZones", 0, 0, {}}, {"GlobalFirst", 1, 0, {{{{48, 10}}, {}}, {{{41, 1}}, {}}}}};
  auto bank = Load(b);
  const auto& insts = bank->AllInsts;
  ASSERT_EQ(insts.size(), 4u);
  EXPECT_EQ(insts[0]->numSplits(), 1);
  ASSERT_EQ(insts[1]->numSplits(), 2);
  EXPECT_EQ(insts[1]->SplitIGENs[0].numIGENS, 0);
  EXPECT_EQ(insts[1]->SplitIGENs[1].igens[17].shAmount(), 5);
  ASSERT_EQ(insts[2]->numSplits(), 2);
  EXPECT_EQ(insts[2]->SplitIGENs[0].igens[17].shAmount(), 7);
  EXPECT_EQ(insts[3]->numSplits(), 2);

  const RPresetDataObj& empty = *bank->AllPresets[0];
  ASSERT_EQ(empty.numLayers(), 1);
  EXPECT_EQ(empty.Layers[0].keyRan, (TRangeBytes{0, 127}));
  EXPECT_EQ(empty.Layers[0].velRan, (TRangeBytes{0, 127}));
  const RPresetDataObj& global = *bank->AllPresets[1];
  ASSERT_EQ(global.numLayers(), 2);
  EXPECT_EQ(global.Layers[0].pgens[48].shAmount(), 10);
  EXPECT_EQ(global.Layers[1].instData, insts[1].get());
}

TEST(Sf2Read, PresetHeadersBankAndNumber)
{
  struct TCase {
    uint16_t WBank, WPreset;
    uint8_t Bank, Preset;
  };
  const TCase cases[] = {{16384, 5, 128, 5}, {0, 200, 0, 0}, {128, 127, 128, 127}, {200, 0, 200, 0}, {65535, 1, 3, 1}};
  Sf2Builder b = SmallBank();
  b.Presets.clear();
  for (const TCase& c : cases)
    b.Presets.push_back({"P", c.WPreset, c.WBank, {{{{41, 0}}, {}}}});
  auto bank = Load(b);
  ASSERT_EQ(bank->AllPresets.size(), std::size(cases));
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].WBank);
    EXPECT_EQ(bank->AllPresets[i]->Bank, cases[i].Bank);
    EXPECT_EQ(bank->AllPresets[i]->Preset, cases[i].Preset);
  }
}

TEST(Sf2Read, SampleNamesShowControlBytesAndKeepNineteenCharacters)
{
  Sf2Builder b = SmallBank();
  b.Samples[0].Name = std::string("AB\x01" "C");
  TBSample longName = b.Samples[0];
  longName.Name = "ABCDEFGHIJKLMNOPQRST";  // 20 characters, no zero byte
  b.Samples.push_back(longName);
  auto bank = Load(b);
  EXPECT_EQ(bank->AllSamples[0]->SName, "ABBC");
  EXPECT_EQ(bank->AllSamples[1]->SName, "ABCDEFGHIJKLMNOPQRS");
}

TEST(Sf2Read, InstrumentGeneratorRepairs)
{
  Sf2Builder b = SmallBank();
  b.Instruments = {{"Repairs",
                    {{{{53, 0},
                       {44, Range(0, 127)},   // full velocity range: dropped
                       {2, 0},                // loop offsets of 0: dropped
                       {45, 0},
                       {3, 5},                // a real loop offset stays
                       {60, 1},               // no such generator
                       {34, static_cast<uint16_t>(-7972)},
                       {8, 14000},            // above the limit
                       {17, 10},
                       {17, 20}},             // the later one wins
                      {}},
                     {{{44, Range(10, 200)}, {53, 9}}, {}},   // velocity high byte cut; missing sample dropped
                     {{{44, Range(0, 255)}, {53, 0}}, {}}}}}; // becomes 0..127, then dropped
  auto bank = Load(b);
  const auto& splits = bank->AllInsts[0]->SplitIGENs;
  ASSERT_EQ(splits.size(), 4u);  // the first zone has a sample: an empty global split is inserted
  const RInstGenData& z = splits[1];
  EXPECT_FALSE(z.igens[44].defined);
  EXPECT_FALSE(z.igens[2].defined);
  EXPECT_FALSE(z.igens[45].defined);
  EXPECT_EQ(z.igens[3].shAmount(), 5);
  EXPECT_EQ(z.igens[34].shAmount(), -7973);
  EXPECT_EQ(z.igens[8].shAmount(), 13508);
  EXPECT_EQ(z.igens[17].shAmount(), 20);
  EXPECT_EQ(z.numIGENS, 5);  // 53, 3, 34, 8, 17
  EXPECT_EQ(splits[2].igens[44].wAmount(), Range(10, 127));
  EXPECT_FALSE(splits[2].igens[53].defined);
  EXPECT_EQ(splits[2].iSampleData, nullptr);
  EXPECT_FALSE(splits[3].igens[44].defined);
}

TEST(Sf2Read, PresetLayerRepairs)
{
  Sf2Builder b = SmallBank();
  b.Presets = {{"P", 0, 0, {{{{43, Range(10, 20)}, {44, Range(30, 40)}, {41, 0}, {99, 1}}, {}}, {{{41, 7}}, {}}}}};
  auto bank = Load(b);
  const RPresetDataObj& p = *bank->AllPresets[0];
  ASSERT_EQ(p.numLayers(), 3);
  EXPECT_EQ(p.Layers[1].keyRan, (TRangeBytes{10, 20}));
  EXPECT_EQ(p.Layers[1].velRan, (TRangeBytes{30, 40}));
  EXPECT_EQ(p.Layers[1].numPGens, 3);  // generator 99 is not counted
  EXPECT_EQ(p.Layers[2].instData, nullptr);  // instrument 7 does not exist
  EXPECT_FALSE(p.Layers[2].pgens[41].defined);
}

TEST(Sf2Read, ModulatorCollection)
{
  Sf2Builder b = SmallBank();
  const TBMod first{0x0081, 6, 10};
  const TBMod other{0x0502, 48, 960};
  const TBMod again{0x0081, 6, 30};  // same sources and destination as the first: replaces it
  const TBMod badDest{0x0081, 59, 5};
  const TBMod oldFilter{0x0102, 8, 2400, 0x0D02};  // velocity to cutoff with a velocity switch amount source
  b.Instruments[0].Zones[1].Mods = {first, other, again, badDest, oldFilter};
  auto bank = Load(b);
  const TCCModulatorArray& mods = bank->AllInsts[0]->SplitIGENs[1].CCModulatorArray;
  ASSERT_EQ(mods.size(), 3u);
  EXPECT_EQ(mods[0], (TCCModulator{960, 48, 2, 5, 0, 0}));
  EXPECT_EQ(mods[1], (TCCModulator{30, 6, 129, 0, 0, 0}));
  EXPECT_EQ(mods[2], (TCCModulator{2400, 8, 2, 1, 0, 0}));
  EXPECT_EQ(bank->AllInsts[0]->SplitIGENs[1].numIMODS, 3);
}

TEST(Sf2Read, StereoLinksAndRomSamples)
{
  Sf2Builder b = SmallBank();
  TBSample left = b.Samples[0], right = b.Samples[0], orphan = b.Samples[0], rom = b.Samples[0];
  left.Type = 4;
  left.Link = 2;
  right.Type = 2;
  right.Link = 1;
  orphan.Type = 2;
  orphan.Link = 50;
  rom.Type = 0x8001;
  rom.Name = "Piano";
  TBSample rom2 = rom;
  rom2.Name = "!ROM: Bass";
  b.Samples = {b.Samples[0], left, right, orphan, rom, rom2};
  TRecordingInterface ui;
  auto bank = Load(b);
  const auto& s = bank->AllSamples;
  EXPECT_EQ(s[1]->SampleLink, s[2].get());
  EXPECT_EQ(s[2]->SampleLink, s[1].get());
  EXPECT_EQ(s[3]->SampleType, 1);
  EXPECT_EQ(s[3]->SampleLink, nullptr);
  EXPECT_EQ(s[4]->SName, "!ROM: Piano");
  EXPECT_EQ(s[4]->NumSamples, 0u);
  EXPECT_EQ(s[4]->SampleType, 0x8001);
  EXPECT_EQ(s[5]->SName, "!ROM: Bass");
  ASSERT_EQ(ui.Messages.size(), 1u);  // once per file
  EXPECT_EQ(ui.Messages[0].Kind, mkWarning);
  EXPECT_EQ(ui.Messages[0].Text, "The SoundFont test.sf2 contains ROM samples and will not perform as expected");

  TRecordingInterface quiet;
  Load(b, /*romAlarm=*/false);
  EXPECT_TRUE(quiet.Messages.empty());
}

TEST(Sf2Read, TwentyFourBitData)
{
  Sf2Builder b = SmallBank();
  b.IfilMinor = 4;
  b.Sm24 = std::vector<uint8_t>(b.Points.size(), 7);  // one low byte per point
  {
    TRecordingInterface ui;
    auto bank = Load(b);
    EXPECT_EQ(bank->FileType, ftSoundFont);
    EXPECT_EQ(bank->SampleFPos24, static_cast<int64_t>(b.Points.size() * 2 + 8));
    EXPECT_TRUE(ui.Messages.empty());
  }
  {
    Sf2Builder wrong = b;
    wrong.Sm24->resize(10);
    TRecordingInterface ui;
    auto bank = Load(wrong);
    ASSERT_FALSE(ui.Messages.empty());
    EXPECT_EQ(ui.Messages[0].Text, "SF2: Aargghhh!!!");
  }
  {
    Sf2Builder without = b;
    without.Sm24.reset();
    TRecordingInterface ui;
    auto bank = Load(without);
    EXPECT_EQ(bank->FileType, ftSoundFont);
    EXPECT_EQ(bank->SampleFPos24, 0);
    EXPECT_TRUE(ui.TraceContains("SF2: No sm24 sub-chunk!!!"));
    EXPECT_EQ(bank->AllPresets.size(), 1u);
  }
  {
    Sf2Builder old = b;
    old.IfilMinor = 1;
    TRecordingInterface ui;
    auto bank = Load(old);
    EXPECT_EQ(bank->FileType, ftFailed);
    ASSERT_EQ(ui.Messages.size(), 1u);
    EXPECT_EQ(ui.Messages[0].Text, "Error in file: test.sf2");
  }
}

TEST(Sf2Read, RangeOrderFaultsAreTraced)
{
  Sf2Builder b = SmallBank();
  b.Instruments[0].Zones[1].Gens = {{44, Range(1, 100)}, {43, Range(0, 60)}, {53, 0}};
  TRecordingInterface ui;
  auto bank = Load(b);
  EXPECT_TRUE(ui.TraceContains("Error in SoundFont test.sf2: The Key and/or Vel range generator(s) for some "
                               "Instruments were found in wrong order! Zelto does not mind, but other software may "
                               "complain. Just save the file to correct this error. Key range faults=1, Vel range "
                               "faults=1."));
  EXPECT_FALSE(ui.TraceContains("some Presets"));
}

TEST(Sf2Read, ChunkWalkMessages)
{
  struct TCase {
    const char* Name;
    std::function<void(std::vector<uint8_t>&)> Break;
    std::vector<std::string> Messages;
    uint8_t FileType;
  };
  auto infoSize = [](std::vector<uint8_t>& f) { return FindChunk(f, "INFO") - 4; };
  const std::vector<TCase> cases = {
      {"not RIFF", [](auto& f) { f[0] = 'X'; }, {"Error in file: test.sf2: ", VersionWarning}, ftFailed},
      {"INFO list below 4", [&](auto& f) { PutLE32(f, infoSize(f), 3); },
       {"Error in file: test.sf2:  List size <4!", VersionWarning}, ftFailed},
      {"INFO list too long", [&](auto& f) { PutLE32(f, infoSize(f), GetLE32At(f, infoSize(f)) + 2); },
       {"Error in file: test.sf2:  Bad info list size!"}, ftFailed},
      {"bank name too long", [](auto& f) { PutLE32(f, FindChunk(f, "INAM") + 4, 300); },
       {"Error in file: test.sf2: Bad bank string size!"}, ftFailed},
      {"unknown INFO chunk too long",
       [](auto& f) {
         const size_t at = FindChunk(f, "INAM");
         f[at] = 'X';
         PutLE32(f, at + 4, 5000);
       },
       {"Error in file: test.sf2: Bad more string size!"}, ftFailed},
      {"other form type: an empty bank", [](auto& f) { std::memcpy(&f[8], "abcd", 4); }, {VersionWarning}, ftSoundFont},
      {"no hydra list", [](auto& f) { f[FindChunk(f, "pdta") - 8] = 'X'; },
       {"Error in file: test.sf2"}, ftFailed},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    std::vector<uint8_t> bytes = SmallBank().Build();
    c.Break(bytes);
    TRecordingInterface ui;
    auto bank = LoadBytes(bytes);
    EXPECT_EQ(bank->FileType, c.FileType);
    std::vector<std::string> texts;
    for (const TShownMessage& m : ui.Messages) {
      EXPECT_EQ(m.Kind, mkError);
      texts.push_back(m.Text);
    }
    EXPECT_EQ(texts, c.Messages);
  }
}

TEST(Sf2Read, MissingVersionChunkWarnsOnlyWithRomAlarm)
{
  Sf2Builder b = SmallBank();
  b.WriteIfil = false;
  {
    TRecordingInterface ui;
    auto bank = Load(b);
    EXPECT_EQ(bank->FileType, ftSoundFont);
    EXPECT_EQ(bank->AllPresets.size(), 1u);
    ASSERT_EQ(ui.Messages.size(), 1u);
    EXPECT_EQ(ui.Messages[0].Text, VersionWarning);
    EXPECT_EQ(bank->ifil, (sfVersion{2, 1}));
  }
  TRecordingInterface ui;
  Load(b, false);
  EXPECT_TRUE(ui.Messages.empty());
}

TEST(Sf2Read, FileNamesAndKinds)
{
  TRecordingInterface ui;
  TSf2Riff unknown("bank.xyz", true);
  EXPECT_EQ(unknown.FileType, ftFailed);
  ASSERT_EQ(ui.Messages.size(), 1u);
  EXPECT_EQ(ui.Messages[0].Text, "Unknown file format: bank.xyz");

  ui.Messages.clear();
  TSf2Riff missing("/nonexistent/folder/bank", true);  // no extension: .sf2 is added
  EXPECT_EQ(missing.FileName, "/nonexistent/folder/bank.sf2");
  EXPECT_EQ(missing.FS, nullptr);
  ASSERT_EQ(ui.Messages.size(), 1u);
  EXPECT_EQ(ui.Messages[0].Text, "Could not open file: /nonexistent/folder/bank.sf2\nNo such file or directory");
  EXPECT_TRUE(missing.AllPresets.empty());

  TSf2Riff fresh("/tmp/new.sf2", true, true);
  EXPECT_TRUE(fresh.newFile);
  EXPECT_EQ(fresh.ISFT, "Brivane Zelto");
  EXPECT_EQ(fresh.ISNG, "E-mu 10K1");
  EXPECT_EQ(fresh.INAM, "/tmp/new.sf2");
  EXPECT_FALSE(fresh.ICRD.empty());
}
