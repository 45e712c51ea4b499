// Writing the compressed container's samples: every sample packed (DoCompess) on all cores, while the
// blocks are written in list order.
#include "ByteOrder.h"
#include "FileWriter.h"
#include "Sf2Riff.h"
#include "Sfqp.h"
#include "Trace.h"
#include "UnpackQPdata.h"
#include "UserInterface.h"
#include "Wav_pack.h"

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <future>
#include <limits>
#include <mutex>
#include <optional>
#include <thread>

namespace zelto {
namespace {

// A fixed set of worker threads running packing jobs in the order they were queued.
class TPackPool {
public:
  explicit TPackPool(unsigned workers)
  {
    for (unsigned i = 0; i < workers; ++i)
      FThreads.emplace_back([this] { Work(); });
  }
  ~TPackPool()
  {
    {
      std::lock_guard lock(FMutex);
      FStop = true;
      FJobs.clear();  // jobs nobody waits for any more
    }
    FWake.notify_all();
    for (std::thread& t : FThreads)
      t.join();
  }
  TPackPool(const TPackPool&) = delete;
  TPackPool& operator=(const TPackPool&) = delete;

  std::future<TQPBlock> Submit(std::function<TQPBlock()> job)
  {
    std::packaged_task<TQPBlock()> task(std::move(job));
    std::future<TQPBlock> result = task.get_future();
    {
      std::lock_guard lock(FMutex);
      FJobs.push_back(std::move(task));
    }
    FWake.notify_one();
    return result;
  }

private:
  void Work()
  {
    for (;;) {
      std::packaged_task<TQPBlock()> task;
      {
        std::unique_lock lock(FMutex);
        FWake.wait(lock, [this] { return FStop || !FJobs.empty(); });
        if (FStop)
          return;
        task = std::move(FJobs.front());
        FJobs.pop_front();
      }
      task();  // an exception lands in the job's future
    }
  }

