// Packing samples into blocks and unpacking them again, the blocks' headers, and damaged streams.
#include "Lookup3.h"
#include "QPBlocks.h"
#include "UnpackQPdata.h"
#include "Wav_pack.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

using namespace zelto;

namespace {

// A tone with some noise, the same on every run.
std::vector<int16_t> Tone(size_t n, double amplitude = 8000, double noise = 300, uint32_t seed = 1)
{
  std::vector<int16_t> points(n);
  uint32_t state = seed;
  for (size_t i = 0; i < n; ++i) {
    state = state * 1664525u + 1013904223u;
    const double r = (static_cast<double>(state >> 8) / 16777216.0 - 0.5) * 2 * noise;
    points[i] = static_cast<int16_t>(std::lround(amplitude * std::sin(0.031 * static_cast<double>(i)) + r));
  }
  return points;
}

std::vector<uint8_t> Bytes(const std::vector<int16_t>& points)
{
  std::vector<uint8_t> bytes(points.size() * 2);
  std::memcpy(bytes.data(), points.data(), bytes.size());
  return bytes;
}

struct TPacked {
  std::vector<uint8_t> Stream;
  uint32_t Check = 0;
};

TPacked Pack(const std::vector<int16_t>& points, uint32_t rate, int level)
{
  TPacked p{Bytes(points), 0};
  WPackData(p.Stream, rate, level, p.Check);
  return p;
}

double Mse(const std::vector<int16_t>& a, const std::vector<int16_t>& b)
{
  double sum = 0;
  for (size_t i = 0; i < a.size(); ++i)
    sum += (static_cast<double>(a[i]) - b[i]) * (static_cast<double>(a[i]) - b[i]);
  return sum / static_cast<double>(a.size());
}

std::vector<int16_t> Unpack(const std::vector<uint8_t>& stream, uint32_t* total = nullptr)
{
  std::vector<int16_t> points;
  const uint32_t t = DecompressQP(stream, points);
  if (total)
    *total = t;
  return points;
}

}  // namespace

TEST(QPPack, BlocksFollowTheHeaderRules)
{
  const std::vector<int16_t> points = Tone(100000);
  const TPacked p = Pack(points, 44100, 4);
  ASSERT_NE(p.Stream.size(), points.size() * 2) << "not packed";
  EXPECT_LE(p.Stream.size(), 0.9 * points.size() * 2);
  EXPECT_EQ(p.Check, hashlittle(p.Stream.data(), p.Stream.size(), 0));

  const std::vector<TQPBlockPos> blocks = ListQPBlocks(p.Stream);
  ASSERT_GE(blocks.size(), 2u);
  size_t expectedOffset = 0;
  uint32_t expectedIndex = 0;
  for (const TQPBlockPos& b : blocks) {
    SCOPED_TRACE(b.Offset);
    const TQPBlockHeader& h = b.Header;
    EXPECT_EQ(b.Offset, expectedOffset);  // back to back, nothing between them
    EXPECT_EQ(std::memcmp(h.Id, "qp01", 4), 0);
    EXPECT_GE(h.Version, 0x402);
    EXPECT_LE(h.Version, 0x410);
    EXPECT_EQ(h.TrackNo, 0);
    EXPECT_EQ(h.IndexNo, 0);
    EXPECT_EQ(h.TotalSamples, points.size());
    EXPECT_EQ(h.BlockIndex, expectedIndex);
    const uint32_t wanted = 1 /* two bytes a point */ | qfMono | qfHybrid | qfHybridBitrate | qfInitialBlock |
                            qfFinalBlock | (15u << qfMagLsb) | (9u << qfSrateLsb);
    const uint32_t never = qfJointStereo | qfCrossDecorr | qfHybridShape | qfHybridBalance | qfFloatData | qfShiftMask;
    EXPECT_EQ(h.Flags & wanted, wanted);
    EXPECT_EQ(h.Flags & never, 0u);
    EXPECT_EQ(h.Flags & qfMagMask, 15u << qfMagLsb);
    EXPECT_EQ(h.Flags & qfBytesStored, 1u);
    expectedOffset += h.BlockSize + 8;
    expectedIndex += h.BlockSamples;
  }
  EXPECT_EQ(expectedOffset, p.Stream.size());
  EXPECT_EQ(expectedIndex, points.size());
  EXPECT_EQ(blocks[0].Header.BlockSamples, 44100u);
}

