// The render thread allocates nothing once warmed up: a counting operator new, armed on that thread
// only, sees no allocation while notes start, sound, change with controllers, end, and pass through
// the reverb.
#include "AllocationCounter.h"
#include "SynthFixtures.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace zelto;
using namespace zelto::test;

TEST(RealTime, TheRenderThreadAllocatesNothingAfterWarmUp)
{
  {
    SCOPED_TRACE("the counter counts");
    CountAllocations = true;
    ::operator delete(::operator new(sizeof(int)));  // a call, not a new-expression the compiler may drop
    CountAllocations = false;
    ASSERT_EQ(Allocations.exchange(0), 1);
  }
  // Three zones: a tremolo, a vibrato with the modulation envelope on a resonant filter, a decay.
  TOneZoneBank b;
  b.Points = SinePoints(4000, 88.2);
  b.LoopStart = 400;
  b.LoopEnd = 3928;
  b.SplitGens = {{54, 1}, {43, Range(0, 59)}, {13, 60}, {22, 300}};
  auto bank = b.Load();
  RInstDataObj& inst = *bank->AllInsts[0];
  inst.SplitIGENs.push_back(inst.SplitIGENs[1]);
  inst.SplitIGENs.push_back(inst.SplitIGENs[1]);
  RInstGenData& vibrato = inst.SplitIGENs[2];
  vibrato.igens = {};
  vibrato.igens[54].Set(1);
  vibrato.igens[43].SetRange(60, 71);
  vibrato.igens[6].Set(40);
  vibrato.igens[11].Set(3000);
  vibrato.igens[8].Set(5000);
  vibrato.igens[9].Set(150);
  vibrato.igens[28].Set(static_cast<uint16_t>(Tc(0.3)));
  vibrato.igens[29].Set(300);
  RInstGenData& decay = inst.SplitIGENs[3];
  decay.igens = {};
  decay.igens[43].SetRange(72, 127);
  decay.igens[36].Set(static_cast<uint16_t>(Tc(0.2)));
  decay.igens[37].Set(1440);
  RPresetData preset = FirstPreset(*bank);

  long counted = -1;
  int sounding = 0;
  std::thread renderThread([&] {
    TOfflineRenderer r(44100, 512);
    r.SetReverbProgram(4);
    TNoteEngine& e = r.Engine();
    const int chord[] = {48, 55, 60, 64, 67, 72, 76, 79};
    for (int key : chord)
      r.NoteOn(preset, key, 100);
    for (int i = 0; i < 8; ++i)
      r.RenderBlock(512, nullptr);
    r.NoteOff(48);
    r.NoteOn(preset, 50, 90);

    CountAllocations = true;
    for (int block = 0; block < 300; ++block) {
      if (block == 20)
        e.ApplyCCToModulators(0, 1, 127);
      if (block == 40)
        e.CAftertouch[0][60] = {0.5f, 0.002f, 200};
      if (block == 60)
        r.NoteOff(60);
      if (block == 80)
        r.NoteOn(preset, 62, 110);
      if (block == 100)
        r.SetInterpolation(ipBetter);
      if (block == 120)
        r.SetReverbProgram(1);  // takes effect inside the next block
      if (block == 150)
        r.AllNotesOff();
      r.RenderBlock(block % 3 == 0 ? 512 : 333, nullptr);
    }
    CountAllocations = false;
    counted = Allocations.load();
    sounding = e.NoteCount();
  });
  renderThread.join();
  EXPECT_EQ(counted, 0);
  EXPECT_EQ(sounding, 0) << "the voices ended while counting";
}
