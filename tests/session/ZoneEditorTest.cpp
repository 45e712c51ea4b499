// The zone parameter editor without its window: the number rules as tables, then the editor on a
// small bank (Apply per group as one undo state, the default kept against the global split, ranges
// on both channels, loop modes, copy and paste, reassigning) and the attack FluidSynth hears.
#include "ZoneFixture.h"

#include "EditOps.h"
#include "GenText.h"
#include "UndoStates.h"
#include "sample/AssignAudio.h"
#include "zones/SplitsView.h"
#include "zones/ZoneEditor.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#ifdef ZELTO_HAVE_FLUIDSYNTH
#include <fluidsynth.h>
#endif

using namespace zelto;
using namespace zelto::test;

namespace {

// Clicks one arrow n times from a value, collecting every value passed.
std::vector<int> Clicks(int gen, int from, int direction, int n, bool fine = true)
{
  std::vector<int> out;
  for (int i = 0; i < n; ++i)
    out.push_back(from = StepSpin(gen, from, direction, fine));
  return out;
}

}  // namespace

TEST(ZoneValueRules, SpinStepsFollowTheMagnitudeAndTheFineRule)
{
  // A time from its default upwards: 1000 above 10000, 100 down to 500, 50 down to 100, then 10.
  EXPECT_EQ(Clicks(genAttackVolEnv, -12000, +1, 3), (std::vector<int>{-11000, -10000, -9900}));
  EXPECT_EQ(Clicks(genAttackVolEnv, -600, +1, 3), (std::vector<int>{-500, -450, -400}));
  EXPECT_EQ(Clicks(genAttackVolEnv, -150, +1, 4), (std::vector<int>{-100, -90, -80, -70}));
  // Attenuation from 0: one by one up to 11, then by ten.
  EXPECT_EQ(Clicks(genInitialAttenuation, 0, +1, 14),
            (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 21, 31, 41}));
  struct Case {
    int Gen, Value, Direction;
    bool Fine;
    int Expected;
  } cases[] = {
      {genCoarseTune, -3, -1, true, -4},          // tuning steps fine near zero
      {genCoarseTune, 11, +1, true, 21},
      {genPan, 5, +1, true, 15},                  // pan is not among the fine ones
      {14, 0, +1, false, 10},                     // the DLS spins never step fine
      {14, 0, +1, true, 1},
      {genAttackVolEnv, 8000, +1, true, 8000},     // held at the catalogue maximum
      {genInitialAttenuation, -960, -1, true, -960},  // and at the minimum
  };
  for (const Case& c : cases)
    EXPECT_EQ(StepSpin(c.Gen, c.Value, c.Direction, c.Fine), c.Expected) << c.Gen << " from " << c.Value;
}

TEST(ZoneValueRules, FilterHertzAndCentsAndLoopModes)
{
  EXPECT_EQ(FilterAmountToHz(13508), 20005);
  EXPECT_EQ(FilterAmountToHz(20000), 20005) << "out of limits counts as the default";
  EXPECT_EQ(FilterAmountToHz(1500), 19);
  struct HzCase {
    double Hz;
    int Amount;
  } hz[] = {{25000, 13508}, {19.9, 13508}, {20000, 13508}, {1000, 8321}, {440, 6900}, {20, 1549}};
  for (const HzCase& c : hz)
    EXPECT_EQ(FilterHzToAmount(c.Hz), c.Amount) << c.Hz;
  // The three states and "Continue after release"; loading maps any non-zero mode to "Loop on".
  struct LoopCase {
    TLoopChoice Choice;
    int Mode;
  } loops[] = {{{lsOff, false}, 0}, {{lsOn, false}, 1}, {{lsOff, true}, 2}, {{lsOn, true}, 3}, {{lsUndefined, false}, -1}};
  for (const LoopCase& c : loops)
    EXPECT_EQ(LoopModeAmount(c.Choice), c.Mode);
  EXPECT_EQ(LoopChoiceOf(false, 0), (TLoopChoice{lsUndefined, false}));
  EXPECT_EQ(LoopChoiceOf(true, 3), (TLoopChoice{lsOn, true}));
  EXPECT_EQ(LoopChoiceOf(true, 1), (TLoopChoice{lsOn, false}));
  EXPECT_EQ(LoopChoiceOf(true, 0), (TLoopChoice{lsOff, false}));
}

