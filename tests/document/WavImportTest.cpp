// WAV import: formats taken and refused, loops from cue and sampler chunks, root keys and tuning,
// sizes bounded by the file, names of pairs, and the "Sample name exists" choices.
#include "Recorders.h"
#include "WavBuilder.h"
#include "WavImport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <unistd.h>

using namespace zelto;
using namespace zelto::test;
namespace fs = std::filesystem;

namespace {

// Each test gets a fresh per-process folder, removed afterwards, and a fresh empty bank. SD and
// SD2 receive the samples each import creates.
class WavImport : public ::testing::Test {
protected:
  void SetUp() override
  {
    Folder = fs::temp_directory_path() / ("zelto-wav-" + std::to_string(::getpid()));
    fs::create_directories(Folder);
  }
  void TearDown() override { fs::remove_all(Folder); }

  // Adds one file as the first of a batch; the result code.
  int Add(const WavBuilder& b, const std::string& name, int position = 0)
  {
    // An empty given name lets the sample be named from the file, and position 0 marks the first
    // file of a batch, which matters for apply-to-all answers.
    const std::string path = b.WriteTo(Folder, name);
    return AddWavFile(Bank, path, SD, "", position, SD2);
  }
  std::vector<int16_t> Points(RSampleData sd)
  {
    // Loads the points from the sample's file on demand; a failed load is reported, and the Wave
    // is returned as it stands.
    EXPECT_TRUE(Bank.GetRSampleDataWav(sd, nullptr));
    return sd->Wave;
  }

  fs::path Folder;
  TRecordingInterface UI;
  TSf2Riff Bank{"new.sf2", false, true};
  RSampleData SD = nullptr;
  RSampleData SD2 = nullptr;
};

// A 16-bit signal of n frames per channel; the right channel is the left one negated.
WavBuilder Signal16(uint32_t frames, uint16_t channels = 1)
{
  WavBuilder b;
  b.Channels = channels;
  std::vector<int16_t> values;
  for (uint32_t i = 0; i < frames; ++i) {
    // Values are i * 97 % 20000 - 10000, between -10000 and 9999, so neighbouring points differ:
    // frame 0 is -10000 and frame 1 is -9903. For stereo, left and right are interleaved frame by
    // frame.
    const auto v = static_cast<int16_t>(static_cast<int>(i * 97 % 20000) - 10000);
    values.push_back(v);
    if (channels == 2)
      values.push_back(static_cast<int16_t>(-v));
  }
  b.Samples16(values);
  return b;
}

void PutFloat(std::vector<uint8_t>& bytes, float f)
{
  uint8_t b[4];
  // The float is copied in the host's byte order, which matches the little-endian WAV layout on
  // little-endian hosts.
  std::memcpy(b, &f, 4);
  bytes.insert(bytes.end(), b, b + 4);
}

}  // namespace

