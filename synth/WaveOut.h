// The system's default audio output ("System Default"): ALSA's `default` PCM, opened for 16-bit
// interleaved PCM and fed by blocking writes of whole blocks. The device buffer holds `blocks` blocks
// (the latency ring): a write returns as soon as the device has room for the block, so a writer
// runs exactly as fast as the device plays. On desktops the `default` PCM is served by PipeWire or
// PulseAudio; ALSA's configuration (ALSA_CONFIG_PATH, ~/.asoundrc) may redirect it anywhere.
//
// Threading: one thread (the writer) calls Open, Write, Pause, Restart, Reset and Close. Abort may be
// called from any other thread: it makes a Write that waits for room return woAborted at once, and
// every later Write too until the next Reset or Open. Nothing allocates after Open.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

namespace zelto {

// Result codes of the wave-out layer; 0 is success.
enum TWaveOutResult : int {
  woOk = 0,
  woError = 1,        // unspecified device error
  woBadDevice = 2,    // no such device (the name is unknown to ALSA)
  woAllocated = 4,    // the device is busy
  woNotOpen = 5,      // no device is open
  woNoMemory = 7,
  woBadParam = 11,    // channels, block length or block count out of range
  woBadFormat = 32,   // the device takes no 16-bit interleaved PCM of this channel count
  woAborted = 33,     // Abort was called
  woLost = 34,        // the device went away (unplugged, server gone)
};

class TWaveOut {
public:
  TWaveOut() = default;
  ~TWaveOut();
  TWaveOut(const TWaveOut&) = delete;
  TWaveOut& operator=(const TWaveOut&) = delete;

  // The devices a user may choose: "System Default" (the `default` PCM) first, then the PCM names
  // ALSA's hints list for playback. Never empty while ALSA is present. [UI]
  static std::vector<std::string> DeviceNames();
  // The ALSA PCM name behind an entry of DeviceNames ("System Default" -> "default"). [ANY]
  static std::string PcmName(const std::string& deviceName);

  // Opens the device for 16-bit interleaved PCM with the channel count (1 or 2) at (close to) the
  // rate, with a device buffer of `blocks` (2..32) blocks of `blockFrames` (16..65536) frames.
  // Rate() then tells the rate the device runs at: ALSA may choose a near one. A device already open
  // is closed first. [owner]
  int Open(uint32_t rate, int channels, int blockFrames, int blocks, const std::string& pcm = "default");
  // Writes `frames` frames (interleaved, channels x 16 bit), waiting while the ring is full. Recovers
  // from an underrun by itself (the next block starts the device again). woOk when all were taken. [owner]
  int Write(const int16_t* data, int frames) noexcept;
  // Pause holds the device where it is; Restart continues. [owner]
  int Pause() noexcept;
  int Restart() noexcept;
  // Drops everything queued and clears an Abort; the next Write starts afresh. [owner]
  int Reset() noexcept;
  // Waits until everything queued has been played (at most the ring's length plus a second). [owner]
  int Drain() noexcept;
  // Drops what is queued and closes the device; harmless when none is open. [owner]
  void Close() noexcept;
  // Makes a waiting Write return woAborted. [ANY]
  void Abort() noexcept { FAbort.store(true); }

  bool IsOpen() const { return FPcm != nullptr; }
  uint32_t Rate() const { return FRate; }
  int Channels() const { return FChannels; }
  int BlockFrames() const { return FBlockFrames; }
  int Blocks() const { return FBlocks; }
  // Frames the device buffer actually holds (ALSA may round the requested ring). [owner]
  int BufferFrames() const { return FBufferFrames; }
  // The ALSA error behind the last failure (negative errno), 0 when none. [owner]
  int LastAlsaError() const { return FLastAlsaError; }

  // A message for a result code, e.g. "The audio device is busy." [ANY]
  static std::string ErrorText(int result);

private:
  int Fail(int alsaError, int result) noexcept;

  void* FPcm = nullptr;  // snd_pcm_t*, kept opaque so that users need no ALSA headers
  uint32_t FRate = 0;
  int FChannels = 0;
  int FBlockFrames = 0;
  int FBlocks = 0;
  int FBufferFrames = 0;
  int FLastAlsaError = 0;
  bool FPaused = false;
  std::atomic<bool> FAbort{false};
};

}  // namespace zelto