TEST(ZoneValueRules, EnvelopeDrawingIsPlainPixels)
{
  // 1 s attack, 0.5 s hold... as timecents: 0, -1200 (0.5 s); decay 1 s to half level; release 1 s.
  const TEnvelopeDrawing d = DrawEnvelope({-12000, 0, -1200, 0, 500, 0}, 403, 103);
  // T = 0.001 + 1 + 0.5 + 0.5 + 1 = 3.001; sustain shown 0.6 s; axis to round(4.1) = 4 s; 100.75 px/s.
  EXPECT_EQ(d.TMax, 4);
  EXPECT_EQ(d.SustainText, "0.60 sec");
  EXPECT_EQ(d.TMaxText, "4.00");
  ASSERT_EQ(d.Segments.size(), 8u);
  EXPECT_EQ(d.Segments[0], (TEnvSegment{0, 53, 403, 53, ecWhite, esDashed}));  // the sustain height
  EXPECT_EQ(d.Segments[2], (TEnvSegment{0, 103, 101, 3, ecBlue, esSolid}));    // attack
  EXPECT_EQ(d.Segments[3], (TEnvSegment{101, 3, 151, 3, ecGreen, esSolid}));   // hold
  EXPECT_EQ(d.Segments[4].X2, 151 + 50);                                       // half the decay
  EXPECT_EQ(d.Segments[7].Color, ecRed);
  EXPECT_EQ(d.Segments[7].X2 - d.Segments[7].X1, 101);
  // A sustain amount above 1000 counts as full depth: no sustain time shown.
  EXPECT_EQ(DrawEnvelope({-12000, -12000, -12000, -12000, 1440, -12000}, 100, 50).SustainText, "0.00 sec");
}

namespace {

// An instrument of splits with these roots and key ranges (-1: none), samples made on the fly.
struct TSplitSpec {
  int Root;
  int Lo = -1, Hi = -1;
};
struct TTestInstrument {
  std::vector<std::unique_ptr<RSampleData0bj>> Samples;
  RInstDataObj Inst;
  explicit TTestInstrument(const std::vector<TSplitSpec>& splits)
  {
    Inst.SplitIGENs.resize(1);
    for (const TSplitSpec& s : splits) {
      Samples.push_back(std::make_unique<RSampleData0bj>());
      Samples.back()->OriginalKey = static_cast<uint8_t>(s.Root);
      RInstGenData z;
      z.iSampleData = Samples.back().get();
      if (s.Lo >= 0)
        z.igens[genKeyRange].SetRange(static_cast<uint8_t>(s.Lo), static_cast<uint8_t>(s.Hi));
      Inst.SplitIGENs.push_back(z);
    }
  }
};

}  // namespace

TEST(ZoneValueRules, SuggestKeyRangeFromTheNeighbours)
{
  struct Case {
    std::vector<TSplitSpec> Splits;
    int Split, Lo, Hi;
  } cases[] = {
      {{{60}, {48}, {72}}, 1, 54, 65},                   // halfway to the neighbours' roots
      {{{60}}, 1, 0, 64},                                // alone: the bottom, and four keys up
      {{{125}}, 1, 0, 127},                              // four keys up, at most 127
      {{{60}, {48, 0, 55}, {72, 70, 127}}, 1, 56, 69},   // next to the neighbours' ranges
      {{{60}, {40, 0, 70}}, 1, 50, 64},                  // a range over the root counts by its root
  };
  for (const Case& c : cases) {
    TTestInstrument t(c.Splits);
    const TKeySpan k = SuggestKeyRange(&t.Inst, c.Split);
    EXPECT_EQ(k.Lo, c.Lo) << c.Splits.size() << " splits, root " << c.Splits[0].Root;
    EXPECT_EQ(k.Hi, c.Hi) << c.Splits.size() << " splits, root " << c.Splits[0].Root;
  }
  // The stereo partner is no neighbour.
  TTestInstrument pair({{60}, {48}, {72}});
  pair.Samples[0]->SampleLink = pair.Samples[1].get();
  EXPECT_EQ(PartnerSplit(&pair.Inst, 1), 2);
  EXPECT_EQ(SuggestKeyRange(&pair.Inst, 1).Lo, 0);
  // Without a sample nothing is suggested.
  pair.Inst.SplitIGENs[1].iSampleData = nullptr;
  EXPECT_EQ(SuggestKeyRange(&pair.Inst, 1).Hi, 127);
}

