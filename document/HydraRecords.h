// Reading the hydra tables that the SoundFont 2 file and the compressed container share, and the
// sample names read from them.
#pragma once

#include "ChunkStream.h"
#include "Sf2Riff.h"
#include "Sf2Types.h"
#include "SfqpFormat.h"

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

inline sfSample DecodeShdr(const uint8_t* p)
{
  sfSample s;
  std::memcpy(s.achSampleName, p, 20);
  s.dwStart = GetLE32(p + 20);
  s.dwEnd = GetLE32(p + 24);
  s.dwStartloop = GetLE32(p + 28);
  s.dwEndloop = GetLE32(p + 32);
  s.dwSampleRate = GetLE32(p + 36);
  s.byOriginalKey = p[40];
  s.shCorrection = static_cast<int8_t>(p[41]);
  s.wSampleLink = GetLE16(p + 42);
  s.sfSampleType = GetLE16(p + 44);
  return s;
}

// The container's sample header: a SoundFont 2 one followed by the check value and the block size.
inline sfSampleQP DecodeShdrQP(const uint8_t* p)
{
  sfSampleQP s;
  static_cast<sfSample&>(s) = DecodeShdr(p);
  s.NData = GetLE32(p + 46);
  s.QPSIze = GetLE32(p + 50);
  return s;
}

// Reads the hydra table that id names: ids holds the identifiers of the nine tables in the order
// phdr, pbag, pmod, pgen, inst, ibag, imod, igen and the sample headers (the container's when
// container is set). False, with nothing read, for any other identifier.
inline bool ReadHydraChunk(TChunkStream& in, const TFourCC& id, uint32_t size, const char* const (&ids)[9],
                           bool container, TSf2Hydra& hydra)
{
  auto is = [&](int k) { return std::memcmp(id.data(), ids[k], 4) == 0; };
  if (is(0))
    ReadHydraTable(in, size, PhdrSize, 0, hydra.phdr, DecodePhdr);
  else if (is(1))
    ReadHydraTable(in, size, BagSize, 0, hydra.pbag, DecodeBag);
  else if (is(2))
    ReadHydraTable(in, size, ModSize, 1, hydra.pmod, DecodeMod);  // at least one (zeroed) record
  else if (is(3))
    ReadHydraTable(in, size, GenSize, 0, hydra.pgen, DecodeGen);
  else if (is(4))
    ReadHydraTable(in, size, InstSize, 0, hydra.inst, DecodeInst);
  else if (is(5))
    ReadHydraTable(in, size, BagSize, 0, hydra.ibag, DecodeBag);
  else if (is(6))
    ReadHydraTable(in, size, ModSize, 1, hydra.imod, DecodeMod);
  else if (is(7))
    ReadHydraTable(in, size, GenSize, 0, hydra.igen, DecodeGen);
  else if (is(8) && container)
    ReadHydraTable(in, size, ShdrQPSize, 0, hydra.shdrQP, DecodeShdrQP);
  else if (is(8))
    ReadHydraTable(in, size, ShdrSize, 0, hydra.shdr, DecodeShdr);
  else
    return false;
  return true;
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