TEST_F(WavImport, FormatsBecomeSamplesPointingIntoTheFile)
{
  struct TCase {
    const char* Name;
    uint16_t Tag, Channels, Bits;
    std::vector<uint8_t> Frames;
    std::vector<int16_t> Left, Right;  // Right empty: mono
    bool Extensible = false;           // WAVE_FORMAT_EXTENSIBLE standing for Tag
  };
  std::vector<uint8_t> floats;
  for (float f : {0.5f, -0.25f, 1.5f, -1.0f})
    PutFloat(floats, f);
  // The expected values show the conversions. An 8-bit value v becomes v × 257 - 32768, so 64
  // gives 16448 - 32768. 24-bit and 32-bit values keep their top 16 bits, so 0x123499 gives
  // 0x1234. Floats are scaled by 32767 and rounded, with 1.5 clipped to 32767 and -1.0 giving
  // -32767.
  const TCase cases[] = {
      {"8-bit mono", 1, 1, 8, {0, 128, 255, 64}, {-32768, 128, 32767, 16448 - 32768}, {}},
      {"16-bit mono", 1, 1, 16, {0x34, 0x12, 0x00, 0x80}, {0x1234, -32768}, {}},
      {"24-bit mono", 1, 1, 24, {0x00, 0x00, 0x80, 0xFF, 0xFF, 0x7F, 0x99, 0x34, 0x12}, {-32768, 32767, 0x1234}, {}},
      {"float mono", 3, 1, 32, floats, {16384, -8192, 32767, -32767}, {}},
      {"8-bit stereo", 1, 2, 8, {0, 255, 128, 1}, {-32768, 128}, {32767, 257 - 32768}},
      {"16-bit stereo", 1, 2, 16, {0x01, 0x00, 0xFF, 0xFF, 0x02, 0x00, 0xFE, 0xFF}, {1, 2}, {-1, -2}},
      {"24-bit stereo", 1, 2, 24, {0x00, 0x00, 0x80, 0xFF, 0xFF, 0x7F}, {-32768}, {32767}},
      {"float stereo", 3, 2, 32, floats, {16384, 32767}, {-8192, -32767}},
      // 32-bit integers and the extensible format, as recording programs write them: the upper 16 bits.
      {"32-bit mono", 1, 1, 32, {0x00, 0x00, 0x34, 0x12, 0xFF, 0xFF, 0x00, 0x80, 0xFF, 0xFF, 0xFF, 0x7F},
       {0x1234, -32768, 32767}, {}},
      {"32-bit stereo", 1, 2, 32, {0x00, 0x00, 0x01, 0x00, 0xFF, 0xFF, 0xFF, 0xFF}, {1}, {-1}},
      {"extensible 8-bit mono", 1, 1, 8, {0, 128, 255}, {-32768, 128, 32767}, {}, true},
      {"extensible 16-bit stereo", 1, 2, 16, {0x01, 0x00, 0xFF, 0xFF}, {1}, {-1}, true},
      {"extensible 24-bit mono", 1, 1, 24, {0x00, 0x00, 0x80, 0x99, 0x34, 0x12}, {-32768, 0x1234}, {}, true},
      {"extensible 32-bit stereo", 1, 2, 32, {0x00, 0x00, 0x34, 0x12, 0x99, 0x99, 0x00, 0x80}, {0x1234}, {-32768}, true},
      {"extensible float mono", 3, 1, 32, floats, {16384, -8192, 32767, -32767}, {}, true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TSf2Riff bank("new.sf2", false, true);
    WavBuilder b;
    b.FormatTag = c.Tag;
    b.Extensible = c.Extensible;
    b.Channels = c.Channels;
    b.Bits = c.Bits;
    b.Rate = 22050;
    b.Data = c.Frames;
    const std::string path = b.WriteTo(Folder, "Tone.wav");
    // One sample for mono, and a linked left and right pair for stereo.
    ASSERT_EQ(AddWavFile(bank, path, SD, "", 0, SD2), c.Right.empty() ? 1 : 2);
    EXPECT_TRUE(bank.FChanged);
    ASSERT_NE(SD, nullptr);
    ASSERT_NE(SD->sampleFile, nullptr);
    EXPECT_EQ(SD->sampleFile->sFilename, path);
    EXPECT_EQ(SD->sampleFile->sFormat, c.Tag);
    // SmplSize is the frame size in bytes, for example 6 for 24-bit stereo.
    EXPECT_EQ(SD->sampleFile->SmplSize, c.Channels * c.Bits / 8);
    const int dataPos = c.Extensible ? 68 : 44;  // after a format chunk of 40 bytes instead of 16
    EXPECT_EQ(SD->sampleFile->FPos, dataPos);
    EXPECT_EQ(SD->NumSamples, c.Left.size());
    EXPECT_EQ(SD->SampleRate, 22050u);
    EXPECT_EQ(SD->OriginalKey, 60);
    // A fresh import is not marked changed, since its points still come from the file.
    EXPECT_FALSE(SD->Changed);
    EXPECT_FALSE(SD->wChanged);
    EXPECT_TRUE(SD->Wave.empty());  // nothing is read until asked for
    ASSERT_TRUE(bank.GetRSampleDataWav(SD, nullptr));
    EXPECT_EQ(SD->Wave, c.Left);
    if (c.Right.empty()) {
      EXPECT_EQ(SD->SName, "Tone");
      EXPECT_EQ(SD->SampleType, monoSample);
      EXPECT_EQ(SD2, nullptr);
      EXPECT_EQ(bank.AllSamples.size(), 1u);
      continue;
    }
    ASSERT_NE(SD2, nullptr);
    EXPECT_EQ(bank.AllSamples.size(), 2u);
    // A stereo file's two samples take the file name with l and r added.
    EXPECT_EQ(SD->SName, "Tonel");
    EXPECT_EQ(SD2->SName, "Toner");
    EXPECT_EQ(SD->SampleType, leftSample);
    EXPECT_EQ(SD2->SampleType, rightSample);
    EXPECT_EQ(SD->SampleLink, SD2);
    EXPECT_EQ(SD2->SampleLink, SD);
    EXPECT_EQ(SD2->Indx, 1);
    // The right sample reads the same file one container later in each frame, for example at 46
    // for 16-bit stereo with a plain format chunk.
    EXPECT_EQ(SD2->sampleFile->FPos, dataPos + c.Bits / 8);
    EXPECT_TRUE(SD2->sampleFile->IsStereo);
    EXPECT_EQ(SD2->NumSamples, SD->NumSamples);
    ASSERT_TRUE(bank.GetRSampleDataWav(SD2, nullptr));
    EXPECT_EQ(SD2->Wave, c.Right);
  }
}

TEST_F(WavImport, UnsupportedAndBrokenFilesAreRefusedWithTheirReason)
{
  struct TCase {
    const char* Name;
    std::function<void(WavBuilder&)> Break;
    const char* Reason;
  };
  const TCase cases[] = {
      {"big-endian RIFX", [](WavBuilder& b) { b.RiffId = "RIFX"; }, "Missing ID_WAVE chunk"},
      {"RF64", [](WavBuilder& b) { b.RiffId = "RF64"; }, "Missing ID_WAVE chunk"},
      {"not WAVE", [](WavBuilder& b) { b.FormType = "AVI "; }, "Missing ID_WAVE chunk"},
      {"no format chunk", [](WavBuilder& b) { b.WriteFmt = false; }, "Missing ID_fmt chunk"},
      {"format chunk of 14 bytes", [](WavBuilder& b) { b.FmtSize = 14; }, "Bad format chunk (<16)"},
      {"three channels", [](WavBuilder& b) { b.Channels = 3; }, "It constains more than 2 channels (it says 3)"},
      {"no channels", [](WavBuilder& b) { b.Channels = 0; }, "Bad wave format: nChannels*wBitsPerSample is 0"},
      {"4-bit mono ADPCM", [](WavBuilder& b) { b.FormatTag = 17; b.Bits = 4; },
       "Bad wave format: nChannels*wBitsPerSample is 0"},
      {"A-law", [](WavBuilder& b) { b.FormatTag = 6; b.Bits = 8; },
       "Bad wave format: wFormatTag must be either WAVE_FORMAT_PCM or WAVE_FORMAT_IEEE_FLOAT"},
      {"extensible without its extension", [](WavBuilder& b) { b.FormatTag = 0xFFFE; },
       "Bad format chunk: WAVE_FORMAT_EXTENSIBLE needs 40 bytes"},
      {"extensible with a cbSize of 0", [](WavBuilder& b) { b.Extensible = true; b.CbSize = 0; },
       "Bad format chunk: WAVE_FORMAT_EXTENSIBLE needs 40 bytes"},
      {"extensible cut to 30 bytes", [](WavBuilder& b) { b.Extensible = true; b.FmtSize = 30; },
       "Bad format chunk: WAVE_FORMAT_EXTENSIBLE needs 40 bytes"},
      {"extensible cbSize beyond its chunk", [](WavBuilder& b) { b.Extensible = true; b.CbSize = 0xFFFF; },
       "Bad format chunk: cbSize is more than the chunk holds"},
      {"extensible A-law", [](WavBuilder& b) { b.Extensible = true; b.FormatTag = 6; b.Bits = 8; },
       "Bad wave format: the SubFormat of WAVE_FORMAT_EXTENSIBLE must be WAVE_FORMAT_PCM or WAVE_FORMAT_IEEE_FLOAT"},
      {"extensible of another GUID", [](WavBuilder& b) { b.Extensible = true; b.WrongGuid = true; },
       "Bad wave format: the SubFormat of WAVE_FORMAT_EXTENSIBLE must be WAVE_FORMAT_PCM or WAVE_FORMAT_IEEE_FLOAT"},
      {"20 valid bits in 24", [](WavBuilder& b) { b.Extensible = true; b.Bits = 24; b.ValidBits = 20; },
       "Bad wave format: wValidBitsPerSample must equal wBitsPerSample"},
      {"more valid bits than the container", [](WavBuilder& b) { b.Extensible = true; b.ValidBits = 17; },
       "Bad wave format: wValidBitsPerSample must equal wBitsPerSample"},
      {"extensible 12-bit container", [](WavBuilder& b) { b.Extensible = true; b.Bits = 12; },
       "Bad wave format: wBitsPerSample must be 8, 16, 24 or 32 for WAVE_FORMAT_PCM"},
      {"extensible 64-bit float", [](WavBuilder& b) { b.Extensible = true; b.FormatTag = 3; b.Bits = 64; },
       "Bad wave format: wBitsPerSample must be 32 for WAVE_FORMAT_IEEE_FLOAT"},
      {"40-bit PCM", [](WavBuilder& b) { b.Bits = 40; },
       "Bad wave format: wBitsPerSample must be 8, 16, 24 or 32 for WAVE_FORMAT_PCM"},
      {"12-bit PCM", [](WavBuilder& b) { b.Bits = 12; },
       "Bad wave format: wBitsPerSample must be 8, 16, 24 or 32 for WAVE_FORMAT_PCM"},
      {"rate 0", [](WavBuilder& b) { b.Rate = 0; }, "Bad wave format: nSamplesPerSec is 0"},
      {"format chunk beyond the file", [](WavBuilder& b) { b.FmtStatedSize = 0xFFFFFFF0u; },
       "Bad format chunk: it runs past the end of the file"},
      {"64-bit float", [](WavBuilder& b) { b.FormatTag = 3; b.Bits = 64; },
       "Bad wave format: wBitsPerSample must be 32 for WAVE_FORMAT_IEEE_FLOAT"},
      {"no data chunk", [](WavBuilder& b) { b.WriteData = false; }, "Unspecified error reading file"},
      {"empty data at the end", [](WavBuilder& b) { b.Data.clear(); b.Order = {"fmt ", "data"}; }, "Missing wave data"},
      {"data shorter than a frame", [](WavBuilder& b) { b.Data = {1}; b.Order = {"fmt ", "data"}; },
       "Unspecified error reading file"},
      {"data before the format", [](WavBuilder& b) { b.Order = {"data", "fmt "}; }, "Unspecified error reading file"},
  };
  // Every case starts from a valid 100-point file broken in one way. It must leave the bank
  // untouched and produce exactly one error message.
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    UI.Messages.clear();
    WavBuilder b = Signal16(100);
    c.Break(b);
    const std::string path = b.WriteTo(Folder, "bad.wav");
    EXPECT_EQ(AddWavFile(Bank, path, SD, "", 0, SD2), 0);
    EXPECT_EQ(SD, nullptr);
    EXPECT_TRUE(Bank.AllSamples.empty());
    EXPECT_FALSE(Bank.FChanged);
    ASSERT_EQ(UI.Messages.size(), 1u);
    EXPECT_EQ(UI.Messages[0].Kind, mkError);
    EXPECT_EQ(UI.Messages[0].Title, "Invalid audio file!");
    // The message text is the path, then the fixed reason line, then the case's reason.
    EXPECT_EQ(UI.Messages[0].Text, path + "\nReason: \n" + c.Reason);
  }
  // One of the broken files above must have left this trace line; the check runs once, after all
  // cases.
  EXPECT_TRUE(UI.TraceContains("error: SampleChunkSizeC=0"));
  UI.Messages.clear();
  EXPECT_EQ(AddWavFile(Bank, (Folder / "missing.wav").string(), SD, "", 0, SD2), 0);
  ASSERT_EQ(UI.Messages.size(), 1u);
  // The opening error adds the system's error text after the path.
  EXPECT_EQ(UI.Messages[0].Text, "Could not open file: " + (Folder / "missing.wav").string() + "\nNo such file or directory");
}