class ZoneEditorTest : public ZoneTest {
protected:
  void SetUp() override
  {
    OpenZoneBank();
    Click(InstNode("Keys"));
    Editor = std::make_unique<TZoneEditor>(*S);
  }
  size_t UndoCount() const { return S->CurrentDoc()->UndoStates.size(); }
  const sfInstGenListX& Slot(int split, int gen) const
  {
    return Keys()->SplitIGENs[static_cast<size_t>(split)].igens[static_cast<size_t>(gen)];
  }
  std::unique_ptr<TZoneEditor> Editor;
};

TEST_F(ZoneEditorTest, ApplyWritesTheChangedValuesOfOneGroupAsOneUndoState)
{
  Editor->UpdateParameters(2);
  EXPECT_EQ(Editor->ValueText(genPan), GenToStr(genPan, 500));
  EXPECT_TRUE(Editor->ValueText(genAttackVolEnv).empty()) << "defaults show empty";
  EXPECT_FALSE(Editor->ApplyEnabled(zgVolEnv));
  Editor->SetPending(genAttackVolEnv, -2400);
  Editor->Step(genReleaseVolEnv, +1);
  EXPECT_TRUE(Editor->ApplyEnabled(zgVolEnv));
  EXPECT_FALSE(Editor->ApplyEnabled(zgAttenPan));
  const size_t before = UndoCount();
  ASSERT_TRUE(Editor->Apply(zgVolEnv));
  EXPECT_EQ(UndoCount(), before + 1);
  EXPECT_FALSE(Editor->ApplyEnabled(zgVolEnv));
  EXPECT_EQ(Slot(2, genAttackVolEnv).shAmount(), -2400);
  EXPECT_EQ(Slot(2, genReleaseVolEnv).shAmount(), -11000);
  // Untouched values of the group stay inherited: the global split's values are not overridden.
  EXPECT_FALSE(Slot(2, genDelayVolEnv).defined);
  EXPECT_FALSE(Slot(2, genInitialAttenuation).defined);
  // The splits grid shows the new value.
  const TZoneGrid grid = S->SplitsView().Grid();
  const int row = SplitRow(genAttackVolEnv);
  EXPECT_EQ(grid.Texts[static_cast<size_t>(row * grid.Columns + 2 + 2)], GenToStr(genAttackVolEnv, -2400));
  // Applying the same again changes nothing and takes no state.
  EXPECT_FALSE(Editor->Apply(zgVolEnv));
  EXPECT_EQ(UndoCount(), before + 1);
  S->Undo();
  EXPECT_FALSE(Slot(2, genAttackVolEnv).defined);
}

TEST_F(ZoneEditorTest, TheDefaultIsKeptExplicitWhereTheGlobalSplitDefinesTheValue)
{
  // The global split of "Keys" sets attenuation 3 dB: a split set back to 0 dB must keep its 0.
  Editor->UpdateParameters(1);
  Editor->SetPending(genInitialAttenuation, 50);
  ASSERT_TRUE(Editor->Apply(zgAttenPan));
  Editor->SetPending(genInitialAttenuation, 0);
  Editor->CenterPan();  // pan -50 % to the default; the global split has no pan
  ASSERT_TRUE(Editor->Apply(zgAttenPan));
  EXPECT_TRUE(Slot(1, genInitialAttenuation).defined);
  EXPECT_EQ(Slot(1, genInitialAttenuation).shAmount(), 0);
  EXPECT_FALSE(Slot(1, genPan).defined) << "without a global value the default is removed";
  // In the global split itself the default is simply removed.
  Editor->UpdateParameters(0);
  Editor->SetPending(genInitialAttenuation, 0);
  ASSERT_TRUE(Editor->Apply(zgAttenPan));
  EXPECT_FALSE(Slot(0, genInitialAttenuation).defined);
}

