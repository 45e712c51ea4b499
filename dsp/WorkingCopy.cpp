// Working copies of samples and their way into the document.
#include "WorkingCopy.h"

#include "SplitOffsets.h"

#include <algorithm>

namespace zelto {

// The copy starts with the header only: Wave is empty, so HoldsFrames is false and tools read the
// document's frames until one fills Wave with exactly Header->NumSamples frames.
TSampleWorkingCopy MakeWorkingCopy(const RSampleData0bj& sample)
{
  TSampleWorkingCopy copy;
  copy.Header = sample.CopyHeader();
  return copy;
}

// Working frames come first; otherwise null and ROM samples give nullptr, and an empty in-memory
// Wave is read before use, with nullptr returned if it is still empty.
const TWaveArr* SourceFrames(TSf2Riff& bank, RSampleData sample, const TSampleWorkingCopy& copy)
{
  if (copy.HoldsFrames())
    return &copy.Wave;
  if (!sample || sample->IsRomSample())
    return nullptr;
  if (sample->Wave.empty() && !bank.GetRSampleDataWav(sample, nullptr))
    return nullptr;
  return sample->Wave.empty() ? nullptr : &sample->Wave;
}

bool CommitWorkingCopy(TSf2Riff& bank, RSampleData sample, TSampleWorkingCopy& copy)
{
  if (!sample || !copy.Header)
    return false;
  const RSampleData0bj& h = *copy.Header;
  // Taken before the header fields change, so MoveSplitOffsets gets both the old and the new
  // points.
  const TSamplePoints before = PointsOf(*sample);
  if (copy.HoldsFrames()) {
    sample->Wave = copy.Wave;
    sample->WaveX.clear();
    sample->wChanged = true;
  } else if (h.NumSamples != sample->NumSamples) {
    // Only the frame count changed (trimmed): the document's frames are cut to it.
    if (h.NumSamples > sample->NumSamples)
      return false;
    // Without working frames only a shrink is possible, and the document's frames must be in
    // memory before they are cut.
    if (sample->Wave.empty() && !bank.GetRSampleDataWav(sample, nullptr))
      return false;
    sample->Wave.resize(h.NumSamples);
    if (sample->WaveX.size() > h.NumSamples)
      sample->WaveX.resize(h.NumSamples);
    sample->wChanged = true;
  }
  sample->NumSamples = h.NumSamples;
  // Loop points are clamped to the new count: with 1000 frames, an Endloop of 1200 becomes 1000.
  sample->Startloop = std::min(h.Startloop, h.NumSamples);
  sample->Endloop = std::min(h.Endloop, h.NumSamples);
  sample->OriginalKey = h.OriginalKey;
  sample->Correction = h.Correction;
  sample->Changed = true;
  bank.FChanged = true;
  if (copy.FramesAddedAtStart > 0) {
    const int64_t n = copy.FramesAddedAtStart;
    MoveSplitOffsets(bank, sample, before, PointsOf(*sample), okStart, [n](int64_t address) { return address + n; });
  } else if (copy.FramesAddedAtStart < 0) {
    // Audio before the cut is gone: addresses there now point at the first frame.
    const int64_t n = -copy.FramesAddedAtStart;
    // Example: with 50 frames cut, an address of 80 becomes 30 and one of 30 becomes 0.
    MoveSplitOffsets(bank, sample, before, PointsOf(*sample), okAll,
                     [n](int64_t address) { return std::max<int64_t>(address - n, 0); });
  }
  // Reset so that a later commit of the same copy does not move the offsets again.
  copy.FramesAddedAtStart = 0;
  return true;
}

}  // namespace zelto