TEST_F(WavImport, LoopsFromCuePointsAndSamplerChunks)
{
  constexpr uint32_t N = 1000;
  struct TCase {
    const char* Name;
    std::optional<std::vector<TWavCue>> Cues;
    std::vector<TWavLoop> Loops;  // in a sampler chunk when not empty
    std::vector<std::string> Order;
    bool HasLoop;
    uint32_t Start, End;
  };
  // The order decides which loop source wins, since the later of the cue and sampler chunks is
  // read last.
  const std::vector<std::string> cueFirst{"fmt ", "data", "cue ", "smpl"}, smplFirst{"fmt ", "smpl", "data", "cue "};
  // From the cases: the first two cue points make the loop and a single point makes none. A loop
  // end up to N+3 is moved onto point N-1 (999), while N+4 drops the loop. An end of 8 drops it,
  // while 9 keeps it.
  const TCase cases[] = {
      {"two cue points", std::vector<TWavCue>{{100}, {900}}, {}, cueFirst, true, 100, 900},
      {"one cue point: no loop", std::vector<TWavCue>{{100}}, {}, cueFirst, false, 0, 0},
      {"17 cue points: the first two", std::vector<TWavCue>(17, TWavCue{300}), {}, cueFirst, true, 300, 300},
      {"sampler loop", std::nullopt, {{10, 500}}, cueFirst, true, 10, 500},
      {"a later one-point cue list leaves the sampler loop", std::vector<TWavCue>{{20}}, {{10, 500}}, smplFirst, true,
       10, 500},
      {"a later cue list overrides the sampler loop (two points)", std::vector<TWavCue>{{20}, {600}}, {{10, 500}},
       smplFirst, true, 20, 600},
      {"a later sampler loop overrides the cue list", std::vector<TWavCue>{{20}, {600}}, {{10, 500}}, cueFirst, true,
       10, 500},
      {"end N+3 is moved onto the last point", std::nullopt, {{10, N + 3}}, cueFirst, true, 10, N - 1},
      {"end N+4 drops the loop", std::nullopt, {{10, N + 4}}, cueFirst, false, 0, 0},
      {"start after end", std::nullopt, {{500, 400}}, cueFirst, false, 0, 0},
      {"start beyond the points", std::nullopt, {{N, N + 2}}, cueFirst, false, 0, 0},
      {"end at 8", std::nullopt, {{0, 8}}, cueFirst, false, 0, 0},
      {"end at 9", std::nullopt, {{0, 9}}, cueFirst, true, 0, 9},
  };
  int n = 0;
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    WavBuilder b = Signal16(N);
    b.Cues = c.Cues;
    b.WriteSmpl = !c.Loops.empty();
    b.Loops = c.Loops;
    b.Order = c.Order;
    // File names differ per case, so each import reads its own file.
    ASSERT_EQ(Add(b, "loop" + std::to_string(n++) + ".wav"), 1);
    EXPECT_EQ(SD->NumSamples, N);
    EXPECT_EQ(SD->Startloop, c.Start);
    EXPECT_EQ(SD->Endloop, c.End);
  }
}

