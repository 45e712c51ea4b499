// A bank with one thing for each cleaning step of a compressed save to do: a duplicate sample, a
// stereo pair whose links point elsewhere, a sample at 22050 Hz, and an instrument and a sample
// that no preset uses.
#pragma once

#include "Sf2Builder.h"

#include <cmath>
#include <cstdint>
#include <vector>

namespace zelto::test {

inline std::vector<int16_t> ToneWithOvertone(size_t n, double period, double level)
{
  std::vector<int16_t> points(n);
  for (size_t i = 0; i < n; ++i) {
    const double t = 2 * M_PI * static_cast<double>(i) / period;
    points[i] = static_cast<int16_t>(std::lround(level * (std::sin(t) + 0.3 * std::sin(3 * t))));
  }
  return points;
}

// Samples: 0 "ToneA", 1 "ToneB" (the same points and header as ToneA), 2 "PadL" and 3 "PadR" (left
// and right, each linked to the wrong sample), 4 "Low22k" (22050 Hz), 5 "Spare" (used only by the
// instrument "Orphan", which no preset uses). Presets "Keys" 0:0, "Pad" 0:1, "Low" 0:2.
inline Sf2Builder CleaningBank()
{
  Sf2Builder b;
  auto add = [&b](const char* name, const std::vector<int16_t>& points, uint32_t rate, uint16_t type, uint16_t link) {
    TBSample s;
    s.Name = name;
    s.Start = b.AddPoints(points);
    s.End = s.Start + static_cast<uint32_t>(points.size());
    s.StartLoop = s.Start + 400;
    s.EndLoop = s.Start + 3600;
    s.Rate = rate;
    s.Type = type;
    s.Link = link;
    b.Samples.push_back(s);
  };
  const std::vector<int16_t> tone = ToneWithOvertone(4000, 100, 9000);
  add("ToneA", tone, 44100, 1, 0);
  add("ToneB", tone, 44100, 1, 0);
  add("PadL", ToneWithOvertone(4000, 80, 7000), 44100, 4, 0);
  add("PadR", ToneWithOvertone(4000, 81, 7000), 44100, 2, 1);
  add("Low22k", ToneWithOvertone(4000, 50, 8000), 22050, 1, 0);
  add("Spare", ToneWithOvertone(4000, 120, 6000), 44100, 1, 0);
  b.Instruments.push_back({"Keys", {{{{43, Range(0, 59)}, {53, 0}}, {}}, {{{43, Range(60, 127)}, {53, 1}}, {}}}});
  b.Instruments.push_back({"Pad", {{{{17, static_cast<uint16_t>(-500)}, {53, 2}}, {}}, {{{17, 500}, {53, 3}}, {}}}});
  b.Instruments.push_back({"Low", {{{{53, 4}}, {}}}});
  b.Instruments.push_back({"Orphan", {{{{53, 5}}, {}}}});
  b.Presets.push_back({"Keys", 0, 0, {{{{41, 0}}, {}}}});
  b.Presets.push_back({"Pad", 1, 0, {{{{41, 1}}, {}}}});
  b.Presets.push_back({"Low", 2, 0, {{{{41, 2}}, {}}}});
  return b;
}

}  // namespace zelto::test
