// The blocks of a packed sample stream: the 32-byte header, the test that accepts one, and the search
// for the next one in a run of bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace zelto {

constexpr size_t QPHeaderSize = 32;
// Our blocks begin with "qp01"; the WavPack library's own begin with "wvpk".
constexpr uint8_t QPBlockId[4] = {'q', 'p', '0', '1'};
constexpr uint8_t QPLibraryId[4] = {'w', 'v', 'p', 'k'};
// A search for a header gives up after skipping more than this many bytes.
constexpr size_t QPMaxSkip = 1 << 20;

// Header flags (WavPack's meaning).
constexpr uint32_t qfBytesStored = 0x3, qfMono = 0x4, qfHybrid = 0x8, qfJointStereo = 0x10, qfCrossDecorr = 0x20,
                   qfHybridShape = 0x40, qfFloatData = 0x80, qfHybridBitrate = 0x200, qfHybridBalance = 0x400,
                   qfInitialBlock = 0x800, qfFinalBlock = 0x1000, qfShiftMask = 0x1F << 13, qfMagLsb = 18,
                   qfMagMask = 0x1Fu << 18, qfSrateLsb = 23, qfSrateMask = 0xFu << 23, qfHasChecksum = 0x10000000;

// WavPack's table of standard rates; a rate not in it has index 15 and a rate sub-block.
constexpr uint32_t QPSampleRates[15] = {6000,  8000,  9600,  11025, 12000, 16000, 22050, 24000,
                                        32000, 44100, 48000, 64000, 88200, 96000, 192000};

struct TQPBlockHeader {
  uint8_t Id[4];
  uint32_t BlockSize;  // bytes after this field
  uint16_t Version;
  uint8_t TrackNo;
  uint8_t IndexNo;
  uint32_t TotalSamples;
  uint32_t BlockIndex;
  uint32_t BlockSamples;
  uint32_t Flags;
  uint32_t Crc;
};

// Decodes the 32 bytes at p (little-endian).
TQPBlockHeader ReadQPBlockHeader(const uint8_t* p);

// True when the 32 bytes at p are a header a reader accepts: the identifier given; block size even,
// at least 24 and below 0x100000; version 0x402..0x410; fewer than 0x30000 points in the block.
bool IsQPBlockHeader(const uint8_t* p, const uint8_t (&id)[4] = QPBlockId);

// The position of the first accepted header at or after from. A candidate that fails moves the search
// to the next 'q' after its start; npos when the bytes run out or more than QPMaxSkip bytes were skipped.
size_t FindQPBlockHeader(std::span<const uint8_t> bytes, size_t from = 0);

// One block of a stream: where its header starts and what it says.
struct TQPBlockPos {
  size_t Offset;
  TQPBlockHeader Header;
};

// The blocks of a stream, found one after the other as a reader finds them; a block cut off by the end
// of the bytes ends the list.
std::vector<TQPBlockPos> ListQPBlocks(std::span<const uint8_t> bytes);

// The sample-rate index of a rate: its position in QPSampleRates, or 15.
uint32_t QPSampleRateIndex(uint32_t rate);

}  // namespace zelto
