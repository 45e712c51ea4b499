// render and play: a MIDI file through one or more banks, into a WAV file or to the default audio output.
#include "ArgParsing.h"
#include "Commands.h"
#include "MVerb.h"
#include "MidiFile.h"
#include "Sf2Riff.h"
#include "SongRenderer.h"
#include "WaveOut.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <thread>
#include <unistd.h>

namespace zelto::cli {
namespace {

// Workers stays 0 and Reverb stays -1 unless their options are given. Both are passed to the
// renderer unchanged.
struct TSongArgs {
  std::vector<std::string> Files;
  std::vector<std::string> Banks;
  std::string Range;
  int Workers = 0;
  int Reverb = -1;
  float VolumeDb = 0;
  TInterpolation Interpolation = ipNormal;
};

// file is true for render and false for play. --range and --workers are accepted only for render;
// play rejects them through the final else. Render needs two file names (MIDI and WAV), play needs
// one, and both need at least one --bank.
bool ParseSongArgs(const TArgs& args, TSongArgs& out, bool file)
{
  const bool parsed = WalkArguments(args, out.Files, [&](const std::string& a, const std::string& value) {
    if (a == "--bank") {
      out.Banks.push_back(value);
    } else if (a == "--range" && file) {
      // The value only has to contain a colon here. ":" alone gives two empty marks, and the marks
      // are checked later in OpenSong.
      if (value.find(':') == std::string::npos)
        return false;
      out.Range = value;
    } else if (a == "--workers" && file) {
      auto n = ParseNumber(value, 1, MaxSongWorkers);
      // A worker count must be whole, so "2.5" is rejected.
      if (!n || *n != static_cast<int>(*n))
        return false;
      out.Workers = static_cast<int>(*n);
    } else if (a == "--reverb") {
      auto r = ParseReverb(value);
      if (!r)
        return false;
      out.Reverb = *r;
    } else if (a == "--volume") {
      auto db = ParseNumber(value, -12, 12);
      if (!db)
        return false;
      out.VolumeDb = static_cast<float>(*db);
    } else if (a == "--interp") {
      auto i = ParseInterpolation(value);
      if (!i)
        return false;
      out.Interpolation = *i;
    } else {
      return false;
    }
    return true;
  });
  if (!parsed)
    return false;
  return out.Files.size() == (file ? 2u : 1u) && !out.Banks.empty();
}

// A bar position "BAR" or "BAR.BEAT" as a tick; empty text is none (0).
std::optional<int32_t> ParseMark(const TMidiIO& song, const std::string& text)
{
  if (text.empty())
    return 0;
  const size_t dot = text.find('.');
  // The bar must be a whole number in 1..1e6, and the beat a whole number in 1..1024; without a
  // dot the beat is 1. For example, "12" means bar 12 beat 1, and "12.3" means bar 12 beat 3.
  auto bar = ParseNumber(text.substr(0, dot), 1, 1e6);
  std::optional<double> beat = 1.0;
  if (dot != std::string::npos)
    beat = ParseNumber(text.substr(dot + 1), 1, 1024);
  if (!bar || !beat || *bar != static_cast<int>(*bar) || *beat != static_cast<int>(*beat))
    return std::nullopt;
  return song.GetWhenFromBarBeat(static_cast<int32_t>(*bar), static_cast<int32_t>(*beat));
}

// Whether TO names a later bar or beat than FROM (both well formed), whatever the song's bars.
bool WrittenInOrder(const std::string& from, const std::string& to)
{
  // Compares (bar, beat) pairs. "4.2" is before "4.10" because 2 < 10, and an empty FROM counts as
  // bar 0. stod is safe here only because OpenSong has ParseMark check both texts first.
  auto barBeat = [](const std::string& t) {
    const size_t dot = t.find('.');
    return std::make_pair(t.empty() ? 0.0 : std::stod(t.substr(0, dot)), dot == std::string::npos ? 1.0 : std::stod(t.substr(dot + 1)));
  };
  return barBeat(from) < barBeat(to);
}

// The banks, the song read with presets from them, and a prepared renderer.
struct TSongSession {
  std::vector<std::unique_ptr<TSf2Riff>> Banks;
  TMidiIO Song;
  std::unique_ptr<TSongRenderer> Renderer;
};

int OpenSong(const TSongArgs& args, uint32_t rate, TSongSession& s)
{
  TSongRenderOptions options;
  for (const std::string& name : args.Banks) {
    auto bank = OpenBank(name);
    if (!bank)
      return ExitFailed;
    // The session's unique_ptrs own the banks; the options and the preset lookup hold plain
    // pointers to them.
    options.Banks.push_back(bank.get());
    s.Banks.push_back(std::move(bank));
  }
  // A program finds its preset in the first bank that has it, else by the default bank's fallbacks.
  std::vector<TSf2Riff*> banks = options.Banks;
  // banks[0] exists because ParseSongArgs requires at least one --bank.
  s.Song.SongBank = banks[0];
  // The lambda captures a copy of the pointer list, so it does not depend on options staying
  // alive.
  s.Song.FindPreset = [banks](TSf2Riff&, int program, int bankNumber) -> RPresetData {
    for (TSf2Riff* bank : banks) {
      RPresetData pd = nullptr;
      if (bank->FindPreset(bankNumber, program, pd) && pd)
        return pd;
    }
    return Find_Preset(banks[0], program, bankNumber, banks[0]);
  };
  const std::string& midi = args.Files[0];
  // A damaged file is accepted with a warning. Any other result other than a clean read fails.
  if (!s.Song.ReadFile(midi, true) || (s.Song.LastResult != midiReadOk && s.Song.LastResult != midiReadDamaged)) {
    std::fprintf(stderr, "zelto-cli: could not read %s", midi.c_str());
    if (!s.Song.ReadMessages.empty())
      std::fprintf(stderr, ": %s", s.Song.ReadMessages.back().c_str());
    std::fprintf(stderr, "\n");
    return ExitFailed;
  }
  if (s.Song.LastResult == midiReadDamaged)
    std::fprintf(stderr, "zelto-cli: %s was read only in part\n", midi.c_str());
  if (!args.Range.empty()) {
    const size_t colon = args.Range.find(':');
    auto from = ParseMark(s.Song, args.Range.substr(0, colon));
    auto to = ParseMark(s.Song, args.Range.substr(colon + 1));
    // An empty end mark makes colon + 1 equal the size, so the text order check is skipped. Its
    // tick of 0 also skips the tick check below.
    if (!from || !to || (colon + 1 < args.Range.size() && !WrittenInOrder(args.Range.substr(0, colon), args.Range.substr(colon + 1))))
      return ExitUsage;
    // The text can be in order while the ticks are not, so the ticks computed from the song are
    // compared as well.
    if (*to > 0 && *to <= *from) {
      // Well formed, but in this song's bars and time signatures it ends where it starts or earlier.
      std::fprintf(stderr, "zelto-cli: the range %s holds nothing of %s: it ends where it starts or earlier\n",
                   args.Range.c_str(), midi.c_str());
      return ExitFailed;
    }
    options.StartMark = *from;
    options.EndMark = *to;
  }
  options.Workers = args.Workers;
  options.ReverbProgram = args.Reverb;
  options.MainVolumeDb = args.VolumeDb;
  options.Interpolation = args.Interpolation;
  options.OutputRate = rate;
  // The renderer is built only after every option is set. Prepare reports its own error text.
  s.Renderer = std::make_unique<TSongRenderer>(s.Song, options);
  std::string error;
  if (!s.Renderer->Prepare(error)) {
    std::fprintf(stderr, "zelto-cli: %s\n", error.c_str());
    return ExitFailed;
  }
  return ExitOk;
}

// Set from the SIGINT handler and read by the waiting loop; the atomic makes the store visible
// across threads.
std::atomic<bool> Interrupted{false};

// C linkage lets std::signal accept this function as a handler.
extern "C" void OnInterrupt(int)
{
  Interrupted.store(true);
}

// Plays on a thread of its own while this one shows the progress (on a terminal) and watches for Ctrl+C.
bool RunSong(TSongRenderer& renderer, TSongOutput& output, std::string& error, bool bar,
             const std::function<void()>& onInterrupt)
{
  // ok and error are written by the play thread and read only after join.
  bool ok = false;
  std::atomic<bool> done{false};
  std::thread song([&] {
    ok = renderer.Play(output, error);
    done = true;
  });
  int shown = -1;
  // total is at least 1, so the percent division never divides by zero.
  const int64_t total = std::max<int64_t>(renderer.ExpectedFrames(), 1);
  while (!done.load()) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // Interrupted is not cleared here, so Stop and onInterrupt run again on each 50 ms tick until
    // Play returns.
    if (Interrupted.load()) {
      renderer.Stop();
      if (onInterrupt)
        onInterrupt();
    }
    if (bar) {
      // The percent is capped at 100. For example, 30000 of 120000 frames gives 25, which fills 10
      // of the 40 cells.
      const int percent = static_cast<int>(std::min<int64_t>(100, renderer.FramesDone() * 100 / total));
      if (percent != shown) {
        shown = percent;
        // The array is zero-filled, so line[40] ends the 40-cell string.
        char line[64] = {};
        const int filled = percent * 40 / 100;
        for (int i = 0; i < 40; ++i)
          line[i] = i < filled ? '#' : '.';
        std::fprintf(stderr, "\r[%s] %3d%%", line, percent);
      }
    }
  }
  song.join();
  // A newline is printed only if a bar was drawn, leaving the next message on its own line.
  if (bar && shown >= 0)
    std::fprintf(stderr, "\n");
  return ok;
}

}  // namespace

