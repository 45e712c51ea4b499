// The bridge library's binding and the output through it.
#include "BridgeOutput.h"

#include "EngineLimits.h"
#include "Trace.h"

#include <dlfcn.h>
#include <pthread.h>
#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <mutex>
#include <thread>

namespace zelto {
namespace {

// GBridge is written only under the lock, and GBridgeReady points to it only once it is filled, so
// readers without the lock see either nullptr or a complete binding.
std::mutex GBridgeLock;  // start-up and setup only; never taken on the audio side
TBridgeApi GBridge;
std::atomic<const TBridgeApi*> GBridgeReady{nullptr};

// F is deduced from the member's function-pointer type, so each dlsym result is cast to that
// member's own signature; a symbol that is not found leaves it nullptr.
template <typename F>
void Bind(void* library, const char* name, F& f)
{
  f = reinterpret_cast<F>(dlsym(library, name));
}

// A high surrogate followed by a low one becomes one code point encoded in four bytes: 0xD83D,
// 0xDE00 gives 0x1F600, bytes F0 9F 98 80.
std::string Utf16ToUtf8(const uint16_t* s)
{
  std::string out;
  for (; *s; ++s) {
    uint32_t c = *s;
    // s[1] is read only after *s was nonzero, so at worst it is the terminator, which fails the
    // range test.
    if (c >= 0xD800 && c < 0xDC00 && s[1] >= 0xDC00 && s[1] < 0xE000) {
      c = 0x10000 + ((c - 0xD800) << 10) + (s[1] - 0xDC00);
      ++s;
    }
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (c >> 18));
      out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

}  // namespace

std::string ProgramFolder()
{
  std::error_code ec;
  // /proc/self/exe links to the running executable; when it cannot be read, the current folder "."
  // is used.
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::string(".") : exe.parent_path().string();
}

std::string DefaultBridgeFolder()
{
  // Beside the program in a build tree; in the library folder of an installed one.
  const std::string folder = ProgramFolder();
  std::error_code ec;
  if (std::filesystem::is_regular_file(std::filesystem::path(folder) / BridgeFileName, ec))
    return folder;
#ifdef ZELTO_BRIDGE_RELATIVE_DIR
  return (std::filesystem::path(folder) / ZELTO_BRIDGE_RELATIVE_DIR).lexically_normal().string();
#else
  return folder;
#endif
}

bool LoadBridge(const std::string& folder, TBridgeApi& api)
{
  api = TBridgeApi{};
  const std::string path = (std::filesystem::path(folder) / BridgeFileName).string();
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) {
    Info("no %s", BridgeFileName);
    return false;
  }
  // RTLD_NOW resolves every symbol at load, so a library with unresolved symbols fails here rather
  // than on a later call; RTLD_LOCAL keeps its symbols out of the global namespace.
  void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!library) {
    const char* why = dlerror();
    Info("could not load %s: %s", BridgeFileName, why ? why : "");
    return false;
  }
  api.Library = library;
  Bind(library, "wasapi_open", api.Open);
  Bind(library, "wasapi_idle", api.Idle);
  Bind(library, "wasapi_close", api.Close);
  Bind(library, "wasapi_start", api.Start);
  Bind(library, "wasapi_stop", api.Stop);
  Bind(library, "wasapi_reset", api.Reset);
  Bind(library, "wasapi_GetEndpointName", api.GetEndpointName);
  // GetEndpointName is optional; the other six must all be found, else the library is closed again
  // and api cleared.
  if (!api.Open || !api.Idle || !api.Close || !api.Start || !api.Stop || !api.Reset) {
    Info("%s lacks functions", BridgeFileName);
    UnloadBridge(api);
    return false;
  }
  return true;
}

void UnloadBridge(TBridgeApi& api)
{
  if (api.Library)
    dlclose(api.Library);
  api = TBridgeApi{};
}

bool InitWASAPI(const std::string& folder)
{
  std::lock_guard lock(GBridgeLock);
  // A call after a success returns at once; after a failure, LoadBridge has left GBridge cleared
  // and the load is tried again.
  if (GBridgeReady.load())
    return true;
  if (!LoadBridge(folder.empty() ? DefaultBridgeFolder() : folder, GBridge))
    return false;
  GBridgeReady.store(&GBridge);
  return true;
}

const TBridgeApi* BridgeApi()
{
  return GBridgeReady.load();
}

std::vector<std::string> BridgeEndpointNames()
{
  std::vector<std::string> names;
  const TBridgeApi* api = BridgeApi();
  if (!api || !api->GetEndpointName)
    return names;
  uint16_t name[256] = {};
  // The number of endpoints is taken from the return value of the call for index 0.
  const int count = api->GetEndpointName(0, name);
  for (int i = 0; i < count; ++i) {
    // Clearing the first element lets an index that writes nothing be skipped; forcing the last
    // element to 0 keeps Utf16ToUtf8 inside the 256-element buffer.
    name[0] = 0;
    api->GetEndpointName(static_cast<uint32_t>(i), name);
    name[255] = 0;
    if (name[0])
      names.push_back(Utf16ToUtf8(name));
  }
  return names;
}

