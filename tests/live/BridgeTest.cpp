// The bridge library and its binding: the seven C exports, the buffer asked for, polling with a full
// buffer, endpoints out of range, a lost server, and missing or incomplete libraries.
#include "AudioServers.h"

#include "BridgeOutput.h"
#include "Recorders.h"
#include "SynthRender.h"
#include "WaveOut.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <set>

using namespace zelto;
using namespace zelto::test;

namespace {

// LoadBridge takes a folder and looks for the library inside it, so the tests pass the folder of
// the built library that ZELTO_BRIDGE names rather than its full path.
std::string BridgeFolder()
{
  return std::filesystem::path(ZELTO_BRIDGE).parent_path().string();
}

// FillCalls counts the fill callbacks and FillFrames keeps the frame count of the latest one; the
// tests set FillCalls back to zero before each stretch they count.
std::atomic<int> FillCalls{0};
std::atomic<int> FillFrames{0};
// A fill callback for Idle that writes silence, four zero bytes per frame asked for, and answers
// 0.
int32_t CountingFill(int32_t, void* buffer, int32_t frames)
{
  FillCalls.fetch_add(1);
  FillFrames.store(frames);
  std::memset(buffer, 0, static_cast<size_t>(frames) * 4);
  return 0;
}

}  // namespace

TEST(Bridge, ExportsExactlyTheSevenFunctionsWithCLinkage)
{
  if (!HaveProgram("nm"))
    GTEST_SKIP() << "nm is not installed";
  // Each line nm prints is address, type letter, name; only 'T' entries, functions defined in the
  // text section, are kept, so data symbols and undefined imports do not count.
  FILE* p = popen(("nm -D --defined-only " + std::string(ZELTO_BRIDGE)).c_str(), "r");
  ASSERT_TRUE(p);
  std::set<std::string> functions;
  char line[512];
  while (std::fgets(line, sizeof line, p)) {
    char kind = 0;
    // The 400-byte buffer matches the %399s width plus its terminator, so sscanf cannot overrun
    // it.
    char name[400] = {};
    if (std::sscanf(line, "%*s %c %399s", &kind, name) == 2 && kind == 'T')
      functions.insert(name);
  }
  pclose(p);
  // The sets must be equal, so an extra exported function, a missing one, or a C++-mangled name in
  // place of the plain C name all fail.
  EXPECT_EQ(functions, (std::set<std::string>{"wasapi_GetEndpointName", "wasapi_open", "wasapi_close", "wasapi_idle",
                                              "wasapi_start", "wasapi_stop", "wasapi_reset"}));
}

TEST(Bridge, TheBindingNeedsTheFileAndSixFunctionsAndToleratesAMissingNameFunction)
{
  TRecordingInterface ui;
  TBridgeApi api;
  TTempDir empty;
  // An empty folder has no library; the failure is reported, and rfind at position 0 checks that
  // the last trace line begins with this text.
  EXPECT_FALSE(LoadBridge(empty.Path, api));
  EXPECT_EQ(ui.Trace.back().rfind("no endpoint_bridge.so", 0), 0u);
  // A library without one of the required six functions fails as a whole and leaves Library null,
  // so nothing stays loaded.
  EXPECT_FALSE(LoadBridge(ZELTO_INCOMPLETE_BRIDGE_DIR, api)) << "wasapi_reset is missing";
  EXPECT_EQ(api.Library, nullptr);
  // Only the name function is optional: loading succeeds with GetEndpointName null while Reset and
  // the others are set.
  ASSERT_TRUE(LoadBridge(ZELTO_PARTIAL_BRIDGE_DIR, api));
  EXPECT_EQ(api.GetEndpointName, nullptr);
  EXPECT_NE(api.Reset, nullptr);
  // The same api struct is unloaded before it is loaded again.
  UnloadBridge(api);
  ASSERT_TRUE(LoadBridge(BridgeFolder(), api));
  EXPECT_TRUE(api.Open && api.Idle && api.Close && api.Start && api.Stop && api.Reset && api.GetEndpointName);
  UnloadBridge(api);
}

