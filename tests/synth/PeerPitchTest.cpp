// Pitch against FluidSynth: the same notes of a real bank rendered by both, measured with the same
// spectral peak estimate, agree within one cent. Skips without the bank.
#include "OfflineRenderer.h"
#include "SignalAnalysis.h"
#include "Sf2Riff.h"
#include "UserInterface.h"

#include <fluidsynth.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

using namespace zelto;
using namespace zelto::test;

namespace {

const char* const FluidBank = "/usr/share/sounds/sf2/FluidR3_GM.sf2";
constexpr double Rate = 44100;
// The analysed window: after the attack, while the note still sounds (drum notes are short).
struct TWindow {
  int Start, Length;
};
constexpr TWindow Sustained{11025, 16384};  // 0.25 s .. 0.62 s
constexpr TWindow Struck{1024, 8192};       // 0.02 s .. 0.21 s

#if defined(ZELTO_SANITIZED)
constexpr int KeyStep = 12;  // the sanitizer build samples the range
#else
constexpr int KeyStep = 1;
#endif

std::vector<double> ZeltoNote(RPresetData preset, int key, TWindow w)
{
  TOfflineRenderer r(static_cast<uint32_t>(Rate), 1024);
  std::vector<double> out;
  if (!r.NoteOn(preset, key, 100))
    return out;
  while (static_cast<int>(out.size()) < w.Start + w.Length) {
    r.RenderBlock(1024, nullptr);
    for (int i = 0; i < 1024; ++i)
      out.push_back(static_cast<double>(r.MixLeft()[i]) + r.MixRight()[i]);
  }
  return {out.begin() + w.Start, out.begin() + w.Start + w.Length};
}

class TFluid {
public:
  TFluid()
  {
    fluid_set_log_function(FLUID_WARN, nullptr, nullptr);
    fluid_set_log_function(FLUID_INFO, nullptr, nullptr);
    Settings = new_fluid_settings();
    fluid_settings_setnum(Settings, "synth.sample-rate", Rate);
    fluid_settings_setint(Settings, "synth.reverb.active", 0);
    fluid_settings_setint(Settings, "synth.chorus.active", 0);
    fluid_settings_setint(Settings, "synth.dynamic-sample-loading", 1);
    Synth = new_fluid_synth(Settings);
    Font = fluid_synth_sfload(Synth, FluidBank, 0);
  }
  ~TFluid()
  {
    delete_fluid_synth(Synth);
    delete_fluid_settings(Settings);
  }
  std::vector<double> Note(int bank, int program, int key, TWindow w)
  {
    // Silence from the note before: all sounds off, then one block so the voices are freed.
    fluid_synth_all_sounds_off(Synth, -1);
    float scratch[2][64];
    for (int i = 0; i < 8 && fluid_synth_get_active_voice_count(Synth) > 0; ++i)
      fluid_synth_write_float(Synth, 64, scratch[0], 0, 1, scratch[1], 0, 1);
    EXPECT_EQ(fluid_synth_get_active_voice_count(Synth), 0);
    fluid_synth_program_select(Synth, 0, Font, bank, program);
    fluid_synth_noteon(Synth, 0, key, 100);
    const int total = w.Start + w.Length;
    std::vector<float> l(static_cast<size_t>(total)), r(static_cast<size_t>(total));
    fluid_synth_write_float(Synth, total, l.data(), 0, 1, r.data(), 0, 1);
    fluid_synth_noteoff(Synth, 0, key);
    std::vector<double> out(static_cast<size_t>(w.Length));
    for (int i = 0; i < w.Length; ++i)
      out[static_cast<size_t>(i)] = static_cast<double>(l[static_cast<size_t>(w.Start + i)]) + r[static_cast<size_t>(w.Start + i)];
    return out;
  }
  fluid_settings_t* Settings;
  fluid_synth_t* Synth;
  int Font;
};

}  // namespace

TEST(PeerPitch, NotesMatchFluidSynthWithinOneCent)
{
  if (!std::filesystem::exists(FluidBank))
    GTEST_SKIP() << FluidBank << " is not installed";
  TSilentInterface quiet;
  TUserInterface* previous = SetUserInterface(&quiet);
  auto bank = std::make_unique<TSf2Riff>(FluidBank, false);
  SetUserInterface(previous);
  ASSERT_NE(bank->FileType, ftFailed);
  TFluid fluid;
  ASSERT_NE(fluid.Font, FLUID_FAILED);

  struct TCase {
    const char* Name;
    int Bank, Program, FirstKey, LastKey;
    TWindow Window;
  };
  const TCase cases[] = {{"piano", 0, 0, 36, 96, Sustained},
                         {"flute", 0, 73, 36, 96, Sustained},
                         {"strings", 0, 48, 36, 96, Sustained},
                         {"cowbell (drum kit)", 128, 0, 56, 56, Struck}};
  double worst = 0;
  for (const TCase& c : cases) {
    RPresetData preset = nullptr;
    ASSERT_TRUE(bank->FindPreset(c.Bank, c.Program, preset)) << c.Name;
    double worstOfCase = 0;
    int notes = 0;
    for (int key = c.FirstKey; key <= c.LastKey; key += KeyStep) {
      SCOPED_TRACE(std::string(c.Name) + " key " + std::to_string(key));
      const std::vector<double> ours = ZeltoNote(preset, key, c.Window);
      const std::vector<double> theirs = fluid.Note(c.Bank, c.Program, key, c.Window);
      ASSERT_EQ(ours.size(), theirs.size());
      // The strongest partial of FluidSynth's render, then the same partial in ours.
      const double reference = PeakHz(theirs, Rate, 25, 8000);
      const double measured = PeakHz(ours, Rate, reference * 0.97, reference * 1.03);
      const double cents = Cents(measured, reference);
      worstOfCase = std::max(worstOfCase, std::fabs(cents));
      ++notes;
      EXPECT_LT(std::fabs(cents), 1.0) << "FluidSynth " << reference << " Hz, ours " << measured << " Hz";
    }
    std::printf("%-20s %d:%-3d keys %d..%d (%d notes): largest difference %.3f cents\n", c.Name, c.Bank, c.Program,
                c.FirstKey, c.LastKey, notes, worstOfCase);
    worst = std::max(worst, worstOfCase);
  }
  RecordProperty("WorstCents", std::to_string(worst));
  std::printf("largest pitch difference to FluidSynth: %.3f cents\n", worst);
}
