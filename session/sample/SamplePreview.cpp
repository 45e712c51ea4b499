/*
 * Plays a preview sound on a background thread. Start opens the chosen output, Prepare resets the
 * play state, and the thread runs the output, which pulls blocks through TSource into Render until
 * stopped or the sound ends. Render resamples by linear interpolation at FStep source frames per
 * output frame and applies the volume, loop wrapping and the optional sine. It publishes the
 * position and the end through atomics that the UI thread reads. Stop sets the stop flag,
 * interrupts the output, joins the thread and closes the output; Start and the destructor call
 * Stop first, so at most one player thread runs.
 */
#include "SamplePreview.h"

#include "AudioOutput.h"
#include "Trace.h"

#include <algorithm>
#include <cmath>

namespace zelto {

struct TSamplePreview::TSource final : TBlockSource {
  TSamplePreview& P;
  explicit TSource(TSamplePreview& p) : P(p) {}
  // Forwards each block the output asks for to the owning preview's Render.
  void RenderFrames(int16_t* out, int frames) noexcept override { P.Render(out, frames); }
};

TSamplePreview::TSamplePreview() : FSource(std::make_unique<TSource>(*this)) {}

TSamplePreview::~TSamplePreview()
{
  Stop();
}

void TSamplePreview::Prepare(TPreviewSound sound, uint32_t outputRate)
{
  FSound = std::move(sound);
  // Example: a 22050 Hz sample on a 44100 Hz output gives 0.5 source frames per output frame. A
  // zero rate on either side falls back to 1.0.
  FStep = outputRate > 0 && FSound.SampleRate > 0 ? static_cast<double>(FSound.SampleRate) / outputRate : 1.0;
  FPos = FPartnerPos = 0;
  FPhase = 0;
  FEnded = false;
  // The live loop atomics start from the sound's own loop each time a sound is prepared.
  LoopStart = FSound.LoopStart;
  LoopEnd = FSound.LoopEnd;
  FPosition = 0;
}

namespace {

// The frame at a fractional position, linearly between its neighbours (exact at whole positions).
double FrameAt(const std::vector<int16_t>& frames, double pos)
{
  const auto i = static_cast<size_t>(pos);
  if (i >= frames.size())
    return 0;
  const double frac = pos - static_cast<double>(i);
  const double a = frames[i];
  // The last frame interpolates against itself, so no read goes past the end.
  const double b = i + 1 < frames.size() ? frames[i + 1] : a;
  return a + (b - a) * frac;
}

// Moves a position on by one step, wrapping at the loop end while looping; false past the end.
bool Advance(double& pos, double step, int64_t start, int64_t end, bool loop, size_t count)
{
  pos += step;
  // The wrap subtracts the loop length and keeps the fractional overshoot: start 100, end 200, pos
  // 200.5 gives 100.5. An empty or inverted loop never wraps and plays on to the end.
  if (loop && start < end && pos >= static_cast<double>(end))
    pos -= static_cast<double>(end - start);
  return pos < static_cast<double>(count);
}

}  // namespace

void TSamplePreview::Render(int16_t* out, int frames) noexcept
{
  const std::vector<int16_t>* left = FSound.Left.get();
  const std::vector<int16_t>* right = FSound.Right.get();
  // Volume 0 gives gain 1, 100 gives about 0.316, and -100 gives about 3.16. The clamp at the
  // output limits any overflow.
  const double gain = std::pow(10.0, -std::clamp(Volume.load(), -100, 100) / 200.0);
  const bool loop = Looped.load();
  const int64_t liveStart = LoopStart.load(), liveEnd = LoopEnd.load();
  const bool sine = Sine.load(), only = SineOnly.load();
  // SampleRate / FStep equals the output rate, so this is the phase step per output frame. Key 69
  // with correction 0 gives about 440 Hz.
  const double sineStep = 2 * M_PI * 8.176 * std::pow(2.0, FSound.Key / 12.0 + FSound.Correction / 1200.0) /
                          (FSound.SampleRate / FStep);
  const bool partnerLoop = FSound.PartnerLoopStart < FSound.PartnerLoopEnd;
  const int64_t otherStart = partnerLoop ? FSound.PartnerLoopStart : liveStart;
  const int64_t otherEnd = partnerLoop ? FSound.PartnerLoopEnd : liveEnd;
  const bool shownRight = FSound.ShownOnRight && right;
  // The live loop goes to the channel the shown sample plays on. The other channel uses the
  // partner's own loop, or the live loop when the partner has none.
  const int64_t start = shownRight ? otherStart : liveStart, end = shownRight ? otherEnd : liveEnd;
  const int64_t partnerStart = shownRight ? liveStart : otherStart, partnerEnd = shownRight ? liveEnd : otherEnd;
  for (int i = 0; i < frames; ++i) {
    double l = 0, r = 0;
    if (!FEnded && left) {
      const double s = sine ? 32767 * std::sin(FPhase) : 0;
      FPhase = std::fmod(FPhase + sineStep, 2 * M_PI);
      l = (only ? 0 : FrameAt(*left, FPos) * gain) + s;
      r = right ? (only ? 0 : FrameAt(*right, FPartnerPos) * gain) + s : l;
      const bool more = Advance(FPos, FStep, start, end, loop, left->size());
      const bool partnerMore = !right || Advance(FPartnerPos, FStep, partnerStart, partnerEnd, loop, right->size());
      // Either channel running off its end stops both, and the rest of the block is silence.
      FEnded = !more || !partnerMore;
    }
    out[2 * i] = static_cast<int16_t>(std::clamp(std::lround(l), -32768L, 32767L));
    out[2 * i + 1] = static_cast<int16_t>(std::clamp(std::lround(r), -32768L, 32767L));
  }
  FPosition.store(static_cast<int64_t>(shownRight ? FPartnerPos : FPos), std::memory_order_relaxed);
  if (FEnded)
    FPlaying.store(false);
}

bool TSamplePreview::Start(TPreviewSound sound, const TLiveSettings& settings, std::string& error)
{
  Stop();
  if (!sound.Left || sound.Left->empty())
    return false;
  TOutputKind kind = settings.Output;
  // Prepare gets rate as it stands after the open call, so the step follows the rate the output is
  // opened with.
  uint32_t rate = sound.SampleRate > 0 ? sound.SampleRate : DefaultOutputRate;
  int blockLength = 1024;
  std::string reason;
  FOut = OpenChosenOutput(settings, kind, rate, blockLength, reason);
  if (!FOut) {
    Info("preview: %s", reason.c_str());
    // The message is chosen by whether the output's reason contains "busy".
    error = reason.find("busy") != std::string::npos ? MsgPreviewBusy : MsgPreviewNoDevice;
    return false;
  }
  Prepare(std::move(sound), rate);
  FStop = false;
  // Set before the thread starts, so Playing() is already true when Start returns.
  FPlaying = true;
  FThread = std::thread([this] {
    std::string failure;
    if (!FOut->Run(*FSource, FStop, failure))
      Info("preview: %s", failure.c_str());
    // Cleared whether Run returned because of a stop, a failure or the end of the sound.
    FPlaying = false;
  });
  return true;
}

void TSamplePreview::Stop()
{
  if (FThread.joinable()) {
    // Set before Interrupt, so the run loop sees the stop request when it wakes.
    FStop = true;
    if (FOut)
      FOut->Interrupt();
    FThread.join();
  }
  if (FOut) {
    FOut->Close();
    FOut.reset();
  }
  FPlaying = false;
}

}  // namespace zelto
