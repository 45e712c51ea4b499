// The default output: blocks written into ALSA's ring by the render thread.
#include "AudioOutput.h"

#include "EngineLimits.h"
#include "Trace.h"
#include "WaveOut.h"

#include <algorithm>
#include <array>

namespace zelto {
namespace {

class TDefaultOutput final : public TAudioOutput {
public:
  // An empty PCM name falls back to "default"; the latency in blocks is kept as given here and
  // clamped to 2..32 only at Open.
  TDefaultOutput(std::string pcm, int latencyBlocks) : FPcm(pcm.empty() ? "default" : std::move(pcm)), FBlocks(latencyBlocks) {}

  bool Open(uint32_t& rate, int& blockLength, std::string& error) override
  {
    // The clamp keeps each block within FBlock, which holds MaxBlockLength interleaved stereo
    // frames (2 * MaxBlockLength samples).
    blockLength = std::clamp(blockLength, 16, MaxBlockLength);
    const int rc = FWave.Open(rate, 2, blockLength, std::clamp(FBlocks, 2, 32), FPcm);
    if (rc != woOk) {
      Info("waveOutOpen? %s (%d, ALSA %d)", TWaveOut::ErrorText(rc).c_str(), rc, FWave.LastAlsaError());
      error = TWaveOut::ErrorText(rc);
      return false;
    }
    // The device may run at another rate than the one asked for, so the caller gets back the rate
    // in use.
    rate = FWave.Rate();
    FBlockLength = blockLength;
    return true;
  }

  bool Run(TBlockSource& source, const std::atomic<bool>& stop, std::string& error) override
  {
    while (!stop.load(std::memory_order_acquire)) {
      source.RenderFrames(FBlock.data(), FBlockLength);
      const int rc = FWave.Write(FBlock.data(), FBlockLength);
      // An abort caused by Interrupt ends Run normally with true; any other write error ends it
      // with false and the error text.
      if (rc == woAborted)
        break;
      if (rc != woOk) {
        error = TWaveOut::ErrorText(rc);
        return false;
      }
    }
    return true;
  }

  void Interrupt() noexcept override { FWave.Abort(); }
  bool ExpectsSteadyFlow() const override { return true; }

  void Close() noexcept override
  {
    FWave.Reset();
    FWave.Close();
  }

private:
  std::string FPcm;
  int FBlocks;
  int FBlockLength = 0;
  TWaveOut FWave;
  std::array<int16_t, 2 * MaxBlockLength> FBlock{};
};

}  // namespace

std::unique_ptr<TAudioOutput> MakeDefaultOutput(const std::string& pcm, int latencyBlocks)
{
  return std::make_unique<TDefaultOutput>(pcm, latencyBlocks);
}

}  // namespace zelto
