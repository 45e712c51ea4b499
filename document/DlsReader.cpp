// The DLS collection reader: instruments, regions, articulation and the wave pool become hydra tables,
// from which the model is built as for a SoundFont 2 file. Wave data stays in the DLS file.
#include "ChunkStream.h"
#include "GenCatalogue.h"
#include "ReadAheadSource.h"
#include "Sf2Messages.h"
#include "Sf2Riff.h"
#include "Trace.h"
#include "UserInterface.h"

#include <array>
#include <cinttypes>
#include <cmath>
#include <filesystem>
#include <optional>
#include <unordered_map>

namespace zelto {
namespace {

// Return codes of the walk; ReadDLS logs a nonzero code with the fault's reason and detail.
constexpr int DlsOk = 0, DlsCannotOpen = -1, DlsBadChunk = -2, DlsShortHeader = -3, DlsNotDls = -4;
// Walk refuses a list once 11 are already open, so at most 11 levels nest. An INFO chunk is read
// only up to its first 5000 bytes. Region headers beyond 65535 regions add no region.
constexpr int MaxRegions = 65535, MaxListDepth = 11, MaxInfoText = 5000;
// What the hydra tables' 16-bit indices can number: samples, instruments, zones and generators.
constexpr size_t MaxSamples = 65535, MaxInstruments = 65535, MaxTableIndex = 65535;
// A sample number no bank holds: the model build drops it, so the zone plays nothing.
constexpr uint16_t NoSample = 0xFFFF;
// Lists without wave data are read whole, in one call, up to this size.
constexpr uint64_t MaxListRead = 16u << 20;

// The reasons a collection is refused, shown after "Error in file: <name>: ".
namespace dlsmsg {
constexpr const char* NotDls = "not a DLS collection";
constexpr const char* ShortHeader = "a chunk header is cut short";
constexpr const char* ShortList = "a list too short for its type";
constexpr const char* CutShort = "a chunk is cut short by the end of the file";
constexpr const char* TooDeep = "lists nested too deep";
constexpr const char* BadInstrumentHeader = "an instrument header of the wrong size";
constexpr const char* BadRegionHeader = "a region header of the wrong size";
constexpr const char* BadWaveLink = "a wave link of the wrong size";
constexpr const char* BadSampleInfo = "sample information of the wrong size";
constexpr const char* WaveBeforeRegions = "a wave before the first region";
constexpr const char* BadWaveFormat = "a wave format of the wrong size";
constexpr const char* BadSampler = "a sampler chunk of more than one loop";
constexpr const char* TooManySamples = "more samples than a bank holds (65535)";
constexpr const char* OutOfMemory = "not enough memory to read it";
}  // namespace dlsmsg

// One connection block of an articulation chunk.
struct connblock_t {
  // The fields are read in this order from each 12-byte block: four little-endian 16-bit values,
  // then the 32-bit scale.
  uint16_t source, ctrl, dest, trans;
  int32_t scale;  // 16.16 fixed point
};
using TBlocks = std::vector<connblock_t>;

// One entry per "ins " list, up to 65535. Its regions form a contiguous run of the region vector
// that starts at firstSplits and holds regionsRead entries. BuildTables reads exactly that run.
struct intrument_t {
  uint16_t bankLo = 0, bankHi = 0, progrm = 0;
  size_t firstSplits = 0;
  uint32_t numSplits = 0;   // as the instrument header states it
  size_t regionsRead = 0;   // regions its list really holds
  std::string name;
  TBlocks blocks;
  bool headerRead = false;
  // The top bit of bankHi marks a drum instrument. A drum instrument gets a per-region
  // articulation and preset bank 128. A melodic one gets a shared global zone instead.
  bool IsDrum() const { return (bankHi & 0x8000) != 0; }
};

// One per region header, in file order across all instruments. The default key and velocity ranges
// are full, so BuildTables writes no range generator for them.
struct REGION_t {
  int32_t sampleIx = 0;  // the wave link's table index
  int wave = -1;         // the wave it names, once the pool is known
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
  size_t regionsBefore = 0;  // regions read before it: only those take it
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
  uint64_t poolOffset = 0;  // of its list, from the start of the wave pool's data
  // Any channel count other than 2 counts as one sample header, matching the single header
  // BuildTables makes for it.
  size_t Samples() const { return channels == 2 ? 2 : 1; }
};

// A refusal: the code of the walk, the reason shown to the user, and what the trace adds.
struct TDlsFault {
  // Refuse fills this once. ReadDLS reads it only when ReadFile returns a nonzero code.
  int code = DlsOk;
  const char* reason = nullptr;
  std::string detail;
};

// The first loop record of a sample-information chunk (after its header, whose size it states).
const uint8_t* FirstLoop(const std::vector<uint8_t>& body, uint32_t size)
{
  // The chunk states its header size in its first 4 bytes, and anything under 20 is taken as 20.
  // The loop count sits at offset 16. The check header + 16 ≤ size keeps the loop's start (at +8)
  // and length (at +12) inside the chunk. Example: header 20, size 36 puts the loop at 20, its
  // start at 28 and its length at 32.
  const uint32_t header = std::max<uint32_t>(GetLE32(body.data()), 20);
  if (GetLE32(body.data() + 16) == 0 || static_cast<uint64_t>(header) + 16 > size)
    return nullptr;
  return body.data() + header;
}

int32_t RoundGain(int32_t attenuation)
{
  // Scales by 25/655360 and rounds to nearest. Example: 1310720 gives 50, and -655360 gives -25.
  return static_cast<int32_t>(std::nearbyint(attenuation * 25.0 / 655360.0));
}

std::string FourCCText(const TFourCC& id)
{
  // Bytes outside printable ASCII (32..126) become '?', so an odd chunk id can go into a message
  // as it is.
  std::string s(id.data(), 4);
  for (char& c : s)
    if (static_cast<unsigned char>(c) < 32 || static_cast<unsigned char>(c) > 126)
      c = '?';
  return s;
}

// Used in two steps. ReadFile walks the RIFF tree, collecting instruments, regions and waves into
// the vectors below, and then resolves wave links. BuildTables is called only after ReadFile
// returned DlsOk; it turns those vectors into hydra tables. The "current" instrument, region and
// wave are the last ones started. Each chunk inside an ins, rgn or wave list applies to them.
class TDLSFile {
public:
  TDLSFile(TSf2Riff& sf2, TByteSource& source) : Sf2(sf2), Ahead(source), In(Ahead) {}

