// The splits tools change how a bank is written, not how it sounds: a song rendered by FluidSynth
// through a real bank as we save it, and through the same bank after autosort, move-to-global and
// remove-defaults on every instrument, differs by less than -90 dB. Skips without the bank, the song
// or FluidSynth.
#include "CliRun.h"

#include <fluidsynth.h>
#include <gtest/gtest.h>

#include <cmath>
#include <iostream>
#include <regex>

using namespace zelto::test;

namespace {

const char* const Bank = "/usr/share/sounds/sf2/TimGM6mb.sf2";
const char* const Song = "/usr/share/games/openttd/baseset/openmsx/chemistry_lab.mid";

// One FluidSynth playing the song through one bank: reverb and chorus off, float output, the player
// timed by the samples written so that two renders line up sample for sample.
class TFluidSong {
public:
  TFluidSong(const std::string& bank, const std::string& song)
  {
    fluid_set_log_function(FLUID_WARN, nullptr, nullptr);
    fluid_set_log_function(FLUID_INFO, nullptr, nullptr);
    FSettings = new_fluid_settings();
    fluid_settings_setnum(FSettings, "synth.sample-rate", 44100);
    fluid_settings_setint(FSettings, "synth.reverb.active", 0);
    fluid_settings_setint(FSettings, "synth.chorus.active", 0);
    fluid_settings_setint(FSettings, "synth.polyphony", 1024);  // no voice is stolen: order does not matter
    fluid_settings_setstr(FSettings, "player.timing-source", "sample");
    fluid_settings_setint(FSettings, "synth.lock-memory", 0);
    FSynth = new_fluid_synth(FSettings);
    Loaded = fluid_synth_sfload(FSynth, bank.c_str(), 1) != FLUID_FAILED;
    FPlayer = new_fluid_player(FSynth);
    Loaded = Loaded && fluid_player_add(FPlayer, song.c_str()) == FLUID_OK && fluid_player_play(FPlayer) == FLUID_OK;
  }
  ~TFluidSong()
  {
    delete_fluid_player(FPlayer);
    delete_fluid_synth(FSynth);
    delete_fluid_settings(FSettings);
  }
  TFluidSong(const TFluidSong&) = delete;
  TFluidSong& operator=(const TFluidSong&) = delete;

  bool Playing() { return fluid_player_get_status(FPlayer) == FLUID_PLAYER_PLAYING; }
  void Render(int n, float* left, float* right) { fluid_synth_write_float(FSynth, n, left, 0, 1, right, 0, 1); }

  bool Loaded = false;

private:
  fluid_settings_t* FSettings = nullptr;
  fluid_synth_t* FSynth = nullptr;
  fluid_player_t* FPlayer = nullptr;
};

long Count(const std::string& json, const std::string& key)
{
  std::smatch m;
  return std::regex_search(json, m, std::regex("\"" + key + "\": (\\d+)")) ? std::stol(m[1]) : -1;
}

// The song through both banks: the difference in dB RMS and peak against the first bank's.
std::pair<double, double> SongDifference(const std::string& first, const std::string& second)
{
  TFluidSong original(first, Song), changed(second, Song);
  if (!original.Loaded || !changed.Loaded)
    return {0, 0};
  constexpr int Block = 1024;
  constexpr int Tail = 44100 * 3;  // releases after the last note
  float a[2][Block], b[2][Block];
  double sumA = 0, sumDiff = 0, peakA = 0, peakDiff = 0;
  long frames = 0, tail = 0;
  while (tail < Tail && frames < 44100L * 600) {
    if (!original.Playing() && !changed.Playing())
      tail += Block;
    original.Render(Block, a[0], a[1]);
    changed.Render(Block, b[0], b[1]);
    for (int c = 0; c < 2; ++c)
      for (int i = 0; i < Block; ++i) {
        const double d = static_cast<double>(a[c][i]) - b[c][i];
        sumA += static_cast<double>(a[c][i]) * a[c][i];
        sumDiff += d * d;
        peakA = std::max(peakA, std::fabs(static_cast<double>(a[c][i])));
        peakDiff = std::max(peakDiff, std::fabs(d));
      }
    frames += Block;
  }
  if (peakA < 0.01)
    return {0, 0};  // the song did not sound
  auto dB = [](double ratio) { return ratio > 0 ? 20 * std::log10(ratio) : -INFINITY; };
  const double rmsDb = dB(std::sqrt(sumDiff / sumA)), peakDb = dB(peakDiff / peakA);
  std::cout << frames / 44100.0 << " s rendered; difference: " << rmsDb << " dB RMS, " << peakDb
            << " dB peak (against the original's RMS and peak)\n";
  return {rmsDb, peakDb};
}

}  // namespace

TEST(SplitToolsSound, FluidSynthPlaysTheBankAlikeAfterAutosortMoveToGlobalAndRemoveDefaults)
{
  if (!std::filesystem::exists(Bank) || !std::filesystem::exists(Song))
    GTEST_SKIP() << Bank << " or " << Song << " is not installed";
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / ("zelto-tools-sound-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  const std::string copy = (folder / "TimGM6mb.sf2").string(), saved = (folder / "saved.sf2").string();
  std::filesystem::copy_file(Bank, copy);
  ASSERT_EQ(RunCli("convert " + copy + " " + saved).Code, 0);
  const struct {
    const char* Command;
    const char* Count;
  } steps[] = {{"autosort", "instrumentsSorted"}, {"move-to-global", "generatorsFreed"},
               {"remove-defaults", "generatorsRemoved"}};
  std::string in = saved;
  for (const auto& step : steps) {
    const std::string out = (folder / (std::string(step.Command) + ".sf2")).string();
    const TRun run = RunCli(std::string(step.Command) + " " + in + " " + out + " --json");
    ASSERT_EQ(run.Code, 0) << run.Err;
    const long count = Count(run.Out, step.Count);
    EXPECT_GE(count, 0) << run.Out;
    std::cout << step.Command << ": " << step.Count << " " << count << "\n";
    RecordProperty(step.Count, std::to_string(count));
    in = out;
  }

  const auto [rmsDb, peakDb] = SongDifference(saved, in);
  RecordProperty("differenceRmsDb", std::to_string(rmsDb));
  RecordProperty("differencePeakDb", std::to_string(peakDb));
  EXPECT_LT(rmsDb, -90);
  EXPECT_LT(peakDb, -90);
  std::filesystem::remove_all(folder);
}

TEST(SplitToolsSound, PurgeInstrumentGeneratorsKeepsTheSound)
{
  if (!std::filesystem::exists(Bank) || !std::filesystem::exists(Song))
    GTEST_SKIP() << Bank << " or " << Song << " is not installed";
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / ("zelto-igens-sound-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  const std::string saved = (folder / "saved.sf2").string(), purged = (folder / "purged.sf2").string();
  ASSERT_EQ(RunCli(std::string("convert ") + Bank + " " + saved).Code, 0);
  const TRun run = RunCli(std::string("purge-igens ") + Bank + " " + purged + " --json");
  ASSERT_EQ(run.Code, 0) << run.Err;
  const long freed = Count(run.Out, "generatorsFreed");
  std::cout << "purge-igens: " << freed << " generators freed\n";
  EXPECT_GT(freed, 0);
  const auto [rmsDb, peakDb] = SongDifference(saved, purged);
  EXPECT_LT(rmsDb, -90);
  EXPECT_LT(peakDb, -90);
  std::filesystem::remove_all(folder);
}
