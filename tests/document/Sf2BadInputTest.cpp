// Damaged banks: every one gives a message or a bounded model, never a crash or a read outside the file.
#include "BankLoad.h"
#include "Recorders.h"

#include <gtest/gtest.h>

#include <random>

using namespace zelto;
using namespace zelto::test;

namespace {

// What every loaded bank must satisfy, whatever the file held.
void ExpectSoundModel(const TSf2Riff& bank, uint64_t fileSize)
{
  for (const auto& p : bank.AllPresets) {
    ASSERT_GE(p->numLayers(), 1);
    EXPECT_EQ(p->Layers[0].instData, nullptr);
    for (const RPresetLayersData& l : p->Layers) {
      if (l.instData) {
        EXPECT_TRUE(l.instData->IIndx < bank.AllInsts.size() && bank.AllInsts[l.instData->IIndx].get() == l.instData);
      }
    }
  }
  for (const auto& i : bank.AllInsts) {
    ASSERT_GE(i->numSplits(), 1);
    EXPECT_EQ(i->SplitIGENs[0].iSampleData, nullptr);
  }
  for (const auto& s : bank.AllSamples) {
    if (s->NumSamples > 0) {
      EXPECT_LE(s->FileOfs + 2 * static_cast<uint64_t>(s->NumSamples), fileSize) << s->SName.str();
    }
    if (s->SampleLink) {
      EXPECT_LT(s->SampleLink->Indx, bank.AllSamples.size());
    }
  }
}

void LoadAndCheck(const std::vector<uint8_t>& bytes)
{
  TRecordingInterface ui;
  auto bank = LoadBytes(bytes);
  if (bank->FileType == ftFailed)
    EXPECT_FALSE(ui.Messages.empty());
  else
    ExpectSoundModel(*bank, bytes.size());
}

}  // namespace

TEST(Sf2BadInput, EveryTruncationIsRejectedOrBounded)
{
  const std::vector<uint8_t> whole = SmallBank().Build();
  for (size_t n = 0; n < whole.size(); ++n) {
    SCOPED_TRACE(n);
    LoadAndCheck(std::vector<uint8_t>(whole.begin(), whole.begin() + static_cast<ptrdiff_t>(n)));
  }
}

TEST(Sf2BadInput, RandomByteDamageNeverBreaksTheModel)
{
  Sf2Builder b = SmallBank();
  b.Samples.push_back(b.Samples[0]);
  b.Samples[1].Type = 4;
  b.Samples[1].Link = 0;
  b.Instruments[0].Zones[1].Mods = {{0x0081, 6, 10}, {0x0502, 48, 960}};
  b.Presets[0].Zones[0].Mods = {{0x0081, 6, 10}};
  const std::vector<uint8_t> whole = b.Build();
  std::mt19937 random(20261213);
  for (int round = 0; round < 3000; ++round) {
    std::vector<uint8_t> bytes = whole;
    const int hits = 1 + round % 4;
    for (int h = 0; h < hits; ++h)
      bytes[random() % bytes.size()] = static_cast<uint8_t>(random());
    SCOPED_TRACE(round);
    LoadAndCheck(bytes);
  }
}

TEST(Sf2BadInput, HugeSizesAreRejectedWithoutAllocating)
{
  struct TCase {
    const char* Chunk;
    size_t SizeOffset;  // from the chunk's identifier
  };
  const TCase cases[] = {{"RIFF", 4}, {"smpl", 4}, {"phdr", 4}, {"shdr", 4}, {"igen", 4}, {"ICMT", 4}};
  Sf2Builder b = SmallBank();
  b.InfoTexts.push_back({"ICMT", "comment"});
  for (const TCase& c : cases) {
    for (uint32_t size : {0xFFFFFFF0u, 0x7FFFFFFFu, 0x10000u}) {
      SCOPED_TRACE(testing::Message() << c.Chunk << " " << size);
      std::vector<uint8_t> bytes = b.Build();
      PutLE32(bytes, FindChunk(bytes, c.Chunk) + c.SizeOffset, size);
      LoadAndCheck(bytes);
    }
  }
  // The hydra list itself claims far more than the file holds.
  std::vector<uint8_t> bytes = b.Build();
  PutLE32(bytes, FindChunk(bytes, "pdta") - 4, 0xFFFFFF00u);
  TRecordingInterface ui;
  auto bank = LoadBytes(bytes);
  EXPECT_EQ(bank->FileType, ftFailed);
}

TEST(Sf2BadInput, SamplesBeyondTheSampleDataAreBounded)
{
  struct TCase {
    const char* Name;
    uint32_t Start, End;
    uint32_t Points;
    const char* Trace;
  };
  Sf2Builder base = SmallBank();
  const auto total = static_cast<uint32_t>(base.Points.size());
  const TCase cases[] = {
      {"end beyond", 10, total + 500, total - 10, "ends beyond the sample data; cut to"},
      {"start beyond", total + 5, total + 50, 0, "starts beyond the sample data"},
      {"offset wraps 32 bits", 0x80000000u, 0x80000010u, 0, "starts beyond the sample data"},
      {"end before start", 50, 10, 0, nullptr},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    Sf2Builder b = base;
    b.Samples[0].Start = c.Start;
    b.Samples[0].End = c.End;
    TRecordingInterface ui;
    auto bank = Load(b);
    ASSERT_EQ(bank->FileType, ftSoundFont);
    EXPECT_EQ(bank->AllSamples[0]->NumSamples, c.Points);
    if (c.Trace) {
      EXPECT_TRUE(ui.TraceContains(c.Trace));
    }
    ExpectSoundModel(*bank, b.Build().size());
  }
}

TEST(Sf2BadInput, IndicesBeyondTheirTablesAreCut)
{
  Sf2Builder b = SmallBank();
  std::vector<uint8_t> bytes = b.Build();
  // The preset's bag index, and the instrument's, point far beyond their bag tables.
  const size_t phdr = FindChunk(bytes, "phdr") + 8;
  PutLE16(bytes, phdr + 24, 400);
  const size_t inst = FindChunk(bytes, "inst") + 8;
  PutLE16(bytes, inst + 20, 0);
  PutLE16(bytes, inst + 22 + 20, 900);  // the terminal record claims 900 zones
  // A zone whose generator and modulator indices run past the tables.
  const size_t ibag = FindChunk(bytes, "ibag") + 8;
  PutLE16(bytes, ibag + 4, 60000);
  PutLE16(bytes, ibag + 6, 60000);
  TRecordingInterface ui;
  auto bank = LoadBytes(bytes);
  ASSERT_EQ(bank->FileType, ftSoundFont);
  ExpectSoundModel(*bank, bytes.size());
  EXPECT_EQ(bank->AllPresets[0]->numLayers(), 1);
  EXPECT_TRUE(ui.TraceContains("has zones beyond the bag table"));
}

TEST(Sf2BadInput, InstrumentWithBadBagIndexKeepsItsGlobalSplit)
{
  Sf2Builder b = SmallBank();
  std::vector<uint8_t> bytes = b.Build();
  const size_t inst = FindChunk(bytes, "inst") + 8;
  PutLE16(bytes, inst + 20, 5000);
  PutLE16(bytes, inst + 22 + 20, 5002);
  TRecordingInterface ui;
  auto bank = LoadBytes(bytes);
  ASSERT_EQ(bank->AllInsts.size(), 1u);
  EXPECT_EQ(bank->AllInsts[0]->IName, "Inst");
  EXPECT_EQ(bank->AllInsts[0]->numSplits(), 1);
}
