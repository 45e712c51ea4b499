// Builds Standard MIDI Files in memory for tests, with knobs to break them.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace zelto::test {

inline void AppendVlq(std::vector<uint8_t>& out, uint32_t value)
{
  uint8_t bytes[5];
  int n = 0;
  bytes[n++] = value & 0x7F;
  while ((value >>= 7) != 0)
    bytes[n++] = static_cast<uint8_t>(0x80 | (value & 0x7F));
  while (n > 0)
    out.push_back(bytes[--n]);
}

inline void AppendBE(std::vector<uint8_t>& out, uint32_t value, int bytes)
{
  for (int i = bytes - 1; i >= 0; --i)
    out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// The bytes of one track chunk's events.
class SmfTrack {
public:
  // Any event: a delta time, then the bytes as given (a status byte or running-status data).
  SmfTrack& Ev(uint32_t delta, std::initializer_list<uint8_t> bytes)
  {
    AppendVlq(Bytes, delta);
    Bytes.insert(Bytes.end(), bytes);
    return *this;
  }
  SmfTrack& On(uint32_t delta, int ch, int key, int vel = 100) { return Ev(delta, {St(0x90, ch), U(key), U(vel)}); }
  SmfTrack& Off(uint32_t delta, int ch, int key) { return Ev(delta, {St(0x80, ch), U(key), 64}); }
  SmfTrack& Program(uint32_t delta, int ch, int program) { return Ev(delta, {St(0xC0, ch), U(program)}); }
  SmfTrack& Control(uint32_t delta, int ch, int number, int value)
  {
    return Ev(delta, {St(0xB0, ch), U(number), U(value)});
  }
  SmfTrack& Meta(uint32_t delta, int type, const std::vector<uint8_t>& data)
  {
    AppendVlq(Bytes, delta);
    Bytes.push_back(0xFF);
    Bytes.push_back(U(type));
    AppendVlq(Bytes, static_cast<uint32_t>(data.size()));
    Bytes.insert(Bytes.end(), data.begin(), data.end());
    return *this;
  }
  SmfTrack& Text(uint32_t delta, int type, const std::string& text)
  {
    return Meta(delta, type, std::vector<uint8_t>(text.begin(), text.end()));
  }
  SmfTrack& Tempo(uint32_t delta, uint32_t usPerQuarter)
  {
    return Meta(delta, 0x51, {U(usPerQuarter >> 16), U(usPerQuarter >> 8), U(usPerQuarter)});
  }
  SmfTrack& TimeSig(uint32_t delta, int numerator, int power)
  {
    return Meta(delta, 0x58, {U(numerator), U(power), 24, 8});
  }
  SmfTrack& SysEx(uint32_t delta, const std::vector<uint8_t>& data)
  {
    AppendVlq(Bytes, delta);
    Bytes.push_back(0xF0);
    AppendVlq(Bytes, static_cast<uint32_t>(data.size()));
    Bytes.insert(Bytes.end(), data.begin(), data.end());
    return *this;
  }
  SmfTrack& End(uint32_t delta = 0) { return Meta(delta, 0x2F, {}); }

  std::vector<uint8_t> Bytes;
  int64_t DeclaredLength = -1;  // the chunk length written; -1 = the true length

private:
  static uint8_t U(uint32_t v) { return static_cast<uint8_t>(v); }
  static uint8_t St(int kind, int ch) { return static_cast<uint8_t>(kind | (ch & 15)); }
};

// A whole file: header and track chunks, each chunk with its declared length.
struct SmfFile {
  int Format = 1;
  int Division = 96;
  int DeclaredTracks = -1;  // -1 = the number of tracks
  std::vector<SmfTrack> Tracks;
  std::vector<std::vector<uint8_t>> ChunksBefore;  // whole chunks placed before the tracks

  std::vector<uint8_t> Bytes() const
  {
    std::vector<uint8_t> out{'M', 'T', 'h', 'd'};
    AppendBE(out, 6, 4);
    AppendBE(out, static_cast<uint32_t>(Format), 2);
    AppendBE(out, static_cast<uint32_t>(DeclaredTracks >= 0 ? DeclaredTracks : static_cast<int>(Tracks.size())), 2);
    AppendBE(out, static_cast<uint32_t>(Division), 2);
    for (const auto& chunk : ChunksBefore)
      out.insert(out.end(), chunk.begin(), chunk.end());
    for (const SmfTrack& t : Tracks) {
      out.insert(out.end(), {'M', 'T', 'r', 'k'});
      AppendBE(out, static_cast<uint32_t>(t.DeclaredLength >= 0 ? t.DeclaredLength : static_cast<int64_t>(t.Bytes.size())),
               4);
      out.insert(out.end(), t.Bytes.begin(), t.Bytes.end());
    }
    return out;
  }
};

}  // namespace zelto::test
