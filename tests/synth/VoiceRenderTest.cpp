// Rendered voices: levels, envelope times, loops, interpolation, filter, and results that do not
// depend on the block length.
#include "NoteEngine.h"
#include "SignalAnalysis.h"
#include "SynthFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace zelto;
using namespace zelto::test;

namespace {

constexpr double Rate = 44100;

// Index of the first decay-table entry at or below the level, and of the first one below it.
int DecayIndexAtOrBelow(double level)
{
  const auto& c = SynthTables().DecayCurve;
  int i = 0;
  while (i < DecayCurveSize - 1 && c[static_cast<size_t>(i)] > level)
    ++i;
  return i;
}

int DecayIndexBelow(double level)
{
  const auto& c = SynthTables().DecayCurve;
  int i = 0;
  while (i < DecayCurveSize - 1 && c[static_cast<size_t>(i)] >= level)
    ++i;
  return i;
}

}  // namespace

// Renders a looped constant through each envelope and releases half a second after the decay's
// nominal end. It then finds where each phase starts and ends in the output and compares that with
// times computed from the same cent values. Each phase must land within the tolerance.
TEST(VoiceRender, EnvelopePhasesLastWhatTheirGeneratorsSay)
{
  // Times are in seconds; SustainCb is an attenuation in centibels, turned into a linear level
  // further down.
  struct TCase {
    const char* Name;
    double Delay, Attack, Hold, Decay;
    int SustainCb;
    double Release;
  };
  const TCase cases[] = {
      {"attack on the curve, release on the curve", 0.02, 0.1, 0.05, 0.4, 200, 0.3},
      {"linear attack, short linear release", 0, 0.02, 0, 1.0, 60, 0.05},
      {"long phases", 0.1, 0.5, 0.2, 1.5, 400, 1.0},
  };
  // In samples: 0.002 × 44100 = 88.2.
  const double tolerance = 0.002 * Rate;  // 2 ms
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TOneZoneBank b;
    // A zero delay or hold is given as -12000 rather than Tc(0). delayEnd and holdEnd below count
    // such a phase as zero samples, and the tolerance must absorb whatever short time that value
    // gives.
    b.SplitGens = {{54, 1}, {33, Amount(c.Delay > 0 ? Tc(c.Delay) : -12000)}, {34, Amount(Tc(c.Attack))},
                   {35, Amount(c.Hold > 0 ? Tc(c.Hold) : -12000)}, {36, Amount(Tc(c.Decay))},
                   {37, Amount(c.SustainCb)}, {38, Amount(Tc(c.Release))}};
    auto bank = b.Load();
    // The argument is the block length, as OutputDoesNotDependOnTheBlockLength varies it.
    TFloatRender r(64);
    ASSERT_TRUE(r.R.NoteOn(FirstPreset(*bank), 60, 127));
    // For the first case, 0.02 + 0.1 + 0.05 + 0.4 + 0.5 = 1.07 s gives 47187 samples, so the note
    // holds at sustain for about half a second before NoteOff.
    const int releaseAt = static_cast<int>((c.Delay + c.Attack + c.Hold + c.Decay + 0.5) * Rate);
    r.Render(releaseAt);
    r.R.NoteOff(60);
    r.RenderToSilence(static_cast<int>(12 * Rate));
    // Dividing by 5000 makes full envelope level 1.0, so the values compare directly with sustain.
    std::vector<double> env(r.Left.size());
    for (size_t i = 0; i < env.size(); ++i)
      env[i] = r.Left[i] / 5000.0;  // a constant 10000, panned to the middle

    // For example, 200 cB gives 10^-1 = 0.1, 60 gives about 0.501 and 400 gives 0.01.
    const double sustain = std::pow(10.0, -c.SustainCb / 200.0);
    // Expected times convert the cents that Tc produced back to seconds, so any rounding inside Tc
    // is not counted as error.
    const double delayEnd = (c.Delay > 0 ? std::exp2(Tc(c.Delay) / 1200.0) : 0) * Rate;
    const double attackEnd = delayEnd + std::exp2(Tc(c.Attack) / 1200.0) * Rate;
    const double holdEnd = attackEnd + (c.Hold > 0 ? std::exp2(Tc(c.Hold) / 1200.0) : 0) * Rate;
    const double decaySamples = std::exp2(Tc(c.Decay) / 1200.0) * Rate;
    const int zero = SynthTables().DecayZeroIndex;
    // The decay runs through the table at DecayZeroIndex entries per decaySamples. The index where
    // the curve first reaches the sustain level, divided by DecayZeroIndex, is the fraction of the
    // decay time spent getting there.
    const double sustainReached = holdEnd + decaySamples * DecayIndexAtOrBelow(sustain) / zero;
    const double releaseSamples = std::exp2(Tc(c.Release) / 1200.0) * Rate;
    // A release on the curve starts at the sustain's table position. It ends where the curve first
    // falls below LiveMinWEnv, at the same rate of entries per sample.
    double releaseEnd;
    if (releaseSamples / zero < 3)  // short releases run linearly over 1.4 times their length
      releaseEnd = releaseAt + sustain * 1.4 * releaseSamples;
    else
      releaseEnd = releaseAt + releaseSamples * (DecayIndexBelow(LiveMinWEnv) - DecayIndexAtOrBelow(sustain)) / zero;

    // Returns the index of the first value that satisfies pred, or -1 if none does.
    const auto first = [&](auto pred) {
      for (size_t i = 0; i < env.size(); ++i)
        if (pred(env[i]))
          return static_cast<double>(i);
      return -1.0;
    };
    const double measuredStart = first([](double v) { return v > 0; });
    const double measuredPeak = first([](double v) { return v >= 1; });
    // The hold ends at the last of the consecutive full-level samples that follow the peak.
    double measuredHoldEnd = measuredPeak;
    while (measuredHoldEnd + 1 < static_cast<double>(env.size()) && env[static_cast<size_t>(measuredHoldEnd) + 1] >= 1)
      ++measuredHoldEnd;
    // The sustain point is the first sample after the hold whose level is at or below sustain.
    double measuredSustain = measuredHoldEnd;
    while (measuredSustain < static_cast<double>(env.size()) && env[static_cast<size_t>(measuredSustain)] > sustain)
      ++measuredSustain;
    // Steps back over the trailing zeros, so measuredEnd is one past the last nonzero sample.
    double measuredEnd = static_cast<double>(env.size());
    while (measuredEnd > 0 && env[static_cast<size_t>(measuredEnd) - 1] == 0)
      --measuredEnd;
    EXPECT_NEAR(measuredStart, delayEnd, tolerance) << "delay";
    EXPECT_NEAR(measuredPeak, attackEnd, tolerance) << "attack";
    EXPECT_NEAR(measuredHoldEnd, holdEnd, tolerance) << "hold";
    EXPECT_NEAR(measuredSustain, sustainReached, tolerance) << "decay to the sustain level";
    // The sample just before NoteOff must sit within 0.1 dB of the sustain level.
    EXPECT_NEAR(Db(env[static_cast<size_t>(releaseAt) - 1] / sustain), 0, 0.1) << "sustain level";
    EXPECT_NEAR(measuredEnd, releaseEnd, tolerance) << "release";
    // Prints each phase's signed error in milliseconds, for inspection beyond the pass or fail.
    std::printf("%-45s delay %+.2f attack %+.2f hold %+.2f decay %+.2f release %+.2f ms\n", c.Name,
                (measuredStart - delayEnd) / Rate * 1000, (measuredPeak - attackEnd) / Rate * 1000,
                (measuredHoldEnd - holdEnd) / Rate * 1000, (measuredSustain - sustainReached) / Rate * 1000,
                (measuredEnd - releaseEnd) / Rate * 1000);
  }
}

