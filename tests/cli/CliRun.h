// Running zelto-cli as a user runs it: its exit code, standard output and standard error; and
// files for it to read.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace zelto::test {

struct TRun {
  int Code;
  std::string Out;
  std::string Err;
};

inline TRun RunCli(const std::string& args)
{
  // One file per test process: ctest runs the tests of this binary side by side.
  const std::string errFile =
      (std::filesystem::temp_directory_path() / ("zelto-cli-test-" + std::to_string(::getpid()) + ".err")).string();
  const std::string command = std::string(ZELTO_CLI) + " " + args + " 2>" + errFile;
  TRun run{};
  FILE* pipe = ::popen(command.c_str(), "r");
  char buffer[4096];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
    run.Out.append(buffer, n);
  const int status = ::pclose(pipe);
  run.Code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  if (std::ifstream err{errFile}; err) {
    std::ostringstream text;
    text << err.rdbuf();
    run.Err = text.str();
  }
  std::filesystem::remove(errFile);
  return run;
}

inline std::string WriteTemp(const std::string& name, const std::vector<uint8_t>& bytes)
{
  const std::string path = (std::filesystem::temp_directory_path() / name).string();
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return path;
}


}  // namespace zelto::test
