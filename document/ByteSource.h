// Random-access byte sources that every file reader reads through: a file or a block of memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace zelto {

// A readable, seekable run of bytes. Reads never go past Size(). [ANY, one thread at a time]
class TByteSource {
public:
  virtual ~TByteSource() = default;
  // Total number of bytes.
  virtual uint64_t Size() const = 0;
  // Copies up to count bytes from position pos; returns how many were copied (fewer only at the end).
  virtual size_t ReadAt(uint64_t pos, void* dest, size_t count) = 0;
};

// A file opened read-only (other programs may read and write it meanwhile).
class TFileByteSource final : public TByteSource {
public:
  // Opens a regular file; nullptr when it cannot be opened, with the system's reason in why (a
  // FIFO, device or folder is refused without waiting on it: "not a regular file").
  static std::unique_ptr<TFileByteSource> Open(const std::string& fileName, std::string* why = nullptr);
  ~TFileByteSource() override;
  TFileByteSource(const TFileByteSource&) = delete;
  TFileByteSource& operator=(const TFileByteSource&) = delete;

  uint64_t Size() const override { return FSize; }
  size_t ReadAt(uint64_t pos, void* dest, size_t count) override;

private:
  TFileByteSource(int fd, uint64_t size) : FFd(fd), FSize(size) {}
  int FFd;
  uint64_t FSize;
};

// Bytes held in memory (tests, fuzzers, data built in the program).
class TMemoryByteSource final : public TByteSource {
public:
  explicit TMemoryByteSource(std::vector<uint8_t> bytes) : FBytes(std::move(bytes)) {}
  TMemoryByteSource(const uint8_t* data, size_t size) : FBytes(data, data + size) {}

  uint64_t Size() const override { return FBytes.size(); }
  size_t ReadAt(uint64_t pos, void* dest, size_t count) override;

private:
  std::vector<uint8_t> FBytes;
};

}  // namespace zelto