TEST_F(WavImport, RootKeyFromTheNameOrTheSamplerChunkAndTheFractionInCents)
{
  struct TCase {
    const char* File;
    bool Smpl;
    uint32_t Unity, Fraction;
    uint8_t Key;
    int8_t Correction;
  };
  // The table fits key = 12 × (octave + 2) + semitone, so C4 is 72 and A#2 is 58. The sampler
  // chunk's pitch fraction becomes cents: 0x80000000 gives 50, 0x40000000 gives 25, and 0xFFFFFFFF
  // rounds up to 100.
  const TCase cases[] = {
      {"Piano_C4.wav", false, 0, 0, 72, 0},
      {"vl-A#2 (soft).wav", false, 0, 0, 58, 0},
      {"c4.wav", false, 0, 0, 60, 0},  // lower case names no key
      {"Piano_C4 again.wav", true, 50, 0x80000000u, 72, 50},  // the name's key wins over the unity note
      {"plain.wav", true, 50, 0x40000000u, 50, 25},
      {"rounded.wav", true, 61, 0xFFFFFFFFu, 61, 100},
      {"unity 200.wav", true, 200, 0x80000000u, 60, 0},  // no key beyond 127: the default stays
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.File);
    // Stereo, so both samples of the pair are checked for the same key and correction.
    WavBuilder b = Signal16(100, 2);
    b.WriteSmpl = c.Smpl;
    b.UnityNote = c.Unity;
    b.PitchFraction = c.Fraction;
    ASSERT_EQ(Add(b, c.File), 2);
    for (RSampleData sd : {SD, SD2}) {
      EXPECT_EQ(sd->OriginalKey, c.Key);
      EXPECT_EQ(sd->Correction, c.Correction);  // the same for both channels
    }
  }
  struct TKey {
    const char* Name;
    int Key;
  };
  // FindRootKey returns -1 when no key is found. From the cases, octaves 1 to 8 are accepted, and
  // B8 gives 131 although that is above 127. Flats and a note joined to a preceding letter are
  // refused, and the first key in the name wins, as E2 does in E2.A3.
  for (const TKey& k : {TKey{"C3", 60}, TKey{"x_C#1", 37}, TKey{"B8", 131}, TKey{"[G#5]", 92}, TKey{"C9", -1},
                        TKey{"C0", -1}, TKey{"Db4", -1}, TKey{"PianoC4", -1}, TKey{"", -1}, TKey{"E2.A3", 52}}) {
    SCOPED_TRACE(k.Name);
    EXPECT_EQ(FindRootKey(k.Name), k.Key);
  }
}

