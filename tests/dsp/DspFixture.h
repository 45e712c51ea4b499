// Signals and small banks for the sample-processing tests.
#pragma once

#include "BankLoad.h"
#include "Sf2Builder.h"

#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

namespace zelto::test {

inline std::vector<int16_t> Sine(double frequency, double rate, size_t frames, double amplitude = 16000)
{
  std::vector<int16_t> x(frames);
  for (size_t i = 0; i < frames; ++i)
    x[i] = static_cast<int16_t>(std::lround(amplitude * std::sin(2 * std::numbers::pi * frequency * i / rate)));
  return x;
}

// Root-mean-square level of frames [from, to).
inline double Rms(const std::vector<int16_t>& x, size_t from, size_t to)
{
  double sum = 0;
  for (size_t i = from; i < to; ++i)
    sum += static_cast<double>(x[i]) * x[i];
  return std::sqrt(sum / static_cast<double>(to - from));
}

// A sample of a bank built in code: its points, rate, key and loop.
struct TSampleSpec {
  std::vector<int16_t> Points;
  uint32_t Rate = 44100;
  uint32_t LoopStart = 0, LoopEnd = 0;
  uint8_t Key = 60;
  uint16_t Type = 1;
  uint16_t Link = 0;
  std::string Name = "S";
};

// A bank with these samples; instruments and presets are the caller's (split generators name samples by index).
inline Sf2Builder BankOf(const std::vector<TSampleSpec>& specs)
{
  Sf2Builder b;
  for (const TSampleSpec& s : specs) {
    TBSample t;
    t.Name = s.Name;
    t.Start = b.AddPoints(s.Points);
    t.End = t.Start + static_cast<uint32_t>(s.Points.size());
    t.StartLoop = t.Start + s.LoopStart;
    t.EndLoop = t.Start + s.LoopEnd;
    t.Rate = s.Rate;
    t.Key = s.Key;
    t.Type = s.Type;
    t.Link = s.Link;
    b.Samples.push_back(t);
  }
  return b;
}

}  // namespace zelto::test