// Measures each velocity's level against velocity 127 and checks the difference against the curve
// computed in centibels.
TEST(VoiceRender, VelocityFollowsTheDefaultAttenuationCurve)
{
  TOneZoneBank b;
  b.Points = SinePoints(3000, 100);  // 441 Hz
  b.LoopStart = 1000;
  b.LoopEnd = 2000;
  b.SplitGens = {{54, 1}};
  auto bank = b.Load();
  // RMS over 0.2 s to 0.5 s, which leaves the note's onset out of the measurement.
  auto level = [&](int velocity) {
    TFloatRender r(512);
    EXPECT_TRUE(r.R.NoteOn(FirstPreset(*bank), 60, velocity));
    r.Render(static_cast<int>(0.5 * Rate));
    return Rms(r.Left.data() + static_cast<size_t>(0.2 * Rate), static_cast<size_t>(0.3 * Rate));
  };
  const double full = level(127);
  for (int velocity : {1, 32, 64, 100}) {
    SCOPED_TRACE(testing::Message() << "velocity " << velocity);
    // The default modulator: 960 cB times the concave curve -0.18 ln(v / 127).
    const double cb = std::round(960 * -0.18 * std::log(velocity / 127.0));
    // For velocity 64: ln(64/127) = -0.685, times -0.18 × 960 gives 118.4, rounded to 118 cB, so
    // the expected level is -11.8 dB. Velocity 1 gives 837 cB, or -83.7 dB.
    const double measured = Db(level(velocity) / full);
    EXPECT_NEAR(measured, -cb / 10, 0.05);
    std::printf("velocity %3d: %7.2f dB (the curve: %7.2f dB)\n", velocity, measured, -cb / 10);
  }
}

