// A session test with a bank for the splits and layers views: a stereo pair and a mono sample, an
// instrument "Keys" with a global split and three splits, an instrument "Lone" with its global split
// alone, and a preset "Keys" with a global layer and two layers.
#pragma once

#include "SessionFixture.h"

#include "GenCatalogue.h"
#include "ZoneGrid.h"

#include <algorithm>

namespace zelto::test {

inline Sf2Builder ZoneBank()
{
  Sf2Builder b;
  const char* names[] = {"PianoL", "PianoR", "Bass"};
  for (int i = 0; i < 3; ++i) {
    TBSample s;
    s.Name = names[i];
    s.Start = b.AddPoints(std::vector<int16_t>(200, static_cast<int16_t>(500 + 100 * i)));
    s.End = s.Start + 200;
    s.StartLoop = s.Start + 20;
    s.EndLoop = s.Start + 180;
    s.Type = i == 0 ? 4 : i == 1 ? 2 : 1;
    s.Link = i == 0 ? 1 : 0;
    b.Samples.push_back(s);
  }
  const auto minus = [](int v) { return static_cast<uint16_t>(static_cast<int16_t>(v)); };
  b.Instruments.push_back({"Keys",
                           {{{{48, 30}}, {}},
                            {{{43, Range(60, 84)}, {17, minus(-500)}, {16, 200}, {53, 0}}, {}},
                            {{{43, Range(36, 59)}, {17, 500}, {16, 200}, {53, 1}}, {}},
                            {{{43, Range(60, 84)}, {56, 100}, {16, 200}, {53, 2}}, {}}}});
  b.Instruments.push_back({"Lone", {{{{17, 0}}, {}}}});
  b.Presets.push_back({"Keys", 0, 0,
                       {{{{48, 10}}, {}},
                        {{{41, 0}}, {{0x0502, 48, 960}}},
                        {{{43, Range(36, 72)}, {41, 1}}, {}}}});
  return b;
}

class ZoneTest : public SessionTest {
protected:
  void OpenZoneBank()
  {
    ASSERT_TRUE(S->OpenSoundFont(Scratch.Write("zones.sf2", ZoneBank()), false, false, false));
  }
  // The instrument "Keys" as the bank holds it now (undo replaces the record).
  RInstData Keys() const { return S->CurrentDoc()->GetRInstData(0); }
  RInstData Lone() const { return S->CurrentDoc()->GetRInstData(1); }
  // The grid row of a generator.
  static int SplitRow(int gen) { return RowIn(SplitRowGenerators(), gen); }
  static int LayerRow(int gen) { return RowIn(LayerRowGenerators(), gen); }

private:
  static int RowIn(const std::vector<int>& gens, int gen)
  {
    const auto at = std::find(gens.begin(), gens.end(), gen);
    return at == gens.end() ? -1 : static_cast<int>(at - gens.begin()) + 1;
  }
};

}  // namespace zelto::test
