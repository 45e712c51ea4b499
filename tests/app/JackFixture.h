// A JACK server of a test's own (dummy driver), and reading what jack_rec recorded.
#pragma once

#include <QCoreApplication>
#include <QProcess>
#include <QStandardPaths>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace zelto::test {

// A JACK server of the test's own (its own name, so that other tests' servers do not meet it).
class TJackServer {
public:
  // Starts jackd on the dummy driver at the given rate and period, then sets Ready only if
  // jack_wait reports the server available; Ready stays false when either step fails.
  TJackServer(const char* prefix, int rate, int period)
  {
    // The server name joins the prefix and this process's id; for example, prefix "zkeys" and pid
    // 4242 give "zkeys4242".
    FName = QString("%1%2").arg(prefix).arg(QCoreApplication::applicationPid());
    // JACK clients started after this, including child processes, which inherit the environment,
    // connect to this server by default.
    qputenv("JACK_DEFAULT_SERVER", FName.toUtf8());
    qputenv("JACK_NO_AUDIO_RESERVATION", "1");
    FServer.setProgram(QStandardPaths::findExecutable("jackd"));
    FServer.setArguments({"--no-realtime", "-n", FName, "-d", "dummy", "-r", QString::number(rate), "-p",
                          QString::number(period)});
    FServer.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    FServer.setStandardOutputFile(QProcess::nullDevice());
    FServer.start();
    // If jackd does not start within 5 s, the constructor returns with Ready false.
    if (!FServer.waitForStarted(5000))
      return;
    QProcess wait;
    // jack_wait waits up to 10 s for the server named in JACK_DEFAULT_SERVER; the 15 s limit below
    // covers that wait.
    wait.start(QStandardPaths::findExecutable("jack_wait"), {"-w", "-t", "10"});
    Ready = wait.waitForFinished(15000) && wait.exitCode() == 0;
  }
  ~TJackServer()
  {
    // SIGTERM lets jackd shut down in order; it is killed outright only if it has not exited
    // within 5 s.
    if (FServer.state() != QProcess::NotRunning) {
      ::kill(static_cast<pid_t>(FServer.processId()), SIGTERM);
      if (!FServer.waitForFinished(5000))
        FServer.kill();
      FServer.waitForFinished(2000);
    }
    // Later code in this process then no longer looks for this server.
    qunsetenv("JACK_DEFAULT_SERVER");
  }
  bool Ready = false;

private:
  QString FName;
  QProcess FServer;
};

// The frames of a WAV file that jack_rec wrote, as floats, one vector per channel.
inline std::vector<std::vector<float>> ReadWav(const std::string& path)
{
  std::ifstream in(path, std::ios::binary);
  // A file that is missing or unreadable gives no bytes, so the function returns an empty vector.
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto u16 = [&bytes](size_t at) { return static_cast<uint32_t>(bytes[at] | (bytes[at + 1] << 8)); };
  // Fields are little-endian; u32 joins two 16-bit halves.
  auto u32 = [&](size_t at) { return u16(at) | (u16(at + 2) << 16); };
  int channels = 0, bits = 0, format = 0;
  std::vector<std::vector<float>> out;
  // Chunks start after the 12-byte RIFF header, and each chunk has an 8-byte id-and-size header.
  for (size_t at = 12; at + 8 <= bytes.size();) {
    const uint32_t size = u32(at + 4);
    const std::string id(reinterpret_cast<const char*>(&bytes[at]), 4);
    if (id == "fmt ") {
      format = static_cast<int>(u16(at + 8));
      channels = static_cast<int>(u16(at + 10));
      bits = static_cast<int>(u16(at + 22));
      // 0xFFFE is the extensible format, whose real format code opens the sub-format field 24
      // bytes into the chunk body.
      if (format == 0xFFFE)
        format = static_cast<int>(u16(at + 32));
    } else if (id == "data" && channels > 0) {
      // For example, 2 channels of 16 bits give 4 bytes a frame.
      const size_t frameBytes = static_cast<size_t>(channels * bits / 8);
      // The declared size is clamped to the bytes actually present, and any partial frame is
      // dropped.
      const size_t available = std::min<size_t>(size, bytes.size() - at - 8);
      const size_t frames = available / frameBytes;
      out.assign(static_cast<size_t>(channels), std::vector<float>(frames));
      for (size_t f = 0; f < frames; ++f)
        for (int c = 0; c < channels; ++c) {
          const size_t p = at + 8 + f * frameBytes + static_cast<size_t>(c * bits / 8);
          float v = 0;
          // Format 3 is IEEE float, so the bits are copied unchanged; any depth not handled here
          // reads as 0.
          if (format == 3 && bits == 32) {
            const uint32_t raw = u32(p);
            std::memcpy(&v, &raw, 4);
          } else if (bits == 16) {
            v = static_cast<int16_t>(u16(p)) / 32768.0f;
          } else if (bits == 32) {
            v = static_cast<float>(static_cast<int32_t>(u32(p)) / 2147483648.0);
          } else if (bits == 24) {
            // The three bytes go into the top of an int32, and the arithmetic shift sign-extends
            // them; for example, 00 00 80 gives -8388608, which is -1.0.
            const int32_t raw = static_cast<int32_t>((bytes[p] << 8) | (bytes[p + 1] << 16) | (bytes[p + 2] << 24)) >> 8;
            v = static_cast<float>(raw / 8388608.0);
          }
          out[static_cast<size_t>(c)][f] = v;
        }
      // Only the first data chunk is read.
      break;
    }
    // A chunk of odd size has a pad byte; for example, size 3 moves on 12 bytes.
    at += 8 + size + (size & 1);
  }
  return out;
}

// Returns false if any of the three tools is not on the search path.
inline bool HaveTools()
{
  for (const char* tool : {"jackd", "jack_wait", "jack_rec"})
    if (QStandardPaths::findExecutable(tool).isEmpty())
      return false;
  return true;
}

}  // namespace zelto::test
