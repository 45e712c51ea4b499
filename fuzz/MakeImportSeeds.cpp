// Writes seed inputs for the WAV and snapshot readers' fuzz targets, and the regression inputs for
// the sizes and counts those readers bound by the file.
#include "SeedFiles.h"
#include "SnapshotBuilder.h"
#include "WavBuilder.h"

#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <string>

using namespace zelto::test;
namespace fs = std::filesystem;

namespace {

WavBuilder Tone(uint16_t channels, uint16_t bits, uint16_t tag = 1)
{
  WavBuilder b;
  b.Channels = channels;
  b.Bits = bits;
  b.FormatTag = tag;
  b.Rate = 8000;
  for (int i = 0; i < 24 * channels * bits / 8; ++i)
    b.Data.push_back(static_cast<uint8_t>(i * 37));
  return b;
}

SnapshotBuilder SmallSnapshot()
{
  SnapshotBuilder s;
  s.Samples = {{"Left", 16, 2, 14, 22050, 0, -5, 1, 4}, {"Right", 16, 2, 14, 22050, 32, 0, 0, 2}, {"Wave", 8}};
  s.Samples[2].WavePos = 0;
  s.Instruments = {{"Inst", {{{{17, 100}}, {{0x0502, 48, 960}}}, {{{43, Range(0, 60)}, {53, 0}}, {}}, {{{53, 1}}, {}}}}};
  s.Presets = {{"Preset", 0, 1, {{{{48, 10}}, {{0x0081, 6, 5}}}, {{{41, 0}}, {}, 0}}}, {"Drums", 128, 0, {}}};
  return s;
}

}  // namespace

int main(int argc, char** argv)
{
  if (argc != 2)
    return 2;
  const fs::path root = argv[1];  // the fuzz folder
  const fs::path wavSeeds = root / "corpus" / "wav", snapSeeds = root / "corpus" / "snap";
  const fs::path wavRegression = root / "regression" / "wav", snapRegression = root / "regression" / "snap";

  WavBuilder b = Tone(1, 16);
  b.Cues = std::vector<TWavCue>{{2}, {20}};
  WriteSeed(wavSeeds, "mono16-cue.wav", b.Build());
  b = Tone(2, 24);
  b.WriteSmpl = true;
  b.UnityNote = 64;
  b.PitchFraction = 0x40000000;
  b.Loops = {{1, 22}};
  WriteSeed(wavSeeds, "stereo24-smpl.wav", b.Build());
  WriteSeed(wavSeeds, "float-mono.wav", Tone(1, 32, 3).Build());
  WriteSeed(wavSeeds, "stereo8.wav", Tone(2, 8).Build());
  b = Tone(1, 8);
  b.Extra = {{"junk", 3}};
  b.Order = {"fmt ", "junk", "data", "cue "};
  b.Cues = std::vector<TWavCue>{{1}, {10}};
  WriteSeed(wavSeeds, "odd-chunk.wav", b.Build());

  // The extensible format and 32-bit integers, as recording programs write them.
  b = Tone(2, 24);
  b.Extensible = true;
  b.Cues = std::vector<TWavCue>{{1}, {20}};
  WriteSeed(wavSeeds, "extensible-stereo24-cue.wav", b.Build());
  b = Tone(1, 32, 3);
  b.Extensible = true;
  WriteSeed(wavSeeds, "extensible-float-mono.wav", b.Build());
  b = Tone(2, 32);
  b.WriteSmpl = true;
  b.Loops = {{2, 20}};
  WriteSeed(wavSeeds, "stereo32-smpl.wav", b.Build());
  // Counts that overflow, references beyond the frames, cuts at chunk boundaries.
  b = Tone(1, 16);
  b.WriteSmpl = true;
  b.Loops = {{2, 20}};
  b.Order = {"fmt ", "data", "smpl"};
  std::vector<uint8_t> bytes = b.Build();
  const size_t sampler = bytes.size() - 36 - 24;  // the last chunk's body: its header and one loop
  for (size_t k = 0; k < 4; ++k)
    bytes[sampler + 28 + k] = 0xFF;  // the loop count
  WriteSeed(wavSeeds, "sampler-loop-count-2-32-less-1.wav", bytes);
  b.Loops = {{0xFFFFFFF0u, 0xFFFFFFFEu}};
  WriteSeed(wavSeeds, "sampler-loop-beyond-the-frames.wav", b.Build());
  b = Tone(1, 16);
  b.Cues = std::vector<TWavCue>{{0x7FFFFFFFu}, {0xFFFFFFFFu}};
  WriteSeed(wavSeeds, "cue-points-beyond-the-frames.wav", b.Build());
  const std::vector<uint8_t> whole = Tone(2, 16).Build();
  for (const size_t cut : {size_t{20}, size_t{30}, size_t{36}, size_t{44}})  // in and after the format, after the data header
    WriteSeed(wavSeeds, "cut-at-" + std::to_string(cut) + ".wav", std::vector<uint8_t>(whole.begin(), whole.begin() + static_cast<ptrdiff_t>(cut)));

  b = Tone(1, 16);
  b.DataSize = 0xFFFFFFFFu;
  WriteSeed(wavRegression, "data-size-beyond-the-file.wav", b.Build());
  b = Tone(1, 16);
  b.Extensible = true;
  b.CbSize = 0xFFFF;
  WriteSeed(wavRegression, "extensible-cbsize-beyond-its-chunk.wav", b.Build());
  b.CbSize = 22;
  b.ValidBits = 0xFFFF;
  WriteSeed(wavRegression, "valid-bits-beyond-the-container.wav", b.Build());
  b = Tone(1, 16);
  b.FmtStatedSize = 0xFFFFFFF0u;
  WriteSeed(wavRegression, "format-chunk-beyond-the-file.wav", b.Build());
  b = Tone(1, 16);
  b.Rate = 0;
  WriteSeed(wavRegression, "rate-0.wav", b.Build());
  b = Tone(1, 16);
  b.Order = {"fmt ", "data", "cue "};
  b.Cues = std::vector<TWavCue>{};
  b.CueCount = 9;
  b.CueChunkSize = 2;
  WriteSeed(wavRegression, "cue-chunk-shorter-than-its-count.wav", b.Build());
  b.CueChunkSize.reset();
  b.Cues = std::vector<TWavCue>{{1}, {10}};
  b.CueCount = 0xFFFFFFFFu;
  WriteSeed(wavRegression, "cue-count-beyond-the-file.wav", b.Build());
  WriteSeed(wavRegression, "float-64-bit.wav", Tone(1, 64, 3).Build());
  WriteSeed(wavRegression, "pcm-12-bit.wav", Tone(1, 12).Build());

  SnapshotBuilder s = SmallSnapshot();
  WriteSeed(snapSeeds, "small.snap", s.Build());
  s.IfilMinor = 4;
  s.Info[7] = "a comment";
  WriteSeed(snapSeeds, "version-2.04.snap", s.Build());

  s = SmallSnapshot();
  s.Instruments[0].SplitCount = 0xFFFFFFFFu;
  WriteSeed(snapRegression, "split-count-beyond-the-file.snap", s.Build());
  s = SmallSnapshot();
  s.Presets[0].LayerCount = 0x7FFFFFFFu;
  WriteSeed(snapRegression, "layer-count-beyond-the-file.snap", s.Build());
  s = SmallSnapshot();
  s.Samples[0].Name = std::string(3000, 'x');
  bytes = s.Build();
  bytes.resize(bytes.size() / 2);
  WriteSeed(snapRegression, "text-beyond-the-file.snap", bytes);
  return 0;
}