TEST_F(ZoneEditorTest, FilterAndLoopGroups)
{
  Editor->UpdateParameters(3);
  EXPECT_EQ(Editor->FilterHz(), 20000);
  Editor->SetFilterHz(25000);  // out of range: the default, which the split already plays
  Editor->SetFilterQ(6.5);
  ASSERT_TRUE(Editor->Apply(zgFilter));
  EXPECT_EQ(Editor->FilterHz(), 20005);
  EXPECT_FALSE(Slot(3, genInitialFilterFc).defined);
  EXPECT_EQ(Slot(3, genInitialFilterQ).shAmount(), 65);
  Editor->SetFilterHz(1000);
  ASSERT_TRUE(Editor->Apply(zgFilter));
  EXPECT_EQ(Slot(3, genInitialFilterFc).shAmount(), 8321);
  Editor->UpdateParameters(3);
  EXPECT_EQ(Editor->FilterHz(), 1000);
  // "Continue after release" with "Loop off" is mode 2; the third state removes the mode.
  Editor->UpdateParameters(3);
  EXPECT_EQ(Editor->Loop().State, lsUndefined);
  Editor->SetLoop({lsOff, true});
  ASSERT_TRUE(Editor->Apply(zgLoop));
  EXPECT_EQ(Slot(3, genSampleModes).shAmount(), 2);
  Editor->SetLoop({lsUndefined, false});
  ASSERT_TRUE(Editor->Apply(zgLoop));
  EXPECT_FALSE(Slot(3, genSampleModes).defined);
}

TEST_F(ZoneEditorTest, KeyRangesGoToBothChannelsOfAStereoPair)
{
  // Splits 1 and 2 play PianoL and PianoR.
  Editor->UpdateParameters(1);
  const size_t before = UndoCount();
  ASSERT_TRUE(Editor->SetKeyLo(90));
  EXPECT_EQ(Editor->KeyHi(), 90) << "the pair stays in order";
  EXPECT_EQ(UndoCount(), before + 1);
  for (int split : {1, 2}) {
    EXPECT_EQ(Slot(split, genKeyRange).lo(), 90) << split;
    EXPECT_EQ(Slot(split, genKeyRange).hi(), 90) << split;
  }
  EXPECT_EQ(Slot(3, genKeyRange).lo(), 60) << "the mono split is left alone";
  ASSERT_TRUE(Editor->SetVelHi(100));
  EXPECT_EQ(Slot(2, genVelRange).wAmount(), 0 | (100 << 8));
  // The global split has no ranges to edit.
  Editor->UpdateParameters(0);
  EXPECT_FALSE(Editor->SetKeyLo(10));
}

TEST_F(ZoneEditorTest, EnvelopeCopyPastesPendingValuesToAnotherSplit)
{
  Editor->UpdateParameters(1);
  Editor->SetPending(genAttackVolEnv, -1200);
  Editor->SetPending(genSustainVolEnv, 250);
  Editor->CopyEnvelope(ekVolume);  // unapplied values are copied as shown
  ASSERT_TRUE(TZoneEditor::CanPaste(ekVolume));
  Editor->UpdateParameters(3);
  const size_t before = UndoCount();
  Editor->PasteEnvelope(ekVolume);
  EXPECT_EQ(UndoCount(), before) << "nothing is written before Apply";
  EXPECT_TRUE(Editor->ApplyEnabled(zgVolEnv));
  ASSERT_TRUE(Editor->Apply(zgVolEnv));
  EXPECT_EQ(Slot(3, genAttackVolEnv).shAmount(), -1200);
  EXPECT_EQ(Slot(3, genSustainVolEnv).shAmount(), 250);
  EXPECT_FALSE(Slot(1, genAttackVolEnv).defined);
  EXPECT_EQ(Editor->Drawing(ekVolume, 200, 60).Segments.size(), 8u);
}