TEST_F(WavImport, SizesAndCountsAreBoundedByTheFile)
{
  struct TCase {
    const char* Name;
    std::function<void(WavBuilder&)> Change;
    uint32_t Points;
    bool HasLoop;
  };
  // Signal16(500) holds 1000 bytes of data. Each case misstates a size or count, and the import
  // must still take exactly the 500 points, and a loop only where its cue or sampler data lies
  // inside the file.
  const TCase cases[] = {
      {"data size 0xFFFFFFFF", [](WavBuilder& b) { b.DataSize = 0xFFFFFFFFu; b.Order = {"fmt ", "data"}; }, 500, false},
      {"data size 0 takes the rest of the file", [](WavBuilder& b) { b.DataSize = 0; b.Order = {"fmt ", "data"}; }, 500,
       false},
      {"data size beyond the file with chunks before it",
       [](WavBuilder& b) {
         b.DataSize = 100000;
         b.Order = {"fmt ", "cue ", "data"};
         b.Cues = std::vector<TWavCue>{{10}, {400}};
       },
       500, true},
      {"cue count 0xFFFFFFFF", [](WavBuilder& b) { b.Cues = std::vector<TWavCue>{{10}, {400}}; b.CueCount = 0xFFFFFFFFu; },
       500, true},
      {"cue count beyond a short chunk",
       [](WavBuilder& b) {
         b.Cues = std::vector<TWavCue>{{10}, {400}};
         b.CueCount = 3;
         b.Order = {"fmt ", "data", "cue "};
       },
       500, true},
      {"cue chunk of 2 bytes at the end",
       [](WavBuilder& b) {
         b.Cues = std::vector<TWavCue>{};
         b.CueCount = 7;
         b.CueChunkSize = 2;
         b.Order = {"fmt ", "data", "cue "};
       },
       500, false},
      {"cue chunk of 40 bytes claiming two points",
       [](WavBuilder& b) {
         b.Cues = std::vector<TWavCue>{{10}, {400}};
         b.CueChunkSize = 40;
         b.Order = {"fmt ", "data", "cue "};
       },
       500, false},
      {"sampler chunk beyond the file",
       [](WavBuilder& b) {
         b.WriteSmpl = true;
         b.Loops = {{10, 400}};
         b.SmplChunkSize = 5000;
         b.Order = {"fmt ", "data", "smpl"};
       },
       500, true},
      {"sampler chunk too short for its loop",
       [](WavBuilder& b) {
         b.WriteSmpl = true;
         b.Loops = {{10, 400}};
         b.SmplChunkSize = 48;
         b.Order = {"fmt ", "data", "smpl"};
       },
       500, false},
      {"odd chunk with its pad byte",
       [](WavBuilder& b) {
         b.Extra = {{"junk", 3}};
         b.Order = {"fmt ", "junk", "data", "cue "};
         b.Cues = std::vector<TWavCue>{{10}, {400}};
       },
       500, true},
      {"odd chunk without a pad byte",
       [](WavBuilder& b) {
         b.Extra = {{"junk", 3}};
         b.PadOddChunks = false;
         b.Order = {"fmt ", "junk", "data", "cue "};
         b.Cues = std::vector<TWavCue>{{10}, {400}};
       },
       500, true},
      {"a second data chunk is not taken",
       [](WavBuilder& b) { b.Order = {"fmt ", "data", "data"}; }, 500, false},
  };
  int n = 0;
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    WavBuilder b = Signal16(500);
    c.Change(b);
    ASSERT_EQ(Add(b, "bound" + std::to_string(n++) + ".wav"), 1);
    EXPECT_EQ(SD->NumSamples, c.Points);
    // A loop counts as found when its end is not 0.
    EXPECT_EQ(SD->Endloop != 0, c.HasLoop);
    const std::vector<int16_t> points = Points(SD);
    // The expected points are the first c.Points values of the builder's data bytes, read as
    // 16-bit values.
    const std::vector<int16_t> expected = [&] {
      std::vector<int16_t> v(c.Points);
      std::memcpy(v.data(), b.Data.data(), v.size() * 2);
      return v;
    }();
    EXPECT_EQ(points, expected);
  }
}

