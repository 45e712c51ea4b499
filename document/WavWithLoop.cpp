// The file: a RIFF header, "fmt ", "cue " with the two loop points, and "data".
#include "WavWithLoop.h"

#include "FileWriter.h"

#include <limits>

namespace zelto {
namespace {

// The bytes before the first frame: 12 for "RIFF", its size and "WAVE", 24 for the "fmt " chunk
// with its 16-byte body, 60 for the "cue " chunk with its 52-byte body, and 8 for the "data"
// header.
constexpr uint32_t HeaderBytes = 104;  // everything before the frames
// A 4-byte point count plus two cue points of 24 bytes each (20 zero bytes and the offset).
constexpr uint32_t CueChunkBytes = 52;

void WriteCuePoint(TFileWriter& out, uint32_t offset)
{
  out.WriteZeros(20);  // identifier, position, chunk name, chunk start, block start
  out.WriteU32(offset);
}

}  // namespace

bool WriteWavWithLoop(const std::string& fileName, const int16_t* left, const int16_t* right, size_t frames,
                      uint32_t rate, uint32_t loopStart, uint32_t loopEnd, std::string* reason)
{
  const uint16_t channels = right ? 2 : 1;
  // Both the data size and the RIFF size must fit 32 bits, at 2 bytes per channel per frame; for
  // stereo that allows at most (4294967295 - 104) / 4 frames.
  if (frames > (std::numeric_limits<uint32_t>::max() - HeaderBytes) / (2u * channels)) {
    if (reason)
      *reason = "too many points for a WAV file";
    return false;
  }
  const auto dataBytes = static_cast<uint32_t>(frames * 2 * channels);
  TFileBeside file;
  if (file.Create(fileName)) {
    TFileWriter& out = file.Out();
    out.WriteId("RIFF");
    // The RIFF size counts everything after its own id and size field, hence the 8 fewer.
    out.WriteU32(dataBytes + HeaderBytes - 8);
    out.WriteId("WAVE");
    out.WriteId("fmt ");
    out.WriteU32(16);
    out.WriteU16(1);
    out.WriteU16(channels);
    out.WriteU32(rate);
    out.WriteU32(rate * 2u * channels);
    out.WriteU16(static_cast<uint16_t>(2 * channels));
    out.WriteU16(16);
    out.WriteId("cue ");
    out.WriteU32(CueChunkBytes);
    out.WriteU32(2);
    WriteCuePoint(out, loopStart);
    WriteCuePoint(out, loopEnd);
    out.WriteId("data");
    out.WriteU32(dataBytes);
    for (size_t i = 0; i < frames; ++i) {
      // The cast keeps the two's-complement bits of each 16-bit point; left and right points
      // alternate frame by frame.
      out.WriteU16(static_cast<uint16_t>(left[i]));
      if (right)
        out.WriteU16(static_cast<uint16_t>(right[i]));
    }
    if (file.PutInPlace())
      return true;
  }
  // Reached both when the file cannot be created and when it cannot be put in place.
  if (reason)
    *reason = file.Reason();
  return false;
}

}  // namespace zelto
