// Little-endian fields, as RIFF files and our containers store them: written into place, appended
// to a growing buffer, and read back.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace zelto {

inline void StoreLE16(uint8_t* at, uint16_t value)
{
  at[0] = static_cast<uint8_t>(value);
  at[1] = static_cast<uint8_t>(value >> 8);
}

inline void StoreLE32(uint8_t* at, uint32_t value)
{
  StoreLE16(at, static_cast<uint16_t>(value));
  StoreLE16(at + 2, static_cast<uint16_t>(value >> 16));
}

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

inline uint16_t LoadLE16(const uint8_t* at)
{
  return static_cast<uint16_t>(at[0] | at[1] << 8);
}

inline uint32_t LoadLE32(const uint8_t* at)
{
  return static_cast<uint32_t>(LoadLE16(at)) | static_cast<uint32_t>(LoadLE16(at + 2)) << 16;
}

}  // namespace zelto
