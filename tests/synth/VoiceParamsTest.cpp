// Voices at note start: which zones sound, how their generators resolve and convert, key release.
#include "GenCatalogue.h"
#include "NoteEngine.h"
#include "SynthFixtures.h"
#include "VoiceParams.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using namespace zelto;
using namespace zelto::test;

namespace {

// A note of the bank's first preset with its voices built (nullptr voice when none sounds).
struct TStarted {
  // The bank is held here for the whole test, next to the engine that built the note from it.
  std::unique_ptr<TSf2Riff> Bank;
  std::unique_ptr<TNoteEngine> Engine = std::make_unique<TNoteEngine>();
  PTrackDataRec Note = nullptr;
  int Count = 0;
  // The first voice of the note, or nullptr when no note was made or no zone gave it a voice.
  WNoteWaveRec* Voice() const { return Note && Note->WTRz.Count ? Note->WTRz.Items[0] : nullptr; }
};

// Loads the fixture's bank, starts the key on a fresh engine and builds the voices of every zone
// that sounds. Count is what CreateWave returned, so 0 means nothing sounds. MakeVolumes runs last
// because it needs the built voices: GainAndPan checks WVolumeL, which it derives from the voice's
// pan and attenuation.
TStarted Start(const TOneZoneBank& fixture, int key = 60, int velocity = 127, const RZoneSelector* selector = nullptr)
{
  TStarted s;
  s.Bank = fixture.Load();
  s.Note = s.Engine->NewNote(key, velocity, 0);
  // Passing true builds the voices; false only counts them (see
  // CountOnlyLeavesTheNoteWithoutVoices). A null selector plays every zone of the given preset.
  s.Count = s.Engine->CreateWave(s.Note, FirstPreset(*s.Bank), true, selector);
  TNoteEngine::MakeVolumes(s.Note);
  return s;
}

}  // namespace

TEST(CreateWave, KeyZeroMatchesRangesAsKeyOne)
{
  struct TCase {
    uint8_t Lo, Hi;
    int Expected;
  };
  // Key 0 is matched as key 1: a range of 1..1 takes it, 0..0 does not, and 0..127 does.
  for (const TCase& c : {TCase{1, 1, 1}, TCase{0, 0, 0}, TCase{0, 127, 1}}) {
    SCOPED_TRACE(testing::Message() << "split range " << int(c.Lo) << ".." << int(c.Hi));
    TOneZoneBank b;
    // Generator 43 is the SoundFont key range; this also drops the default sample mode, so these
    // zones do not loop.
    b.SplitGens = {{43, Range(c.Lo, c.Hi)}};
    EXPECT_EQ(Start(b, 0).Count, c.Expected);
  }
}

TEST(CreateWave, CountOnlyLeavesTheNoteWithoutVoices)
{
  TOneZoneBank b;
  auto bank = b.Load();
  TNoteEngine engine;
  PTrackDataRec note = engine.NewNote(60, 100, 0);
  // The count of sounding zones comes back as 1, yet no voice is built and the engine holds none.
  EXPECT_EQ(engine.CreateWave(note, FirstPreset(*bank), false, nullptr), 1);
  EXPECT_EQ(note->WTRz.Count, 0);
  EXPECT_EQ(engine.VoiceCount(), 0);
}

TEST(CreateWave, NothingSoundsWithoutAUsableZone)
{
  {
    SCOPED_TRACE("a sample rate of 0");
    TOneZoneBank b;
    b.SampleRate = 0;
    EXPECT_EQ(Start(b).Count, 0);
  }
  {
    SCOPED_TRACE("velocity outside the layer's range");
    TOneZoneBank b;
    // Generator 44 is the velocity range, with inclusive bounds: 99 falls outside 100..127 and 100
    // falls inside.
    b.LayerGens = {{44, Range(100, 127)}};
    EXPECT_EQ(Start(b, 60, 99).Count, 0);
    EXPECT_EQ(Start(b, 60, 100).Count, 1);
  }
  {
    SCOPED_TRACE("a preset with only its global layer");
    TOneZoneBank b;
    auto bank = b.Load();
    // The fixture's preset has a global layer and then the layer with the instrument, so keeping
    // one layer leaves only the global one.
    bank->AllPresets[0]->Layers.resize(1);
    TNoteEngine engine;
    PTrackDataRec note = engine.NewNote(60, 100, 0);
    EXPECT_EQ(engine.CreateWave(note, FirstPreset(*bank), true, nullptr), 0);
  }
}