int BridgeEndpointIndex(const std::string& name)
{
  const auto names = BridgeEndpointNames();
  const auto it = std::find(names.begin(), names.end(), name);
  // A name that is not found gives 0, the same result as a match on the first endpoint.
  return it == names.end() ? 0 : static_cast<int>(it - names.begin());
}

namespace {

class TBridgeOutput;
// Fill receives no pointer of its own from the bridge, so it finds the running output here; Run
// sets this before starting the stream and clears it after.
std::atomic<TBridgeOutput*> GFilling{nullptr};  // the output whose stream the fill callback serves

class TBridgeOutput final : public TAudioOutput {
public:
  // The gain is 10^(dB/20) after clamping to -12..12 dB: 6 gives about 2.0, -12 about 0.25, and 0
  // exactly 1.
  TBridgeOutput(int device, int volumeDb)
      : FDevice(device), FGain(static_cast<float>(std::pow(10.0, std::clamp(volumeDb, -12, 12) / 20.0)))
  {
  }
  ~TBridgeOutput() override { Close(); }

  bool Open(uint32_t& rate, int& blockLength, std::string& error) override
  {
    FApi = BridgeApi();
    if (!FApi) {
      error = "PulseAudio output is not available.";
      return false;
    }
    // A negative device index is treated as endpoint 0; the stream is 2 channels of 16 bits at the
    // wished rate.
    FHandle = FApi->Open(static_cast<uint32_t>(std::max(FDevice, 0)), 2, 16, static_cast<int32_t>(rate), 40, 1);
    if (!FHandle) {
      error = "PulseAudio output is not available.";
      Info("wasapi_open failed for endpoint %d", FDevice);
      return false;
    }
    if (FHandle->rate > 0)
      rate = FHandle->rate;
    // The endpoint's buffer size becomes the block length, clamped to 1..MaxBlockLength.
    blockLength = static_cast<int>(std::clamp<uint32_t>(FHandle->buffer_frames, 1, MaxBlockLength));
    return true;
  }

  float Gain() const override { return FGain; }

  bool Run(TBlockSource& source, const std::atomic<bool>& stop, std::string& error) override
  {
    FSource = &source;
    GFilling.store(this);
    // The bridge is polled: the thread asks for real-time scheduling where the system grants it, so
    // that a loaded machine does not let the endpoint's short buffer run dry.
    sched_param param{};
    // The priority is four steps above the lowest FIFO priority; if it is refused, this is traced
    // and playback goes on at normal priority.
    param.sched_priority = sched_get_priority_min(SCHED_FIFO) + 4;
    if (pthread_setschedparam(pthread_self(), SCHED_FIFO, &param) != 0)
      Info("bridge: no real-time scheduling for the render thread");
    FApi->Start(FHandle);
    bool ok = true;
    while (!stop.load(std::memory_order_acquire)) {
      // An answer of 1 polls again at once; any other answer checks for a lost stream and then
      // sleeps 1 ms before the next poll.
      if (FApi->Idle(FHandle, &Fill) == 1)
        continue;
      if (FHandle->lost) {
        error = "The PulseAudio stream was lost.";
        ok = false;
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // A server that stopped answering is not asked to stop the stream (each call waits for it).
    if (!FAbandoned.load())
      FApi->Stop(FHandle);
    // From here on Fill returns at once without rendering.
    GFilling.store(nullptr);
    return ok;
  }

  bool ExpectsSteadyFlow() const override { return true; }
  const char* StalledText() const override { return "The PulseAudio server does not answer."; }
  void Abandon() noexcept override { FAbandoned.store(true); }

  void Close() noexcept override
  {
    // The destructor also calls Close; clearing FHandle makes a second call do nothing.
    if (FHandle && FApi)
      FApi->Close(FHandle);
    FHandle = nullptr;
  }

private:
  // The endpoint's free buffer, filled in render passes of at most MaxBlockLength frames.
  static int32_t Fill(int32_t /*device*/, void* buffer, int32_t frames) noexcept
  {
    TBridgeOutput* self = GFilling.load(std::memory_order_acquire);
    auto* out = static_cast<int16_t*>(buffer);
    if (!self || !out)
      return 0;
    for (int32_t done = 0; done < frames;) {
      const int n = std::min<int32_t>(frames - done, MaxBlockLength);
      // out advances two samples per frame because the samples are interleaved stereo; a request
      // longer than MaxBlockLength is rendered in several passes.
      self->FSource->RenderFrames(out + 2 * done, n);
      done += n;
    }
    return 0;
  }

  int FDevice;
  float FGain;
  const TBridgeApi* FApi = nullptr;
  endpoint_handle* FHandle = nullptr;
  TBlockSource* FSource = nullptr;
  std::atomic<bool> FAbandoned{false};
};

}  // namespace

std::unique_ptr<TAudioOutput> MakeBridgeOutput(int deviceIndex, int volumeDb)
{
  return std::make_unique<TBridgeOutput>(deviceIndex, volumeDb);
}

}  // namespace zelto