namespace {

// A file of any size without holding it: the given bytes, then zeros.
class TLargeSource final : public TByteSource {
public:
  TLargeSource(std::vector<uint8_t> head, uint64_t size) : FHead(std::move(head)), FSize(size) {}
  uint64_t Size() const override { return FSize; }
  size_t ReadAt(uint64_t pos, void* dest, size_t count) override
  {
    // Reads stop at the stated size: with a size of 10, a read of 5 at position 8 returns 2 bytes,
    // and a read at or past 10 returns 0.
    count = pos < FSize ? static_cast<size_t>(std::min<uint64_t>(count, FSize - pos)) : 0;
    auto* out = static_cast<uint8_t*>(dest);
    for (size_t i = 0; i < count; ++i)
      out[i] = pos + i < FHead.size() ? FHead[pos + i] : 0;
    return count;
  }

private:
  std::vector<uint8_t> FHead;
  uint64_t FSize;
};

}  // namespace

TEST(WavInfo, DataOfMorePointsThanABankCanSaveIsRefused)
{
  // 2^31 - 2^16 is 2147418112 points, which as 16-bit copies take 4294836224 bytes, 131072 below 4
  // GiB.
  constexpr uint32_t Limit = (1u << 31) - (1u << 16);  // points of all channels: 16-bit copies below 4 GB
  struct TCase {
    const char* Name;
    uint16_t Tag, Channels, Bits;
    uint32_t DataSize;  // 0: to the end of a file of 6 GB
    bool Taken;
  };
  // Points are counted over all channels. 16-bit mono of 0xFFFFFFFE bytes is 2147483647 points and
  // is refused, while 24-bit stereo of 0xFFFFFFFC bytes is 715827882 frames, or 1431655764 points,
  // and is taken.
  const TCase cases[] = {
      {"8-bit mono of 4 GB", 1, 1, 8, 0xFFFFFFF0u, false},
      {"16-bit mono of 4 GB", 1, 1, 16, 0xFFFFFFFEu, false},
      {"16-bit stereo of 4 GB", 1, 2, 16, 0xFFFFFFFCu, false},
      {"16-bit mono to the end of 6 GB", 1, 1, 16, 0, false},
      {"8-bit mono at the limit", 1, 1, 8, Limit, true},
      {"16-bit stereo at the limit", 1, 2, 16, Limit * 2u, true},
      {"24-bit stereo of 4 GB", 1, 2, 24, 0xFFFFFFFCu, true},
      {"32-bit mono of 4 GB", 1, 1, 32, 0xFFFFFFFCu, true},
      {"float stereo of 4 GB", 3, 2, 32, 0xFFFFFFF8u, true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    WavBuilder b;
    b.FormatTag = c.Tag;
    b.Channels = c.Channels;
    b.Bits = c.Bits;
    b.DataSize = c.DataSize;
    b.Order = {"fmt ", "data"};
    // Only the headers are built; the source supplies the data as zeros up to the stated size.
    const std::vector<uint8_t> head = b.Build();
    // 6ull << 30 is 6 GiB, used when the data chunk states 0 and so runs to the end of the file.
    TLargeSource source(head, c.DataSize != 0 ? head.size() + c.DataSize : 6ull << 30);
    TWavInfo info;
    std::string reason;
    EXPECT_EQ(ReadWavInfo(source, info, reason), c.Taken) << reason;
    if (c.Taken) {
      // For 16-bit stereo at the limit, Limit × 2 bytes over 4-byte frames gives Limit / 2 frames.
      EXPECT_EQ(info.NumFrames, c.DataSize / (c.Channels * c.Bits / 8u));
      continue;
    }
    EXPECT_EQ(reason, "Too much wave data: more points than a SoundFont can hold");
  }
}

TEST_F(WavImport, NamesOfPairsAndGivenNames)
{
  struct TCase {
    const char* Name;
    const char* Suffixed;
  };
  // From the table, a name that fits keeps its characters. A longer one loses spaces and
  // punctuation and is cut to 18 characters before the suffix, as "Averylongnamewitho" shows.
  for (const TCase& c : {TCase{"Short", "Shortl"}, TCase{"Eighteen_chars_abc", "Eighteen_chars_abcl"},
                         TCase{"My long sample-name_x", "Mylongsamplenamexl"},
                         TCase{"A very long name without end", "Averylongnamewitho" "l"}}) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(AddSuffix(c.Name, "l"), c.Suffixed);
  }
  // The name is cut to 20 characters before the channel names are made.
  ASSERT_EQ(Add(Signal16(50, 2), "My long sample-name_x.wav"), 2);
  // "My long sample-name_x" is cut to "My long sample-name_", and suffixing then drops the spaces,
  // hyphen and underscore, giving "Mylongsamplename" plus l.
  EXPECT_EQ(SD->SName, "Mylongsamplenamel");
  EXPECT_EQ(SD2->SName, "Mylongsamplenamer");
  ASSERT_EQ(Add(Signal16(50), "A mono name of more than twenty.wav"), 1);
  // A mono name keeps its first 20 characters, trailing space included.
  EXPECT_EQ(SD->SName, "A mono name of more ");
  const std::string path = Signal16(50).WriteTo(Folder, "file.wav");
  // A given name replaces the one made from the file name.
  ASSERT_EQ(AddWavFile(Bank, path, SD, "Given", 0, SD2), 1);
  EXPECT_EQ(SD->SName, "Given");
}