TEST(CreateWave, LoopWindowStaysInsideTheSample)
{
  struct TCase {
    const char* Name;
    uint32_t LoopStart, LoopEnd;
    std::vector<TBGen> Offsets;
    int SLoop, ELoop, LoopType;
  };
  // Each case names the sample's loop, the loop offsets (2 start, 3 end, 50 coarse end) and the
  // window the voice ends up with. WELoop comes out one below the loop end, so 900 gives 899. A
  // coarse end offset of 1 moves the end 32768 points, and a start moved past the end both fall
  // back to the sample's own loop. A loop from 500 to 501 cannot be used, so the note plays once.
  const TCase cases[] = {
      {"loop end 5 beyond the end moves back", 900, 1000, {{3, 5}}, 893, 992, 1},
      {"whole-sample loop pushed beyond the end starts at 0", 0, 1000, {{3, 10}}, 0, 987, 1},
      {"loop end far beyond: the sample's own loop", 100, 900, {{50, 1}}, 100, 899, 1},
      {"start after end: the sample's own loop", 100, 900, {{2, 900}}, 100, 899, 1},
      {"no usable loop at all: plays once", 500, 501, {}, 0, 0, 0},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TOneZoneBank b;
    b.Points = SinePoints(1000, 50);
    b.LoopStart = c.LoopStart;
    b.LoopEnd = c.LoopEnd;
    b.SplitGens = c.Offsets;
    // Appended after the offsets so every case loops.
    b.SplitGens.push_back({54, 1});
    TStarted s = Start(b);
    ASSERT_NE(s.Voice(), nullptr);
    const WNoteWaveRec& v = *s.Voice();
    EXPECT_EQ(v.WLoopType, c.LoopType);
    // Loop points are compared only when the voice loops.
    if (c.LoopType) {
      EXPECT_EQ(v.WSLoop, c.SLoop);
      EXPECT_EQ(v.WELoop, c.ELoop);
      EXPECT_LT(v.WELoop, static_cast<int>(v.WaveLength));
    }
    // Playing fast through many loop passes reads only inside the sample (the sanitizer build checks).
    TOfflineRenderer r;
    r.SetInterpolation(ipBetter);
    // Key 127 is 67 semitones above the root key 60, so the renderer runs through the loop at its
    // fastest. This note is started from the same bank on a separate renderer, not from the voice
    // built above.
    ASSERT_TRUE(r.NoteOn(FirstPreset(*s.Bank), 127, 127));
    for (int i = 0; i < 20; ++i)
      r.RenderBlock(1024, nullptr);
  }
}

TEST(CreateWave, LoopOffsetsAreNotTakenFromTheGlobalSplit)
{
  TOneZoneBank b;
  // The global split offsets the loop start by +50 and the loop end by -50. The voice still gets
  // the sample's own 100..1899, while the start offset of 10 is taken.
  b.GlobalSplitGens = {{2, 50}, {3, Amount(-50)}, {0, 10}};
  TStarted s = Start(b);
  ASSERT_NE(s.Voice(), nullptr);
  EXPECT_EQ(s.Voice()->WSLoop, 100);
  EXPECT_EQ(s.Voice()->WELoop, 1899);
  // Wf counts 32768 per sample point.
  EXPECT_EQ(s.Voice()->Wf, 10 * 32768) << "the start offset is inherited";
}

