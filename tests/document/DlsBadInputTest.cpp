// Damaged and hostile DLS collections: counts that disagree with the lists, pools and zone tables
// beyond what a bank can number, and the message every refusal shows.
#include "DlsBuilder.h"
#include "LittleEndian.h"
#include "Recorders.h"
#include "Sf2Riff.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>

using namespace zelto;
using namespace zelto::test;
namespace fs = std::filesystem;

namespace {

// The name every load below reports, and the one the refusal message must quote after "Error in
// file: ".
const std::string BankName = "/banks/Hostile.dls";

// Loads from an in-memory byte source, so no file is opened; the name only appears in messages and
// traces.
std::unique_ptr<TSf2Riff> LoadBytes(std::vector<uint8_t> bytes)
{
  return std::make_unique<TSf2Riff>(BankName, std::make_unique<TMemoryByteSource>(std::move(bytes)), true);
}

std::unique_ptr<TSf2Riff> LoadDls(const DlsBuilder& b)
{
  return LoadBytes(b.Build());
}

// Reads a real collection below ZELTO_SOURCE_DIR, or below the working directory if it is unset.
// If the file cannot be opened, the stream reads nothing and the vector comes back empty, which
// the first test takes as "not found".
std::vector<uint8_t> CorpusCollection()
{
  const char* source = std::getenv("ZELTO_SOURCE_DIR");
  const fs::path path = fs::path(source ? source : ".") / ".." / "shared" / "corpus" / "banks" / "VintageDreamsWaves-v2.dls";
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}


// Where each chunk header of a RIFF file lies, lists and their contents included.
void ChunkHeaders(const std::vector<uint8_t>& bytes, size_t from, size_t to, std::vector<size_t>& out)
{
  // A header needs 8 bytes, four of id and four of size, so a tail shorter than that is not
  // recorded.
  while (from + 8 <= to) {
    out.push_back(from);
    const uint32_t size = GetLE32At(bytes, from + 4);
    const bool list = std::equal(bytes.begin() + static_cast<ptrdiff_t>(from), bytes.begin() + static_cast<ptrdiff_t>(from) + 4, "LIST");
    // A list's contents start after its 4-byte type, at from + 12. They end at the list's own end
    // or at the outer end, whichever is nearer, so a damaged size cannot take the walk past its
    // parent.
    if (list && size >= 4)
      ChunkHeaders(bytes, from + 12, std::min<size_t>(to, from + 8 + size), out);
    // Skips the header, the data and the pad byte that follows odd sizes. For example, a chunk at
    // 12 of size 5 puts the next one at 12 + 8 + 5 + 1 = 26. A huge size ends the loop because
    // from passes to.
    from += 8 + size + (size & 1);
  }
}

// What a damaged load must still agree on with an undamaged one. Splits holds each instrument's
// split count in order, so one comparison checks every instrument.
struct TSummary {
  size_t Presets, Instruments, Samples;
  std::vector<int> Splits;
};

TSummary Summarize(const TSf2Riff& bank)
{
  TSummary s{bank.AllPresets.size(), bank.AllInsts.size(), bank.AllSamples.size(), {}};
  for (const auto& inst : bank.AllInsts)
    s.Splits.push_back(inst->numSplits());
  return s;
}

}  // namespace

