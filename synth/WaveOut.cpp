// The default audio output on ALSA.
#include "WaveOut.h"

#include "Trace.h"

#include <alsa/asoundlib.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <mutex>

namespace zelto {
namespace {

// Listed first by DeviceNames; PcmName maps it back to the ALSA "default" device.
constexpr const char* SystemDefaultName = "System Default";
constexpr int WaitSliceMs = 50;  // a waiting Write looks at Abort this often

// ALSA's own messages go to the trace instead of standard error.
void QuietAlsa(const char* file, int line, const char* function, int err, const char* fmt, ...)
{
  (void)file;
  (void)line;
  (void)fmt;
  // Only the function name and error text are traced; the format arguments are ignored.
  Info("ALSA %s: %s", function ? function : "", snd_strerror(err));
}

void InstallAlsaHandler()
{
  // call_once installs the handler exactly once, even when DeviceNames and Open run on different
  // threads.
  static std::once_flag once;
  std::call_once(once, [] { snd_lib_error_set_handler(&QuietAlsa); });
}

snd_pcm_t* Pcm(void* p)
{
  return static_cast<snd_pcm_t*>(p);
}

// ALSA returns negated errno values. These are mapped to wo results, and any unlisted code becomes
// woError.
int ResultOf(int alsaError)
{
  switch (-alsaError) {
    case ENOENT:
    case ENODEV:
    case ENXIO:
      return woBadDevice;
    case EBUSY:
    case EAGAIN:
      return woAllocated;
    case ENOMEM:
      return woNoMemory;
    case EINVAL:
      return woBadFormat;
    case ESTRPIPE:
    case EBADFD:
    case EIO:
      return woLost;
    default:
      return woError;
  }
}

}  // namespace

TWaveOut::~TWaveOut()
{
  Close();
}

std::vector<std::string> TWaveOut::DeviceNames()
{
  InstallAlsaHandler();
  std::vector<std::string> names{SystemDefaultName};
  void** hints = nullptr;
  // When enumeration fails, the list still holds the system default entry.
  if (snd_device_name_hint(-1, "pcm", &hints) < 0 || !hints)
    return names;
  for (void** h = hints; *h; ++h) {
    char* name = snd_device_name_get_hint(*h, "NAME");
    char* io = snd_device_name_get_hint(*h, "IOID");
    // Keeps hints with no IOID (usable in both directions) or an Output IOID. "default" is
    // excluded because SystemDefaultName already stands for it.
    if (name && (!io || std::strcmp(io, "Output") == 0) && std::strcmp(name, "default") != 0 &&
        std::strcmp(name, "null") != 0)
      names.emplace_back(name);
    // ALSA allocates the hint strings with malloc, so each is freed on every pass; free of a null
    // pointer does nothing.
    std::free(name);
    std::free(io);
  }
  snd_device_name_free_hint(hints);
  return names;
}

std::string TWaveOut::PcmName(const std::string& deviceName)
{
  return deviceName.empty() || deviceName == SystemDefaultName ? std::string("default") : deviceName;
}

// Stores the raw ALSA code and returns result unchanged, so callers can write return Fail(...).
int TWaveOut::Fail(int alsaError, int result) noexcept
{
  FLastAlsaError = alsaError;
  return result;
}

int TWaveOut::Open(uint32_t rate, int channels, int blockFrames, int blocks, const std::string& pcm)
{
  // Reopening closes any previous device and clears an abort left over from an earlier stop.
  Close();
  FAbort.store(false);
  FLastAlsaError = 0;
  if (rate < 8000 || rate > 384000 || channels < 1 || channels > 2 || blockFrames < 16 || blockFrames > 65536 ||
      blocks < 2 || blocks > 32)
    return woBadParam;
  InstallAlsaHandler();
  snd_pcm_t* handle = nullptr;
  // Non-blocking mode lets Write wait in short slices and notice FAbort between them.
  int err = snd_pcm_open(&handle, pcm.c_str(), SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK);
  if (err < 0)
    return Fail(err, ResultOf(err));
  snd_pcm_hw_params_t* hw = nullptr;
  snd_pcm_hw_params_alloca(&hw);
  unsigned int actualRate = rate;
  snd_pcm_uframes_t period = static_cast<snd_pcm_uframes_t>(blockFrames);
  // The requested buffer is blockFrames × blocks, for example 1024 × 4 = 4096 frames. The device
  // may grant nearby values for both period and buffer.
  snd_pcm_uframes_t buffer = static_cast<snd_pcm_uframes_t>(blockFrames) * static_cast<snd_pcm_uframes_t>(blocks);
  int dir = 0;
  int result = woBadFormat;
  if ((err = snd_pcm_hw_params_any(handle, hw)) < 0 ||
      (err = snd_pcm_hw_params_set_access(handle, hw, SND_PCM_ACCESS_RW_INTERLEAVED)) < 0 ||
      (err = snd_pcm_hw_params_set_format(handle, hw, SND_PCM_FORMAT_S16_LE)) < 0 ||
      (err = snd_pcm_hw_params_set_channels(handle, hw, static_cast<unsigned>(channels))) < 0 ||
      (err = snd_pcm_hw_params_set_rate_near(handle, hw, &actualRate, &dir)) < 0)
    goto failed;
  result = woError;
  if ((err = snd_pcm_hw_params_set_period_size_near(handle, hw, &period, &dir)) < 0 ||
      (err = snd_pcm_hw_params_set_buffer_size_near(handle, hw, &buffer)) < 0 ||
      (err = snd_pcm_hw_params(handle, hw)) < 0)
    goto failed;
  {
    snd_pcm_sw_params_t* sw = nullptr;
    snd_pcm_sw_params_alloca(&sw);
    snd_pcm_uframes_t actualBuffer = 0;
    snd_pcm_hw_params_get_buffer_size(hw, &actualBuffer);
    // The device starts once one block is queued, and a writer is woken whenever a block is free.
    if ((err = snd_pcm_sw_params_current(handle, sw)) < 0 ||
        (err = snd_pcm_sw_params_set_start_threshold(handle, sw,
                                                     std::min<snd_pcm_uframes_t>(actualBuffer, period))) < 0 ||
        (err = snd_pcm_sw_params_set_avail_min(handle, sw, period)) < 0 || (err = snd_pcm_sw_params(handle, sw)) < 0)
      goto failed;
    // The granted buffer size is kept because Drain treats avail equal to this value as fully
    // played.
    FBufferFrames = static_cast<int>(actualBuffer);
  }
  if ((err = snd_pcm_prepare(handle)) < 0)
    goto failed;
  // Members are set only on success, so after a failure FPcm stays null from the initial Close.
  FPcm = handle;
  FRate = actualRate;
  FChannels = channels;
  FBlockFrames = blockFrames;
  FBlocks = blocks;
  FPaused = false;
  return woOk;
failed:
  snd_pcm_close(handle);
  return Fail(err, result);
}

int TWaveOut::Write(const int16_t* data, int frames) noexcept
{
  if (!FPcm)
    return woNotOpen;
  snd_pcm_t* pcm = Pcm(FPcm);
  while (frames > 0) {
    if (FAbort.load(std::memory_order_relaxed))
      return woAborted;
    const snd_pcm_sframes_t n = snd_pcm_writei(pcm, data, static_cast<snd_pcm_uframes_t>(frames));
    if (n > 0) {
      // writei counts frames, so the pointer advances by frames × channels samples.
      data += n * FChannels;
      frames -= static_cast<int>(n);
      continue;
    }
    // The buffer is full: wait at most WaitSliceMs, then loop so the abort flag is checked again.
    if (n == -EAGAIN || n == 0) {
      const int w = snd_pcm_wait(pcm, WaitSliceMs);
      if (w < 0 && snd_pcm_recover(pcm, w, 1) < 0)
        return Fail(w, woLost);
      continue;
    }
    // An underrun (EPIPE) or a suspend (ESTRPIPE) is recovered; anything else means the device is gone.
    const int err = snd_pcm_recover(pcm, static_cast<int>(n), 1);
    if (err < 0)
      return Fail(static_cast<int>(n), ResultOf(static_cast<int>(n)) == woBadFormat ? woError : woLost);
  }
  return woOk;
}

int TWaveOut::Pause() noexcept
{
  if (!FPcm)
    return woNotOpen;
  snd_pcm_t* pcm = Pcm(FPcm);
  // A stream that is not running, such as one prepared but not yet started, has nothing to pause.
  if (snd_pcm_state(pcm) != SND_PCM_STATE_RUNNING)
    return woOk;
  const int err = snd_pcm_pause(pcm, 1);
  if (err < 0) {
    // Devices that cannot pause drop what is queued instead.
    snd_pcm_drop(pcm);
    snd_pcm_prepare(pcm);
  }
  // FPaused is set only when the hardware paused, so Restart never unpauses a stream that was
  // dropped instead. A dropped stream starts again through the start threshold on the next Write.
  FPaused = err >= 0;
  return woOk;
}

int TWaveOut::Restart() noexcept
{
  if (!FPcm)
    return woNotOpen;
  if (FPaused) {
    // FPaused is cleared before resuming, so a failed resume is not retried on the next call.
    FPaused = false;
    const int err = snd_pcm_pause(Pcm(FPcm), 0);
    if (err < 0)
      return Fail(err, woError);
  }
  return woOk;
}

int TWaveOut::Reset() noexcept
{
  if (!FPcm)
    return woNotOpen;
  FPaused = false;
  snd_pcm_drop(Pcm(FPcm));
  const int err = snd_pcm_prepare(Pcm(FPcm));
  // Clearing FAbort after drop and prepare lets a stop that interrupted Write not block the next
  // Write.
  FAbort.store(false);
  return err < 0 ? Fail(err, woLost) : woOk;
}

int TWaveOut::Drain() noexcept
{
  if (!FPcm)
    return woNotOpen;
  snd_pcm_t* pcm = Pcm(FPcm);
  // Queued data that never reached the start threshold is started first.
  if (snd_pcm_state(pcm) == SND_PCM_STATE_PREPARED && snd_pcm_avail(pcm) < FBufferFrames)
    snd_pcm_start(pcm);
  // The limit is one second plus the buffer's duration: 4096 frames at 48000 Hz give 1000 + 85 =
  // 1085 ms. The max with 1 avoids division by zero.
  const long limitMs = 1000 + 1000L * FBufferFrames / static_cast<long>(std::max<uint32_t>(FRate, 1));
  // waited advances by 10 per pass whatever snd_pcm_wait actually took.
  for (long waited = 0; waited < limitMs; waited += 10) {
    if (FAbort.load(std::memory_order_relaxed))
      return woAborted;
    if (snd_pcm_state(pcm) != SND_PCM_STATE_RUNNING)
      return woOk;
    const snd_pcm_sframes_t avail = snd_pcm_avail(pcm);
    if (avail < 0)
      return woOk;  // an underrun: everything has been played
    if (avail >= FBufferFrames)
      return woOk;
    snd_pcm_wait(pcm, 10);
  }
  return woOk;
}

void TWaveOut::Close() noexcept
{
  if (!FPcm)
    return;
  // Drop before close discards queued audio instead of letting it play out.
  snd_pcm_drop(Pcm(FPcm));
  snd_pcm_close(Pcm(FPcm));
  FPcm = nullptr;
  FPaused = false;
}

std::string TWaveOut::ErrorText(int result)
{
  switch (result) {
    case woOk: return "No error.";
    case woBadDevice: return "The audio device does not exist.";
    case woAllocated: return "The audio device is busy.";
    case woNotOpen: return "The audio device is not open.";
    case woNoMemory: return "Not enough memory for the audio device.";
    case woBadParam: return "Invalid audio format or buffer size.";
    case woBadFormat: return "The audio device does not play 16-bit PCM in this format.";
    case woAborted: return "Audio output was stopped.";
    case woLost: return "The audio device was lost.";
    default: return "Audio device error.";
  }
}

}  // namespace zelto
