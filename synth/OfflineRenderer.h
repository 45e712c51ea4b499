// Notes rendered off line: the voices, the mix of the channels, the reverb and the master gain, one
// block at a time into 16-bit stereo frames. zelto-cli note renders through it; the live and the
// song renderer run the same steps on their own threads.
#pragma once

#include "MVerb.h"
#include "NoteEngine.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace zelto {

// A step between the render pass and the channel mix: the live renderer applies its channel
// controllers (volume, expression, pan) here. [RT]
class TChannelStage {
public:
  virtual void ApplyChannels(TNoteEngine& engine, int n) noexcept = 0;

protected:
  ~TChannelStage() = default;
};

class TOfflineRenderer {
public:
  // Preallocates everything for the rate and a block length of at most MaxBlockLength. [UI]
  explicit TOfflineRenderer(uint32_t outputRate = DefaultOutputRate, int blockLength = 1024);

  TNoteEngine& Engine() { return FEngine; }
  int BlockLength() const { return FBlockLength; }
  uint32_t OutputRate() const { return FEngine.OutputRate(); }

  // Reverb program 0..4, or -1 for none. [UI]
  void SetReverbProgram(int program);
  int ReverbProgram() const { return FReverbProgram; }
  void SetInterpolation(TInterpolation interpolation) { FEngine.Interpolation = interpolation; }
  float MasterGain = 1;
  TChannelStage* ChannelStage = nullptr;  // not owned; runs on every block when set

  // Starts a note on what the selector names (nil: the preset, all layers): builds its voices, sets
  // their volumes, releases sounding notes of the same exclusive class and adds it. False when the
  // note has no voices. [UI]
  bool NoteOn(RPresetData preset, int key, int velocity, int channel = 0, const RZoneSelector* selector = nullptr);
  // Releases every sounding note with this key and channel, as a MIDI note-off. [UI]
  void NoteOff(int key, int channel = 0) noexcept;
  // Releases every note. [UI]
  void AllNotesOff() noexcept;
  bool Sounding() const { return FEngine.NoteCount() > 0; }

  // Renders the next n (1..BlockLength) frames: voices, channel mix, reverb, master gain. The mix is
  // left in MixLeft / MixRight; when interleaved is given, the 16-bit frames are written there. [RT]
  void RenderBlock(int n, int16_t* interleaved) noexcept;
  const float* MixLeft() const { return FMixLeft; }
  const float* MixRight() const { return FMixRight; }

private:
  TNoteEngine FEngine;
  TMVerb FReverb;
  int FBlockLength;
  int FReverbProgram = -1;
  float* FMixLeft;
  float* FMixRight;
};

// Float to a 16-bit output value: rounded, limited to -32768..32767. [RT]
int16_t ToOutputSample(float value) noexcept;

// What one off-line render plays.
struct TNoteRenderJob {
  RPresetData Preset = nullptr;
  std::vector<int> Keys{60};
  int Velocity = 100;
  double HoldSeconds = 1;  // keys held
  double TailSeconds = 1;  // after the release; the render ends early when everything is silent
  TInterpolation Interpolation = ipNormal;
  int ReverbProgram = -1;
  uint32_t OutputRate = DefaultOutputRate;
  int BlockLength = 1024;
};

// Renders the job into interleaved 16-bit stereo frames. False (and no frames) when no key sounds. [UI]
bool RenderNotes(const TNoteRenderJob& job, std::vector<int16_t>& frames);

}  // namespace zelto
