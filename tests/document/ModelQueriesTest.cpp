// The document's queries and the zone records' helpers.
#include "BankLoad.h"
#include "GenCatalogue.h"
#include "Recorders.h"

#include <gtest/gtest.h>

using namespace zelto;
using namespace zelto::test;

namespace {

std::unique_ptr<TSf2Riff> BankWithPresets(const std::vector<std::pair<uint16_t, uint16_t>>& bankAndPreset)
{
  Sf2Builder b = SmallBank();
  b.Presets.clear();
  for (auto [bank, preset] : bankAndPreset)
    b.Presets.push_back({"P" + std::to_string(bank) + ":" + std::to_string(preset), preset, bank, {{{{41, 0}}, {}}}});
  return Load(b);
}

}  // namespace

TEST(ModelQueries, PresetNames)
{
  auto one = BankWithPresets({{3, 4}});
  EXPECT_EQ(one->GetPresetName(99, 99), "P3:4");  // the only preset, whatever is asked
  auto two = BankWithPresets({{0, 1}, {128, 0}});
  EXPECT_EQ(two->GetPresetName(128, 0), "P128:0");
  EXPECT_EQ(two->GetPresetName(5, 5), "?");
  auto none = BankWithPresets({});
  EXPECT_EQ(none->GetPresetName(0, 0), "?");
}

TEST(ModelQueries, NearestDrumPreset)
{
  auto bank = BankWithPresets({{128, 0}, {128, 8}, {128, 16}, {0, 4}});
  struct TCase {
    int In, Out;
    bool Exact;
  };
  for (const TCase& c : {TCase{4, 0, false}, TCase{12, 8, false}, TCase{16, 16, true}, TCase{127, 16, false}}) {
    int program = c.In;
    EXPECT_EQ(bank->FindNearestDrumPreset(program), c.Exact) << c.In;
    EXPECT_EQ(program, c.Out) << c.In;
  }
  auto single = BankWithPresets({{128, 25}, {0, 0}});
  int program = 3;
  EXPECT_FALSE(single->FindNearestDrumPreset(program));
  EXPECT_EQ(program, 25);
  auto none = BankWithPresets({{0, 0}});
  EXPECT_FALSE(none->FindNearestDrumPreset(program));
  EXPECT_EQ(program, 255);
}

TEST(ModelQueries, FreePresetNumbers)
{
  auto bank = BankWithPresets({{0, 127}, {0, 5}, {0, 6}});
  int b = 9, p = 127;
  ASSERT_TRUE(bank->FindFreePresetNumber(b, p));
  EXPECT_EQ(b, 1);
  EXPECT_EQ(p, 0);
  p = 5;
  ASSERT_TRUE(bank->FindFreePresetNumber(b, p));
  EXPECT_EQ(b, 0);
  EXPECT_EQ(p, 7);
}

TEST(ModelQueries, ListsAndCounts)
{
  auto bank = BankWithPresets({{0, 1}, {128, 0}, {8, 3}, {127, 2}});
  std::vector<std::pair<std::string, RPresetData>> lines;
  EXPECT_EQ(bank->ListPresets(lines, false), 4);
  EXPECT_EQ(lines[0].first, "000:001 = P0:1");
  EXPECT_EQ(lines[0].second, bank->AllPresets[0].get());
  EXPECT_EQ(bank->ListPresets(lines, true), 1);
  EXPECT_EQ(lines[0].first, "128:000 = P128:0");
  auto noDrums = BankWithPresets({{0, 1}, {0, 2}});
  EXPECT_EQ(noDrums->ListPresets(lines, true), 2);  // no percussion presets: the flag is ignored
  EXPECT_EQ(bank->NumGSPresets(), 1);  // banks 1..126 only
  EXPECT_EQ(bank->NumBankPresets(128), 1);
  EXPECT_TRUE(bank->PresetExists(8, 3));
  EXPECT_TRUE(bank->PresetDataExists(bank->AllPresets[2].get()));
  EXPECT_FALSE(bank->PresetDataExists(noDrums->AllPresets[0].get()));
}

