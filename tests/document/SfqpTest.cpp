// The compressed container: its layout, the level search per sample, reading its structure, unpacking
// it for a SoundFont 2 save, damaged containers, and saves that fail.
#include "BankLoad.h"
#include "BankReport.h"
#include "HydraRecords.h"
#include "Lookup3.h"
#include "Recorders.h"
#include "Sfqp.h"
#include "UnpackQPdata.h"
#include "Wav_pack.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>

using namespace zelto;
using namespace zelto::test;
namespace fs = std::filesystem;

namespace {

// A tone with noise, the same on every run.
std::vector<int16_t> Tone(size_t n, double amplitude, double noise, uint32_t seed, double step = 0.05)
{
  // The noise term takes the top 24 bits of the state, scales them to [0, 1), then shifts and
  // doubles that to [-1, 1) before multiplying by noise. With noise 300, each point moves by less
  // than 300 either way. There is no clamping, so amplitude plus noise must stay inside the int16
  // range; the callers here use at most 12000 plus 1500.
  std::vector<int16_t> points(n);
  uint32_t state = seed;
  for (size_t i = 0; i < n; ++i) {
    // Unsigned arithmetic wraps modulo 2^32, so the same seed always yields the same sequence.
    // Each sample therefore has the same points on every run and in every call to TestSamples.
    state = state * 1664525u + 1013904223u;
    const double r = (static_cast<double>(state >> 8) / 16777216.0 - 0.5) * 2 * noise;
    points[i] = static_cast<int16_t>(std::lround(amplitude * std::sin(step * static_cast<double>(i)) + r));
  }
  return points;
}

// The seed is fixed at 11 and each point takes the top 16 bits of the state, so values spread over
// the whole int16 range. The Noise sample relies on this: its 100 points do not pack below 90 %
// and so stay raw.
std::vector<int16_t> WhiteNoise(size_t n)
{
  std::vector<int16_t> points(n);
  uint32_t state = 11;
  for (int16_t& v : points) {
    state = state * 1664525u + 1013904223u;
    v = static_cast<int16_t>(state >> 16);
  }
  return points;
}

// The samples of the test bank, in order.
enum { sTone, sNoise, sQuiet, sRight, sLeft, sMedium, NumTestSamples };

// Link holds the index of the stereo partner in TestSamples, such as sLeft for Right; mono samples
// leave it 0.
struct TTestSample {
  const char* Name;
  std::vector<int16_t> Points;
  uint32_t Rate;
  uint16_t Type;
  uint16_t Link;
};

// The order must match the enum, because Link values and every case index samples by sTone, sNoise
// and the rest. Each call builds fresh vectors, with equal contents each time.
std::vector<TTestSample> TestSamples()
{
  return {
      {"Tone", Tone(30000, 8000, 300, 1), 44100, monoSample, 0},
      {"Noise", WhiteNoise(100), 44100, monoSample, 0},  // short: never packs below 90 %
      {"Quiet", Tone(20000, 50, 0, 2), 32000, monoSample, 0},  // no point above 50: climbs to 16 bits
      {"Right", Tone(10000, 5000, 200, 3), 22050, rightSample, sLeft},
      {"Left", Tone(10000, 5000, 200, 4), 22050, leftSample, sRight},
      {"Medium", Tone(20000, 6000, 1500, 3), 12345, monoSample, 0},  // its error ends between 100 and 300
  };
}

// Start and End are positions in the builder's shared point store, and the loop points sit at a
// quarter and a half of each sample. For Tone, with 30000 points, StartLoop is Start+7500 and
// EndLoop is Start+15000. The container later stores these as 7500 and 15000, relative to the
// sample.
Sf2Builder ContainerBank()
{
  Sf2Builder b;
  for (const TTestSample& t : TestSamples()) {
    TBSample s;
    s.Name = t.Name;
    const auto n = static_cast<uint32_t>(t.Points.size());
    s.Start = b.AddPoints(t.Points);
    s.End = s.Start + n;
    s.StartLoop = s.Start + n / 4;
    s.EndLoop = s.Start + n / 2;
    s.Rate = t.Rate;
    s.Type = t.Type;
    s.Link = t.Link;
    b.Samples.push_back(s);
  }
  // The first zone of "All" carries one generator and one modulator. Each zone added below sets
  // generator 43 to Range(i*10, i*10+9) and generator 53 to i, so zone 5 gets 50 to 59 and sample
  // 5. The cases only need these tables to come back unchanged after saving.
  TBInstrument inst{"All", {{{{17, 100}}, {{0x0502, 48, 960}}}}};
  for (uint16_t i = 0; i < NumTestSamples; ++i)
    inst.Zones.push_back({{{43, Range(static_cast<uint8_t>(i * 10), static_cast<uint8_t>(i * 10 + 9))}, {53, i}}, {}});
  b.Instruments = {inst, {"Tone only", {{{{43, Range(0, 127)}, {44, Range(1, 100)}, {53, sTone}}, {{0x0081, 6, 50}}}}}};
  // There are three presets, the third in bank 128, so the hydra tables hold more than one preset,
  // instrument and bank.
  b.Presets = {{"All", 0, 0, {{{{48, 20}}, {}}, {{{41, 0}}, {}}}}, {"Tone", 1, 0, {{{{41, 1}}, {}}}},
               {"Drum", 0, 128, {{{{43, Range(35, 50)}, {41, 1}}, {}}}}};
  return b;
}

// A chunk of a RIFF file: its identifier and where its data lies.
struct TChunk {
  // Data is the offset of the chunk's payload, just past its 8-byte header. Size is the payload
  // length as stored.
  std::string Id;
  size_t Data;
  uint32_t Size;
};

std::vector<TChunk> Chunks(const std::vector<uint8_t>& f, size_t from, size_t end)
{
  std::vector<TChunk> chunks;
  // The walk goes sibling by sibling: a 4-byte id, a little-endian 32-bit size, then the data, and
  // the next chunk begins 8+size further on. It stops once fewer than 8 bytes remain before end.
  while (from + 8 <= end) {
    const uint32_t size = GetLE32At(f, from + 4);
    chunks.push_back({std::string(reinterpret_cast<const char*>(&f[from]), 4), from + 8, size});
    from += 8 + size;
  }
  return chunks;
}

// The sub-chunks of the level-1 list whose type is listType.
std::vector<TChunk> ListOf(const std::vector<uint8_t>& f, const std::string& listType)
{
  // Top-level chunks begin at 12, after the RIFF id, size and form type. A LIST's data opens with
  // its 4-byte list type, so its sub-chunks run from Data+4 to Data+Size. When no list has that
  // type, the result is empty, and callers then fail their size assertions.
  for (const TChunk& c : Chunks(f, 12, f.size()))
    if (c.Id == "LIST" && std::memcmp(&f[c.Data], listType.data(), 4) == 0)
      return Chunks(f, c.Data + 4, c.Data + c.Size);
  return {};
}

std::vector<uint8_t> Bytes(const std::vector<uint8_t>& f, const TChunk& c)
{
  // The result is a copy of the chunk's payload, so byte tables from two files can be compared
  // with ==.
  return {f.begin() + static_cast<std::ptrdiff_t>(c.Data), f.begin() + static_cast<std::ptrdiff_t>(c.Data + c.Size)};
}

sfSampleQP ShdrQP(const std::vector<uint8_t>& table, size_t i)
{
  // Record i starts at i*ShdrQPSize; DecodeShdrQP turns the fixed-size record into the struct.
  return DecodeShdrQP(table.data() + i * ShdrQPSize);
}

// The check value as the file stores it: most significant byte first.
uint32_t StoredCheck(const std::vector<uint8_t>& table, size_t i)
{
  // The check value lies at offset 46 of the record. It is rebuilt big-endian, so stored bytes 12
  // 34 56 78 give 0x12345678, whatever the host order.
  const uint8_t* p = table.data() + i * ShdrQPSize + 46;
  return (static_cast<uint32_t>(p[0]) << 24) | (static_cast<uint32_t>(p[1]) << 16) | (static_cast<uint32_t>(p[2]) << 8) |
         p[3];
}

// The level search's error: mean squared error over the points above 50 in magnitude.
double LevelError(const std::vector<int16_t>& original, const std::vector<int16_t>& unpacked)
{
  // Only points whose magnitude exceeds 50 count, for both sum and n. When none do, the result is
  // NaN instead of a division by zero. Quiet shows this: its amplitude is 50 with no noise, so no
  // point passes and its error is NaN.
  double sum = 0;
  size_t n = 0;
  for (size_t i = 0; i < original.size(); ++i)
    if (std::abs(original[i]) > 50) {
      // The difference is taken in double, so a gap such as 32767 against -32768 neither overflows
      // int16 nor wraps.
      const double d = static_cast<double>(unpacked[i]) - original[i];
      sum += d * d;
      ++n;
    }
  return n ? sum / static_cast<double>(n) : std::nan("");
}

// Each test gets its own folder under the system temp directory, emptied before and deleted after.
// The fs::exists checks on saved files therefore never see files left from an earlier test.
class Sfqp : public testing::Test {
protected:
  void SetUp() override
  {
    // The process id in the name keeps test processes that run at the same time from sharing or
    // deleting each other's folder.
    Folder = fs::temp_directory_path() / ("zelto-sfqp-" + std::to_string(::getpid()));
    fs::remove_all(Folder);
    fs::create_directories(Folder);
  }
  void TearDown() override { fs::remove_all(Folder); }

