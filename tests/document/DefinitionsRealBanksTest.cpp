// Real banks through definitions files and back, and as one file per preset: what comes back is
// compared item by item, FluidSynth renders both, and FluidSynth loads every preset file. Skips when
// the banks are not installed.
#include "BankDiff.h"
#include "DefinitionsReader.h"
#include "DefinitionsWriter.h"
#include "PresetFiles.h"
#include "Recorders.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <numeric>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

#ifdef ZELTO_HAVE_FLUIDSYNTH
#include <fluidsynth.h>
#endif

using namespace zelto;
using namespace zelto::test;
namespace fs = std::filesystem;

namespace {

const char* const BankFolder = "/usr/share/sounds/sf2/";

class RealBankFiles : public testing::Test {
protected:
  void SetUp() override
  {
    Folder = fs::temp_directory_path() / ("zelto-defs-real-" + std::to_string(::getpid()));
    fs::remove_all(Folder);
    fs::create_directories(Folder);
  }
  void TearDown() override
  {
    ::chmod(Folder.c_str(), 0755);
    fs::remove_all(Folder);
  }
  std::string Path(const std::string& name) const { return (Folder / name).string(); }

  static int Save(TSf2Riff& bank, const std::string& file)
  {
    bank.newFile = false;
    TWriteFile options;
    options.aFileName = file;
    options.batchMode = true;
    return bank.WriteSoundFont(options);
  }

  fs::path Folder;
  TRecordingInterface UI;
};

#ifdef ZELTO_HAVE_FLUIDSYNTH
// FluidSynth (reverb and chorus off) playing a bank: log lines of errors are kept.
class TFluidBank {
public:
  explicit TFluidBank(const std::string& file)
  {
    fluid_set_log_function(FLUID_ERR, &TFluidBank::Log, &Errors);
    fluid_set_log_function(FLUID_PANIC, &TFluidBank::Log, &Errors);
    fluid_set_log_function(FLUID_WARN, nullptr, nullptr);
    fluid_set_log_function(FLUID_INFO, nullptr, nullptr);
    Settings = new_fluid_settings();
    fluid_settings_setnum(Settings, "synth.sample-rate", 44100);
    fluid_settings_setint(Settings, "synth.reverb.active", 0);
    fluid_settings_setint(Settings, "synth.chorus.active", 0);
    fluid_settings_setint(Settings, "synth.polyphony", 512);
    Synth = new_fluid_synth(Settings);
    Font = fluid_synth_sfload(Synth, file.c_str(), 0);
  }
  ~TFluidBank()
  {
    delete_fluid_synth(Synth);
    delete_fluid_settings(Settings);
  }
  int Presets() const
  {
    fluid_sfont_t* font = fluid_synth_get_sfont_by_id(Synth, Font);
    if (!font)
      return -1;
    int n = 0;
    fluid_sfont_iteration_start(font);
    while (fluid_sfont_iteration_next(font))
      ++n;
    return n;
  }
  static void Log(int, const char* message, void* data)
  {
    static_cast<std::vector<std::string>*>(data)->push_back(message);
  }
  fluid_settings_t* Settings;
  fluid_synth_t* Synth;
  int Font;
  std::vector<std::string> Errors;
};

// How far two FluidSynth renders of the same "song" through two banks lie apart: every preset in turn
// plays keys 36 to 84 in octaves at velocities 40 and 110, each held 0.25 s with 0.15 s after it.
// The level of the difference relative to that of the first render, in dB.
double SongDifferenceDb(const std::string& fileA, const std::string& fileB, const TSf2Riff& bank, double& seconds)
{
  TFluidBank a(fileA), b(fileB);
  EXPECT_GE(a.Font, 0);
  EXPECT_GE(b.Font, 0);
  constexpr int Block = 64, Held = 172, Gap = 103;  // blocks: 0.25 s and 0.15 s
  std::vector<float> la(Block), ra(Block), lb(Block), rb(Block);
  double reference = 0, difference = 0;
  long frames = 0;
  auto render = [&](int blocks) {
    for (int k = 0; k < blocks; ++k) {
      fluid_synth_write_float(a.Synth, Block, la.data(), 0, 1, ra.data(), 0, 1);
      fluid_synth_write_float(b.Synth, Block, lb.data(), 0, 1, rb.data(), 0, 1);
      for (int i = 0; i < Block; ++i) {
        reference += double(la[i]) * la[i] + double(ra[i]) * ra[i];
        difference += (double(la[i]) - lb[i]) * (double(la[i]) - lb[i]) + (double(ra[i]) - rb[i]) * (double(ra[i]) - rb[i]);
      }
      frames += Block;
    }
  };
  for (const auto& p : bank.AllPresets) {
    for (TFluidBank* f : {&a, &b})
      fluid_synth_program_select(f->Synth, 0, f->Font, p->Bank, p->Preset);
    for (int key = 36; key <= 84; key += 12)
      for (int velocity : {40, 110}) {
        for (TFluidBank* f : {&a, &b})
          fluid_synth_noteon(f->Synth, 0, key, velocity);
        render(Held);
        for (TFluidBank* f : {&a, &b})
          fluid_synth_noteoff(f->Synth, 0, key);
        render(Gap);
      }
  }
  EXPECT_TRUE(a.Errors.empty()) << a.Errors.front();
  EXPECT_TRUE(b.Errors.empty()) << b.Errors.front();
  seconds = frames / 44100.0;
  EXPECT_GT(reference, 0);
  return difference == 0 ? -std::numeric_limits<double>::infinity() : 10 * std::log10(difference / reference);
}
#endif

}  // namespace

