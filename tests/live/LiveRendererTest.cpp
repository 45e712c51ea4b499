// The live renderer driven block by block through a test output: levels against the off-line render,
// controller ramps, key release, the hold pedal, chords, exclusive classes, the bend range, failing
// outputs, and no heap allocation on the render thread.
#include "TestOutputs.h"

#include "OfflineRenderer.h"
#include "Recorders.h"
#include "SignalAnalysis.h"
#include "SynthFixtures.h"
#include "SynthRender.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <new>

using namespace zelto;
using namespace zelto::test;

namespace {

// A looped 441 Hz sine at root key 60 (100 points per period at 44100 Hz), long release.
std::unique_ptr<TSf2Riff> SineBank(std::vector<TBGen> extra = {})
{
  // 4200 points at 100 per period are 42 periods; the loop from 100 to 4100 spans 40 whole
  // periods, and 44100 / 100 gives 441 Hz.
  TOneZoneBank b;
  b.Points = SinePoints(4200, 100);
  b.LoopStart = 100;
  b.LoopEnd = 4100;
  // Generator 54 (sampleModes) of 1 loops the sample continuously and generator 38 (releaseVolEnv)
  // gets the 1.0 s release converted by Tc.
  b.SplitGens = {{54, 1}, {38, static_cast<uint16_t>(Tc(1.0))}};
  // Extra generators are appended to the same zone, such as exclusive class 57 in the
  // exclusive-class test.
  for (const TBGen& g : extra)
    b.SplitGens.push_back(g);
  auto bank = b.Load();
  // MIDI notes play what is loaded, as the editor loads the samples of what it shows.
  for (const auto& s : bank->AllSamples)
    bank->GetRSampleDataWav(s.get(), nullptr);
  return bank;
}

// A renderer on a test output whose blocks the test asks for.
class LiveRenderer : public ::testing::Test {
protected:
  // block is the number of frames the test output asks for in each request.
  void Start(TSf2Riff& bank, int block = 1024)
  {
    Shared.Block = block;
    // Four seconds of stereo samples; the allocation test captures 2048 + 20 × 1024 + 44100 =
    // 66628 frames, 133256 samples, within the reserved 352800.
    Shared.Captured.reserve(2 * 44100 * 4);
    TLiveSettings s;
    // Every output the renderer makes is a TManualOutput over Shared, through which the test asks
    // for blocks and reads what was played.
    s.OutputFactory = [this] { return std::make_unique<TManualOutput>(Shared); };
    ASSERT_TRUE(LiveStart(false, &bank, &s));
    // Notes are played with the bank's first preset.
    Sound.Preset = FirstPreset(bank);
  }
  // Runs after each test, even one that failed, so no renderer stays into the next.
  void TearDown() override { LiveStop(); }

  // The captured left or right channel, as 16-bit values.
  std::vector<double> Channel(int side, size_t from, size_t count) const
  {
    // Captured is interleaved, left of frame i at 2i and right at 2i + 1; reading stops at the end
    // of the capture, so fewer than count values may come back.
    std::vector<double> x;
    for (size_t i = from; i < from + count && 2 * i + 1 < Shared.Captured.size(); ++i)
      x.push_back(Shared.Captured[2 * i + static_cast<size_t>(side)]);
    return x;
  }
  static double RmsOf(const std::vector<double>& x)
  {
    double s = 0;
    for (double v : x)
      s += v * v;
    // An empty selection measures 0.
    return x.empty() ? 0 : std::sqrt(s / static_cast<double>(x.size()));
  }