// Plays a looped sine at, above and below its own pitch with both interpolations and checks the
// output for any sample that breaks the sine recurrence.
TEST(VoiceRender, LoopsPlaySeamlessly)
{
  // Ten periods of 100 points in the loop; the data around it continues the sine.
  TOneZoneBank b;
  b.Points = SinePoints(3000, 100);
  b.LoopStart = 1000;
  b.LoopEnd = 2000;
  b.SplitGens = {{54, 1}};
  auto bank = b.Load();
  for (TInterpolation interpolation : {ipNormal, ipBetter})
    for (int key : {60, 67, 53, 48}) {
      SCOPED_TRACE(testing::Message() << (interpolation == ipNormal ? "normal" : "better") << ", key " << key);
      TFloatRender r(1024);
      r.R.SetInterpolation(interpolation);
      ASSERT_TRUE(r.R.NoteOn(FirstPreset(*bank), key, 127));
      r.Render(static_cast<int>(2 * Rate));
      // For a pure sine y[i+1] + y[i-1] = 2 cos(w) y[i]; a click anywhere breaks that.
      const double w = 2 * M_PI * 441 * std::exp2((key - 60) / 12.0) / Rate;
      const std::vector<float>& y = r.Left;
      double peak = 0, worst = 0;
      // Starting at 2000 leaves the onset out; the peak is taken over the same range that is
      // checked.
      for (size_t i = 2000; i + 1 < y.size(); ++i) {
        peak = std::max(peak, std::fabs(static_cast<double>(y[i])));
        worst = std::max(worst, std::fabs(y[i + 1] + y[i - 1] - 2 * std::cos(w) * y[i]));
      }
      // The residual is taken relative to the peak, so the bound does not depend on the level;
      // ipNormal is allowed twice the error of ipBetter.
      EXPECT_LT(worst / peak, interpolation == ipNormal ? 2e-3 : 1e-3) << "peak " << peak;
    }
}

