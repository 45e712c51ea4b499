// A buffered writer for new files: little-endian fields, size patches, and a flush to disk before
// the file is put in place.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zelto {

class TFileWriter {
public:
  TFileWriter() = default;
  ~TFileWriter();
  TFileWriter(const TFileWriter&) = delete;
  TFileWriter& operator=(const TFileWriter&) = delete;

  // Creates the file; fails when it exists already.
  bool CreateNew(const std::string& path);
  bool IsOpen() const { return FFd >= 0; }

  void Write(const void* data, size_t size);
  void WriteId(const char* id) { Write(id, 4); }
  void WriteU8(uint8_t v) { Write(&v, 1); }
  void WriteU16(uint16_t v);
  void WriteU32(uint32_t v);
  void WriteZeros(size_t count);
  uint64_t Position() const { return FWritten + FBuffer.size(); }
  // Overwrites a 32-bit field written earlier.
  void PatchU32(uint64_t at, uint32_t value);

  // Writes out the buffer, flushes the file to disk and closes it; false on any write error so far.
  bool SyncAndClose();
  bool Failed() const { return FFailed; }
  // The system's words for the first failure (of CreateNew or a write): "No space left on device" ...
  std::string Reason() const;

private:
  void FlushBuffer();
  void Fail();
  int FFd = -1;
  std::vector<uint8_t> FBuffer;
  uint64_t FWritten = 0;
  bool FFailed = false;
  int FErrno = 0;
};

// Writes all bytes to a file descriptor, retrying short writes; false on an error.
bool WriteFully(int fd, const void* data, size_t size);

// Flushes a folder's entry list to disk (after a rename into it).
void SyncFolderOf(const std::string& path);

}  // namespace zelto
