// The synthesizer's target values on their way to the modulator page: the setter's text packed into
// one report, so that the audio and MIDI threads neither allocate nor lock, and at most one report
// waits at a time, so that they never crowd the queue.
#include "EditorSession.h"
#include "VoiceParams.h"

#include <atomic>
#include <cstring>

namespace zelto {
namespace {

std::atomic<TReportQueue*> TargetReports{nullptr};
std::atomic<bool> TargetReportWaits{false};

void PostTargetValue(int generator, const char* text)
{
  TReportQueue* q = TargetReports.load(std::memory_order_acquire);
  if (!q || TargetReportWaits.exchange(true))
    return;
  char bytes[16] = {};
  bytes[0] = static_cast<char>(generator);
  std::memcpy(bytes + 1, text, strnlen(text, 15));  // a longer text is cut
  uint64_t a = 0;
  int64_t b = 0;
  std::memcpy(&a, bytes, 8);
  std::memcpy(&b, bytes + 8, 8);
  if (!q->Post({rkTargetValue, a, b}))
    TargetReportWaits.store(false);
}

}  // namespace

void TEditorSession::SetTargetValueListener(std::function<void(int generator, const std::string& text)> listener)
{
  FTargetValueListener = std::move(listener);
  if (FTargetValueListener) {
    TargetReports.store(&FReports, std::memory_order_release);
    SetTargetValueSink(&PostTargetValue);
  } else {
    SetTargetValueSink(nullptr);
    TargetReports.store(nullptr, std::memory_order_release);
  }
}

void TEditorSession::TargetValueReport(const TReport& report)
{
  TargetReportWaits.store(false);
  char bytes[17] = {};
  std::memcpy(bytes, &report.A, 8);
  std::memcpy(bytes + 8, &report.B, 8);
  if (FTargetValueListener)
    FTargetValueListener(static_cast<uint8_t>(bytes[0]), std::string(bytes + 1));
}

}  // namespace zelto
