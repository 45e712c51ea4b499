// DLS collections built in code: instruments, regions, articulation, waves, and what must fail.
#include "BankLoad.h"
#include "DlsBuilder.h"
#include "Recorders.h"

#include <gtest/gtest.h>

using namespace zelto;
using namespace zelto::test;

namespace {

std::unique_ptr<TSf2Riff> LoadDls(const DlsBuilder& b, const std::string& name = "/banks/Drums And Keys.dls")
{
  return std::make_unique<TSf2Riff>(name, std::make_unique<TMemoryByteSource>(b.Build()), true);
}

std::vector<int16_t> Ramp(int n, int step)
{
  std::vector<int16_t> v(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i)
    v[static_cast<size_t>(i)] = static_cast<int16_t>(i * step);
  return v;
}

// A melodic instrument with articulation and two regions, a drum kit, and three waves.
DlsBuilder Collection()
{
  DlsBuilder b;
  TDlsWave mono{"Sine", 1, 16, 22050, Pcm16(Ramp(100, 10)), TDlsSampleInfo{62, -5, 0, TDlsLoop{10, 80}}, {}};
  TDlsWave eight{"Eight", 1, 8, 11025, {0, 128, 255, 64}, {}, {}};
  TDlsWave stereo{"Wide", 2, 16, 44100, Pcm16({100, -100, 200, -200, 300, -300}), {}, {}};
  b.Waves = {mono, eight, stereo};
  TDlsInstrument keys;
  keys.Name = "Keys";
  keys.Bank = 0x0100;  // coarse bank 1
  keys.Program = 5;
  keys.Articulation = {{0, 0, 0x0206, 0, -7973 * 65536},  // attack
                       {0, 0, 0x020A, 0, 500 * 65536},    // sustain 50 %
                       {0, 0, 0x0004, 0, 100 * 65536},    // pan
                       {3, 0, 0x0003, 0, 50 * 65536}};    // key to pitch: scale tuning 50
  TDlsRegion low;
  low.KeyHi = 59;
  low.Wave = 0;  // takes root, loop and attenuation from the wave
  TDlsRegion high;
  high.KeyLo = 60;
  high.Wave = 0;
  high.Info = TDlsSampleInfo{72, 0, -655360 * 4, TDlsLoop{20, 50}};  // 10 dB quieter, another loop
  high.Level2 = true;
  keys.Regions = {low, high};
  TDlsInstrument kit;
  kit.Name = "Kit";
  kit.Bank = 0x80000000u;
  kit.Program = 0;
  TDlsRegion snare;
  snare.KeyLo = snare.KeyHi = 38;
  snare.Wave = 1;
  snare.Articulation = {{0, 0, 0x0001, 0, 30 * 65536}};
  TDlsRegion wide;
  wide.KeyLo = wide.KeyHi = 40;
  wide.Wave = 2;
  kit.Regions = {snare, wide};
  b.Instruments = {keys, kit};
  b.Copyright = "Ours";
  return b;
}

}  // namespace

TEST(DlsRead, InstrumentsRegionsAndArticulation)
{
  TRecordingInterface ui;
  auto bank = LoadDls(Collection());
  ASSERT_EQ(bank->FileType, ftDLS);
  EXPECT_TRUE(ui.Messages.empty());
  EXPECT_EQ(bank->INAM, "Drums And Keys");  // the file's name, not the collection's
  EXPECT_EQ(bank->ICOP, "Ours");
  ASSERT_EQ(bank->AllPresets.size(), 2u);
  EXPECT_EQ(bank->AllPresets[0]->Bank, 1);
  EXPECT_EQ(bank->AllPresets[0]->Preset, 5);
  EXPECT_EQ(bank->AllPresets[1]->Bank, 128);
  ASSERT_EQ(bank->AllPresets[0]->numLayers(), 2);
  EXPECT_EQ(bank->AllPresets[0]->Layers[1].instData, bank->GetRInstData(0));

  const RInstDataObj& keys = *bank->AllInsts[0];
  ASSERT_EQ(keys.numSplits(), 3);
  const sfInstGenListArr& global = keys.SplitIGENs[0].igens;
  EXPECT_EQ(global[34].shAmount(), -7973);
  EXPECT_EQ(global[37].shAmount(), 60);  // -200 log10(0.5)
  EXPECT_EQ(global[17].shAmount(), 100);
  EXPECT_EQ(global[56].shAmount(), 50);
  const RInstGenData& low = keys.SplitIGENs[1];
  EXPECT_EQ(low.igens[43].wAmount(), 59 << 8);
  EXPECT_EQ(low.igens[54].shAmount(), 1);
  EXPECT_FALSE(low.igens[58].defined);  // the wave's own root key
  EXPECT_FALSE(low.igens[2].defined);   // the wave's own loop: no offsets
  const RInstGenData& high = keys.SplitIGENs[2];
  EXPECT_EQ(high.igens[58].shAmount(), 72);
  EXPECT_EQ(high.igens[52].shAmount(), 5);  // its own tuning (0) against the sample's correction (-5)
  EXPECT_FALSE(low.igens[52].defined);      // the wave's tuning is the sample's correction
  EXPECT_EQ(high.igens[48].shAmount(), 100);
  EXPECT_EQ(high.igens[2].shAmount(), 10);   // loop start 20 against the wave's 10
  EXPECT_EQ(high.igens[3].shAmount(), -20);  // loop end 70 against 90

  const RSampleData0bj& sine = *bank->AllSamples[0];
  EXPECT_EQ(sine.NumSamples, 100u);
  EXPECT_EQ(sine.Startloop, 10u);
  EXPECT_EQ(sine.Endloop, 90u);
  EXPECT_EQ(sine.OriginalKey, 62);
  EXPECT_EQ(sine.Correction, -5);
  std::vector<int16_t> points(100);
  ASSERT_TRUE(bank->GetRSampleDataWav(bank->GetRSampleData(0), points.data()));
  EXPECT_EQ(points, Ramp(100, 10));
}

