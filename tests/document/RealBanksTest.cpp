// Real banks from Debian's soundfont packages: each opens without a message, and the counts equal the
// records of its phdr, inst and shdr chunks less the terminal ones. Skipped when none is installed.
#include "ChunkStream.h"
#include "Recorders.h"
#include "Sf2Riff.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace zelto;
using namespace zelto::test;

namespace {

std::vector<std::string> InstalledBanks()
{
  std::vector<std::string> banks;
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator("/usr/share/sounds/sf2", ec))
    if (e.path().extension() == ".sf2" && !std::filesystem::is_symlink(e.path()))
      banks.push_back(e.path().string());
  std::sort(banks.begin(), banks.end());
  return banks;
}

// The record count of a hydra chunk, found by a plain scan of the file's last megabytes.
uint32_t RecordsOf(const std::string& file, const char* id, uint32_t recordSize)
{
  auto source = TFileByteSource::Open(file);
  const uint64_t tail = std::min<uint64_t>(source->Size(), 16u << 20);
  std::vector<uint8_t> bytes(tail);
  source->ReadAt(source->Size() - tail, bytes.data(), bytes.size());
  for (size_t i = 0; i + 8 <= bytes.size(); ++i)
    if (std::memcmp(&bytes[i], id, 4) == 0)
      return GetLE32(&bytes[i + 4]) / recordSize;
  return 0;
}

}  // namespace

TEST(RealBanks, OpenQuietlyWithTheFileCounts)
{
  const auto banks = InstalledBanks();
  if (banks.empty())
    GTEST_SKIP() << "no banks in /usr/share/sounds/sf2";
  for (const std::string& file : banks) {
    SCOPED_TRACE(file);
    TRecordingInterface ui;
    TSf2Riff bank(file, true);
    EXPECT_EQ(bank.FileType, ftSoundFont);
    EXPECT_TRUE(ui.Messages.empty());
    EXPECT_EQ(bank.AllPresets.size(), RecordsOf(file, "phdr", PhdrSize) - 1);
    EXPECT_EQ(bank.AllInsts.size(), RecordsOf(file, "inst", InstSize) - 1);
    EXPECT_EQ(bank.AllSamples.size(), RecordsOf(file, "shdr", ShdrSize) - 1);
    EXPECT_GT(bank.SampleChunkSize, 0);
  }
}