TEST(ModelQueries, UsesOfInstrumentsAndSamples)
{
  Sf2Builder b = SmallBank();
  b.Samples.push_back(b.Samples[0]);
  b.Instruments.push_back({"Second", {{{{53, 0}}, {}}}});
  b.Instruments.push_back({"Unused", {{{{53, 0}}, {}}}});
  b.Presets.push_back({"Two", 1, 0, {{{{41, 1}}, {}}}});
  auto bank = Load(b);
  RInstData first = bank->GetRInstData(0);
  EXPECT_TRUE(bank->InstrumentInUse(first));
  EXPECT_FALSE(bank->InstrumentInUse(bank->GetRInstData(2)));
  EXPECT_EQ(bank->GetFirstPresetForInstrument(bank->GetRInstData(1)), bank->AllPresets[1].get());
  EXPECT_EQ(bank->GetFirstInstrument(bank->AllPresets[0].get()), first);
  std::vector<RInstData> users;
  EXPECT_EQ(bank->InstrumentsUsingSample(bank->GetRSampleData(0), &users), 3);
  EXPECT_EQ(users[1], bank->GetRInstData(1));
  EXPECT_FALSE(bank->SampleInUse(bank->GetRSampleData(1)));
  EXPECT_EQ(bank->GetRSampleData(5), nullptr);
  EXPECT_EQ(bank->GetRInstData(-1), nullptr);
  EXPECT_EQ(bank->GetNumIGENS(first), 3);  // pan in the global split, key range and sample in split 1
  EXPECT_EQ(bank->CountAllPGens(), 2);
  EXPECT_EQ(bank->PresetPGenCount(1, 0), 0);
}

TEST(ModelQueries, GeneratorLookupWithGlobalZone)
{
  RInstGenData global, split;
  global.igens[17].Set(100);
  split.igens[48].Set(30);
  uint16_t amount = 1;
  EXPECT_TRUE(split.GetIGEN(48, amount));
  EXPECT_EQ(amount, 30);
  EXPECT_TRUE(split.GetIGEN(43, amount));  // the full key range when undefined
  EXPECT_EQ(amount, 0x7F00);
  EXPECT_FALSE(split.GetIGEN(17, amount));
  EXPECT_EQ(amount, 0);
  EXPECT_FALSE(split.GetIGEN(59, amount));
  EXPECT_TRUE(split.GetIGEN(17, amount, &global));
  EXPECT_EQ(amount, 100);
  EXPECT_FALSE(split.GetIGEN(9, amount, &global));
}

TEST(ModelQueries, ControllerModulatorsAddTheDefaultsNotOverridden)
{
  RInstGenData split, global;
  TPCCModulatorArray mods;
  ASSERT_EQ(split.GetCCImods(mods, &global), 3);
  EXPECT_EQ(*mods[0], DefaultModulators[2]);
  EXPECT_EQ(*mods[2], DefaultModulators[4]);

  split.CCModulatorArray = {{25, 6, 129, 0, 0, 0},    // mod wheel to vibrato: another amount, same shape
                            {100, 17, 128 + 7, 0, 0, 0},  // volume controller never drives a modulator
                            {100, 17, 128 + 74, 0, 0, 0}};
  ASSERT_EQ(split.GetCCImods(mods, &global), 4);
  EXPECT_EQ(mods[0]->Amount, 25);
  EXPECT_EQ(mods[1]->Source1, 128 + 74);
  EXPECT_EQ(*mods[2], DefaultModulators[3]);
  EXPECT_EQ(*mods[3], DefaultModulators[4]);

  RPresetLayersData layer, globalLayer;
  layer.CCModulatorArray = split.CCModulatorArray;
  layer.numPMods = 9;
  EXPECT_EQ(layer.GetCCPmods(mods, &globalLayer), 2);  // no defaults at preset level
  EXPECT_EQ(layer.numPMods, 3);
}

TEST(ModelQueries, NoteModulatorsAddTheDefaultsNotOverridden)
{
  RInstGenData split, global;
  TPCCModulatorArray mods;
  ASSERT_EQ(split.GetNoteImods(mods, &global), 2);
  EXPECT_EQ(*mods[0], DefaultVelToAttenuation());
  EXPECT_EQ(*mods[1], DefaultVelToFilterFc());
  global.CCModulatorArray = {{500, 48, 2, 5, 0, 0}, {-1000, 8, 2, 1, 129, 0}, {10, 17, 3, 0, 0, 0}};
  ASSERT_EQ(split.GetNoteImods(mods, &global), 3);
  EXPECT_EQ(mods[0]->Amount, 500);
  EXPECT_EQ(mods[2]->GenOp, 17);
}