TEST(DlsRead, DrumKitsEightBitAndStereoWaves)
{
  auto bank = LoadDls(Collection());
  const RInstDataObj& kit = *bank->AllInsts[1];
  ASSERT_EQ(kit.numSplits(), 4);  // an inserted global split, the snare, the two channels of "Wide"
  EXPECT_EQ(kit.SplitIGENs[0].numIGENS, 0);
  EXPECT_EQ(kit.SplitIGENs[1].igens[48].shAmount(), 30);  // the region's own articulation

  // 8-bit data is converted, not read as 16-bit noise.
  RSampleData eight = bank->GetRSampleData(1, true);
  EXPECT_EQ(eight->Wave, (std::vector<int16_t>{-32768, 128, 32767, -16320}));
  // A two-channel wave is a linked pair, each channel on its own side.
  RSampleData left = bank->GetRSampleData(2, true), right = bank->GetRSampleData(3, true);
  EXPECT_EQ(left->SampleType, 4);
  EXPECT_EQ(right->SampleType, 2);
  EXPECT_EQ(left->SampleLink, right);
  EXPECT_EQ(left->Wave, (std::vector<int16_t>{100, 200, 300}));
  EXPECT_EQ(right->Wave, (std::vector<int16_t>{-100, -200, -300}));
  EXPECT_EQ(kit.SplitIGENs[2].igens[17].shAmount(), -500);
  EXPECT_EQ(kit.SplitIGENs[3].iSampleData, right);
  EXPECT_EQ(kit.SplitIGENs[3].igens[17].shAmount(), 500);
  EXPECT_FALSE(kit.SplitIGENs[3].igens[58].defined);  // no sample information anywhere: the wave's key
}

TEST(DlsRead, WhatFailsAndWhatIsBounded)
{
  struct TCase {
    const char* Name;
    std::function<void(DlsBuilder&)> Change;
    bool Loads;
  };
  std::vector<uint8_t> twoLoops(84, 0);
  twoLoops[28] = 2;
  const std::vector<TCase> cases = {
      {"wave pool before the instruments", [](DlsBuilder& b) { b.WavePoolFirst = true; }, false},
      {"sampler chunk with two loops", [&](DlsBuilder& b) { b.Waves[0].Sampler = twoLoops; }, false},
      {"no collection header: an empty bank", [](DlsBuilder& b) { b.WriteCollectionHeader = false; }, true},
      {"more regions declared than present", [](DlsBuilder& b) { b.Instruments[0].DeclaredRegions = 60000; }, true},
      {"wave link beyond the pool", [](DlsBuilder& b) { b.Instruments[0].Regions[0].Wave = 9000; }, true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    DlsBuilder b = Collection();
    c.Change(b);
    TRecordingInterface ui;
    auto bank = LoadDls(b);
    EXPECT_EQ(bank->FileType != ftFailed, c.Loads);
    for (const auto& inst : bank->AllInsts)
      for (const RInstGenData& split : inst->SplitIGENs)
        if (split.iSampleData) {
          EXPECT_LT(split.iSampleData->Indx, bank->AllSamples.size());
        }
  }
  TRecordingInterface ui;
  auto notDls = LoadDls(DlsBuilder{}, "x.dls");
  std::vector<uint8_t> riff = DlsBuilder{}.Build();
  riff[8] = 'X';
  EXPECT_EQ(std::make_unique<TSf2Riff>("x.dls", std::make_unique<TMemoryByteSource>(riff), true)->FileType, ftFailed);
}

TEST(DlsRead, EveryTruncationIsRejectedOrBounded)
{
  const std::vector<uint8_t> whole = Collection().Build();
  for (size_t n = 0; n < whole.size(); n += 3) {
    SCOPED_TRACE(n);
    TRecordingInterface ui;
    TSf2Riff bank("t.dls", std::make_unique<TMemoryByteSource>(std::vector<uint8_t>(whole.begin(), whole.begin() + static_cast<ptrdiff_t>(n))), true);
    for (const auto& s : bank.AllSamples) {
      std::vector<int16_t> points(s->NumSamples);
      if (s->NumSamples > 0)
        bank.GetRSampleDataWav(s.get(), points.data());  // never reads outside the file
    }
  }
}
