// Modulators: curves, the defaults a zone gets, note-start evaluation and controller evaluation.
#include "GenCatalogue.h"
#include "NoteEngine.h"
#include "SignalAnalysis.h"
#include "SynthFixtures.h"
#include "VoiceParams.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace zelto;
using namespace zelto::test;

namespace {

// Source operators as the file stores them.
constexpr uint16_t Velocity = 0x0002, KeyNumber = 0x0003;
constexpr uint16_t Cc(int controller)
{
  return static_cast<uint16_t>(0x80 | controller);
}
constexpr uint16_t ConcaveDecreasing = 0x0500;

struct TPlayed {
  std::unique_ptr<TSf2Riff> Bank;
  std::unique_ptr<TNoteEngine> Engine = std::make_unique<TNoteEngine>();
  PTrackDataRec Note = nullptr;
  WNoteWaveRec& V() const { return *Note->WTRz.Items[0]; }
};

// Plays key 60 on channel 0 through AddNote, after the controller values given.
TPlayed Play(const TOneZoneBank& b, int velocity = 127, std::vector<std::array<int, 3>> controllers = {})
{
  TPlayed p;
  p.Bank = b.Load();
  for (const auto& c : controllers)
    p.Engine->SetLastController(c[0], c[1], c[2]);
  p.Note = p.Engine->NewNote(60, velocity, 0);
  EXPECT_EQ(p.Engine->CreateWave(p.Note, FirstPreset(*p.Bank), true, nullptr), 1);
  TNoteEngine::MakeVolumes(p.Note);
  EXPECT_TRUE(p.Engine->AddNote(p.Note));
  return p;
}

float Gain(int centibels)
{
  return static_cast<float>(std::pow(10.0, -centibels / 200.0));
}

}  // namespace

TEST(Modulators, CurveValues)
{
  struct TCase {
    int Curve;
    float X;
    int Expected;  // for an amount of 1000
  };
  const TCase cases[] = {
      {0, 0.25f, 250},  {1, 0.25f, 750},   {2, 0.25f, -500}, {3, 0.25f, 500},   {4, 0.5f, 125},  {4, 1, 1000},
      {4, 0, 0},        {5, 0.5f, 125},    {5, 1, 0},        {5, 0, 1000},      {6, 0.5f, 0},    {6, 1, 1000},
      {7, 0, 1000},     {8, 1, 1000},      {8, 0, 0},        {9, 1, 0},         {10, 0.5f, 0},   {11, 0, 1000},
      {12, 0.5f, 0},    {12, 0.51f, 1000}, {13, 0.6f, 0},    {14, 0.4f, -1000}, {15, 0.6f, -1000}, {16, 0.3f, 300},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "curve " << c.Curve << " at " << c.X);
    EXPECT_EQ(GetModulatorValue(c.Curve, 1000, c.X), c.Expected);
    EXPECT_EQ(GetModulatorValue(c.Curve, 0, c.X), 0);
  }
}

TEST(Modulators, AZoneWithoutModulatorsGetsTheDefaults)
{
  TOneZoneBank b;
  TPlayed p = Play(b, 64);
  const WNoteWaveRec& v = p.V();
  ASSERT_EQ(v.CCModulatorArr.Count, 3);
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(v.CCModulatorArr.Items[static_cast<size_t>(i)], &DefaultModulators[static_cast<size_t>(2 + i)]);
  EXPECT_FLOAT_EQ(v.WAttenuation0, Gain(GetModulatorValue(5, 960, 64 / 127.0f)));
  EXPECT_EQ(v.WFilterFc, 13508 + GetModulatorValue(1, -2400, 64 / 127.0f));
  EXPECT_TRUE(v.WlpFilter.defined);
}

TEST(Modulators, AZonesOwnVelocityModulatorReplacesOnlyTheIdenticalDefault)
{
  {
    SCOPED_TRACE("same sources and curve: replaces the default");
    TOneZoneBank b;
    b.SplitMods = {{static_cast<uint16_t>(Velocity | ConcaveDecreasing), 48, 480}};
    EXPECT_FLOAT_EQ(Play(b, 64).V().WAttenuation0, Gain(GetModulatorValue(5, 480, 64 / 127.0f)));
  }
  {
    SCOPED_TRACE("another curve: both act");
    TOneZoneBank b;
    b.SplitMods = {{static_cast<uint16_t>(Velocity | 0x0100), 48, 480}};  // linear, decreasing
    EXPECT_FLOAT_EQ(Play(b, 64).V().WAttenuation0,
                    Gain(GetModulatorValue(1, 480, 64 / 127.0f)) * Gain(GetModulatorValue(5, 960, 64 / 127.0f)));
  }
  {
    SCOPED_TRACE("a key modulator on the attack lengthens it with the key");
    TOneZoneBank b;
    b.SplitGens = {{54, 1}, {34, Amount(Tc(0.1))}};
    b.SplitMods = {{KeyNumber, 34, 1200}};
    const TPlayed p = Play(b);
    const WNoteWaveRec& v = p.V();
    const double seconds = std::exp2((Tc(0.1) + GetModulatorValue(0, 1200, 60 / 127.0f)) / 1200.0);
    EXPECT_EQ(v.WVolEnv.Attack, static_cast<uint32_t>(std::lround(44100 * seconds)));
    EXPECT_EQ(v.WVolEnv.iAttack, Tc(0.1) + GetModulatorValue(0, 1200, 60 / 127.0f)) << "the new base";
  }
}

