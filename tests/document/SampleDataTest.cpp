// Sample data access: frame conversion, the bank file, 24-bit low bytes, audio and temporary files.
#include "BankLoad.h"
#include "Recorders.h"
#include "SampleData.h"
#include "TempFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace zelto;
using namespace zelto::test;

namespace {

std::string WriteFile(const std::string& name, const std::vector<uint8_t>& bytes)
{
  const std::string path = (std::filesystem::temp_directory_path() / name).string();
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return path;
}

std::vector<uint8_t> FloatBytes(std::initializer_list<float> values)
{
  std::vector<uint8_t> bytes;
  for (float v : values) {
    uint8_t b[4];
    std::memcpy(b, &v, 4);
    bytes.insert(bytes.end(), b, b + 4);
  }
  return bytes;
}

}  // namespace

TEST(SampleData, FramesConvertToSixteenBits)
{
  struct TCase {
    const char* Name;
    std::vector<uint8_t> Frames;
    uint16_t SmplSize, Format;
    bool Stereo;
    std::vector<int16_t> Expected;
  };
  const TCase cases[] = {
      {"8-bit", {128, 0, 255}, 1, 1, false, {128, -32768, 32767}},
      {"16-bit", {0x34, 0x12, 0x00, 0x80}, 2, 1, false, {0x1234, -32768}},
      {"24-bit", {0x00, 0x00, 0x80, 0xFF, 0xFF, 0x7F}, 3, 1, false, {-32768, 32767}},
      {"float", FloatBytes({1.5f, -1.0f, 0.5f, -2.0f}), 4, 3, false, {32767, -32767, 16384, -32767}},
      {"stereo 8-bit: first channel", {0, 255, 255, 0}, 2, 1, true, {-32768, 32767}},
      {"stereo 24-bit: first channel", {0x00, 0x00, 0x80, 0xFF, 0xFF, 0x7F}, 6, 1, true, {-32768}},
      {"stereo float", FloatBytes({0.25f, 1.0f}), 8, 3, true, {8192}},
      {"32-bit: the upper 16 bits", {0xFF, 0xFF, 0x34, 0x12, 0x00, 0x00, 0x00, 0x80}, 4, 1, false, {0x1234, -32768}},
      {"stereo 32-bit: first channel", {0x00, 0x00, 0xFF, 0x7F, 0x00, 0x00, 0x00, 0x80}, 8, 1, true, {32767}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    std::vector<int16_t> out(c.Expected.size(), 99);
    ASSERT_TRUE(ConvertFramesTo16(c.Frames.data(), out.size(), c.SmplSize, c.Format, c.Stereo, out.data()));
    EXPECT_EQ(out, c.Expected);
  }
  int16_t out[2];
  const uint8_t nan[] = {0, 0, 0xC0, 0x7F};
  ASSERT_TRUE(ConvertFramesTo16(nan, 1, 4, 3, false, out));
  EXPECT_EQ(out[0], 0);
  EXPECT_FALSE(ConvertFramesTo16(nan, 1, 5, 1, false, out));
}

TEST(SampleData, BankFileIntoCacheOrBuffer)
{
  Sf2Builder b = SmallBank();
  std::vector<int16_t> ramp(50);
  for (int i = 0; i < 50; ++i)
    ramp[static_cast<size_t>(i)] = static_cast<int16_t>(i * 100 - 2000);
  TBSample s = b.Samples[0];
  s.Start = b.AddPoints(ramp);
  s.End = s.Start + 50;
  b.Samples.push_back(s);
  auto bank = Load(b);
  RSampleData sd = bank->GetRSampleData(1);
  std::vector<int16_t> buffer(50);
  ASSERT_TRUE(bank->GetRSampleDataWav(sd, buffer.data()));
  EXPECT_EQ(buffer, ramp);
  EXPECT_TRUE(sd->Wave.empty());  // a buffer leaves the cache alone

  ASSERT_EQ(bank->GetRSampleData(1, true), sd);
  EXPECT_EQ(sd->Wave, ramp);
  EXPECT_TRUE(sd->WaveX.empty());
  bank->FS.reset();  // a loaded cache needs no file
  std::fill(buffer.begin(), buffer.end(), 0);
  ASSERT_TRUE(bank->GetRSampleDataWav(sd, buffer.data()));
  EXPECT_EQ(buffer, ramp);
  EXPECT_FALSE(bank->GetRSampleDataWav(bank->GetRSampleData(0), nullptr));

  RSampleData0bj stranger;
  stranger.NumSamples = 5;
  EXPECT_FALSE(bank->GetRSampleDataWav(&stranger, nullptr));
}

TEST(SampleData, LowBytesComeFromTheSampleOwnStart)
{
  Sf2Builder b = SmallBank();
  b.IfilMinor = 4;
  TBSample second = b.Samples[0];
  second.Start = b.AddPoints(std::vector<int16_t>(30, 7));
  second.End = second.Start + 30;
  b.Samples.push_back(second);
  b.Sm24 = std::vector<uint8_t>(b.Points.size(), 0);
  for (size_t i = 0; i < 30; ++i)
    (*b.Sm24)[second.Start + i] = static_cast<uint8_t>(i + 1);
  auto bank = Load(b);
  RSampleData sd = bank->GetRSampleData(1, true);
  ASSERT_EQ(sd->WaveX.size(), 30u);
  EXPECT_EQ(sd->WaveX[0], 1);
  EXPECT_EQ(sd->WaveX[29], 30);
  EXPECT_EQ(bank->GetRSampleData(0, true)->WaveX, std::vector<uint8_t>(100, 0));
}

TEST(SampleData, AudioFilesAndTheirMessages)
{
  // A stereo 24-bit file: left 0x800000, right 0x7FFFFF in every frame, after a 10-byte header.
  std::vector<uint8_t> bytes(10, 0xEE);
  for (int i = 0; i < 4; ++i)
    bytes.insert(bytes.end(), {0x00, 0x00, 0x80, 0xFF, 0xFF, 0x7F});
  const std::string path = WriteFile("zelto-stereo24.raw", bytes);
  auto bank = Load(SmallBank());
  RSampleData sd = bank->GetRSampleData(0);
  sd->NumSamples = 4;
  sd->sampleFile = std::make_unique<TsampleFile>(TsampleFile{10, 1, 6, path, true});
  ASSERT_TRUE(bank->GetRSampleDataWav(sd, nullptr));
  EXPECT_EQ(sd->Wave, std::vector<int16_t>(4, -32768));
  sd->Wave.clear();
  sd->sampleFile->FPos = 13;  // the right channel: one channel width later
  ASSERT_TRUE(bank->GetRSampleDataWav(sd, nullptr));
  EXPECT_EQ(sd->Wave, std::vector<int16_t>(4, 32767));

  TRecordingInterface ui;
  sd->Wave.clear();
  sd->NumSamples = 0;
  EXPECT_FALSE(bank->GetRSampleDataWav(sd, nullptr));
  sd->sampleFile->sFilename = "/nonexistent/a.wav";
  EXPECT_FALSE(bank->GetRSampleDataWav(sd, nullptr));
  ASSERT_EQ(ui.Messages.size(), 2u);
  EXPECT_EQ(ui.Messages[0].Text, "Bad samples size: " + path);
  EXPECT_EQ(ui.Messages[1].Text, "File not found: /nonexistent/a.wav");
  std::filesystem::remove(path);
}

TEST(SampleData, TemporaryFilesHoldCopiesAndOnlyTheyAreDeleted)
{
  auto bank = Load(SmallBank());
  RSampleData source = bank->GetRSampleData(0);
  RSampleData0bj copy;
  ASSERT_TRUE(SaveTempAudio(*bank, source, &copy));
  ASSERT_TRUE(copy.sampleFile);
  EXPECT_TRUE(IsTempFile(copy.sampleFile->sFilename));
  EXPECT_EQ(std::filesystem::file_size(copy.sampleFile->sFilename), 200u);
  EXPECT_TRUE(source->Wave.empty());  // loaded for the copy, then released again
  const std::string other = GetTempFile();
  EXPECT_NE(other, copy.sampleFile->sFilename);

  const std::string imported = WriteFile("zelto-imported.raw", {1, 2, 3, 4});
  DeleteTempFile(TsampleFile{0, 1, 2, imported, false});
  EXPECT_TRUE(std::filesystem::exists(imported));
  DeleteTempFile(*copy.sampleFile);
  EXPECT_FALSE(std::filesystem::exists(copy.sampleFile->sFilename));
  std::filesystem::remove(imported);
  DeleteTempFiles();
  EXPECT_FALSE(std::filesystem::exists(other));
}
