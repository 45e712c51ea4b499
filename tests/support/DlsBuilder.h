// Builds DLS collections byte by byte for tests and fuzz seeds.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zelto::test {

struct TDlsConn {
  uint16_t Source = 0, Control = 0, Dest = 0, Transform = 0;
  int32_t Scale = 0;  // 16.16
};

struct TDlsLoop {
  uint32_t Start = 0, Length = 0;
};

struct TDlsSampleInfo {
  uint16_t UnityNote = 60;
  int16_t FineTune = 0;
  int32_t Attenuation = 0;
  std::optional<TDlsLoop> Loop;
};

struct TDlsRegion {
  uint8_t KeyLo = 0, KeyHi = 127, VelLo = 0, VelHi = 127;
  uint32_t Wave = 0;
  std::optional<TDlsSampleInfo> Info;
  std::vector<TDlsConn> Articulation;
  bool Level2 = false;  // "rgn2" and "lar2" instead of "rgn " and "lart"
};

struct TDlsInstrument {
  std::string Name;
  uint32_t Bank = 0;  // bit 31: drum kit
  uint32_t Program = 0;
  std::vector<TDlsRegion> Regions;
  std::vector<TDlsConn> Articulation;
  std::optional<uint32_t> DeclaredRegions;  // a wrong count in the header, when set
};

struct TDlsWave {
  std::string Name;
  uint16_t Channels = 1;
  uint16_t Bits = 16;
  uint32_t Rate = 22050;
  std::vector<uint8_t> Data;  // as stored (interleaved frames)
  std::optional<TDlsSampleInfo> Info;
  std::optional<std::vector<uint8_t>> Sampler;  // a raw "smpl" chunk
};

class DlsBuilder {
public:
  std::vector<TDlsInstrument> Instruments;
  std::vector<TDlsWave> Waves;
  std::string CollectionName = "Collection";
  std::string Copyright;
  bool WavePoolFirst = false;
  bool WriteCollectionHeader = true;
  std::optional<uint32_t> DeclaredInstruments;  // a wrong count in the collection header, when set
  std::vector<uint8_t> Build() const;
};

// 16-bit little-endian points as wave data.
std::vector<uint8_t> Pcm16(const std::vector<int16_t>& points);

// A melodic instrument with articulation and its own sample information, a drum kit, and waves of
// each kind the reader converts (16-bit with sample information, 8-bit, two-channel, with a sampler chunk).
DlsBuilder SmallDlsCollection();

}  // namespace zelto::test
