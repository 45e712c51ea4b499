// What killed runs leave behind: temporary files beside save targets and folders of temporary audio.
// Only names of our own forms whose process is gone are removed; everything else stays.
#include "BankLoad.h"
#include "SaveLeftovers.h"
#include "TempFiles.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sys/wait.h>
#include <unistd.h>

using namespace zelto;
using namespace zelto::test;
namespace fs = std::filesystem;

namespace {

// The number of a process that has just ended.
std::string GonePid()
{
  const pid_t child = ::fork();
  if (child == 0)
    ::_exit(0);
  ::waitpid(child, nullptr, 0);
  return std::to_string(child);
}

void Touch(const fs::path& path)
{
  std::ofstream(path) << "x";
}

class Leftovers : public testing::Test {
protected:
  void SetUp() override
  {
    Folder = fs::temp_directory_path() / ("zelto-leftovers-" + std::to_string(::getpid()));
    fs::remove_all(Folder);
    fs::create_directories(Folder);
  }
  void TearDown() override { fs::remove_all(Folder); }
  fs::path Folder;
};

}  // namespace

TEST_F(Leftovers, ASaveRemovesWhatKilledSavesLeftBesideItsTarget)
{
  const std::string gone = GonePid(), alive = std::to_string(::getppid());
  const std::string guid = "{D44A54C1-11BE-4A0D-B106-225AB56508B9}-";
  const std::vector<std::string> removed = {guid + gone + "-3.sf2", "x.snap.tmp-" + gone + "-1",
                                            "x.swav.old-" + gone + "-2"};
  const std::vector<std::string> kept = {guid + alive + "-3.sf2", "x.snap.tmp-" + alive + "-1", guid + gone + ".sf2",
                                         "x.snap.tmp-" + gone + "-1a", "notes.tmp-" + gone, "notes.txt.tmp-" + gone + "-1", "bank.sf2"};
  for (const auto& name : removed)
    Touch(Folder / name);
  for (const auto& name : kept)
    Touch(Folder / name);
  fs::create_directories(Folder / ("y.tmp-" + gone + "-4"));  // a folder of that name is no file of ours

  auto bank = LoadBytes(SmallBank().Build(), (Folder / "in.sf2").string());
  TWriteFile options;
  options.aFileName = (Folder / "out.sf2").string();
  ASSERT_EQ(bank->WriteSoundFont(options), wrWritten);
  for (const auto& name : removed)
    EXPECT_FALSE(fs::exists(Folder / name)) << name;
  for (const auto& name : kept)
    EXPECT_TRUE(fs::exists(Folder / name)) << name;
  EXPECT_TRUE(fs::is_directory(Folder / ("y.tmp-" + gone + "-4")));
}

TEST_F(Leftovers, TemporaryAudioOfEndedRunsGoesAndItsFolderWhenEmpty)
{
  const char* oldTmp = std::getenv("TMPDIR");
  const std::string saved = oldTmp ? oldTmp : "";
  ::setenv("TMPDIR", Folder.c_str(), 1);
  const fs::path base = Folder / "Zelto";
  const std::string gone = GonePid(), other = GonePid(), alive = std::to_string(::getppid());
  fs::create_directories(base / ("p" + gone));
  Touch(base / ("p" + gone) / "TZ1");
  Touch(base / ("p" + gone) / "TZ22");
  fs::create_directories(base / ("p" + other));
  Touch(base / ("p" + other) / "TZ3");
  Touch(base / ("p" + other) / "keep.txt");  // not one of ours: it and its folder stay
  fs::create_directories(base / ("p" + alive));
  Touch(base / ("p" + alive) / "TZ4");

  RemoveLeftoverTempFolders();
  EXPECT_FALSE(fs::exists(base / ("p" + gone)));
  EXPECT_FALSE(fs::exists(base / ("p" + other) / "TZ3"));
  EXPECT_TRUE(fs::exists(base / ("p" + other) / "keep.txt"));
  EXPECT_TRUE(fs::exists(base / ("p" + alive) / "TZ4"));

  // This run's own folder is made for its first file and goes with everything at its end.
  EXPECT_FALSE(fs::exists(TempFolder()));
  const std::string file = GetTempFile();
  EXPECT_TRUE(fs::exists(file));
  DeleteTempFiles();
  EXPECT_FALSE(fs::exists(TempFolder()));
  if (oldTmp)
    ::setenv("TMPDIR", saved.c_str(), 1);
  else
    ::unsetenv("TMPDIR");
}