  // Shared is the state the test and its output share: block size, captured samples, and the
  // failure and counting switches.
  TManualOutput::TShared Shared;
  RZoneSelector Sound;
};

TEST_F(LiveRenderer, ANoteSoundsAtOnceAtHalfTheOfflineLevelWithTheChannelPanCentred)
{
  auto bank = SineBank();
  Start(*bank);
  TLiveRef live;
  ASSERT_TRUE(live);
  EXPECT_EQ(live->OutputRate(), 44100u);
  EXPECT_EQ(live->BlockLength(), 1024);
  ASSERT_TRUE(live->NoteOn(0, 60, 100, Sound));
  EXPECT_TRUE(live->IsNotePlaying(60));
  // 4096 frames are four requests of 1024.
  RenderNow(Shared, 4096);

  TOfflineRenderer offline(44100, 1024);
  ASSERT_TRUE(offline.NoteOn(FirstPreset(*bank), 60, 100));
  std::vector<int16_t> reference(2 * 4096);
  // Reference blocks of 1024; each captured sample must be within 1 of half the reference, integer
  // division allowing for rounding.
  for (int i = 0; i < 4; ++i)
    offline.RenderBlock(1024, reference.data() + 2 * 1024 * i);
  ASSERT_EQ(Shared.Captured.size(), reference.size());
  int worst = 0;
  for (size_t i = 0; i < reference.size(); ++i)
    worst = std::max(worst, std::abs(Shared.Captured[i] - reference[i] / 2));
  EXPECT_LE(worst, 1) << "the live output is the off-line render times the centred pan's 0.5";
  EXPECT_GT(RmsOf(Channel(0, 2048, 2048)), 1000);
  // Starting at frame 1024 skips the attack; the 100-point period gives 441 Hz.
  EXPECT_NEAR(PeakHz(Channel(0, 1024, 3072), 44100, 200, 2000), 441, 0.5);
}

TEST_F(LiveRenderer, ADeviceAskingForMoreThan4410FramesGetsThemInSeveralPasses)
{
  auto bank = SineBank();
  Start(*bank, 10000);
  TLiveRef live;
  ASSERT_TRUE(live->NoteOn(0, 60, 100, Sound));
  RenderNow(Shared, 10000);
  // One request of 10000 frames is filled in passes of at most 4410 frames, 0.1 s at 44100 Hz, so
  // three passes are counted while LastFrames holds the whole request.
  EXPECT_EQ(live->Timing().Blocks.load(), 3u) << "4410 + 4410 + 1180";
  EXPECT_EQ(live->Timing().LastFrames.load(), 10000u);
  // Reference blocks of 1000 frames differ from the live passes, yet the output must still match
  // within 1.
  TOfflineRenderer offline(44100, 1000);
  ASSERT_TRUE(offline.NoteOn(FirstPreset(*bank), 60, 100));
  std::vector<int16_t> reference(2 * 10000);
  for (int i = 0; i < 10; ++i)
    offline.RenderBlock(1000, reference.data() + 2 * 1000 * i);
  ASSERT_EQ(Shared.Captured.size(), reference.size());
  int worst = 0;
  for (size_t i = 0; i < reference.size(); ++i)
    worst = std::max(worst, std::abs(Shared.Captured[i] - reference[i] / 2));
  EXPECT_LE(worst, 1);
}

TEST_F(LiveRenderer, VolumeAndPanRampInsteadOfJumpingAndTheirRampsEnd)
{
  auto bank = SineBank();
  Start(*bank);
  TLiveRef live;
  ASSERT_TRUE(live->NoteOn(0, 60, 100, Sound));
  RenderNow(Shared, 2048);
  // The baseline is the centred left level from frame 1024 on.
  const double before = RmsOf(Channel(0, 1024, 1000));

  // Pan hard left: about 1000 samples of ramp, then left doubles and right is silent for good.
  live->ApplyController(0, 10, 0);
  // Right 100 frames after the change is still above half the baseline, so the ramp has not
  // jumped; later left is about twice the centred level and right stays below 2.
  RenderNow(Shared, 8192);
  EXPECT_GT(RmsOf(Channel(1, 2048 + 100, 100)), 0.5 * before) << "no jump";
  const double leftEarly = RmsOf(Channel(0, 2048 + 2000, 2000));
  const double leftLate = RmsOf(Channel(0, 2048 + 6000, 2000));
  EXPECT_NEAR(leftEarly / before, 2.0, 0.05);
  EXPECT_NEAR(leftLate / leftEarly, 1.0, 0.01) << "the pan stays where its ramp ended";
  EXPECT_LT(RmsOf(Channel(1, 2048 + 2000, 6000)), 2);

  // Volume 0 while the note sounds: a fade over about 1000 samples, not a cut.
  live->ApplyController(0, 10, 64);
  // Pan back to centre first; at is the frame count at which the volume change will take effect.
  RenderNow(Shared, 2048);
  const size_t at = Shared.Captured.size() / 2;
  // Controller 7 at 0: 300 frames in, the level lies between 0.2 and 0.9 of the baseline, and from
  // 1100 frames on it is exactly 0.
  live->ApplyController(0, 7, 0);
  RenderNow(Shared, 2048);
  EXPECT_GT(RmsOf(Channel(0, at + 300, 100)), 0.2 * before);
  EXPECT_LT(RmsOf(Channel(0, at + 300, 100)), 0.9 * before);
  EXPECT_EQ(RmsOf(Channel(0, at + 1100, 900)), 0);
}

TEST_F(LiveRenderer, KeysAreReleasedByNoteOffVelocityZeroAndTheirChordRoot)
{
  auto bank = SineBank();
  // The third hook gives the intervals 4 and 7, so one note at 60 also sounds 64 and 67, and
  // releasing 60 releases them; the hooks are cleared afterwards.
  SetLiveHooks({nullptr, nullptr, [] { return std::vector<int>{4, 7}; }});
  Start(*bank);
  TLiveRef live;
  ASSERT_TRUE(live->PlayOneNote(Sound, 60, 100));
  bool playing[128];
  live->GetNotesPlaying(playing);
  EXPECT_TRUE(playing[60] && playing[64] && playing[67]) << "the chord's notes sound with its root";
  live->KeyOff(60);
  EXPECT_FALSE(live->IsNotePlaying(64));
  EXPECT_FALSE(live->IsNotePlaying(67));
  SetLiveHooks({});

  // The same key is started twice on channel 3.
  ASSERT_TRUE(live->NoteOn(3, 62, 90, Sound));
  ASSERT_TRUE(live->NoteOn(3, 62, 90, Sound));
  // 0x93 is a note-on for channel 3; with velocity 0 it releases the key.
  live->MidiShortMessage(0x93, 62, 0, Sound);
  EXPECT_FALSE(live->IsNotePlaying(62)) << "one note-on with velocity 0 releases both";
  live->KeyOff(200);  // keys from 128 up are ignored
}

TEST_F(LiveRenderer, TheHoldPedalKeepsReleasedKeysUntilItGoesUp)
{
  auto bank = SineBank();
  Start(*bank);
  TLiveRef live;
  // Controller 64 at 127 puts the hold pedal down before the notes start.
  live->ApplyController(0, 64, 127);
  ASSERT_TRUE(live->NoteOn(0, 60, 100, Sound));
  ASSERT_TRUE(live->NoteOn(0, 62, 100, Sound));
  live->NoteOff(0, 60);
  // Controller 123 (all notes off) releases 62 too, but the pedal holds both notes.
  live->ApplyController(0, 123, 0);
  RenderNow(Shared, 44100 * 2);
  EXPECT_FALSE(live->NoNotesPlaying()) << "held by the pedal after 2 s of a 1 s release";
  EXPECT_GT(RmsOf(Channel(0, 44100 * 2 - 1024, 1024)), 1000);
  live->ApplyController(0, 64, 0);
  // With the pedal up at controller 64 = 0, the 1 s release ends within these 2 s.
  RenderNow(Shared, 44100 * 2);
  EXPECT_TRUE(live->NoNotesPlaying());
}

TEST_F(LiveRenderer, ASecondNoteOfTheSameExclusiveClassReleasesTheFirstOnAnyChannel)
{
  // Generator 57 (exclusiveClass) of 5 on the zone, so notes of the same zone are in one class.
  auto bank = SineBank({{57, 5}});
  Start(*bank);
  TLiveRef live;
  ASSERT_TRUE(live->NoteOn(0, 60, 100, Sound));
  ASSERT_TRUE(live->NoteOn(9, 72, 100, Sound));
  EXPECT_FALSE(live->IsNotePlaying(60));
  EXPECT_TRUE(live->IsNotePlaying(72));
}

TEST_F(LiveRenderer, RpnZeroSetsTheBendRangeThatThePitchWheelUses)
{
  auto bank = SineBank();
  Start(*bank);
  TLiveRef live;
  // Controllers 101 and 100 at 0 select RPN 0, and data entry 6 asks for 30 semitones.
  for (auto [cc, v] : {std::pair{101, 0}, {100, 0}, {6, 30}})  // RPN 0 = 30: limited to 24 semitones
    live->ApplyController(0, cc, v);
  ASSERT_TRUE(live->NoteOn(0, 60, 100, Sound));
  // 0xE0 with both data bytes 127 is full upward bend, 16383; at 24 semitones, 2400 cents, 441 Hz
  // becomes 1764 Hz.
  live->MidiShortMessage(0xE0, 127, 127, Sound);
  RenderNow(Shared, 8192);
  const double hz = PeakHz(Channel(0, 4096, 4096), 44100, 200, 4000);
  EXPECT_NEAR(Cents(hz, 441), 2400, 5);
  // -1 resets every channel, and the pitch must come back to 441 Hz within 1 Hz.
  live->AllControllersOff(-1);
  const size_t at = Shared.Captured.size() / 2;
  RenderNow(Shared, 4096);
  EXPECT_NEAR(PeakHz(Channel(0, at, 4096), 44100, 200, 4000), 441, 1) << "the reset centres the wheel";
}

TEST_F(LiveRenderer, TheRenderThreadAllocatesNothingWhileNotesAndControllersChange)
{
  auto bank = SineBank();
  Start(*bank);
  TLiveRef live;
  RenderNow(Shared, 2048);  // warm-up
  // Counting starts after the warm-up and only on the render thread.
  Allocations = 0;
  Shared.CountOnRenderThread = true;
  // Twenty rounds spread over channels 0 to 3: new keys 48..67, volume 0..95, pan 127..13 and
  // wheel 0..15200, with a block rendered each round.
  for (int round = 0; round < 20; ++round) {
    live->NoteOn(round % 4, 48 + round, 100, Sound);
    live->ApplyController(round % 4, 7, round * 5);
    live->ApplyController(round % 4, 10, 127 - round * 6);
    live->PitchWheel(round % 4, round * 800);
    RenderNow(Shared, 1024);
    // Every third round releases the key started three rounds before; in round 0 that is key 45,
    // which was never played.
    if (round % 3 == 0)
      live->NoteOff(round % 4, 48 + round - 3);
  }
  live->AllChnlNotesOff(-1);
  // One second of rendering lets the releases finish while counting is still on.
  RenderNow(Shared, 44100);
  Shared.CountOnRenderThread = false;
  EXPECT_EQ(Allocations.load(), 0);
}

TEST_F(LiveRenderer, AnOutputThatFailsWhilePlayingEndsTheThreadWithOneReport)
{
  auto bank = SineBank();
  TRecordingInterface ui;
  Start(*bank);
  {
    TLiveRef live;
    RenderNow(Shared, 1024);
    {
      // Under the output's lock, FailNext makes the output's next Run fail, and the notify wakes
      // it.
      std::lock_guard lock(Shared.M);
      Shared.FailNext = true;
      Shared.Cv.notify_all();
    }
    // Waits up to 2 s for the render thread to end.
    for (int i = 0; i < 200 && live->Running(); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_FALSE(live->Running()) << "the thread ends instead of spinning";
    EXPECT_EQ(live->FailureText(), "the test's device failed");
    // Blocks must not change over the next 50 ms: nothing is rendered after the failure.
    const uint32_t blocks = live->Timing().Blocks.load();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(live->Timing().Blocks.load(), blocks);
    live->NoteOn(0, 60, 100, Sound);  // harmless
  }
  // Exactly one error, naming the output System Default and quoting its text.
  LiveStop();  // after which every report has been made
  ASSERT_EQ(ui.Messages.size(), 1u);
  EXPECT_EQ(ui.Messages[0].Kind, mkError);
  EXPECT_EQ(ui.Messages[0].Text, "Audio output failed!\nSystem Default: the test's device failed");
}

}  // namespace

TEST(LiveStart, AnOutputThatCannotOpenIsReportedOnceAndNoRendererStays)
{
  auto bank = SineBank();
  TRecordingInterface ui;
  // An output whose Open fails with "no device"; Run and Close never do anything.
  struct TBroken final : TAudioOutput {
    bool Open(uint32_t&, int&, std::string& error) override
    {
      error = "no device";
      return false;
    }
    bool Run(TBlockSource&, const std::atomic<bool>&, std::string&) override { return false; }
    void Close() noexcept override {}
  };
  TLiveSettings s;
  s.OutputFactory = [] { return std::make_unique<TBroken>(); };
  // Clears the notice left by earlier tests, so this first failure is shown.
  ResetLiveFailureNotice();
  EXPECT_FALSE(LiveStart(false, bank.get(), &s));
  EXPECT_FALSE(LiveRunning());
  ASSERT_EQ(ui.Messages.size(), 1u);
  EXPECT_EQ(ui.Messages[0].Kind, mkError);
  EXPECT_EQ(ui.Messages[0].Text, "Can't open audio output!\nSystem Default: no device");
  EXPECT_FALSE(TLiveRef());
  // Every further note tries again, but tells the user only when the output settings changed.
  EXPECT_FALSE(LiveStart(false, bank.get(), &s));
  EXPECT_EQ(ui.Messages.size(), 1u);
  // A changed block length counts as changed settings, so the next failure is shown; clearing the
  // notice shows the one after it too, three messages in all.
  s.BlockLength = 2048;
  EXPECT_FALSE(LiveStart(false, bank.get(), &s));
  EXPECT_EQ(ui.Messages.size(), 2u);
  ResetLiveFailureNotice();
  EXPECT_FALSE(LiveStart(false, bank.get(), &s));
  EXPECT_EQ(ui.Messages.size(), 3u);
}

TEST(LiveStart, LatencyFollowsSamplesPerBufferAndTheSlider)
{
  // 4 × 1536 = 6144 frames are 139 ms; at block 1024 the same 6144 frames need position 6; 2 ×
  // 1024 = 2048 frames are half of a 4096 block, raised to the minimum 2; 30 × 1024 = 30720 frames
  // are 7.5 blocks of 4096, which comes out as 8.
  EXPECT_EQ(LatencyMs(4, 1536), 139);
  EXPECT_EQ(LatencyPositionFor(4, 1536, 1024), 6);
  EXPECT_EQ(LatencyMs(6, 1024), 139);
  EXPECT_EQ(LatencyPositionFor(2, 1024, 4096), 2) << "never below the slider's minimum";
  EXPECT_EQ(LatencyPositionFor(30, 1024, 4096), 8);
}
