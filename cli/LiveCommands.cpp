// devices: the audio outputs and what they offer. live: the live renderer playing a short scripted
// phrase through one of them, for listening and for capture checks.
#include "ArgParsing.h"
#include "BridgeOutput.h"
#include "Commands.h"
#include "JackOutput.h"
#include "JsonWriter.h"
#include "Sf2Riff.h"
#include "SynthRender.h"
#include "WaveOut.h"

#include <algorithm>

#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <thread>

namespace zelto::cli {
namespace {

// Filled by Probe for each of the three output kinds, then printed by DevicesCommand as JSON or
// text.
struct TDeviceReport {
  std::vector<std::string> DefaultDevices;
  bool DefaultWorks = false;
  std::string DefaultError;
  // The rate the wave output reports after Open. It is taken even when opening failed.
  uint32_t DefaultRate = 0;
  bool BridgeLoaded = false;
  std::vector<std::string> Endpoints;
  TJackServerInfo Jack;
};

// Opens the default output briefly at DefaultOutputRate with 2 channels, 1024-frame blocks and 4
// buffers, just to see whether it works, then closes it. After that it loads the bridge library
// from bridgeFolder, lists its endpoints and queries the JACK server.
TDeviceReport Probe(const std::string& bridgeFolder)
{
  TDeviceReport r;
  r.DefaultDevices = TWaveOut::DeviceNames();
  TWaveOut wave;
  const int rc = wave.Open(DefaultOutputRate, 2, 1024, 4);
  r.DefaultWorks = rc == woOk;
  // The rate is read before Close, whatever Open returned.
  r.DefaultRate = wave.Rate();
  if (!r.DefaultWorks)
    r.DefaultError = TWaveOut::ErrorText(rc);
  wave.Close();
  r.BridgeLoaded = InitWASAPI(bridgeFolder);
  r.Endpoints = BridgeEndpointNames();
  r.Jack = ProbeJack();
  return r;
}

// The phrase: what happens when, in seconds from its start.
struct TStep {
  // Steps must be in ascending time, because the player thread stops at the first step past the
  // end.
  double At;
  enum { On, Off, CC } Kind;
  int Key;    // or controller
  int Value;  // velocity or controller value
};

// The last step is at 3.6 s, so the default 4 seconds plays the whole phrase. A shorter --seconds
// drops the later steps.
std::vector<TStep> Phrase(int velocity)
{
  return {
      {0.0, TStep::On, 69, velocity},  {0.6, TStep::Off, 69, 0},
      {0.8, TStep::On, 60, velocity},  {1.4, TStep::Off, 60, 0},
      {1.6, TStep::On, 76, velocity},  {2.2, TStep::Off, 76, 0},
      // a held note under controllers: pan hard left, back to the centre, then the volume faded out
      {2.4, TStep::On, 64, velocity},  {2.6, TStep::CC, 10, 0}, {2.9, TStep::CC, 10, 64},
      {3.2, TStep::CC, 7, 0},          {3.5, TStep::Off, 64, 0}, {3.6, TStep::CC, 7, 127},
  };
}

}  // namespace

// Only --json is accepted. Any other argument, even a file name, is a usage error.
int DevicesCommand(const TArgs& args)
{
  bool json = false;
  for (const std::string& a : args) {
    if (a == "--json")
      json = true;
    else
      return ExitUsage;
  }
  // An empty folder is handed to the bridge loader.
  const TDeviceReport r = Probe("");
  if (json) {
    TJsonWriter w;
    w.BeginObject().Key("outputs").BeginArray();
    w.BeginObject().Key("output").String("default").Key("name").String(OutputKindName(okDefault));
    w.Key("works").Bool(r.DefaultWorks).Key("rate").Int(r.DefaultRate);
    if (!r.DefaultWorks)
      w.Key("error").String(r.DefaultError);
    w.Key("devices").BeginArray();
    for (const auto& d : r.DefaultDevices)
      w.String(d);
    w.EndArray().EndObject();
    w.BeginObject().Key("output").String("bridge").Key("name").String(OutputKindName(okBridge));
    // The bridge counts as working only when its library loaded and it offers at least one
    // endpoint. The library state is also reported on its own.
    w.Key("works").Bool(r.BridgeLoaded && !r.Endpoints.empty()).Key("library").Bool(r.BridgeLoaded);
    w.Key("endpoints").BeginArray();
    for (const auto& e : r.Endpoints)
      w.String(e);
    w.EndArray().EndObject();
    w.BeginObject().Key("output").String("jack").Key("name").String(OutputKindName(okJack));
    w.Key("works").Bool(r.Jack.Running);
    // Rate and period size are known only from a running server.
    if (r.Jack.Running)
      w.Key("rate").Int(r.Jack.Rate).Key("buffer_frames").Int(r.Jack.BufferFrames);
    w.Key("ports").BeginArray();
    for (const auto& p : r.Jack.PlaybackPorts)
      w.String(p);
    w.EndArray().EndObject();
    w.EndArray().EndObject();
    std::printf("%s\n", w.Text().c_str());
    return ExitOk;
  }
  std::printf("%s (default): %s", OutputKindName(okDefault), r.DefaultWorks ? "works" : "does not work");
  if (r.DefaultWorks)
    std::printf(", %u Hz\n", r.DefaultRate);
  else
    std::printf(" (%s)\n", r.DefaultError.c_str());
  for (const auto& d : r.DefaultDevices)
    std::printf("  device: %s\n", d.c_str());
  std::printf("%s (bridge): %s\n", OutputKindName(okBridge),
              !r.BridgeLoaded ? "no endpoint_bridge.so" : r.Endpoints.empty() ? "no endpoints" : "works");
  for (size_t i = 0; i < r.Endpoints.size(); ++i)
    std::printf("  endpoint %zu: %s\n", i, r.Endpoints[i].c_str());
  std::printf("%s (jack): ", OutputKindName(okJack));
  if (r.Jack.Running)
    std::printf("works, %u Hz, %u frames per period\n", r.Jack.Rate, r.Jack.BufferFrames);
  else
    std::printf("no server running\n");
  for (const auto& p : r.Jack.PlaybackPorts)
    std::printf("  port: %s\n", p.c_str());
  return ExitOk;
}

// Needs one bank file and --preset. It starts the live renderer, plays the phrase from a second
// thread after the lead-in, and then reports render timing, plus a pass-time distribution when
// --voices is given.
int LiveCommand(const TArgs& args)
{
  std::vector<std::string> files;
  std::optional<int> bankNumber, program;
  TLiveSettings s;
  // Default block length 1024. --buffer may set it anywhere from 0 to 4096.
  s.BlockLength = 1024;
  double seconds = 4, leadIn = 0.5;
  int velocity = 100, voices = 0;
  const bool parsed = WalkArguments(args, files, [&](const std::string& a, const std::string& value) {
    if (a == "--preset") {
      if (!ParsePresetNumber(value, bankNumber, program))
        return false;
    } else if (a == "--output") {
      if (value == "default")
        s.Output = okDefault;
      else if (value == "bridge")
        s.Output = okBridge;
      else if (value == "jack")
        s.Output = okJack;
      else
        return false;
    } else if (a == "--seconds" || a == "--lead-in") {
      // --seconds and --lead-in share one range, 0 to 600. The value is stored through a
      // conditional that picks the variable.
      auto v = ParseNumber(value, 0, 600);
      if (!v)
        return false;
      (a == "--seconds" ? seconds : leadIn) = *v;
    } else if (a == "--vel") {
      auto v = ParseNumber(value, 1, 127);
      if (!v)
        return false;
      velocity = static_cast<int>(*v);
    } else if (a == "--volume") {
      auto v = ParseNumber(value, -12, 12);
      if (!v)
        return false;
      s.OutputVolume = static_cast<int>(*v);
    } else if (a == "--buffer") {
      auto v = ParseNumber(value, 0, 4096);
      if (!v)
        return false;
      s.BlockLength = static_cast<int>(*v);
    } else if (a == "--latency") {
      auto v = ParseNumber(value, 2, 32);
      if (!v)
        return false;
      s.Latency = static_cast<int>(*v);
    } else if (a == "--voices") {
      auto v = ParseNumber(value, 0, MaxVoices);
      if (!v)
        return false;
      voices = static_cast<int>(*v);
    } else if (a == "--device") {
      s.DefaultDevice = value;
    } else if (a == "--endpoint") {
      s.BridgeDevice = value;
    } else {
      return false;
    }
    return true;
  });
  if (!parsed)
    return ExitUsage;
  // A file without --preset, or more than one file, is a usage error.
  if (files.size() != 1 || !program)
    return ExitUsage;
  auto bank = OpenBank(files[0]);
  if (!bank)
    return ExitFailed;
  const RPresetData preset = FindPresetOrSay(*bank, *bankNumber, *program, files[0]);
  if (!preset)
    return ExitFailed;
  // Notes from the phrase's thread play only loaded samples, as MIDI input's do: load them first.
  RPresetData loaded = nullptr;
  bank->GetRPresetData(preset->Bank, preset->Preset, true, true, loaded);
  // The renderer starts with the parsed settings. A start failure ends the command before anything
  // plays.
  if (!LiveStart(false, bank.get(), &s))
    return ExitFailed;
  {
    // TLiveRef is held only within short blocks and checked before each use, as it is throughout
    // this command.
    TLiveRef live;
    if (!live)
      return ExitFailed;
    std::printf("output: %s\nrate: %u\nblock: %d\n", OutputKindName(live->Output()), live->OutputRate(),
                live->BlockLength());
    std::fflush(stdout);
  }
  RZoneSelector sound;
  sound.Preset = preset;
  int sounding = 0;
  if (voices > 0) {
    // A held cluster on channel 2 keeps that many voices sounding under the phrase (load for the
    // render timing).
    TLiveRef live;
    // Notes go on channel index 1 with velocity 40 and keys cycling 36 to 83 (36 + i % 48). This
    // stops when enough voices sound, the renderer is gone, or MaxNotes - 16 notes have been
    // tried.
    for (int i = 0; live && live->SoundingVoices() < voices && i < MaxNotes - 16; ++i)
      live->NoteOn(1, 36 + i % 48, 40, sound);
    sounding = live ? live->SoundingVoices() : 0;
    // The worst pass time is cleared so that starting the cluster does not count against the
    // measurement.
    if (live)
      live->Timing().WorstMicroseconds.store(0);
  }
  // The phrase starts after the lead-in and lasts the given seconds. For example, lead-in 0.5 and
  // 4 seconds run from 0.5 s to 4.5 s after now.
  const auto start = std::chrono::steady_clock::now() + std::chrono::microseconds(std::lround(leadIn * 1e6));
  const auto end = start + std::chrono::microseconds(std::lround(seconds * 1e6));
  // The phrase comes from a thread of its own, as from a MIDI keyboard. It ends early when the
  // output fails (the renderer has told why on standard error).
  std::mutex quitLock;
  std::condition_variable quitCv;
  bool quit = false;
  std::thread player([&] {
    for (const TStep& step : Phrase(velocity)) {
      const auto at = start + std::chrono::microseconds(std::lround(step.At * 1e6));
      // Steps scheduled after the end are never played. With --seconds 2, every step from 2.2 s on
      // is dropped.
      if (at > end)
        break;
      {
        std::unique_lock lock(quitLock);
        // wait_until returns true only once quit is set. This lets the main thread stop the player
        // at once instead of waiting for the next step time.
        if (quitCv.wait_until(lock, at, [&] { return quit; }))
          return;
      }
      TLiveRef live;
      if (!live)
        return;
      if (step.Kind == TStep::On)
        live->NoteOn(0, step.Key, step.Value, sound);
      else if (step.Kind == TStep::Off)
        live->NoteOff(0, step.Key);
      else
        live->ApplyController(0, step.Key, step.Value);
    }
  });
  // False once the renderer is gone or no longer running, which ends the wait early when the
  // output fails.
  auto playing = [] {
    TLiveRef live;
    return live && live->Running();
  };
  // Polls every 20 ms until the end time or a stopped renderer.
  while (std::chrono::steady_clock::now() < end && playing())
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  {
    // quit is set under the mutex so the player's predicate cannot miss it between its check and
    // its wait.
    std::lock_guard lock(quitLock);
    quit = true;
  }
  quitCv.notify_all();
  // The player is joined before timing is read and LiveStop is called, so no note is sent to a
  // renderer being stopped.
  player.join();
  std::string failure;
  uint32_t blocks = 0, worst = 0, frames = 0, rate = 0;
  std::vector<uint32_t> histogram(TRenderTiming::Buckets);
  {
    TLiveRef live;
    if (live) {
      failure = live->FailureText();
      blocks = live->Timing().Blocks.load();
      worst = live->Timing().WorstMicroseconds.load();
      frames = live->Timing().LastFrames.load();
      rate = live->OutputRate();
      for (int i = 0; i < TRenderTiming::Buckets; ++i)
        histogram[static_cast<size_t>(i)] = live->Timing().Count[i].load();
      // The lower of the voice counts before and after the phrase, which is why it is printed as
      // "at least".
      if (voices > 0)
        sounding = std::min(sounding, live->SoundingVoices());
    }
  }
  LiveStop();
  std::printf("render passes: %u\nworst pass: %u us\nframes per request: %u\n", blocks, worst, frames);
  if (voices > 0) {
    // The distribution of the render time per pass, in 10-microsecond steps.
    uint64_t total = 0;
    for (uint32_t c : histogram)
      total += c;
    // Bucket i covers up to 10 * (i + 1) us. The result is the upper bound of the first bucket
    // whose running count reaches p of the total. For example, counts {5, 3, 2} with p = 0.9 give
    // 30 us. With no passes at all it returns the top bound.
    auto percentile = [&](double p) {
      uint64_t seen = 0;
      for (size_t i = 0; i < histogram.size(); ++i) {
        seen += histogram[i];
        if (total > 0 && static_cast<double>(seen) >= p * static_cast<double>(total))
          return static_cast<int>(10 * (i + 1));
      }
      return 10 * TRenderTiming::Buckets;
    };
    // The period is frames per request over the rate, in microseconds. For example, 1024 frames at
    // 48000 Hz is about 21333 us; it is 0 when the rate is unknown.
    std::printf("voices sounding: at least %d\nperiod: %.0f us\n", sounding,
                rate ? 1e6 * frames / rate : 0.0);
    std::printf("pass time: p50 <= %d us, p90 <= %d us, p99 <= %d us, p99.9 <= %d us, worst %u us\n", percentile(0.5),
                percentile(0.9), percentile(0.99), percentile(0.999), worst);
  }
  // A failed output was shown on standard error by the renderer, with the output's name.
  return failure.empty() ? ExitOk : ExitFailed;
}

}  // namespace zelto::cli
