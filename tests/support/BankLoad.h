// Loading banks built in code, from memory.
#pragma once

#include "Sf2Builder.h"
#include "Sf2Riff.h"

#include <memory>
#include <string>
#include <vector>

namespace zelto::test {

inline std::unique_ptr<TSf2Riff> LoadBytes(const std::vector<uint8_t>& bytes, const std::string& name = "test.sf2",
                                           bool romAlarm = true)
{
  return std::make_unique<TSf2Riff>(name, std::make_unique<TMemoryByteSource>(bytes), romAlarm);
}

inline std::unique_ptr<TSf2Riff> Load(const Sf2Builder& b, bool romAlarm = true)
{
  return LoadBytes(b.Build(), "test.sf2", romAlarm);
}

// A small valid bank: one sample of 100 points, one instrument with a global split, one preset.
inline Sf2Builder SmallBank()
{
  Sf2Builder b;
  TBSample s;
  s.Name = "Tone";
  s.Start = b.AddPoints(std::vector<int16_t>(100, 1000));
  s.End = s.Start + 100;
  s.StartLoop = s.Start + 10;
  s.EndLoop = s.Start + 90;
  b.Samples.push_back(s);
  b.Instruments.push_back({"Inst", {{{{17, 100}}, {}}, {{{43, Range(0, 127)}, {53, 0}}, {}}}});
  b.Presets.push_back({"Preset", 0, 0, {{{{41, 0}}, {}}}});
  return b;
}

}  // namespace zelto::test
