// Temporary audio files in a folder of this process's own.
#include "TempFiles.h"

#include "FileWriter.h"
#include "Sf2Riff.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <mutex>
#include <set>
#include <unistd.h>

namespace zelto {
namespace {

std::mutex TempMutex;
std::set<std::string> TempNames;  // file names (without folder) made in this run
unsigned NextNumber = 1;

}  // namespace

std::string TempFolder()
{
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::path base = fs::temp_directory_path(ec);
  if (ec)
    base = "/tmp";
  // One folder per process: two running programs never share (or delete) each other's files.
  const fs::path folder = base / "Zelto" / ("p" + std::to_string(::getpid()));
  fs::create_directories(folder, ec);
  return folder.string();
}

std::string GetTempFile()
{
  const std::string folder = TempFolder();
  std::lock_guard lock(TempMutex);
  for (int attempt = 0; attempt < 100000; ++attempt) {
    const std::string name = "TZ" + std::to_string(NextNumber++);
    const std::string path = folder + "/" + name;
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0) {
      ::close(fd);
      TempNames.insert(name);
      return path;
    }
    if (errno != EEXIST)
      return {};
  }
  return {};
}

bool IsTempFile(const std::string& path)
{
  const std::filesystem::path p(path);
  std::lock_guard lock(TempMutex);
  return p.parent_path() == std::filesystem::path(TempFolder()) && TempNames.count(p.stem().string()) > 0;
}

bool SaveTempAudio(TSf2Riff& sourceBank, RSampleData source, RSampleData target)
{
  if (!source || !target)
    return false;
  if (!target->sampleFile)
    target->sampleFile = std::make_unique<TsampleFile>();
  TsampleFile& file = *target->sampleFile;
  file.sFormat = 0;
  file.FPos = 0;
  file.sFilename = GetTempFile();
  if (file.sFilename.empty())
    return false;
  const int fd = ::open(file.sFilename.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
  if (fd < 0) {
    file.sFilename.clear();
    return false;
  }
  const bool wasLoaded = !source->Wave.empty() || source->NumSamples == 0;
  bool ok = true;
  if (wasLoaded || sourceBank.GetRSampleDataWav(source, nullptr)) {
    const size_t bytes = std::min<size_t>(source->Wave.size(), source->NumSamples) * sizeof(int16_t);
    ok = WriteFully(fd, source->Wave.data(), bytes);
    if (!wasLoaded) {
      source->Wave = TWaveArr();
      source->WaveX.clear();
    }
  }
  ::close(fd);
  return ok;
}

void DeleteTempFile(const TsampleFile& sampleFile)
{
  const std::filesystem::path p(sampleFile.sFilename);
  const std::string folder = TempFolder();
  std::lock_guard lock(TempMutex);
  if (TempNames.empty() || p.parent_path() != std::filesystem::path(folder))
    return;
  const auto it = TempNames.find(p.stem().string());
  if (it == TempNames.end())
    return;
  std::error_code ec;
  std::filesystem::remove(std::filesystem::path(folder) / *it, ec);
  TempNames.erase(it);
}

void DeleteTempFiles()
{
  std::error_code ec;
  std::filesystem::remove_all(TempFolder(), ec);
  std::lock_guard lock(TempMutex);
  TempNames.clear();
}

}  // namespace zelto
