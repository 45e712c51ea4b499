// A forward reader over a byte source that never reads past its end: RIFF identifiers, little-endian
// integers and whole record tables.
#pragma once

#include "ByteSource.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string_view>
#include <vector>

namespace zelto {

// Thrown when a read would go past the end of the source.
class ETruncated : public std::runtime_error {
public:
  ETruncated() : std::runtime_error("unexpected end of file") {}
};

using TFourCC = std::array<char, 4>;

inline bool IsFourCC(const TFourCC& id, std::string_view name)
{
  return name.size() == 4 && std::memcmp(id.data(), name.data(), 4) == 0;
}

inline uint16_t GetLE16(const uint8_t* p)
{
  return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

inline uint32_t GetLE32(const uint8_t* p)
{
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
         (static_cast<uint32_t>(p[3]) << 24);
}

class TChunkStream {
public:
  explicit TChunkStream(TByteSource& source) : FSource(source), FSize(source.Size()) {}

  uint64_t Position() const { return FPos; }
  void Seek(uint64_t pos) { FPos = pos; }
  void Skip(uint64_t count) { FPos += count; }  // checked by the next read
  uint64_t Remaining() const { return FPos < FSize ? FSize - FPos : 0; }

  void Read(void* dest, size_t count)
  {
    if (count == 0)
      return;
    if (count > Remaining() || FSource.ReadAt(FPos, dest, count) != count)
      throw ETruncated();
    FPos += count;
  }
  TFourCC ReadId()
  {
    TFourCC id;
    Read(id.data(), 4);
    return id;
  }
  uint16_t ReadU16()
  {
    uint8_t b[2];
    Read(b, 2);
    return GetLE16(b);
  }
  uint32_t ReadU32()
  {
    uint8_t b[4];
    Read(b, 4);
    return GetLE32(b);
  }
  // Reads count bytes into a buffer; checks the size against the source before allocating.
  std::vector<uint8_t> ReadBytes(uint64_t count)
  {
    if (count > Remaining())
      throw ETruncated();
    std::vector<uint8_t> bytes(static_cast<size_t>(count));
    Read(bytes.data(), bytes.size());
    return bytes;
  }

private:
  TByteSource& FSource;
  uint64_t FSize;
  uint64_t FPos = 0;
};

}  // namespace zelto