TEST_F(ZoneEditorTest, ApplyToAllSamplesAndReassign)
{
  Editor->UpdateParameters(3);
  Editor->SetPending(genCoarseTune, 12);
  Editor->SetLoop({lsOn, false});
  const size_t before = UndoCount();
  ASSERT_TRUE(Editor->ApplyToAllSamples());
  EXPECT_EQ(UndoCount(), before + 1);
  for (int split : {1, 2, 3}) {
    EXPECT_EQ(Slot(split, genCoarseTune).shAmount(), 12) << split;
    EXPECT_EQ(Slot(split, genSampleModes).shAmount(), 1) << split;
  }
  EXPECT_FALSE(Slot(0, genCoarseTune).defined);
  EXPECT_FALSE(Editor->ApplyToAllEnabled());
  // Shown from a split without a loop mode, an untouched loop box takes no split's mode away.
  ASSERT_TRUE(S->EditValues(UndoEditSplit, [&](TSf2Riff&) { return DelIGENValue(Keys(), 2, genSampleModes); }));
  Editor->UpdateParameters(2);
  Editor->SetPending(genFineTune, 5);
  ASSERT_TRUE(Editor->ApplyToAllSamples());
  EXPECT_EQ(Slot(1, genSampleModes).shAmount(), 1);
  EXPECT_EQ(Slot(3, genFineTune).shAmount(), 5);
  // "Reassign": split 3 plays PianoL from now on.
  Ui.AssignAudio = [](TAssignAudioRequest& r) {
    for (size_t i = 0; i < r.Names.size(); ++i)
      if (r.Names[i] == "PianoL")
        r.Selected = static_cast<int>(i);
    return r.Close(true);
  };
  Editor->UpdateParameters(3);
  ASSERT_TRUE(Editor->Reassign());
  EXPECT_EQ(Keys()->SplitIGENs[3].iSampleData->SName.str(), "PianoL");
  EXPECT_EQ(Slot(3, genSampleID).wAmount(), 0);
  S->Undo();
  EXPECT_EQ(Keys()->SplitIGENs[3].iSampleData->SName.str(), "Bass");
}

#ifdef ZELTO_HAVE_FLUIDSYNTH
namespace {

// Left plus right of a note 60 at velocity 127 on the preset, one second.
std::vector<float> RenderNote(const std::string& bank, int bankNumber, int program)
{
  fluid_set_log_function(FLUID_WARN, nullptr, nullptr);
  fluid_settings_t* settings = new_fluid_settings();
  fluid_settings_setnum(settings, "synth.sample-rate", 44100);
  fluid_settings_setint(settings, "synth.reverb.active", 0);
  fluid_settings_setint(settings, "synth.chorus.active", 0);
  fluid_synth_t* synth = new_fluid_synth(settings);
  std::vector<float> left(44100), right(44100), sum;
  if (fluid_synth_sfload(synth, bank.c_str(), 1) != FLUID_FAILED) {
    fluid_synth_program_select(synth, 0, 1, static_cast<unsigned>(bankNumber), static_cast<unsigned>(program));
    fluid_synth_noteon(synth, 0, 60, 127);
    fluid_synth_write_float(synth, 44100, left.data(), 0, 1, right.data(), 0, 1);
    for (size_t i = 0; i < left.size(); ++i)
      sum.push_back(left[i] + right[i]);
  }
  delete_fluid_synth(synth);
  delete_fluid_settings(settings);
  return sum;
}

}  // namespace

