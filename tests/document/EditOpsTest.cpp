// Editing operations on the model: the edge cases that matter, as tables where they share a shape.
#include "BankLoad.h"
#include "EditOps.h"
#include "Recorders.h"
#include "TempFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace zelto;
using namespace zelto::test;

namespace {

// A bank with stereo pairs and mono samples, two instruments and a preset.
Sf2Builder StereoBank()
{
  // Five samples are copied from the base bank's first sample and appended after it, so they
  // become samples 1 to 5.
  Sf2Builder b = SmallBank();
  TBSample s = b.Samples[0];
  const std::vector<std::pair<const char*, uint16_t>> samples = {
      {"Piano_L", 4}, {"Piano_R", 2}, {"Mono", 1}, {"Bass_L", 1}, {"Bass_R", 1}};
  for (size_t i = 0; i < samples.size(); ++i) {
    s.Name = samples[i].first;
    s.Type = samples[i].second;
    // Piano_L links to 2 and Piano_R to 1, each the other's index. Bass_L and Bass_R stay mono and
    // unlinked so that pairing by name has something to find.
    s.Link = static_cast<uint16_t>(i == 0 ? 2 : i == 1 ? 1 : 0);
    b.Samples.push_back(s);
  }
  // Piano has an empty global zone and two zones over keys 0 to 60, playing samples 1 and 2, the
  // left and right halves.
  b.Instruments.push_back({"Piano", {{{}, {}}, {{{43, Range(0, 60)}, {53, 1}}, {}}, {{{43, Range(0, 60)}, {53, 2}}, {}}}});
  return b;
}

}  // namespace

TEST(EditOps, GeneratorSettersKeepTheCounts)
{
  RInstGenData split;
  // Generator 59 is refused and not counted, which is why the count below is 2 (17 and 48).
  EXPECT_FALSE(SetIGEN(split, 59, 1));
  EXPECT_TRUE(SetIGEN(split, 17, 100));
  // Setting a defined generator again overwrites it and leaves the count as it is.
  EXPECT_TRUE(SetIGEN(split, 17, 200));
  EXPECT_TRUE(SetIGEN(split, 48, 10));
  EXPECT_EQ(split.numIGENS, 2);
  EXPECT_FALSE(DelIGEN(split, 9));  // not defined
  EXPECT_TRUE(DelIGEN(split, 17));
  EXPECT_EQ(split.numIGENS, 1);
  RInstGenData empty;
  empty.igens[5].defined = true;  // a count of 0 refuses deletions
  EXPECT_FALSE(DelIGEN(empty, 5));

  auto bank = Load(SmallBank());
  RInstData inst = bank->GetRInstData(0);
  // Split 2 does not exist in instrument 0, so nothing is set and the bank is not marked changed.
  EXPECT_FALSE(SetIGENValue(inst, 2, 17, 1));
  EXPECT_FALSE(bank->FChanged);
  // A successful set marks both the instrument and the bank as changed.
  EXPECT_TRUE(SetIGENValue(inst, 1, 17, 1));
  EXPECT_TRUE(inst->IChanged && bank->FChanged);
  RPresetData preset = bank->AllPresets[0].get();
  // A failed deletion leaves the preset unmarked.
  EXPECT_FALSE(DelPGENValue(preset, 1, 48));
  EXPECT_FALSE(preset->PChanged);
}

