// The JACK output.
#include "JackOutput.h"

#include "EngineLimits.h"
#include "Trace.h"

#include <jack/jack.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <mutex>
#include <thread>

namespace zelto {
namespace {

// JACK's messages go to the trace instead of standard error.
void QuietJack(const char* text)
{
  Info("JACK: %s", text);
}

jack_client_t* OpenClient(const char* name)
{
  static std::once_flag once;
  std::call_once(once, [] {
    jack_set_error_function(&QuietJack);
    jack_set_info_function(&QuietJack);
  });
  jack_status_t status{};
  jack_client_t* client = jack_client_open(name, JackNoStartServer, &status);
  if (!client)
    Info("JACK: could not open a client (status 0x%x)", static_cast<unsigned>(status));
  return client;
}

class TJackOutput final : public TAudioOutput {
public:
  explicit TJackOutput(std::string name) : FName(std::move(name)) {}
  ~TJackOutput() override { Close(); }

  bool Open(uint32_t& rate, int& blockLength, std::string& error) override
  {
    FClient = OpenClient(FName.c_str());
    if (!FClient) {
      error = "The JACK server is not running.";
      return false;
    }
    FLeft = jack_port_register(FClient, "out_1", JACK_DEFAULT_AUDIO_TYPE, JackPortIsOutput, 0);
    FRight = jack_port_register(FClient, "out_2", JACK_DEFAULT_AUDIO_TYPE, JackPortIsOutput, 0);
    if (!FLeft || !FRight || jack_set_process_callback(FClient, &Process, this) != 0) {
      error = "JACK refused the output ports.";
      Close();
      return false;
    }
    jack_on_shutdown(FClient, &Shutdown, this);
    rate = jack_get_sample_rate(FClient);
    blockLength = static_cast<int>(std::min<jack_nframes_t>(jack_get_buffer_size(FClient), MaxBlockLength));
    return true;
  }

  bool Run(TBlockSource& source, const std::atomic<bool>& stop, std::string& error) override
  {
    FSource.store(&source);
    if (jack_activate(FClient) != 0) {
      FSource.store(nullptr);
      error = "The JACK server did not start our client.";
      return false;
    }
    // The host's first two outputs receive the sound: our ports go to the first two playback ports.
    if (const char** ports = jack_get_ports(FClient, nullptr, JACK_DEFAULT_AUDIO_TYPE, JackPortIsPhysical | JackPortIsInput)) {
      if (ports[0])
        jack_connect(FClient, jack_port_name(FLeft), ports[0]);
      if (ports[0] && ports[1])
        jack_connect(FClient, jack_port_name(FRight), ports[1]);
      jack_free(ports);
    }
    while (!stop.load(std::memory_order_acquire) && !FServerGone.load())
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    if (!FServerGone.load())
      jack_deactivate(FClient);
    FSource.store(nullptr);
    if (FServerGone.load()) {
      error = "The JACK server has stopped.";
      return false;
    }
    return true;
  }

  void Close() noexcept override
  {
    if (FClient)
      jack_client_close(FClient);
    FClient = nullptr;
    FLeft = FRight = nullptr;
  }

private:
  static int Process(jack_nframes_t frames, void* arg) noexcept
  {
    auto* self = static_cast<TJackOutput*>(arg);
    auto* left = static_cast<float*>(jack_port_get_buffer(self->FLeft, frames));
    auto* right = static_cast<float*>(jack_port_get_buffer(self->FRight, frames));
    TBlockSource* source = self->FSource.load(std::memory_order_acquire);
    if (!source) {
      std::fill_n(left, frames, 0.0f);
      std::fill_n(right, frames, 0.0f);
      return 0;
    }
    // Periods longer than a render pass are rendered in several.
    for (jack_nframes_t done = 0; done < frames;) {
      const int n = static_cast<int>(std::min<jack_nframes_t>(frames - done, MaxBlockLength));
      source->RenderFrames(self->FBlock.data(), n);
      for (int i = 0; i < n; ++i) {
        left[done + static_cast<jack_nframes_t>(i)] = self->FBlock[static_cast<size_t>(2 * i)] / 32767.0f;
        right[done + static_cast<jack_nframes_t>(i)] = self->FBlock[static_cast<size_t>(2 * i + 1)] / 32767.0f;
      }
      done += static_cast<jack_nframes_t>(n);
    }
    return 0;
  }

  static void Shutdown(void* arg) noexcept { static_cast<TJackOutput*>(arg)->FServerGone.store(true); }

  std::string FName;
  jack_client_t* FClient = nullptr;
  jack_port_t* FLeft = nullptr;
  jack_port_t* FRight = nullptr;
  std::atomic<TBlockSource*> FSource{nullptr};
  std::atomic<bool> FServerGone{false};
  std::array<int16_t, 2 * MaxBlockLength> FBlock{};
};

}  // namespace

TJackServerInfo ProbeJack()
{
  TJackServerInfo info;
  jack_client_t* client = OpenClient("Zelto probe");
  if (!client)
    return info;
  info.Running = true;
  info.Rate = jack_get_sample_rate(client);
  info.BufferFrames = jack_get_buffer_size(client);
  if (const char** ports = jack_get_ports(client, nullptr, JACK_DEFAULT_AUDIO_TYPE, JackPortIsPhysical | JackPortIsInput)) {
    for (const char** p = ports; *p; ++p)
      info.PlaybackPorts.emplace_back(*p);
    jack_free(ports);
  }
  jack_client_close(client);
  return info;
}

std::unique_ptr<TAudioOutput> MakeJackOutput(const std::string& clientName)
{
  return std::make_unique<TJackOutput>(clientName);
}

}  // namespace zelto