// A ramp of 1000 points with no generators set is played at its own pitch. Each output must equal
// half the point at the same index, with no blending from interpolation.
TEST(VoiceRender, AtTheSamplesOwnPitchEachPointIsReadOnce)
{
  TOneZoneBank b;
  // Point i holds 10 × i, so the ramp runs from 0 to 9990.
  b.Points.resize(1000);
  for (size_t i = 0; i < b.Points.size(); ++i)
    b.Points[i] = static_cast<int16_t>(10 * i);
  b.SplitGens = {};
  auto bank = b.Load();
  TFloatRender r(256);
  ASSERT_TRUE(r.R.NoteOn(FirstPreset(*bank), 60, 127));
  r.Render(1200);
  for (size_t i = 44; i < 999; ++i)  // after the shortest attack, 1 ms
    ASSERT_EQ(r.Left[i], 5.0f * static_cast<float>(i)) << i;
  EXPECT_EQ(r.Left[999], 0.0f) << "ends where the next point would be beyond the sample";
  // With no loop, the voice must have stopped within the 1200 rendered samples.
  EXPECT_FALSE(r.R.Sounding());
}

// Checks which sample modes keep a voice sounding while the key is held and after it is released.
TEST(VoiceRender, LoopUntilReleasePlaysOnToTheSampleEnd)
{
  struct TCase {
    int Mode;
    bool SoundingAfterRelease;
  };
  for (const TCase& c : {TCase{1, true}, TCase{3, false}, TCase{0, false}}) {
    SCOPED_TRACE(testing::Message() << "sample mode " << c.Mode);
    TOneZoneBank b;
    // A 2 s release means only the sample's end, not the envelope, can silence the voice within
    // the 3000 samples (about 68 ms) after NoteOff.
    b.SplitGens = {{54, static_cast<uint16_t>(c.Mode)}, {38, Amount(Tc(2))}};
    auto bank = b.Load();
    TFloatRender r(1000);
    ASSERT_TRUE(r.R.NoteOn(FirstPreset(*bank), 60, 127));
    r.Render(10000);
    EXPECT_EQ(r.R.Sounding(), c.Mode != 0) << "looping while held";
    r.R.NoteOff(60);
    r.Render(3000);
    EXPECT_EQ(r.R.Sounding(), c.SoundingAfterRelease);
  }
}

TEST(VoiceRender, ASampleShorterThanTwoPointsEndsAtOnce)
{
  TOneZoneBank b;
  b.Points = {1000};
  b.SplitGens = {};
  auto bank = b.Load();
  // A single point of 1000 must produce no output and no sounding voice within one block.
  TFloatRender r(256);
  if (!r.R.NoteOn(FirstPreset(*bank), 60, 127))
    return;  // the reader may leave such a sample without data: nothing sounds either way
  r.Render(256);
  EXPECT_FALSE(r.R.Sounding());
  EXPECT_EQ(*std::max_element(r.Left.begin(), r.Left.end()), 0.0f);
}

// A looped constant played with ipBetter at keys from an octave below to two octaves above its
// pitch. It must keep its level in the second half of the render.
TEST(VoiceRender, BandLimitedInterpolationKeepsTheLevelOfAConstant)
{
  for (int key : {48, 55, 72, 84}) {
    SCOPED_TRACE(testing::Message() << "key " << key);
    TOneZoneBank b;  // a constant 10000, looped
    auto bank = b.Load();
    TFloatRender r(512);
    r.R.SetInterpolation(ipBetter);
    ASSERT_TRUE(r.R.NoteOn(FirstPreset(*bank), key, 127));
    r.Render(4096);
    // Every 97th sample from 2048 on must be within 0.5 % of 5000, that is ±25.
    for (size_t i = 2048; i < 4096; i += 97)
      EXPECT_NEAR(r.Left[i], 5000, 5000 * 0.005);
  }
}

// Inspects the voice's LFO counters after one block to see which LFOs were advanced.
TEST(VoiceRender, LfosStepOnlyWhereTheyAct)
{
  TOneZoneBank b;
  b.SplitGens = {{54, 1}, {23, Amount(Tc(0.01))}};  // vibrato after 10 ms, without depth
  auto bank = b.Load();
  TOfflineRenderer r;
  ASSERT_TRUE(r.NoteOn(FirstPreset(*bank), 60, 127));
  r.RenderBlock(1024, nullptr);
  const WNoteWaveRec& v = *r.Engine().Note(0)->WTRz.Items[0];
  // No generator gives this LFO any depth, so its tick must stay at zero for the whole block.
  EXPECT_EQ(v.WModLFOTick, 0u) << "a modulation LFO with no depth anywhere is not stepped";
  // The 10 ms delay is 441 samples at 44.1 kHz, so the vibrato LFO advances for the remaining 583
  // samples, each by WVibLFOfactor.
  EXPECT_EQ(v.WVibLFOTick, (1024 - 441) * v.WVibLFOfactor) << "the vibrato LFO runs after its delay";
}