TEST(EditOps, NewItemsAndNames)
{
  auto bank = Load(SmallBank());
  struct TCase {
    const char* Existing;
    const char* Asked;
    bool Unique;
    const char* Made;
  };
  // Instruments from earlier cases stay in the bank. A 20-character name gets its number by
  // replacing its last character, so it stays 20 long.
  const TCase cases[] = {
      {"Strings1", "Strings", true, "Strings2"},
      {"Other", "Piano", true, "Piano1"},  // numbered even when the plain name is free
      {"Other", "Piano", false, "Piano"},
      {"ABCDEFGHIJKLMNOPQRS1", "ABCDEFGHIJKLMNOPQRST", true, "ABCDEFGHIJKLMNOPQRS2"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Asked);
    AddNewInstrument(*bank, c.Existing, false);
    RInstData made = AddNewInstrument(*bank, c.Asked, c.Unique);
    EXPECT_EQ(made->IName, c.Made);
    EXPECT_EQ(made->numSplits(), 1);
    // A new instrument is appended, and its index is its position.
    EXPECT_EQ(made->IIndx, bank->AllInsts.size() - 1);
  }
  RPresetData p = AddNewPreset(*bank, "New", 128, 9);
  EXPECT_EQ(p->numLayers(), 1);
  // Moves preset 128:9 so that it exists as bank 1, number 10; a preset that does not exist gives
  // -1.
  EXPECT_EQ(ChangePresetNumber(*bank, 128, 9, 10, 1), 1);
  EXPECT_TRUE(bank->PresetExists(1, 10));
  EXPECT_EQ(ChangePresetNumber(*bank, 5, 5, 1, 1), -1);
  ChangeSampleName(*bank, bank->GetRSampleData(0), "A name of twenty-five char");
  // Names are cut to 20 characters, and the sample is marked changed.
  EXPECT_EQ(bank->GetRSampleData(0)->SName, "A name of twenty-fiv");
  EXPECT_TRUE(bank->GetRSampleData(0)->Changed);
}

TEST(EditOps, LayersAndSplits)
{
  auto bank = Load(StereoBank());
  RPresetData preset = bank->AllPresets[0].get();
  RInstData piano = bank->GetRInstData(1);
  // The preset already has a global layer and one more, so the new layer is number 2, with
  // generator 41 holding instrument 1.
  const int added = AddLayer(preset, piano);
  EXPECT_EQ(added, 2);
  EXPECT_EQ(preset->Layers[2].pgens[41].wAmount(), 1);
  EXPECT_EQ(preset->Layers[2].numPGens, 1);
  EXPECT_EQ(AddLayer(preset, nullptr), 0);
  DeleteLayer(preset, 0);  // the global layer stays
  EXPECT_EQ(preset->numLayers(), 3);
  SetPGENValue(preset, 1, 48, 50);
  // Copies layer 1's generators, including the attenuation just set, into layer 2.
  PasteLayerData(preset, preset, 1, 2);
  EXPECT_EQ(preset->Layers[2].pgens[48].shAmount(), 50);
  EXPECT_EQ(preset->Layers[2].instData, piano);  // the target keeps its instrument
  DeleteLayer(preset, 1);
  EXPECT_EQ(preset->numLayers(), 2);

  struct TCase {
    int Sample;
    int Gens;
    int Pan;
  };
  // Each stereo half gets a split with one generator more than the mono sample, panned fully to
  // its own side; the mono split has no pan.
  for (const TCase& c : {TCase{1, 2, -500}, TCase{2, 2, 500}, TCase{3, 1, 0}}) {
    const int index = CreateNewSplit(piano, bank->GetRSampleData(c.Sample));
    const RInstGenData& split = piano->SplitIGENs[static_cast<size_t>(index)];
    EXPECT_EQ(split.numIGENS, c.Gens) << c.Sample;
    EXPECT_EQ(split.igens[17].shAmount(), c.Pan) << c.Sample;
  }
  // Split 0 pasted into an instrument that has splits replaces its global split.
  RInstData target = bank->GetRInstData(0);
  // Marks the source's global split so the paste can be seen in the target.
  piano->SplitIGENs[0].igens[9].Set(30);
  const int before = target->numSplits();
  PasteSplit(piano, target, 0, true);
  EXPECT_EQ(target->numSplits(), before);
  EXPECT_EQ(target->SplitIGENs[0].igens[9].shAmount(), 30);
  // Within the same bank, the existing sample is returned rather than copied.
  EXPECT_EQ(PasteSplit(piano, target, 1, true), bank->GetRSampleData(1));  // reused within the bank
  EXPECT_EQ(target->numSplits(), before + 1);
}

