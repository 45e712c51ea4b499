// Builds WAV files byte by byte for tests and fuzz seeds, with knobs to break sizes and counts.
#pragma once

#include "LittleEndian.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace zelto::test {

struct TWavCue {
  uint32_t Position;  // written both as the cue's position and as its sample offset
};

struct TWavLoop {
  uint32_t Start;
  uint32_t End;
};

class WavBuilder {
public:
  std::string RiffId = "RIFF";
  std::string FormType = "WAVE";
  uint16_t FormatTag = 1;
  uint16_t Channels = 1;
  uint32_t Rate = 44100;
  uint16_t Bits = 16;
  std::optional<uint32_t> FmtSize;  // a format chunk of another size (its bytes are cut or zero-padded)
  std::optional<uint32_t> FmtStatedSize;  // another size in the format chunk's header than it has
  bool WriteFmt = true;
  // WAVE_FORMAT_EXTENSIBLE, standing for FormatTag: cbSize, valid bits (default: Bits) and the GUID's
  // tail after the tag can be broken.
  bool Extensible = false;
  uint16_t CbSize = 22;
  std::optional<uint16_t> ValidBits;
  bool WrongGuid = false;

  std::vector<uint8_t> Data;              // the frames, as they go into the file
  std::optional<uint32_t> DataSize;       // another size in the data chunk's header (0, 0xFFFFFFFF ...)
  bool WriteData = true;

  std::optional<std::vector<TWavCue>> Cues;
  std::optional<uint32_t> CueCount;       // another count than the number of points
  std::optional<uint32_t> CueChunkSize;   // another size for the cue chunk

  bool WriteSmpl = false;
  uint32_t UnityNote = 60;
  uint32_t PitchFraction = 0;
  std::vector<TWavLoop> Loops;
  std::optional<uint32_t> SmplChunkSize;  // another size (the bytes written are cut to it when smaller)

  // Chunks written in this order; "fmt ", "data", "cue ", "smpl" name the builder's own, any other
  // identifier an extra chunk with ExtraBytes bytes (odd sizes get a pad byte when PadOddChunks).
  std::vector<std::string> Order{"fmt ", "data", "cue ", "smpl"};
  std::vector<std::pair<std::string, uint32_t>> Extra;  // identifier and size of extra chunks
  bool PadOddChunks = true;

  // Frames of a mono or stereo 16-bit signal from the given values (interleaved for stereo).
  void Samples16(const std::vector<int16_t>& values)
  {
    Data.clear();
    for (int16_t v : values) {
      Data.push_back(static_cast<uint8_t>(v));
      Data.push_back(static_cast<uint8_t>(static_cast<uint16_t>(v) >> 8));
    }
  }

  std::vector<uint8_t> Build() const
  {
    std::vector<uint8_t> out;
    out.insert(out.end(), RiffId.begin(), RiffId.end());
    Put32(out, 0);
    out.insert(out.end(), FormType.begin(), FormType.end());
    for (const std::string& id : Order) {
      if (id == "fmt " && WriteFmt) {
        std::vector<uint8_t> f;
        Put16(f, Extensible ? 0xFFFE : FormatTag);
        Put16(f, Channels);
        Put32(f, Rate);
        Put32(f, Rate * Channels * Bits / 8);
        Put16(f, static_cast<uint16_t>(Channels * Bits / 8));
        Put16(f, Bits);
        if (Extensible) {
          Put16(f, CbSize);
          Put16(f, ValidBits.value_or(Bits));
          Put32(f, Channels == 2 ? 3 : 4);  // front left and right, or front centre
          Put16(f, FormatTag);
          const uint8_t tail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
          f.insert(f.end(), tail, tail + 14);
          if (WrongGuid)
            f.back() ^= 0xFF;
        }
        if (FmtSize)
          f.resize(*FmtSize, 0);
        Chunk(out, "fmt ", f, FmtStatedSize.value_or(static_cast<uint32_t>(f.size())));
      } else if (id == "data" && WriteData) {
        Chunk(out, "data", Data, DataSize.value_or(static_cast<uint32_t>(Data.size())));
      } else if (id == "cue " && Cues) {
        std::vector<uint8_t> c;
        Put32(c, CueCount.value_or(static_cast<uint32_t>(Cues->size())));
        uint32_t name = 1;
        for (const TWavCue& cue : *Cues) {
          Put32(c, name++);
          Put32(c, cue.Position);
          c.insert(c.end(), {'d', 'a', 't', 'a'});
          Put32(c, 0);
          Put32(c, 0);
          Put32(c, cue.Position);
        }
        Chunk(out, "cue ", c, CueChunkSize.value_or(static_cast<uint32_t>(c.size())));
      } else if (id == "smpl" && WriteSmpl) {
        std::vector<uint8_t> s;
        Put32(s, 0);
        Put32(s, 0);
        Put32(s, Rate ? 1000000000u / Rate : 0);
        Put32(s, UnityNote);
        Put32(s, PitchFraction);
        Put32(s, 0);
        Put32(s, 0);
        Put32(s, static_cast<uint32_t>(Loops.size()));
        Put32(s, 0);
        uint32_t n = 0;
        for (const TWavLoop& loop : Loops) {
          Put32(s, n++);
          Put32(s, 0);
          Put32(s, loop.Start);
          Put32(s, loop.End);
          Put32(s, 0);
          Put32(s, 0);
        }
        const uint32_t size = SmplChunkSize.value_or(static_cast<uint32_t>(s.size()));
        if (size < s.size())
          s.resize(size);
        Chunk(out, "smpl", s, size);
      } else if (id != "fmt " && id != "data" && id != "cue " && id != "smpl") {
        for (const auto& [extraId, size] : Extra)
          if (extraId == id)
            Chunk(out, id, std::vector<uint8_t>(size, 0x41), size);
      }
    }
    const auto riffSize = static_cast<uint32_t>(out.size() - 8);
    for (int k = 0; k < 4; ++k)
      out[4 + static_cast<size_t>(k)] = static_cast<uint8_t>(riffSize >> (8 * k));
    return out;
  }

  // Writes the file into the folder and returns its path.
  std::string WriteTo(const std::filesystem::path& folder, const std::string& name) const
  {
    const std::vector<uint8_t> bytes = Build();
    const std::filesystem::path path = folder / name;
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return path.string();
  }

private:
  static void Put16(std::vector<uint8_t>& v, uint16_t x) { AppendLE16(v, x); }
  static void Put32(std::vector<uint8_t>& v, uint32_t x) { AppendLE32(v, x); }
  // The chunk's bytes follow its header; the header may state another size than they have.
  void Chunk(std::vector<uint8_t>& out, const std::string& id, const std::vector<uint8_t>& bytes, uint32_t size) const
  {
    out.insert(out.end(), id.begin(), id.end());
    Put32(out, size);
    out.insert(out.end(), bytes.begin(), bytes.end());
    if (PadOddChunks && bytes.size() % 2 == 1)
      out.push_back(0);
  }
};

}  // namespace zelto::test
