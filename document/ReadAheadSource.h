// A byte source that serves small reads from a window of the file read in one call: chunk walks
// parse their headers and fields from memory instead of asking the file for each one.
#pragma once

#include "ByteSource.h"

#include <cstdint>
#include <vector>

namespace zelto {

// Reads through another source. A read outside the window fills the window from that position
// (WindowSize bytes, or the read's own size when larger); Hold fills it with the bytes a caller knows
// it will parse, such as a whole list. [ANY, one thread at a time]
class TReadAheadSource final : public TByteSource {
public:
  static constexpr size_t WindowSize = 4096;  // small: what lies beyond a header is often wave data

  explicit TReadAheadSource(TByteSource& source) : FSource(source) {}

  uint64_t Size() const override { return FSource.Size(); }
  size_t ReadAt(uint64_t pos, void* dest, size_t count) override;

  // Makes the window hold count bytes from pos (cut at the end of the source), reading them in one
  // call unless it holds them already.
  void Hold(uint64_t pos, size_t count);

private:
  bool Holds(uint64_t pos, size_t count) const
  {
    return pos >= FWindowPos && pos - FWindowPos <= FWindow.size() && count <= FWindow.size() - (pos - FWindowPos);
  }
  void Fill(uint64_t pos, size_t count);

  TByteSource& FSource;
  std::vector<uint8_t> FWindow;
  uint64_t FWindowPos = 0;
};

}  // namespace zelto
