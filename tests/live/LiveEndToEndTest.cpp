// zelto-cli live through real audio servers the tests start themselves: JACK (dummy driver, captured
// with jack_rec), PulseAudio through the bridge library (null sink, captured from its monitor with
// parec), and ALSA's default PCM redirected by a configuration of the test's own into a file. Each
// capture must hold the phrase's first three notes at their pitch and at the level of the off-line
// render (times 0.5 for the centred channel pan), at the rate the server runs at.
#include "AudioServers.h"

#include "OfflineRenderer.h"
#include "Sf2Riff.h"
#include "SignalAnalysis.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

using namespace zelto;
using namespace zelto::test;

namespace {

// The phrase of zelto-cli live: keys and start times in seconds (each held 0.6 s).
constexpr struct {
  // Key is the MIDI key number and At the start in seconds from the phrase's first note.
  int Key;
  double At;
} Notes[] = {{69, 0.0}, {60, 0.8}, {76, 1.6}};

// Sums squares over the window clipped at the end of x but always divides by n, so samples past
// the end count as silence.
double Rms(const std::vector<double>& x, size_t from, size_t n)
{
  double s = 0;
  for (size_t i = from; i < from + n && i < x.size(); ++i)
    s += x[i] * x[i];
  return std::sqrt(s / static_cast<double>(n));
}

// The phrase's first three notes rendered off line at the rate (left channel, -1..1), times 0.5 for
// the centred channel pan.
std::vector<double> ReferencePhrase(uint32_t rate)
{
  // The demo bank that the CLI plays with --preset 0:0; without that preset the reference is
  // empty.
  TSf2Riff bank(ZELTO_DEMO_BANK, true);
  RPresetData preset = nullptr;
  if (!bank.FindPreset(0, 0, preset))
    return {};
  // Renders at the capture's rate, so reference and capture indices mean the same time.
  TOfflineRenderer r(rate, 1024);
  std::vector<double> left;
  std::vector<int16_t> block(2 * 1024);
  // Renders in blocks of at most 1024 frames until left holds t × rate frames, keeping the left
  // channel scaled to -1..1 and halved; at 48000 Hz, reaching 0.8 s takes 37 full blocks (37888
  // frames) and a last one of 512.
  auto renderUntil = [&](double t) {
    while (left.size() < static_cast<size_t>(t * rate)) {
      const int n = static_cast<int>(std::min<size_t>(1024, static_cast<size_t>(t * rate) - left.size()));
      r.RenderBlock(n, block.data());
      for (int i = 0; i < n; ++i)
        left.push_back(0.5 * block[static_cast<size_t>(2 * i)] / 32768.0);
    }
  };
  // Each note starts at At and is released 0.6 s later, as in the phrase the CLI plays.
  for (const auto& note : Notes) {
    renderUntil(note.At);
    r.NoteOn(preset, note.Key, 100);
    renderUntil(note.At + 0.6);
    r.NoteOff(note.Key);
  }
  // Rendering to 2.4 s gives the last note, released at 2.2 s, a tail and covers every level
  // window CheckPhrase reads, up to 1.6 + 0.7 = 2.3 s.
  renderUntil(2.4);
  return left;
}

// The loudest 50 ms of a stretch: a level that a short gap or a shift of the note by a block or two
// in time does not change.
double LoudestRms(const std::vector<double>& x, size_t from, size_t to, uint32_t rate)
{
  // w is 50 ms, 2400 frames at 48000 Hz; windows step by a quarter of that, 600 frames, and only
  // windows lying wholly inside both the stretch and x count.
  const size_t w = rate / 20;
  double best = 0;
  for (size_t at = from; at + w <= to && at + w <= x.size(); at += w / 4)
    best = std::max(best, Rms(x, at, w));
  return best;
}

// Checks the captured phrase; returns the measured figures as text for the log.
std::string CheckPhrase(const TWavData& wav, uint32_t expectedRate)
{
  // A wrong rate fails the test, but the checks go on.
  EXPECT_EQ(wav.Rate, expectedRate);
  if (wav.Channels < 2 || wav.Samples[0].empty()) {
    ADD_FAILURE() << "no audio captured";
    return {};
  }
  const std::vector<double>& left = wav.Samples[0];
  const std::vector<double>& right = wav.Samples[1];
  // The onset is the first left sample of magnitude at least 0.005; every note time is measured
  // from it, so the delay before the capture's first sound drops out, and 2.2 s of capture must
  // follow it.
  size_t onset = 0;
  while (onset < left.size() && std::fabs(left[onset]) < 0.005)
    ++onset;
  if (onset + static_cast<size_t>(2.2 * wav.Rate) > left.size()) {
    ADD_FAILURE() << "the phrase is not in the capture (onset at " << onset << " of " << left.size() << ")";
    return {};
  }
  // Rendered at the capture's rate, so the same offsets index both signals.
  const std::vector<double> reference = ReferencePhrase(wav.Rate);
  std::string figures = "onset " + std::to_string(onset) + " frames;";
  for (const auto& note : Notes) {
    // Pitch on the steady part of the note: the median of eight 0.1 s windows, so that a short gap
    // of a loaded machine in one of them does not count.
    const double expectedHz = 440 * std::exp2((note.Key - 69) / 12.0);
    std::vector<double> pitches;
    // Windows start at At + 0.10, 0.15 … 0.45 s and last 0.1 s, the last ending at At + 0.55
    // inside the 0.6 s hold; the peak is searched between 0.7 and 1.4 times the expected pitch,
    // for key 60 about 261.6 Hz.
    for (int w = 0; w < 8; ++w) {
      const auto start = onset + static_cast<size_t>((note.At + 0.1 + 0.05 * w) * wav.Rate);
      const auto n = static_cast<size_t>(0.1 * wav.Rate);
      const std::vector<double> window(left.begin() + static_cast<long>(start),
                                       left.begin() + static_cast<long>(start + n));
      pitches.push_back(PeakHz(window, wav.Rate, expectedHz * 0.7, expectedHz * 1.4));
    }
    std::sort(pitches.begin(), pitches.end());
    // The median of eight sorted values is the mean of the fourth and fifth.
    const double hz = (pitches[3] + pitches[4]) / 2;
    // Level: the loudest 50 ms while the note is held, against the same in the off-line render.
    const auto from = static_cast<size_t>(std::max(0.0, note.At - 0.1) * wav.Rate);
    const auto to = static_cast<size_t>((note.At + 0.7) * wav.Rate);
    const double rms = LoudestRms(left, onset + from, onset + to, wav.Rate);
    const double expected = LoudestRms(reference, from, to, wav.Rate);
    // The level must be within 1 dB of the reference, the pitch within 5 cents, and the right
    // channel within 5% of the left.
    const double db = 20 * std::log10(rms / expected);
    EXPECT_NEAR(Cents(hz, expectedHz), 0, 5) << "key " << note.Key;
    EXPECT_NEAR(db, 0, 1.0) << "key " << note.Key << ": " << rms << " against " << expected;
    EXPECT_NEAR(LoudestRms(right, onset + from, onset + to, wav.Rate) / rms, 1, 0.05)
        << "the centred pan sounds on both sides";
    // snprintf cuts the line at 159 characters if the figures run longer.
    char line[160];
    std::snprintf(line, sizeof line, " key %d: %.2f Hz (%+.2f cents), level %.4f (expected %.4f, %+.2f dB);",
                  note.Key, hz, Cents(hz, expectedHz), rms, expected, db);
    figures += line;
  }
  return figures;
}

// Returns the rest of the line after the first "key: " in the log, or an empty string if there is
// none; for "rate: 48000\n" and key "rate" it gives "48000".
std::string LiveLine(const std::string& log, const std::string& key)
{
  const size_t at = log.find(key + ": ");
  if (at == std::string::npos)
    return {};
  // On a last line without a newline, end is npos and substr takes everything to the end of the
  // string.
  const size_t end = log.find('\n', at);
  return log.substr(at + key.size() + 2, end - at - key.size() - 2);
}

}  // namespace