TEST(CreateWave, StartAndEndOffsets)
{
  struct TCase {
    const char* Name;
    std::vector<TBGen> Gens;
    int64_t Wf;
    uint32_t Size;
  };
  // Start offsets 0 and 4 (the coarse one counts 32768 points) give Wf; end offsets 1 give WSize.
  // For example, coarse 1 plus fine -31768 starts 1000 points in. A start within the last 100 of
  // the 2000 points, an end beyond the sample and an end that leaves 10 points are all ignored.
  const TCase cases[] = {
      {"start 500", {{0, 500}}, 500 * 32768LL, 2000},
      {"start within the last 100 points is ignored", {{0, 1950}}, 0, 2000},
      {"coarse start", {{4, 1}, {0, Amount(-31768)}}, 1000 * 32768LL, 2000},
      {"end 500 earlier", {{1, Amount(-500)}}, 0, 1500},
      {"an end beyond the sample is ignored", {{1, 100}}, 0, 2000},
      {"an end leaving 10 points or fewer is ignored", {{1, Amount(-1990)}}, 0, 2000},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TOneZoneBank b;
    b.SplitGens = c.Gens;  // not looping
    TStarted s = Start(b);
    ASSERT_NE(s.Voice(), nullptr);
    EXPECT_EQ(s.Voice()->Wf, c.Wf);
    EXPECT_EQ(s.Voice()->WSize, c.Size);
  }
}

TEST(CreateWave, PitchFactorFromKeyRootTuningAndRates)
{
  struct TCase {
    const char* Name;
    int Key;
    uint32_t Rate;
    int8_t Correction;
    std::vector<TBGen> Split, Layer;
    double Factor;
  };
  // Each factor is traced from its inputs. Key 53 lies 7 semitones below root 60. A correction of
  // +10 and a fine tune (52) of -30 make -20 cents. Coarse tune (51) on the split and the layer
  // add to 5 semitones. A scale tuning (56) of 50 at 12 keys above the root gives 600 cents. An
  // overriding root (58) of 48 puts key 60 an octave up. Key 72 on a 22050 Hz sample plays at 1.0.
  const TCase cases[] = {
      {"root key at the sample's rate", 60, 44100, 0, {}, {}, 1.0},
      {"an octave up at half the rate", 72, 22050, 0, {}, {}, 1.0},
      {"a fifth down", 53, 44100, 0, {}, {}, std::exp2(-7 / 12.0)},
      {"correction and fine tune", 60, 44100, 10, {{52, Amount(-30)}}, {}, std::exp2(-20 / 1200.0)},
      {"coarse tune of split and layer add", 60, 44100, 0, {{51, 2}}, {{51, 3}}, std::exp2(5 / 12.0)},
      {"scale tuning 50: half a semitone per key", 72, 44100, 0, {{56, 50}}, {}, std::exp2(6 / 12.0)},
      {"overriding root key", 60, 44100, 0, {{58, 48}}, {}, 2.0},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TOneZoneBank b;
    b.SampleRate = c.Rate;
    b.Correction = c.Correction;
    b.SplitGens = c.Split;
    b.LayerGens = c.Layer;
    TStarted s = Start(b, c.Key);
    ASSERT_NE(s.Voice(), nullptr);
    EXPECT_NEAR(s.Voice()->WShiftFactor0, c.Factor, 1e-9);
    // The same factor in fixed point with 15 fraction bits, rounded, so 1.0 is 32768.
    EXPECT_EQ(s.Voice()->WcShiftFactor, static_cast<uint32_t>(std::lround(32768 * c.Factor)));
  }
}

