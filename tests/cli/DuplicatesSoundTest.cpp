// Replacing duplicate samples and purging the copies changes how a bank is stored, not how it sounds:
// the first split of every instrument of a real bank is switched to a fresh copy of its sample, then
// find-dups --replace-all and purge leave one copy of each; FluidSynth plays every preset of the
// result and of the original (as we save it) alike. Skips without the bank or FluidSynth.
#include "CliRun.h"
#include "Commands.h"
#include "EditOps.h"
#include "GenCatalogue.h"
#include "Sf2Riff.h"

#include <fluidsynth.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <iostream>
#include <regex>
#include <set>
#include <unistd.h>

using namespace zelto;
using namespace zelto::test;

namespace {

const char* const Bank = "/usr/share/sounds/sf2/FluidR3_GS.sf2";

// Every preset of the bank, one note each (held half a second, then half a second of release), as
// FluidSynth renders it with reverb and chorus off.
std::vector<float> RenderEveryPreset(const std::string& bank)
{
  fluid_set_log_function(FLUID_WARN, nullptr, nullptr);
  fluid_settings_t* settings = new_fluid_settings();
  fluid_settings_setnum(settings, "synth.sample-rate", 44100);
  fluid_settings_setint(settings, "synth.reverb.active", 0);
  fluid_settings_setint(settings, "synth.chorus.active", 0);
  fluid_synth_t* synth = new_fluid_synth(settings);
  std::vector<float> out;
  const int id = fluid_synth_sfload(synth, bank.c_str(), 0);
  if (id != FLUID_FAILED) {
    fluid_sfont_t* font = fluid_synth_get_sfont_by_id(synth, id);
    fluid_sfont_iteration_start(font);
    constexpr int Half = 22050;
    float left[Half], right[Half];
    while (fluid_preset_t* preset = fluid_sfont_iteration_next(font)) {
      fluid_synth_program_select(synth, 0, id, fluid_preset_get_banknum(preset), fluid_preset_get_num(preset));
      fluid_synth_noteon(synth, 0, 60, 100);
      for (int half = 0; half < 2; ++half) {
        if (half == 1)
          fluid_synth_noteoff(synth, 0, 60);
        fluid_synth_write_float(synth, Half, left, 0, 1, right, 0, 1);
        for (int i = 0; i < Half; ++i) {
          out.push_back(left[i]);
          out.push_back(right[i]);
        }
      }
      fluid_synth_all_sounds_off(synth, 0);
    }
  }
  delete_fluid_synth(synth);
  delete_fluid_settings(settings);
  return out;
}

long Count(const std::string& json, const std::string& key)
{
  std::smatch m;
  return std::regex_search(json, m, std::regex("\"" + key + "\": (\\d+)")) ? std::stol(m[1]) : -1;
}

}  // namespace

TEST(DuplicatesSound, ReplaceAllAndPurgeLeaveOneCopyAndTheSameSound)
{
  if (!std::filesystem::exists(Bank))
    GTEST_SKIP() << Bank << " is not installed";
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / ("zelto-dups-sound-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  const std::string saved = (folder / "saved.sf2").string(), doubled = (folder / "doubled.sf2").string(),
                    replaced = (folder / "replaced.sf2").string(), purged = (folder / "purged.sf2").string();
  ASSERT_EQ(RunCli(std::string("convert ") + Bank + " " + saved).Code, 0);

  // Each instrument's first split on a mono sample plays a copy of it made just for that split.
  size_t samples = 0;
  int copies = 0;
  {
    auto bank = cli::OpenBank(saved);
    ASSERT_TRUE(bank);
    samples = bank->AllSamples.size();
    std::set<RSampleData> copied;
    for (const auto& inst : bank->AllInsts) {
      if (!inst || inst->SplitIGENs.size() < 2)
        continue;
      RInstGenData& split = inst->SplitIGENs[1];
      RSampleData original = split.iSampleData;
      if (!original || original->SampleType != monoSample || !copied.insert(original).second)
        continue;
      RSampleData copy = nullptr;
      ASSERT_TRUE(CopySample(*bank, *bank, original, true, false, copy));
      split.iSampleData = copy;
      SetIGEN(split, genSampleID, copy->Indx);
      ++copies;
    }
    ASSERT_GT(copies, 5);
    cli::TTerminalInterface terminal;
    ASSERT_EQ(cli::SaveBankAs(*bank, doubled, false, terminal), cli::ExitOk);
  }
  const TRun found = RunCli("find-dups " + doubled + " " + replaced + " --replace-all --json");
  ASSERT_EQ(found.Code, 0) << found.Err;
  EXPECT_EQ(static_cast<int>(std::count(found.Out.begin(), found.Out.end(), '{')) - 1, copies) << found.Out;
  EXPECT_EQ(Count(found.Out, "splitsSwitched"), copies);
  const TRun purge = RunCli("purge " + replaced + " " + purged + " --json");
  ASSERT_EQ(purge.Code, 0) << purge.Err;
  EXPECT_EQ(Count(purge.Out, "samplesRemoved"), copies);
  EXPECT_EQ(cli::OpenBank(purged)->AllSamples.size(), samples) << "one copy of each sample is left";

  const std::vector<float> a = RenderEveryPreset(saved), b = RenderEveryPreset(purged);
  ASSERT_EQ(a.size(), b.size());
  ASSERT_FALSE(a.empty());
  double sumA = 0, sumDiff = 0;
  for (size_t i = 0; i < a.size(); ++i) {
    sumA += static_cast<double>(a[i]) * a[i];
    sumDiff += (static_cast<double>(a[i]) - b[i]) * (static_cast<double>(a[i]) - b[i]);
  }
  ASSERT_GT(sumA, 0);
  const double db = sumDiff > 0 ? 10 * std::log10(sumDiff / sumA) : -INFINITY;
  std::cout << copies << " copies replaced and purged; difference " << db << " dB RMS over " << a.size() / 2 / 44100.0
            << " s\n";
  RecordProperty("differenceRmsDb", std::to_string(db));
  EXPECT_LT(db, -90);
  std::filesystem::remove_all(folder);
}
