// Add silence to a sample's working copy.
#include "Silence.h"

#include "DspTexts.h"
#include "UserInterface.h"

#include <algorithm>
#include <limits>
#include <new>

namespace zelto {

bool AddSilence(TSf2Riff& bank, RSampleData sample, TSampleWorkingCopy& copy, TSilencePlace place, uint32_t frames,
                TSilenceLoop loop)
{
  if (!sample || !copy.Header)
    return false;
  RSampleData0bj& h = *copy.Header;
  try {
    if (place == spLoopRegion) {
      // The document's frames and its stored loop: earlier working edits are replaced.
      const uint32_t start = sample->Startloop, end = sample->Endloop, count = sample->NumSamples;
      // The loop needs start ≥ 9, start < end and end < count - 8. The count > 7 test keeps count
      // - 8 from wrapping. For example, with 100 frames, end can be at most 91.
      if (!(start >= 9 && start < end && count > 7 && end < count - 8)) {
        UI().ShowMessage(mkError, dsptext::InvalidLoopRange);
        return false;
      }
      if (sample->Wave.empty() && !bank.GetRSampleDataWav(sample, nullptr))
        return false;
      // The copy is padded with zeros up to count when the cache is shorter. Only the frames from
      // start up to but not including end are zeroed.
      TWaveArr wave(sample->Wave.begin(), sample->Wave.begin() + std::min<size_t>(sample->Wave.size(), count));
      wave.resize(count, 0);
      std::fill(wave.begin() + start, wave.begin() + end, 0);
      copy.Wave = std::move(wave);
      copy.FramesAddedAtStart = 0;
      h.NumSamples = count;
      h.Startloop = start;
      h.Endloop = end;
      return true;
    }
    // Zero frames does nothing. The bound keeps old + frames within uint32_t.
    if (frames == 0 || frames > std::numeric_limits<uint32_t>::max() - h.NumSamples)
      return false;
    const TWaveArr* source = SourceFrames(bank, sample, copy);
    if (!source)
      return false;
    const uint32_t old = h.NumSamples;
    TWaveArr wave;
    wave.reserve(static_cast<size_t>(old) + frames);
    if (place == spBeginning)
      wave.assign(frames, 0);
    // The result is the same size at either place. For example, old = 100 and frames = 10 give
    // zeros 0..9 then the audio, or the audio then zeros 100..109.
    wave.insert(wave.end(), source->begin(), source->begin() + std::min<size_t>(source->size(), old));
    wave.resize(static_cast<size_t>(old) + (place == spBeginning ? frames : 0), 0);
    if (place == spEnd)
      wave.resize(wave.size() + frames, 0);
    copy.Wave = std::move(wave);
    h.NumSamples = old + frames;
    if (place == spBeginning) {
      // This count adds up over repeated additions at the beginning; clearing the loop region
      // resets it to 0.
      copy.FramesAddedAtStart += frames;
      // With 10 added frames, the loop becomes 0..9. Moving towards the end shifts it by 10, so it
      // stays on the same audio. Not moving leaves the indices unchanged, so they now point 10
      // frames earlier in the audio.
      if (loop == slToSilence) {
        h.Startloop = 0;
        h.Endloop = frames - 1;
      } else if (loop == slTowardsEnd) {
        h.Startloop += frames;
        h.Endloop += frames;
      }
    } else if (loop == slToSilence) {
      // At the end the loop covers the new silence, for example 100..109.
      h.Startloop = old;
      h.Endloop = h.NumSamples - 1;
    }
    return true;
  } catch (const std::bad_alloc&) {
    UI().ShowMessage(mkError, dsptext::OutOfMemory);
    return false;
  }
}

}  // namespace zelto
