// Plays a sample shown in the wave view through the program's own audio output (the one Setup
// chooses: ALSA's default, the bridge or JACK), optionally looped, as a stereo pair, with a
// calibration sine. The player keeps its own reference to the frames it plays, so edits that
// replace the view's frames never free what it reads; loop points, the loop switch and the volume
// are read live.
#pragma once

#include "SynthRender.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace zelto {

class TAudioOutput;

inline constexpr const char* MsgPreviewBusy = "Device already allocated";
inline constexpr const char* MsgPreviewNoDevice = "Could not open wave out device";

struct TPreviewSound {
  std::shared_ptr<const std::vector<int16_t>> Left;   // the sample (left channel in stereo)
  std::shared_ptr<const std::vector<int16_t>> Right;  // the partner in stereo; nullptr for mono
  uint32_t SampleRate = 44100;
  int64_t LoopStart = 0, LoopEnd = 0;           // the sample's
  int64_t PartnerLoopStart = 0, PartnerLoopEnd = 0;  // the partner's own loop (0, 0: the sample's)
  bool ShownOnRight = false;  // in stereo, the sample shown (whose loop is edited live) is the right one
  int Key = 60, Correction = 0;                 // for the calibration sine
};

class TSamplePreview {
public:
  TSamplePreview();
  ~TSamplePreview();
  TSamplePreview(const TSamplePreview&) = delete;
  TSamplePreview& operator=(const TSamplePreview&) = delete;

  // Opens the output and starts playing; false with the message in error when the output
  // cannot open. [UI]
  bool Start(TPreviewSound sound, const TLiveSettings& settings, std::string& error);
  // Stops and waits for the player to end. [UI]
  void Stop();
  // True while sound plays; false once a sample played without looping has ended. [ANY]
  bool Playing() const { return FPlaying.load(); }
  // The frame of the sample shown being played (folded into the loop while looping). [ANY]
  int64_t Position() const { return FPosition.load(std::memory_order_relaxed); }

  // Read live by the player; the loop is the shown sample's, on whichever channel it plays. [ANY]
  std::atomic<int64_t> LoopStart{0}, LoopEnd{0};
  std::atomic<bool> Looped{true};
  std::atomic<int> Volume{0};  // -100 .. 100: gain 10^(-v/200)
  std::atomic<bool> Sine{false}, SineOnly{false};

  // Renders frames as the output would ask for them (tests and the output's thread). [RT]
  void Render(int16_t* interleaved, int frames) noexcept;
  // Prepares the sound without an output, at the given output rate (tests). [UI]
  void Prepare(TPreviewSound sound, uint32_t outputRate);

private:
  struct TSource;
  TPreviewSound FSound;
  double FStep = 1;  // sample frames per output frame
  double FPos = 0, FPartnerPos = 0;
  double FPhase = 0;
  bool FEnded = false;
  std::unique_ptr<TSource> FSource;
  std::unique_ptr<TAudioOutput> FOut;
  std::thread FThread;
  std::atomic<bool> FStop{false};
  std::atomic<bool> FPlaying{false};
  std::atomic<int64_t> FPosition{0};
};

}  // namespace zelto