TEST(QPPack, BlockLengthFollowsTheSampleRate)
{
  struct TCase {
    uint32_t Rate;
    uint32_t Length;
    uint32_t RateIndex;
  };
  const TCase cases[] = {{44100, 44100, 9}, {22050, 44100, 6},  {96000, 96000, 13}, {8000, 64000, 1},
                         {192000, 96000, 14}, {11025, 44100, 3}, {12345, 49380, 15}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Rate);
    EXPECT_EQ(QPBlockLength(c.Rate, 1), c.Length);
    const std::vector<int16_t> points = Tone(2 * c.Length, 3000, 50);  // the first block is a whole one
    const TPacked p = Pack(points, c.Rate, 3);
    const std::vector<TQPBlockPos> blocks = ListQPBlocks(p.Stream);
    ASSERT_FALSE(blocks.empty());
    EXPECT_EQ(blocks[0].Header.BlockSamples, c.Length);
    EXPECT_EQ((blocks[0].Header.Flags & qfSrateMask) >> qfSrateLsb, c.RateIndex);
    // A rate outside the table travels in the stream itself.
    TQPMemoryStream stream{p.Stream};
    std::string error;
    PQPContext ctx = QPOpenFileInputA(QPMemoryReader(), &stream, nullptr, error);
    ASSERT_TRUE(ctx) << error;
    EXPECT_EQ(QPGetSampleRate(ctx.get()), c.Rate);
    EXPECT_EQ(QPGetNumSamples(ctx.get()), static_cast<int64_t>(points.size()));
  }
}

TEST(QPPack, UnpackingGivesEveryPointWithLessErrorAtHigherLevels)
{
  const std::vector<int16_t> points = Tone(30000);
  double previous = 1e18;
  for (int level : {2, 4, 6, 8}) {
    SCOPED_TRACE(level);
    const TPacked p = Pack(points, 44100, level);
    uint32_t total = 0;
    const std::vector<int16_t> unpacked = Unpack(p.Stream, &total);
    EXPECT_EQ(total, points.size());
    ASSERT_EQ(unpacked.size(), points.size());
    const double mse = Mse(points, unpacked);
    EXPECT_LT(mse, previous);
    previous = mse;
    EXPECT_EQ(Unpack(p.Stream), unpacked);  // the same points every time
  }
  EXPECT_LT(previous, 100);
}

TEST(QPPack, FractionalRatesPackBetweenTheirNeighboursAndThePackerKnowsItsError)
{
  // Steps of 1/4 bit each give a longer stream with less error; the packer's own sum of squared errors
  // is what unpacking gives (a tone well inside the 16-bit range).
  const std::vector<int16_t> points = Tone(60000);
  size_t previousSize = 0;
  double previousError = 1e18;
  for (int32_t rate : {3 * 256, 3 * 256 + 64, 3 * 256 + 128, 3 * 256 + 192, 4 * 256}) {
    SCOPED_TRACE(rate);
    const TQPPacked p = QPPackMono(points, 44100, rate, qcVeryHigh | qcCalcNoise);
    ASSERT_TRUE(p.Ok) << p.Error;
    const std::vector<int16_t> unpacked = Unpack(p.Bytes);
    ASSERT_EQ(unpacked.size(), points.size());
    const double sum = Mse(points, unpacked) * static_cast<double>(points.size());
    EXPECT_NEAR(p.SquaredError, sum, 1e-6 * sum);
    EXPECT_GT(p.Bytes.size(), previousSize);
    EXPECT_LT(sum, previousError);
    EXPECT_NEAR(8.0 * static_cast<double>(p.Bytes.size()) / static_cast<double>(points.size()), rate / 256.0, 0.5);
    previousSize = p.Bytes.size();
    previousError = sum;
  }
}