  int ReadFile();
  void BuildTables(TSf2Hydra& hydra);
  bool HasCollectionHeader() const { return hasCollectionHeader; }
  const TDlsFault& Fault() const { return fault; }

private:
  void Walk(const TFourCC& listType, uint64_t remaining);
  void Chunk(const TFourCC& id, uint32_t size);
  void Refuse(int code, const char* reason, std::string detail = {});
  std::vector<uint8_t> ReadBody(uint32_t size, uint32_t atLeast);
  void ReadArticulation(uint32_t size);
  void ReadRegionSampleInfo(uint32_t size);
  void ReadWaveSampleInfo(uint32_t size);
  void ReadInfoText(const TFourCC& id, uint32_t size);
  void LinkWaves();
  // The region most recently added by a region header, or null before the first one.
  REGION_t* CurrentRegion() { return LayerNum >= 0 ? &region[static_cast<size_t>(LayerNum)] : nullptr; }
  intrument_t* CurrentInstrument()
  {
    // instrnum counts every instrument list, including those past the 65535 kept. So it runs past
    // the vector, and chunks of those instruments find null here and are dropped.
    return instrnum >= 0 && instrnum < static_cast<int>(instruments.size()) ? &instruments[static_cast<size_t>(instrnum)]
                                                                             : nullptr;
  }
  // The wave whose format chunk came last. A data, smpl or wsmp chunk attaches to it.
  TWave* CurrentWave() { return numSample >= 0 ? &sample[static_cast<size_t>(numSample)] : nullptr; }
  // Enclosing(0) is the innermost open list; Enclosing(1) is the one holding it.
  const TFourCC& Enclosing(size_t up) const { return listoflists[listoflists.size() - 1 - up]; }
  bool InsideInstrument() const
  {
    // True when any open list, at any depth, is an instrument list.
    return std::any_of(listoflists.begin(), listoflists.end(), [](const TFourCC& t) { return IsFourCC(t, "ins "); });
  }

