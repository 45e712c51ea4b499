// Buffered writing of new files.
#include "FileWriter.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <unistd.h>

namespace zelto {
namespace {

constexpr size_t BufferSize = 1 << 20;

}  // namespace

bool WriteFully(int fd, const void* data, size_t size)
{
  const auto* p = static_cast<const uint8_t*>(data);
  while (size > 0) {
    ssize_t n = ::write(fd, p, size);
    if (n < 0 && errno == EINTR)
      continue;
    if (n <= 0) {
      if (n == 0)
        errno = EIO;
      return false;
    }
    p += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

TFileWriter::~TFileWriter()
{
  if (FFd >= 0)
    ::close(FFd);
}

bool TFileWriter::CreateNew(const std::string& path)
{
  FFd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (FFd < 0) {
    FErrno = errno;
    return false;
  }
  FBuffer.reserve(BufferSize);
  return true;
}

void TFileWriter::Fail()
{
  if (!FFailed)
    FErrno = errno;
  FFailed = true;
}

std::string TFileWriter::Reason() const
{
  return FErrno != 0 ? std::strerror(FErrno) : std::string();
}

void TFileWriter::FlushBuffer()
{
  if (!FBuffer.empty() && !FFailed && !WriteFully(FFd, FBuffer.data(), FBuffer.size()))
    Fail();
  FWritten += FBuffer.size();
  FBuffer.clear();
}

void TFileWriter::Write(const void* data, size_t size)
{
  const auto* p = static_cast<const uint8_t*>(data);
  if (FBuffer.size() + size > BufferSize) {
    FlushBuffer();
    if (size >= BufferSize) {
      if (!FFailed && !WriteFully(FFd, p, size))
        Fail();
      FWritten += size;
      return;
    }
  }
  FBuffer.insert(FBuffer.end(), p, p + size);
}

void TFileWriter::WriteU16(uint16_t v)
{
  const uint8_t b[2] = {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8)};
  Write(b, 2);
}

void TFileWriter::WriteU32(uint32_t v)
{
  const uint8_t b[4] = {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v >> 16),
                        static_cast<uint8_t>(v >> 24)};
  Write(b, 4);
}

void TFileWriter::WriteZeros(size_t count)
{
  static const uint8_t zeros[4096] = {};
  while (count > 0) {
    const size_t n = std::min(count, sizeof zeros);
    Write(zeros, n);
    count -= n;
  }
}

void TFileWriter::PatchU32(uint64_t at, uint32_t value)
{
  if (at >= FWritten) {
    const size_t offset = static_cast<size_t>(at - FWritten);
    for (int k = 0; k < 4; ++k)
      FBuffer.at(offset + static_cast<size_t>(k)) = static_cast<uint8_t>(value >> (8 * k));
    return;
  }
  if (at + 4 > FWritten)
    FlushBuffer();  // the field straddles what is written and what is buffered
  const uint8_t b[4] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8),
                        static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 24)};
  if (::pwrite(FFd, b, 4, static_cast<off_t>(at)) != 4)
    Fail();
}

bool TFileWriter::SyncAndClose()
{
  if (FFd < 0)
    return false;
  FlushBuffer();
  if (::fsync(FFd) != 0)
    Fail();
  if (::close(FFd) != 0)
    Fail();
  FFd = -1;
  return !FFailed;
}

void SyncFolderOf(const std::string& path)
{
  std::filesystem::path folder = std::filesystem::path(path).parent_path();
  if (folder.empty())
    folder = ".";
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0) {
    ::fsync(fd);
    ::close(fd);
  }
}

}  // namespace zelto