TEST(Bridge, AMissingBridgeLetsTheRendererPlayThroughTheDefaultOutput)
{
  // The default output goes to ALSA's null device for this test.
  TTempDir dir;
  // ALSA_CONFIG_PATH makes ALSA read this file, whose default PCM is the null device, so the
  // fallback plays without sound hardware.
  const std::string config = dir.Path + "/alsa.conf";
  std::ofstream(config) << "pcm.!default { type null }\n";
  setenv("ALSA_CONFIG_PATH", config.c_str(), 1);
  TRecordingInterface ui;
  TLiveSettings s;
  // Asks for the bridge from a folder that lacks the library; LiveStart must still succeed on the
  // default output at 44100 Hz, with no message shown.
  s.Output = okBridge;
  s.BridgeFolder = dir.Path;
  ASSERT_TRUE(LiveStart(false, nullptr, &s));
  {
    // The reference is scoped so it is released before LiveStop.
    TLiveRef live;
    ASSERT_TRUE(live);
    EXPECT_EQ(live->Output(), okDefault);
    EXPECT_EQ(live->OutputRate(), 44100u);
  }
  LiveStop();
  // Removed again so that later tests in the process read ALSA's usual configuration.
  unsetenv("ALSA_CONFIG_PATH");
  EXPECT_TRUE(ui.Messages.empty());
}

TEST(DefaultOutput, TheRingHoldsLatencyBlocksOfSamplesPerBufferAndTellsItsErrors)
{
  TTempDir dir;
  const std::string config = dir.Path + "/alsa.conf";
  std::ofstream(config) << "pcm.!default { type null }\n";
  setenv("ALSA_CONFIG_PATH", config.c_str(), 1);
  // BufferFrames must be block times latency: 1536 × 4 and 1024 × 6 both give 6144 frames, 1000 ×
  // 6144 / 44100 = 139 ms in integer division; 4096 × 2 = 8192 frames gives 185 ms.
  for (auto [block, latency] : {std::pair{1536, 4}, {1024, 6}, {4096, 2}}) {
    TWaveOut out;
    ASSERT_EQ(out.Open(44100, 2, block, latency), woOk) << out.LastAlsaError();
    EXPECT_EQ(out.Rate(), 44100u);
    EXPECT_EQ(out.BufferFrames(), block * latency);
    EXPECT_EQ(1000 * out.BufferFrames() / 44100, LatencyMs(latency, block));
    // One block of interleaved stereo needs two samples per frame.
    std::vector<int16_t> frames(2 * static_cast<size_t>(block));
    EXPECT_EQ(out.Write(frames.data(), block), woOk);
    EXPECT_EQ(out.Pause(), woOk);
    EXPECT_EQ(out.Restart(), woOk);
    EXPECT_EQ(out.Reset(), woOk);
    // The order matters: after Abort a write answers woAborted, and only after Close does it
    // answer woNotOpen.
    out.Abort();
    EXPECT_EQ(out.Write(frames.data(), block), woAborted);
    out.Close();
    EXPECT_EQ(out.Write(frames.data(), block), woNotOpen);
  }
  TWaveOut out;
  // A latency of 1, a ring of a single block, is refused with woBadParam.
  EXPECT_EQ(out.Open(44100, 2, 1024, 1), woBadParam) << "a ring of one block";
  // A device name that the configuration does not define gives woBadDevice.
  EXPECT_EQ(out.Open(44100, 2, 1024, 4, "no-such-device"), woBadDevice);
  EXPECT_EQ(TWaveOut::ErrorText(woBadDevice), "The audio device does not exist.");
  unsetenv("ALSA_CONFIG_PATH");
}