TEST(CreateWave, GainAndPan)
{
  struct TCase {
    const char* Name;
    std::vector<TBGen> Split, Layer, GlobalLayer;
    float Gain, Left;
  };
  // The gain is 10^(-attenuation / 500), so 1440 gives 10^-2.88, and -960 is held at -250, giving
  // 10^0.5. The layer's 200 adds to the split's 100, making 300, while the global layer's 400
  // counts only where the layer has none. Left is 0.5 - pan / 1000, so pan 250 gives 0.25, and 400
  // + 400 is limited to 500, giving 0.
  const TCase cases[] = {
      {"attenuation -960 plays as -250", {{48, Amount(-960)}}, {}, {}, std::pow(10.0f, 0.5f), 0.5f},
      {"attenuation 1440", {{48, 1440}}, {}, {}, std::pow(10.0f, -2.88f), 0.5f},
      {"layer adds to split, global layer under the layer", {{48, 100}}, {{48, 200}}, {{48, 400}},
       std::pow(10.0f, -0.6f), 0.5f},
      {"global layer when the layer has none", {}, {}, {{48, 400}}, std::pow(10.0f, -0.8f), 0.5f},
      {"pan hard left", {{17, Amount(-500)}}, {}, {}, 1, 1},
      {"pan a quarter right", {{17, 250}}, {}, {}, 1, 0.25f},
      {"pan is limited", {{17, 400}}, {{17, 400}}, {}, 1, 0},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TOneZoneBank b;
    b.SplitGens = c.Split;
    b.LayerGens = c.Layer;
    b.GlobalLayerGens = c.GlobalLayer;
    TStarted s = Start(b);
    const WNoteWaveRec* v = s.Voice();
    ASSERT_NE(v, nullptr);
    EXPECT_NEAR(v->WAttenuation0, c.Gain, c.Gain * 1e-5);
    EXPECT_FLOAT_EQ(v->WLpan, c.Left);
    EXPECT_FLOAT_EQ(v->WRpan, 1 - c.Left);
    EXPECT_FLOAT_EQ(v->WVolumeL, c.Left * v->WAttenuation);
  }
}

TEST(CreateWave, EnvelopeTimesInSamples)
{
  // The decay curve's zero point; every step that runs on the curve is this index divided by a
  // sample count.
  const int zero = SynthTables().DecayZeroIndex;
  struct TCase {
    const char* Name;
    std::vector<TBGen> Gens;
    int Key;
    std::function<void(const TEnvelope&, const TModEnvelope&)> Check;
  };
  // At 44100 Hz the 1 ms attack is 44 samples. Hold is stored as an end time, so with no hold it
  // equals Attack. The default release is 0.01 s × 1.4 × 44100 = 617.4 samples, stepped linearly.
  const TCase cases[] = {
      {"defaults: no delay, 1 ms linear attack, 10 ms release over 1.4 times", {}, 60,
       [](const TEnvelope& e, const TModEnvelope&) {
         EXPECT_EQ(e.Delay, 0u);
         EXPECT_EQ(e.Attack, 44u);
         EXPECT_LT(e.AttackStep, 0);
         EXPECT_EQ(e.Hold, e.Attack);
         EXPECT_EQ(e.Release, 617u);
         EXPECT_FLOAT_EQ(e.ReleaseStepS, 1 / 617.4f);
         EXPECT_EQ(e.Sustain, 1.0f);
       }},
      {"delay of exactly one second", {{33, 0}}, 60,
       [](const TEnvelope& e, const TModEnvelope&) { EXPECT_EQ(e.Delay, 44100u); }},
      {"attack 0.1 s uses the curve, 20 ms is linear", {{34, Amount(Tc(0.1))}, {26, Amount(Tc(0.02))}}, 60,
       [](const TEnvelope& e, const TModEnvelope& m) {
         const double f = 44100 * std::exp2(Tc(0.1) / 1200.0);
         EXPECT_EQ(e.Attack, static_cast<uint32_t>(std::lround(f)));
         EXPECT_NEAR(e.AttackStep, SynthTables().AttackTopIndex / f, 1e-9);
         EXPECT_EQ(m.Attack, 882u);
         EXPECT_NEAR(m.AttackStepS, 1 / 882.0f, 1e-6);
       }},
      {"hold scaled by key", {{35, 0}, {39, 100}}, 72,
       [](const TEnvelope& e, const TModEnvelope&) { EXPECT_EQ(e.Hold - e.Attack, 22050u); }},
      {"decay longer than 40 s is 40 s", {{36, 8000}}, 60,
       [zero](const TEnvelope& e, const TModEnvelope&) { EXPECT_DOUBLE_EQ(e.DecayStep, zero / (44100.0 * 40)); }},
      {"sustain 60 dB", {{37, 600}}, 60,
       [](const TEnvelope& e, const TModEnvelope&) { EXPECT_FLOAT_EQ(e.Sustain, 0.001f); }},
      {"release 0.5 s runs on the curve", {{38, Amount(Tc(0.5))}}, 60,
       [zero](const TEnvelope& e, const TModEnvelope&) {
         EXPECT_EQ(e.Release, 22050u);
         EXPECT_EQ(e.ReleaseStepS, 0);
         EXPECT_NEAR(e.ReleaseStep, zero / 22050.0, 1e-6);
       }},
      {"mod envelope sustain and decay", {{29, 250}, {28, 0}}, 60,
       [](const TEnvelope&, const TModEnvelope& m) {
         EXPECT_FLOAT_EQ(m.Sustain, 0.75f);
         EXPECT_FLOAT_EQ(m.DecayDec, 1 / 44100.0f);
       }},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TOneZoneBank b;
    b.SplitGens = c.Gens;
    TStarted s = Start(b, c.Key);
    ASSERT_NE(s.Voice(), nullptr);
    c.Check(s.Voice()->WVolEnv, s.Voice()->WModEnv);
  }
}