TEST(Modulators, NoteStartUsesControllerValuesOfTheNotesChannelOnly)
{
  TOneZoneBank b;
  b.SplitGens = {{54, 1}, {6, 10}};
  EXPECT_EQ(Play(b, 127, {{1, 1, 127}}).V().WVibLFOToPitch, 10) << "mod wheel sent on channel 2";
  EXPECT_EQ(Play(b, 127, {{0, 1, 127}}).V().WVibLFOToPitch, 60) << "mod wheel on the note's channel";
}

TEST(Modulators, ReservedControllersNeverModulate)
{
  for (int cc : {7, 10, 11}) {
    SCOPED_TRACE(testing::Message() << "controller " << cc);
    TOneZoneBank b;
    b.SplitMods = {{Cc(cc), 48, 200}};
    TPlayed p = Play(b);
    EXPECT_EQ(p.V().CCModulatorArr.Count, 3) << "not collected";
    p.Engine->SetLastController(0, cc, 127);
    EXPECT_FALSE(p.Engine->ApplyCCToModulators(0, cc, 127));
    EXPECT_EQ(p.V().WAttenuation, 1.0f);
  }
}

TEST(Modulators, AnotherControllerOnTheSameDepthReplacesTheWheelsShare)
{
  TOneZoneBank b;
  b.SplitGens = {{54, 1}, {6, 10}};
  b.SplitMods = {{Cc(2), 6, 100}};
  TPlayed p = Play(b);
  EXPECT_TRUE(p.Engine->ApplyCCToModulators(0, 1, 127));
  EXPECT_EQ(p.V().WVibLFOToPitch, 60);
  EXPECT_TRUE(p.Engine->ApplyCCToModulators(0, 2, 64));
  EXPECT_EQ(p.V().WVibLFOToPitch, 10 + GetModulatorValue(0, 100, 64 / 127.0f));
  EXPECT_FALSE(p.Engine->ApplyCCToModulators(1, 2, 64)) << "no voice on that channel";
  EXPECT_FALSE(p.Engine->ApplyCCToModulators(0, 3, 64)) << "no modulator on that controller";
}

TEST(Modulators, SetterDestinationsKeepTheirLastNonZeroValue)
{
  TOneZoneBank b;
  b.SplitGens = {{54, 1}, {8, 8000}};
  b.SplitMods = {{Cc(16), 8, 2400}};
  TPlayed p = Play(b);
  p.Engine->ApplyCCToModulators(0, 16, 127);
  EXPECT_EQ(p.V().WFilterFc, 10400);
  p.Engine->ApplyCCToModulators(0, 16, 0);
  EXPECT_EQ(p.V().WFilterFc, 10400) << "a zero output leaves the cutoff where it was";
  p.Engine->ApplyCCToModulators(0, 16, 64);
  EXPECT_EQ(p.V().WFilterFc, 8000 + GetModulatorValue(0, 2400, 64 / 127.0f)) << "from the base, not cumulative";
}

TEST(Modulators, TheAmountSourceScalesTheAmount)
{
  TOneZoneBank b;
  b.SplitMods = {{Cc(16), 48, 200, Cc(17)}};
  TPlayed p = Play(b);
  p.Engine->SetLastController(0, 17, 64);
  p.Engine->SetLastController(0, 16, 127);
  p.Engine->ApplyCCToModulators(0, 16, 127);
  const int scaled = GetModulatorValue(0, 200, 64 / 127.0f);
  EXPECT_FLOAT_EQ(p.V().WAttenuation, Gain(scaled));
  EXPECT_FLOAT_EQ(p.V().WVolumeL, 0.5f * Gain(scaled));
  p.Engine->SetLastController(1, 17, 0);  // the amount source's last value came on another channel
  p.Engine->ApplyCCToModulators(0, 16, 127);
  EXPECT_FLOAT_EQ(p.V().WAttenuation, Gain(200)) << "without a value the amount stands as it is";
}

TEST(Modulators, FineTuneFollowsTheControllersCurrentValue)
{
  TOneZoneBank b;
  b.SplitMods = {{Cc(16), 52, 100}};
  TPlayed p = Play(b);
  const double base = p.V().WShiftFactor0;
  for (int repeat = 0; repeat < 3; ++repeat) {
    p.Engine->ApplyCCToModulators(0, 16, 127);
    EXPECT_DOUBLE_EQ(p.V().WShiftFactorPW, base * std::exp2(100 / 1200.0)) << "the same value, the same pitch";
  }
  p.Engine->ApplyCCToModulators(0, 16, 0);
  EXPECT_DOUBLE_EQ(p.V().WShiftFactorPW, base) << "back to the base pitch";
}

