// Little-endian fields appended to, read from and changed in the bytes of a file being built.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace zelto::test {

inline void AppendLE16(std::vector<uint8_t>& bytes, uint16_t value)
{
  bytes.push_back(static_cast<uint8_t>(value));
  bytes.push_back(static_cast<uint8_t>(value >> 8));
}

inline void AppendLE32(std::vector<uint8_t>& bytes, uint32_t value)
{
  AppendLE16(bytes, static_cast<uint16_t>(value));
  AppendLE16(bytes, static_cast<uint16_t>(value >> 16));
}

inline uint32_t GetLE32At(const std::vector<uint8_t>& bytes, size_t pos)
{
  return static_cast<uint32_t>(bytes[pos]) | static_cast<uint32_t>(bytes[pos + 1]) << 8 |
         static_cast<uint32_t>(bytes[pos + 2]) << 16 | static_cast<uint32_t>(bytes[pos + 3]) << 24;
}

inline void PutLE32At(std::vector<uint8_t>& bytes, size_t pos, uint32_t value)
{
  for (size_t k = 0; k < 4; ++k)
    bytes[pos + k] = static_cast<uint8_t>(value >> (8 * k));
}

}  // namespace zelto::test
