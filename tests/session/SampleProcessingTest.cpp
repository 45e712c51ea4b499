// The Sample page's processing tools as the session runs them: the stereo-link tools through
// "Audio Samples", and "Change all samples" (cancelled half-way, and on a real bank that FluidSynth
// then plays at the same pitch).
#include "SessionFixture.h"
#include "AssignAudio.h"
#include "WaveEditor.h"

#include <cmath>
#include <filesystem>
#include <map>

#ifdef ZELTO_HAVE_FLUIDSYNTH
#include <fluidsynth.h>
#endif

namespace zelto::test {
namespace {

std::vector<int16_t> Tone(size_t n, double period)
{
  std::vector<int16_t> points(n);
  for (size_t i = 0; i < n; ++i)
    points[i] = static_cast<int16_t>(std::lround(8000 * std::sin(2 * M_PI * static_cast<double>(i) / period)));
  return points;
}

// Samples by name and rate; an instrument plays each of them.
Sf2Builder NamedBank(const std::vector<std::pair<std::string, uint32_t>>& samples, std::vector<TBGen> firstSplitGens = {})
{
  Sf2Builder b;
  TBInstrument inst{"All", {}};
  for (size_t i = 0; i < samples.size(); ++i) {
    TBSample s;
    s.Name = samples[i].first;
    s.Rate = samples[i].second;
    s.Start = b.AddPoints(Tone(3000, 50));
    s.End = s.Start + 3000;
    s.StartLoop = s.Start + 1000;
    s.EndLoop = s.Start + 2000;
    b.Samples.push_back(s);
    std::vector<TBGen> gens = i == 0 ? firstSplitGens : std::vector<TBGen>{};
    gens.push_back({53, static_cast<uint16_t>(i)});
    inst.Zones.push_back({gens, {}});
  }
  b.Instruments.push_back(inst);
  b.Presets.push_back({"All", 0, 0, {{{{41, 0}}, {}}}});
  return b;
}

class SampleProcessingTest : public SessionTest {
protected:
  std::unique_ptr<TWaveEditor> Open(const Sf2Builder& b, const std::string& shown)
  {
    EXPECT_TRUE(S->OpenSoundFont(Scratch.Write("bank" + std::to_string(++FOpened) + ".sf2", b), false, false, false));
    auto editor = std::make_unique<TWaveEditor>(*S);
    ShowIn(*editor, shown);
    return editor;
  }
  RSampleData Named(const std::string& name)
  {
    for (const auto& s : S->CurrentDoc()->AllSamples)
      if (s && s->SName.str() == name)
        return s.get();
    return nullptr;
  }
  void ShowIn(TWaveEditor& editor, const std::string& name)
  {
    S->GotoSample(nullptr, Named(name), false, true);
    EXPECT_TRUE(editor.ShowSampleData(Named(name)));
  }
  int FOpened = 0;
};

TEST_F(SampleProcessingTest, LinkToolsFindChooseAndRemoveThePartnerWithUndo)
{
  auto e = Open(NamedBank({{"PianoL", 44100}, {"Cello", 44100}, {"PianoR", 44100}, {"Bass", 44100}}), "PianoL");
  RSampleData pianoL = Named("PianoL"), pianoR = Named("PianoR"), bass = Named("Bass");

  // "Find": the name gives the partner; both become a pair, and undo takes it back.
  ASSERT_TRUE(e->FindLink());
  EXPECT_EQ(e->LinkStatus(), "*New link*");
  EXPECT_EQ(pianoL->SampleLink, pianoR);
  EXPECT_EQ(pianoL->SampleType, leftSample);
  EXPECT_EQ(pianoR->SampleType, rightSample);
  EXPECT_EQ(e->Partner(), pianoR) << "the page shows the new pair";
  // Undo puts back the sample records of the state: they are looked up again, as the page does.
  S->Undo();
  pianoL = Named("PianoL"), pianoR = Named("PianoR"), bass = Named("Bass");
  EXPECT_EQ(pianoL->SampleLink, nullptr);
  EXPECT_EQ(pianoL->SampleType, monoSample);

  // "Remove or change link": the list sorted by name, the sample itself preselected; "Find link"
  // proposes the partner without linking; OK with another sample links the two.
  ShowIn(*e, "PianoL");
  TAssignAudioRequest seen;
  int proposed = -1;
  bool linkedByProposal = true;
  Ui.AssignAudio = [&](TAssignAudioRequest& r) {
    seen = r;
    proposed = r.FindLink(r.Preselected);
    linkedByProposal = pianoL->SampleLink != nullptr;
    r.Selected = 0;  // "Bass"
    return r.Close(true);
  };
  ASSERT_TRUE(e->ChangeLink());
  EXPECT_EQ(seen.Names, (std::vector<std::string>{"Bass", "Cello", "PianoL", "PianoR"}));
  EXPECT_EQ(seen.Preselected, 2);
  EXPECT_EQ(seen.Prompt, LinkPrompt);
  EXPECT_TRUE(seen.LinkButtonsVisible);
  EXPECT_FALSE(seen.BadLinkVisible);
  EXPECT_EQ(proposed, 3) << "PianoR";
  EXPECT_FALSE(linkedByProposal);
  EXPECT_EQ(pianoL->SampleLink, bass);
  EXPECT_EQ(bass->SampleLink, pianoL);
  EXPECT_EQ(pianoL->SampleType, rightSample) << "a mono sample linked to a mono one becomes right";
  EXPECT_EQ(bass->SampleType, leftSample);
  EXPECT_EQ(e->Partner(), bass);

  // Linking a left sample to another: the new partner takes the opposite side, the old one is freed.
  Ui.AssignAudio = [&](TAssignAudioRequest& r) {
    EXPECT_EQ(r.Preselected, 0) << "the current partner is preselected";
    r.Selected = 3;  // "PianoR"
    return r.Close(true);
  };
  ASSERT_TRUE(e->ChangeLink());
  EXPECT_EQ(pianoL->SampleLink, pianoR);
  EXPECT_EQ(pianoR->SampleType, leftSample) << "a right sample's new partner is left";
  EXPECT_EQ(bass->SampleLink, nullptr);
  EXPECT_EQ(bass->SampleType, monoSample);

  // "Remove link": both mono; Cancel and an unchanged choice change nothing.
  Ui.AssignAudio = [](TAssignAudioRequest&) { return aaRemoveLink; };
  ASSERT_TRUE(e->ChangeLink());
  EXPECT_EQ(pianoL->SampleLink, nullptr);
  EXPECT_EQ(pianoR->SampleLink, nullptr);
  EXPECT_EQ(pianoL->SampleType, monoSample);
  EXPECT_EQ(pianoR->SampleType, monoSample);
  S->Undo();
  pianoL = Named("PianoL"), pianoR = Named("PianoR");
  EXPECT_EQ(pianoL->SampleLink, pianoR);
  ShowIn(*e, "PianoL");
  Ui.AssignAudio = [](TAssignAudioRequest& r) { return r.Close(true); };
  EXPECT_FALSE(e->ChangeLink());

  // "Find" for a sample whose name pairs with none: the message, then the dialog with its notice.
  ShowIn(*e, "Cello");
  bool notice = false;
  Ui.AssignAudio = [&](TAssignAudioRequest& r) {
    notice = r.BadLinkVisible;
    return aaCancel;
  };
  Ui.Shown.clear();
  EXPECT_FALSE(e->FindLink());
  EXPECT_EQ(Ui.Texts(), std::vector<std::string>{"Could not find the linked sample!"});
  EXPECT_TRUE(notice);
  EXPECT_EQ(e->LinkStatus(), "????");
  // "Find link" in the dialog for such a sample says so.
  TAssignAudioRequest request = MakeAssignAudioRequest(*S->CurrentDoc(), Named("Cello"));
  Ui.Shown.clear();
  EXPECT_EQ(request.FindLink(request.Preselected), -1);
  EXPECT_EQ(Ui.Texts(), std::vector<std::string>{NoSuitableSample});
}

TEST_F(SampleProcessingTest, ChangeAllSamplesKeepsPairsTogetherWhenCancelledAndScalesSplitOffsets)
{
  // A pair at 22050 Hz with a mono sample between them at 32000 Hz; the mono sample's split moves
  // its loop start 100 frames on.
  Sf2Builder b = NamedBank({{"StrL", 22050}, {"Flute", 32000}, {"StrR", 22050}});
  b.Samples[0].Type = leftSample;
  b.Samples[0].Link = 2;
  b.Samples[2].Type = rightSample;
  b.Samples[2].Link = 0;
  b.Instruments[0].Zones[1].Gens.insert(b.Instruments[0].Zones[1].Gens.begin(), TBGen{2, 100});
  auto e = Open(b, "StrL");
  RSampleData left = Named("StrL"), flute = Named("Flute"), right = Named("StrR");
  e->TargetRate = 44100;

  // Cancelled after the first sample: its partner was changed with it.
  Ui.CancelProgressAt = 1;
  EXPECT_EQ(e->ChangeAllSampleRates(), -1);
  EXPECT_EQ(left->SampleRate, 44100u);
  EXPECT_EQ(right->SampleRate, 44100u);
  EXPECT_EQ(left->NumSamples, right->NumSamples);
  EXPECT_EQ(flute->SampleRate, 32000u);
  EXPECT_EQ(left->Startloop, 2000u);
  S->Undo();
  EXPECT_EQ(left->SampleRate, 22050u);
  EXPECT_EQ(right->SampleRate, 22050u);
  EXPECT_EQ(left->NumSamples, 3000u);

  // The whole run: "%d of %d samples", every rate the target, loops and the split's offset scaled.
  Ui.CancelProgressAt = -1;
  Ui.ProgressLabels.clear();
  e->Reshow();
  EXPECT_EQ(e->ChangeAllSampleRates(), 3);
  EXPECT_EQ(Ui.ProgressLabels, (std::vector<std::string>{"1 of 3 samples", "2 of 3 samples", "3 of 3 samples"}));
  const double g = 44100.0 / 32000;
  EXPECT_EQ(flute->SampleRate, 44100u);
  EXPECT_EQ(flute->Startloop, static_cast<uint32_t>(std::lround(1000 * g)));
  const RInstGenData& split = S->CurrentDoc()->AllInsts[0]->SplitIGENs[2];
  uint16_t offset = 0;
  ASSERT_TRUE(split.GetIGEN(2, offset));
  EXPECT_EQ(static_cast<int16_t>(offset), std::lround(1100 * g) - std::lround(1000 * g));
  EXPECT_EQ(e->Sample()->SampleRate, 44100u) << "the page shows the sample as it is now";
  S->Undo();
  EXPECT_EQ(flute->SampleRate, 32000u);
  ASSERT_TRUE(S->CurrentDoc()->AllInsts[0]->SplitIGENs[2].GetIGEN(2, offset));
  EXPECT_EQ(offset, 100);
}

#ifdef ZELTO_HAVE_FLUIDSYNTH
// A note held for three seconds through FluidSynth, left channel; empty when the bank does not
// load (FluidSynth's errors are collected).
std::vector<float> FluidNote(const std::string& bank, int bankNumber, int program, int key, std::string& errors)
{
  static std::string* sink = nullptr;
  sink = &errors;
  fluid_set_log_function(
      FLUID_ERR, [](int, const char* message, void*) { *sink += std::string(message) + "\n"; }, nullptr);
  fluid_set_log_function(FLUID_WARN, nullptr, nullptr);
  fluid_settings_t* settings = new_fluid_settings();
  fluid_settings_setnum(settings, "synth.sample-rate", 44100);
  fluid_settings_setint(settings, "synth.reverb.active", 0);
  fluid_settings_setint(settings, "synth.chorus.active", 0);
  fluid_synth_t* synth = new_fluid_synth(settings);
  std::vector<float> left, right;
  const int id = fluid_synth_sfload(synth, bank.c_str(), 1);
  if (id != FLUID_FAILED && fluid_synth_program_select(synth, 0, id, bankNumber, program) == FLUID_OK) {
    left.resize(3 * 44100);
    right.resize(left.size());
    fluid_synth_noteon(synth, 0, key, 100);
    fluid_synth_write_float(synth, static_cast<int>(left.size()), left.data(), 0, 1, right.data(), 0, 1);
  }
  delete_fluid_synth(synth);
  delete_fluid_settings(settings);
  fluid_set_log_function(FLUID_ERR, nullptr, nullptr);
  return left;
}

// The lag near `expected` at which the held note repeats best over its last second (parabolic
// peak of the normalised autocorrelation), and how alike the repeats are.
double RepeatLag(const std::vector<float>& out, double expected, double& likeness)
{
  const size_t from = out.size() - 44100, n = 44100 - static_cast<size_t>(expected * 1.02) - 2;
  auto corr = [&](int lag) {
    double xy = 0, xx = 0, yy = 0;
    for (size_t i = from - static_cast<size_t>(lag); i < from - static_cast<size_t>(lag) + n; ++i) {
      xy += out[i] * out[i + static_cast<size_t>(lag)];
      xx += out[i] * out[i];
      yy += out[i + static_cast<size_t>(lag)] * out[i + static_cast<size_t>(lag)];
    }
    return xx > 0 && yy > 0 ? xy / std::sqrt(xx * yy) : 0.0;
  };
  int best = static_cast<int>(expected);
  double bestValue = -2;
  for (int lag = static_cast<int>(expected * 0.98); lag <= static_cast<int>(expected * 1.02); ++lag)
    if (const double c = corr(lag); c > bestValue) {
      bestValue = c;
      best = lag;
    }
  likeness = bestValue;
  const double a = corr(best - 1), c = corr(best + 1);
  const double denominator = a - 2 * bestValue + c;
  return best + (denominator != 0 ? 0.5 * (a - c) / denominator : 0.0);
}
#endif

TEST_F(SampleProcessingTest, ChangeAllSamplesOnARealBankKeepsPairsPitchAndLoops)
{
  const char* gs = "/usr/share/sounds/sf2/FluidR3_GS.sf2";
  if (!std::filesystem::exists(gs))
    GTEST_SKIP() << "FluidR3_GS.sf2 is not installed";
  const std::string copy = Scratch.Path("gs.sf2");
  std::filesystem::copy_file(gs, copy);
  ASSERT_TRUE(S->OpenSoundFont(copy, false, false, false));
  TSf2Riff& bank = *S->CurrentDoc();
  struct TBefore {
    uint32_t Rate, Frames, Startloop, Endloop;
  };
  std::map<std::string, TBefore> before;
  for (const auto& s : bank.AllSamples)
    before[s->SName.str()] = {s->SampleRate, s->NumSamples, s->Startloop, s->Endloop};
  ASSERT_EQ(bank.AllSamples.size(), 48u);
  RSampleData siren = Named("Siren");
  ASSERT_TRUE(siren);
  TWaveEditor e(*S);
  S->GotoSample(nullptr, siren, false, true);
  ASSERT_TRUE(e.ShowSampleData(siren));
  e.TargetRate = 44100;
  const auto started = std::chrono::steady_clock::now();
  const auto differing = std::count_if(before.begin(), before.end(), [](const auto& b) { return b.second.Rate != 44100; });
  EXPECT_EQ(e.ChangeAllSampleRates(), differing);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  int pairs = 0;
  for (const auto& s : bank.AllSamples) {
    SCOPED_TRACE(s->SName.str());
    EXPECT_EQ(s->SampleRate, 44100u);
    const TBefore& was = before[s->SName.str()];
    const double g = 44100.0 / was.Rate;
    EXPECT_NEAR(s->NumSamples, (was.Frames - 1) * g + 1, 6);
    EXPECT_EQ(s->Endloop, std::min<uint32_t>(static_cast<uint32_t>(std::lround(was.Endloop * g)), s->NumSamples));
    // The bank's stereo pairs are known by their names ("Thunder(L)", "Thunder(R)"); its links
    // point at sample 0.
    const std::string name = s->SName.str();
    if (name.size() > 3 && name.compare(name.size() - 3, 3, "(L)") == 0) {
      RSampleData p = Named(name.substr(0, name.size() - 3) + "(R)");
      if (!p)
        continue;
      ++pairs;
      EXPECT_EQ(p->SampleRate, s->SampleRate);
      if (before[p->SName.str()].Frames == was.Frames) {
        EXPECT_EQ(p->NumSamples, s->NumSamples);
      }
      if (before[p->SName.str()].Startloop == was.Startloop && before[p->SName.str()].Endloop == was.Endloop) {
        EXPECT_EQ(p->Startloop, s->Startloop);
        EXPECT_EQ(p->Endloop, s->Endloop);
      }
    }
  }
  EXPECT_GT(pairs, 0);
  std::printf("[ figures ] 48 samples to 44100 Hz in %.2f s, %d stereo pairs\n", seconds, pairs);
  Ui.Answers = {mrNo};  // no backup
  ASSERT_TRUE(S->Save());

#ifdef ZELTO_HAVE_FLUIDSYNTH
  // "Siren" (bank 5, program 125) holds a 22050 Hz sample looping 7781..15723, panned hard left and
  // right with no detuning: the held note repeats every loop length, in output frames, before and
  // after; the ratio of the two is the change of pitch.
  std::string errorsBefore, errorsAfter;
  const std::vector<float> old = FluidNote(gs, 5, 125, 60, errorsBefore);
  const std::vector<float> now = FluidNote(copy, 5, 125, 60, errorsAfter);
  ASSERT_FALSE(now.empty()) << errorsAfter;
  EXPECT_EQ(errorsAfter, "");
  ASSERT_FALSE(old.empty());
  const double expected = (15723 - 7781) * 44100.0 / 22050;
  double likeWas = 0, likeNow = 0;
  const double lagWas = RepeatLag(old, expected, likeWas), lagNow = RepeatLag(now, expected, likeNow);
  const double cents = 1200 * std::log2(lagWas / lagNow);
  std::printf("[ figures ] held note repeats every %.2f frames before, %.2f after: %.3f cents; likeness %.4f / %.4f\n",
              lagWas, lagNow, cents, likeWas, likeNow);
  EXPECT_LT(std::fabs(cents), 1.0);
  EXPECT_GT(likeNow, 0.95) << "the note loops";
#endif
}

}  // namespace
}  // namespace zelto::test