  TSf2Riff& Sf2;
  TReadAheadSource Ahead;
  TChunkStream In;
  // Index of the instrument list being walked, -1 before the first.
  int instrnum = -1;
  uint32_t numprogs = 0;  // as the collection header states it
  TDlsFault fault;
  // Index of the last region added; its start value of -1 means none yet.
  int LayerNum = -1;
  // Index of the last wave added; its start value of -1 means none yet.
  int numSample = -1;
  size_t samplesNeeded = 0;  // sample headers the waves so far become
  // Every "ins " list seen, including those past the 65535 kept. ReadFile compares this with the
  // header's count.
  size_t instrumentLists = 0;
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

void TDLSFile::Refuse(int code, const char* reason, std::string detail)
{
  // Once a fault is set, later calls while the nested walks unwind leave it as it is, and every
  // Walk loop stops on it.
  if (fault.code != DlsOk)
    return;  // the first fault is the one to report
  fault = {code, reason, std::move(detail)};
}

std::vector<uint8_t> TDLSFile::ReadBody(uint32_t size, uint32_t atLeast)
{
  std::vector<uint8_t> body = In.ReadBytes(size);
  // Zero bytes are padded up to atLeast, so reads at fixed offsets stay inside the vector. A short
  // chunk then yields zeros for the fields it lacks.
  body.resize(std::max<size_t>(body.size(), atLeast), 0);
  return body;
}

int TDLSFile::ReadFile()
{
  // The INFO fields and version are reset before reading, so nothing from a file read before is
  // left in them.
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
    if (!IsFourCC(In.ReadId(), "RIFF")) {
      Refuse(DlsNotDls, dlsmsg::NotDls, "no RIFF header");
      return fault.code;
    }
    // The RIFF size is read before the form type, and the 8 bytes of the RIFF header precede it.
    uint64_t riffSize = In.ReadU32();
    const uint64_t fileSize = In.Position() + In.Remaining();
    // A RIFF size of zero, or one claiming more than the file holds, falls back to the file's
    // length. Example: a 1000-byte file whose header states 5000 is walked as 992 bytes.
    if (riffSize == 0 || riffSize > fileSize - 8)
      riffSize = fileSize - 8;
    const TFourCC form = In.ReadId();
    if (!IsFourCC(form, "DLS ")) {
      Refuse(DlsNotDls, dlsmsg::NotDls, "form " + FourCCText(form));
      return fault.code;
    }
    // The 4 bytes of the form type are already read, so they come off the size the walk covers.
    Walk(form, riffSize >= 4 ? riffSize - 4 : 0);
  } catch (const ETruncated&) {
    // A file too short even for the RIFF id, size and form is refused as not DLS.
    Refuse(DlsNotDls, dlsmsg::NotDls, "shorter than a RIFF header");
  }
  if (fault.code != DlsOk)
    return fault.code;
  // Wave links are resolved only after the whole file is read, since the wave pool comes after the
  // instruments that name it.
  LinkWaves();
  // The header's count is redundant with the lists themselves: when the two disagree, the lists win.
  if (hasCollectionHeader && numprogs != instrumentLists)
    Info("DLS: the collection header counts %" PRIu32 " instruments, the instrument list holds %zu; those are read",
         numprogs, instrumentLists);
  // BuildTables is skipped without a collection header, so the bank is returned empty but without
  // a refusal.
  if (!hasCollectionHeader)
    Info("DLS: no collection header: the bank stays empty");
  return DlsOk;
}

void TDLSFile::Walk(const TFourCC& listType, uint64_t remaining)
{
  // Checked before pushing, so the list stack and the list-start stack stay the same size on every
  // path.
  if (listoflists.size() >= MaxListDepth) {
    Refuse(DlsBadChunk, dlsmsg::TooDeep, "more than " + std::to_string(MaxListDepth) + " levels");
    return;
  }
  // The list type and its start position are pushed together and popped together at the end of
  // this walk.
  listoflists.push_back(listType);
  listStarts.push_back(listStart);
  // A list without wave data is read in one call; the walk then parses it from memory.
  const bool holdsWaveData = IsFourCC(listType, "DLS ") || IsFourCC(listType, "wvpl") || IsFourCC(listType, "wave") ||
                             IsFourCC(listType, "WAVE");
  // Lists longer than 16 MiB are not held either, and are read piece by piece.
  if (!holdsWaveData && remaining <= MaxListRead)
    Ahead.Hold(In.Position(), static_cast<size_t>(remaining));
  // Fewer than 8 remaining bytes cannot hold a chunk header and are passed over.
  while (remaining > 7 && fault.code == DlsOk) {
    TFourCC id;
    uint64_t size;
    const uint64_t headerPos = In.Position();
    try {
      id = In.ReadId();
      size = In.ReadU32();
    } catch (const ETruncated&) {
      Refuse(DlsShortHeader, dlsmsg::ShortHeader, "at byte " + std::to_string(headerPos));
      break;
    }
    // Chunks are padded to an even size. Example: a 5-byte chunk takes 6 bytes plus its 8-byte
    // header, so 14 bytes come off remaining. If remaining is too small, it drops to 0 and this is
    // the last chunk of the list.
    const uint64_t padded = (size + 1) & ~uint64_t{1};
    remaining = remaining >= padded + 8 ? remaining - padded - 8 : 0;
    // A chunk never reaches past the end of the file; its pad byte is not part of its data.
    size = std::min<uint64_t>(size, In.Remaining());
    // Every chunk ends with a seek to here, whatever its handler read, so a handler that reads
    // less or more than the chunk still leaves the walk at the next header.
    const uint64_t chunkEnd = std::min<uint64_t>(In.Position() + padded, In.Position() + In.Remaining());
    try {
      if (IsFourCC(id, "LIST")) {
        if (size < 4) {
          Refuse(DlsShortHeader, dlsmsg::ShortList, "LIST of " + std::to_string(size) + " bytes at byte " +
                                                        std::to_string(headerPos));
        } else {
          const TFourCC type = In.ReadId();
          if (IsFourCC(type, "ins ")) {
            ++instrumentLists;
            // Instruments past the limit are counted but not stored. The message is shown only at
            // the first one left out.
            if (instruments.size() < MaxInstruments)
              instruments.emplace_back();
            else if (instruments.size() == MaxInstruments && instrumentLists == MaxInstruments + 1)
              Info("DLS: instruments after the first %zu are left out", MaxInstruments);
            // Incremented even for instruments that are not stored, so CurrentInstrument returns
            // null while their chunks are read.
            ++instrnum;
          }
          if (IsFourCC(type, "wvpl"))
            poolStart = In.Position();
          // Points back to the LIST header itself: 8 bytes of header plus 4 of type.
          listStart = In.Position() - 12;
          // The list's type is already read, so 4 bytes come off the size passed down.
          Walk(type, size - 4);
        }
      } else {
        // A size larger than a chunk's 32 bits cannot occur here, as it was read as 32 bits and
        // only clamped down.
        Chunk(id, static_cast<uint32_t>(size));
      }
    } catch (const ETruncated&) {
      // A read past the end inside a chunk's handler refuses the file; the fault then stops this
      // loop and every enclosing one.
      Refuse(DlsBadChunk, dlsmsg::CutShort, FourCCText(id) + " at byte " + std::to_string(headerPos));
    }
    if (fault.code != DlsOk) {
      Info_2("DLS Error");
      break;
    }
    In.Seek(chunkEnd);
  }
  listoflists.pop_back();
  listStarts.pop_back();
}

// Chunks are handled by the innermost open list's type. A chunk that no branch names is skipped by
// the walk's seek.
void TDLSFile::Chunk(const TFourCC& id, uint32_t size)
{
  const TFourCC& list = Enclosing(0);
  const uint64_t headerPos = In.Position() - 8;
  auto sized = [&]() { return std::to_string(size) + " bytes at byte " + std::to_string(headerPos); };
  if (IsFourCC(list, "DLS ")) {
    if (IsFourCC(id, "colh")) {
      // The count is only compared with the instrument lists the collection really holds.
      numprogs = GetLE32(ReadBody(size, 4).data());
      hasCollectionHeader = true;
    } else if (IsFourCC(id, "ptbl") && size >= 8) {
      const std::vector<uint8_t> head = In.ReadBytes(8);
      // The stated header size is taken as at least 8. The number of cues is limited to what fits
      // after the header. Example: size 24, header 8, count 10 keeps (24 - 8) / 4 = 4 cues.
      const uint32_t header = std::max<uint32_t>(GetLE32(head.data()), 8);
      const uint64_t cues = std::min<uint64_t>(GetLE32(head.data() + 4), size >= header ? (size - header) / 4 : 0);
      // Skips any header bytes past the 8 already read, before the cue table.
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
        Refuse(DlsBadChunk, dlsmsg::BadInstrumentHeader, sized());
        return;
      }
      const std::vector<uint8_t> body = ReadBody(size, 12);
      intrument_t* inst = CurrentInstrument();
      if (!inst)
        return;  // beyond the instruments a bank holds
      // The next region added will have index LayerNum + 1, so that is where this instrument's run
      // of regions starts.
      inst->numSplits = GetLE32(body.data());
      inst->bankLo = GetLE16(body.data() + 4);
      inst->bankHi = GetLE16(body.data() + 6);
      inst->progrm = GetLE16(body.data() + 8);
      inst->firstSplits = static_cast<size_t>(LayerNum + 1);
      inst->regionsRead = 0;
      inst->headerRead = true;
    }
    return;
  }
  if (IsFourCC(list, "rgn ") || IsFourCC(list, "rgn2")) {
    if (IsFourCC(id, "rgnh")) {
      // A region header of 15 bytes or more is refused. Within that, one under 8 bytes is refused
      // too, since the four ranges are read from its first 8 bytes.
      if (size >= 15) {
        Refuse(DlsBadChunk, dlsmsg::BadRegionHeader, sized());
        return;
      }
      std::vector<uint8_t> body = In.ReadBytes(size);
      if (body.size() < 8) {
        Refuse(DlsShortHeader, dlsmsg::BadRegionHeader, sized());
        return;
      }
      // Past 65535 regions no region is added, and the region chunks that follow apply to the last
      // one.
      if (LayerNum >= MaxRegions - 1)
        return;
      REGION_t r;
      r.keyLo = body[0];
      // Each range field is 16 bits wide; only its low byte is kept.
      r.keyHi = body[2];
      r.velLo = body[4];
      r.velHi = body[6];
      region.push_back(std::move(r));
      ++LayerNum;
      // Regions count for the instrument whose list holds them, after its header.
      intrument_t* inst = CurrentInstrument();
      // A region counts only while it extends the instrument's contiguous run. Example:
      // firstSplits 4 with 2 regions read counts a region only when it lands at index 6.
      if (inst && inst->headerRead && InsideInstrument() && inst->firstSplits + inst->regionsRead == region.size() - 1)
        ++inst->regionsRead;
    } else if (IsFourCC(id, "wlnk")) {
      if (size != 12) {
        Refuse(DlsBadChunk, dlsmsg::BadWaveLink, sized());
        return;
      }
      const std::vector<uint8_t> body = ReadBody(size, 12);
      if (REGION_t* r = CurrentRegion())
        r->sampleIx = static_cast<int32_t>(GetLE32(body.data() + 8));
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
      // A wave's format is refused until at least one region exists.
      if (LayerNum < 0) {
        Refuse(DlsBadChunk, dlsmsg::WaveBeforeRegions, "at byte " + std::to_string(headerPos));
        return;
      }
      if (size >= 19) {
        Refuse(DlsBadChunk, dlsmsg::BadWaveFormat, sized());
        return;
      }
      const std::vector<uint8_t> body = ReadBody(size, 16);
      TWave w;
      // The enclosing wave list's header position, made relative to the pool's data. LinkWaves
      // matches it against the pool table's cues.
      w.poolOffset = listStarts.back() >= poolStart ? listStarts.back() - poolStart : 0;
      w.channels = GetLE16(body.data() + 2);
      w.rate = GetLE32(body.data() + 4);
      w.bits = GetLE16(body.data() + 14);
      // Sample numbers are 16 bits wide in a bank: a pool beyond that cannot be played as it is.
      if (samplesNeeded + w.Samples() > MaxSamples) {
        Refuse(DlsBadChunk, dlsmsg::TooManySamples, "wave " + std::to_string(sample.size()) + " at byte " + std::to_string(headerPos));
        return;
      }
      samplesNeeded += w.Samples();
      sample.push_back(std::move(w));
      ++numSample;
    } else if (IsFourCC(id, "data")) {
      if (TWave* w = CurrentWave()) {
        // Only the position and size are kept. The samples are read later from the file at this
        // position.
        w->dataPos = In.Position();
        w->dataSize = size;
      }
    } else if (IsFourCC(id, "smpl")) {
      if (size > 60) {
        Refuse(DlsBadChunk, dlsmsg::BadSampler, sized());
        return;
      }
      // Padded to 60 bytes, so BuildTables can read the sampler fields up to the first loop's end
      // at offset 48.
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
    Refuse(DlsBadChunk, dlsmsg::BadSampleInfo, std::to_string(size) + " bytes at byte " + std::to_string(In.Position() - 8));
    return;
  }
  // Padded to 36 bytes; FirstLoop's size check decides whether any loop bytes are real.
  const std::vector<uint8_t> body = ReadBody(size, 36);
  REGION_t* r = CurrentRegion();
  // A sample-information chunk seen before any region header is read but dropped.
  if (!r)
    return;  // sample information before its region header
  const uint16_t unity = GetLE16(body.data() + 4);
  // A unity note of 128 or more becomes 60. The region's own sample information marks it done, so
  // LinkWaves does not give it the wave's.
  r->root = static_cast<int16_t>(unity < 128 ? unity : 60);
  r->fineTune = static_cast<int16_t>(GetLE16(body.data() + 6));
  r->rootKnown = true;
  r->rgain = RoundGain(static_cast<int32_t>(GetLE32(body.data() + 8)));
  if (const uint8_t* loop = FirstLoop(body, size)) {
    r->hasloop = true;
    r->loopStart = GetLE32(loop + 8);
    // The loop end is computed as start plus length. Example: start 100, length 50 gives end 150.
    r->loopEnd = r->loopStart + GetLE32(loop + 12);
  }
  r->wsmpDone = true;
}

void TDLSFile::ReadWaveSampleInfo(uint32_t size)
{
  if (size < 20) {
    Refuse(DlsBadChunk, dlsmsg::BadSampleInfo, std::to_string(size) + " bytes at byte " + std::to_string(In.Position() - 8));
    return;
  }
  const std::vector<uint8_t> body = ReadBody(size, 36);
  TWave* w = CurrentWave();
  if (!w)
    return;
  TWaveSampleInfo info;
  info.unityNote = GetLE16(body.data() + 4);
  info.fullFineTune = static_cast<int16_t>(GetLE16(body.data() + 6));
  // The clamp keeps the value within the 8-bit correction a sample header holds. Example: 300
  // stays as 300 in fullFineTune but becomes 127 here.
  info.fineTune = static_cast<int16_t>(std::clamp<int>(info.fullFineTune, -127, 127));
  info.attenuation = static_cast<int32_t>(GetLE32(body.data() + 8));
  if (const uint8_t* loop = FirstLoop(body, size)) {
    info.hasLoop = true;
    info.loopStart = GetLE32(loop + 8);
    info.loopLength = GetLE32(loop + 12);
  }
  // Records how many regions exist now. LinkWaves gives this information only to regions with a
  // smaller index.
  info.regionsBefore = region.size();
  w->info = info;
}

// Resolves every region's wave link once the whole pool is known (through the pool table's cue
// offsets when there is one), and gives regions without sample information of their own the
// information of their wave.
void TDLSFile::LinkWaves()
{
  // The first wave at each offset; a cue may point at the list or at its type, 4 bytes further.
  std::unordered_map<uint64_t, int> waveAt;
  // emplace keeps the first wave at an offset, so a later wave at the same offset does not replace
  // it.
  for (size_t w = 0; w < sample.size(); ++w)
    waveAt.emplace(sample[w].poolOffset, static_cast<int>(w));
  auto waveOfCue = [&](uint64_t cue) {
    int found = -1;
    // The cue itself and the offsets 4 before and after are tried. When several hit, the lowest
    // wave number wins. cue - 4 is tried only when the cue is at least 4.
    for (const uint64_t offset : {cue, cue + 4, cue >= 4 ? cue - 4 : UINT64_MAX})
      if (const auto it = waveAt.find(offset); it != waveAt.end() && (found < 0 || it->second < found))
        found = it->second;
    return found;
  };
  std::vector<int> waveOfTable(poolTable.size());
  for (size_t t = 0; t < poolTable.size(); ++t)
    waveOfTable[t] = waveOfCue(poolTable[t]);

  for (size_t k = 0; k < region.size(); ++k) {
    REGION_t& r = region[k];
    // Without a pool table entry that resolves, the link's index itself is taken as the wave
    // number. Example: with no pool table, index 3 names the fourth wave, if the pool holds one.
    int w = r.sampleIx;
    if (r.sampleIx >= 0 && static_cast<size_t>(r.sampleIx) < waveOfTable.size() && waveOfTable[static_cast<size_t>(r.sampleIx)] >= 0)
      w = waveOfTable[static_cast<size_t>(r.sampleIx)];
    // A negative or too-large result marks the region as linking no wave.
    r.wave = w >= 0 && static_cast<size_t>(w) < sample.size() ? w : -1;
    if (r.wave < 0 || r.wsmpDone)
      continue;
    const std::optional<TWaveSampleInfo>& info = sample[static_cast<size_t>(r.wave)].info;
    // The wave's information is passed over if it came after this region.
    if (!info || k >= info->regionsBefore)
      continue;
    r.root = static_cast<int16_t>(info->unityNote);
    // The full tuning is kept here, not the clamped one. BuildTables later subtracts the sample's
    // clamped correction, so the region's generators carry the rest.
    r.fineTune = info->fullFineTune;
    r.rootKnown = true;
    r.rgain = RoundGain(info->attenuation);
    if (info->hasLoop) {
      r.hasloop = true;
      r.loopStart = info->loopStart;
      r.loopEnd = info->loopStart + info->loopLength;
    }
  }
}

void TDLSFile::ReadArticulation(uint32_t size)
{
  // A chunk under 8 bytes has no count and is passed over without a refusal.
  if (size < 8)
    return;
  const std::vector<uint8_t> head = In.ReadBytes(8);
  const uint32_t header = std::max<uint32_t>(GetLE32(head.data()), 8);
  const uint32_t n = GetLE32(head.data() + 4);
  // A block count of zero, over 65535, or one whose blocks do not fit after the header drops the
  // whole chunk. Example: size 20, header 8, count 1 fits, since 8 + 12 ≤ 20.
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
  // A drum instrument's articulation goes to its last region. For a melodic instrument, a list
  // replaces the one held only when it has more blocks. Example: 5 blocks held, 3 offered: the 5
  // stay.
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
  // The text ends at its first zero byte, or at the end of what was read.
  while (n < body.size() && body[n] != 0)
    ++n;
  const std::string text(reinterpret_cast<const char*>(body.data()), n);
  const std::pair<const char*, std::string TSf2Riff::*> fields[] = {
      {"ICRD", &TSf2Riff::ICRD}, {"IPRD", &TSf2Riff::IPRD}, {"IENG", &TSf2Riff::IENG},
      {"ICOP", &TSf2Riff::ICOP}, {"ISFT", &TSf2Riff::ISFT}, {"ICMT", &TSf2Riff::ICMT}};
  // These collection fields are taken from any INFO list, at whatever depth, and only when the
  // text is not empty.
  for (const auto& [name, field] : fields)
    if (IsFourCC(id, name) && !text.empty())
      Sf2.*field = text;
  if (IsFourCC(id, "INAM") && listoflists.size() >= 2) {
    // Enclosing(0) is the INFO list, so the list one up decides whether the name belongs to the
    // current instrument or the current wave.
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
  // Appends generators to the vector it refers to, the zone being built. addZone empties that
  // vector after each zone.
  std::vector<sfGenList>& gens;
  void Add(int oper, int amount) { gens.push_back({static_cast<uint16_t>(oper), static_cast<uint16_t>(amount)}); }
  // Low byte lo, high byte hi. Example: lo 36, hi 60 gives 36 + 60 × 256 = 15396.
  void AddRange(int oper, uint8_t lo, uint8_t hi) { gens.push_back({static_cast<uint16_t>(oper), static_cast<uint16_t>(lo | (hi << 8))}); }
};

int SustainFromPermille(int v)
{
  // A value under 1 gives the cap 1440. Otherwise it is -200·log10(v/1000), rounded and held to
  // 0..1440. Example: 500 gives 60, and 1000 or more gives 0.
  if (v < 1)
    return 1440;
  return std::clamp(static_cast<int>(-std::nearbyint(200.0 * std::log10(v / 1000.0))), 0, 1440);
}

// One generator per articulation block the program understands; later ones win when the model is built.
void ConvertArticulation(const TBlocks& blocks, TGenBuilder& out)
{
  for (const connblock_t& b : blocks) {
    // Keeps the integer part of the 16.16 value. Example: 98304 (1.5) gives 1, and -98304 gives
    // -1.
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
      // Example: 7000 is capped to 6386 and halved to 3193.
      case 0x0207: out.Add(36, std::min(v, 6386) / 2); break;
      case 0x0209: out.Add(38, std::min(v, 6386)); break;
      case 0x020A:
        // A value above 5250 adds nothing for this destination.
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
      // Negated and divided by 128 with truncation. Example: 640 gives -5.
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
  // The field is zeroed first, and at most 19 bytes are copied, so the name always ends with a
  // zero.
  std::memset(dest, 0, sizeof dest);
  std::memcpy(dest, name.data(), std::min<size_t>(name.size(), 19));
}

// Fills the hydra's sample, instrument and preset tables in that order, each closed by its
// terminal record. It takes the wave, region and instrument vectors after ReadFile and LinkWaves.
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
    // Whole frames only; a trailing partial frame is dropped. Example: 16-bit stereo with 4001
    // bytes gives frameSize 4 and 1000 frames.
    const uint32_t frames = wave.dataSize / frameSize;
    sfSample rec{};
    PutName(rec.achSampleName, wave.name);
    rec.dwSampleRate = wave.rate;
    rec.byOriginalKey = 60;
    if (wave.sampler) {
      const uint8_t* s = wave.sampler->data();
      // Unity note, pitch fraction, loop count and the first loop's start and end come from fixed
      // offsets of the padded sampler chunk. A sampler chunk takes precedence over the wave's
      // sample information.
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
    // Regions later name the wave's first header, and the second channel is the next index.
    firstSampleOfWave[w] = static_cast<int>(hydra.shdr.size());
    const int channels = stereo ? 2 : 1;
    if (!eightBit && !stereo && wave.channels != 1)
      Info("DLS: wave %zu \"%s\" has %u channels; its data is read as one", w, wave.name.c_str(), wave.channels);
    for (int c = 0; c < channels; ++c) {
      sfSample one = rec;
      const uint64_t start = wave.dataPos;
      // The start holds the data's file position, and the end adds the point count. That count is
      // frames for converted data, or bytes/2 for 16-bit mono.
      one.dwStart = static_cast<uint32_t>(start);
      one.dwEnd = one.dwStart + (eightBit || stereo ? frames : wave.dataSize / 2);
      if (stereo) {
        one.sfSampleType = c == 0 ? leftSample : rightSample;
        // Each channel links the other: the left one the next header, the right one the one
        // before.
        one.wSampleLink = static_cast<uint16_t>(hydra.shdr.size() + (c == 0 ? 1 : -1));
      }
      // The converting source starts at the channel's first byte and steps by a whole frame.
      // Example: 16-bit stereo gives the left channel dataPos and the right dataPos + 2, both with
      // stride 4.
      if (eightBit || stereo)
        hydra.sampleSources.emplace_back(hydra.shdr.size(),
                                         TsampleFile{static_cast<int64_t>(start + c * bytesPerPoint), 1,
                                                     static_cast<uint16_t>(frameSize), fileName, stereo});
      hydra.shdr.push_back(one);
    }
  }
  // The table ends with a zeroed "EOS" header after all waves.
  sfSample terminal{};
  PutName(terminal.achSampleName, "EOS");
  hydra.shdr.push_back(terminal);

  // Instruments: a melodic instrument's articulation is its global zone; each region is a zone (two
  // for a two-channel wave). Zones that would take a table beyond its 16-bit indices are left out.
  bool tablesFull = false;
  std::vector<sfGenList> zoneGens;
  auto addZone = [&](size_t instrument) {
    // A zone is added only while the bag table stays under 65535 and its generators fit. After the
    // first zone that does not fit, every later zone is dropped, and its generators are still
    // cleared.
    if (!tablesFull && hydra.ibag.size() < MaxTableIndex && hydra.igen.size() + zoneGens.size() <= MaxTableIndex) {
      hydra.ibag.push_back({static_cast<uint16_t>(hydra.igen.size()), 0});
      hydra.igen.insert(hydra.igen.end(), zoneGens.begin(), zoneGens.end());
    } else if (!tablesFull) {
      tablesFull = true;
      Info("DLS: the zone tables are full: zones from instrument %zu \"%s\" on are left out", instrument,
           instruments[instrument].name.c_str());
    }
    zoneGens.clear();
  };
  for (size_t j = 0; j < instruments.size(); ++j) {
    const intrument_t& inst = instruments[j];
    sfInst header{};
    PutName(header.achInstName, inst.name);
    // The instrument's first zone is the next bag to be added.
    header.wInstBagNdx = static_cast<uint16_t>(hydra.ibag.size());
    hydra.inst.push_back(header);
    TGenBuilder g{zoneGens};
    if (!inst.IsDrum()) {
      ConvertArticulation(inst.blocks, g);
      // A melodic instrument gets a global zone first, even when no articulation produced any
      // generator.
      addZone(j);
    }
    // Only regions counted into the instrument's run are read, whatever its header states.
    if (inst.headerRead && inst.numSplits != inst.regionsRead)
      Info("DLS: instrument %zu \"%s\" counts %" PRIu32 " regions, its list holds %zu; those are read", j,
           inst.name.c_str(), inst.numSplits, inst.regionsRead);
    for (size_t k = 0; k < inst.regionsRead; ++k) {
      const REGION_t& r = region[inst.firstSplits + k];
      const bool waveKnown = r.wave >= 0;
      const int firstSample = waveKnown ? firstSampleOfWave[static_cast<size_t>(r.wave)] : NoSample;
      const int channels = waveKnown && sample[static_cast<size_t>(r.wave)].channels == 2 ? 2 : 1;
      // The sample table is complete before this loop, so the pointer stays valid while zones are
      // added.
      const sfSample* wave = waveKnown ? &hydra.shdr[static_cast<size_t>(firstSample)] : nullptr;
      if (!waveKnown)
        Info("DLS: instrument %zu \"%s\": a region links wave %" PRId32 ", which the pool does not hold", j,
             inst.name.c_str(), r.sampleIx);
      for (int c = 0; c < channels; ++c) {
        // A drum region's articulation is repeated in each of its zones, before the sample and
        // range generators.
        if (inst.IsDrum())
          ConvertArticulation(r.blocks, g);
        g.Add(genSampleID, waveKnown ? firstSample + c : NoSample);
        if (r.keyLo != 0 || r.keyHi < 127)
          g.AddRange(genKeyRange, r.keyLo, r.keyHi);
        if (r.velLo != 0 || r.velHi < 127)
          g.AddRange(genVelRange, r.velLo, r.velHi);
        // A region without sample information anywhere plays at the wave's own key.
        if (r.rootKnown && (!wave || r.root != wave->byOriginalKey))
          g.Add(genOverridingRootKey, r.root);
        // The region's tuning, beyond the correction its sample already carries.
        const int tune = r.rootKnown && wave ? r.fineTune - wave->shCorrection : 0;
        // Split into whole hundreds and a remainder, both truncating toward zero. Example: 240
        // gives 2 and 40, while -150 gives -1 and -50.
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
          // The region's loop is written as offsets from the sample header's loop points, or from
          // zero without a wave.
          const int64_t d = static_cast<int64_t>(r.loopStart) - (wave ? wave->dwStartloop : 0);
          const int64_t e = static_cast<int64_t>(r.loopEnd) - (wave ? wave->dwEndloop : 0);
          auto offsets = [&](int64_t delta, int fine, int coarse) {
            // Example: 70000 gives a coarse 2 and a fine 70000 - 65536 = 4464. A delta whose
            // coarse part passes the 16-bit range is written as no offset.
            if (delta / 32768 > 32767 || delta / 32768 < -32768)
              delta = 0;  // beyond what the offsets can express
            g.Add(fine, static_cast<int>(delta % 32768));
            if (delta / 32768 != 0)
              g.Add(coarse, static_cast<int>(delta / 32768));
          };
          offsets(d, genStartloopAddrsOffset, genStartloopAddrsCoarseOffset);
          offsets(e, genEndloopAddrsOffset, genEndloopAddrsCoarseOffset);
        }
        addZone(j);
      }
    }
  }
  sfInst endInst{};
  PutName(endInst.achInstName, "EOI");
  // The "EOI" record points at one last bag. That bag points at a single zero generator, and the
  // modulator table holds one empty record.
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
    // A drum instrument goes to bank 128. Otherwise the high byte of bankLo is the bank. Example:
    // bankLo 0x0100 gives bank 1.
    p.wBank = inst.IsDrum() ? 128 : (inst.bankLo != 0 ? inst.bankLo >> 8 : 0);
    p.wPreset = inst.progrm;
    p.wPresetBagNdx = static_cast<uint16_t>(hydra.pbag.size());
    hydra.phdr.push_back(p);
    hydra.pbag.push_back({static_cast<uint16_t>(hydra.pgen.size()), 0});
    // Each preset has one bag with one generator naming instrument j, the same index as its own.
    hydra.pgen.push_back({genInstrument, static_cast<uint16_t>(j)});
  }
  sfPresetHeader endPreset{};
  PutName(endPreset.achPresetName, "EOP");
  // The "EOP" record closes the preset table with a final bag, a zero generator and one empty
  // modulator.
  endPreset.wPresetBagNdx = static_cast<uint16_t>(hydra.pbag.size());
  hydra.phdr.push_back(endPreset);
  hydra.pbag.push_back({static_cast<uint16_t>(hydra.pgen.size()), 0});
  hydra.pgen.push_back({0, 0});
  hydra.pmod.assign(1, sfModList{});

