// Temporary audio files in a folder of this process's own.
#include "TempFiles.h"

#include "FileWriter.h"
#include "SaveLeftovers.h"
#include "Sf2Riff.h"
#include "Trace.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <mutex>
#include <set>
#include <unistd.h>

namespace zelto {
namespace {

namespace fs = std::filesystem;

std::mutex TempMutex;
std::set<std::string> TempNames;  // file names (without folder) made in this run
unsigned NextNumber = 1;
bool LeftoversSwept = false;

fs::path ProgramTempBase()
{
  std::error_code ec;
  fs::path base = fs::temp_directory_path(ec);
  if (ec)
    base = "/tmp";
  return base / "Zelto";
}

// A name "TZ<n>": one of our temporary audio files.
bool IsTempName(const std::string& name)
{
  return name.size() > 2 && name.compare(0, 2, "TZ") == 0 &&
         name.find_first_not_of("0123456789", 2) == std::string::npos;
}

}  // namespace

void RemoveLeftoverTempFolders()
{
  const fs::path base = ProgramTempBase();
  std::error_code ec;
  for (fs::directory_iterator it(base, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    std::error_code typeError;
    if (name.size() < 2 || name[0] != 'p' || name.find_first_not_of("0123456789", 1) != std::string::npos ||
        !it->is_directory(typeError) || it->is_symlink(typeError) || !ProcessGone(std::stol(name.substr(1, 9))))
      continue;
    std::error_code inner;
    for (fs::directory_iterator file(it->path(), inner), last; !inner && file != last; file.increment(inner))
      if (IsTempName(file->path().filename().string()) && !file->is_symlink(typeError))
        fs::remove(file->path(), typeError);
    if (fs::remove(it->path(), typeError))  // only when empty
      Info("Removed the temporary folder %s of a run that did not end", it->path().c_str());
  }
}

std::string TempFolder()
{
  // One folder per process: two running programs never share (or delete) each other's files.
  return (ProgramTempBase() / ("p" + std::to_string(::getpid()))).string();
}

std::string GetTempFile()
{
  const std::string folder = TempFolder();
  std::lock_guard lock(TempMutex);
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (!LeftoversSwept) {
    LeftoversSwept = true;
    RemoveLeftoverTempFolders();
  }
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
  std::filesystem::remove(ProgramTempBase(), ec);  // only when no other run has a folder there
  std::lock_guard lock(TempMutex);
  TempNames.clear();
}

}  // namespace zelto
