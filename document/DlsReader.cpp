// The DLS collection reader: instruments, regions, articulation and the wave pool become hydra tables,
// from which the model is built as for a SoundFont 2 file. Wave data stays in the DLS file.
#include "ChunkStream.h"
#include "GenCatalogue.h"
#include "Sf2Riff.h"
#include "Trace.h"

#include <array>
#include <cmath>
#include <filesystem>
#include <optional>

namespace zelto {
namespace {

constexpr int DlsOk = 0, DlsCannotOpen = -1, DlsBadChunk = -2, DlsShortHeader = -3, DlsNotDls = -4;
constexpr int MaxRegions = 65535, MaxWaves = 65535, MaxListDepth = 11, MaxInfoText = 5000;

// One connection block of an articulation chunk.
struct connblock_t {
  uint16_t source, ctrl, dest, trans;
  int32_t scale;  // 16.16 fixed point
};
using TBlocks = std::vector<connblock_t>;

struct intrument_t {
  uint16_t bankLo = 0, bankHi = 0, progrm = 0;
  uint16_t firstSplits = 0;
  uint32_t numSplits = 0;
  std::string name;
  TBlocks blocks;
  bool headerRead = false;
  bool IsDrum() const { return (bankHi & 0x8000) != 0; }
};

struct REGION_t {
  int32_t sampleIx = 0;
  uint8_t keyLo = 0, keyHi = 127, velLo = 0, velHi = 127;
  int16_t root = 0;
  int32_t fineTune = 0;  // cents, from the region's or the wave's sample information
  int32_t rgain = 0;
  bool hasloop = false;
  uint32_t loopStart = 0, loopEnd = 0;
  bool wsmpDone = false;
  bool rootKnown = false;  // from the region's or the wave's sample information
  TBlocks blocks;
};

// The parts of a wave's sample-information chunk the reader uses.
struct TWaveSampleInfo {
  uint16_t unityNote = 60;
  int16_t fineTune = 0;      // clamped to what a sample's correction holds
  int16_t fullFineTune = 0;  // as stored
  int32_t attenuation = 0;
  bool hasLoop = false;
  uint32_t loopStart = 0, loopLength = 0;
};

struct TWave {
  uint64_t dataPos = 0;
  uint32_t dataSize = 0;
  uint32_t rate = 0;
  uint16_t channels = 1;
  uint16_t bits = 16;
  std::string name;
  std::optional<TWaveSampleInfo> info;
  std::optional<std::vector<uint8_t>> sampler;  // the "smpl" chunk, at most 60 bytes
  uint32_t channel = 0;
  uint64_t poolOffset = 0;  // of its list, from the start of the wave pool's data
};

// The first loop record of a sample-information chunk (after its header, whose size it states).
const uint8_t* FirstLoop(const std::vector<uint8_t>& body, uint32_t size)
{
  const uint32_t header = std::max<uint32_t>(GetLE32(body.data()), 20);
  if (GetLE32(body.data() + 16) == 0 || static_cast<uint64_t>(header) + 16 > size)
    return nullptr;
  return body.data() + header;
}

int32_t RoundGain(int32_t attenuation)
{
  return static_cast<int32_t>(std::nearbyint(attenuation * 25.0 / 655360.0));
}

class TDLSFile {
public:
  TDLSFile(TSf2Riff& sf2, TByteSource& source) : Sf2(sf2), In(source) {}

