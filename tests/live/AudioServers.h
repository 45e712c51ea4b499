// Audio servers and capture programs the end-to-end tests start themselves and stop by PID: JACK
// with its dummy driver, PulseAudio with a null sink, and the programs that record from them.
#pragma once

#include "JackOutput.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace zelto::test {

inline bool HaveProgram(const std::string& name)
{
  const char* path = std::getenv("PATH");
  std::string p = path ? path : "/usr/bin:/bin";
  size_t start = 0;
  while (start <= p.size()) {
    const size_t end = p.find(':', start);
    const std::string dir = p.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (!dir.empty() && access((dir + "/" + name).c_str(), X_OK) == 0)
      return true;
    if (end == std::string::npos)
      break;
    start = end + 1;
  }
  return false;
}

// A child process with its output in a file; stopped (SIGTERM, then SIGKILL) by its PID.
class TProcess {
public:
  TProcess() = default;
  TProcess(const TProcess&) = delete;
  TProcess& operator=(const TProcess&) = delete;
  ~TProcess() { Stop(); }

  bool Start(const std::vector<std::string>& argv, const std::vector<std::string>& env, const std::string& output)
  {
    std::vector<std::string> envs;
    for (char** e = environ; *e; ++e)
      envs.emplace_back(*e);
    for (const std::string& e : env) {
      const std::string key = e.substr(0, e.find('=') + 1);
      std::erase_if(envs, [&](const std::string& x) { return x.compare(0, key.size(), key) == 0; });
      envs.push_back(e);
    }
    std::vector<char*> args, envp;
    for (const auto& a : argv)
      args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    for (const auto& e : envs)
      envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    const int rc = posix_spawnp(&FPid, argv[0].c_str(), &actions, nullptr, args.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0)
      FPid = -1;
    return FPid > 0;
  }

  bool Running()
  {
    if (FPid <= 0)
      return false;
    int status = 0;
    if (waitpid(FPid, &status, WNOHANG) == FPid) {
      FExit = WIFEXITED(status) ? WEXITSTATUS(status) : 128;
      FPid = -1;
      return false;
    }
    return true;
  }

  // Waits for the process to end by itself; its exit code, or -1 after the time-out (then stopped).
  int Wait(double seconds)
  {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (Running() && std::chrono::steady_clock::now() < end)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (Running()) {
      Stop();
      return -1;
    }
    return FExit;
  }

