// Builds SoundFont 2 files byte by byte for tests, fuzz seeds and the demo bank, with knobs to
// break sizes, indices and terminal records.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace zelto::test {

struct TBGen {
  uint16_t Oper;
  uint16_t Amount;
};

struct TBMod {
  uint16_t Src;
  uint16_t Dest;
  int16_t Amount;
  uint16_t AmtSrc = 0;
  uint16_t Trans = 0;
};

struct TBZone {
  std::vector<TBGen> Gens;
  std::vector<TBMod> Mods;
};

struct TBPreset {
  std::string Name;
  uint16_t Preset = 0;
  uint16_t Bank = 0;
  std::vector<TBZone> Zones;
};

struct TBInstrument {
  std::string Name;
  std::vector<TBZone> Zones;
};

struct TBSample {
  std::string Name;  // raw bytes, up to 20 (control bytes allowed)
  uint32_t Start = 0, End = 0, StartLoop = 0, EndLoop = 0;
  uint32_t Rate = 44100;
  uint8_t Key = 60;
  int8_t Correction = 0;
  uint16_t Link = 0;
  uint16_t Type = 1;
};

inline uint16_t Range(uint8_t lo, uint8_t hi)
{
  return static_cast<uint16_t>(lo | (hi << 8));
}

class Sf2Builder {
public:
  // INFO
  bool WriteIfil = true;
  uint16_t IfilMajor = 2, IfilMinor = 1;
  bool WriteIver = false;
  uint16_t IverMajor = 0, IverMinor = 0;
  std::vector<std::pair<std::string, std::string>> InfoTexts{{"INAM", "Test bank"}};

  // sdta
  std::vector<int16_t> Points;
  std::optional<std::vector<uint8_t>> Sm24;  // low bytes, written after smpl when set

  // pdta
  std::vector<TBPreset> Presets;
  std::vector<TBInstrument> Instruments;
  std::vector<TBSample> Samples;
  // Replaces the data of a hydra chunk ("phdr", "pbag", ...) with these bytes.
  std::map<std::string, std::vector<uint8_t>> RawHydra;
  std::string FormType = "sfbk";

  // Appends a sample's points, with 46 zero points after it as the file format asks.
  uint32_t AddPoints(const std::vector<int16_t>& points);

  std::vector<uint8_t> Build() const;
};

// The offset of the first chunk with this identifier (its identifier's first byte), or npos.
size_t FindChunk(const std::vector<uint8_t>& bytes, const std::string& id, size_t from = 0);
void PutLE32(std::vector<uint8_t>& bytes, size_t at, uint32_t value);
void PutLE16(std::vector<uint8_t>& bytes, size_t at, uint16_t value);
uint32_t GetLE32At(const std::vector<uint8_t>& bytes, size_t at);

}  // namespace zelto::test