  std::string Path(const std::string& name) const { return (Folder / name).string(); }

  std::string WriteFile(const std::string& name, const std::vector<uint8_t>& bytes) const
  {
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the returned path is opened.
    std::ofstream(Path(name), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return Path(name);
  }

  static std::vector<uint8_t> ReadFile(const std::string& path)
  {
    std::ifstream in(path, std::ios::binary);
    // The whole file is read into memory; a missing file gives an empty vector, which the size
    // assertions then reject.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  // Saves the bank as target: a compressed container with asQP, else a SoundFont 2 bank.
  int Save(TSf2Riff& bank, const std::string& target, bool asQP, TQPQuality quality = qpHigh)
  {
    // Any file dialog the save opens is answered with this path through the recording interface.
    UI.ChosenFile = target;  // the save dialog's answer
    TWriteFile options;
    options.aFileName = target;
    options.asQP = asQP;
    options.Quality = quality;
    // saveAs is set exactly when the bank's FileType is not ftSoundFont, for example for a bank
    // opened from a container, which is ftCompressed.
    options.saveAs = bank.FileType != ftSoundFont;
    options.batchMode = true;
    return bank.WriteSoundFont(options);
  }

  // Every open goes through the TSf2Riff constructor with the path and true; the cases then
  // inspect the object's fields directly.
  std::unique_ptr<TSf2Riff> Open(const std::string& path) { return std::make_unique<TSf2Riff>(path, true); }

  // The test bank as a file, and saved as a container of the quality given.
  std::string MakeContainer(const std::string& name = "bank.sfqp", TQPQuality quality = qpHigh)
  {
    // bank.sf2 is rewritten on every call. The EXPECT lets the calling case continue if the save
    // fails, and its later reads of the returned path then fail instead.
    auto bank = Open(WriteFile("bank.sf2", ContainerBank().Build()));
    EXPECT_EQ(Save(*bank, Path(name), true, quality), wrWritten);
    return Path(name);
  }

  TRecordingInterface UI;
  fs::path Folder;
};

}  // namespace

TEST_F(Sfqp, LayoutOfAContainer)
{
  const std::vector<uint8_t> f = ReadFile(MakeContainer());
  ASSERT_GT(f.size(), 12u);
  EXPECT_EQ(std::memcmp(f.data(), "RIFF", 4), 0);
  // The RIFF size counts everything after its own 8-byte id and size field.
  EXPECT_EQ(GetLE32At(f, 4), f.size() - 8);
  EXPECT_EQ(std::memcmp(&f[8], "sfqp", 4), 0);

  // INFO holds the version 1.1 and no text.
  const std::vector<TChunk> info = ListOf(f, "INFO");
  ASSERT_EQ(info.size(), 1u);
  EXPECT_EQ(info[0].Id, "ifil");
  // ifil holds two little-endian 16-bit values, 1 and 1, which is version 1.1.
  EXPECT_EQ(Bytes(f, info[0]), (std::vector<uint8_t>{1, 0, 1, 0}));

  const std::vector<TChunk> data = ListOf(f, QPSampleListType);
  ASSERT_EQ(data.size(), 1u);
  EXPECT_EQ(data[0].Id, std::string(QPSampleChunkId, 4));
  const std::vector<TChunk> hydra = ListOf(f, QPHydraListType);
  // The nine hydra chunks come in the order of QPHydraIds; the ninth, index 8, holds the sample
  // headers.
  ASSERT_EQ(hydra.size(), 9u);
  for (size_t i = 0; i < 9; ++i)
    EXPECT_EQ(hydra[i].Id, std::string(QPHydraIds[i], 4)) << i;
  const std::vector<uint8_t> shdr = Bytes(f, hydra[8]);
  // There is one record per sample plus a closing record named EOS.
  ASSERT_EQ(shdr.size(), (NumTestSamples + 1) * ShdrQPSize);
  EXPECT_STREQ(ShdrQP(shdr, NumTestSamples).achSampleName, "EOS");

  // Blocks back to back in list order, each as long as its header says.
  const std::vector<TTestSample> samples = TestSamples();
  // offset sums the block sizes in record order. Each dwStart is a byte offset into the sample
  // chunk's data, while dwEnd and the loop points count points from the sample's own start. For
  // Tone, dwStart is 0 and dwEnd 30000, and Noise's dwStart equals Tone's QPSIze.
  uint32_t offset = 0;
  for (size_t i = 0; i < samples.size(); ++i) {
    SCOPED_TRACE(samples[i].Name);
    const sfSampleQP s = ShdrQP(shdr, i);
    const auto n = static_cast<uint32_t>(samples[i].Points.size());
    EXPECT_EQ(s.dwStart, offset);
    EXPECT_EQ(s.dwEnd, n);
    EXPECT_EQ(s.dwStartloop, n / 4);
    EXPECT_EQ(s.dwEndloop, n / 2);
    EXPECT_EQ(s.dwSampleRate, samples[i].Rate);
    EXPECT_EQ(s.sfSampleType, samples[i].Type);
    EXPECT_EQ(s.wSampleLink, samples[i].Link);
    const std::vector<uint8_t> block(f.begin() + static_cast<std::ptrdiff_t>(data[0].Data + s.dwStart),
                                     f.begin() + static_cast<std::ptrdiff_t>(data[0].Data + s.dwStart + s.QPSIze));
    if (i == sNoise) {
      // Noise is stored raw: 100 points take 200 bytes, identical to the points in memory.
      EXPECT_EQ(s.QPSIze, 2 * n);  // raw points
      EXPECT_EQ(std::memcmp(block.data(), samples[i].Points.data(), block.size()), 0);
    } else {
      EXPECT_EQ(std::memcmp(block.data(), "qp01", 4), 0);
      // Every packed block begins with "qp01" and is at most 90 % of the raw size. For Tone that
      // is 0.9 * 60000 = 54000 bytes.
      EXPECT_LE(s.QPSIze, 0.9 * 2 * n);
    }
    if (s.NData != 0) {
      // When a record has a non-zero NData, its stored check value is hashlittle over the whole
      // block with seed 0.
      EXPECT_EQ(StoredCheck(shdr, i), hashlittle(block.data(), block.size(), 0));
    }
    offset += s.QPSIze;
  }
  // The sample chunk is exactly the sum of the block sizes, so there are no gaps or padding
  // between blocks.
  EXPECT_EQ(data[0].Size, offset);
}

TEST_F(Sfqp, HydraTablesAreThoseOfASoundFont2Save)
{
  auto bank = Open(WriteFile("in.sf2", ContainerBank().Build()));
  ASSERT_EQ(Save(*bank, Path("out.sf2"), false), wrWritten);
  // The source is reopened so the container save starts from a freshly read bank, not from the
  // object the SoundFont 2 save just used.
  bank = Open(Path("in.sf2"));
  ASSERT_EQ(Save(*bank, Path("out.sfqp"), true), wrWritten);
  const std::vector<uint8_t> sf2 = ReadFile(Path("out.sf2")), qp = ReadFile(Path("out.sfqp"));
  const std::vector<TChunk> pdta = ListOf(sf2, "pdta"), hydra = ListOf(qp, QPHydraListType);
  ASSERT_EQ(pdta.size(), 9u);
  ASSERT_EQ(hydra.size(), 9u);
  // The first eight tables are byte for byte those of the SoundFont 2 pdta list; only the sample
  // headers differ.
  for (size_t i = 0; i < 8; ++i) {
    SCOPED_TRACE(pdta[i].Id);
    EXPECT_EQ(Bytes(qp, hydra[i]), Bytes(sf2, pdta[i]));
  }
  // The sample headers hold the same values, in the container's form.
  const std::vector<uint8_t> a = Bytes(sf2, pdta[8]), b = Bytes(qp, hydra[8]);
  // The two record sizes differ, but the record counts, EOS included, must match.
  ASSERT_EQ(a.size() / ShdrSize, b.size() / ShdrQPSize);
  for (size_t i = 0; i < a.size() / ShdrSize; ++i) {
    SCOPED_TRACE(i);
    const uint8_t* s = a.data() + i * ShdrSize;
    const sfSampleQP q = ShdrQP(b, i);
    EXPECT_EQ(std::memcmp(s, q.achSampleName, 20), 0);
    // The SoundFont 2 record keeps absolute start, end and loop positions at offsets 20 to 32; the
    // container keeps them relative to start. A start of 1000 and end of 31000 become a dwEnd of
    // 30000.
    EXPECT_EQ(q.dwEnd, GetLE32(s + 24) - GetLE32(s + 20));
    EXPECT_EQ(q.dwStartloop, GetLE32(s + 28) - GetLE32(s + 20));
    EXPECT_EQ(q.dwEndloop, GetLE32(s + 32) - GetLE32(s + 20));
    EXPECT_EQ(std::memcmp(s + 36, b.data() + i * ShdrQPSize + 36, 10), 0);  // rate, key, correction, link, type
  }
}

TEST_F(Sfqp, EachSampleGetsTheLowestLevelThatMeetsItsQuality)
{
  // What the rate search leaves for each test sample: stored raw, packed with the check value (and
  // below the error limit), or packed without it (Medium ends between 100 and 300: no check value).
  enum TKind { kRaw, kChecked, kUnchecked };
  struct TCase {
    TQPQuality Quality;
    int Sample;
    TKind Kind;
  };
  // Each row names the outcome the level search should reach for a sample at one quality. Left has
  // no row, and Right has a row only at High.
  const TCase cases[] = {
      {qpHigh, sTone, kChecked},    {qpHigh, sNoise, kRaw},        {qpHigh, sQuiet, kUnchecked},
      {qpHigh, sRight, kChecked},   {qpHigh, sMedium, kChecked},   {qpMedium, sTone, kUnchecked},
      {qpMedium, sNoise, kRaw},     {qpMedium, sQuiet, kUnchecked}, {qpMedium, sMedium, kUnchecked},
  };
  const std::vector<TTestSample> samples = TestSamples();
  for (TQPQuality quality : {qpHigh, qpMedium}) {
    // The trace is cleared so the checks below only see messages from this quality's save.
    UI.Trace.clear();
    const std::string path = MakeContainer(quality == qpHigh ? "high.sfqp" : "medium.sfqp", quality);
    EXPECT_TRUE(UI.TraceContains("meanbitrate = "));
    // datasize=200 is Noise's 100 points at 2 bytes each.
    EXPECT_TRUE(UI.TraceContains("not compressing as totbcount>0.9*datasize, datasize=200 SName=Noise"));
    auto bank = Open(path);
    for (const TCase& c : cases) {
      if (c.Quality != quality)
        continue;
      SCOPED_TRACE(std::string(quality == qpHigh ? "High " : "Medium ") + samples[c.Sample].Name);
      RSampleData sd = bank->GetRSampleData(c.Sample);
      std::vector<int16_t> points;
      std::string reason;
      // UnpackQPSample fills points from the sample's block and explains any failure in reason.
      ASSERT_TRUE(UnpackQPSample(*bank, sd, points, reason)) << reason;
      const std::vector<int16_t>& original = samples[c.Sample].Points;
      ASSERT_EQ(points.size(), original.size());
      const double error = LevelError(original, points);
      switch (c.Kind) {
      case kRaw:
        // A raw sample keeps exactly 2 bytes per point, has no check value, and unpacks to the
        // original points exactly.
        EXPECT_EQ(sd->QPSize, 2 * sd->NumSamples);
        EXPECT_EQ(sd->NData, 0u);
        EXPECT_EQ(points, original);
        break;
      case kChecked:
        EXPECT_NE(sd->NData, 0u);
        EXPECT_LT(error, QPErrorLimit(quality));
        break;
      case kUnchecked:
        // An unchecked sample is still packed, so its block is smaller than raw.
        EXPECT_LT(sd->QPSize, 2 * sd->NumSamples);
        EXPECT_EQ(sd->NData, 0u);
        if (c.Sample == sQuiet)
          EXPECT_TRUE(std::isnan(error));
        else
          EXPECT_TRUE(error >= 100 && error < 300) << error;
        break;
      }
    }
  }
}

TEST_F(Sfqp, RateSearchEndsJustBelowEachQualitysLimit)
{
  // A quiet sample has no error to go by: it is packed at 16 bits, without a check value.
  const TQPBlock quiet = DoCompess(TestSamples()[sQuiet].Points, 32000, "Quiet", 100);
  EXPECT_TRUE(quiet.Packed);
  EXPECT_EQ(quiet.Level, 16);
  EXPECT_EQ(quiet.Check, 0u);
  EXPECT_FALSE(quiet.Counted);
  // A sample that meets the limit at the lowest rate stays there and is counted.
  const TQPBlock smooth = DoCompess(Tone(20000, 3000, 0, 1, 0.001), 44100, "Smooth", 100);
  EXPECT_TRUE(smooth.Packed);
  EXPECT_EQ(smooth.Level, 2);
  EXPECT_TRUE(smooth.Counted);
  EXPECT_EQ(smooth.Check, hashlittle(smooth.Bytes.data(), smooth.Bytes.size(), 0));

  // Each quality ends below its own limit, and half a bit less would not meet it: Medium packs
  // smaller than High with more error, as its name promises.
  std::vector<int16_t> decaying = Tone(40000, 12000, 400, 5, 0.02);
  for (size_t i = 0; i < decaying.size(); ++i)
    decaying[i] = static_cast<int16_t>(decaying[i] * std::exp(-6.0 * static_cast<double>(i) / 40000.0));
  const struct {
    const char* Name;
    std::vector<int16_t> Points;
    uint32_t Rate;
  } cases[] = {{"Tone", TestSamples()[sTone].Points, 44100},
               {"Noisy", TestSamples()[sMedium].Points, 12345},
               {"Decaying", decaying, 22050}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TQPBlock blocks[2];
    for (TQPQuality quality : {qpHigh, qpMedium}) {
      const double limit = QPErrorLimit(quality);
      // Indexing by the quality only fits the two-element array if qpHigh and qpMedium convert to
      // 0 and 1.
      TQPBlock& block = blocks[quality];
      block = DoCompess(c.Points, c.Rate, c.Name, limit);
      ASSERT_TRUE(block.Packed);
      std::vector<int16_t> unpacked;
      DecompressQP(block.Bytes, unpacked);
      // The Error a block reports must equal LevelError recomputed from its unpacked points, to
      // float precision.
      EXPECT_FLOAT_EQ(static_cast<float>(LevelError(c.Points, unpacked)), block.Error);
      EXPECT_LT(block.Error, limit);
      // A check value is written exactly when the error is at most 100. Medium's limit is higher,
      // so its blocks can end unchecked.
      EXPECT_EQ(block.Check != 0, block.Error <= 100);
      // Packed as the search packs, at high quality.
      const TQPPacked lower = QPPackMono(c.Points, c.Rate, static_cast<int32_t>(std::lround((block.Level - 0.5) * 256)),
                                         qcHigh);
      ASSERT_TRUE(lower.Ok);
      unpacked.clear();
      DecompressQP(lower.Bytes, unpacked);
      // Half a bit lower must miss the limit, which shows the search stopped at the lowest level
      // within half a bit that passes.
      EXPECT_GE(LevelError(c.Points, unpacked), limit) << "at " << block.Level - 0.5 << " bits";
    }
    // Medium must end at a lower level, under 95 % of High's size, and with more than 1.5 times
    // High's error.
    EXPECT_LT(blocks[qpMedium].Level, blocks[qpHigh].Level);
    EXPECT_LT(static_cast<double>(blocks[qpMedium].Bytes.size()), 0.95 * static_cast<double>(blocks[qpHigh].Bytes.size()));
    EXPECT_GT(blocks[qpMedium].Error, 1.5 * blocks[qpHigh].Error);
  }
}

TEST_F(Sfqp, AContainerOpensWithItsStructure)
{
  auto original = Open(WriteFile("in.sf2", ContainerBank().Build()));
  auto bank = Open(MakeContainer());
  EXPECT_EQ(bank->FileType, ftCompressed);
  EXPECT_TRUE(bank->IsQPFile);
  EXPECT_EQ(bank->ifil, (sfVersion{1, 1}));
  EXPECT_TRUE(bank->INAM.empty() && bank->ISFT.empty() && bank->IPRD.empty() && bank->ICRD.empty());
  // A container has no SoundFont 2 sample chunk to point into, so SampleChunkSize stays 0.
  EXPECT_EQ(bank->SampleChunkSize, 0);
  EXPECT_TRUE(UI.Messages.empty());
  // Everything but the INFO strings is as the SoundFont 2 reader reads it.
  auto withoutInfo = [](const TSf2Riff& b) {
    const std::string dump = DumpJson(b);
    return dump.substr(dump.find("\"presets\""));
  };
  EXPECT_EQ(withoutInfo(*bank), withoutInfo(*original));
  // 30000 points is the length of Tone, the longest test sample.
  std::vector<int16_t> buffer(30000);
  for (const auto& s : bank->AllSamples) {
    SCOPED_TRACE(s->SName.str());
    // Samples read from a container hold packed blocks, so the plain point reader refuses them.
    EXPECT_FALSE(bank->GetRSampleDataWav(s.get(), buffer.data()));  // packed blocks are no points
    EXPECT_GT(s->QPSize, 0u);
    char id[4] = {};
    // FileOfs must be an absolute file offset: the first four bytes read there are the block's
    // "qp01" tag. The raw Noise block has no tag.
    bank->FS->ReadAt(s->FileOfs, id, 4);
    if (s->Indx != sNoise) {
      EXPECT_EQ(std::memcmp(id, "qp01", 4), 0);  // FileOfs is where the sample's block begins
    }
  }
  // Stereo partners are resolved from stored indices into pointers, in both directions.
  EXPECT_EQ(bank->AllSamples[sRight]->SampleLink, bank->AllSamples[sLeft].get());
  EXPECT_EQ(bank->AllSamples[sLeft]->SampleLink, bank->AllSamples[sRight].get());
}

TEST_F(Sfqp, HeaderEdgeCasesOfTheReader)
{
  const std::vector<uint8_t> f = ReadFile(MakeContainer());
  const TChunk shdrChunk = ListOf(f, QPHydraListType)[8];
  // record points into the copy being changed. Within a record, offset 24 is dwEnd, 32 the end
  // loop, 42 the link and 44 the type, following the field order of the layout and hydra cases.
  auto record = [&](std::vector<uint8_t>& bytes, size_t i) { return bytes.data() + shdrChunk.Data + i * ShdrQPSize; };
  struct TCase {
    const char* What;
    std::function<void(std::vector<uint8_t>&)> Change;
    std::function<void(const TSf2Riff&)> Check;
  };
  const TCase cases[] = {
      {"partners whose loops differ keep their types but are not linked",
       [&](auto& b) { PutLE32(b, static_cast<size_t>(record(b, sLeft) - b.data()) + 32, 4000); },
       [](const TSf2Riff& bank) {
         EXPECT_EQ(bank.AllSamples[sRight]->SampleType, rightSample);
         EXPECT_EQ(bank.AllSamples[sLeft]->SampleType, leftSample);
         EXPECT_EQ(bank.AllSamples[sRight]->SampleLink, nullptr);
         EXPECT_EQ(bank.AllSamples[sLeft]->SampleLink, nullptr);
       }},
      {"a partner that does not exist makes a mono sample",
       [&](auto& b) { PutLE16(b, static_cast<size_t>(record(b, sRight) - b.data()) + 42, 99); },
       [](const TSf2Riff& bank) {
         EXPECT_EQ(bank.AllSamples[sRight]->SampleType, monoSample);
         EXPECT_EQ(bank.AllSamples[sRight]->SampleLink, nullptr);
       }},
      {"a ROM sample keeps its stored length and name",
       [&](auto& b) {
         const size_t at = static_cast<size_t>(record(b, sTone) - b.data());
         PutLE16(b, at + 44, 0x8001);
         // With type 0x8001 the stored dwEnd of 500 is kept as the length instead of being checked
         // against a block.
         PutLE32(b, at + 24, 500);
       },
       [](const TSf2Riff& bank) {
         EXPECT_EQ(bank.AllSamples[sTone]->SampleType, 0x8001);
         EXPECT_EQ(bank.AllSamples[sTone]->NumSamples, 500u);
         EXPECT_EQ(bank.AllSamples[sTone]->SName, "Tone");
       }},
      {"control bytes in a name become letters; 19 characters at most",
       [&](auto& b) {
         uint8_t* name = record(b, sTone);
         // All 20 name bytes are filled, with no terminator. The byte 1 at index 2 comes back as
         // 'B', and only the first 19 characters are kept.
         std::memcpy(name, "abcdefghijklmnopqrst", 20);
         name[2] = 1;
       },
       [](const TSf2Riff& bank) { EXPECT_EQ(bank.AllSamples[sTone]->SName, "abBdefghijklmnopqrs"); }},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    // Each case starts from an unchanged copy and loads from memory under a .sfqp name, not from
    // disk.
    std::vector<uint8_t> bytes = f;
    c.Change(bytes);
    auto bank = LoadBytes(bytes, "x.sfqp");
    ASSERT_EQ(bank->AllSamples.size(), static_cast<size_t>(NumTestSamples));
    c.Check(*bank);
  }
}

TEST_F(Sfqp, FilesWithoutTheContainersShapeOpenEmptyAndSilently)
{
  const std::vector<uint8_t> good = ReadFile(MakeContainer());
  // This finds the top-level LIST whose list type is QPHydraListType and gives the offset of its
  // 8-byte chunk header, or 0 if there is none.
  const size_t hydraList = [&] {
    for (const TChunk& c : Chunks(good, 12, good.size()))
      if (std::memcmp(&good[c.Data], QPHydraListType, 4) == 0)
        return c.Data - 8;
    return size_t{0};
  }();
  struct TCase {
    const char* What;
    std::function<void(std::vector<uint8_t>&)> Change;
    uint8_t FileType;
    bool HasPresets;
  };
  // Offset 20 is the INFO list type (12 bytes of RIFF header plus 8 of LIST header). Offset 16 is
  // that list's size, here set to 18 = 4 for its type + 12 for ifil + 2. hydraList+12 is the id of
  // the first hydra sub-chunk. Only the last case is refused as ftFailed.
  const TCase cases[] = {
      {"as written", [](auto&) {}, ftCompressed, true},
      {"not RIFF", [](auto& b) { b[0] = 'X'; }, ftCompressed, false},
      {"a SoundFont 2 form type", [](auto& b) { std::memcpy(&b[8], "sfbk", 4); }, ftCompressed, false},
      {"no INFO list", [](auto& b) { std::memcpy(&b[20], "INFX", 4); }, ftCompressed, false},
      {"no hydra list", [&](auto& b) { b[hydraList] = 'X'; }, ftCompressed, false},
      {"an unknown hydra chunk first", [&](auto& b) { b[hydraList + 12] ^= 0xFF; }, ftCompressed, false},
      {"cut inside the sample data", [](auto& b) { b.resize(200); }, ftCompressed, false},
      {"cut inside the hydra", [](auto& b) { b.resize(b.size() - 30); }, ftCompressed, false},
      {"empty", [](auto& b) { b.clear(); }, ftCompressed, false},
      {"INFO sizes that do not add up", [](auto& b) { PutLE32(b, 16, 4 + 12 + 2); }, ftFailed, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    std::vector<uint8_t> bytes = good;
    c.Change(bytes);
    UI.Messages.clear();
    auto bank = LoadBytes(bytes, "x.sfqp");
    EXPECT_EQ(bank->FileType, c.FileType);
    EXPECT_EQ(!bank->AllPresets.empty(), c.HasPresets);
    // Only a refusal is said, naming the file.
    if (c.FileType == ftFailed) {
      ASSERT_EQ(UI.Messages.size(), 1u);
      // rfind from position 0 returns 0 only when the text starts with the prefix.
      EXPECT_EQ(UI.Messages[0].Text.rfind("Error in file: ", 0), 0u) << UI.Messages[0].Text;
    } else {
      EXPECT_TRUE(UI.Messages.empty());
    }
  }
}

TEST_F(Sfqp, UnpackingGivesASoundFont2BankWithTheSameStructure)
{
  auto original = Open(WriteFile("in.sf2", ContainerBank().Build()));
  const std::string container = MakeContainer();
  auto bank = Open(container);
  ASSERT_EQ(Save(*bank, Path("unpacked.sf2"), false), wrWritten);
  auto unpacked = Open(Path("unpacked.sf2"));
  // The unpacked save carries 2.1 even though the container read as 1.1.
  EXPECT_EQ(unpacked->ifil, (sfVersion{2, 1}));  // a SoundFont 2 version, not the container's
  auto withoutInfo = [](const TSf2Riff& b) {
    const std::string dump = DumpJson(b);
    return dump.substr(dump.find("\"presets\""));
  };
  EXPECT_EQ(withoutInfo(*unpacked), withoutInfo(*original));
  // The points are DecompressQP's, the raw sample's exactly the original ones.
  const std::vector<uint8_t> f = ReadFile(container);
  const std::vector<TChunk> data = ListOf(f, QPSampleListType);
  const std::vector<uint8_t> shdr = Bytes(f, ListOf(f, QPHydraListType)[8]);
  const std::vector<TTestSample> samples = TestSamples();
  for (size_t i = 0; i < samples.size(); ++i) {
    SCOPED_TRACE(samples[i].Name);
    std::vector<int16_t> points(samples[i].Points.size());
    // After unpacking, the plain point reader accepts every sample.
    ASSERT_TRUE(unpacked->GetRSampleDataWav(unpacked->GetRSampleData(static_cast<int>(i)), points.data()));
    const sfSampleQP s = ShdrQP(shdr, i);
    if (i == sNoise) {
      EXPECT_EQ(points, samples[i].Points);
      continue;
    }
    std::vector<int16_t> expected;
    // The expected points come from running DecompressQP directly on the sample's block in the
    // container file.
    DecompressQP(std::span(f).subspan(data[0].Data + s.dwStart, s.QPSIze), expected);
    EXPECT_EQ(points, expected);
  }
}

TEST_F(Sfqp, AContainerBankSavedAsAContainerAgain)
{
  auto bank = Open(MakeContainer());
  const std::string before = DumpJson(*bank);
  ASSERT_EQ(Save(*bank, Path("again.sfqp"), true), wrWritten);
  auto again = Open(Path("again.sfqp"));
  auto withoutInfo = [](const std::string& dump) { return dump.substr(dump.find("\"presets\"")); };
  // A second container save must keep the structure; the INFO text is again excluded.
  EXPECT_EQ(withoutInfo(DumpJson(*again)), withoutInfo(before));
}

TEST_F(Sfqp, ADamagedBlockIsReportedAndNothingIsWritten)
{
  std::vector<uint8_t> f = ReadFile(MakeContainer());
  const std::vector<TChunk> data = ListOf(f, QPSampleListType);
  const std::vector<uint8_t> shdr = Bytes(f, ListOf(f, QPHydraListType)[8]);
  const sfSampleQP tone = ShdrQP(shdr, sTone);
  ASSERT_NE(tone.NData, 0u);
  // One bit is flipped in the middle byte of Tone's block. Tone carries a check value (asserted
  // above), so the hash no longer matches.
  f[data[0].Data + tone.dwStart + tone.QPSIze / 2] ^= 0x40;
  auto bank = Open(WriteFile("damaged.sfqp", f));
  // UnpackQPSamples gives one entry per sample that cannot be unpacked: here only Tone.
  const std::vector<TQPUnpackFailure> failures = UnpackQPSamples(*bank);
  ASSERT_EQ(failures.size(), 1u);
  EXPECT_EQ(failures[0].Index, static_cast<size_t>(sTone));
  EXPECT_EQ(failures[0].Reason, "the check value of its block does not match");
  // The save is refused before any file appears, and the bank keeps its container state and
  // version 1.1.
  EXPECT_EQ(Save(*bank, Path("out.sf2"), false), wrSampleDataFailed);
  EXPECT_FALSE(fs::exists(Path("out.sf2")));
  EXPECT_TRUE(bank->IsQPFile);
  EXPECT_EQ(bank->ifil, (sfVersion{1, 1}));

  // A block that lies beyond the end of the file, and a sample without a block.
  std::vector<uint8_t> g = ReadFile(Path("bank.sfqp"));
  const size_t records = ListOf(g, QPHydraListType)[8].Data;
  // Offset 50 of Right's record gets a huge value and Left's gets 0. This yields the two reasons
  // below, in sample order: Right (3) before Left (4).
  PutLE32(g, records + sRight * ShdrQPSize + 50, 0x7FFFFFF0);
  PutLE32(g, records + sLeft * ShdrQPSize + 50, 0);
  auto cut = LoadBytes(g, "cut.sfqp");
  const std::vector<TQPUnpackFailure> more = UnpackQPSamples(*cut);
  ASSERT_EQ(more.size(), 2u);
  EXPECT_EQ(more[0].Reason, "its block lies outside the file");
  EXPECT_EQ(more[1].Reason, "the container holds no data for it");

  // A save unpacks as it writes: it still names every block that fails, and writes nothing, in both forms.
  for (bool asQP : {false, true}) {
    SCOPED_TRACE(asQP ? "container" : "SoundFont 2");
    const std::string target = Path(asQP ? "cut-out.sfqp" : "cut-out.sf2");
    UI.ChosenFile = target;
    TWriteFile options;
    options.aFileName = target;
    options.asQP = asQP;
    options.saveAs = true;
    options.batchMode = true;
    // The write reports wrSampleDataFailed and copies the unpack failures into
    // options.UnpackFailures, the same as UnpackQPSamples gave.
    EXPECT_EQ(cut->WriteSoundFont(options), wrSampleDataFailed);
    EXPECT_FALSE(fs::exists(target));
    ASSERT_EQ(options.UnpackFailures.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
      EXPECT_EQ(options.UnpackFailures[i].Index, more[i].Index);
      EXPECT_EQ(options.UnpackFailures[i].Reason, more[i].Reason);
    }
  }
}

TEST_F(Sfqp, AFailedCompressedSaveLeavesTheDocumentAsItWas)
{
  // A 2.04 bank with 24-bit data: after a failed container save it must still save its low bytes.
  Sf2Builder b = ContainerBank();
  // Minor version 4 plus an Sm24 chunk of one 0x5A byte per point gives a bank with low bytes to
  // keep.
  b.IfilMinor = 4;
  b.Sm24 = std::vector<uint8_t>(b.Points.size(), 0x5A);
  // The hundred copies of Tone are mono and unlinked, so they only add samples for the progress
  // window.
  for (int i = 0; i < 100; ++i) {  // enough samples for the progress window, whose Abort ends the save
    TBSample s = b.Samples[sTone];
    s.Name = "Copy" + std::to_string(i);
    s.Type = monoSample;
    s.Link = 0;
    b.Samples.push_back(s);
  }
  auto bank = Open(WriteFile("in.sf2", b.Build()));

  // Abort in the progress window, while the samples are packed.
  class TAborting final : public TUserInterface {
  public:
    // The object installs itself as the user interface and puts the previous one back in its
    // destructor. The block below scopes it to the one aborted save.
    explicit TAborting(std::string file) : FFile(std::move(file)) { FPrevious = SetUserInterface(this); }
    ~TAborting() override { SetUserInterface(FPrevious); }
    void ShowMessage(TMessageKind, const std::string&) override {}
    // Every question is answered No, and every file dialog with FFile.
    TModalResult Ask(TMessageKind, const std::string&, unsigned) override { return mrNo; }
    bool ChooseFile(std::string& f, const std::string&, const std::string&, const std::string&, bool,
                    const std::string&, const std::string&) override
    {
      f = FFile;
      return true;
    }
    void ProgressBegin(const std::string&, int64_t) override {}
    // Returning false from each progress step is what aborts the save in progress.
    bool ProgressStep(int64_t) override { return false; }
    void ProgressEnd() override {}

  private:
    std::string FFile;
    TUserInterface* FPrevious;
  };
  {
    TAborting aborting(Path("out.sfqp"));
    TWriteFile options;
    options.aFileName = Path("out.sfqp");
    options.asQP = true;
    options.ShowProgress = true;
    EXPECT_EQ(bank->WriteSoundFont(options), wrSampleDataFailed);
  }
  struct TCase {
    const char* What;
    std::string Target;
  };
  // "aborted" checks the state left by the save above; "cancelled" first tries a save to an empty
  // target, which must report wrCancelled.
  const TCase cases[] = {{"aborted", ""}, {"cancelled", ""}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    if (std::string(c.What) != "aborted") {
      EXPECT_EQ(Save(*bank, c.Target, true), wrCancelled);
    }
    // Neither failure may leave the bank marked as a container, change its 2.4 version, mark it
    // new, or create out.sfqp.
    EXPECT_FALSE(bank->IsQPFile);
    EXPECT_EQ(bank->ifil, (sfVersion{2, 4}));
    EXPECT_FALSE(bank->newFile);
    EXPECT_FALSE(fs::exists(Path("out.sfqp")));
  }
  // The bank still plays and still saves its 24-bit data.
  std::vector<int16_t> points(30000);
  EXPECT_TRUE(bank->GetRSampleDataWav(bank->GetRSampleData(sTone), points.data()));
  ASSERT_EQ(Save(*bank, Path("after.sf2"), false), wrWritten);
  auto after = Open(Path("after.sf2"));
  EXPECT_EQ(after->ifil, (sfVersion{2, 4}));
  // A positive SampleFPos24 shows the reopened file has 24-bit data.
  EXPECT_GT(after->SampleFPos24, 0);
  std::vector<uint8_t> low(30000);
  ASSERT_TRUE(after->ReadLowBytes(after->GetRSampleData(sTone), low.data()));
  // Every low byte was built as 0x5A, so any index inside Tone serves; 1234 is one.
  EXPECT_EQ(low[1234], 0x5A);

  // A bank read from a container stays one after a cancelled save: its blocks are still no points.
  auto container = Open(MakeContainer());
  // An empty target cancels the save, and the bank keeps serving packed blocks that the plain
  // reader refuses.
  EXPECT_EQ(Save(*container, "", false), wrCancelled);
  EXPECT_TRUE(container->IsQPFile);
  EXPECT_FALSE(container->GetRSampleDataWav(container->GetRSampleData(sTone), points.data()));
}

TEST_F(Sfqp, RealBanksPackWithinTheErrorLimitAndUnpackToTheSameStructure)
{
  int tested = 0;
  // Only banks present at these system paths are used; absent ones are skipped.
  for (const char* path : {"/usr/share/sounds/sf2/TimGM6mb.sf2", "/usr/share/sounds/sf2/FluidR3_GS.sf2"}) {
    if (!fs::exists(path))
      continue;
    SCOPED_TRACE(path);
    ++tested;
    auto original = Open(path);
    ASSERT_EQ(Save(*original, Path("real.sfqp"), true), wrWritten);
    // The source is reopened so its samples are read from the file again after the container save.
    original = Open(path);
    auto bank = Open(Path("real.sfqp"));
    size_t checked = 0;
    for (size_t i = 0; i < bank->AllSamples.size(); ++i) {
      RSampleData sd = bank->GetRSampleData(static_cast<int>(i));
      RSampleData source = original->GetRSampleData(static_cast<int>(i));
      // Samples without a check value, or with no points, are skipped, since only checked blocks
      // promise an error below 100.
      if (sd->NData == 0 || sd->NumSamples == 0)
        continue;
      std::vector<int16_t> points, before(source->NumSamples);
      std::string reason;
      ASSERT_TRUE(UnpackQPSample(*bank, sd, points, reason)) << reason;
      ASSERT_TRUE(original->GetRSampleDataWav(source, before.data()));
      EXPECT_LT(LevelError(before, points), 100) << sd->SName.str();
      ++checked;
    }
    // More than half of the samples must have been checked, so a bank that packs almost nothing
    // unchecked does not pass on too few samples.
    EXPECT_GT(checked, bank->AllSamples.size() / 2);
    ASSERT_EQ(Save(*bank, Path("real.sf2"), false), wrWritten);
    auto unpacked = Open(Path("real.sf2"));
    auto withoutInfo = [](const TSf2Riff& b) {
      const std::string dump = DumpJson(b);
      return dump.substr(dump.find("\"presets\""));
    };
    EXPECT_EQ(withoutInfo(*unpacked), withoutInfo(*original));
  }
  // The case is skipped only when no real bank was found at all.
  if (tested == 0)
    GTEST_SKIP() << "no real banks installed";
}