// Renders two zones together and the slow zone alone. Once the short zone has ended, the output
// must match sample for sample, so the ended voice leaves no trace in the other's timing.
TEST(VoiceRender, AVoiceThatEndsLeavesTheOthersClockAlone)
{
  // Split 1: a slow attack on a looped constant; split 2: a short one-shot that ends mid-block.
  TOneZoneBank b;
  b.SplitGens = {{54, 1}, {34, Amount(Tc(0.2))}};
  auto bank = b.Load();
  RInstDataObj& inst = *bank->AllInsts[0];
  // Appends a copy of the zone at index 1 as index 2. Its loop mode and attack are then cleared
  // and two other generators set, which makes it the short one-shot.
  inst.SplitIGENs.push_back(inst.SplitIGENs[1]);
  inst.SplitIGENs[2].igens[54].Clear();
  inst.SplitIGENs[2].igens[34].Clear();
  inst.SplitIGENs[2].igens[12].Set(0);
  inst.SplitIGENs[2].igens[1].Set(static_cast<uint16_t>(-1900));  // 100 points
  auto render = [&](int split) {
    TFloatRender r(256);
    RZoneSelector sel;
    sel.Inst = &inst;
    sel.Split = split;
    // A null preset with a selector plays the chosen split of inst directly; split 0 gives the
    // mixture and split 1 the slow zone alone.
    EXPECT_TRUE(r.R.NoteOn(nullptr, 60, 127, 0, &sel));
    r.Render(8192);
    return r.Left;
  };
  const std::vector<float> both = render(0), slowOnly = render(1);
  // The comparison starts at 256, after the first block, where the 100-point one-shot sounds and
  // ends.
  for (size_t i = 256; i < both.size(); ++i)
    ASSERT_EQ(both[i], slowOnly[i]) << i;
}

// The same note, with envelopes, LFOs and filter all active, must give bit-identical output
// whatever block length is used, for both interpolations.
TEST(VoiceRender, OutputDoesNotDependOnTheBlockLength)
{
  TOneZoneBank b;
  b.Points = SinePoints(3000, 73.3);
  b.LoopStart = 500;
  b.LoopEnd = 2700;
  b.SplitGens = {{54, 1},   {33, Amount(Tc(0.01))}, {34, Amount(Tc(0.08))}, {35, Amount(Tc(0.03))},
                 {36, Amount(Tc(0.5))}, {37, 150}, {38, Amount(Tc(0.2))},   {26, Amount(Tc(0.05))},
                 {28, Amount(Tc(0.3))}, {29, 400}, {11, 3000},             {8, 5000},
                 {9, 120},  {5, 30},    {13, 60},  {10, Amount(-500)},     {22, 200}, {6, 20}};
  auto bank = b.Load();
  auto render = [&](int block, TInterpolation interpolation) {
    TFloatRender r(block);
    r.R.SetInterpolation(interpolation);
    EXPECT_TRUE(r.R.NoteOn(FirstPreset(*bank), 64, 90));
    r.Render(20000);
    r.R.NoteOff(64);
    r.Render(15000);
    return r.Left;
  };
  for (TInterpolation interpolation : {ipNormal, ipBetter}) {
    // The 4410-frame render is the reference; each other length must match it exactly, element by
    // element.
    const std::vector<float> reference = render(4410, interpolation);
    for (int block : {1, 37, 256, 1536}) {
      SCOPED_TRACE(testing::Message() << "block " << block);
      EXPECT_EQ(render(block, interpolation), reference);
    }
  }
}