  int ReadFile();
  void BuildTables(TSf2Hydra& hydra);
  bool HasCollectionHeader() const { return hasCollectionHeader; }

private:
  void Walk(const TFourCC& listType, uint64_t remaining);
  void Chunk(const TFourCC& id, uint32_t size);
  std::vector<uint8_t> ReadBody(uint32_t size, uint32_t atLeast);
  void ReadArticulation(uint32_t size);
  void ReadRegionSampleInfo(uint32_t size);
  void ReadWaveSampleInfo(uint32_t size);
  void ReadInfoText(const TFourCC& id, uint32_t size);
  REGION_t* CurrentRegion() { return LayerNum >= 0 ? &region[static_cast<size_t>(LayerNum)] : nullptr; }
  intrument_t* CurrentInstrument()
  {
    return instrnum >= 0 && instrnum < static_cast<int>(instruments.size()) ? &instruments[static_cast<size_t>(instrnum)]
                                                                             : nullptr;
  }
  TWave* CurrentWave() { return numSample >= 0 ? &sample[static_cast<size_t>(numSample)] : nullptr; }
  // The wave a wave link's table index names: through the pool table's cue offsets when there is one.
  int WaveOfLink(int32_t tableIndex) const
  {
    if (tableIndex < 0 || static_cast<size_t>(tableIndex) >= poolTable.size())
      return tableIndex;
    const uint64_t cue = poolTable[static_cast<size_t>(tableIndex)];
    for (size_t w = 0; w < sample.size(); ++w)
      if (sample[w].poolOffset == cue || sample[w].poolOffset == cue + 4 || sample[w].poolOffset + 4 == cue)
        return static_cast<int>(w);
    return tableIndex;
  }
  const TFourCC& Enclosing(size_t up) const { return listoflists[listoflists.size() - 1 - up]; }

