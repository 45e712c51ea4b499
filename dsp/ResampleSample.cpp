// Resampling one sample of a bank in place.
#include "ResampleSample.h"

#include "DspTexts.h"
#include "Resampler.h"
#include "SplitOffsets.h"
#include "UserInterface.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace zelto {

bool ResampleSampleFrames(TSf2Riff& bank, RSampleData sample, double g, size_t maxFrames)
{
  // The test !(g > 0) also turns away a NaN factor.
  if (!sample || sample->IsRomSample() || sample->NumSamples == 0 || !(g > 0))
    return false;
  try {
    // An empty cache is first filled from the bank; if that read fails, nothing has been touched.
    if (sample->Wave.empty() && !bank.GetRSampleDataWav(sample, nullptr))
      return false;
    const size_t frames = std::min<size_t>(sample->Wave.size(), sample->NumSamples);
    TWaveArr resampled = ResampleBandLimited(sample->Wave.data(), frames, g, maxFrames);
    if (resampled.empty())
      return false;
    // The old points are taken before the header changes, so that the split offsets can be mapped
    // from old positions to new ones.
    const TSamplePoints before = PointsOf(*sample);
    const auto count = static_cast<uint32_t>(resampled.size());
    // A loop point is multiplied by g, rounded and capped at the new count. For example, Endloop
    // 1000 at g = 0.5 becomes 500.
    auto scaled = [&](uint32_t point) {
      return static_cast<uint32_t>(std::min<double>(std::round(point * g), count));
    };
    sample->Startloop = scaled(sample->Startloop);
    sample->Endloop = scaled(sample->Endloop);
    sample->NumSamples = count;
    sample->Wave = std::move(resampled);
    // The extra data of the old frames is dropped, because it no longer matches the new ones.
    sample->WaveX.clear();
    sample->wChanged = true;
    sample->Changed = true;
    bank.FChanged = true;
    ScaleSplitOffsets(bank, sample, before, PointsOf(*sample), g);
    return true;
  } catch (const std::bad_alloc&) {
    UI().ShowMessage(mkError, dsptext::OutOfMemory);
    return false;
  }
}

}  // namespace zelto