int RenderCommand(const TArgs& args)
{
  TSongArgs a;
  if (!ParseSongArgs(args, a, true))
    return ExitUsage;
  TSongSession s;
  if (const int code = OpenSong(a, DefaultOutputRate, s); code != ExitOk)
    return code;
  // A file needs no audio device: nothing here opens one.
  TWavFileOutput file(DefaultOutputRate);
  std::string error;
  if (!file.Open(a.Files[1], error)) {
    std::fprintf(stderr, "zelto-cli: %s\n", error.c_str());
    return ExitFailed;
  }
  // The flag is reset before the handler is installed, and the previous handler is restored once
  // playback ends.
  Interrupted = false;
  auto previous = std::signal(SIGINT, OnInterrupt);
  const bool ok = RunSong(*s.Renderer, file, error, isatty(STDERR_FILENO) != 0, nullptr);
  std::signal(SIGINT, previous);
  // An interrupt counts as failure even when Play returned true. The partial file is abandoned and
  // reported as stopped.
  if (!ok || Interrupted.load()) {
    file.Abandon();
    std::fprintf(stderr, "zelto-cli: %s\n", ok ? MsgStopped : error.c_str());
    return ExitFailed;
  }
  if (!file.Finish(error)) {
    std::fprintf(stderr, "zelto-cli: %s\n", error.c_str());
    return ExitFailed;
  }
  std::fprintf(stderr, "%s\n", SongFileCreatedMessage(a.Files[1]).c_str());
  return ExitOk;
}