TEST_F(WavImport, DuplicateNamesAskWhatToDo)
{
  const std::string mono = Signal16(200).WriteTo(Folder, "Tone.wav");
  WavBuilder looped = Signal16(300);
  looped.WriteSmpl = true;
  looped.UnityNote = 70;
  looped.Loops = {{20, 280}};
  fs::create_directories(Folder / "second");
  // The same base name in another folder, with a loop and a unity note, so a replace shows which
  // values come from the new file.
  const std::string second = looped.WriteTo(Folder, "second/Tone.wav");
  ASSERT_EQ(AddWavFile(Bank, mono, SD, "", 0, SD2), 1);
  RSampleData first = SD;
  first->OriginalKey = 50;
  first->Correction = -7;

  struct TCase {
    const char* Name;
    TfSampleExists Answer;
    bool Abort;
    int Result;
    size_t Samples;
  };
  const TCase cases[] = {
      {"skip", {selSkip, false, false}, false, -1, 1},
      {"abort", {selReplace, false, false}, true, -1, 1},
      {"add a copy", {selAddNewCopy, false, false}, false, 1, 2},
      {"add with a new name", {selAddNew, false, false}, false, 1, 2},
      {"replace", {selReplace, false, false}, false, 1, 1},
      {"replace keeping root and tuning", {selReplace, true, false}, false, 1, 1},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // Each case starts from the first sample alone, with its name and tuning reset, since earlier
    // cases may add samples or overwrite it.
    while (Bank.AllSamples.size() > 1)
      Bank.AllSamples.pop_back();
    first->SName = "Tone";
    first->OriginalKey = 50;
    first->Correction = -7;
    UI.SampleNamesAsked.clear();
    UI.SampleExistsAnswer = c.Answer;
    UI.SampleExistsAbort = c.Abort;
    // Holding a name table is what makes a duplicate name lead to a question, as the batch test
    // shows.
    TSampleNameTable names(Bank);
    EXPECT_EQ(AddWavFile(Bank, second, SD, "", 0, SD2), c.Result);
    // Exactly one question per case, naming the clashing sample.
    EXPECT_EQ(UI.SampleNamesAsked, std::vector<std::string>{"Tone"});
    EXPECT_EQ(Bank.AllSamples.size(), c.Samples);
    // Skip and abort both return -1 and leave the first sample pointing at its old file.
    if (c.Result < 0) {
      EXPECT_EQ(SD, nullptr);
      EXPECT_EQ(first->sampleFile->sFilename, mono);
      continue;
    }
    if (c.Answer.Selection == selReplace) {
      EXPECT_EQ(SD, first);
      EXPECT_EQ(first->sampleFile->sFilename, second);
      EXPECT_EQ(first->NumSamples, 300u);
      EXPECT_EQ(first->Endloop, 280u);
      // Replace takes the new file's unity note 70 and a correction of 0, unless KeepTuning keeps
      // 50 and -7.
      EXPECT_EQ(first->OriginalKey, c.Answer.KeepTuning ? 50 : 70);
      EXPECT_EQ(first->Correction, c.Answer.KeepTuning ? -7 : 0);
    } else {
      EXPECT_NE(SD, first);
      // Adding with a new name numbers it Tone1, while a copy keeps Tone. Either way, the name
      // table learns the new sample's index.
      EXPECT_EQ(SD->SName, c.Answer.Selection == selAddNew ? "Tone1" : "Tone");
      EXPECT_EQ(names.Find(SD->SName.str()), SD->Indx);
    }
  }
}

TEST_F(WavImport, ApplyToAllHoldsForTheRestOfTheBatch)
{
  const std::string a = Signal16(50).WriteTo(Folder, "A.wav");
  const std::string b = Signal16(50).WriteTo(Folder, "B.wav");
  ASSERT_EQ(AddWavFile(Bank, a, SD, "", 0, SD2), 1);
  ASSERT_EQ(AddWavFile(Bank, b, SD, "", 1, SD2), 1);
  EXPECT_TRUE(UI.SampleNamesAsked.empty());  // without a name table nobody is asked
  ASSERT_EQ(Bank.AllSamples.size(), 2u);
  {
    TSampleNameTable names(Bank);
    // The third field applies the answer to the rest of the batch: A, at position 0, is asked,
    // while B, at position 1, is not.
    UI.SampleExistsAnswer = {selAddNewCopy, false, true};
    EXPECT_EQ(AddWavFile(Bank, a, SD, "", 0, SD2), 1);
    EXPECT_EQ(AddWavFile(Bank, b, SD, "", 1, SD2), 1);
    EXPECT_EQ(UI.SampleNamesAsked, std::vector<std::string>{"A"});
    // The next batch asks again.
    UI.SampleExistsAnswer = {selSkip, false, false};
    // A new batch starts at position 0, so A is asked again. Without apply-to-all, B is asked too,
    // giving A, A, B in all.
    EXPECT_EQ(AddWavFile(Bank, a, SD, "", 0, SD2), -1);
    EXPECT_EQ(AddWavFile(Bank, b, SD, "", 1, SD2), -1);
    EXPECT_EQ(UI.SampleNamesAsked, (std::vector<std::string>{"A", "A", "B"}));
  }
  // Two imports plus two copies; the skipped imports add nothing.
  EXPECT_EQ(Bank.AllSamples.size(), 4u);
}