TEST(Modulators, ThePitchWheelBendsByTheChannelsRange)
{
  struct TCase {
    float Wheel;
    int RangeSemitones;
    double Cents;
  };
  for (const TCase& c : {TCase{1, 2, 200}, TCase{0, 2, -200}, TCase{0.5f, 2, 0}, TCase{1, 12, 1200}, TCase{0.75f, 2, 100}}) {
    SCOPED_TRACE(testing::Message() << "wheel " << c.Wheel << ", range " << c.RangeSemitones);
    TOneZoneBank b;
    TPlayed p = Play(b);
    p.Engine->Channels[0].PitchBendRange = c.RangeSemitones / 127.0f;
    p.Engine->ApplyPitchWheel(0, c.Wheel);
    EXPECT_NEAR(Cents(p.V().WShiftFactorPW, p.V().WShiftFactor0), c.Cents, 1);
    // A note started while the wheel is away from its centre starts bent.
    TPlayed q = Play(b);
    q.Engine->Channels[0].PitchBendRange = c.RangeSemitones / 127.0f;
    q.Engine->Channels[0].PitchWheel = c.Wheel;
    PTrackDataRec note = q.Engine->NewNote(64, 100, 0);
    ASSERT_EQ(q.Engine->CreateWave(note, FirstPreset(*q.Bank), true, nullptr), 1);
    ASSERT_TRUE(q.Engine->AddNote(note));
    EXPECT_NEAR(Cents(note->WTRz.Items[0]->WShiftFactorPW, note->WTRz.Items[0]->WShiftFactor0), c.Cents, 1);
  }
}

TEST(Modulators, PresetLevelModulatorsReachEveryDestination)
{
  TOneZoneBank b;
  b.LayerMods = {{Cc(16), 48, 300}, {Cc(16), 37, 100}, {Cc(7), 48, 300}};
  TPlayed p = Play(b);
  EXPECT_EQ(p.V().CCModulatorArr.Count, 5) << "D2..D4 and the layer's two; the volume controller is reserved";
  EXPECT_TRUE(p.Engine->ApplyCCToModulators(0, 16, 127));
  EXPECT_FLOAT_EQ(p.V().WAttenuation, Gain(300));
  EXPECT_FLOAT_EQ(p.V().WVolEnv.Sustain, Gain(100));
}

TEST(Modulators, ALayersVelocityAndKeyModulatorsAddToTheInstruments)
{
  TOneZoneBank b;
  b.SplitMods = {{static_cast<uint16_t>(Velocity | ConcaveDecreasing), 48, 0}};  // the default cancelled
  b.SplitGens = {{34, Amount(Tc(0.1))}};
  b.LayerMods = {{static_cast<uint16_t>(Velocity | ConcaveDecreasing), 48, 480}, {KeyNumber, 34, 1200}};
  // The identical one of the global layer gives way to the layer's; the other one adds.
  b.GlobalLayerMods = {{static_cast<uint16_t>(Velocity | ConcaveDecreasing), 48, 960}, {Velocity, 48, 100}};
  for (int velocity : {20, 64, 127}) {
    SCOPED_TRACE(velocity);
    const TPlayed p = Play(b, velocity);
    EXPECT_FLOAT_EQ(p.V().WAttenuation0,
                    Gain(GetModulatorValue(5, 480, velocity / 127.0f)) * Gain(GetModulatorValue(0, 100, velocity / 127.0f)));
    EXPECT_EQ(p.V().WVolEnv.iAttack, Tc(0.1) + GetModulatorValue(0, 1200, 60 / 127.0f));
  }
}

TEST(Modulators, SettersReportTheirPhysicalValue)
{
  EXPECT_EQ(TargetValueText(34, 0.25), "0.2500 sec");
  EXPECT_EQ(TargetValueText(37, 0.5), "0.50");
  EXPECT_EQ(TargetValueText(8, 440), "440.000000 Hz");
  EXPECT_EQ(TargetValueText(9, 12), "12");
  static std::vector<std::string> reported;
  reported.clear();
  SetTargetValueSink([](int gen, const char* text) { reported.push_back(std::to_string(gen) + " " + text); });
  WNoteWaveRec v;
  v.WVolEnv.iHold = -12000;
  EXPECT_EQ(SetAttackVolEnv(v, 100, 9000), 8000) << "clamped to the generator's limits";
  SetTargetValueSink(nullptr);
  ASSERT_EQ(reported.size(), 2u);
  EXPECT_EQ(reported[0], "35 0.0000 sec") << "the attack setter sets the hold again";
  EXPECT_EQ(reported[1], "34 " + TargetValueText(34, std::exp2(8000 / 1200.0)));
}