TEST(CreateWave, LfosDepthsAndFilter)
{
  TOneZoneBank b;
  // Vibrato LFO at 0 timecents (8.176 Hz), mod LFO an octave lower (4.088 Hz), vibrato delayed 0.5
  // s, 30 cents of vibrato, -60 cB of tremolo, cutoff 5000 and a resonance of 100 cB.
  b.SplitGens = {{24, 0}, {22, Amount(-1200)}, {23, Amount(Tc(0.5))}, {6, 30}, {13, Amount(-60)},
                 {8, 5000}, {9, 100}};
  TStarted s = Start(b);
  ASSERT_NE(s.Voice(), nullptr);
  const WNoteWaveRec& v = *s.Voice();
  // Each LFO factor is its frequency × 65536 × 2000 / 44100, rounded.
  EXPECT_EQ(v.WVibLFOfactor, static_cast<uint32_t>(std::lround(8.176 * 65536 * 2000 / 44100)));
  EXPECT_EQ(v.WModLFOfactor, static_cast<uint32_t>(std::lround(4.088 * 65536 * 2000 / 44100)));
  EXPECT_EQ(v.WdelayVibLFO, 22050u);
  EXPECT_EQ(v.WdelayModLFO, 0u);
  EXPECT_EQ(v.WVibLFOToPitch, 30);
  EXPECT_EQ(v.WModLFOToVolume, -60);
  EXPECT_EQ(v.WFilterFc, 5000);
  EXPECT_EQ(v.WlpFilterQ, 100);
  EXPECT_TRUE(v.WlpFilter.defined);
  // A resonance of 100 cB is 10 dB, and the filter's gain is lowered by half of that.
  EXPECT_FLOAT_EQ(v.WlpFilter.gain, static_cast<float>(std::pow(10.0, -5 / 20.0))) << "half the 10 dB resonance";
  auto tables = FilterTablesFor(44100);
  // The row is the resonance in dB, the column is the cutoff less FilterFcMin.
  EXPECT_EQ(v.WlpFilter.c, tables->FilterCTab[10][5000 - FilterFcMin]);
  EXPECT_EQ(v.WlpFilter.r, tables->FilterRTab[10][5000 - FilterFcMin]);

  TOneZoneBank high;
  high.SplitGens = {{8, 13450}};
  const TStarted h = Start(high);
  const WNoteWaveRec* hv = h.Voice();
  ASSERT_NE(hv, nullptr);
  EXPECT_FALSE(hv->WlpFilter.defined) << "a cutoff from 13400 up starts with the filter off";
}