TEST_F(WavImport, ReplacingKeepsPairsWhole)
{
  // A pair replaced by a stereo file stays a pair; a pair's half replaced by a mono file breaks the
  // pair; a mono sample replaced by a stereo file takes its left channel.
  const std::string stereo = Signal16(80, 2).WriteTo(Folder, "Pad.wav");
  const std::string mono = Signal16(60).WriteTo(Folder, "Padl.wav");
  ASSERT_EQ(AddWavFile(Bank, stereo, SD, "", 0, SD2), 2);
  RSampleData left = SD, right = SD2;
  UI.SampleExistsAnswer = {selReplace, false, false};
  {
    TSampleNameTable names(Bank);
    // The same stereo file onto its own pair: both halves are replaced in place and stay linked.
    ASSERT_EQ(AddWavFile(Bank, stereo, SD, "", 0, SD2), 2);
    EXPECT_EQ(SD, left);
    EXPECT_EQ(SD2, right);
    EXPECT_EQ(left->SampleLink, right);
    EXPECT_EQ(right->SampleLink, left);
    // The mono file Padl.wav matches the left half's name. Replacing it with a mono file breaks
    // the pair and makes both halves mono.
    ASSERT_EQ(AddWavFile(Bank, mono, SD, "", 1, SD2), 1);
    EXPECT_EQ(SD, left);
    EXPECT_EQ(left->SampleType, monoSample);
    EXPECT_EQ(left->SampleLink, nullptr);
    EXPECT_EQ(right->SampleType, monoSample);
    EXPECT_EQ(right->SampleLink, nullptr);
    EXPECT_EQ(left->NumSamples, 60u);
  }
  Bank.AllSamples.clear();
  ASSERT_EQ(AddWavFile(Bank, mono, SD, "", 0, SD2), 1);  // a mono sample named "Padl"
  RSampleData single = SD;
  TSampleNameTable names(Bank);
  // Pad.wav's left channel is named Padl, the same as the single mono sample, which is replaced by
  // that left channel alone.
  ASSERT_EQ(AddWavFile(Bank, stereo, SD, "", 0, SD2), 1);
  EXPECT_EQ(SD, single);
  EXPECT_EQ(SD->SName, "Padl");
  EXPECT_EQ(SD->SampleType, monoSample);
  EXPECT_EQ(SD->NumSamples, 80u);
  EXPECT_TRUE(SD->sampleFile->IsStereo);
  // The expected values are Signal16's left channel over 80 frames, so the read must skip every
  // right value.
  const std::vector<int16_t> expected = [] {
    std::vector<int16_t> v;
    for (uint32_t i = 0; i < 80; ++i)
      v.push_back(static_cast<int16_t>(static_cast<int>(i * 97 % 20000) - 10000));
    return v;
  }();
  EXPECT_EQ(Points(SD), expected);
  EXPECT_EQ(Bank.AllSamples.size(), 1u);
}

TEST_F(WavImport, CallerRecordsAreFilledWithoutAppending)
{
  const std::string a = Signal16(40).WriteTo(Folder, "First.wav");
  const std::string b = Signal16(90).WriteTo(Folder, "Second.wav");
  ASSERT_EQ(AddWavFile(Bank, a, SD, "", 0, SD2), 1);
  RSampleData target = SD;
  target->Startloop = 10;
  target->Endloop = 30;
  RSampleData none = nullptr;
  // A non-null target with position -1 fills that record instead of appending, and no pair record
  // is given.
  ASSERT_EQ(AddWavFile(Bank, b, target, "Renamed", -1, none), 1);
  EXPECT_EQ(Bank.AllSamples.size(), 1u);
  EXPECT_EQ(target->NumSamples, 90u);
  EXPECT_EQ(target->SName, "Renamed");
  EXPECT_EQ(target->Endloop, 30u);  // its own loop still fits
}

TEST_F(WavImport, NoMoreThan65535Samples)
{
  // 65535 empty sample records fill the bank to its limit, so the next import is refused and the
  // count stays.
  for (int i = 0; i < 65535; ++i)
    Bank.AllSamples.push_back(std::make_unique<RSampleData0bj>());
  EXPECT_EQ(Add(Signal16(10), "one more.wav"), 0);
  ASSERT_EQ(UI.Messages.size(), 1u);
  EXPECT_EQ(UI.Messages[0].Text, "Cannot add more samples!");
  EXPECT_EQ(Bank.AllSamples.size(), 65535u);
}
