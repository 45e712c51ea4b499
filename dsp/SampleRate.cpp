// Change sample rate: each sample resampled by the ratio of the new rate to its own.
#include "SampleRate.h"

#include "DspTexts.h"
#include "ResampleSample.h"
#include "UserInterface.h"

#include <cmath>
#include <string>

namespace zelto {
namespace {

// One sample to the target rate; false when it needed changing and could not be.
bool ConvertOne(TSf2Riff& bank, RSampleData sample, uint32_t target, bool& changed)
{
  changed = false;
  if (!sample || sample->SampleRate == target)
    return true;
  if (sample->SampleRate == 0 || sample->IsRomSample() || sample->NumSamples == 0)
    return false;
  const double g = static_cast<double>(target) / sample->SampleRate;
  const double length = std::round(sample->NumSamples * g) + 5;
  if (length > static_cast<double>(MaxResampledFrames) || !ResampleSampleFrames(bank, sample, g, static_cast<size_t>(length)))
    return false;
  sample->SampleRate = target;
  changed = true;
  return true;
}

}  // namespace

bool ChangeSampleRate(TSf2Riff& bank, RSampleData sample, uint32_t target)
{
  if (!sample || target == 0)
    return false;
  bool changed = false;
  const bool done = ConvertOne(bank, sample, target, changed);
  RSampleData partner = sample->SampleLink;
  if (partner && partner != sample && bank.HasSample(partner))
    ConvertOne(bank, partner, target, changed);
  return done;
}

int ChangeAllSampleRates(TSf2Riff& bank, uint32_t target)
{
  if (target == 0)
    return 0;
  const auto total = static_cast<int64_t>(bank.AllSamples.size());
  int count = 0;
  bool aborted = false;
  UI().ProgressBegin(dsptext::ChangingSampleRate, total);
  for (int64_t i = 0; i < total; ++i) {
    UI().ProgressLabel(std::to_string(i + 1) + " of " + std::to_string(total) + " samples", 0);
    if (!UI().ProgressStep(i)) {
      aborted = true;
      break;
    }
    bool changed = false;
    RSampleData sample = bank.AllSamples[static_cast<size_t>(i)].get();
    ConvertOne(bank, sample, target, changed);
    count += changed ? 1 : 0;
    // The partner goes with it, so that an abort never leaves a pair at two rates (visiting the
    // partner later finds nothing to do).
    RSampleData partner = sample ? sample->SampleLink : nullptr;
    if (changed && partner && partner != sample && bank.HasSample(partner)) {
      ConvertOne(bank, partner, target, changed);
      count += changed ? 1 : 0;
    }
  }
  if (!aborted)
    UI().ProgressStep(total);
  UI().ProgressEnd();
  return aborted ? -1 : count;
}

}  // namespace zelto
