// A bank of one pure tone for tests that listen to pitch, level and timing.
#pragma once

#include "Sf2Builder.h"

#include <cmath>
#include <cstdint>
#include <vector>

namespace zelto::test {

// Sample 0: a sine of period 100 points (441 Hz at key 60 and 44100 Hz), 2000 points looped over
// whole periods; instrument 0 "Tone" plays it on every key. No presets: the caller adds them.
inline Sf2Builder LoopedSineBank()
{
  Sf2Builder b;
  std::vector<int16_t> sine(2000);
  for (size_t i = 0; i < sine.size(); ++i)
    sine[i] = static_cast<int16_t>(std::lround(12000 * std::sin(2 * M_PI * static_cast<double>(i) / 100)));
  TBSample s;
  s.Name = "Sine";
  s.Start = b.AddPoints(sine);
  s.End = s.Start + 2000;
  s.StartLoop = s.Start + 100;
  s.EndLoop = s.Start + 1900;
  b.Samples.push_back(s);
  b.Instruments.push_back({"Tone", {{{{43, Range(0, 127)}, {54, 1}, {53, 0}}, {}}}});
  return b;
}

}  // namespace zelto::test
