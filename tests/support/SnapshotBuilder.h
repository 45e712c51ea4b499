// Builds snapshot files byte by byte for tests and fuzz seeds, with knobs to break counts and texts.
#pragma once

#include "LittleEndian.h"
#include "Sf2Builder.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zelto::test {

struct TSnapSample {
  std::string Name = {};
  uint32_t Points = 16, LoopStart = 0, LoopEnd = 0, Rate = 44100, FileOfs = 0;
  int8_t Correction = 0;
  uint16_t Partner = 0;
  uint16_t Type = 1;
  uint8_t Key = 60;
  std::optional<uint64_t> WavePos = {};  // the points are in the wave file at this byte
};

struct TSnapZone {
  std::vector<TBGen> Gens = {};  // defined slots (generator number, amount)
  std::vector<TBMod> Mods = {};
  uint16_t Instrument = 0;  // layers: the stored instrument index
};

struct TSnapInstrument {
  std::string Name = {};
  std::vector<TSnapZone> Splits = {};
  std::optional<uint32_t> SplitCount = {};  // another count than the splits written
};

struct TSnapPreset {
  std::string Name = {};
  uint8_t Bank = 0, Preset = 0;
  std::vector<TSnapZone> Layers = {};
  std::optional<uint32_t> LayerCount = {};
};

class SnapshotBuilder {
public:
  std::u16string Path = u"bank.sf2";
  std::array<std::string, 9> Info{"EMU8000", "Snap", "", "", "", "", "2026", "", ""};
  uint16_t IfilMajor = 2, IfilMinor = 1;
  bool Changed = true;
  std::vector<TSnapSample> Samples;
  std::vector<TSnapInstrument> Instruments;
  std::vector<TSnapPreset> Presets;
  std::optional<uint32_t> SampleCount, InstrumentCount, PresetCount;
  uint64_t SampleChunkSize = 0;
  uint32_t SampleFPos = 0;

  std::vector<uint8_t> Build() const
  {
    std::vector<uint8_t> out;
    Put16(out, static_cast<uint16_t>(Path.size() + 1));
    if (!Path.empty()) {
      for (char16_t u : Path)
        Put16(out, u);
      Put16(out, 0);
    }
    for (const std::string& text : Info)
      Narrow(out, text);
    Narrow(out, "QP");
    Put16(out, IfilMajor);
    Put16(out, IfilMinor);
    Put16(out, 0);
    Put16(out, 0);
    out.push_back(Changed ? 1 : 0);
    Put32(out, SampleCount.value_or(static_cast<uint32_t>(Samples.size())));
    for (size_t i = 0; i < Samples.size(); ++i) {
      const TSnapSample& s = Samples[i];
      for (uint32_t v : {s.Points, s.LoopStart, s.LoopEnd, s.Rate, s.FileOfs})
        Put32(out, v);
      Narrow(out, s.Name);
      Put16(out, static_cast<uint16_t>(i));
      out.push_back(static_cast<uint8_t>(s.Correction));
      out.push_back(0);
      Put16(out, s.Partner);
      Put16(out, s.Type);
      out.insert(out.end(), {s.Key, 0, 0});
      out.push_back(s.WavePos ? 1 : 0);
      if (s.WavePos) {
        Put32(out, static_cast<uint32_t>(*s.WavePos));
        Put32(out, static_cast<uint32_t>(*s.WavePos >> 32));
      }
    }
    Put32(out, InstrumentCount.value_or(static_cast<uint32_t>(Instruments.size())));
    for (size_t k = 0; k < Instruments.size(); ++k) {
      const TSnapInstrument& inst = Instruments[k];
      std::string shortName = inst.Name.substr(0, 20);
      shortName.resize(20, '\0');
      out.insert(out.end(), shortName.begin(), shortName.end());
      Put16(out, 0);
      Put16(out, static_cast<uint16_t>(k));
      Narrow(out, inst.Name);
      out.push_back(0);
      Put32(out, inst.SplitCount.value_or(static_cast<uint32_t>(inst.Splits.size())));
      for (const TSnapZone& z : inst.Splits)
        Zone(out, z, false);
    }
    Put32(out, PresetCount.value_or(static_cast<uint32_t>(Presets.size())));
    for (const TSnapPreset& p : Presets) {
      Narrow(out, p.Name);
      out.push_back(p.Bank);
      out.push_back(p.Preset);
      Put32(out, p.LayerCount.value_or(static_cast<uint32_t>(p.Layers.size())));
      for (const TSnapZone& z : p.Layers)
        Zone(out, z, true);
    }
    Put32(out, static_cast<uint32_t>(SampleChunkSize));
    Put32(out, static_cast<uint32_t>(SampleChunkSize >> 32));
    Put32(out, SampleFPos);
    return out;
  }

private:
  static void Put16(std::vector<uint8_t>& v, uint16_t x) { AppendLE16(v, x); }
  static void Put32(std::vector<uint8_t>& v, uint32_t x) { AppendLE32(v, x); }
  static void Narrow(std::vector<uint8_t>& v, const std::string& text)
  {
    Put16(v, static_cast<uint16_t>(text.size() + 1));
    if (text.empty())
      return;
    v.insert(v.end(), text.begin(), text.end());
    v.push_back(0);
  }
  static void Zone(std::vector<uint8_t>& v, const TSnapZone& z, bool layer)
  {
    if (layer)
      Put16(v, z.Instrument);
    Put16(v, static_cast<uint16_t>(z.Gens.size()));
    Put16(v, static_cast<uint16_t>(z.Mods.size()));
    std::array<std::pair<bool, uint16_t>, 59> slots{};
    for (const TBGen& g : z.Gens)
      if (g.Oper < 59)
        slots[g.Oper] = {true, g.Amount};
    for (const auto& [defined, amount] : slots) {
      v.push_back(defined ? 1 : 0);
      Put16(v, amount);
    }
    for (const TBMod& m : z.Mods) {
      Put16(v, m.Src);
      Put16(v, m.Dest);
      Put16(v, static_cast<uint16_t>(m.Amount));
      Put16(v, m.AmtSrc);
      Put16(v, m.Trans);
    }
  }
};

}  // namespace zelto::test