  std::mutex FMutex;
  std::condition_variable FWake;
  std::deque<std::packaged_task<TQPBlock()>> FJobs;
  std::vector<std::thread> FThreads;
  bool FStop = false;
};

// The points of a sample to pack: unpacked from its block when the bank was read from a container
// (a block that fails goes to failures, and the other samples still go on so that all are reported),
// fetched as usual otherwise.
bool FetchPoints(TSf2Riff& doc, RSampleData s, std::vector<int16_t>& points, std::vector<TQPUnpackFailure>& failures)
{
  if (InContainerBlock(doc, s)) {
    std::string why;
    if (UnpackQPSample(doc, s, points, why))
      return true;
    AddUnpackFailure(doc, s, why, failures);
    return false;
  }
  points.resize(s->NumSamples);
  return doc.GetRSampleDataWav(s, points.data());
}

}  // namespace

int WriteQPSampleData(TSf2Riff& doc, TFileWriter& out, TQPQuality quality, bool progress,
                      std::vector<RSampleData>& samples, std::vector<uint8_t>& shdr,
                      std::vector<TQPUnpackFailure>& failures)
{
  // The sample headers; where each block lies and its check value are filled in as it is written.
  samples.clear();
  for (const auto& s : doc.AllSamples)
    if (s) {
      s->Indx = static_cast<uint16_t>(samples.size());
      samples.push_back(s.get());
    }
  shdr.assign((samples.size() + 1) * ShdrQPSize, 0);
  uint64_t provisional = 0;
  for (size_t i = 0; i < samples.size(); ++i) {
    const RSampleData s = samples[i];
    const size_t at = i * ShdrQPSize;
    std::string name = s->SName.str();
    if (s->IsRomSample() && name.find("!ROM: ") != std::string::npos)
      name = name.substr(6);
    std::memcpy(shdr.data() + at, name.data(), std::min<size_t>(name.size(), 20));
    StoreLE32(shdr.data() + at + 24, s->NumSamples);
    StoreLE32(shdr.data() + at + 28, s->Startloop);
    StoreLE32(shdr.data() + at + 32, s->Endloop);
    StoreLE32(shdr.data() + at + 36, s->SampleRate);
    shdr[at + 40] = s->OriginalKey;
    shdr[at + 41] = static_cast<uint8_t>(s->Correction);
    StoreLE16(shdr.data() + at + 42, s->SampleLink ? s->SampleLink->Indx : 0);
    StoreLE16(shdr.data() + at + 44, s->SampleType);
    provisional += 2ull * s->NumSamples;
  }
  std::memcpy(shdr.data() + samples.size() * ShdrQPSize, "EOS", 3);
  if (provisional + 12 >= (1ull << 32))
    return wrTooMuchData;

  out.WriteId("LIST");
  const uint64_t listSizeAt = out.Position();
  out.WriteU32(static_cast<uint32_t>(provisional + 12));
  out.WriteId(QPSampleListType);
  out.WriteId(QPSampleChunkId);
  const uint64_t chunkSizeAt = out.Position();
  out.WriteU32(static_cast<uint32_t>(provisional));
  if (progress)
    UI().ProgressLabel("Writing " + std::to_string(samples.size()) + " samples", static_cast<int64_t>(samples.size()));

  const double limit = QPErrorLimit(quality);
  const unsigned workers = std::max(1u, std::thread::hardware_concurrency());
  const size_t window = 2 * static_cast<size_t>(workers) + 2;  // samples in flight, to bound memory
  struct TPending {
    size_t Index;
    std::optional<std::future<TQPBlock>> Block;  // none: the sample has no block
  };
  std::deque<TPending> pending;
  uint64_t offset = 0;
  double levels = 0, errors = 0;
  int counted = 0;

  auto writeFront = [&] {
    TPending p = std::move(pending.front());
    pending.pop_front();
    const size_t at = p.Index * ShdrQPSize;
    if (!p.Block)
      return;  // dwStart, NData and QPSIze stay 0
    const TQPBlock block = p.Block->get();
    StoreLE32(shdr.data() + at + 20, static_cast<uint32_t>(offset));
    // The check value is stored with its most significant byte first.
    shdr[at + 46] = static_cast<uint8_t>(block.Check >> 24);
    shdr[at + 47] = static_cast<uint8_t>(block.Check >> 16);
    shdr[at + 48] = static_cast<uint8_t>(block.Check >> 8);
    shdr[at + 49] = static_cast<uint8_t>(block.Check);
    StoreLE32(shdr.data() + at + 50, static_cast<uint32_t>(block.Bytes.size()));
    out.Write(block.Bytes.data(), block.Bytes.size());
    offset += block.Bytes.size();
    if (block.Counted) {
      levels += block.Level;
      errors += block.Error;
      ++counted;
    }
  };

  {
    TPackPool pool(workers);
    for (size_t i = 0; i < samples.size(); ++i) {
      const RSampleData s = samples[i];
      if (progress) {
        UI().ProgressLabel(std::to_string(i) + " of " + std::to_string(samples.size()) + " samples", 0);
        if (!UI().ProgressStep(static_cast<int64_t>(i)))
          return wrSampleDataFailed;
      }
      TPending p{i, std::nullopt};
      if (s->IsRomSample()) {
        Info("Skipping ROM sample %zu", i);
      } else if (s->NumSamples > 0) {
        std::vector<int16_t> points;
        if (FetchPoints(doc, s, points, failures)) {
          const uint32_t rate = s->SampleRate;
          std::string name = s->SName.str();
          p.Block = pool.Submit([points = std::move(points), rate, name = std::move(name), limit] {
            return DoCompess(points, rate, name, limit);
          });
        } else if (!InContainerBlock(doc, s)) {
          Info("No data for sample %zu \"%s\": written without a block", i, s->SName.str().c_str());
        }
      }
      pending.push_back(std::move(p));
      while (!pending.empty() && (pending.size() >= window || !pending.front().Block))
        writeFront();
      if (out.Failed())
        return wrSampleDataFailed;
    }
    while (!pending.empty())
      writeFront();
  }
  if (out.Failed() || !failures.empty())
    return wrSampleDataFailed;
  Info("meanbitrate = %f, meaner = %f", counted > 0 ? levels / counted : 0.0, counted > 0 ? errors / counted : 0.0);
  doc.SampleChunkSize = static_cast<int64_t>(offset);
  out.PatchU32(listSizeAt, static_cast<uint32_t>(offset + 12));
  out.PatchU32(chunkSizeAt, static_cast<uint32_t>(offset));
  return wrWritten;
}

}  // namespace zelto