namespace {

// Adapts the audio device to the renderer's output. A write succeeds only when the device returns
// woOk.
class TWaveOutOutput : public TSongOutput {
public:
  explicit TWaveOutOutput(TWaveOut& device) : FDevice(device) {}
  bool Write(const int16_t* interleaved, int frames) override { return FDevice.Write(interleaved, frames) == woOk; }

private:
  TWaveOut& FDevice;
};

}  // namespace

int PlayCommand(const TArgs& args)
{
  TSongArgs a;
  if (!ParseSongArgs(args, a, false))
    return ExitUsage;
  TWaveOut device;
  // The device is opened before any bank is loaded, and the song is prepared at the rate the
  // device reports, not the one asked for.
  const int rc = device.Open(DefaultOutputRate, 2, SongBlockFrames, 4);
  if (rc != woOk) {
    std::fprintf(stderr, "zelto-cli: %s\nzelto-cli: %s\n", SongDeviceOpenMessage(rc).c_str(),
                 TWaveOut::ErrorText(rc).c_str());
    return ExitFailed;
  }
  TSongSession s;
  if (const int code = OpenSong(a, device.Rate(), s); code != ExitOk)
    return code;
  Interrupted = false;
  auto previous = std::signal(SIGINT, OnInterrupt);
  TWaveOutOutput output(device);
  std::string error;
  // On Ctrl+C the device is aborted, so a Write blocked on it can return.
  const bool ok = RunSong(*s.Renderer, output, error, false, [&device] { device.Abort(); });
  std::signal(SIGINT, previous);
  int finished = woOk;
  // An interrupt resets the device, a successful play drains it, and a failed play does neither;
  // the device is closed in every case.
  if (Interrupted.load()) {
    device.Reset();
  } else if (ok) {
    finished = device.Drain();
  }
  device.Close();
  // woAborted, expected after an interrupt, is not reported.
  if (finished != woOk && finished != woAborted)
    std::fprintf(stderr, "zelto-cli: %s\n", SongDeviceCloseMessage(finished).c_str());
  // An interrupted play exits with ExitOk.
  if (!ok && !Interrupted.load()) {
    std::fprintf(stderr, "zelto-cli: %s\n", error.c_str());
    return ExitFailed;
  }
  return ExitOk;
}

}  // namespace zelto::cli