TEST(LiveEndToEnd, JackAtTheServersRateAndPeriodCapturedWithJackRec)
{
  if (!HaveProgram("jackd") || !HaveProgram("jack_rec"))
    GTEST_SKIP() << "jackd or jack_rec is not installed";
  // At each rate and period the CLI must take JACK's rate and report both the block and the frames
  // per request equal to the period.
  for (auto [rate, period] : {std::pair{48000u, 128}, {44100u, 256}}) {
    SCOPED_TRACE(rate);
    TTempDir dir;
    TJackServer jack;
    ASSERT_TRUE(jack.Start(dir.Path, rate, period)) << ReadText(dir.Path + "/jackd.log");
    TProcess live;
    const std::string log = dir.Path + "/live.log";
    ASSERT_TRUE(live.Start({ZELTO_CLI, "live", ZELTO_DEMO_BANK, "--preset", "0:0", "--output", "jack", "--seconds",
                            "2.6", "--lead-in", "0.8"},
                           jack.Env, log));
    // The log's "block:" line shows live has opened its output, so jack_rec starts only after the
    // Zelto ports exist.
    ASSERT_TRUE(WaitFor([&] { return ReadText(log).find("block:") != std::string::npos; }, 10)) << ReadText(log);
    TProcess rec;
    const std::string wavFile = dir.Path + "/jack.wav";
    // Records 5 s, longer than the 2.6 s run.
    ASSERT_TRUE(rec.Start({"jack_rec", "-f", wavFile, "-d", "5", "Zelto:out_1", "Zelto:out_2"}, jack.Env,
                          dir.Path + "/jack_rec.log"));
    EXPECT_EQ(live.Wait(20), 0) << ReadText(log);
    // The recorder's exit code is not checked; ReadWav of its file is.
    rec.Wait(10);
    const std::string out = ReadText(log);
    EXPECT_EQ(LiveLine(out, "output"), "JACK");
    EXPECT_EQ(LiveLine(out, "rate"), std::to_string(rate));
    EXPECT_EQ(LiveLine(out, "block"), std::to_string(period));
    EXPECT_EQ(LiveLine(out, "frames per request"), std::to_string(period));
    TWavData wav;
    ASSERT_TRUE(ReadWav(wavFile, wav)) << ReadText(dir.Path + "/jack_rec.log");
    std::printf("JACK %u/%d: %s\n", rate, period, CheckPhrase(wav, rate).c_str());
  }
}