// Every preset, instrument, sample, range and generator amount comes back; modulators and stereo links
// are what the format does not carry.
TEST_F(RealBankFiles, DefinitionsRoundTripKeepsEveryAmount)
{
  for (const char* name : {"FluidR3_GS.sf2", "TimGM6mb.sf2"}) {
    const std::string file = std::string(BankFolder) + name;
    if (!fs::exists(file)) {
      std::printf("%s is not installed: skipped\n", file.c_str());
      continue;
    }
    SCOPED_TRACE(name);
    TSf2Riff original(file, false);
    ASSERT_NE(original.FileType, ftFailed);
    const std::string csv = Path("bank.csv");
    const TDefsWriteResult written = WriteDefinitionsFile(original, csv, {true, Path("wav")});
    ASSERT_TRUE(written.Written);
    EXPECT_EQ(written.SamplesPassedOver, 0);
    EXPECT_EQ(written.GeneratorsLeftOut, 0);

    TSf2Riff imported(Path("roundtrip.sf2"), false, true);
    TDefsReadOptions options;
    options.NewBank = true;
    ASSERT_EQ(ReadDefinitionsFile(imported, csv, options).Outcome, doImported);
    ASSERT_EQ(Save(imported, Path("roundtrip.sf2")), wrWritten);
    TSf2Riff back(Path("roundtrip.sf2"), false);

    std::map<std::string, int> expected;  // differences the format leaves
    std::vector<std::string> others;
    for (const TBankDifference& d : DiffBanks(original, back)) {
      if (d.Item == "info" || d.Field == "modulator" || d.Field == "type" || d.Field == "link")
        ++expected[d.Item + " " + d.Field];
      else
        others.push_back(DiffText({d}));
    }
    EXPECT_TRUE(others.empty()) << others.size() << " differences, first: " << others.front();
    EXPECT_EQ(back.AllPresets.size(), original.AllPresets.size());
    EXPECT_EQ(back.AllInsts.size(), original.AllInsts.size());
    EXPECT_EQ(back.AllSamples.size(), original.AllSamples.size());
    std::printf("%s: %zu presets, %zu instruments, %zu samples, all generators equal; not carried: %d modulators "
                "(%d zones), %d sample types\n",
                name, back.AllPresets.size(), back.AllInsts.size(), back.AllSamples.size(), written.ModulatorsLeftOut,
                expected["instrument modulator"] + expected["preset modulator"], expected["sample type"]);

#ifdef ZELTO_HAVE_FLUIDSYNTH
    // The original without its modulators, saved by us, against the round trip; and, for the record,
    // against the original as it is.
    TSf2Riff stripped(file, false);
    for (const auto& i : stripped.AllInsts)
      for (RInstGenData& split : i->SplitIGENs) {
        split.CCModulatorArray.clear();
        split.numIMODS = 0;
      }
    for (const auto& p : stripped.AllPresets)
      for (RPresetLayersData& layer : p->Layers) {
        layer.CCModulatorArray.clear();
        layer.numPMods = 0;
      }
    ASSERT_EQ(Save(stripped, Path("stripped.sf2")), wrWritten);
    double seconds = 0;
    const double db = SongDifferenceDb(Path("stripped.sf2"), Path("roundtrip.sf2"), original, seconds);
    EXPECT_LT(db, -90.0);
    const double withModulators = SongDifferenceDb(file, Path("roundtrip.sf2"), original, seconds);
    std::printf("%s: FluidSynth, %.0f s of every preset: round trip against the original without modulators %.1f dB, "
                "against the original %.1f dB\n",
                name, seconds, db, withModulators);
#endif
    fs::remove_all(Path("wav"));
  }
}

