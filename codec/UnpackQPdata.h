// The unpacker of the packed sample codec: WavPack's decoder reading blocks that carry the identifier
// "qp01", found by the codec's own header test, and the unpacking of a whole stream in memory.
#pragma once

#include "QPContext.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace zelto {

// Reader operations over a stream (WavPack's stream reader); id is the stream.
struct TQPReaderOps {
  int32_t (*ReadBytes)(void* id, void* data, int32_t bcount);
  int64_t (*GetPos)(void* id);
  int (*SetPosAbs)(void* id, int64_t pos);
  int (*SetPosRel)(void* id, int64_t delta, int mode);
  int (*PushBackByte)(void* id, int c);
  int64_t (*GetLength)(void* id);
  int (*CanSeek)(void* id);
  int32_t (*WriteBytes)(void* id, void* data, int32_t bcount);
};

// A stream over bytes in memory, read from the start.
struct TQPMemoryStream {
  std::span<const uint8_t> Bytes;
  size_t Pos = 0;
  int PushedBack = -1;
};
// The reader operations of a TQPMemoryStream.
const TQPReaderOps& QPMemoryReader();

// An unpacker reading the stream id (and the correction stream wvc_id, or nullptr). Blocks are looked
// for with the codec's header test; bytes that are no block are skipped, and a search that skips more
// than 1 MiB ends the stream, as does a block that does not begin where the one before it ended.
// nullptr, with the error text, when no block can be read. [ANY]
PQPContext QPOpenFileInputA(const TQPReaderOps& reader, void* id, void* wvc_id, std::string& error);

// Unpacks up to count points (count × channels values, interleaved) into buffer; returns the number of
// points delivered, 0 at the end of the stream. [ANY, one thread per context]
uint32_t QPUnpackSamples(TQPContext& ctx, int32_t* buffer, uint32_t count);

// Unpacks the packed stream and appends its points as 16-bit values to unpacked, at most maxPoints of
// them. Returns the total-samples value of the stream's first block, 0 when the stream cannot be opened
// (nothing is appended then). Damaged or truncated data gives fewer points. [ANY]
uint32_t DecompressQP(std::span<const uint8_t> packed, std::vector<int16_t>& unpacked,
                      size_t maxPoints = static_cast<size_t>(-1));

}  // namespace zelto