TEST(LiveEndToEnd, TheBridgeIntoAPulseAudioNullSinkCapturedFromItsMonitor)
{
  if (!HaveProgram("pulseaudio") || !HaveProgram("parec") || !HaveProgram("pacat"))
    GTEST_SKIP() << "pulseaudio, pacat or parec is not installed";
  TTempDir dir;
  TPulseServer pulse;
  ASSERT_TRUE(pulse.Start(dir.Path, 48000, "Zelto-Test-Sink")) << ReadText(dir.Path + "/pulseaudio.log");
  TProcess devices;
  // The devices command, run against the same server, must list the sink as endpoint 0.
  ASSERT_TRUE(devices.Start({ZELTO_CLI, "devices"}, pulse.Env, dir.Path + "/devices.log"));
  EXPECT_EQ(devices.Wait(20), 0);
  EXPECT_NE(ReadText(dir.Path + "/devices.log").find("endpoint 0: Zelto-Test-Sink"), std::string::npos)
      << ReadText(dir.Path + "/devices.log");

  const std::string wavFile = dir.Path + "/pulse.wav";
  // The capture from the sink's monitor starts before live so that the first note is recorded.
  ASSERT_TRUE(pulse.StartCapture(wavFile, 48000));
  TProcess live;
  const std::string log = dir.Path + "/live.log";
  ASSERT_TRUE(live.Start({ZELTO_CLI, "live", ZELTO_DEMO_BANK, "--preset", "0:0", "--output", "bridge", "--seconds",
                          "2.6", "--lead-in", "1.0"},
                         pulse.Env, log));
  EXPECT_EQ(live.Wait(20), 0) << ReadText(log);
  // The 600 ms wait lets the capture receive the tail the server still holds before it is stopped.
  std::this_thread::sleep_for(std::chrono::milliseconds(600));
  pulse.Capture.Stop();
  const std::string out = ReadText(log);
  EXPECT_EQ(LiveLine(out, "output"), "PulseAudio");
  EXPECT_EQ(LiveLine(out, "rate"), "48000") << "the stream runs at the sink's rate";
  // The reported block must lie in 64..1200 frames, 1200 being 25 ms at 48000 Hz.
  const int block = std::atoi(LiveLine(out, "block").c_str());
  EXPECT_GT(block, 64);
  EXPECT_LE(block, 1200) << "the buffer asked for lasts 25 ms";
  TWavData wav;
  ASSERT_TRUE(ReadWav(wavFile, wav)) << ReadText(dir.Path + "/parec.log");
  std::printf("PulseAudio bridge 48000 (buffer %d frames): %s\n", block, CheckPhrase(wav, 48000).c_str());
}