TEST(CreateWave, SelectorChoosesOneLayerWithOrWithoutTheGlobalLayer)
{
  TOneZoneBank b;
  b.GlobalLayerGens = {{48, 200}};
  auto bank = b.Load();
  // A second layer, an octave higher.
  RPresetDataObj& preset = *bank->AllPresets[0];
  // Layer 2 is a copy of the sounding layer, tuned up 12 semitones; layer 0 is the global layer
  // with 200 cB of attenuation.
  preset.Layers.push_back(preset.Layers[1]);
  preset.Layers[2].pgens[51].Set(12);
  struct TCase {
    int Layer;
    bool UseGlobal;
    int Voices;
    float Gain;
  };
  // Layer -1 sounds both layers, and the last voice is always layer 2, hence the factor of 2.0.
  // Its gain is 10^(-200/500) when the global layer's attenuation applies, and 1 when it does not.
  for (const TCase& c : {TCase{-1, false, 2, std::pow(10.0f, -0.4f)}, TCase{2, true, 1, std::pow(10.0f, -0.4f)},
                         TCase{2, false, 1, 1.0f}}) {
    SCOPED_TRACE(testing::Message() << "layer " << c.Layer << (c.UseGlobal ? " with" : " without") << " global");
    TNoteEngine engine;
    PTrackDataRec note = engine.NewNote(60, 127, 0);
    RZoneSelector sel;
    sel.Preset = &preset;
    sel.Layer = c.Layer;
    sel.UseGlobal = c.UseGlobal;
    // No preset argument: the selector names what to play.
    ASSERT_EQ(engine.CreateWave(note, nullptr, true, &sel), c.Voices);
    const WNoteWaveRec& last = *note->WTRz.Items[static_cast<size_t>(c.Voices - 1)];
    EXPECT_NEAR(last.WAttenuation0, c.Gain, 1e-5);
    EXPECT_NEAR(last.WShiftFactor0, 2.0, 1e-9);
  }
  {
    SCOPED_TRACE("instrument mode, one split");
    TNoteEngine engine;
    PTrackDataRec note = engine.NewNote(60, 127, 0);
    RZoneSelector sel;
    sel.Inst = bank->AllInsts[0].get();
    // Split 1 is the sounding split; split 0 is the global one.
    sel.Split = 1;
    ASSERT_EQ(engine.CreateWave(note, nullptr, true, &sel), 1);
    const WNoteWaveRec* v = note->WTRz.Items[0];
    ASSERT_NE(v, nullptr);
    EXPECT_FLOAT_EQ(v->WAttenuation0, 1.0f) << "no preset generators in instrument mode";
  }
}

TEST(CreateWave, VelocityGeneratorAndExclusiveClassAreTakenIntoTheNote)
{
  TOneZoneBank b;
  // Generator 47 replaces the key's velocity with 64; generator 57 sets exclusive class 3.
  b.SplitGens = {{47, 64}, {57, 3}};
  TStarted s = Start(b, 60, 127);
  ASSERT_NE(s.Voice(), nullptr);
  EXPECT_EQ(s.Note->Vel, 64);
  EXPECT_EQ(s.Note->WExclusiveClass, 3);
  // The default velocity curve followed the replaced velocity.
  EXPECT_NEAR(s.Voice()->WAttenuation0, std::pow(10.0, -GetModulatorValue(5, 960, 64 / 127.0f) / 200.0), 1e-6);
}

