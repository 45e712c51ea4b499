// Outputs the tests drive the live renderer through: blocks rendered on request (deterministic), or
// free-running at a given pace, into preallocated capture buffers.
#pragma once

#include "AllocationCounter.h"
#include "AudioOutput.h"
#include "EngineLimits.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace zelto::test {


// Renders exactly the frames the test asks for, on the renderer's thread.
class TManualOutput final : public TAudioOutput {
public:
  struct TShared {
    std::mutex M;
    std::condition_variable Cv;
    int Requested = 0;   // frames asked for and not yet rendered
    bool FailNext = false;
    std::vector<int16_t> Captured;  // interleaved stereo, capacity reserved up front
    bool CountOnRenderThread = false;
    uint32_t Rate = DefaultOutputRate;
    int Block = 1024;
  };
  explicit TManualOutput(TShared& shared) : S(shared) {}

  bool Open(uint32_t& rate, int& blockLength, std::string&) override
  {
    rate = S.Rate;
    blockLength = S.Block;
    return true;
  }

  bool Run(TBlockSource& source, const std::atomic<bool>& stop, std::string& error) override
  {
    std::vector<int16_t> block(2 * static_cast<size_t>(std::max(S.Block, MaxBlockLength)));
    std::unique_lock lock(S.M);
    while (!stop.load()) {
      S.Cv.wait_for(lock, std::chrono::milliseconds(5), [&] { return S.Requested > 0 || S.FailNext || stop.load(); });
      if (S.FailNext) {
        error = "the test's device failed";
        S.Requested = 0;
        S.Cv.notify_all();
        return false;
      }
      while (S.Requested > 0 && !stop.load()) {
        const int n = std::min(S.Requested, S.Block);
        CountAllocations = S.CountOnRenderThread;
        source.RenderFrames(block.data(), n);
        CountAllocations = false;
        if (S.Captured.size() + 2 * static_cast<size_t>(n) <= S.Captured.capacity())
          S.Captured.insert(S.Captured.end(), block.begin(), block.begin() + 2 * n);
        S.Requested -= n;
      }
      S.Cv.notify_all();
    }
    S.Requested = 0;
    S.Cv.notify_all();
    return true;
  }

  void Close() noexcept override {}

private:
  TShared& S;
};

// Asks the manual output for frames and waits until they are rendered.
inline void RenderNow(TManualOutput::TShared& s, int frames)
{
  std::unique_lock lock(s.M);
  s.Requested += frames;
  s.Cv.notify_all();
  s.Cv.wait_for(lock, std::chrono::seconds(10), [&] { return s.Requested == 0; });
}

// Renders blocks as fast as asked (pace 0) or at the pace of a device of that rate, keeping the last
// frames only; counts blocks.
class TFreeOutput final : public TAudioOutput {
public:
  TFreeOutput(int block, bool paced, std::atomic<long>& blocks) : FBlock(block), FPaced(paced), FBlocks(blocks) {}
  bool Open(uint32_t& rate, int& blockLength, std::string&) override
  {
    blockLength = FBlock;
    FRate = rate;
    return true;
  }
  bool Run(TBlockSource& source, const std::atomic<bool>& stop, std::string&) override
  {
    std::vector<int16_t> block(2 * MaxBlockLength);
    auto next = std::chrono::steady_clock::now();
    while (!stop.load()) {
      source.RenderFrames(block.data(), FBlock);
      FBlocks.fetch_add(1);
      if (FPaced) {
        next += std::chrono::microseconds(1000000LL * FBlock / FRate);
        std::this_thread::sleep_until(next);
      }
    }
    return true;
  }
  void Close() noexcept override {}

private:
  int FBlock;
  bool FPaced;
  uint32_t FRate = DefaultOutputRate;
  std::atomic<long>& FBlocks;
};

}  // namespace zelto::test