TEST(LiveEndToEnd, TheDefaultOutputRedirectedByAnAlsaConfigurationIntoAFile)
{
  // ALSA's file PCM needs a paced device behind it: the PulseAudio plugin to a null sink.
  if (!HaveProgram("pulseaudio") || !HaveProgram("pacat"))
    GTEST_SKIP() << "pulseaudio or pacat is not installed";
  // The plugin is looked for in two usual ALSA library folders.
  if (!std::filesystem::exists("/usr/lib/x86_64-linux-gnu/alsa-lib/libasound_module_pcm_pulse.so") &&
      !std::filesystem::exists("/usr/lib/alsa-lib/libasound_module_pcm_pulse.so"))
    GTEST_SKIP() << "ALSA's PulseAudio plugin is not installed";
  TTempDir dir;
  TPulseServer pulse;
  ASSERT_TRUE(pulse.Start(dir.Path, 48000, "Zelto-Test-Sink")) << ReadText(dir.Path + "/pulseaudio.log");
  const std::string wavFile = dir.Path + "/alsa.wav";
  const std::string config = dir.Path + "/alsa.conf";
  {
    std::ofstream c(config);
    // The default PCM is a file PCM that writes a WAV file to wavFile while passing the audio on
    // to the pulse plugin; the stream is closed at the end of the block so the file is written
    // before live starts.
    c << "defaults.pcm.file_format \"raw\"\ndefaults.pcm.file_truncate true\n"
      << "pcm.!default {\n  type file\n  slave.pcm { type pulse }\n  file \"" << wavFile << "\"\n  format \"wav\"\n}\n";
  }
  std::vector<std::string> env = pulse.Env;
  // A copy of the server's environment plus ALSA_CONFIG_PATH, set only for the child process.
  env.push_back("ALSA_CONFIG_PATH=" + config);
  TProcess live;
  const std::string log = dir.Path + "/live.log";
  // No --output, so the default output is used; --buffer 1024 and --latency 4 set the block the
  // log must report, with the rate of 44100.
  ASSERT_TRUE(live.Start({ZELTO_CLI, "live", ZELTO_DEMO_BANK, "--preset", "0:0", "--seconds", "2.6", "--lead-in",
                          "1.5", "--buffer", "1024", "--latency", "4"},
                         env, log));
  EXPECT_EQ(live.Wait(20), 0) << ReadText(log);
  const std::string out = ReadText(log);
  EXPECT_EQ(LiveLine(out, "output"), "System Default");
  EXPECT_EQ(LiveLine(out, "rate"), "44100");
  EXPECT_EQ(LiveLine(out, "block"), "1024");
  TWavData wav;
  ASSERT_TRUE(ReadWav(wavFile, wav));
  std::printf("ALSA default -> file 44100/1024 x 4: %s\n", CheckPhrase(wav, 44100).c_str());
}