TEST(DlsBadInput, InstrumentsAreThoseTheInstrumentListHoldsWhateverTheHeaderCounts)
{
  struct TSource {
    const char* Name;
    std::vector<uint8_t> Bytes;
  };
  // The built collection is always tested; the corpus file is added only when it could be read.
  std::vector<TSource> sources = {{"built", SmallDlsCollection().Build()}};
  if (std::vector<uint8_t> corpus = CorpusCollection(); !corpus.empty())
    sources.push_back({"corpus", std::move(corpus)});
  else
    std::printf("corpus DLS collection not found: only the built one is read\n");
  for (const TSource& source : sources) {
    TRecordingInterface quiet;
    const TSummary whole = Summarize(*LoadBytes(source.Bytes));
    ASSERT_GT(whole.Instruments, 0u);
    // The RIFF id, size and form type take 12 bytes, so the first chunk starts at 12 and its count
    // lies 8 bytes further on, at 20.
    const size_t colh = 12;  // the first chunk of the form: its count follows the header
    ASSERT_TRUE(std::equal(source.Bytes.begin() + colh, source.Bytes.begin() + colh + 4, "colh"));
    // High-bit and all-ones counts would be enormous if trusted, zero and one undercount, and one
    // more than the real number overcounts by the smallest step.
    for (const uint32_t count : {0x80000000u, 0xFFFFFFFFu, 0u, 1u, static_cast<uint32_t>(whole.Instruments + 1)}) {
      SCOPED_TRACE(std::string(source.Name) + " counting " + std::to_string(count));
      std::vector<uint8_t> bytes = source.Bytes;
      PutLE32At(bytes, colh + 8, count);
      TRecordingInterface ui;
      auto bank = LoadBytes(bytes);
      ASSERT_EQ(bank->FileType, ftDLS);
      const TSummary damaged = Summarize(*bank);
      // Whatever the header claims, the instrument list decides what is read, so every count and
      // split count matches the undamaged load.
      EXPECT_EQ(damaged.Presets, whole.Presets);
      EXPECT_EQ(damaged.Instruments, whole.Instruments);
      EXPECT_EQ(damaged.Samples, whole.Samples);
      EXPECT_EQ(damaged.Splits, whole.Splits);
      // Repaired, not refused: the trace says so, the user is not asked to care.
      EXPECT_TRUE(ui.Messages.empty());
      EXPECT_TRUE(ui.TraceContains("the collection header counts " + std::to_string(count) + " instruments"));
    }
  }
}

TEST(DlsBadInput, RegionsAreThoseTheirInstrumentsListHolds)
{
  // The two regions of the first instrument are declared as none, one, one too many, and two
  // absurdly large counts.
  for (const uint32_t declared : {0u, 1u, 3u, 60000u, 0xFFFFFFFFu}) {
    SCOPED_TRACE(declared);
    DlsBuilder b = SmallDlsCollection();
    b.Instruments[0].DeclaredRegions = declared;
    TRecordingInterface ui;
    auto bank = LoadDls(b);
    ASSERT_EQ(bank->FileType, ftDLS);
    // The keys keep their global split and two regions; the kit after them keeps its own.
    EXPECT_EQ(Summarize(*bank).Splits, (std::vector<int>{3, 4}));
    // The kit's first region still plays sample 1, so reading resumed at the right place after the
    // damaged instrument.
    EXPECT_EQ(bank->AllInsts[1]->SplitIGENs[1].iSampleData, bank->GetRSampleData(1));
    EXPECT_TRUE(ui.TraceContains("counts " + std::to_string(declared) + " regions, its list holds 2"));
  }
}

TEST(DlsBadInput, WaveLinksBeyondThePoolPlayNothingRatherThanAnotherWave)
{
  // Sample numbers are 16 bits wide: a link of 65537 must not come out as sample 1.
  for (const uint32_t link : {4u, 9000u, 65536u, 65537u, 65539u, 0x7FFFFFFFu, 0xFFFFFFFFu}) {
    SCOPED_TRACE(link);
    DlsBuilder b = SmallDlsCollection();
    b.Instruments[0].Regions[1].Wave = link;
    TRecordingInterface ui;
    auto bank = LoadDls(b);
    ASSERT_EQ(bank->FileType, ftDLS);
    const RInstDataObj& keys = *bank->AllInsts[0];
    ASSERT_EQ(keys.numSplits(), 3);
    // Only the damaged region loses its sample; the region before it keeps sample 0.
    EXPECT_EQ(keys.SplitIGENs[1].iSampleData, bank->GetRSampleData(0));
    EXPECT_EQ(keys.SplitIGENs[2].iSampleData, nullptr);
    // The split is still there with its key range packed as 60 in the low byte and 127 in the high
    // byte, so the region was kept rather than dropped or merged.
    EXPECT_EQ(keys.SplitIGENs[2].igens[43].wAmount(), 127 << 8 | 60);  // still its own split
    EXPECT_TRUE(ui.Messages.empty());
  }
}

