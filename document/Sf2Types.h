// Plain value types shared by the bank model and the SoundFont 2 file records.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace zelto {

// A name of at most 30 single-byte characters (the file stores 20). Fixed size: no allocation.
class TString30 {
public:
  static constexpr size_t MaxLength = 30;
  TString30() = default;
  TString30(std::string_view s) { Assign(s); }  // NOLINT: names are assigned from text everywhere
  TString30(const char* s) : TString30(std::string_view(s)) {}
  TString30(const std::string& s) : TString30(std::string_view(s)) {}

  void Assign(std::string_view s)
  {
    FLength = static_cast<uint8_t>(std::min(s.size(), MaxLength));
    std::memcpy(FChars.data(), s.data(), FLength);
  }
  std::string_view view() const { return {FChars.data(), FLength}; }
  std::string str() const { return std::string(view()); }
  size_t length() const { return FLength; }
  bool empty() const { return FLength == 0; }
  bool operator==(const TString30& o) const { return view() == o.view(); }
  bool operator==(std::string_view o) const { return view() == o; }
  bool operator==(const char* o) const { return view() == std::string_view(o); }

private:
  std::array<char, MaxLength> FChars{};
  uint8_t FLength = 0;
};

struct sfVersion {
  uint16_t wMajor = 2;
  uint16_t wMinor = 1;
  bool operator==(const sfVersion&) const = default;
};

// One generator slot: present when defined; the 16 bits read as signed, unsigned or a lo/hi range.
struct sfInstGenListX {
  bool defined = false;
  uint16_t genAmount = 0;

  int16_t shAmount() const { return static_cast<int16_t>(genAmount); }
  uint16_t wAmount() const { return genAmount; }
  uint8_t lo() const { return static_cast<uint8_t>(genAmount & 0xFF); }
  uint8_t hi() const { return static_cast<uint8_t>(genAmount >> 8); }
  void Set(uint16_t amount) { defined = true; genAmount = amount; }
  void SetRange(uint8_t low, uint8_t high) { Set(static_cast<uint16_t>(low | (high << 8))); }
  void Clear() { defined = false; genAmount = 0; }
  bool operator==(const sfInstGenListX&) const = default;
};

// The 59 generator slots of a zone, indexed by generator number.
using sfInstGenListArr = std::array<sfInstGenListX, 59>;

// How many of a zone's slots are defined (the zone's numPGens / numIGENS).
inline uint16_t CountDefined(const sfInstGenListArr& gens)
{
  return static_cast<uint16_t>(std::count_if(gens.begin(), gens.end(), [](const sfInstGenListX& g) { return g.defined; }));
}

// The program's compact form of one modulator (the transform operator is not kept).
struct TCCModulator {
  int16_t Amount = 0;
  uint8_t GenOp = 0;
  uint8_t Source1 = 0;
  uint8_t Curve1 = 0;
  uint8_t Source2 = 0;
  uint8_t Curve2 = 0;
  bool operator==(const TCCModulator&) const = default;
  // Same sources, curves and destination: one replaces the other, whatever their amounts.
  bool SameShape(const TCCModulator& o) const
  {
    return GenOp == o.GenOp && Source1 == o.Source1 && Curve1 == o.Curve1 && Source2 == o.Source2 && Curve2 == o.Curve2;
  }
};
using TCCModulatorArray = std::vector<TCCModulator>;
using TPCCModulatorArray = std::vector<const TCCModulator*>;

// Key or velocity range bytes as kept for drawing.
struct TRangeBytes {
  uint8_t lo = 0;
  uint8_t hi = 127;
  bool operator==(const TRangeBytes&) const = default;
};

// SoundFont 2 hydra records, decoded from their little-endian file form.
struct sfPresetHeader {
  char achPresetName[20];
  uint16_t wPreset;
  uint16_t wBank;
  uint16_t wPresetBagNdx;
  uint32_t dwLibrary;
  uint32_t dwGenre;
  uint32_t dwMorphology;
};
struct sfBag {  // sfPresetBag and sfInstBag
  uint16_t wGenNdx;
  uint16_t wModNdx;
};
struct sfModList {  // sfModList and sfInstModList
  uint16_t sfModSrcOper;
  uint16_t sfModDestOper;
  int16_t modAmount;
  uint16_t sfModAmtSrcOper;
  uint16_t sfModTransOper;
};
struct sfGenList {  // sfGenList and sfInstGenList
  uint16_t sfGenOper;
  uint16_t genAmount;
};
struct sfInst {
  char achInstName[20];
  uint16_t wInstBagNdx;
};
struct sfSample {
  char achSampleName[20];
  uint32_t dwStart;
  uint32_t dwEnd;
  uint32_t dwStartloop;
  uint32_t dwEndloop;
  uint32_t dwSampleRate;
  uint8_t byOriginalKey;
  int8_t shCorrection;
  uint16_t wSampleLink;
  uint16_t sfSampleType;
};

// Record sizes in the file.
constexpr uint32_t PhdrSize = 38, BagSize = 4, ModSize = 10, GenSize = 4, InstSize = 22, ShdrSize = 46;

// Sample types.
constexpr uint16_t monoSample = 1, rightSample = 2, leftSample = 4, linkedSample = 8, RomSampleFirst = 0x8001;

}  // namespace zelto