TEST(LiveEndToEnd, AStoppedOrKilledServerEndsThePhraseEarlyNamingTheOutput)
{
  const bool haveJack = HaveProgram("jackd");
  const bool havePulse = HaveProgram("pulseaudio") && HaveProgram("pacat");
  if (!haveJack && !havePulse)
    GTEST_SKIP() << "neither jackd nor pulseaudio is installed";
  // Each server is either stopped with SIGSTOP, so it hangs, or killed with SIGKILL, so it is
  // gone.
  const struct {
    const char* Output;
    const char* Name;
    int Signal;
  } cases[] = {{"jack", "JACK", SIGSTOP}, {"jack", "JACK", SIGKILL},
               {"bridge", "PulseAudio", SIGSTOP}, {"bridge", "PulseAudio", SIGKILL}};
  for (const auto& c : cases) {
    const std::string what = std::string(c.Name) + (c.Signal == SIGSTOP ? " server stopped" : " server killed");
    SCOPED_TRACE(what);
    const bool jackCase = std::string(c.Output) == "jack";
    // Cases whose server is not installed are skipped one by one with a printed note.
    if (jackCase ? !haveJack : !havePulse) {
      std::printf("%s: skipped, the server is not installed\n", what.c_str());
      continue;
    }
    TTempDir dir;
    // Only the server object of the case's kind is made, and it lasts for one iteration.
    std::unique_ptr<TJackServer> jack;
    std::unique_ptr<TPulseServer> pulse;
    TProcess* server = nullptr;
    std::vector<std::string> env;
    if (jackCase) {
      jack = std::make_unique<TJackServer>();
      ASSERT_TRUE(jack->Start(dir.Path, 44100, 256)) << ReadText(dir.Path + "/jackd.log");
      server = &jack->Server;
      env = jack->Env;
    } else {
      pulse = std::make_unique<TPulseServer>();
      ASSERT_TRUE(pulse->Start(dir.Path, 48000, "Zelto-Test-Sink")) << ReadText(dir.Path + "/pulseaudio.log");
      server = &pulse->Server;
      env = pulse->Env;
    }
    // A phrase of 30 seconds, of which one plays before the server goes.
    TProcess live;
    const std::string log = dir.Path + "/live.log";
    ASSERT_TRUE(live.Start({ZELTO_CLI, "live", ZELTO_DEMO_BANK, "--preset", "0:0", "--output", c.Output, "--seconds",
                            "30", "--lead-in", "0.3"},
                           env, log));
    // Waits up to 15 s for the "block:" line, checks the output's name, then lets the phrase play
    // 1 s and checks that live still runs.
    ASSERT_TRUE(WaitFor([&] { return ReadText(log).find("block:") != std::string::npos; }, 15)) << ReadText(log);
    ASSERT_EQ(LiveLine(ReadText(log), "output"), c.Name);
    std::this_thread::sleep_for(std::chrono::seconds(1));
    ASSERT_TRUE(live.Running()) << ReadText(log);
    // Time is measured from the signal until live exits, waiting at most 25 s; it must be under 20
    // s, well before the 30 s phrase would end, with exit code 1 and the failure line naming the
    // output.
    const auto signalled = std::chrono::steady_clock::now();
    kill(server->Pid(), c.Signal);
    const int code = live.Wait(25);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - signalled).count();
    if (c.Signal == SIGSTOP)
      kill(server->Pid(), SIGKILL);  // a stopped server takes no SIGTERM
    const std::string out = ReadText(log);
    EXPECT_EQ(code, 1) << out;
    EXPECT_LT(seconds, 20) << "well before the phrase's end";
    EXPECT_NE(out.find(std::string("Audio output failed!\n") + c.Name + ": "), std::string::npos) << out;
    std::printf("%s: zelto-cli live ended %.2f s later, exit %d\n", what.c_str(), seconds, code);
  }
}
