// The modulation LFO on volume against FluidSynth: a bank made here with the largest legal depths
// (+960 and -960 cB), held notes rendered by both, compared by their level against the same bank
// without the LFO and by which half of the LFO's first cycle is the quiet one.
#include "SynthFixtures.h"
#include "UserInterface.h"

#include <fluidsynth.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

using namespace zelto;
using namespace zelto::test;

namespace {

constexpr int Rate = 44100;
constexpr int Frames = Rate;      // one second held
constexpr int Skip = Rate / 10;   // the level is measured after the first 0.1 s
constexpr int Velocity = 100;
constexpr double LfoHz = 8.176;   // freqModLFO's default

// A looped 441 Hz sine, with the modulation LFO's volume depth given (none for 0).
TOneZoneBank TremoloBank(int depth)
{
  TOneZoneBank b;
  b.Points = SinePoints(4200, 100);
  b.LoopStart = 100;
  b.LoopEnd = 4100;
  b.SplitGens = {{54, 1}};
  if (depth != 0)
    b.SplitGens.push_back({13, Amount(depth)});
  return b;
}

struct TLevels {
  double Rms = 0;            // after the first 0.1 s, full scale 1
  double Peak = 0;
  double FirstHalf = 0;      // RMS over the first half of the LFO's first cycle
  double SecondHalf = 0;     // and over its second half
};

TLevels Measure(const std::vector<double>& x)
{
  auto rms = [&](size_t from, size_t to) {
    double s = 0;
    for (size_t i = from; i < to; ++i)
      s += x[i] * x[i];
    return std::sqrt(s / static_cast<double>(to - from));
  };
  TLevels l;
  l.Rms = rms(Skip, x.size());
  for (double v : x)
    l.Peak = std::max(l.Peak, std::fabs(v));
  const auto half = static_cast<size_t>(Rate / LfoHz / 2);
  l.FirstHalf = rms(0, half);
  l.SecondHalf = rms(half, 2 * half);
  return l;
}

// Our render of key 60, left channel, as the 16-bit output would carry it (full scale 1).
TLevels Ours(int depth)
{
  auto bank = TremoloBank(depth).Load();
  TOfflineRenderer r(Rate, 1024);
  std::vector<double> left;
  std::vector<int16_t> block(2 * 1024);
  EXPECT_TRUE(r.NoteOn(FirstPreset(*bank), 60, Velocity));
  while (static_cast<int>(left.size()) < Frames) {
    r.RenderBlock(1024, block.data());
    for (int i = 0; i < 1024; ++i)
      left.push_back(block[static_cast<size_t>(2 * i)] / 32768.0);
  }
  left.resize(Frames);
  return Measure(left);
}

// FluidSynth's render of the same bank (reverb and chorus off), left channel.
TLevels Theirs(int depth, const std::string& dir)
{
  const std::string path = dir + "/tremolo" + std::to_string(depth + 1000) + ".sf2";
  const std::vector<uint8_t> bytes = TremoloBank(depth).Builder().Build();
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                              static_cast<std::streamsize>(bytes.size()));
  fluid_settings_t* settings = new_fluid_settings();
  fluid_settings_setnum(settings, "synth.sample-rate", Rate);
  fluid_settings_setint(settings, "synth.reverb.active", 0);
  fluid_settings_setint(settings, "synth.chorus.active", 0);
  fluid_synth_t* synth = new_fluid_synth(settings);
  const int font = fluid_synth_sfload(synth, path.c_str(), 1);
  EXPECT_NE(font, FLUID_FAILED) << "FluidSynth did not load " << path;
  std::vector<float> l(Frames), r(Frames);
  fluid_synth_noteon(synth, 0, 60, Velocity);
  fluid_synth_write_float(synth, Frames, l.data(), 0, 1, r.data(), 0, 1);
  delete_fluid_synth(synth);
  delete_fluid_settings(settings);
  return Measure(std::vector<double>(l.begin(), l.end()));
}

double Db(double ratio)
{
  return 20 * std::log10(ratio);
}

}  // namespace

TEST(PeerTremolo, TheLargestDepthsSwingAroundTheNoteLevelLikeFluidSynthAndNeverClip)
{
  fluid_set_log_function(FLUID_WARN, nullptr, nullptr);
  fluid_set_log_function(FLUID_INFO, nullptr, nullptr);
  std::string dir = (std::filesystem::temp_directory_path() / "zelto-tremolo-XXXXXX").string();
  ASSERT_NE(mkdtemp(dir.data()), nullptr);
  const TLevels ourPlain = Ours(0), theirPlain = Theirs(0, dir);
  for (int depth : {960, -960}) {
    SCOPED_TRACE("modLfoToVolume " + std::to_string(depth));
    const TLevels ours = Ours(depth), theirs = Theirs(depth, dir);
    const double ourDb = Db(ours.Rms / ourPlain.Rms), theirDb = Db(theirs.Rms / theirPlain.Rms);
    std::printf("depth %+d cB: RMS ours %.4f (%+.2f dB against no LFO, peak %.4f), FluidSynth %.4f (%+.2f dB); "
                "first LFO half-cycle against the second: ours %+.1f dB, FluidSynth %+.1f dB\n",
                depth, ours.Rms, ourDb, ours.Peak, theirs.Rms, theirDb, Db(ours.FirstHalf / ours.SecondHalf),
                Db(theirs.FirstHalf / theirs.SecondHalf));
    EXPECT_NEAR(ourDb, theirDb, 3) << "the level change the LFO makes";
    EXPECT_LE(ours.Peak, ourPlain.Peak * 1.01) << "the LFO lifts the note at most to its own level";
    EXPECT_LT(ours.Peak, 32767 / 32768.0) << "never clipped";
    // The same half of the first LFO cycle is the quiet one.
    EXPECT_EQ(ours.FirstHalf < ours.SecondHalf, theirs.FirstHalf < theirs.SecondHalf)
        << "ours " << ours.FirstHalf << " then " << ours.SecondHalf << ", FluidSynth " << theirs.FirstHalf << " then "
        << theirs.SecondHalf;
  }
  std::filesystem::remove_all(dir);
}
