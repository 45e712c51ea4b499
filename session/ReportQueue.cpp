// A bounded queue for many writers (the classic sequence-numbered ring) and an eventfd to wake the
// reader.
#include "ReportQueue.h"

#include <sys/eventfd.h>
#include <unistd.h>

namespace zelto {

// Post and Take pick a cell with pos & (Capacity - 1), which equals pos % Capacity only for a
// power of two.
static_assert((TReportQueue::Capacity & (TReportQueue::Capacity - 1)) == 0, "the ring's size is a power of two");

TReportQueue::TReportQueue()
{
  // Cell i starts at Sequence i, so it is free for the writer at position i on the first lap.
  for (size_t i = 0; i < Capacity; ++i)
    FCells[i].Sequence.store(i, std::memory_order_relaxed);
  // The descriptor is non-blocking, so Post and ClearWake never wait on it. If it cannot be made,
  // FWake is -1 and both skip it.
  FWake = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
}

TReportQueue::~TReportQueue()
{
  if (FWake >= 0)
    ::close(FWake);
}

bool TReportQueue::Post(const TReport& report) noexcept
{
  size_t pos = FHead.load(std::memory_order_relaxed);
  TCell* cell = nullptr;
  for (;;) {
    cell = &FCells[pos & (Capacity - 1)];
    const size_t seq = cell->Sequence.load(std::memory_order_acquire);
    // When seq equals pos, the cell is free for pos. Below pos, it still holds an unread report
    // from one lap earlier. Above pos, another writer has taken pos.
    const auto diff = static_cast<intptr_t>(seq) - static_cast<intptr_t>(pos);
    if (diff == 0) {
      if (FHead.compare_exchange_weak(pos, pos + 1, std::memory_order_relaxed))
        break;
    } else if (diff < 0) {
      return false;  // full
    } else {
      pos = FHead.load(std::memory_order_relaxed);
    }
  }
  cell->Report = report;
  // Storing pos + 1 hands the cell to the reader at pos: writing position 3 leaves Sequence 4.
  cell->Sequence.store(pos + 1, std::memory_order_release);
  if (FWake >= 0) {
    const uint64_t one = 1;
    [[maybe_unused]] const ssize_t n = ::write(FWake, &one, sizeof one);
  }
  return true;
}

bool TReportQueue::Take(TReport& report) noexcept
{
  size_t pos = FTail.load(std::memory_order_relaxed);
  TCell* cell = nullptr;
  for (;;) {
    cell = &FCells[pos & (Capacity - 1)];
    const size_t seq = cell->Sequence.load(std::memory_order_acquire);
    const auto diff = static_cast<intptr_t>(seq) - static_cast<intptr_t>(pos + 1);
    if (diff == 0) {
      if (FTail.compare_exchange_weak(pos, pos + 1, std::memory_order_relaxed))
        break;
    } else if (diff < 0) {
      return false;  // empty
    } else {
      pos = FTail.load(std::memory_order_relaxed);
    }
  }
  report = cell->Report;
  // Storing pos + Capacity frees the cell for the writer one lap on: reading position 3 leaves
  // Sequence 259.
  cell->Sequence.store(pos + Capacity, std::memory_order_release);
  return true;
}

void TReportQueue::ClearWake() noexcept
{
  if (FWake < 0)
    return;
  uint64_t count = 0;
  [[maybe_unused]] const ssize_t n = ::read(FWake, &count, sizeof count);
}

}  // namespace zelto
