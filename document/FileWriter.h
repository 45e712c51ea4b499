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
  // Closes the file without writing out what is buffered (it is about to be removed).
  void Abandon() noexcept;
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

// A new file written beside its target under a name no other writer uses, and put in place by one
// rename once it is complete and on disk: the target keeps its old content until then, and a new
// file that is not put in place is removed when this object ends. It takes the target's permissions.
class TFileBeside {
public:
  // The new file's name for a number unique in this process.
  using TNamer = std::string (*)(const std::string& target, unsigned number);

  TFileBeside() = default;
  ~TFileBeside();
  TFileBeside(const TFileBeside&) = delete;
  TFileBeside& operator=(const TFileBeside&) = delete;

  // Creates the new file ("<target>.tmp-<pid>-<n>" unless a namer says otherwise), once per object;
  // false when the folder takes none (Reason() says why).
  bool Create(const std::string& target, TNamer namer = nullptr);
  TFileWriter& Out() { return FOut; }
  const std::string& Path() const { return FPath; }

  // Writes out, flushes to disk and closes the new file; false on any write error so far.
  bool Close();
  // Close() when not done yet, then the rename over the target and the folder flushed. False: the
  // target is as it was, the new file stays until Discard() or the end of this object.
  bool PutInPlace();
  // Removes the new file (when it was not put in place).
  void Discard() noexcept;
  std::string Reason() const;

private:
  TFileWriter FOut;
  std::string FTarget, FPath;
  bool FClosed = false, FCloseOk = false;
  int FErrno = 0;
};

// "<target>.tmp-<pid>-<number>": the default name of a new file beside its target.
std::string TempNameBeside(const std::string& target, unsigned number);

// The next number for a name of this process's own (one counter for every writer).
unsigned NextFileNumber();

// Writes all bytes to a file descriptor, retrying short writes; false on an error.
bool WriteFully(int fd, const void* data, size_t size);

// Flushes a folder's entry list to disk (after a rename into it).
void SyncFolderOf(const std::string& path);

}  // namespace zelto
