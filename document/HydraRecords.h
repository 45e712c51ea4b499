// Decoding the hydra records shared by the SoundFont 2 file and the compressed container, and the
// sample names read from them.
#pragma once

#include "ChunkStream.h"
#include "Sf2Types.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace zelto {

// Reads floor(size / recordSize) records (at least minRecords, the missing ones zeroed) and skips the
// rest of the chunk.
template <typename T, typename Decode>
void ReadHydraTable(TChunkStream& in, uint32_t size, uint32_t recordSize, size_t minRecords, std::vector<T>& table,
                    Decode decode)
{
  const uint32_t count = size / recordSize;
  const std::vector<uint8_t> bytes = in.ReadBytes(static_cast<uint64_t>(count) * recordSize);
  in.Skip(size - static_cast<uint64_t>(count) * recordSize);
  table.assign(std::max<size_t>(count, minRecords), T{});
  for (uint32_t i = 0; i < count; ++i)
    table[i] = decode(bytes.data() + static_cast<size_t>(i) * recordSize);
}

inline sfPresetHeader DecodePhdr(const uint8_t* p)
{
  sfPresetHeader h;
  std::memcpy(h.achPresetName, p, 20);
  h.wPreset = GetLE16(p + 20);
  h.wBank = GetLE16(p + 22);
  h.wPresetBagNdx = GetLE16(p + 24);
  h.dwLibrary = GetLE32(p + 26);
  h.dwGenre = GetLE32(p + 30);
  h.dwMorphology = GetLE32(p + 34);
  return h;
}

inline sfBag DecodeBag(const uint8_t* p)
{
  return {GetLE16(p), GetLE16(p + 2)};
}

inline sfModList DecodeMod(const uint8_t* p)
{
  return {GetLE16(p), GetLE16(p + 2), static_cast<int16_t>(GetLE16(p + 4)), GetLE16(p + 6), GetLE16(p + 8)};
}

inline sfGenList DecodeGen(const uint8_t* p)
{
  return {GetLE16(p), GetLE16(p + 2)};
}

inline sfInst DecodeInst(const uint8_t* p)
{
  sfInst i;
  std::memcpy(i.achInstName, p, 20);
  i.wInstBagNdx = GetLE16(p + 20);
  return i;
}

// Sample names: at most 19 characters; control bytes are made visible by adding 65.
inline std::string SampleName(const char (&name)[20])
{
  std::string s;
  for (size_t i = 0; i < 19 && name[i] != 0; ++i) {
    const auto c = static_cast<unsigned char>(name[i]);
    s += static_cast<char>(c < 32 ? c + 65 : c);
  }
  return s;
}

}  // namespace zelto
