// Fuzz target: a WAV file read for import from arbitrary bytes, then every channel's frames converted
// as the sample reader converts them.
#include "FuzzSupport.h"
#include "SampleData.h"
#include "WavImport.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  using namespace zelto;
  fuzz::SilenceUserInterface();
  TMemoryByteSource source(data, size);
  TWavInfo info;
  std::string reason;
  if (!ReadWavInfo(source, info, reason)) {
    if (reason.empty())
      std::abort();  // every refusal has its reason
    return 0;
  }
  const uint16_t frame = info.FrameSize();
  if (frame == 0 || info.NumFrames == 0 || info.DataPos + static_cast<uint64_t>(info.NumFrames) * frame > size)
    std::abort();  // frames that would be read from outside the file
  if (info.HasLoop && (info.LoopStart > info.LoopEnd || info.LoopEnd >= info.NumFrames))
    std::abort();  // a loop that does not fit the points
  if (static_cast<uint64_t>(info.NumFrames) * info.Channels * 2 >= (1ull << 32) || info.SampleRate == 0)
    std::abort();  // points a bank cannot save, or a rate that plays nothing
  if ((info.FormatTag != 1 && info.FormatTag != 3) || info.BitsPerSample % 8 != 0)
    std::abort();  // a format the sample's record cannot name
  // Each channel as its sample reads it: from its first byte, whole frames, missing bytes as zeros.
  const size_t frames = std::min<size_t>(info.NumFrames, 1 << 16);
  std::vector<uint8_t> bytes(frames * frame);
  std::vector<int16_t> points(frames);
  for (unsigned channel = 0; channel < info.Channels; ++channel) {
    std::fill(bytes.begin(), bytes.end(), 0);
    source.ReadAt(info.DataPos + channel * (info.BitsPerSample / 8u), bytes.data(), bytes.size());
    if (!ConvertFramesTo16(bytes.data(), frames, frame, info.FormatTag, info.Channels == 2, points.data()))
      std::abort();  // a format taken that the sample reader cannot convert
  }
  return 0;
}