TEST(Bridge, EndpointsBufferPollingAndALostServer)
{
  if (!HaveProgram("pulseaudio") || !HaveProgram("pacat"))
    GTEST_SKIP() << "pulseaudio or pacat is not installed";
  TTempDir dir;
  TPulseServer pulse;
  // A private PulseAudio server at 48000 Hz with one sink of this name; PULSE_SERVER points the
  // bridge's client at its socket.
  ASSERT_TRUE(pulse.Start(dir.Path, 48000, "Zelto-Test-Sink")) << ReadText(dir.Path + "/pulseaudio.log");
  setenv("PULSE_SERVER", ("unix:" + pulse.Socket).c_str(), 1);
  TBridgeApi api;
  ASSERT_TRUE(LoadBridge(BridgeFolder(), api));

  // Names come as 16-bit code units ending in a 0 unit.
  uint16_t name[255];
  // The answer is the number of endpoints, 1 here, and index 0 fills in the sink's name.
  ASSERT_EQ(api.GetEndpointName(0, name), 1);
  const std::string expected = "Zelto-Test-Sink";
  // Each character of the expected name is compared with one 16-bit unit, and the unit after the
  // last must be the terminator.
  EXPECT_TRUE(std::equal(expected.begin(), expected.end(), name) && name[expected.size()] == 0);
  name[0] = 'x';
  EXPECT_EQ(api.GetEndpointName(1, name), 1) << "an index at the count still answers the count";
  EXPECT_EQ(name[0], 0) << "and empties the name";
  // With one endpoint, index 1 and index 7 are both at or beyond the count and must give a null
  // handle.
  EXPECT_EQ(api.Open(1, 2, 16, 44100, 40, 1), nullptr) << "an index at or beyond the count fails";
  EXPECT_EQ(api.Open(7, 2, 16, 44100, 40, 1), nullptr);

  endpoint_handle* h = api.Open(0, 2, 16, 44100, 40, 1);
  ASSERT_NE(h, nullptr);
  // The duration is in 100 ns units: 1 s / 40 = 25 ms = 250000 × 100 ns.
  EXPECT_EQ(h->requested_duration, 250000) << "per-second 40 asks for 25 ms";
  EXPECT_EQ(h->rate, 48000u) << "exclusive: the sink's own rate";
  // 25 ms at 48000 Hz is 1200 frames, the upper bound; the lower bound of 64 rules out a buffer
  // far smaller than the one asked for.
  EXPECT_GT(h->buffer_frames, 64u);
  EXPECT_LE(h->buffer_frames, 1200u);
  FillCalls = 0;
  // Before Start, Idle answers 0 and never calls back, since the buffer is already full.
  EXPECT_EQ(api.Idle(h, &CountingFill), 0) << "the buffer starts full of silence";
  EXPECT_EQ(FillCalls.load(), 0);
  EXPECT_EQ(api.Start(h), BRIDGE_S_OK);
  int filled = 0;
  // Up to 1500 polls with 2 ms sleeps between unanswered ones, about 3 s at most, stopping after
  // five fills; each fill must ask for more than 64 frames and no more than the buffer holds.
  for (int i = 0; i < 1500 && filled < 5; ++i) {
    if (api.Idle(h, &CountingFill) == 1) {
      ++filled;
      EXPECT_GT(FillFrames.load(), 64);
      EXPECT_LE(FillFrames.load(), static_cast<int>(h->buffer_frames));
    } else {
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }
  EXPECT_EQ(filled, 5) << "a playing stream asks for data";
  EXPECT_EQ(api.Stop(h), BRIDGE_S_OK);
  EXPECT_EQ(api.Reset(h), BRIDGE_S_OK);

  // The server goes away: polling answers 0 without calling back, and the handle only closes.
  EXPECT_EQ(api.Start(h), BRIDGE_S_OK);
  // With the stream started and the server gone, the 50 polls may call back at most once in all;
  // after that the handle is marked lost and Idle keeps answering 0.
  pulse.Stop();
  FillCalls = 0;
  int answers = 0;
  for (int i = 0; i < 50; ++i)
    answers += api.Idle(h, &CountingFill);
  EXPECT_TRUE(h->lost);
  EXPECT_EQ(api.Idle(h, &CountingFill), 0);
  EXPECT_LE(answers, 1);
  // A lost handle cannot start again; Close is all that is left for it.
  EXPECT_NE(api.Start(h), BRIDGE_S_OK);
  api.Close(h);
  // With no server the count of endpoints is 0.
  EXPECT_EQ(api.GetEndpointName(0, name), 0) << "no server: no endpoints";
  UnloadBridge(api);
  unsetenv("PULSE_SERVER");
}
