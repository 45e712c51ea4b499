// Writes small SoundFont 2 seed inputs for the reader's fuzz target.
#include "Sf2Builder.h"

#include <cstdio>
#include <string>

using namespace zelto::test;

namespace {

void Write(const std::string& folder, const std::string& name, const Sf2Builder& b)
{
  const auto bytes = b.Build();
  const std::string path = folder + "/" + name;
  if (FILE* f = std::fopen(path.c_str(), "wb")) {
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  }
}

}  // namespace

int main(int argc, char** argv)
{
  if (argc != 2)
    return 2;
  const std::string folder = argv[1];
  Sf2Builder b;
  TBSample s;
  s.Name = "Seed";
  s.Start = b.AddPoints(std::vector<int16_t>(16, 100));
  s.End = s.Start + 16;
  s.StartLoop = s.Start + 2;
  s.EndLoop = s.Start + 14;
  b.Samples = {s, s};
  b.Samples[1].Type = 4;
  b.Samples[0].Type = 2;
  b.Samples[0].Link = 1;
  b.Instruments = {{"I", {{{{17, 10}, {34, 0xE0E0}}, {{0x0502, 48, 960}}}, {{{43, Range(0, 60)}, {44, Range(1, 99)}, {53, 0}}, {{0x0081, 6, 50, 0x0002}}}}}};
  b.Presets = {{"P", 1, 0, {{{{48, 10}}, {{0x0081, 6, 5}}}, {{{43, Range(0, 127)}, {41, 0}}, {}}}}, {"D", 0, 128, {{{{41, 0}}, {}}}}};
  b.WriteIver = true;
  b.IverMajor = 2;
  b.IverMinor = 8;
  Write(folder, "basic.sf2", b);
  b.IfilMinor = 4;
  b.Sm24 = std::vector<uint8_t>(b.Points.size(), 1);
  Write(folder, "sm24.sf2", b);
  b.Sm24.reset();
  Write(folder, "no-sm24.sf2", b);
  b.Presets.clear();
  b.Instruments.clear();
  Write(folder, "samples-only.sf2", b);
  return 0;
}
