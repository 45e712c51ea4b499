// File and memory byte sources.
#include "ByteSource.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zelto {

std::unique_ptr<TFileByteSource> TFileByteSource::Open(const std::string& fileName, std::string* why)
{
  // Non-blocking, so that opening a FIFO does not wait for a writer; regular files ignore the flag.
  int fd = ::open(fileName.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    if (why)
      *why = std::strerror(errno);
    return nullptr;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    if (why)
      *why = "not a regular file";
    return nullptr;
  }
  return std::unique_ptr<TFileByteSource>(new TFileByteSource(fd, static_cast<uint64_t>(st.st_size)));
}

TFileByteSource::~TFileByteSource()
{
  ::close(FFd);
}

size_t TFileByteSource::ReadAt(uint64_t pos, void* dest, size_t count)
{
  if (pos >= FSize)
    return 0;
  count = static_cast<size_t>(std::min<uint64_t>(count, FSize - pos));
  size_t done = 0;
  auto* out = static_cast<char*>(dest);
  while (done < count) {
    ssize_t n = ::pread(FFd, out + done, count - done, static_cast<off_t>(pos + done));
    if (n < 0 && errno == EINTR)
      continue;
    if (n <= 0)
      break;  // the file shrank under us, or a read error: report what we have
    done += static_cast<size_t>(n);
  }
  return done;
}

size_t TMemoryByteSource::ReadAt(uint64_t pos, void* dest, size_t count)
{
  if (count == 0 || pos >= FBytes.size())
    return 0;
  count = static_cast<size_t>(std::min<uint64_t>(count, FBytes.size() - pos));
  std::memcpy(dest, FBytes.data() + pos, count);
  return count;
}

}  // namespace zelto
