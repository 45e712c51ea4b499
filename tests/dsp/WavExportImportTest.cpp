// Export WAV file (mono, stereo pair, loop as cue points) and Import WAV file with its difference report.
#include "ByteOrder.h"
#include "DspFixture.h"
#include "DspTexts.h"
#include "Recorders.h"
#include "WavBuilder.h"
#include "WavExport.h"
#include "WavImport.h"
#include "WavReplace.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

using namespace zelto;
using namespace zelto::test;
namespace fs = std::filesystem;

namespace {

// Each test gets a folder named after the process ID. The folder is wiped before the test, so
// leftovers from an earlier run cannot count, and removed afterwards.
class WavFiles : public ::testing::Test {
protected:
  void SetUp() override
  {
    Folder = fs::temp_directory_path() / ("zelto-dsp-wav-" + std::to_string(::getpid()));
    fs::remove_all(Folder);
    fs::create_directories(Folder);
  }
  void TearDown() override { fs::remove_all(Folder); }

  static std::vector<uint8_t> Bytes(const fs::path& path)
  {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  fs::path Folder;
};

// Frame i holds i * step, so Ramp(1000, 3) ends at 2997 and Ramp(800, -5) holds -50 at frame 10.
std::vector<int16_t> Ramp(size_t n, int step)
{
  std::vector<int16_t> x(n);
  for (size_t i = 0; i < n; ++i)
    x[i] = static_cast<int16_t>(static_cast<int>(i) * step);
  return x;
}

}  // namespace

TEST_F(WavFiles, ExportedLayoutMonoAndStereo)
{
  TRecordingInterface ui;
  TSampleSpec left{Ramp(1000, 3), 32000, 100, 900, 60, leftSample, 1, "Piano A4 L"};
  TSampleSpec right{Ramp(800, -5), 32000, 100, 700, 60, rightSample, 0, "Piano A4 R"};
  auto bank = Load(BankOf({left, right}));
  RSampleData l = bank->GetRSampleData(0), r = bank->GetRSampleData(1);

  const fs::path mono = Folder / "mono.wav";
  ASSERT_TRUE(ExportWav(*bank, l, nullptr, 100, 900, mono.string()));
  std::vector<uint8_t> b = Bytes(mono);
  // The file is 104 header bytes plus 1000 frames of 2 bytes each. The RIFF size at byte 4 counts
  // everything after its first 8 bytes: 2104 - 8 = 2096.
  ASSERT_EQ(b.size(), 104u + 2000u);
  EXPECT_EQ(std::string(b.begin(), b.begin() + 4), "RIFF");
  EXPECT_EQ(LoadLE32(&b[4]), 2096u);
  // At 16 is the fmt size. At 24 is the rate, and at 28 the byte rate, 32000 * 2. The chunk at 36
  // holds 52 bytes: a count of 2 at 44, then 24 bytes per point, which puts the loop's 100 at 68
  // and 900 at 92. At 100 is the data size, 2000.
  const std::pair<size_t, uint32_t> fields[] = {{16, 16}, {24, 32000}, {28, 64000}, {40, 52}, {44, 2}, {68, 100},
                                                {92, 900}, {100, 2000}};
  for (const auto& [at, value] : fields)
    EXPECT_EQ(LoadLE32(&b[at]), value) << at;
  // PCM format, one channel, 2-byte frames, 16 bits.
  EXPECT_EQ(LoadLE16(&b[20]), 1);
  EXPECT_EQ(LoadLE16(&b[22]), 1);
  EXPECT_EQ(LoadLE16(&b[32]), 2);
  EXPECT_EQ(LoadLE16(&b[34]), 16);
  EXPECT_EQ(std::string(b.begin() + 96, b.begin() + 100), "data");
  // The last mono frame, 999 * 3.
  EXPECT_EQ(static_cast<int16_t>(LoadLE16(&b[104 + 2 * 999])), 2997);

  // The right sample shown: the left one still goes first; the shorter partner ends in silence.
  ASSERT_EQ(StereoExportPartner(*bank, r), l);
  const fs::path stereo = Folder / "stereo.wav";
  // The shown sample is r, yet l's values come first in each 4-byte frame: 10 * 3 = 30, then 10 *
  // -5 = -50. Byte rate is 32000 * 4 = 128000.
  ASSERT_TRUE(ExportWav(*bank, r, l, 100, 700, stereo.string()));
  b = Bytes(stereo);
  ASSERT_EQ(b.size(), 104u + 800u * 4);
  EXPECT_EQ(LoadLE16(&b[22]), 2);
  EXPECT_EQ(LoadLE32(&b[28]), 128000u);
  EXPECT_EQ(static_cast<int16_t>(LoadLE16(&b[104 + 4 * 10])), 30);
  EXPECT_EQ(static_cast<int16_t>(LoadLE16(&b[104 + 4 * 10 + 2])), -50);
  // l has 1000 frames and r only 800, so from frame 800 on the right channel is 0.
  ASSERT_TRUE(ExportWav(*bank, l, r, 100, 900, stereo.string()));
  b = Bytes(stereo);
  EXPECT_EQ(static_cast<int16_t>(LoadLE16(&b[104 + 4 * 999 + 2])), 0);

  // What the program's own reader makes of it.
  auto source = TFileByteSource::Open(mono.string());
  ASSERT_TRUE(source);
  TWavInfo info;
  std::string reason;
  // Reading the file back through ReadWavInfo gives 1000 frames and recovers the loop from the
  // points.
  ASSERT_TRUE(ReadWavInfo(*source, info, reason)) << reason;
  EXPECT_EQ(info.NumFrames, 1000u);
  EXPECT_TRUE(info.HasLoop);
  EXPECT_EQ(info.LoopStart, 100u);
  EXPECT_EQ(info.LoopEnd, 900u);

  // The folder "missing" does not exist, so the export fails and names the path in a
  // CannotWriteFile message.
  EXPECT_FALSE(ExportWav(*bank, l, nullptr, 0, 0, (Folder / "missing" / "x.wav").string()));
  EXPECT_EQ(ui.Messages.back().Text, dsptext::CannotWriteFile + (Folder / "missing" / "x.wav").string());
}

TEST_F(WavFiles, ExportNames)
{
  RSampleData0bj a, b;
  const std::tuple<const char*, const char*, std::string> cases[] = {
      {"Piano A4 L", "Piano A4 R", "Piano A4 .wav"},
      {"Left", "Right", "Left.wav"},
      {"a/b:c*d?\"e<f>g|h\\", nullptr, "a_b_c_d__e_f_g_h_.wav"},
      {"tab\there", nullptr, "tab_here.wav"},
  };
  for (const auto& [name, partner, expected] : cases) {
    a.SName = name;
    b.SName = partner ? partner : "";
    EXPECT_EQ(ExportWavName(a, partner ? &b : nullptr), expected);
  }
}

TEST_F(WavFiles, ImportReportsDifferencesAndKeepsNameAndLink)
{
  TRecordingInterface ui;
  TSampleSpec left{Ramp(1000, 3), 32000, 100, 900, 60, leftSample, 1, "Old L"};
  TSampleSpec right{Ramp(1000, -3), 32000, 100, 900, 60, rightSample, 0, "Old R"};
  TSampleSpec mono{Ramp(1000, 3), 32000, 100, 900, 60, monoSample, 0, "Mono"};
  auto bank = Load(BankOf({left, right, mono}));
  RSampleData l = bank->GetRSampleData(0), r = bank->GetRSampleData(1), m = bank->GetRSampleData(2);

  // The same frames: nothing changes.
  const fs::path same = Folder / "same.wav";
  ASSERT_TRUE(ExportWav(*bank, m, nullptr, 100, 900, same.string()));
  std::vector<std::string> lines;
  // A file exported from the same sample matches it. The result is wrsSame with a SameData
  // message, and the bank stays unchanged.
  EXPECT_EQ(ReplaceFromWav(*bank, m, same.string(), &lines), wrsSame);
  EXPECT_EQ(ui.Messages.back().Text, dsptext::SameData);
  EXPECT_FALSE(bank->FChanged);

  // Other frames of another length, rate and key, stereo, onto the right sample of the pair.
  WavBuilder w;
  w.Channels = 2;
  w.Rate = 44100;
  std::vector<int16_t> frames;
  // Interleaved stereo: the left channel holds i and the right -i, for 500 frames.
  for (int i = 0; i < 500; ++i) {
    frames.push_back(static_cast<int16_t>(i));
    frames.push_back(static_cast<int16_t>(-i));
  }
  w.Samples16(frames);
  const std::string file = w.WriteTo(Folder, "new_C5.wav");
  EXPECT_EQ(ReplaceFromWav(*bank, r, file, &lines), wrsReplaced);
  // The differences come back in this order, and the message lists them under NewDataDifferent.
  EXPECT_EQ(lines, (std::vector<std::string>{dsptext::DifferentSize, dsptext::DifferentLoop,
                                             dsptext::DifferentSampleRate, dsptext::DifferentKey}));
  EXPECT_EQ(ui.Messages.back().Text, std::string(dsptext::NewDataDifferent) + "\n- Different size\n- Different loop\n"
                                     "- Different SampleRate\n- Different Key");
  // Replacing r updates both halves of the pair: 500 frames, the file's rate and key 84.
  for (RSampleData s : {l, r}) {
    EXPECT_EQ(s->NumSamples, 500u);
    EXPECT_EQ(s->SampleRate, 44100u);
    EXPECT_EQ(s->OriginalKey, 84);
  }
  // The names, links and sample type from before the import are kept.
  EXPECT_EQ(l->SName, "Old L");
  EXPECT_EQ(r->SampleLink, l);
  EXPECT_EQ(l->SampleLink, r);
  EXPECT_EQ(r->SampleType, rightSample);
  // The waves are loaded before their frames are read.
  ASSERT_TRUE(bank->GetRSampleDataWav(l, nullptr));
  ASSERT_TRUE(bank->GetRSampleDataWav(r, nullptr));
  EXPECT_EQ(l->Wave[7], 7) << "the left channel went to the left sample";
  EXPECT_EQ(r->Wave[7], -7);

  // A stereo file onto a mono sample: its left channel, said so.
  EXPECT_EQ(ReplaceFromWav(*bank, m, file, &lines), wrsReplaced);
  EXPECT_EQ(lines.front(), dsptext::OldMonoNewStereo);
  EXPECT_EQ(m->SampleType, monoSample);
  EXPECT_EQ(m->SName, "Mono");
  // A file that does not exist gives wrsFailed.
  EXPECT_EQ(ReplaceFromWav(*bank, m, (Folder / "none.wav").string(), &lines), wrsFailed);
}
