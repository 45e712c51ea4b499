// Block headers of packed sample streams.
#include "QPBlocks.h"

#include <algorithm>
#include <cstring>

namespace zelto {
namespace {

uint32_t Le32(const uint8_t* p)
{
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
         (static_cast<uint32_t>(p[3]) << 24);
}

}  // namespace

TQPBlockHeader ReadQPBlockHeader(const uint8_t* p)
{
  TQPBlockHeader h{};
  std::memcpy(h.Id, p, 4);
  h.BlockSize = Le32(p + 4);
  h.Version = static_cast<uint16_t>(p[8] | (p[9] << 8));
  h.TrackNo = p[10];
  h.IndexNo = p[11];
  h.TotalSamples = Le32(p + 12);
  h.BlockIndex = Le32(p + 16);
  h.BlockSamples = Le32(p + 20);
  h.Flags = Le32(p + 24);
  h.Crc = Le32(p + 28);
  return h;
}

bool IsQPBlockHeader(const uint8_t* p, const uint8_t (&id)[4])
{
  if (std::memcmp(p, id, 4) != 0)
    return false;
  const uint32_t size = Le32(p + 4);
  const uint32_t blockSamples = Le32(p + 20);
  return size % 2 == 0 && size >= 24 && size < 0x100000 && p[9] == 4 && p[8] >= 2 && p[8] <= 0x10 &&
         blockSamples < 0x30000;
}

size_t FindQPBlockHeader(std::span<const uint8_t> bytes, size_t from)
{
  size_t pos = from;
  while (pos <= bytes.size() && bytes.size() - pos >= QPHeaderSize) {
    if (IsQPBlockHeader(bytes.data() + pos))
      return pos;
    const auto next = std::find(bytes.begin() + static_cast<std::ptrdiff_t>(pos) + 1, bytes.end(), QPBlockId[0]);
    pos = static_cast<size_t>(next - bytes.begin());
    if (pos - from > QPMaxSkip)
      break;
  }
  return static_cast<size_t>(-1);
}

std::vector<TQPBlockPos> ListQPBlocks(std::span<const uint8_t> bytes)
{
  std::vector<TQPBlockPos> blocks;
  size_t pos = 0;
  for (;;) {
    pos = FindQPBlockHeader(bytes, pos);
    if (pos == static_cast<size_t>(-1))
      break;
    const TQPBlockHeader h = ReadQPBlockHeader(bytes.data() + pos);
    const size_t total = static_cast<size_t>(h.BlockSize) + 8;
    if (bytes.size() - pos < total)
      break;
    blocks.push_back({pos, h});
    pos += total;
  }
  return blocks;
}

uint32_t QPSampleRateIndex(uint32_t rate)
{
  for (uint32_t i = 0; i < 15; ++i)
    if (QPSampleRates[i] == rate)
      return i;
  return 15;
}

}  // namespace zelto