TEST(QPPack, ASampleThatDoesNotPayStaysAsItWas)
{
  std::vector<int16_t> noise(20000);
  uint32_t state = 7;
  for (int16_t& v : noise) {
    state = state * 1664525u + 1013904223u;
    v = static_cast<int16_t>(state >> 16);
  }
  std::vector<uint8_t> buffer = Bytes(noise);
  uint32_t check = 12345;
  WPackData(buffer, 44100, 16, check);
  EXPECT_EQ(buffer, Bytes(noise));
  EXPECT_EQ(check, 0u);
}

TEST(QPPack, ConfigurationAndOutputErrorsStayInTheContext)
{
  PQPContext ctx = QPOpenFileOutput([](void*, const uint8_t*, int32_t) { return true; }, nullptr, nullptr);
  ASSERT_TRUE(ctx);
  TQPConfig config;
  config.num_channels = 3;
  EXPECT_FALSE(QPSetConfiguration(*ctx, config, 100));
  EXPECT_EQ(QPGetErrorMessage(*ctx), "too many channels!");

  PQPContext refusing = QPOpenFileOutput([](void*, const uint8_t*, int32_t) { return false; }, nullptr, nullptr);
  config.num_channels = 1;
  config.bitrate = 4 * 256;
  config.flags = qcHybrid | qcVeryHigh;
  ASSERT_TRUE(QPSetConfiguration(*refusing, config, 50000));
  ASSERT_TRUE(QPPackInit(*refusing));
  std::vector<int32_t> values(50000, 100);
  const bool packed = QPPackSamples(*refusing, values.data(), 50000) && QPFlushSamples(*refusing);
  EXPECT_FALSE(packed);
  EXPECT_EQ(QPGetErrorMessage(*refusing), "can't write WavPack data, disk probably full!");
}

TEST(QPPack, StereoAndCorrectionStreamsGoBothWays)
{
  // Not used by the container, but the codec takes what WavPack's operations take.
  struct TOut {
    std::vector<uint8_t> Main, Correction;
  } out;
  auto append = [](void* id, const uint8_t* data, int32_t n) {
    auto* v = static_cast<std::vector<uint8_t>*>(id);
    v->insert(v->end(), data, data + n);
    return true;
  };
  PQPContext ctx = QPOpenFileOutput(append, &out.Main, &out.Correction);
  TQPConfig config;
  config.num_channels = 2;
  config.bitrate = 3 * 256;
  config.flags = qcHybrid | qcHigh | qcCreateCorrection;
  const std::vector<int16_t> left = Tone(20000, 8000, 300, 1), right = Tone(20000, 5000, 800, 2);
  std::vector<int32_t> frames;
  for (size_t i = 0; i < left.size(); ++i) {
    frames.push_back(left[i]);
    frames.push_back(right[i]);
  }
  ASSERT_TRUE(QPSetConfiguration(*ctx, config, 20000));
  ASSERT_TRUE(QPPackInit(*ctx));
  ASSERT_TRUE(QPPackSamples(*ctx, frames.data(), 20000));
  ASSERT_TRUE(QPFlushSamples(*ctx));
  ASSERT_FALSE(out.Correction.empty());
  EXPECT_EQ(std::memcmp(out.Correction.data(), "qp01", 4), 0);

  // The main stream alone is lossy; with its correction it gives every value back.
  std::vector<int16_t> lossy;
  DecompressQP(out.Main, lossy);
  ASSERT_EQ(lossy.size(), frames.size());
  TQPMemoryStream main{out.Main}, correction{out.Correction};
  std::string error;
  PQPContext in = QPOpenFileInputA(QPMemoryReader(), &main, &correction, error);
  ASSERT_TRUE(in) << error;
  EXPECT_EQ(QPGetNumChannels(in.get()), 2);
  std::vector<int32_t> exact(frames.size());
  uint32_t got = 0, n;
  while ((n = QPUnpackSamples(*in, exact.data() + 2 * got, std::min(4096u, 20000 - got))) > 0)
    got += n;
  EXPECT_EQ(got, 20000u);
  EXPECT_EQ(exact, frames);
}