TEST_F(SessionTest, AnAttackSetInTheEditorIsTheAttackFluidSynthPlays)
{
  const char* gs = "/usr/share/sounds/sf2/FluidR3_GS.sf2";
  if (!std::filesystem::exists(gs))
    GTEST_SKIP() << "FluidR3_GS.sf2 is not installed";
  const std::string path = Scratch.Path("gs.sf2"), before = gs;
  std::filesystem::copy_file(gs, path);
  ASSERT_TRUE(S->OpenSoundFont(path, false, false, false));
  // The first preset of one instrument with a looped split on key 60: a sound that lasts.
  const auto plays60 = [](const RInstGenData& z) {
    uint16_t keys = 0, vels = 0;
    z.GetIGEN(genKeyRange, keys);
    z.GetIGEN(genVelRange, vels);
    return (keys & 0xFF) <= 60 && (keys >> 8) >= 60 && (vels >> 8) >= 127;
  };
  RPresetData preset = nullptr;
  for (const auto& n : S->Slot(0).ProgNode->Children) {
    const RPresetData p = n->Prst;
    if (preset || !p || p->numLayers() != 2 || !p->Layers[1].instData)
      continue;
    const RInstData i = p->Layers[1].instData;
    for (int s = 1; s < i->numSplits(); ++s) {
      uint16_t mode = 0;
      if (plays60(i->SplitIGENs[static_cast<size_t>(s)]) &&
          i->SplitIGENs[static_cast<size_t>(s)].GetIGEN(genSampleModes, mode, &i->SplitIGENs[0]) && (mode & 1))
        preset = p;
    }
  }
  ASSERT_NE(preset, nullptr);
  RInstData inst = preset->Layers[1].instData;
  TTreeData* node = nullptr;
  for (const auto& child : S->Slot(0).InstNode->Children)
    if (child->Inst == inst)
      node = child.get();
  ASSERT_NE(node, nullptr);
  Click(node);
  TZoneEditor editor(*S);
  // Half a second on every split that plays key 60 at full velocity.
  const int attack = -1200;
  int applied = 0;
  for (int s = 1; s < inst->numSplits(); ++s) {
    if (!plays60(inst->SplitIGENs[static_cast<size_t>(s)]))
      continue;
    const size_t states = S->CurrentDoc()->UndoStates.size();
    editor.UpdateParameters(s);
    editor.SetPending(genAttackVolEnv, attack);
    ASSERT_TRUE(editor.Apply(zgVolEnv));
    EXPECT_EQ(S->CurrentDoc()->UndoStates.size(), states + 1);
    ++applied;
  }
  ASSERT_GT(applied, 0);
  // Saving reads the bank again: the preset's record is gone afterwards.
  const int bankNumber = preset->Bank, program = preset->Preset;
  const std::string name = preset->PresetName.str();
  Ui.Answers = {mrNo};  // "Create backup of original file?"
  ASSERT_TRUE(S->Save());
  const std::vector<float> a = RenderNote(before, bankNumber, program), b = RenderNote(path, bankNumber, program);
  ASSERT_EQ(a.size(), b.size());
  ASSERT_FALSE(a.empty());
  // The same waveform under two envelopes: the ratio of 1 ms windows is the new attack's ramp.
  const size_t w = 44;
  std::vector<double> sa, sb, ratio;
  for (size_t i = 0; i + w <= a.size(); i += w) {
    sa.push_back(0), sb.push_back(0);
    for (size_t j = i; j < i + w; ++j)
      sa.back() += std::fabs(a[j]), sb.back() += std::fabs(b[j]);
  }
  const double loudest = *std::max_element(sa.begin(), sa.end());
  for (size_t k = 0; k < sa.size(); ++k)
    ratio.push_back(sa[k] > 0.01 * loudest ? sb[k] / sa[k] : 0.0);  // near silence says nothing
  const auto crossing = [&](double level) {
    for (size_t k = 1; k < ratio.size(); ++k)
      if (ratio[k] >= level) {
        const double f = (level - ratio[k - 1]) / (ratio[k] - ratio[k - 1]);
        return (static_cast<double>(k - 1) + f + 0.5) * w / 44.1;  // ms
      }
    return -1.0;
  };
  // The slope from half to 90 %, past the bank's own (shorter) attack.
  const double t50 = crossing(0.5), t90 = crossing(0.9);
  ASSERT_GT(t50, 0);
  ASSERT_GT(t90, t50);
  const double rise = (t90 - t50) / 0.4;
  const double expected = 1000.0 * std::pow(2.0, attack / 1200.0);
  std::printf("%s: attack set %.1f ms, FluidSynth's rise %.2f ms (50%% at %.2f ms, 90%% at %.2f ms)\n",
              name.c_str(), expected, rise, t50, t90);
  EXPECT_NEAR(rise, expected, 2.0);
}
#endif