TEST(KeyRelease, PedalKeepsTheVoiceAsItIsUntilItLetsGo)
{
  TOneZoneBank b;
  // A 0.2 s attack is long enough to be still rising after the first 1024 frames.
  b.SplitGens = {{54, 1}, {34, Amount(Tc(0.2))}};  // a slow attack on the curve
  auto bank = b.Load();
  TOfflineRenderer r;
  TNoteEngine& e = r.Engine();
  e.Channels[0].HoldPedal = true;
  ASSERT_TRUE(r.NoteOn(FirstPreset(*bank), 60, 127));
  r.RenderBlock(1024, nullptr);
  PTrackDataRec note = e.Note(0);
  const float level = note->WTRz.Items[0]->WVolEnv.Envelope;
  // With the pedal down the note goes to KEY_HOLD rather than into release.
  e.TurnKeyOff(note, true);
  EXPECT_EQ(note->WKeyState, KEY_HOLD);
  r.RenderBlock(1024, nullptr);
  EXPECT_GT(note->WTRz.Items[0]->WVolEnv.Envelope, level) << "the attack goes on under the pedal";
  e.Channels[0].HoldPedal = false;
  // After the pedal lets go, the same call moves the note to KEY_UP, and a repeat leaves it there.
  e.TurnKeyOff(note, false);
  EXPECT_EQ(note->WKeyState, KEY_UP);
  e.TurnKeyOff(note, false);
  EXPECT_EQ(note->WKeyState, KEY_UP) << "never out of KEY_UP";
}

TEST(KeyRelease, QuickShutShortensLongReleasesAndReleasedBeforeRenderingStartsFromFullLevel)
{
  TOneZoneBank b;
  // Generator 38 sets a 5 s release, far longer than the quick shut's.
  b.SplitGens = {{54, 1}, {38, Amount(Tc(5))}};
  auto bank = b.Load();
  TNoteEngine e;
  PTrackDataRec note = e.NewNote(60, 127, 0);
  ASSERT_EQ(e.CreateWave(note, FirstPreset(*bank), true, nullptr), 1);
  // Released before any block is rendered, the envelope is still at full level.
  e.TurnKeyOff(note, false);
  EXPECT_EQ(note->WTRz.Items[0]->WVolEnv.Envelope, 1.0f);
  e.ShutKeyOff(note, true);
  EXPECT_EQ(note->WKeyState, KEY_CUT);
  // The quick shut cuts the 5 s release to 8820 samples (0.2 s at 44100) on the curve.
  EXPECT_EQ(note->WTRz.Items[0]->WVolEnv.Release, 8820u);
  EXPECT_NEAR(note->WTRz.Items[0]->WVolEnv.ReleaseStep, SynthTables().DecayZeroIndex / 8820.0, 1e-9);
  e.FreeNote(note);
}

TEST(KeyRelease, FilterNrpnValuesSetCutoffAndResonance)
{
  TOneZoneBank b;
  b.SplitGens = {{54, 1}, {8, 9000}};
  TStarted s = Start(b);
  const WNoteWaveRec* v = s.Voice();
  ASSERT_NE(v, nullptr);
  s.Engine->Channels[0].NrpnCutoff = 64;
  s.Engine->CalcFilterFc1(s.Note);
  // NRPN cutoff 64 is taken as 104.93 × e^(0.033577 × 64) Hz, turned into cents above 8.176 Hz and
  // rounded.
  const int cutoff = static_cast<int>(std::lround(1200 * std::log2(104.93 * std::exp(0.033577 * 64) / 8.176)));
  EXPECT_EQ(v->WFilterFc, cutoff);
  EXPECT_TRUE(v->WlpFilter.defined);
  s.Engine->Channels[0].NrpnResonance = 100;
  s.Engine->CalcFilterFq1(s.Note);
  // Resonance 100 gives a Q between these two bounds, interpolated by the cutoff's frequency over
  // 20000 Hz.
  const double lo = 1.906 * 100 + 44.28, hi = (0.00631 * 100 + 0.719) * 100 - 3.605;
  EXPECT_EQ(v->WlpFilterQ, std::lround(lo + (hi - lo) * 8.176 * std::exp2(cutoff / 1200.0) / 20000));
  s.Engine->Channels[0].NrpnCutoff = 255;
  s.Engine->CalcFilterFc1(s.Note);
  EXPECT_FALSE(v->WlpFilter.defined) << "an unset cutoff opens the filter";
}