  void Stop()
  {
    if (FPid <= 0)
      return;
    kill(FPid, SIGTERM);
    for (int i = 0; i < 300 && Running(); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (FPid > 0) {
      kill(FPid, SIGKILL);
      waitpid(FPid, nullptr, 0);
      FPid = -1;
    }
  }

  pid_t Pid() const { return FPid; }

private:
  pid_t FPid = -1;
  int FExit = -1;
};

inline std::string ReadText(const std::string& path)
{
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

inline bool WaitFor(const std::function<bool()>& ready, double seconds)
{
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (std::chrono::steady_clock::now() < end) {
    if (ready())
      return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return ready();
}

// A fresh folder under the temporary folder, removed at the end.
class TTempDir {
public:
  TTempDir()
  {
    std::string t = (std::filesystem::temp_directory_path() / "zelto-live-XXXXXX").string();
    Path = mkdtemp(t.data()) ? t : std::string();
  }
  ~TTempDir()
  {
    if (std::getenv("ZELTO_KEEP_TEMP"))
      return;
    std::error_code ec;
    std::filesystem::remove_all(Path, ec);
  }
  std::string Path;
};

// PulseAudio on a socket of its own with one null sink (its description names it), and a silent
// low-latency stream that keeps the sink running at short latency (a null sink left idle renders
// seconds ahead, and a stream joining it then waits that long).
class TPulseServer {
public:
  bool Start(const std::string& dir, uint32_t rate, const std::string& description)
  {
    Dir = dir;
    std::filesystem::create_directories(dir + "/runtime");
    Socket = dir + "/runtime/native";
    Env = {"PULSE_SERVER=unix:" + Socket, "PULSE_RUNTIME_PATH=" + dir + "/runtime", "HOME=" + dir,
           "XDG_CONFIG_HOME=" + dir + "/config"};
    if (!Server.Start({"pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1", "--use-pid-file=no",
                       "--disable-shm=true", "--realtime=true", "--high-priority=true",
                       "-L", "module-native-protocol-unix socket=" + Socket + " auth-anonymous=1",
                       "-L", "module-null-sink sink_name=zelto_test rate=" + std::to_string(rate) +
                                 " sink_properties=device.description=" + description,
                       "--log-target=stderr"},
                      Env, dir + "/pulseaudio.log"))
      return false;
    if (!WaitFor([&] { return std::filesystem::exists(Socket); }, 5))
      return false;
    // The server may not take clients at once: the silent stream is started until it stays.
    for (int attempt = 0; attempt < 10; ++attempt) {
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
      if (!KeepAlive.Start({"pacat", "--raw", "--rate=" + std::to_string(rate), "--channels=2", "--format=s16le",
                            "--latency-msec=10", "/dev/zero"},
                           Env, dir + "/keepalive.log"))
        return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
      if (KeepAlive.Running()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(700));  // the sink settles at short latency
        return true;
      }
    }
    return false;
  }
  // Records the sink's monitor as raw 16-bit stereo at the rate.
  bool StartCapture(const std::string& file, uint32_t rate)
  {
    // The recorder gets real-time scheduling where it may (root), so that a loaded machine does not
    // make it drop parts of the capture.
    std::vector<std::string> argv;
    if (geteuid() == 0 && HaveProgram("chrt"))
      argv = {"chrt", "-f", "5"};
    for (const std::string& a : std::initializer_list<std::string>{"parec", "-d", "zelto_test.monitor", "--rate=" + std::to_string(rate),
                          "--channels=2", "--format=s16le", "--latency-msec=100", "--file-format=wav", file})
      argv.push_back(a);
    return Capture.Start(argv, Env, Dir + "/parec.log");
  }
  void Stop()
  {
    Capture.Stop();
    KeepAlive.Stop();
    Server.Stop();
  }
  ~TPulseServer() { Stop(); }

  std::string Dir, Socket;
  std::vector<std::string> Env;
  TProcess Server, KeepAlive, Capture;
};

// jackd with the dummy driver under a server name of its own. The names come from a small pool,
// each held by a lock for the server's life: JACK keeps at most eight servers in its registry and
// frees the entry of a killed one only when a server of the same name starts again.
class TJackServer {
public:
  bool Start(const std::string& dir, uint32_t rate, int period)
  {
    if (!TakeName())
      return false;
    Env = {"JACK_DEFAULT_SERVER=" + Name, "JACK_NO_AUDIO_RESERVATION=1"};
    if (!Server.Start({"jackd", "-n", Name, "-d", "dummy", "-r", std::to_string(rate), "-p",
                       std::to_string(period)},
                      Env, dir + "/jackd.log"))
      return false;
    // The server takes a moment to start; a client that finds it is the sign.
    setenv("JACK_DEFAULT_SERVER", Name.c_str(), 1);
    return WaitFor([&] { return !Server.Running() ? true : ProbeJack().Running; }, 15) && Server.Running();
  }
  ~TJackServer()
  {
    Server.Stop();
    unsetenv("JACK_DEFAULT_SERVER");
    if (Lock >= 0)
      close(Lock);  // also releases the name
  }
  std::string Name;
  int Lock = -1;
  std::vector<std::string> Env;
  TProcess Server;

private:
  bool TakeName()
  {
    for (int slot = 0; slot < 4 && Lock < 0; ++slot) {
      const std::string lockName = "/tmp/zelto-test-jack-" + std::to_string(getuid()) + "-" + std::to_string(slot);
      const int fd = open(lockName.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
      if (fd < 0)
        continue;
      if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        close(fd);
        continue;
      }
      Lock = fd;
      Name = "zelto-test-" + std::to_string(slot);
    }
    return Lock >= 0;
  }
};

// A WAV file's samples as floats -1..1, channel by channel (16-bit PCM or 32-bit float).
struct TWavData {
  uint32_t Rate = 0;
  int Channels = 0;
  std::vector<std::vector<double>> Samples;
};

inline bool ReadWav(const std::string& path, TWavData& wav)
{
  const std::string bytes = ReadText(path);
  const std::vector<uint8_t> d(bytes.begin(), bytes.end());
  auto u16 = [&](size_t o) { return static_cast<uint32_t>(d[o] | d[o + 1] << 8); };
  auto u32 = [&](size_t o) { return u16(o) | u16(o + 2) << 16; };
  if (d.size() < 12 || std::memcmp(d.data(), "RIFF", 4) != 0 || std::memcmp(d.data() + 8, "WAVE", 4) != 0)
    return false;
  int format = 0, bits = 0;
  for (size_t o = 12; o + 8 <= d.size();) {
    const uint32_t size = u32(o + 4);
    const size_t body = o + 8;
    if (std::memcmp(d.data() + o, "fmt ", 4) == 0 && body + 16 <= d.size()) {
      format = static_cast<int>(u16(body));
      wav.Channels = static_cast<int>(u16(body + 2));
      wav.Rate = u32(body + 4);
      bits = static_cast<int>(u16(body + 14));
      if (format == 0xFFFE && body + 26 <= d.size())
        format = static_cast<int>(u16(body + 24));
    } else if (std::memcmp(d.data() + o, "data", 4) == 0 && wav.Channels > 0) {
      // A recorder stopped by a signal may leave the size unset: the data runs to the file's end.
      size_t n = (size == 0 || size == 0xFFFFFFFF || body + size > d.size()) ? d.size() - body : size;
      const size_t width = static_cast<size_t>(bits / 8);
      const size_t frames = n / (width * static_cast<size_t>(wav.Channels));
      wav.Samples.assign(static_cast<size_t>(wav.Channels), std::vector<double>(frames));
      for (size_t f = 0; f < frames; ++f)
        for (int c = 0; c < wav.Channels; ++c) {
          const size_t at = body + (f * static_cast<size_t>(wav.Channels) + static_cast<size_t>(c)) * width;
          double v = 0;
          if (format == 1 && bits == 16) {
            v = static_cast<int16_t>(u16(at)) / 32768.0;
          } else if (format == 1 && bits == 32) {
            v = static_cast<int32_t>(u32(at)) / 2147483648.0;
          } else if (format == 3 && bits == 32) {
            const uint32_t x = u32(at);
            float fv;
            std::memcpy(&fv, &x, 4);
            v = fv;
          }
          wav.Samples[static_cast<size_t>(c)][f] = v;
        }
      return true;
    }
    o = body + size + (size & 1);
  }
  return false;
}

}  // namespace zelto::test