TEST_F(RealBankFiles, PresetsAsFilesOfFluidR3Gs)
{
  const std::string file = std::string(BankFolder) + "FluidR3_GS.sf2";
  if (!fs::exists(file))
    GTEST_SKIP() << file << " is not installed";
  TSf2Riff bank(file, false);
  ASSERT_EQ(bank.AllPresets.size(), 33u);
  std::vector<size_t> all(bank.AllPresets.size());
  std::iota(all.begin(), all.end(), size_t{0});

  // The worker reads a frozen copy; the bank itself could be used meanwhile.
  const fs::path out = Folder / "presets";
  fs::create_directories(out);
  std::unique_ptr<TSf2Riff> frozen = FrozenCopy(bank);
  std::vector<std::string> progress;
  TPresetFilesResult result;
  std::thread worker([&] {
    result = SavePresetsAsFiles(*frozen, all, out.string(),
                                [&](const TPresetFileReport& step) { progress.push_back(PresetFilesProgressText(step)); });
  });
  worker.join();
  EXPECT_EQ(result.Saved, 33);
  EXPECT_EQ(result.Failed, 0);
  EXPECT_EQ(PresetFilesDoneText(result), "Done processing - saved 33 preset(s)");
  ASSERT_EQ(progress.size(), 33u);
  EXPECT_EQ(progress.back(), "Processing 33");
  size_t files = 0;
  for (const auto& p : bank.AllPresets) {
    const std::string name = PresetFilePath(out.string(), *p);
    SCOPED_TRACE(name);
    ASSERT_TRUE(fs::exists(name));
    ++files;
#ifdef ZELTO_HAVE_FLUIDSYNTH
    TFluidBank fluid(name);
    EXPECT_GE(fluid.Font, 0);
    EXPECT_EQ(fluid.Presets(), 1);
    EXPECT_TRUE(fluid.Errors.empty()) << fluid.Errors.front();
#endif
  }
  EXPECT_EQ(files, std::distance(fs::directory_iterator(out), fs::directory_iterator()));
  EXPECT_TRUE(fs::exists(out / "001-120-Gtr. Cut Noise.sf2"));

  // The folder stops taking files halfway: the rest fail and are counted, none as saved. (Permissions
  // do not stop root: there a file takes the folder's place.)
  const fs::path late = Folder / "late";
  fs::create_directories(late);
  result = SavePresetsAsFiles(*frozen, all, late.string(), [&](const TPresetFileReport& step) {
    if (step.Saved == 16 && step.Code == wrWritten) {
      if (::geteuid() != 0) {
        ::chmod(late.c_str(), 0555);
      } else {
        fs::rename(late, Folder / "late-full");
        std::FILE* f = std::fopen(late.c_str(), "w");
        std::fclose(f);
      }
    }
  });
  EXPECT_EQ(result.Saved, 16);
  EXPECT_EQ(result.Failed, 17);
  EXPECT_EQ(PresetFilesDoneText(result), "Done processing - saved 16 preset(s); 17 preset(s) could not be saved");
  ::chmod(late.c_str(), 0755);
}