// The grids store amounts beyond a generator's limits as typed: the synthesizer plays them as the
// limit, and never reads a table with them.
TEST(CreateWave, AmountsBeyondTheCatalogueLimitsPlayAsTheLimits)
{
  struct TCase {
    TGenNumber Gen;
    int Beyond, Limit;
  };
  // Each generator is set once beyond its limit and once at the limit; both must render alike.
  const TCase cases[] = {
      {genPan, 800, 500},                    {genScaleTuning, 5000, 1200},     {genScaleTuning, -100, 0},
      {genOverridingRootKey, 200, 127},      {genInitialFilterQ, 2000, 960},   {genInitialFilterFc, 20000, 13508},
      {genInitialFilterFc, 100, 1500},       {genAttackVolEnv, 20000, 8000},   {genSustainVolEnv, 3000, 1440},
      {genCoarseTune, 500, 120},             {genFreqVibLFO, 9000, 4500},      {genVibLfoToPitch, 5000, 1200},
      {genModEnvToFilterFc, 20000, 7200},    {genKeynumToVolEnvDecay, 5000, 1200}, {genVelocity, 300, 127},
      {genExclusiveClass, 300, 127},         {genSustainModEnv, 2000, 1000},   {genReverbEffectsSend, 5000, 1000},
  };
  auto render = [](const TCase& c, int amount, int& exclusiveClass, int& velocity) {
    TOneZoneBank b;
    b.Points = SinePoints(4000, 37.3);
    b.LoopEnd = 3900;
    // Vibrato, a mod-envelope sweep and a filter give the pitch and filter generators something to
    // act on.
    b.SplitGens = {{54, 1}, {genVibLfoToPitch, 30}, {genModEnvToFilterFc, Amount(-2000)}, {genInitialFilterFc, 9000}};
    std::unique_ptr<TSf2Riff> bank = b.Load();
    // Set in the model, as the grid stores it: the reader never sees it.
    bank->AllInsts[0]->SplitIGENs[1].igens[c.Gen].Set(static_cast<uint16_t>(static_cast<int16_t>(amount)));
    TNoteEngine engine;
    PTrackDataRec note = engine.NewNote(72, 100, 0);
    // A separate engine builds the note only to read the exclusive class and velocity it took; the
    // render below starts the note afresh.
    engine.CreateWave(note, FirstPreset(*bank), true, nullptr);
    exclusiveClass = note->WExclusiveClass;
    velocity = note->Vel;
    TOfflineRenderer r;
    std::vector<float> out;
    if (!r.NoteOn(FirstPreset(*bank), 72, 100))
      return out;
    for (int i = 0; i < 12; ++i) {
      r.RenderBlock(1024, nullptr);
      // Left then right of each block, so any difference in either channel shows.
      out.insert(out.end(), r.MixLeft(), r.MixLeft() + 1024);
      out.insert(out.end(), r.MixRight(), r.MixRight() + 1024);
    }
    return out;
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "generator " << c.Gen << " at " << c.Beyond);
    int classBeyond = 0, classLimit = 0, velBeyond = 0, velLimit = 0;
    const std::vector<float> beyond = render(c, c.Beyond, classBeyond, velBeyond);
    const std::vector<float> limit = render(c, c.Limit, classLimit, velLimit);
    // If both renders failed, two empty outputs would compare equal and hide it.
    ASSERT_FALSE(limit.empty());
    EXPECT_EQ(beyond, limit);
    EXPECT_EQ(classBeyond, classLimit);
    EXPECT_EQ(velBeyond, velLimit);
  }
}
