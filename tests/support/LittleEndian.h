// Little-endian fields appended to the bytes of a file being built.
#pragma once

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

}  // namespace zelto::test