TEST(DlsBadInput, APoolOfMoreSamplesThanABankNumbersIsRefused)
{
  struct TCase {
    const char* Name;
    size_t Mono, Stereo;  // waves; a two-channel wave becomes two samples
    bool Loads;
  };
  const TCase cases[] = {
      {"65535 mono waves", 65535, 0, true},
      {"65536 mono waves", 65536, 0, false},
      {"32767 two-channel and 2 mono waves", 2, 32767, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    DlsBuilder b;
    // Two-channel waves come first and mono waves after, so the last wave is always mono and is
    // one sample.
    b.Waves.assign(c.Stereo, TDlsWave{"", 2, 16, 22050, Pcm16({1, -1}), {}, {}});
    b.Waves.resize(c.Stereo + c.Mono, TDlsWave{"", 1, 16, 22050, Pcm16({0}), {}, {}});
    // The last wave gets distinct data so that reading it back proves the region points at that
    // wave and not at another.
    b.Waves.back().Data = Pcm16({1234});
    TDlsInstrument inst;
    inst.Name = "Last";
    TDlsRegion r;
    // The region links to the last wave, whose index is at or above 32767 in every case.
    r.Wave = static_cast<uint32_t>(b.Waves.size() - 1);
    inst.Regions = {r};
    b.Instruments = {inst};
    TRecordingInterface ui;
    auto bank = LoadDls(b);
    if (!c.Loads) {
      EXPECT_EQ(bank->FileType, ftFailed);
      ASSERT_EQ(ui.Messages.size(), 1u);
      EXPECT_EQ(ui.Messages[0].Kind, mkError);
      EXPECT_EQ(ui.Messages[0].Text, "Error in file: " + BankName + ": more samples than a bank holds (65535)");
      continue;
    }
    ASSERT_EQ(bank->FileType, ftDLS);
    ASSERT_EQ(bank->AllSamples.size(), 65535u);
    // The region plays the last wave, sample 65534, not a wrapped number.
    RSampleData played = bank->AllInsts[0]->SplitIGENs[1].iSampleData;
    // 65535 samples are numbered 0 to 65534, so the last mono wave is sample 65534.
    ASSERT_EQ(played, bank->GetRSampleData(65534));
    std::vector<int16_t> point(1);
    ASSERT_TRUE(bank->GetRSampleDataWav(played, point.data()));
    EXPECT_EQ(point[0], 1234);
  }
}

TEST(DlsBadInput, ZonesNeverTakeTheTablesPastTheirSixteenBitIndices)
{
  // 20000 regions of about 5 generators each: more than a generator table can number.
  DlsBuilder b;
  b.Waves = {{"A", 1, 16, 22050, Pcm16({1}), {}, {}}, {"B", 1, 16, 22050, Pcm16({2}), {}, {}},
             {"C", 1, 16, 22050, Pcm16({3}), {}, {}}};
  TDlsInstrument inst;
  inst.Name = "Many";
  // Keys cycle through 0 to 127 and waves through 0 to 2, so split s comes from region s - 1 and
  // its key and wave can be checked from s alone.
  for (uint32_t k = 0; k < 20000; ++k) {
    TDlsRegion r;
    r.KeyLo = r.KeyHi = static_cast<uint8_t>(k % 128);
    r.VelLo = 1;
    r.Wave = k % 3;
    r.Info = TDlsSampleInfo{60, 0, -655360, {}};
    inst.Regions.push_back(r);
  }
  TDlsInstrument after;
  after.Name = "After";
  after.Regions = {TDlsRegion{}};
  b.Instruments = {inst, after};
  TRecordingInterface ui;
  auto bank = LoadDls(b);
  ASSERT_EQ(bank->FileType, ftDLS);
  const RInstDataObj& many = *bank->AllInsts[0];
  // Some regions are kept but not all 20000, because the tables fill before the end.
  ASSERT_GT(many.numSplits(), 1000);
  EXPECT_LT(many.numSplits(), 20001);
  // Every split kept is the region it was made from: its wave and its key.
  for (int s = 1; s < many.numSplits(); ++s) {
    const int k = s - 1;
    ASSERT_EQ(many.SplitIGENs[static_cast<size_t>(s)].iSampleData, bank->GetRSampleData(k % 3)) << s;
    // Key range low and high are both k % 128, packed as high byte and low byte.
    ASSERT_EQ(many.SplitIGENs[static_cast<size_t>(s)].igens[43].wAmount(), (k % 128) << 8 | (k % 128)) << s;
  }
  EXPECT_EQ(bank->AllInsts[1]->numSplits(), 1);  // no room left: an empty instrument, not a wrong one
  EXPECT_TRUE(ui.TraceContains("the zone tables are full"));
  EXPECT_TRUE(ui.Messages.empty());
}

TEST(DlsBadInput, EveryRefusalNamesTheFileAndSaysWhy)
{
  const std::vector<uint8_t> whole = SmallDlsCollection().Build();
  std::vector<size_t> headers;
  // The walk starts at 12, after the RIFF header, so only the chunks inside the form are damaged.
  ChunkHeaders(whole, 12, whole.size(), headers);
  struct TVariant {
    std::string Name;
    std::vector<uint8_t> Bytes;
  };
  std::vector<TVariant> variants;
  // Every truncation length, from an empty file up to one byte short of the whole.
  for (size_t n = 0; n < whole.size(); ++n)
    variants.push_back({"cut to " + std::to_string(n), std::vector<uint8_t>(whole.begin(), whole.begin() + static_cast<ptrdiff_t>(n))});
  for (const size_t h : headers) {
    const std::string id(whole.begin() + static_cast<ptrdiff_t>(h), whole.begin() + static_cast<ptrdiff_t>(h) + 4);
    const uint32_t size = GetLE32At(whole, h + 4);
    // Each header's size is set to zero, small values, one off either way and beyond. For a size
    // of 0, size - 1 wraps to 0xFFFFFFFF as an unsigned value.
    for (const uint32_t changed : {0u, 1u, 3u, size - 1, size + 1, size + 2, 0x7FFFFFFFu, 0xFFFFFFFFu}) {
      std::vector<uint8_t> bytes = whole;
      PutLE32At(bytes, h + 4, changed);
      variants.push_back({id + " at " + std::to_string(h) + " of size " + std::to_string(changed), std::move(bytes)});
    }
    std::vector<uint8_t> renamed = whole;
    // Changing the first byte of the id makes the chunk unknown where the reader expects it.
    renamed[h] = 'x';
    variants.push_back({id + " at " + std::to_string(h) + " renamed", std::move(renamed)});
  }
  std::vector<uint8_t> notRiff = whole;
  // Byte 0 starts the "RIFF" id and byte 8 starts the form type, so these break the file's two
  // identifying words.
  notRiff[0] = 'X';
  variants.push_back({"not RIFF", notRiff});
  std::vector<uint8_t> notDls = whole;
  notDls[8] = 'X';
  variants.push_back({"not DLS", notDls});

  std::set<std::string> reasons;
  size_t refused = 0;
  for (const TVariant& v : variants) {
    SCOPED_TRACE(v.Name);
    TRecordingInterface ui;
    auto bank = LoadBytes(v.Bytes);
    if (bank->FileType != ftFailed) {
      EXPECT_TRUE(ui.Messages.empty());  // what is read is repaired quietly (the trace says how)
      continue;
    }
    ++refused;
    ASSERT_EQ(ui.Messages.size(), 1u);
    EXPECT_EQ(ui.Messages[0].Kind, mkError);
    const std::string prefix = "Error in file: " + BankName + ": ";
    // rfind with position 0 only matches at the start, so this checks that the text begins with
    // the prefix.
    ASSERT_EQ(ui.Messages[0].Text.rfind(prefix, 0), 0u) << ui.Messages[0].Text;
    const std::string reason = ui.Messages[0].Text.substr(prefix.size());
    EXPECT_FALSE(reason.empty());
    reasons.insert(reason);
    EXPECT_TRUE(ui.TraceContains("could not be read"));
  }
  // Of the many variants, more than 100 must be refused, so the reasons below come from real
  // refusals and not a handful.
  EXPECT_GT(refused, 100u);
  // Each listed reason must have been shown by at least one variant; extra reasons are allowed.
  for (const char* expected : {"not a DLS collection", "an instrument header of the wrong size",
                               "a region header of the wrong size", "a wave link of the wrong size",
                               "a wave before the first region", "a wave format of the wrong size",
                               "a sampler chunk of more than one loop", "sample information of the wrong size",
                               "a list too short for its type"})
    EXPECT_EQ(reasons.count(expected), 1u) << expected;

  TRecordingInterface ui;
  // A load from a path that does not exist. The message gives the path, then the system's error
  // text on a second line.
  TSf2Riff missing("/nonexistent/Gone.dls", true);
  EXPECT_EQ(missing.FileType, ftFailed);
  ASSERT_EQ(ui.Messages.size(), 1u);
  EXPECT_EQ(ui.Messages[0].Text, "Could not open file: /nonexistent/Gone.dls\nNo such file or directory");
}
