// Reports from other threads to the user-interface thread: a fixed ring that any thread posts to
// without allocating or locking, and an event file descriptor that becomes readable when reports
// wait. The user interface watches the descriptor and drains the ring on its own thread.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>

namespace zelto {

enum TReportKind : uint8_t {
  rkStartLive = 1,        // MIDI input asks for the live synthesizer
  rkSampleNotLoaded = 2,  // A: the Uid of a sample a MIDI note could not play
  rkMessage = 3,          // a message shown from another thread waits in the session
  rkSongProgram = 4,      // A: track, B: the index of its program change that plays now
  rkSongLevels = 5,       // A, B: the peak levels of the left and right output
  rkSongDone = 6,         // the song thread has ended
  rkPresetFile = 7,       // A: presets saved so far, B: failed so far (Save Presets as files)
  rkPresetFilesDone = 8,  // the preset export's worker has ended
  rkTargetValue = 9,      // A: generator (low byte) and text bytes 0..6, B: text bytes 7..14
};

struct TReport {
  TReportKind Kind = rkStartLive;
  uint64_t A = 0;
  int64_t B = 0;
};

class TReportQueue {
public:
  TReportQueue();
  ~TReportQueue();
  TReportQueue(const TReportQueue&) = delete;
  TReportQueue& operator=(const TReportQueue&) = delete;

  // Queues a report and wakes the reader; false when the ring is full (the report is lost). [ANY]
  // Never allocates, locks or blocks.
  bool Post(const TReport& report) noexcept;
  // Takes the oldest report; false when none waits. [UI]
  bool Take(TReport& report) noexcept;
  // Readable while reports may wait; ClearWake before draining. -1 where the system has none.
  int WakeFd() const { return FWake; }
  void ClearWake() noexcept;  // [UI]

  static constexpr size_t Capacity = 256;

private:
  struct TCell {
    std::atomic<size_t> Sequence{0};
    TReport Report;
  };
  std::array<TCell, Capacity> FCells;
  std::atomic<size_t> FHead{0};  // next position to write
  std::atomic<size_t> FTail{0};  // next position to read
  int FWake = -1;
};

}  // namespace zelto