  // A collection without its own name takes the file's name without folder or extension. Example:
  // "Piano.dls" gives "Piano".
  if (Sf2.INAM.empty())
    Sf2.INAM = std::filesystem::path(fileName).stem().string();
}

void ShowRefusal(const std::string& fileName, const char* reason)
{
  // The message starts with the shared error prefix, then the file name and the reason.
  UI().ShowMessage(mkError, std::string(sf2msg::ErrorInFile) + fileName + ": " + reason);
}

}  // namespace

bool TSf2Riff::ReadDLS(TSf2Hydra& hydra)
{
  // Without an open stream, the file is reported as not opened and nothing is read.
  if (!FS) {
    Info("DLS: %s could not be read (%d)", FileName.c_str(), DlsCannotOpen);
    UI().ShowMessage(mkError, std::string(sf2msg::CouldNotOpenFile) + FileName);
    return false;
  }
  try {
    TDLSFile dls(*this, *FS);
    const int code = dls.ReadFile();
    if (code != DlsOk) {
      const TDlsFault& fault = dls.Fault();
      Info("DLS: %s could not be read (%d): %s: %s", FileName.c_str(), code, fault.reason, fault.detail.c_str());
      ShowRefusal(FileName, fault.reason);
      return false;
    }
    // Without a collection header, no tables are built and the call still returns true.
    if (dls.HasCollectionHeader())
      dls.BuildTables(hydra);
  } catch (const std::bad_alloc&) {
    // Running out of memory anywhere in reading or building resets the tables, so no partly built
    // hydra is left.
    hydra = TSf2Hydra{};
    Info("DLS: %s could not be read: out of memory", FileName.c_str());
    ShowRefusal(FileName, dlsmsg::OutOfMemory);
    return false;
  }
  return true;
}

}  // namespace zelto
