// Song rules against FluidSynth: the same file and bank rendered by both players where FluidSynth
// follows the same rule (a note-off before the other events of its tick, a registered parameter
// that stays selected for further data entries).
#include "BankLoad.h"
#include "MidiFile.h"
#include "Sf2Builder.h"
#include "SmfBuilder.h"
#include "SongRenderer.h"
#include "ToneBank.h"

#include <fluidsynth.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace zelto {
namespace {

using test::SmfFile;
using test::SmfTrack;

// Both synthesizers render at this rate, and the measuring windows turn seconds into points with
// it.
constexpr double Rate = 44100;

// A looped sine of period 100 points: 441 Hz at key 60.
test::Sf2Builder ToneBuilder()
{
  test::Sf2Builder b = test::LoopedSineBank();
  b.Presets.push_back({"Tone", 0, 0, {{{{41, 0}}, {}}}});
  return b;
}

// The folder is named by process id and removed with everything in it when the object is
// destroyed, so the files of a RenderBoth call vanish when it returns.
class TTempDir {
public:
  TTempDir() : Path(std::filesystem::temp_directory_path() / ("zelto-peer-song-" + std::to_string(getpid())))
  {
    std::filesystem::create_directories(Path);
  }
  ~TTempDir() { std::filesystem::remove_all(Path); }
  std::string Write(const std::string& name, const std::vector<uint8_t>& bytes) const
  {
    const std::string file = (Path / name).string();
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
    return file;
  }
  std::filesystem::path Path;
};

// Left channel of both renders of a file, as doubles, the same length.
struct TRenders {
  std::vector<double> Ours, Fluid;
};

// Keeps the left sample of each interleaved stereo frame as a double and always accepts the block.
class TMemoryOutput : public TSongOutput {
public:
  bool Write(const int16_t* interleaved, int frames) override
  {
    for (int i = 0; i < frames; ++i)
      Left.push_back(interleaved[2 * i]);
    return true;
  }
  std::vector<double> Left;
};

// Our render comes first and sets the length; FluidSynth renders blocks until it has at least as
// many points, then is cut to that length.
TRenders RenderBoth(const SmfFile& smf)
{
  TTempDir dir;
  const auto bankBytes = ToneBuilder().Build();
  const std::string bankFile = dir.Write("tone.sf2", bankBytes);
  const std::string midiFile = dir.Write("song.mid", smf.Bytes());
  TRenders out;

  auto bank = test::LoadBytes(bankBytes);
  TMidiIO song;
  song.SongBank = bank.get();
  // The lookup ignores its bank argument and searches the loaded bank.
  song.FindPreset = [b = bank.get()](TSf2Riff&, int program, int bankNumber) {
    return Find_Preset(b, program, bankNumber, b);
  };
  EXPECT_TRUE(song.ReadFile(midiFile, true));
  TSongRenderOptions options;
  options.Banks = {bank.get()};
  options.Workers = 1;
  TSongRenderer renderer(song, options);
  std::string error;
  EXPECT_TRUE(renderer.Prepare(error)) << error;
  TMemoryOutput ours;
  EXPECT_TRUE(renderer.Play(ours, error)) << error;
  out.Ours = std::move(ours.Left);

  fluid_set_log_function(FLUID_WARN, nullptr, nullptr);
  fluid_set_log_function(FLUID_INFO, nullptr, nullptr);
  fluid_settings_t* settings = new_fluid_settings();
  fluid_settings_setnum(settings, "synth.sample-rate", Rate);
  // Reverb and chorus are off so only the dry voice is compared with ours.
  fluid_settings_setint(settings, "synth.reverb.active", 0);
  fluid_settings_setint(settings, "synth.chorus.active", 0);
  fluid_synth_t* synth = new_fluid_synth(settings);
  EXPECT_NE(fluid_synth_sfload(synth, bankFile.c_str(), 1), FLUID_FAILED);
  fluid_player_t* player = new_fluid_player(synth);
  fluid_player_add(player, midiFile.c_str());
  fluid_player_play(player);
  std::vector<float> l(1024), r(1024);
  while (out.Fluid.size() < out.Ours.size()) {
    // Writes 1024 frames of left and right into separate buffers; the player advances with the
    // synthesizer's output.
    fluid_synth_write_float(synth, 1024, l.data(), 0, 1, r.data(), 0, 1);
    for (float v : l)
      out.Fluid.push_back(v * 32768.0);
  }
  out.Fluid.resize(out.Ours.size());
  delete_fluid_player(player);
  delete_fluid_synth(synth);
  delete_fluid_settings(settings);
  return out;
}

double Rms(const std::vector<double>& x, double fromSeconds, double seconds)
{
  const auto from = static_cast<size_t>(fromSeconds * Rate), n = static_cast<size_t>(seconds * Rate);
  double sum = 0;
  for (size_t i = from; i < from + n && i < x.size(); ++i)
    sum += x[i] * x[i];
  // The sum is divided by the window's length in points, so points past the end count as silence.
  return std::sqrt(sum / static_cast<double>(n));
}

// Semitones above key 60 by the rising zero crossings over the window.
double KeyAt(const std::vector<double>& x, double fromSeconds, double seconds)
{
  // A crossing's position is interpolated linearly between the two points around it.
  const auto from = static_cast<size_t>(fromSeconds * Rate), to = from + static_cast<size_t>(seconds * Rate);
  double first = -1, last = -1;
  int crossings = 0;
  for (size_t i = from + 1; i < to && i < x.size(); ++i)
    if (x[i - 1] < 0 && x[i] >= 0) {
      const double at = static_cast<double>(i - 1) + x[i - 1] / (x[i - 1] - x[i]);
      if (first < 0)
        first = at;
      else
        ++crossings;
      last = at;
    }
  // Frequency is the number of periods over the span from first to last crossing; for 441 Hz it
  // gives 0 semitones, and -99 means fewer than two crossings.
  return crossings > 0 ? 12 * std::log2(crossings * Rate / (last - first) / 441.0) : -99;
}

TEST(PeerSong, APedalOnTheTickWhereANoteEndsDoesNotHoldIt)
{
  // 120 beats a minute, 96 ticks a beat: the note ends at 0.5 s, where the pedal goes down.
  SmfFile smf;
  smf.Format = 0;
  // The note sounds 0 to 0.5 s; the pedal goes down at 0.5 s and up 384 ticks later, at 2.5 s.
  smf.Tracks.push_back(SmfTrack().On(0, 0, 60).Off(96, 0, 60).Control(0, 0, 64, 127).Control(384, 0, 64, 0).End());
  const TRenders r = RenderBoth(smf);
  const double fluid = Rms(r.Fluid, 0.2, 0.2), ours = Rms(r.Ours, 0.2, 0.2);
  ASSERT_GT(fluid, 100);
  ASSERT_GT(ours, 100);
  // Between 0.8 and 1.3 s the pedal is down; the note must have fallen below a thousandth of its
  // level.
  EXPECT_LT(Rms(r.Fluid, 0.8, 0.5), fluid / 1000) << "FluidSynth releases the note";
  EXPECT_LT(Rms(r.Ours, 0.8, 0.5), ours / 1000);
}

TEST(PeerSong, TheBendRangeSetTwiceTakesTheSecondValue)
{
  SmfFile smf;
  smf.Format = 0;
  // Registered parameter 0/0 is selected once; the data entry of 12 is followed 10 ticks later by
  // 7 without a new selection, then the wheel goes to its top.
  smf.Tracks.push_back(SmfTrack()
                           .Control(0, 0, 101, 0)
                           .Control(0, 0, 100, 0)
                           .Control(0, 0, 6, 12)
                           .Control(10, 0, 6, 7)
                           .Ev(0, {0xE0, 0x7F, 0x7F})
                           .On(10, 0, 60)
                           .Off(192, 0, 60)
                           .End());
  const TRenders r = RenderBoth(smf);
  const double fluid = KeyAt(r.Fluid, 0.3, 0.5), ours = KeyAt(r.Ours, 0.3, 0.5);
  // FluidSynth's wheel at its top bends 6 cents short of the range; a range of 12 would be 5 away.
  EXPECT_NEAR(fluid, 7, 0.1);
  // Our wheel at its top reaches the full range of 7, so the tolerance is tighter than
  // FluidSynth's.
  EXPECT_NEAR(ours, 7, 0.02);
}

}  // namespace
}  // namespace zelto
