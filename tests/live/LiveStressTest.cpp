// Threads against the render thread: a MIDI-like thread, a keyboard-like thread and a controller
// thread play at once while blocks are rendered at the pace of a 128-frame device; then the renderer
// is stopped while they keep sending. No note-off may be lost, the stop keeps its time limit, and
// calls that arrive during and after the stop do nothing harmful. Run under ThreadSanitizer too
// (ZELTO_TSAN_LIVE); LIVE_STRESS_SECONDS sets the playing time (default 2).
#include "TestOutputs.h"

#include "SynthFixtures.h"
#include "SynthRender.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <random>

using namespace zelto;
using namespace zelto::test;

namespace {

double StressSeconds()
{
  const char* s = std::getenv("LIVE_STRESS_SECONDS");
  return s ? std::max(0.5, std::atof(s)) : 2.0;
}

}  // namespace

TEST(LiveStress, ThreeSendingThreadsAgainstTheRenderThreadAndAStopInTheMiddleOfThem)
{
  TOneZoneBank b;
  b.Points = SinePoints(4200, 100);
  b.LoopStart = 100;
  b.LoopEnd = 4100;
  b.SplitGens = {{54, 1}, {38, static_cast<uint16_t>(Tc(0.05))}};
  auto bank = b.Load();
  RZoneSelector sound;
  sound.Preset = FirstPreset(*bank);

  std::atomic<long> blocks{0};
  TLiveSettings s;
  s.OutputFactory = [&] { return std::make_unique<TFreeOutput>(128, true, blocks); };
  ASSERT_TRUE(LiveStart(false, bank.get(), &s));

  std::atomic<bool> playing{true}, sending{true};
  std::atomic<long> sent{0};
  std::atomic<int> doneSending{0};  // threads past their playing phase, every key released
  // Each thread owns its keys and channel, and releases every key it started.
  auto midi = [&] {
    std::mt19937 rng(1);
    while (playing.load()) {
      const int key = 36 + static_cast<int>(rng() % 24);
      if (TLiveRef live; live) {
        live->MidiShortMessage(0x91, static_cast<uint8_t>(key), 100, sound);
        live->MidiShortMessage(0x91, static_cast<uint8_t>(key), 0, sound);
      }
      sent.fetch_add(1);
    }
    doneSending.fetch_add(1);
    while (sending.load())
      if (TLiveRef live; live)
        live->MidiShortMessage(0x91, 40, 90, sound);  // during and after the stop
  };
  auto keyboard = [&] {
    std::mt19937 rng(2);
    while (playing.load()) {
      const int key = 60 + static_cast<int>(rng() % 24);
      if (TLiveRef live; live) {
        live->PlayOneNote(sound, key, 90);
        std::this_thread::sleep_for(std::chrono::microseconds(rng() % 500));
        live->KeyOff(key);
      }
      sent.fetch_add(1);
    }
    doneSending.fetch_add(1);
    while (sending.load())
      if (TLiveRef live; live)
        live->KeyOff(61);
  };
  auto controllers = [&] {
    std::mt19937 rng(3);
    while (playing.load()) {
      if (TLiveRef live; live) {
        const int ch = static_cast<int>(rng() % 3);
        live->ApplyController(ch, 7, static_cast<int>(rng() % 128));
        live->ApplyController(ch, 10, static_cast<int>(rng() % 128));
        live->ApplyController(ch, 11, static_cast<int>(rng() % 128));
        live->ApplyController(2, 64, static_cast<int>(rng() % 128));
        live->PitchWheel(ch, static_cast<int>(rng() % 16384));
        bool keys[128];
        live->GetNotesPlaying(keys);
      }
      sent.fetch_add(1);
    }
    doneSending.fetch_add(1);
    while (sending.load())
      if (TLiveRef live; live)
        live->ApplyController(1, 7, 100);
  };
  std::thread t1(midi), t2(keyboard), t3(controllers);
  std::this_thread::sleep_for(std::chrono::duration<double>(StressSeconds()));
  playing.store(false);
  // Wait until the sending threads have stopped starting notes and released every key they pressed
  // (a loaded machine may hold one of them between its note-on and its note-off for a while).
  for (int i = 0; doneSending.load() < 3 && i < 10000; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_EQ(doneSending.load(), 3);
  {
    TLiveRef live;
    ASSERT_TRUE(live);
    bool keys[128];
    live->GetNotesPlaying(keys);
    int down = 0;
    for (int k = 0; k < 128; ++k)
      if (k != 40 && k != 61)  // the keys of the after-stop phase
        down += keys[k];
    EXPECT_EQ(down, 0) << "a note-off was lost";
  }
  const auto t0 = std::chrono::steady_clock::now();
  EXPECT_TRUE(LiveStop());
  const double stopSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  EXPECT_LT(stopSeconds, 5.1);
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  sending.store(false);
  t1.join();
  t2.join();
  t3.join();
  EXPECT_FALSE(LiveRunning());
  EXPECT_GT(blocks.load(), 10);
  EXPECT_GT(sent.load(), 100);
  std::printf("events sent: %ld, blocks rendered: %ld, stop took %.3f s\n", sent.load(), blocks.load(), stopSeconds);
}
