// The audio outputs of the live renderer: each opens its device, then drives the rendering of blocks
// until asked to stop, on the render thread (default output, bridge) or on the server's thread (JACK).
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

namespace zelto {

// What an output pulls its audio from: renders `frames` frames of interleaved 16-bit stereo into
// `out`. Any frame count; the source splits it into render passes of at most MaxBlockLength. [RT]
class TBlockSource {
public:
  virtual void RenderFrames(int16_t* out, int frames) noexcept = 0;

protected:
  ~TBlockSource() = default;
};

class TAudioOutput {
public:
  virtual ~TAudioOutput() = default;
  // Opens the device. rate: in the wished rate, out the rate the device runs at; blockLength: in the
  // wished block length, out the frames the output asks for at a time (at most MaxBlockLength).
  // False with a message in error when it cannot. [UI]
  virtual bool Open(uint32_t& rate, int& blockLength, std::string& error) = 0;
  // Extra output gain of this output (the bridge's volume), 1 for none.
  virtual float Gain() const { return 1; }
  // Delivers blocks from the source until stop is set; false with a message when the device fails
  // first. Runs on the render thread. [RT]
  virtual bool Run(TBlockSource& source, const std::atomic<bool>& stop, std::string& error) = 0;
  // Makes a running Run look at stop soon. [ANY]
  virtual void Interrupt() noexcept {}
  // Whether blocks keep flowing while Run runs, so that a pause of about a second means the device
  // or its server stopped taking sound (outputs that render on request answer false). [ANY]
  virtual bool ExpectsSteadyFlow() const { return false; }
  // Why the output stopped, when blocks stopped flowing. [ANY]
  virtual const char* StalledText() const { return "The audio device stopped taking sound."; }
  // The device or its server stopped answering: Run is about to be stopped and the output closed
  // without waiting for it any more. [ANY]
  virtual void Abandon() noexcept {}
  // Closes the device; harmless when not open. [UI]
  virtual void Close() noexcept = 0;
};

// ALSA's PCM (empty: "default") with a ring of `latencyBlocks` blocks.
std::unique_ptr<TAudioOutput> MakeDefaultOutput(const std::string& pcm, int latencyBlocks);

}  // namespace zelto
