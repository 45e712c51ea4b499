// Sample data access: the cache, the sample's own audio or temporary file, or the bank file.
#include "SampleData.h"

#include "ChunkStream.h"
#include "Sf2Riff.h"
#include "UserInterface.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <filesystem>

namespace zelto {

static_assert(std::endian::native == std::endian::little, "sample points are read as little-endian int16");

namespace {

// Reads the float with memcpy, so p needs no alignment, then clamps it to -1..1 and scales by
// 32767. For example, 0.5 gives 16383.5, which nearbyint in the default rounding mode takes to
// 16384, and -1.0 gives -32767.
int16_t FromFloat(const uint8_t* p)
{
  float x;
  std::memcpy(&x, p, 4);
  if (std::isnan(x))
    return 0;  // a value that cannot be converted
  x = std::clamp(x, -1.0f, 1.0f);
  return static_cast<int16_t>(std::nearbyint(static_cast<double>(x) * 32767.0));  // halves to even
}

// Spreads 0..255 over the whole int16 range: 0 gives -32768, 128 gives 128 and 255 gives 32767.
int16_t FromUnsigned8(uint8_t u)
{
  return static_cast<int16_t>(u * 257 - 32768);
}

// Keeps the two upper bytes of a little-endian 24-bit value and drops p[0], so bytes 12 34 56 give
// 0x5634.
int16_t Upper16Of24(const uint8_t* p)
{
  return static_cast<int16_t>(p[1] | (p[2] << 8));
}

const char* FileNotFound = "File not found: ";
const char* BadSamplesSize = "Bad samples size: ";

}  // namespace

bool ConvertFramesTo16(const uint8_t* frames, size_t count, uint16_t smplSize, uint16_t format, bool stereo,
                       int16_t* out)
{
  const unsigned width = stereo ? smplSize / 2u : smplSize;  // bytes of one channel
  // A stereo frame must split into two equal halves, so a zero size or an odd stereo size is
  // refused before any point is written.
  if (smplSize == 0 || (stereo && smplSize % 2 != 0))
    return false;
  for (size_t i = 0; i < count; ++i) {
    const uint8_t* f = frames + i * smplSize;
    switch (width) {
    case 1: out[i] = FromUnsigned8(f[0]); break;
    case 2: out[i] = static_cast<int16_t>(GetLE16(f)); break;
    case 3: out[i] = Upper16Of24(f); break;
    // For 4-byte channels, format 3 is read as float; any other format takes bytes 2 and 3, the
    // upper half of a 32-bit integer.
    case 4: out[i] = format == 3 ? FromFloat(f) : static_cast<int16_t>(GetLE16(f + 2)); break;
    default: return false;
    }
  }
  return true;
}

bool TSf2Riff::GetRSampleDataWav(RSampleData SD, int16_t* buffer)
{
  if (!SD || IsQPFile)
    return false;
  // The cache answers when it holds points or when there is nothing to read (no points and no
  // separate file). A caller's buffer gets the cached points, zero-filled past the cache's end.
  if (!SD->Wave.empty() || (SD->NumSamples == 0 && !SD->sampleFile)) {
    if (buffer && SD->NumSamples > 0) {
      const size_t n = std::min<size_t>(SD->Wave.size(), SD->NumSamples);
      std::memcpy(buffer, SD->Wave.data(), n * sizeof(int16_t));
      std::fill(buffer + n, buffer + SD->NumSamples, 0);
    }
    return !SD->Wave.empty() || buffer != nullptr;
  }
  if (!HasSample(SD) || FileType == ftFailed)
    return false;
  TBusyCursor busy;
  const size_t points = SD->NumSamples;
  int16_t* target = buffer;
  TWaveArr wave;
  // With a caller's buffer the points go straight into it and the cache is left alone. Otherwise a
  // zeroed local array is allocated, and a failed allocation ends the call with false.
  auto prepare = [&]() -> bool {
    if (buffer)
      return true;
    try {
      wave.assign(points, 0);
    } catch (const std::bad_alloc&) {
      return false;
    }
    target = wave.data();
    return true;
  };

  if (SD->sampleFile) {
    const TsampleFile& file = *SD->sampleFile;
    if (file.sFilename.empty())
      return false;  // its file was found not to be its own when the bank was read (and said so)
    // Frames in the bank's own file (a DLS wave that needs converting) are read through its stream.
    const bool ownFile = FS && file.sFilename == FileName;
    std::error_code ec;
    if (!ownFile && !std::filesystem::exists(file.sFilename, ec)) {
      UI().ShowMessage(mkError, FileNotFound + file.sFilename);
      return false;
    }
    if (points == 0) {
      UI().ShowMessage(mkError, BadSamplesSize + file.sFilename);
      return false;
    }
    std::unique_ptr<TFileByteSource> opened = ownFile ? nullptr : TFileByteSource::Open(file.sFilename);
    TByteSource* source = ownFile ? FS.get() : opened.get();
    if (!source || !prepare())
      return false;
    const uint16_t frameSize = file.sFormat == 0 ? 2 : file.SmplSize;
    // Zero-filled and padded, so a short read leaves the missing points silent.
    std::vector<uint8_t> frames(points * frameSize + 8, 0);  // missing bytes at the end read as silence
    source->ReadAt(static_cast<uint64_t>(std::max<int64_t>(file.FPos, 0)), frames.data(), points * frameSize);
    if (!ConvertFramesTo16(frames.data(), points, frameSize, file.sFormat, file.sFormat != 0 && file.IsStereo,
                           target))
      std::fill(target, target + points, 0);
  } else if (FS) {
    if (!prepare())
      return false;
    const size_t got = FS->ReadAt(SD->FileOfs, target, points * sizeof(int16_t));
    std::memset(reinterpret_cast<uint8_t*>(target) + got, 0, points * sizeof(int16_t) - got);
    if (!buffer) {
      SD->WaveX.clear();
      // Low bytes are read only for the cache and only when the bank has a 24-bit block. WaveX is
      // cleared first, so an older set never stays beside new points.
      if (SampleFPos24 > 0) {
        std::vector<uint8_t> low(points, 0);
        if (ReadLowBytes(SD, low.data()))
          SD->WaveX = std::move(low);
      }
    }
  } else {
    return false;
  }
  if (!buffer) {
    SD->Wave = std::move(wave);
    SD->wChanged = false;
  }
  return true;
}

bool TSf2Riff::ReadLowBytes(RSampleData SD, uint8_t* dest)
{
  if (!SD || !FS || SampleFPos24 <= 0 || SD->sampleFile || SD->FileOfs < SampleFPos)
    return false;
  // The low-byte block holds one byte per point, starting SampleFPos24 bytes past SampleFPos.
  // FileOfs - SampleFPos counts 16-bit bytes, so halving it gives the point index: FileOfs =
  // SampleFPos + 200 reads from SampleFPos + SampleFPos24 + 100.
  const uint64_t pos = static_cast<uint64_t>(SampleFPos) + static_cast<uint64_t>(SampleFPos24) +
                       (SD->FileOfs - SampleFPos) / 2;
  const size_t got = FS->ReadAt(pos, dest, SD->NumSamples);
  std::memset(dest + got, 0, SD->NumSamples - got);
  return true;
}

}  // namespace zelto
