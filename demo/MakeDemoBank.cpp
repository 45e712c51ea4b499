// Writes the bundled demo bank: a few synthesized waveforms with seamless loops, three instruments
// and four presets. Deterministic: the same bytes on every build.
#include "Sf2Builder.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

using namespace zelto::test;

namespace {

constexpr double Pi = 3.14159265358979323846;
constexpr uint32_t Rate = 44100;
constexpr uint32_t LoopPoints = 4410;  // exactly 44 periods of 440 Hz: the loop joins without a click

// One second of an additive tone at 440 Hz, harmonics weighted by `weight(h)`.
std::vector<int16_t> Additive(double (*weight)(int))
{
  std::vector<double> wave(Rate);
  double peak = 0;
  for (uint32_t i = 0; i < Rate; ++i) {
    double v = 0;
    for (int h = 1; h <= 24 && h * 440.0 < Rate / 2.0; ++h)
      v += weight(h) * std::sin(2 * Pi * 440.0 * h * i / Rate);
    wave[i] = v;
    peak = std::max(peak, std::fabs(v));
  }
  std::vector<int16_t> out(Rate);
  for (uint32_t i = 0; i < Rate; ++i)
    out[i] = static_cast<int16_t>(std::lround(wave[i] / peak * 24000));
  return out;
}

// A plucked string: a noise burst through a damped delay line (a fixed seed keeps it repeatable).
std::vector<int16_t> Pluck()
{
  const size_t period = 100;  // 441 Hz
  std::vector<double> line(period);
  uint32_t seed = 12345;
  for (double& v : line) {
    seed = seed * 1664525u + 1013904223u;
    v = (static_cast<double>(seed >> 8) / (1u << 24)) * 2 - 1;
  }
  std::vector<int16_t> out(Rate);
  for (size_t i = 0; i < out.size(); ++i) {
    const size_t k = i % period;
    const double v = line[k];
    line[k] = 0.996 * 0.5 * (v + line[(k + 1) % period]);
    out[i] = static_cast<int16_t>(std::lround(v * 20000));
  }
  return out;
}

TBSample LoopedSample(Sf2Builder& b, const char* name, const std::vector<int16_t>& points)
{
  TBSample s;
  s.Name = name;
  s.Start = b.AddPoints(points);
  s.End = s.Start + static_cast<uint32_t>(points.size());
  s.EndLoop = s.End - 8;
  s.StartLoop = s.EndLoop - LoopPoints;
  s.Key = 69;
  return s;
}

}  // namespace

int main(int argc, char** argv)
{
  if (argc != 2) {
    std::fprintf(stderr, "usage: make-demo-bank OUT.sf2\n");
    return 2;
  }
  Sf2Builder b;
  b.IfilMajor = 2;
  b.IfilMinor = 1;
  b.InfoTexts = {{"isng", "EMU8000"},
                 {"INAM", "Zelto Demo Bank"},
                 {"ICRD", "2026"},
                 {"IENG", "Zelto"},
                 {"ICOP", "Public domain"},
                 {"ICMT", "Synthesized waveforms made by the Zelto build."},
                 {"ISFT", "Zelto"}};

  b.Samples.push_back(LoopedSample(b, "Sine A4", Additive([](int h) { return h == 1 ? 1.0 : 0.0; })));
  b.Samples.push_back(LoopedSample(b, "Saw A4", Additive([](int h) { return 1.0 / h; })));
  b.Samples.push_back(LoopedSample(b, "Square A4", Additive([](int h) { return h % 2 ? 1.0 / h : 0.0; })));
  TBSample pluck;
  pluck.Name = "Pluck A4";
  const std::vector<int16_t> pluckPoints = Pluck();
  pluck.Start = b.AddPoints(pluckPoints);
  pluck.End = pluck.Start + static_cast<uint32_t>(pluckPoints.size());
  pluck.StartLoop = pluck.Start;
  pluck.EndLoop = pluck.End;
  pluck.Key = 69;
  pluck.Correction = -4;  // 441 Hz played as A4
  b.Samples.push_back(pluck);

  const uint16_t loop = 1;
  b.Instruments = {
      {"Sine Pad",
       {{{{34, static_cast<uint16_t>(-1200)}, {38, static_cast<uint16_t>(0)}, {54, loop}}, {}},  // global: slow attack
        {{{53, 0}}, {}}}},
      {"Saw Lead",
       {{{{43, Range(0, 71)}, {8, 9000}, {54, loop}, {53, 1}}, {}},
        {{{43, Range(72, 127)}, {54, loop}, {53, 2}}, {}}}},
      {"Pluck", {{{{38, static_cast<uint16_t>(-2400)}, {53, 3}}, {}}}},
  };
  b.Presets = {
      {"Sine Pad", 0, 0, {{{{41, 0}}, {}}}},
      {"Saw Lead", 1, 0, {{{{48, 30}}, {}}, {{{41, 1}}, {}}}},  // global layer: a little quieter
      {"Pluck", 2, 0, {{{{41, 2}}, {}}}},
      {"Pluck Kit", 0, 128, {{{{43, Range(35, 81)}, {41, 2}}, {}}}},
  };

  const std::vector<uint8_t> bytes = b.Build();
  FILE* f = std::fopen(argv[1], "wb");
  if (!f || std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size() || std::fclose(f) != 0) {
    std::perror(argv[1]);
    return 1;
  }
  return 0;
}
