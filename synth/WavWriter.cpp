// 16-bit stereo WAV files.
#include "WavWriter.h"

#include "ByteOrder.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <limits>

namespace zelto {

// Builds the standard 44-byte layout. The RIFF size at offset 4 is dataSize + 36 because it counts
// everything after its own 8 bytes: 4 for "WAVE", 24 for the fmt chunk and 8 for the data chunk
// header.
std::array<uint8_t, 44> WavHeader16Stereo(uint32_t rate, uint32_t dataSize)
{
  std::array<uint8_t, 44> h{};
  std::memcpy(h.data(), "RIFF", 4);
  StoreLE32(h.data() + 4, dataSize + 36);
  std::memcpy(h.data() + 8, "WAVE", 4);
  std::memcpy(h.data() + 12, "fmt ", 4);
  StoreLE32(h.data() + 16, 16);
  StoreLE16(h.data() + 20, 1);  // PCM
  StoreLE16(h.data() + 22, 2);
  StoreLE32(h.data() + 24, rate);
  // Byte rate is rate × 2 channels × 2 bytes; for example, 44100 gives 176400.
  StoreLE32(h.data() + 28, rate * 4);
  StoreLE16(h.data() + 32, 4);
  StoreLE16(h.data() + 34, 16);
  std::memcpy(h.data() + 36, "data", 4);
  StoreLE32(h.data() + 40, dataSize);
  return h;
}

bool TWavFileWriter::Open(const std::string& fileName)
{
  // A second Open on the same writer is refused. The header goes out with zero sizes, which Finish
  // patches at offsets 4 and 40.
  if (FOpen || !FFile.Create(fileName))
    return false;
  FOpen = true;
  const auto header = WavHeader16Stereo(FRate, 0);
  FFile.Out().Write(header.data(), header.size());
  return true;
}

bool TWavFileWriter::Write(const int16_t* interleaved, size_t frames)
{
  if (!FOpen || FFailed)
    return false;
  // The RIFF size FDataSize + 36 + 4 × frames must fit in 32 bits. Dividing instead of multiplying
  // keeps frames × 4 from overflowing. With FDataSize 0, up to 1073741814 frames pass. A failure
  // here is sticky.
  if (frames > (std::numeric_limits<uint32_t>::max() - 36 - FDataSize) / 4) {
    FFailed = true;  // beyond what a WAV file can describe
    return false;
  }
  uint8_t buffer[4096];
  // done counts samples (two per frame), converted in slices of 2048 samples, which fill the
  // 4096-byte buffer.
  for (size_t done = 0; done < 2 * frames;) {
    const size_t n = std::min(2 * frames - done, sizeof buffer / 2);
    for (size_t i = 0; i < n; ++i)
      StoreLE16(buffer + 2 * i, static_cast<uint16_t>(interleaved[done + i]));
    FFile.Out().Write(buffer, 2 * n);
    done += n;
  }
  FDataSize += static_cast<uint32_t>(frames * 4);
  FFailed = FFile.Out().Failed();
  return !FFailed;
}

bool TWavFileWriter::Finish()
{
  if (!FOpen)
    return false;
  FFile.Out().PatchU32(4, FDataSize + 36);
  FFile.Out().PatchU32(40, FDataSize);
  // A failed Write still leads here, and the new file is then discarded rather than put in place.
  if (!FFailed && FFile.PutInPlace())
    return true;
  FFile.Discard();
  return false;
}

bool WriteWav16Stereo(const std::string& fileName, const int16_t* interleaved, size_t frames, uint32_t rate)
{
  TWavFileWriter out(rate);
  return out.Open(fileName) && out.Write(interleaved, frames) && out.Finish();
}

bool ReadWav16Stereo(const std::string& fileName, std::vector<int16_t>& interleaved, uint32_t& rate)
{
  interleaved.clear();
  std::ifstream in(fileName, std::ios::binary);
  // A missing file yields an empty vector, which the size check below rejects.
  std::vector<uint8_t> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(b.data() + 8, "WAVE", 4) != 0)
    return false;
  bool haveFormat = false;
  size_t pos = 12;
  while (pos + 8 <= b.size()) {
    const uint32_t size = LoadLE32(b.data() + pos + 4);
    const size_t body = pos + 8;
    // The check is written against the remaining bytes, so body + size cannot overflow.
    if (size > b.size() - body)
      return false;
    // Format tag 1 (PCM), 2 channels and 16 bits are required. A fmt chunk shorter than 16 bytes
    // is skipped like any unknown chunk.
    if (std::memcmp(b.data() + pos, "fmt ", 4) == 0 && size >= 16) {
      if (LoadLE16(b.data() + body) != 1 || LoadLE16(b.data() + body + 2) != 2 || LoadLE16(b.data() + body + 14) != 16)
        return false;
      rate = LoadLE32(b.data() + body + 4);
      haveFormat = true;
    } else if (std::memcmp(b.data() + pos, "data", 4) == 0 && haveFormat) {
      // Only whole frames are kept: a size of 10 gives 2 frames, or 4 samples, and the trailing 2
      // bytes are dropped.
      interleaved.resize(size / 4 * 2);
      for (size_t i = 0; i < interleaved.size(); ++i)
        interleaved[i] = static_cast<int16_t>(LoadLE16(b.data() + body + 2 * i));
      return true;
    }
    // Chunk bodies are padded to an even length.
    pos = body + size + (size & 1);
  }
  return false;
}

}  // namespace zelto