TEST(EditOps, DeletingSamplesAndPairs)
{
  struct TCase {
    const char* Name;
    int Delete;
    bool PartnerUsed;
    int Result;
  };
  for (const TCase& c : {TCase{"partner used", 1, true, 1}, TCase{"partner unused", 1, false, 2}}) {
    SCOPED_TRACE(c.Name);
    Sf2Builder b = StereoBank();
    // With both piano zones changed or removed, Piano_L is played by nothing.
    b.Instruments[1].Zones.pop_back();  // Piano_R is no longer played...
    if (c.PartnerUsed)
      b.Instruments[0].Zones.push_back({{{53, 2}}, {}});  // ...unless another instrument uses it
    b.Instruments[1].Zones[1].Gens.back().Amount = 3;  // and Piano_L neither: the piano plays Mono
    auto bank = Load(b);
    RSampleData right = bank->GetRSampleData(2);
    // Deleting Piano_L also removes Piano_R when nothing plays it (2); otherwise only Piano_L goes
    // (1).
    EXPECT_EQ(DeleteSample(*bank, bank->GetRSampleData(c.Delete), true), c.Result);
    if (c.PartnerUsed) {
      EXPECT_EQ(right->SampleType, 1);
      EXPECT_EQ(right->SampleLink, nullptr);
      // The partner becomes mono and unlinked, and moves down to index 1 once Piano_L is gone.
      EXPECT_EQ(right->Indx, 1);  // packed
    }
    // The bank starts with six samples: one or two are removed.
    EXPECT_EQ(bank->NumWavSamples(), c.PartnerUsed ? 5 : 4);
  }
}

TEST(EditOps, PurgeAndCommonValues)
{
  Sf2Builder b = StereoBank();
  b.Instruments.push_back({"Unused", {{{{53, 3}}, {}}}});
  // Pan 10 is in all three sample splits; attenuation is in only two.
  b.Instruments.push_back({"Common",
                           {{{}, {}},
                            {{{17, 10}, {48, 20}, {53, 0}}, {}},
                            {{{17, 10}, {48, 30}, {53, 0}}, {}},
                            {{{17, 10}, {53, 0}}, {}}}});
  b.Presets.push_back({"Uses common", 1, 0, {{{{41, 3}}, {}}}});
  auto bank = Load(b);
  RInstData common = bank->GetRInstData(3);
  // Pan is common to every split; attenuation is not defined in all of them and must stay.
  EXPECT_EQ(MoveCommonValuesToGlobal(*bank, nullptr, -1), 2);
  EXPECT_EQ(common->SplitIGENs[0].igens[17].shAmount(), 10);
  EXPECT_FALSE(common->SplitIGENs[1].igens[17].defined);
  EXPECT_TRUE(common->SplitIGENs[1].igens[48].defined);
  EXPECT_FALSE(common->SplitIGENs[0].igens[48].defined);
  // Instrument 0 has a single sample split, so there is nothing to move.
  EXPECT_EQ(MoveCommonValuesToGlobal(*bank, bank->GetRInstData(0), -1), 0);  // one sample split: nothing

  int insts = 0, samples = 0;
  PurgeUnusedItems(*bank, insts, samples);
  // Purging leaves instrument 0 and Common. Common drops to index 1, and the preset's layer is
  // redirected to it.
  EXPECT_EQ(insts, 2);  // "Piano" and "Unused"
  EXPECT_EQ(samples, 5);
  EXPECT_EQ(bank->AllInsts.size(), 2u);
  EXPECT_EQ(bank->AllInsts[1]->IIndx, 1);
  EXPECT_EQ(bank->AllPresets[1]->Layers[1].instData, bank->AllInsts[1].get());
}