// Renders a filtered and an open voice at three output rates. The pitch and the filter's
// attenuation must stay the same at every rate.
TEST(VoiceRender, FilterAndPitchFollowTheOutputRate)
{
  // A 2 kHz tone through a 1 kHz low-pass, at three output rates: the same pitch and attenuation.
  TOneZoneBank b;
  // 22.05 points per period at 44.1 kHz is 2000 Hz; the loop of 4410 points holds exactly 200
  // periods.
  b.Points = SinePoints(8820, 22.05);  // 2000 Hz
  b.LoopStart = 2205;
  b.LoopEnd = 6615;
  // The cutoff in cents above 8.176 Hz: 1200 × log2(1000 / 8.176) = 8321.3, rounded to 8321.
  b.SplitGens = {{54, 1}, {8, Amount(static_cast<int>(std::lround(1200 * std::log2(1000 / 8.176))))}};
  auto bank = b.Load();
  TOneZoneBank open = b;
  open.SplitGens = {{54, 1}};
  auto openBank = open.Load();
  std::vector<double> attenuation;
  for (uint32_t rate : {44100u, 48000u, 96000u}) {
    SCOPED_TRACE(testing::Message() << rate << " Hz");
    // Renders half a second and keeps only the second half, after the onset.
    auto render = [&](TSf2Riff& bk) {
      TFloatRender r(1024, rate);
      EXPECT_TRUE(r.R.NoteOn(FirstPreset(bk), 60, 127));
      r.Render(static_cast<int>(rate / 2));
      return std::vector<float>(r.Left.begin() + rate / 4, r.Left.end());
    };
    const std::vector<float> filtered = render(*bank), plain = render(*openBank);
    attenuation.push_back(Db(Rms(filtered.data(), filtered.size()) / Rms(plain.data(), plain.size())));
    const std::vector<double> tone(plain.begin(), plain.end());
    // The open tone's spectral peak must be within 0.5 cent of 2000 Hz at each rate, so playback
    // pitch follows the output rate.
    EXPECT_NEAR(Cents(PeakHz(tone, rate, 1000, 4000), 2000), 0, 0.5);
  }
  // At 44.1 kHz the filter must cut by more than 5 dB; the other rates must agree with it within
  // 0.2 dB.
  EXPECT_LT(attenuation[0], -5);
  EXPECT_NEAR(attenuation[1], attenuation[0], 0.2);
  EXPECT_NEAR(attenuation[2], attenuation[0], 0.2);
}

TEST(VoiceRender, LowPassFollowsTheTwoPoleResponse)
{
  // Tones of whole periods (looped over 600 points, a multiple of every period) through a voice with
  // the filter and through one without: the level difference is the filter's response at the tone.
  struct TCase {
    double CutoffHz;
    int ResonanceCb;
    int Period;  // points per period at 44.1 kHz
  };
  const TCase cases[] = {
      {6600, 0, 20},   {6600, 0, 5},   {6600, 0, 3},    // at a third of the cutoff, an octave and more above
      {2100, 0, 20},   {2100, 0, 10},  {2100, 0, 5},    // from the cutoff to two octaves above
      {1000, 100, 100}, {1000, 100, 40}, {1000, 100, 10},  // below, at and above a 10 dB peak
      {4410, 200, 10}, {16000, 0, 3},                  // on a 20 dB peak; near the top
  };
  // Returns the RMS over the second quarter second of a half-second render, after the onset.
  auto render = [](const std::vector<TBGen>& gens, int period) {
    TOneZoneBank b;
    b.Points = SinePoints(8000, period);
    b.LoopStart = 1000;
    b.LoopEnd = 7000;
    b.SplitGens = gens;
    auto bank = b.Load();
    TFloatRender r(1024, static_cast<uint32_t>(Rate));
    EXPECT_TRUE(r.R.NoteOn(FirstPreset(*bank), 60, 127));
    r.Render(static_cast<int>(Rate / 2));
    return Rms(r.Left.data() + static_cast<size_t>(Rate / 4), r.Left.size() - static_cast<size_t>(Rate / 4));
  };
  for (const TCase& c : cases) {
    // For example, a period of 20 points gives 2205 Hz.
    const double hz = Rate / c.Period;
    SCOPED_TRACE(testing::Message() << "cutoff " << c.CutoffHz << " Hz, resonance " << c.ResonanceCb << " cB, tone "
                                    << hz << " Hz");
    // The cutoff is rounded to whole cents, and the expected response uses the rounded value
    // converted back, so that rounding is not counted as error.
    const int cents = static_cast<int>(std::lround(1200 * std::log2(c.CutoffHz / 8.176)));
    const double filtered = render({{54, 1}, {8, Amount(cents)}, {9, Amount(c.ResonanceCb)}}, c.Period);
    const double open = render({{54, 1}}, c.Period);
    const double expected = TwoPoleLowPassDb(hz, 8.176 * std::exp2(cents / 1200.0), c.ResonanceCb, Rate);
    // Filtered minus open level must match the two-pole response within 0.1 dB.
    EXPECT_NEAR(Db(filtered / open), expected, 0.1);
  }
}

