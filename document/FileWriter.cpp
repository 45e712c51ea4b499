// Buffered writing of new files.
#include "FileWriter.h"

#include "ByteOrder.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace zelto {
namespace {

// Buffered bytes go out once more would pass 1 MiB, and a single write of at least that size skips
// the buffer.
constexpr size_t BufferSize = 1 << 20;

// One atomic counter is shared by every writer, so concurrent calls get distinct numbers.
std::atomic<unsigned> FileNumber{0};

}  // namespace

unsigned NextFileNumber()
{
  return FileNumber.fetch_add(1);
}

std::string TempNameBeside(const std::string& target, unsigned number)
{
  return target + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(number);
}

bool WriteFully(int fd, const void* data, size_t size)
{
  const auto* p = static_cast<const uint8_t*>(data);
  // Short writes advance the pointer and EINTR retries. A write of zero bytes counts as EIO, so
  // the loop cannot spin.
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
  // O_EXCL makes creation fail on an existing path, and TFileBeside::Create relies on this to try
  // another name.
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
  // Only the first failure's errno is kept, so Reason reports the first cause.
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
  // FWritten advances even after a failure, so Position and patch offsets stay consistent with
  // what the caller wrote.
  FWritten += FBuffer.size();
  FBuffer.clear();
}

void TFileWriter::Write(const void* data, size_t size)
{
  const auto* p = static_cast<const uint8_t*>(data);
  // When a write would overflow the buffer, the buffer is flushed first. A block of 2 MiB then
  // goes straight to the file, while a smaller one starts the emptied buffer.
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
  uint8_t b[2];
  StoreLE16(b, v);
  Write(b, 2);
}

void TFileWriter::WriteU32(uint32_t v)
{
  uint8_t b[4];
  StoreLE32(b, v);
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
  // A field at or past FWritten is still buffered and is patched in memory. An earlier field is
  // rewritten with pwrite, which leaves the offset for later writes unchanged.
  if (at >= FWritten) {
    const size_t offset = static_cast<size_t>(at - FWritten);
    if (offset + 4 > FBuffer.size())
      throw std::out_of_range("a patched field beyond the written data");
    StoreLE32(FBuffer.data() + offset, value);
    return;
  }
  if (at + 4 > FWritten)
    FlushBuffer();  // the field straddles what is written and what is buffered
  uint8_t b[4];
  StoreLE32(b, value);
  if (::pwrite(FFd, b, 4, static_cast<off_t>(at)) != 4)
    Fail();
}

void TFileWriter::Abandon() noexcept
{
  if (FFd >= 0)
    ::close(FFd);
  FFd = -1;
  FBuffer.clear();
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

TFileBeside::~TFileBeside()
{
  Discard();
}

bool TFileBeside::Create(const std::string& target, TNamer namer)
{
  FTarget = target;
  for (int attempt = 0; attempt < 1000; ++attempt) {
    // On EEXIST the next number is tried, up to 1000 names; any other error ends the attempts.
    const std::string path = (namer ? namer : TempNameBeside)(target, NextFileNumber());
    if (FOut.CreateNew(path)) {
      FPath = path;
      struct stat st {};
      // An existing regular target lends its permission bits, so the rename keeps them.
      if (::stat(target.c_str(), &st) == 0 && S_ISREG(st.st_mode))
        ::chmod(path.c_str(), st.st_mode & 07777);
      return true;
    }
    if (errno != EEXIST)
      break;
  }
  FErrno = errno;
  return false;
}

bool TFileBeside::Close()
{
  if (!FClosed) {
    FClosed = true;
    FCloseOk = FOut.SyncAndClose();
  }
  return FCloseOk;
}

bool TFileBeside::PutInPlace()
{
  if (FPath.empty() || !Close())
    return false;
  if (std::rename(FPath.c_str(), FTarget.c_str()) != 0) {
    FErrno = errno;
    return false;
  }
  // FPath is cleared, so the destructor's Discard leaves the placed file alone.
  FPath.clear();
  SyncFolderOf(FTarget);
  return true;
}

void TFileBeside::Discard() noexcept
{
  if (FPath.empty())
    return;
  FClosed = true;
  FOut.Abandon();
  ::unlink(FPath.c_str());
  FPath.clear();
}

std::string TFileBeside::Reason() const
{
  if (FErrno != 0)
    return std::strerror(FErrno);
  return FOut.Reason();
}

void SyncFolderOf(const std::string& path)
{
  std::filesystem::path folder = std::filesystem::path(path).parent_path();
  if (folder.empty())
    folder = ".";
  // A folder that cannot be opened is skipped.
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0) {
    ::fsync(fd);
    ::close(fd);
  }
}

}  // namespace zelto