TEST(QPUnpack, GarbageBeforeAValidBlockIsSkipped)
{
  const std::vector<int16_t> points = Tone(50000);
  const TPacked p = Pack(points, 44100, 5);
  const std::vector<int16_t> clean = Unpack(p.Stream);
  ASSERT_EQ(clean.size(), points.size());
  std::vector<uint8_t> failing(p.Stream.begin(), p.Stream.begin() + 32);
  failing[4] |= 1;  // a real header made to fail: its block size is odd
  struct TCase {
    const char* What;
    std::vector<uint8_t> Prefix;
  };
  const TCase cases[] = {
      {"text", std::vector<uint8_t>{'h', 'e', 'l', 'l', 'o'}},
      {"'q's", std::vector<uint8_t>(1000, 'q')},
      {"a header that fails the test", failing},
      {"the library's own identifier", std::vector<uint8_t>{'w', 'v', 'p', 'k', 0, 0, 0, 0}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    std::vector<uint8_t> stream = c.Prefix;
    stream.insert(stream.end(), p.Stream.begin(), p.Stream.end());
    uint32_t total = 0;
    EXPECT_EQ(Unpack(stream, &total), clean);
    EXPECT_EQ(total, points.size());
  }
}

TEST(QPUnpack, NoHeaderWithinOneMebibyteGivesNothing)
{
  const TPacked p = Pack(Tone(5000), 44100, 5);
  struct TCase {
    const char* What;
    std::vector<uint8_t> Stream;
  };
  std::vector<uint8_t> late(QPMaxSkip + 100, 'q');
  late.insert(late.end(), p.Stream.begin(), p.Stream.end());
  std::vector<uint8_t> renamed = p.Stream;
  std::memcpy(renamed.data(), "wvpk", 4);  // the library's identifier is not ours
  const TCase cases[] = {
      {"empty", {}}, {"short", {'q', 'p', '0', '1'}}, {"after more than 1 MiB", late}, {"wvpk", renamed}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    std::vector<int16_t> out{1, 2, 3};
    EXPECT_EQ(DecompressQP(c.Stream, out), 0u);
    EXPECT_EQ(out, (std::vector<int16_t>{1, 2, 3}));
  }
}

TEST(QPUnpack, DamagedOrTruncatedStreamsGiveFewerPointsAndNeverCrash)
{
  const std::vector<int16_t> points = Tone(100000);
  const TPacked p = Pack(points, 44100, 5);
  for (size_t keep : {p.Stream.size() - 1, p.Stream.size() / 2, size_t{40}, size_t{33}}) {
    SCOPED_TRACE("cut to " + std::to_string(keep));
    const std::vector<uint8_t> cut(p.Stream.begin(), p.Stream.begin() + static_cast<std::ptrdiff_t>(keep));
    EXPECT_LT(Unpack(cut).size(), points.size());
  }
  for (size_t at : {size_t{40}, size_t{200}, p.Stream.size() / 2, p.Stream.size() - 3}) {
    SCOPED_TRACE("byte changed at " + std::to_string(at));
    std::vector<uint8_t> damaged = p.Stream;
    damaged[at] ^= 0x5A;
    EXPECT_LE(Unpack(damaged).size(), points.size());
  }
}

TEST(QPUnpack, AStreamIsUnpackedFromItsFirstBlockAndEndsAtAGap)
{
  const std::vector<int16_t> points = Tone(100000);
  const TPacked p = Pack(points, 44100, 5);
  const std::vector<int16_t> all = Unpack(p.Stream);
  const std::vector<TQPBlockPos> blocks = ListQPBlocks(p.Stream);
  ASSERT_EQ(blocks.size(), 3u);
  // Without its first block the stream starts where the second one does.
  const std::vector<uint8_t> tail(p.Stream.begin() + static_cast<std::ptrdiff_t>(blocks[1].Offset), p.Stream.end());
  uint32_t total = 0;
  const std::vector<int16_t> fromSecond = Unpack(tail, &total);
  EXPECT_EQ(total, points.size());
  ASSERT_EQ(fromSecond.size(), points.size() - blocks[1].Header.BlockIndex);
  EXPECT_TRUE(std::equal(fromSecond.begin(), fromSecond.end(), all.begin() + blocks[1].Header.BlockIndex));
  // Without its middle block the stream ends after the first: no silence for what is missing.
  std::vector<uint8_t> gap(p.Stream.begin(), p.Stream.begin() + static_cast<std::ptrdiff_t>(blocks[1].Offset));
  gap.insert(gap.end(), p.Stream.begin() + static_cast<std::ptrdiff_t>(blocks[2].Offset), p.Stream.end());
  const std::vector<int16_t> beforeGap = Unpack(gap);
  ASSERT_EQ(beforeGap.size(), blocks[0].Header.BlockSamples);
  EXPECT_TRUE(std::equal(beforeGap.begin(), beforeGap.end(), all.begin()));
}

TEST(QPUnpack, StopsAtTheMostPointsAskedFor)
{
  const std::vector<int16_t> points = Tone(100000);
  const TPacked p = Pack(points, 44100, 5);
  const std::vector<int16_t> all = Unpack(p.Stream);
  for (size_t most : {size_t{0}, size_t{1}, size_t{4096}, size_t{70000}, size_t{200000}}) {
    SCOPED_TRACE(most);
    std::vector<int16_t> out;
    EXPECT_EQ(DecompressQP(p.Stream, out, most), points.size());
    ASSERT_EQ(out.size(), std::min(most, points.size()));
    EXPECT_TRUE(std::equal(out.begin(), out.end(), all.begin()));
  }
}

TEST(QPUnpack, WvunpackDecodesOurBlocksToTheSamePoints)
{
  if (std::system("command -v wvunpack >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "wvunpack is not installed";
  const std::vector<int16_t> points = Tone(120000, 12000, 2000);
  const TPacked p = Pack(points, 22050, 3);
  const std::vector<int16_t> ours = Unpack(p.Stream);
  // Each block with the library's identifier put back is a plain WavPack file.
  std::vector<uint8_t> wv = p.Stream;
  for (const TQPBlockPos& b : ListQPBlocks(p.Stream))
    std::memcpy(wv.data() + b.Offset, "wvpk", 4);
  const auto folder = std::filesystem::temp_directory_path() / ("zelto-wv-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  const std::string in = (folder / "t.wv").string(), out = (folder / "t.raw").string();
  std::ofstream(in, std::ios::binary).write(reinterpret_cast<const char*>(wv.data()), static_cast<std::streamsize>(wv.size()));
  ASSERT_EQ(std::system(("wvunpack -q -y --raw '" + in + "' -o '" + out + "'").c_str()), 0);
  std::ifstream raw(out, std::ios::binary);
  const std::vector<char> bytes((std::istreambuf_iterator<char>(raw)), std::istreambuf_iterator<char>());
  std::filesystem::remove_all(folder);
  ASSERT_EQ(bytes.size(), ours.size() * 2);
  EXPECT_EQ(std::memcmp(bytes.data(), ours.data(), bytes.size()), 0);
}