// Each case renders once with FullControlOnly false and once with it true. Both runs must give
// bit-identical output through the held note, a mid-note change and the release.
TEST(VoiceRender, ShortcutsReachWhatThePerSampleRoadReaches)
{
  struct TCase {
    const char* Name;
    std::vector<TBGen> Gens;
    bool Pressure;
    bool ModWheel = false;  // mid-note: the idle vibrato's phase becomes audible
  };
  const TCase cases[] = {
      {"steady level behind a filter held by the mod envelope", {{11, 200}, {8, 9000}}, false},
      {"decay to sustain, release on the curve", {{34, Amount(Tc(0.06))}, {36, Amount(Tc(0.3))}, {37, 120},
                                                  {38, Amount(Tc(0.25))}}, false},
      {"tremolo after a delay", {{13, 40}, {21, Amount(Tc(0.1))}, {22, Amount(-2000)}}, false},
      {"vibrato after a delay", {{6, 30}, {23, Amount(Tc(0.05))}}, false},
      {"idle vibrato LFO, fast, then the mod wheel", {{24, 2000}, {23, Amount(Tc(0.013))}}, false, true},
      {"mod envelope on the filter, decaying", {{11, 2400}, {8, 6000}, {28, Amount(Tc(0.2))}, {29, 500},
                                                {30, Amount(Tc(0.1))}}, false},
      {"short linear release", {{38, Amount(Tc(0.03))}}, false},
      {"pressure ramp", {}, true},
  };
  TOneZoneBank b;
  b.Points = SinePoints(3000, 61.7);
  b.LoopStart = 700;
  b.LoopEnd = 2800;
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    b.SplitGens = c.Gens;
    // Every case gets the looping sample mode appended, so the voice lasts through all three
    // render stretches.
    b.SplitGens.push_back({54, 1});
    auto bank = b.Load();
    auto render = [&](bool fullOnly) {
      TFloatRender r(512);
      // Must be set before NoteOn so the whole note runs under the same setting.
      r.R.Engine().FullControlOnly = fullOnly;
      EXPECT_TRUE(r.R.NoteOn(FirstPreset(*bank), 64, 100));
      r.Render(9000);
      if (c.Pressure)
        r.R.Engine().CAftertouch[0][64] = {0.5f, 0.001f, 300};
      if (c.ModWheel)
        r.R.Engine().ApplyCCToModulators(0, 1, 127);
      r.Render(9000);
      r.R.NoteOff(64);
      r.Render(20000);
      std::vector<float> both = r.Left;
      // Both channels are joined so that any difference in either one fails the comparison.
      both.insert(both.end(), r.Right.begin(), r.Right.end());
      return both;
    };
    EXPECT_EQ(render(false), render(true));
  }
}
