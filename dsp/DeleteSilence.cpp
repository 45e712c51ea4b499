// Cutting leading silence from a working copy.
#include "DeleteSilence.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace zelto {

int64_t SilenceLimit(const RSampleData0bj& header)
{
  // A loop start of 0 counts as no loop start, so every frame may go.
  return header.Startloop > 0 ? header.Startloop : header.NumSamples;
}

int64_t FirstLoudFrame(const TWaveArr& frames, uint32_t count, int threshold)
{
  // Bounded by both the array and count, so a short array is never read past its end.
  const size_t end = std::min<size_t>(frames.size(), count);
  for (size_t i = 0; i < end; ++i)
    if (std::abs(static_cast<int>(frames[i])) > threshold)
      return static_cast<int64_t>(i);
  return -1;
}

std::string SilenceText(int64_t frames, bool partnerScanned)
{
  char text[64];
  std::snprintf(text, sizeof text, "%lld samples will be deleted.", static_cast<long long>(frames));
  std::string result = text;
  if (partnerScanned)
    result += "\nNOTE: Also the linked sample will be shortened!";
  return result;
}

bool CutLeadingFrames(TSf2Riff& bank, RSampleData sample, TSampleWorkingCopy& copy, int64_t n)
{
  // At least one frame must remain: n equal to the frame count is refused.
  if (!sample || !copy.Header || n <= 0 || n >= static_cast<int64_t>(copy.Header->NumSamples))
    return false;
  const TWaveArr* source = SourceFrames(bank, sample, copy);
  RSampleData0bj& h = *copy.Header;
  if (!source || source->size() < h.NumSamples)
    return false;
  // Keeps frames n .. NumSamples - 1; with 1000 frames and n = 200, 800 remain.
  TWaveArr wave(source->begin() + n, source->begin() + h.NumSamples);
  copy.Wave = std::move(wave);
  h.NumSamples -= static_cast<uint32_t>(n);
  // With n = 200, a loop point of 500 becomes 300 and one of 150 becomes 0.
  auto moved = [n](uint32_t point) { return point >= n ? static_cast<uint32_t>(point - n) : 0u; };
  h.Startloop = moved(h.Startloop);
  h.Endloop = moved(h.Endloop);
  h.wChanged = h.Changed = true;
  // Lowered by n so the count keeps track of the frames removed from the start.
  copy.FramesAddedAtStart -= n;
  return true;
}

}  // namespace zelto
