// The JACK output.
#include "JackOutput.h"

#include "EngineLimits.h"
#include "Trace.h"

#include <jack/jack.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace zelto {
namespace {

// A server that was stopped (SIGSTOP) accepts connections but never answers, and JACK's calls wait
// for its answer without a time-out. Every call that may wait for the server therefore runs on a
// thread of its own, and the caller waits for it only so long; a call left waiting finishes in the
// background whenever the server answers or dies. Until then the server counts as not answering,
// and opening another client fails at once instead of waiting again.
constexpr auto OpenWait = std::chrono::seconds(2);
constexpr auto CloseWait = std::chrono::seconds(2);
std::atomic<int> GCallsLeftWaiting{0};

// Runs work on a thread of its own and waits at most `limit` for its result. When the wait ends
// first, the result goes to `late` on that thread once the call returns; nullopt is answered.
template <typename T>
std::optional<T> CallBounded(std::function<T()> work, std::function<void(T)> late, std::chrono::milliseconds limit)
{
  struct TCall {
    std::mutex M;
    std::condition_variable Cv;
    bool Done = false;
    bool LeftWaiting = false;
    T Result{};
  };
  auto call = std::make_shared<TCall>();
  std::thread([call, work = std::move(work), late = std::move(late)] {
    T result = work();
    {
      std::lock_guard lock(call->M);
      if (!call->LeftWaiting) {
        call->Result = result;
        call->Done = true;
        call->Cv.notify_all();
        return;
      }
    }
    Info("JACK: a call the program stopped waiting for has returned");
    if (late)
      late(result);
    GCallsLeftWaiting.fetch_sub(1);
  }).detach();
  std::unique_lock lock(call->M);
  if (call->Cv.wait_for(lock, limit, [&] { return call->Done; }))
    return call->Result;
  call->LeftWaiting = true;
  GCallsLeftWaiting.fetch_add(1);
  return std::nullopt;
}

// JACK's messages go to the trace instead of standard error.
void QuietJack(const char* text)
{
  Info("JACK: %s", text);
}

constexpr const char* NotRunningText = "The JACK server is not running.";
constexpr const char* NotAnsweringText = "The JACK server does not answer.";

// Closes a client without ever waiting longer than `limit` for the server (0: not at all); `keep`
// stays alive until the close has returned.
void CloseClient(jack_client_t* client, bool deactivate, std::shared_ptr<void> keep, std::chrono::milliseconds limit)
{
  const auto done = CallBounded<bool>(
      [client, deactivate, keep = std::move(keep)] {
        if (deactivate)
          jack_deactivate(client);
        jack_client_close(client);
        return true;
      },
      {}, limit);
  if (!done)
    Info("JACK: the server does not answer; our client is closed when it does");
}

// Runs setUp on a new client of the server named by $JACK_DEFAULT_SERVER, without waiting longer
// than OpenWait for the server: the client, or nullptr with the reason. keep stays alive as long as
// the client does when the wait ends first.
jack_client_t* OpenClient(const char* name, const std::function<bool(jack_client_t*)>& setUp,
                          std::shared_ptr<void> keep, std::string& why)
{
  static std::once_flag once;
  std::call_once(once, [] {
    jack_set_error_function(&QuietJack);
    jack_set_info_function(&QuietJack);
  });
  if (GCallsLeftWaiting.load() > 0) {
    Info("JACK: an earlier call still waits for the server: no new client");
    why = NotAnsweringText;
    return nullptr;
  }
  struct TOpened {
    jack_client_t* Client = nullptr;
    bool SetUp = false;
  };
  const std::string clientName = name;
  const auto opened = CallBounded<TOpened>(
      [clientName, setUp] {
        jack_status_t status{};
        TOpened o;
        o.Client = jack_client_open(clientName.c_str(), JackNoStartServer, &status);
        if (!o.Client)
          Info("JACK: could not open a client (status 0x%x)", static_cast<unsigned>(status));
        else
          o.SetUp = setUp(o.Client);
        return o;
      },
      [keep](TOpened o) {
        if (o.Client)
          jack_client_close(o.Client);
      },
      OpenWait);
  if (!opened) {
    Info("JACK: the server did not answer within %lld s", static_cast<long long>(OpenWait.count()));
    why = NotAnsweringText;
    return nullptr;
  }
  if (!opened->Client) {
    why = NotRunningText;
    return nullptr;
  }
  if (!opened->SetUp) {
    why = "JACK refused the output ports.";
    CloseClient(opened->Client, false, std::move(keep), CloseWait);
    return nullptr;
  }
  return opened->Client;
}

// What JACK's threads touch: kept alive until the client is closed, which may be after the output
// is gone when the server stopped answering.
struct TJackLink {
  jack_port_t* Left = nullptr;
  jack_port_t* Right = nullptr;
  std::atomic<TBlockSource*> Source{nullptr};
  std::atomic<int> InProcess{0};
  std::atomic<bool> ServerGone{false};
  jack_nframes_t Rate = 0, Period = 0;
  std::array<int16_t, 2 * MaxBlockLength> Block{};