TEST(EditOps, StereoPairsByName)
{
  Sf2Builder b = StereoBank();
  TBSample s = b.Samples[0];
  // Four more mono, unlinked samples become samples 6 to 9.
  for (const char* name : {"PianoL", "Piano R", "Str_l", "Str_r"}) {
    s.Name = name;
    s.Type = 1;
    b.Samples.push_back(s);
  }
  auto bank = Load(b);
  int count = 0;
  std::vector<std::string> report;
  RSampleData bassL = bank->GetRSampleData(4);
  EXPECT_FALSE(FindStereoLinks(*bank, bassL, count, nullptr, &report));  // a mono sample is linked, result false
  EXPECT_EQ(count, 1);
  // Bass_L and Bass_R are paired by name, typed left (4) and right (2), and reported as one pair.
  EXPECT_EQ(report, std::vector<std::string>{"Bass_L - Bass_R"});
  EXPECT_EQ(bassL->SampleType, 4);
  EXPECT_EQ(bank->GetRSampleData(5)->SampleType, 2);
  EXPECT_TRUE(FindStereoLinks(*bank, bank->GetRSampleData(1), count, nullptr, nullptr));  // Piano_L/_R confirmed
  EXPECT_FALSE(FindStereoLinks(*bank, bank->GetRSampleData(6), count, nullptr, nullptr));  // PianoL pairs nothing
  EXPECT_EQ(bank->GetRSampleData(6)->SampleLink, nullptr);

  // Relinking leaves no old partner pointing at a sample that changed partner.
  RSampleData strL = bank->GetRSampleData(8), strR = bank->GetRSampleData(9);
  // Bass_L takes Str_R as its partner. Bass_R is unlinked and made mono, and Str_L, never linked,
  // stays unlinked.
  LinkSamples(bassL, strR);
  RSampleData bassR = bank->GetRSampleData(5);
  EXPECT_EQ(bassR->SampleLink, nullptr);
  EXPECT_EQ(bassR->SampleType, 1);
  EXPECT_EQ(strR->SampleLink, bassL);
  EXPECT_EQ(strL->SampleLink, nullptr);
}

TEST(EditOps, CopyingBetweenBanks)
{
  auto source = Load(StereoBank());
  // An empty target bank; the copies below are the only things in it.
  TSf2Riff target("/tmp/target.sf2", true, true);
  bool foundSame = false;
  RInstData piano = CopyInstrument(target, source->GetRInstData(1), false, true, foundSame);
  ASSERT_NE(piano, nullptr);
  EXPECT_FALSE(foundSame);
  EXPECT_EQ(piano->numSplits(), 3);
  // Copying the piano brings both halves of the pair, linked to each other, with their data in
  // temporary files.
  ASSERT_EQ(target.NumWavSamples(), 2);  // the left sample and its partner
  RSampleData left = piano->SplitIGENs[1].iSampleData;
  RSampleData right = piano->SplitIGENs[2].iSampleData;
  EXPECT_EQ(left->SampleLink, right);
  EXPECT_EQ(right->SampleLink, left);
  ASSERT_TRUE(left->sampleFile);
  EXPECT_TRUE(IsTempFile(left->sampleFile->sFilename));
  // Copying again finds the same instrument and the same samples.
  EXPECT_EQ(CopyInstrument(target, source->GetRInstData(1), false, true, foundSame), piano);
  EXPECT_TRUE(foundSame);
  RSampleData again;
  // Copying Piano_L again returns false and gives back the existing copy, so no sample is added.
  EXPECT_FALSE(CopySample(target, *source, source->GetRSampleData(1), false, true, again));
  EXPECT_EQ(again, left);
  EXPECT_EQ(target.NumWavSamples(), 2);
}

TEST(EditOps, CopiedSampleFromAStereoFileKeepsItsChannel)
{
  // Interleaved 16-bit stereo: left rises, right falls.
  std::vector<int16_t> frames;
  for (int i = 0; i < 100; ++i) {
    frames.push_back(static_cast<int16_t>(i * 10));
    frames.push_back(static_cast<int16_t>(-i * 10));
  }
  const std::string path = (std::filesystem::temp_directory_path() / "zelto-stereo-copy.raw").string();
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(frames.data()), static_cast<std::streamsize>(frames.size() * 2));
  auto source = Load(SmallBank());
  RSampleData right = source->GetRSampleData(0);
  // Sample 0 is pointed at the raw file. The copy must read back the falling, second-channel
  // values.
  right->sampleFile = std::make_unique<TsampleFile>(TsampleFile{2, 1, 4, path, true});
  TSf2Riff target("/tmp/target.sf2", true, true);
  RSampleData copy;
  ASSERT_TRUE(CopySample(target, *source, right, true, false, copy));
  std::vector<int16_t> points(100);
  ASSERT_TRUE(target.GetRSampleDataWav(copy, points.data()));
  for (int i = 0; i < 100; ++i)
    ASSERT_EQ(points[static_cast<size_t>(i)], -i * 10) << i;
  // The temporary file is removed once the check has passed; a failed assertion returns early and
  // leaves it behind.
  std::filesystem::remove(path);
}