  TSf2Riff& Sf2;
  TChunkStream In;
  int instrnum = -1;
  uint32_t numprogs = 0;
  int error = DlsOk;
  int LayerNum = -1;
  int numSample = -1;
  bool hasCollectionHeader = false;
  std::vector<intrument_t> instruments;
  std::vector<REGION_t> region;
  std::vector<TWave> sample;
  std::vector<TFourCC> listoflists;
  std::vector<uint32_t> poolTable;  // cue offsets of the waves, by table index
  uint64_t poolStart = 0;          // file position of the wave pool's data
  uint64_t listStart = 0;          // file position of the list about to be walked
  std::vector<uint64_t> listStarts;  // file positions of the open lists
};

std::vector<uint8_t> TDLSFile::ReadBody(uint32_t size, uint32_t atLeast)
{
  std::vector<uint8_t> body = In.ReadBytes(size);
  body.resize(std::max<size_t>(body.size(), atLeast), 0);
  return body;
}

int TDLSFile::ReadFile()
{
  Sf2.ISNG.clear();
  Sf2.INAM.clear();
  Sf2.IPRD.clear();
  Sf2.ISFT.clear();
  Sf2.ICOP.clear();
  Sf2.IROM.clear();
  Sf2.ICRD.clear();
  Sf2.ICMT.clear();
  Sf2.IENG.clear();
  Sf2.ifil = Sf2.iver = sfVersion{2, 1};
  try {
    if (!IsFourCC(In.ReadId(), "RIFF"))
      return DlsNotDls;
    uint64_t riffSize = In.ReadU32();
    const uint64_t fileSize = In.Position() + In.Remaining();
    if (riffSize == 0 || riffSize > fileSize - 8)
      riffSize = fileSize - 8;
    const TFourCC form = In.ReadId();
    if (!IsFourCC(form, "DLS "))
      return DlsNotDls;
    Walk(form, riffSize >= 4 ? riffSize - 4 : 0);
  } catch (const ETruncated&) {
    if (error == DlsOk)
      error = DlsNotDls;
  }
  if (error != DlsOk)
    return error;
  return DlsOk;
}

void TDLSFile::Walk(const TFourCC& listType, uint64_t remaining)
{
  if (listoflists.size() >= MaxListDepth) {
    error = DlsBadChunk;
    Info("DLS: lists nested deeper than %d levels", MaxListDepth);
    return;
  }
  listoflists.push_back(listType);
  listStarts.push_back(listStart);
  while (remaining > 7 && error == DlsOk) {
    TFourCC id;
    uint64_t size;
    try {
      id = In.ReadId();
      size = In.ReadU32();
    } catch (const ETruncated&) {
      error = DlsShortHeader;
      break;
    }
    const uint64_t padded = (size + 1) & ~uint64_t{1};
    remaining = remaining >= padded + 8 ? remaining - padded - 8 : 0;
    // A chunk never reaches past the end of the file; its pad byte is not part of its data.
    size = std::min<uint64_t>(size, In.Remaining());
    const uint64_t chunkEnd = std::min<uint64_t>(In.Position() + padded, In.Position() + In.Remaining());
    try {
      if (IsFourCC(id, "LIST")) {
        if (size < 4) {
          error = DlsShortHeader;
        } else {
          const TFourCC type = In.ReadId();
          if (IsFourCC(type, "ins "))
            ++instrnum;
          if (IsFourCC(type, "wvpl"))
            poolStart = In.Position();
          listStart = In.Position() - 12;
          Walk(type, size - 4);
        }
      } else {
        Chunk(id, static_cast<uint32_t>(size));
      }
    } catch (const ETruncated&) {
      error = DlsBadChunk;
    }
    if (error != DlsOk) {
      Info_2("DLS Error");
      break;
    }
    In.Seek(chunkEnd);
  }
  listoflists.pop_back();
  listStarts.pop_back();
}

void TDLSFile::Chunk(const TFourCC& id, uint32_t size)
{
  const TFourCC& list = Enclosing(0);
  if (IsFourCC(list, "DLS ")) {
    if (IsFourCC(id, "colh")) {
      const std::vector<uint8_t> body = ReadBody(size, 4);
      // Each instrument needs a list of its own in the file: a count beyond that is not believed.
      numprogs = std::min<uint32_t>(GetLE32(body.data()), static_cast<uint32_t>((In.Position() + In.Remaining()) / 12));
      instruments.assign(numprogs, intrument_t{});
      hasCollectionHeader = true;
    } else if (IsFourCC(id, "ptbl") && size >= 8) {
      const std::vector<uint8_t> head = In.ReadBytes(8);
      const uint32_t header = std::max<uint32_t>(GetLE32(head.data()), 8);
      const uint64_t cues = std::min<uint64_t>(GetLE32(head.data() + 4), size >= header ? (size - header) / 4 : 0);
      In.Skip(header - 8);
      const std::vector<uint8_t> body = In.ReadBytes(cues * 4);
      poolTable.resize(cues);
      for (size_t i = 0; i < cues; ++i)
        poolTable[i] = GetLE32(body.data() + i * 4);
    }
    return;
  }
  if (IsFourCC(list, "ins ")) {
    if (IsFourCC(id, "insh")) {
      if (size != 12) {
        error = DlsBadChunk;
        return;
      }
      const std::vector<uint8_t> body = ReadBody(size, 12);
      intrument_t* inst = CurrentInstrument();
      if (!inst)
        return;  // more instrument lists than the collection header announced
      inst->numSplits = GetLE32(body.data());
      inst->bankLo = GetLE16(body.data() + 4);
      inst->bankHi = GetLE16(body.data() + 6);
      inst->progrm = GetLE16(body.data() + 8);
      inst->firstSplits = static_cast<uint16_t>(LayerNum + 1);
      inst->headerRead = true;
    }
    return;
  }
  if (IsFourCC(list, "rgn ") || IsFourCC(list, "rgn2")) {
    if (IsFourCC(id, "rgnh")) {
      if (size >= 15) {
        error = DlsBadChunk;
        return;
      }
      std::vector<uint8_t> body = In.ReadBytes(size);
      if (body.size() < 8) {
        error = DlsShortHeader;
        return;
      }
      if (LayerNum >= MaxRegions - 1)
        return;
      REGION_t r;
      r.keyLo = body[0];
      r.keyHi = body[2];
      r.velLo = body[4];
      r.velHi = body[6];
      region.push_back(std::move(r));
      ++LayerNum;
    } else if (IsFourCC(id, "wlnk")) {
      if (size != 12) {
        error = DlsBadChunk;
        return;
      }
      const std::vector<uint8_t> body = ReadBody(size, 12);
      if (REGION_t* r = CurrentRegion()) {
        r->sampleIx = static_cast<int32_t>(GetLE32(body.data() + 8));
        if (r->sampleIx >= 0 && r->sampleIx < static_cast<int32_t>(sample.size()))
          sample[static_cast<size_t>(r->sampleIx)].channel = GetLE32(body.data() + 4);
      }
    } else if (IsFourCC(id, "wsmp")) {
      ReadRegionSampleInfo(size);
    }
    return;
  }
  if (IsFourCC(list, "lart") || IsFourCC(list, "lar2")) {
    ReadArticulation(size);
    return;
  }
  if (IsFourCC(list, "wave") || IsFourCC(list, "WAVE")) {
    if (IsFourCC(id, "fmt ")) {
      if (LayerNum < 0 || size >= 19) {
        error = DlsBadChunk;
        return;
      }
      const std::vector<uint8_t> body = ReadBody(size, 16);
      if (numSample >= MaxWaves - 1)
        return;
      TWave w;
      w.poolOffset = listStarts.back() >= poolStart ? listStarts.back() - poolStart : 0;
      w.channels = GetLE16(body.data() + 2);
      w.rate = GetLE32(body.data() + 4);
      w.bits = GetLE16(body.data() + 14);
      sample.push_back(std::move(w));
      ++numSample;
    } else if (IsFourCC(id, "data")) {
      if (TWave* w = CurrentWave()) {
        w->dataPos = In.Position();
        w->dataSize = size;
      }
    } else if (IsFourCC(id, "smpl")) {
      if (size > 60) {
        error = DlsBadChunk;
        return;
      }
      std::vector<uint8_t> body = ReadBody(size, 60);
      if (TWave* w = CurrentWave())
        w->sampler = std::move(body);
    } else if (IsFourCC(id, "wsmp")) {
      ReadWaveSampleInfo(size);
    }
    return;
  }
  if (IsFourCC(list, "INFO"))
    ReadInfoText(id, size);
}

void TDLSFile::ReadRegionSampleInfo(uint32_t size)
{
  if (size < 20) {
    error = DlsBadChunk;
    return;
  }
  const std::vector<uint8_t> body = ReadBody(size, 36);
  REGION_t* r = CurrentRegion();
  if (!r)
    return;  // sample information before its region header
  const uint16_t unity = GetLE16(body.data() + 4);
  r->root = static_cast<int16_t>(unity < 128 ? unity : 60);
  r->fineTune = static_cast<int16_t>(GetLE16(body.data() + 6));
  r->rootKnown = true;
  r->rgain = RoundGain(static_cast<int32_t>(GetLE32(body.data() + 8)));
  if (const uint8_t* loop = FirstLoop(body, size)) {
    r->hasloop = true;
    r->loopStart = GetLE32(loop + 8);
    r->loopEnd = r->loopStart + GetLE32(loop + 12);
  }
  r->wsmpDone = true;
}

void TDLSFile::ReadWaveSampleInfo(uint32_t size)
{
  if (size < 20) {
    error = DlsBadChunk;
    return;
  }
  const std::vector<uint8_t> body = ReadBody(size, 36);
  TWave* w = CurrentWave();
  if (!w)
    return;
  TWaveSampleInfo info;
  info.unityNote = GetLE16(body.data() + 4);
  info.fullFineTune = static_cast<int16_t>(GetLE16(body.data() + 6));
  info.fineTune = static_cast<int16_t>(std::clamp<int>(info.fullFineTune, -127, 127));
  info.attenuation = static_cast<int32_t>(GetLE32(body.data() + 8));
  if (const uint8_t* loop = FirstLoop(body, size)) {
    info.hasLoop = true;
    info.loopStart = GetLE32(loop + 8);
    info.loopLength = GetLE32(loop + 12);
  }
  w->info = info;
  for (REGION_t& r : region)
    if (WaveOfLink(r.sampleIx) == numSample && !r.wsmpDone) {
      r.root = static_cast<int16_t>(info.unityNote);
      r.fineTune = info.fullFineTune;
      r.rootKnown = true;
      r.rgain = RoundGain(info.attenuation);
      if (info.hasLoop) {
        r.hasloop = true;
        r.loopStart = info.loopStart;
        r.loopEnd = info.loopStart + info.loopLength;
      }
    }
}

void TDLSFile::ReadArticulation(uint32_t size)
{
  if (size < 8)
    return;
  const std::vector<uint8_t> head = In.ReadBytes(8);
  const uint32_t header = std::max<uint32_t>(GetLE32(head.data()), 8);
  const uint32_t n = GetLE32(head.data() + 4);
  if (n == 0 || n > 65535 || header + static_cast<uint64_t>(n) * 12 > size)
    return;
  In.Skip(header - 8);
  const std::vector<uint8_t> body = In.ReadBytes(static_cast<uint64_t>(n) * 12);
  TBlocks blocks(n);
  for (uint32_t i = 0; i < n; ++i) {
    const uint8_t* p = body.data() + static_cast<size_t>(i) * 12;
    blocks[i] = {GetLE16(p), GetLE16(p + 2), GetLE16(p + 4), GetLE16(p + 6), static_cast<int32_t>(GetLE32(p + 8))};
  }
  intrument_t* inst = CurrentInstrument();
  if (!inst)
    return;
  if (inst->IsDrum()) {
    if (REGION_t* r = CurrentRegion())
      r->blocks = std::move(blocks);
  } else if (inst->blocks.size() < n) {
    inst->blocks = std::move(blocks);
  }
}

void TDLSFile::ReadInfoText(const TFourCC& id, uint32_t size)
{
  std::vector<uint8_t> body = In.ReadBytes(std::min<uint32_t>(size, MaxInfoText));
  size_t n = 0;
  while (n < body.size() && body[n] != 0)
    ++n;
  const std::string text(reinterpret_cast<const char*>(body.data()), n);
  const std::pair<const char*, std::string TSf2Riff::*> fields[] = {
      {"ICRD", &TSf2Riff::ICRD}, {"IPRD", &TSf2Riff::IPRD}, {"IENG", &TSf2Riff::IENG},
      {"ICOP", &TSf2Riff::ICOP}, {"ISFT", &TSf2Riff::ISFT}, {"ICMT", &TSf2Riff::ICMT}};
  for (const auto& [name, field] : fields)
    if (IsFourCC(id, name) && !text.empty())
      Sf2.*field = text;
  if (IsFourCC(id, "INAM") && listoflists.size() >= 2) {
    const TFourCC& owner = Enclosing(1);
    if (IsFourCC(owner, "ins ")) {
      if (intrument_t* inst = CurrentInstrument())
        inst->name = text.substr(0, 19);
    } else if (IsFourCC(owner, "wave") || IsFourCC(owner, "WAVE")) {
      if (TWave* w = CurrentWave())
        w->name = text.substr(0, 19);
    }
  }
}

// --- tables ---

struct TGenBuilder {
  std::vector<sfGenList>& gens;
  void Add(int oper, int amount) { gens.push_back({static_cast<uint16_t>(oper), static_cast<uint16_t>(amount)}); }
  void AddRange(int oper, uint8_t lo, uint8_t hi) { gens.push_back({static_cast<uint16_t>(oper), static_cast<uint16_t>(lo | (hi << 8))}); }
};

int SustainFromPermille(int v)
{
  if (v < 1)
    return 1440;
  return std::clamp(static_cast<int>(-std::nearbyint(200.0 * std::log10(v / 1000.0))), 0, 1440);
}

// One generator per articulation block the program understands; later ones win when the model is built.
void ConvertArticulation(const TBlocks& blocks, TGenBuilder& out)
{
  for (const connblock_t& b : blocks) {
    const int64_t v64 = b.scale / 65536;  // truncates toward zero
    if (v64 < -32768 || v64 > 32767)
      continue;
    const int v = static_cast<int>(v64);
    switch (b.source) {
    case 0:
      switch (b.dest) {
      case 0x0001: out.Add(48, v); break;
      case 0x0004: out.Add(17, v); break;
      case 0x0104: out.Add(22, v); break;
      case 0x0105: out.Add(21, v); break;
      case 0x0114: out.Add(24, v); break;
      case 0x0115: out.Add(23, v); break;
      case 0x0206: out.Add(34, v); break;
      case 0x0207: out.Add(36, std::min(v, 6386) / 2); break;
      case 0x0209: out.Add(38, std::min(v, 6386)); break;
      case 0x020A:
        if (v <= 5250)
          out.Add(37, SustainFromPermille(v));
        break;
      case 0x020C: out.Add(35, v); break;
      case 0x030A: out.Add(26, v); break;
      case 0x030B: out.Add(28, v); break;
      case 0x030D: out.Add(30, v); break;
      case 0x030E: out.Add(29, SustainFromPermille(v)); break;
      case 0x0310: out.Add(27, v); break;
      case 0x0500: out.Add(8, v); break;
      case 0x0501: out.Add(9, v); break;
      default: break;
      }
      break;
    case 1:
      if (b.ctrl == 0 && b.dest == 0x0001)
        out.Add(13, v);
      else if (b.ctrl == 0 && b.dest == 0x0003)
        out.Add(5, v);
      break;
    case 2:
      if (b.dest == 0x0206)
        out.Add(18, v);
      else if (b.dest == 0x030A)
        out.Add(19, v);
      break;
    case 3:
      switch (b.dest) {
      case 0x0003: out.Add(56, v); break;
      case 0x020C: out.Add(39, -v / 128); break;
      case 0x0207: out.Add(40, -v / 128); break;
      case 0x0310: out.Add(31, -v / 128); break;
      case 0x030B: out.Add(32, -v / 128); break;
      default: break;
      }
      break;
    case 5:
      if (b.dest == 0x0003)
        out.Add(7, v);
      break;
    case 9:
      if (b.ctrl == 0 && b.dest == 0x0001)
        out.Add(14, v);
      else if (b.ctrl == 0 && b.dest == 0x0003)
        out.Add(6, v);
      break;
    default: break;
    }
  }
}

void PutName(char (&dest)[20], const std::string& name)
{
  std::memset(dest, 0, sizeof dest);
  std::memcpy(dest, name.data(), std::min<size_t>(name.size(), 19));
}

void TDLSFile::BuildTables(TSf2Hydra& hydra)
{
  const std::string fileName = Sf2.FileName;
  // Sample headers. 16-bit mono waves are read in place; 8-bit waves and the channels of two-channel
  // waves are read through a converting sample source. A two-channel wave becomes a linked pair.
  std::vector<int> firstSampleOfWave(sample.size(), -1);
  for (size_t w = 0; w < sample.size(); ++w) {
    const TWave& wave = sample[w];
    const bool eightBit = wave.bits == 8;
    const bool stereo = wave.channels == 2;
    const uint32_t bytesPerPoint = eightBit ? 1 : 2;
    const uint32_t frameSize = bytesPerPoint * (stereo ? 2 : 1);
    const uint32_t frames = wave.dataSize / frameSize;
    sfSample rec{};
    PutName(rec.achSampleName, wave.name);
    rec.dwSampleRate = wave.rate;
    rec.byOriginalKey = 60;
    if (wave.sampler) {
      const uint8_t* s = wave.sampler->data();
      rec.byOriginalKey = static_cast<uint8_t>(GetLE32(s + 12));
      // The pitch fraction is a fraction of a semitone: 0x80000000 is 50 cents.
      rec.shCorrection = static_cast<int8_t>(std::lround(GetLE32(s + 16) * 100.0 / 4294967296.0));
      if (GetLE32(s + 28) > 0) {
        rec.dwStartloop = GetLE32(s + 44);
        rec.dwEndloop = GetLE32(s + 48);
      }
    } else if (wave.info) {
      if (wave.info->hasLoop) {
        rec.dwStartloop = wave.info->loopStart;
        rec.dwEndloop = wave.info->loopStart + wave.info->loopLength;
      }
      rec.byOriginalKey = static_cast<uint8_t>(wave.info->unityNote);
      rec.shCorrection = static_cast<int8_t>(wave.info->fineTune);
    }
    rec.sfSampleType = monoSample;
    firstSampleOfWave[w] = static_cast<int>(hydra.shdr.size());
    const int channels = stereo ? 2 : 1;
    if (!eightBit && !stereo && wave.channels != 1)
      Info("DLS: wave %zu \"%s\" has %u channels; its data is read as one", w, wave.name.c_str(), wave.channels);
    for (int c = 0; c < channels; ++c) {
      sfSample one = rec;
      const uint64_t start = wave.dataPos;
      one.dwStart = static_cast<uint32_t>(start);
      one.dwEnd = one.dwStart + (eightBit || stereo ? frames : wave.dataSize / 2);
      if (stereo) {
        one.sfSampleType = c == 0 ? leftSample : rightSample;
        one.wSampleLink = static_cast<uint16_t>(hydra.shdr.size() + (c == 0 ? 1 : -1));
      }
      if (eightBit || stereo)
        hydra.sampleSources.emplace_back(hydra.shdr.size(),
                                         TsampleFile{static_cast<int64_t>(start + c * bytesPerPoint), 1,
                                                     static_cast<uint16_t>(frameSize), fileName, stereo});
      hydra.shdr.push_back(one);
    }
  }
  sfSample terminal{};
  PutName(terminal.achSampleName, "EOS");
  hydra.shdr.push_back(terminal);

  // Instruments: a melodic instrument's articulation is its global zone; each region is a zone (two
  // for a two-channel wave).
  for (size_t j = 0; j < instruments.size(); ++j) {
    const intrument_t& inst = instruments[j];
    sfInst header{};
    PutName(header.achInstName, inst.name);
    header.wInstBagNdx = static_cast<uint16_t>(hydra.ibag.size());
    hydra.inst.push_back(header);
    if (hydra.igen.size() > 65000)
      continue;  // the generator table is full: further instruments stay empty
    auto zone = [&]() {
      hydra.ibag.push_back({static_cast<uint16_t>(hydra.igen.size()), 0});
      return TGenBuilder{hydra.igen};
    };
    if (!inst.IsDrum()) {
      TGenBuilder global = zone();
      ConvertArticulation(inst.blocks, global);
    }
    // The header's region count is not believed beyond the regions the file holds.
    const size_t first = inst.firstSplits;
    const size_t available = region.size() > first ? region.size() - first : 0;
    const size_t count = inst.headerRead ? std::min<size_t>(inst.numSplits, available) : 0;
    for (size_t k = 0; k < count; ++k) {
      const REGION_t& r = region[first + k];
      const int waveIndex = WaveOfLink(r.sampleIx);
      const bool waveKnown = waveIndex >= 0 && static_cast<size_t>(waveIndex) < sample.size();
      const int firstSample = waveKnown ? firstSampleOfWave[static_cast<size_t>(waveIndex)] : r.sampleIx;
      const int channels = waveKnown && sample[static_cast<size_t>(waveIndex)].channels == 2 ? 2 : 1;
      const sfSample* wave = waveKnown ? &hydra.shdr[static_cast<size_t>(firstSample)] : nullptr;
      for (int c = 0; c < channels; ++c) {
        TGenBuilder g = zone();
        if (inst.IsDrum())
          ConvertArticulation(r.blocks, g);
        g.Add(genSampleID, firstSample + c);
        if (r.keyLo != 0 || r.keyHi < 127)
          g.AddRange(genKeyRange, r.keyLo, r.keyHi);
        if (r.velLo != 0 || r.velHi < 127)
          g.AddRange(genVelRange, r.velLo, r.velHi);
        // A region without sample information anywhere plays at the wave's own key.
        if (r.rootKnown && (!wave || r.root != wave->byOriginalKey))
          g.Add(genOverridingRootKey, r.root);
        // The region's tuning, beyond the correction its sample already carries.
        const int tune = r.rootKnown && wave ? r.fineTune - wave->shCorrection : 0;
        if (tune / 100 != 0)
          g.Add(51, tune / 100);
        if (tune % 100 != 0)
          g.Add(genFineTune, tune % 100);
        if (r.rgain != 0)
          g.Add(genInitialAttenuation, -r.rgain);
        if (channels == 2)
          g.Add(genPan, c == 0 ? -500 : 500);
        g.Add(genSampleModes, r.hasloop ? 1 : 0);
        if (r.hasloop) {
          const int64_t d = static_cast<int64_t>(r.loopStart) - (wave ? wave->dwStartloop : 0);
          const int64_t e = static_cast<int64_t>(r.loopEnd) - (wave ? wave->dwEndloop : 0);
          auto offsets = [&](int64_t delta, int fine, int coarse) {
            if (delta / 32768 > 32767 || delta / 32768 < -32768)
              delta = 0;  // beyond what the offsets can express
            g.Add(fine, static_cast<int>(delta % 32768));
            if (delta / 32768 != 0)
              g.Add(coarse, static_cast<int>(delta / 32768));
          };
          offsets(d, genStartloopAddrsOffset, genStartloopAddrsCoarseOffset);
          offsets(e, genEndloopAddrsOffset, genEndloopAddrsCoarseOffset);
        }
      }
    }
  }
  sfInst endInst{};
  PutName(endInst.achInstName, "EOI");
  endInst.wInstBagNdx = static_cast<uint16_t>(hydra.ibag.size());
  hydra.inst.push_back(endInst);
  hydra.ibag.push_back({static_cast<uint16_t>(hydra.igen.size()), 0});
  hydra.igen.push_back({0, 0});
  hydra.imod.assign(1, sfModList{});

  // One preset per instrument.
  for (size_t j = 0; j < instruments.size(); ++j) {
    const intrument_t& inst = instruments[j];
    sfPresetHeader p{};
    PutName(p.achPresetName, inst.name);
    p.wBank = inst.IsDrum() ? 128 : (inst.bankLo != 0 ? inst.bankLo >> 8 : 0);
    p.wPreset = inst.progrm;
    p.wPresetBagNdx = static_cast<uint16_t>(hydra.pbag.size());
    hydra.phdr.push_back(p);
    hydra.pbag.push_back({static_cast<uint16_t>(hydra.pgen.size()), 0});
    hydra.pgen.push_back({genInstrument, static_cast<uint16_t>(j)});
  }
  sfPresetHeader endPreset{};
  PutName(endPreset.achPresetName, "EOP");
  endPreset.wPresetBagNdx = static_cast<uint16_t>(hydra.pbag.size());
  hydra.phdr.push_back(endPreset);
  hydra.pbag.push_back({static_cast<uint16_t>(hydra.pgen.size()), 0});
  hydra.pgen.push_back({0, 0});
  hydra.pmod.assign(1, sfModList{});

  if (Sf2.INAM.empty())
    Sf2.INAM = std::filesystem::path(fileName).stem().string();
}

}  // namespace

bool TSf2Riff::ReadDLS(TSf2Hydra& hydra)
{
  if (!FS) {
    Info("DLS: %s could not be read (%d)", FileName.c_str(), DlsCannotOpen);
    return false;
  }
  TDLSFile dls(*this, *FS);
  const int code = dls.ReadFile();
  if (code != DlsOk) {
    Info("DLS: %s could not be read (%d)", FileName.c_str(), code);
    return false;
  }
  if (dls.HasCollectionHeader())
    dls.BuildTables(hydra);
  return true;
}

}  // namespace zelto