  static int Process(jack_nframes_t frames, void* arg) noexcept
  {
    auto* self = static_cast<TJackLink*>(arg);
    auto* left = static_cast<float*>(jack_port_get_buffer(self->Left, frames));
    auto* right = static_cast<float*>(jack_port_get_buffer(self->Right, frames));
    self->InProcess.fetch_add(1);
    TBlockSource* source = self->Source.load();
    if (!source) {
      self->InProcess.fetch_sub(1);
      std::fill_n(left, frames, 0.0f);
      std::fill_n(right, frames, 0.0f);
      return 0;
    }
    // Periods longer than a render pass are rendered in several.
    for (jack_nframes_t done = 0; done < frames;) {
      const int n = static_cast<int>(std::min<jack_nframes_t>(frames - done, MaxBlockLength));
      source->RenderFrames(self->Block.data(), n);
      for (int i = 0; i < n; ++i) {
        left[done + static_cast<jack_nframes_t>(i)] = self->Block[static_cast<size_t>(2 * i)] / 32767.0f;
        right[done + static_cast<jack_nframes_t>(i)] = self->Block[static_cast<size_t>(2 * i + 1)] / 32767.0f;
      }
      done += static_cast<jack_nframes_t>(n);
    }
    self->InProcess.fetch_sub(1);
    return 0;
  }

  static void Shutdown(void* arg) noexcept { static_cast<TJackLink*>(arg)->ServerGone.store(true); }
};

class TJackOutput final : public TAudioOutput {
public:
  explicit TJackOutput(std::string name) : FName(std::move(name)) {}
  ~TJackOutput() override { Close(); }

  bool Open(uint32_t& rate, int& blockLength, std::string& error) override
  {
    // Everything that asks the server is done while opening: the client starts at once, playing
    // silence until Run hands it the source, with our ports on the first two playback ports (the
    // host's first two outputs receive the sound).
    auto link = std::make_shared<TJackLink>();
    FClient = OpenClient(
        FName.c_str(),
        [link](jack_client_t* c) {
          link->Left = jack_port_register(c, "out_1", JACK_DEFAULT_AUDIO_TYPE, JackPortIsOutput, 0);
          link->Right = jack_port_register(c, "out_2", JACK_DEFAULT_AUDIO_TYPE, JackPortIsOutput, 0);
          if (!link->Left || !link->Right || jack_set_process_callback(c, &TJackLink::Process, link.get()) != 0)
            return false;
          jack_on_shutdown(c, &TJackLink::Shutdown, link.get());
          link->Rate = jack_get_sample_rate(c);
          link->Period = jack_get_buffer_size(c);
          if (jack_activate(c) != 0)
            return false;
          if (const char** ports = jack_get_ports(c, nullptr, JACK_DEFAULT_AUDIO_TYPE, JackPortIsPhysical | JackPortIsInput)) {
            if (ports[0])
              jack_connect(c, jack_port_name(link->Left), ports[0]);
            if (ports[0] && ports[1])
              jack_connect(c, jack_port_name(link->Right), ports[1]);
            jack_free(ports);
          }
          return true;
        },
        link, error);
    if (!FClient)
      return false;
    FLink = std::move(link);
    rate = FLink->Rate;
    blockLength = static_cast<int>(std::min<jack_nframes_t>(FLink->Period, MaxBlockLength));
    return true;
  }

  bool ExpectsSteadyFlow() const override { return true; }
  const char* StalledText() const override { return NotAnsweringText; }

  // Hands the source to JACK's callback and waits; asks the server nothing, so that a server that
  // stopped answering cannot hold this thread.
  bool Run(TBlockSource& source, const std::atomic<bool>& stop, std::string& error) override
  {
    TJackLink& link = *FLink;
    link.Source.store(&source);
    while (!stop.load(std::memory_order_acquire) && !link.ServerGone.load())
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    DetachSource();
    if (link.ServerGone.load()) {
      error = "The JACK server has stopped.";
      return false;
    }
    return true;
  }

  void Abandon() noexcept override { FAbandoned.store(true); }

  void Close() noexcept override
  {
    if (!FClient)
      return;
    const bool gone = FLink && FLink->ServerGone.load();
    CloseClient(FClient, !gone, FLink, FAbandoned.load() ? std::chrono::milliseconds(0) : CloseWait);
    FClient = nullptr;
    FLink.reset();
  }

private:
  // From here on the callback does not touch the source; waits for a callback that took it before.
  void DetachSource() noexcept
  {
    FLink->Source.store(nullptr);
    while (FLink->InProcess.load() > 0)
      std::this_thread::yield();
  }

  std::string FName;
  jack_client_t* FClient = nullptr;
  std::shared_ptr<TJackLink> FLink;
  std::atomic<bool> FAbandoned{false};
};

}  // namespace

TJackServerInfo ProbeJack()
{
  auto info = std::make_shared<TJackServerInfo>();
  std::string why;
  jack_client_t* client = OpenClient(
      "Zelto probe",
      [info](jack_client_t* c) {
        info->Rate = jack_get_sample_rate(c);
        info->BufferFrames = jack_get_buffer_size(c);
        if (const char** ports = jack_get_ports(c, nullptr, JACK_DEFAULT_AUDIO_TYPE, JackPortIsPhysical | JackPortIsInput)) {
          for (const char** p = ports; *p; ++p)
            info->PlaybackPorts.emplace_back(*p);
          jack_free(ports);
        }
        return true;
      },
      info, why);
  if (!client)
    return {};
  CloseClient(client, false, nullptr, CloseWait);
  info->Running = true;
  return *info;
}

std::unique_ptr<TAudioOutput> MakeJackOutput(const std::string& clientName)
{
  return std::make_unique<TJackOutput>(clientName);
}

}  // namespace zelto
