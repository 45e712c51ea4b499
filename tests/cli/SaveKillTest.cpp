// A save killed at any moment leaves the target as it was or as the complete new file, never a mix
// and never missing: over the bank's own file and over another file, with the temporary folder on
// another file system than the target.
#include "Sf2Builder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace zelto::test;
namespace fs = std::filesystem;

namespace {

std::vector<uint8_t> ReadAll(const fs::path& path)
{
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteAll(const fs::path& path, const std::vector<uint8_t>& bytes)
{
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A bank of about 48 MB: long enough for a save to be caught in every phase.
std::vector<uint8_t> BigBank()
{
  Sf2Builder b;
  b.InfoTexts = {{"INAM", "Big"}, {"ICRD", "2026"}};  // with a date the writer adds none of its own
  for (int i = 0; i < 24; ++i) {
    std::vector<int16_t> points(1'000'000);
    for (size_t k = 0; k < points.size(); ++k)
      points[k] = static_cast<int16_t>((k * (i + 3)) & 0x7FFF);
    TBSample s;
    s.Name = "S" + std::to_string(i);
    s.Start = b.AddPoints(points);
    s.End = s.Start + static_cast<uint32_t>(points.size());
    b.Samples.push_back(s);
    b.Instruments.push_back({"I" + std::to_string(i), {{{{53, static_cast<uint16_t>(i)}}, {}}}});
    b.Presets.push_back({"P" + std::to_string(i), static_cast<uint16_t>(i), 0, {{{{41, static_cast<uint16_t>(i)}}, {}}}});
  }
  return b.Build();
}

// Runs zelto-cli convert IN OUT with TMPDIR set; kills it after the delay (never when negative).
int RunConvert(const fs::path& in, const fs::path& out, const fs::path& tmpdir, std::chrono::microseconds killAfter)
{
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::setenv("TMPDIR", tmpdir.c_str(), 1);
    const int devnull = ::open("/dev/null", O_WRONLY);
    ::dup2(devnull, STDERR_FILENO);
    ::execl(ZELTO_CLI, ZELTO_CLI, "convert", in.c_str(), out.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  if (killAfter.count() >= 0) {
    std::this_thread::sleep_for(killAfter);
    ::kill(pid, SIGKILL);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  return status;
}

}  // namespace

TEST(SaveKill, TargetIsTheOldOrTheCompleteNewFile)
{
  const fs::path folder = fs::temp_directory_path() / ("zelto-kill-" + std::to_string(::getpid()));
  const fs::path tmpdir = fs::exists("/dev/shm") ? fs::path("/dev/shm") / ("zelto-kill-tmp-" + std::to_string(::getpid())) : folder / "tmp";
  fs::remove_all(folder);
  fs::create_directories(folder / "expected");
  fs::create_directories(tmpdir);
  const std::vector<uint8_t> original = BigBank();
  WriteAll(folder / "original.sf2", original);

  // The complete new file for a target named bank.sf2.
  ASSERT_EQ(RunConvert(folder / "original.sf2", folder / "expected" / "bank.sf2", tmpdir, std::chrono::microseconds(-1)), 0);
  const std::vector<uint8_t> expected = ReadAll(folder / "expected" / "bank.sf2");
  ASSERT_GT(expected.size(), 40u << 20);
  const std::vector<uint8_t> otherOld(1000, 0x5A);

  struct TCase {
    const char* Name;
    bool OwnFile;
  };
  for (const TCase& c : {TCase{"over the bank's own file", true}, TCase{"over another file", false}}) {
    SCOPED_TRACE(c.Name);
    const fs::path target = folder / "bank.sf2";
    const fs::path source = c.OwnFile ? target : folder / "original.sf2";
    auto prepare = [&] {
      WriteAll(target, c.OwnFile ? original : otherOld);
      ::sync();  // every run starts from the same state of the disk
    };
    prepare();
    const auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(RunConvert(source, target, tmpdir, std::chrono::microseconds(-1)), 0);
    const auto duration = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);
    ASSERT_EQ(ReadAll(target), expected);
    // Kill earlier than a whole save takes, then later and later, until saves finish before the kill.
    int sawOld = 0, sawNew = 0, finished = 0;
    const auto step = std::max(duration / 10, std::chrono::microseconds(2000));
    for (int i = 0; finished < 3 && i < 80; ++i) {
      prepare();
      const int status = RunConvert(source, target, tmpdir, step * i);
      finished += WIFEXITED(status) ? 1 : 0;
      ASSERT_TRUE(fs::exists(target)) << "kill " << i;
      const std::vector<uint8_t> now = ReadAll(target);
      const bool isOld = now == (c.OwnFile ? original : otherOld);
      const bool isNew = now == expected;
      ASSERT_TRUE(isOld || isNew) << "kill " << i << ": " << now.size() << " bytes";
      sawOld += isOld;
      sawNew += isNew;
    }
    std::printf("%s: a whole save took %lld ms; killed runs left %d old and %d new files\n", c.Name,
                static_cast<long long>(duration.count() / 1000), sawOld, sawNew);
    EXPECT_GT(sawOld, 0);
    EXPECT_GT(sawNew, 0);
  }
  fs::remove_all(folder);
  fs::remove_all(tmpdir);
}
