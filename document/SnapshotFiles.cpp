// Snapshot files: every record of a bank in one file, and the audio that is not in its SoundFont file
// in a wave file beside it. Both are written under names of their own, flushed, and renamed into place.
#include "SnapshotFiles.h"

#include "ByteOrder.h"
#include "ChunkStream.h"
#include "FileWriter.h"
#include "GenCatalogue.h"
#include "SaveLeftovers.h"
#include "SnapshotTag.h"
#include "Sf2Messages.h"
#include "Sf2Riff.h"
#include "TextEncoding.h"
#include "Trace.h"
#include "UserInterface.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <unordered_set>
#include <stdexcept>
#include <unistd.h>

namespace zelto {

// The snapshot's texts for the user, verbatim.
namespace snapmsg {
constexpr const char* CannotSave = "Cannot save Snapshot.";
constexpr const char* NoPermission1 = "You may not have permissions to write into the folder ";
constexpr const char* NoPermission2 = "! You must save the SoundFont somewhere else at first.";
constexpr const char* SaveYourWork = "Please save you work now. Let Zelto create a backup file as well!";
}  // namespace snapmsg

namespace {
namespace fs = std::filesystem;

constexpr size_t MaxCount = 65535;       // sample, instrument and preset counts are read back as 16 bits
constexpr size_t MaxTextLength = 65534;  // a text's count (length + 1) is 16 bits
// The fewest bytes a record can take: counts from a file must fit in what is left of it.
constexpr uint64_t MinSampleRecord = 34, MinInstrumentRecord = 31, MinPresetRecord = 8;
constexpr uint64_t SlotBytes = 3 * NumGenerators, MinSplit = 4 + SlotBytes, MinLayer = 6 + SlotBytes;


// --- texts ---

void AppendUtf16(std::u16string& out, uint32_t cp)
{
  if (cp >= 0x10000) {
    cp -= 0x10000;
    out += static_cast<char16_t>(0xD800 + (cp >> 10));
    out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
  } else {
    out += static_cast<char16_t>(cp);
  }
}

// --- the image being written ---

class TImage {
public:
  void U8(uint8_t v) { Data.push_back(v); }
  void U16(uint16_t v) { AppendLE16(Data, v); }
  void U32(uint32_t v) { AppendLE32(Data, v); }
  void U64(uint64_t v)
  {
    U32(static_cast<uint32_t>(v));
    U32(static_cast<uint32_t>(v >> 32));
  }
  // A count (length + 1; 1 for an empty text), then the characters and a zero.
  void Narrow(std::string_view text)
  {
    text = text.substr(0, std::min(text.find('\0'), MaxTextLength));
    U16(static_cast<uint16_t>(text.size() + 1));
    if (text.empty())
      return;
    Data.insert(Data.end(), text.begin(), text.end());
    U8(0);
  }
  void Wide(std::u16string_view text)
  {
    text = text.substr(0, std::min(text.find(u'\0'), MaxTextLength));
    U16(static_cast<uint16_t>(text.size() + 1));
    if (text.empty())
      return;
    for (char16_t unit : text)
      U16(static_cast<uint16_t>(unit));
    U16(0);
  }
  void Slots(const sfInstGenListArr& slots)
  {
    for (const sfInstGenListX& slot : slots) {
      U8(slot.defined ? 1 : 0);
      U16(slot.genAmount);
    }
  }
  void Mods(const TCCModulatorArray& mods)
  {
    for (const TCCModulator& m : mods) {
      const sfModList rec = GetSfMod(m);
      U16(rec.sfModSrcOper);
      U16(rec.sfModDestOper);
      U16(static_cast<uint16_t>(rec.modAmount));
      U16(rec.sfModAmtSrcOper);
      U16(0);
    }
  }

  std::vector<uint8_t> Data;
};

// --- the image being read ---

class TSnapReader {
public:
  explicit TSnapReader(TByteSource& source) : FIn(source) {}

  uint8_t U8()
  {
    uint8_t v;
    FIn.Read(&v, 1);
    return v;
  }
  uint16_t U16() { return FIn.ReadU16(); }
  uint32_t U32() { return FIn.ReadU32(); }
  uint64_t U64()
  {
    const uint64_t low = FIn.ReadU32();
    return low | (static_cast<uint64_t>(FIn.ReadU32()) << 32);
  }
  // A text up to its first zero; a count below 2 is an empty text with nothing after it.
  std::string Narrow()
  {
    const uint16_t n = U16();
    if (n < 2)
      return {};
    const std::vector<uint8_t> bytes = FIn.ReadBytes(n);
    const auto end = std::find(bytes.begin(), bytes.end(), 0);
    return std::string(bytes.begin(), end);
  }
  std::u16string Wide()
  {
    const uint16_t n = U16();
    if (n < 2)
      return {};
    Need(n, 2);
    std::u16string text;
    for (uint16_t i = 0; i < n; ++i) {
      const auto unit = static_cast<char16_t>(U16());
      if (unit == 0) {
        FIn.Skip(2ull * (n - i - 1u));
        break;
      }
      text += unit;
    }
    return text;
  }
  void Slots(sfInstGenListArr& slots)
  {
    for (sfInstGenListX& slot : slots) {
      slot.defined = U8() != 0;
      slot.genAmount = U16();
    }
  }
  // Modulators of a zone; those aimed at no generator are dropped, as the SoundFont reader does.
  TCCModulatorArray Mods(uint16_t count)
  {
    Need(count, 10);
    TCCModulatorArray mods;
    for (uint16_t i = 0; i < count; ++i) {
      sfModList rec{};
      rec.sfModSrcOper = U16();
      rec.sfModDestOper = U16();
      rec.modAmount = static_cast<int16_t>(U16());
      rec.sfModAmtSrcOper = U16();
      rec.sfModTransOper = U16();
      if ((rec.sfModDestOper & 0xFF) >= NumGenerators) {
        Info("Snapshot: a modulator aimed at generator %u is dropped", rec.sfModDestOper & 0xFFu);
        continue;
      }
      mods.push_back(ModulatorFromFile(rec));
    }
    return mods;
  }
  // Fails unless count records of at least each bytes fit in what is left.
  void Need(uint64_t count, uint64_t each)
  {
    if (count * each > FIn.Remaining())
      throw ETruncated();
  }
  uint64_t Position() const { return FIn.Position(); }

private:
  TChunkStream FIn;
};

void RemoveQuietly(const std::string& path)
{
  std::error_code ec;
  if (!path.empty())
    fs::remove(path, ec);
}

// A second name for an existing file (a hard link, or a flushed copy where links are not possible),
// so that it survives a rename over its first name. Empty on failure.
std::string KeepUnderSecondName(const std::string& path)
{
  const std::string second = SnapshotTempPath(path, "old", NextFileNumber());
  if (::link(path.c_str(), second.c_str()) == 0)
    return second;
  std::error_code ec;
  fs::copy_file(path, second, fs::copy_options::none, ec);
  if (ec) {
    RemoveQuietly(second);
    return {};
  }
  SyncFolderOf(second);
  return second;
}

bool SameFile(const std::string& a, const std::string& b)
{
  std::error_code ec;
  return fs::equivalent(a, b, ec);
}

// A sample stored in the wave file, at its byte position there.
struct TStoredWave {
  RSampleData Sample;
  uint64_t Position;
  bool WasInTarget;  // its data was read from the wave file being replaced
};

// Writes every sample record and the points of those not in the SoundFont file.
void WriteSamples(TSf2Riff& doc, TImage& image, TFileWriter& wave, const std::string& waveTarget,
                  std::vector<TStoredWave>& stored, TFileIdentity& identity)
{
  std::vector<RSampleData> samples;
  for (const auto& s : doc.AllSamples)
    if (s) {
      s->Indx = static_cast<uint16_t>(samples.size());
      samples.push_back(s.get());
    }
  if (samples.size() > MaxCount)
    throw std::length_error("more samples than a snapshot holds");
  image.U32(static_cast<uint32_t>(samples.size()));
  std::vector<int16_t> points;
  for (RSampleData s : samples) {
    image.U32(s->NumSamples);
    image.U32(s->Startloop);
    image.U32(s->Endloop);
    image.U32(s->SampleRate);
    image.U32(s->FileOfs);
    std::string name = s->SName.str();
    if (s->IsRomSample() && name.rfind(sf2msg::RomPrefix, 0) == 0)
      name.erase(0, std::string_view(sf2msg::RomPrefix).size());
    image.Narrow(name);
    image.U16(s->Indx);
    image.U8(static_cast<uint8_t>(s->Correction));
    image.U8(0);
    const bool linked = s->SampleLink && doc.HasSample(s->SampleLink);
    image.U16(linked ? s->SampleLink->Indx : 0);
    image.U16(s->SampleType);
    image.U8(s->OriginalKey);
    image.U8(s->Changed ? 1 : 0);
    image.U8(s->wChanged ? 1 : 0);

    bool inWave = false;
    if ((s->sampleFile || s->wChanged) && s->NumSamples > 0 && !s->IsRomSample()) {
      points.resize(s->NumSamples);
      inWave = doc.GetRSampleDataWav(s, points.data());
      if (!inWave && s->sampleFile) {
        // The bank file does not hold these points either: store silence rather than let the sample
        // be read from a place in the bank file that was never its own.
        Info("Snapshot: no data for sample \"%s\"; stored as silence", name.c_str());
        std::fill(points.begin(), points.end(), 0);
        inWave = true;
      }
    }
    image.U8(inWave ? 1 : 0);
    if (inWave) {
      const uint64_t position = wave.Position();
      image.U64(position);
      wave.Write(points.data(), points.size() * sizeof(int16_t));
      identity.Add(points.data(), points.size() * sizeof(int16_t));
      if (wave.Failed())
        throw std::runtime_error("the wave file could not be written");
      stored.push_back({s, position, s->sampleFile && SameFile(s->sampleFile->sFilename, waveTarget)});
    }
  }
}

void WriteInstruments(TSf2Riff& doc, TImage& image, const std::unordered_set<RSampleData>& live)
{
  std::vector<RInstData> insts;
  for (const auto& inst : doc.AllInsts)
    if (inst) {
      inst->IIndx = static_cast<uint16_t>(insts.size());
      insts.push_back(inst.get());
    }
  if (insts.size() > MaxCount)
    throw std::length_error("more instruments than a snapshot holds");
  image.U32(static_cast<uint32_t>(insts.size()));
  for (RInstData inst : insts) {
    char name[20] = {};
    std::copy_n(inst->IName.view().data(), std::min<size_t>(inst->IName.length(), 20), name);
    for (char c : name)
      image.U8(static_cast<uint8_t>(c));
    image.U16(0);
    image.U16(inst->IIndx);
    image.Narrow(inst->IName.view());
    image.U8(inst->IChanged ? 1 : 0);
    image.U32(static_cast<uint32_t>(inst->SplitIGENs.size()));
    for (size_t z = 0; z < inst->SplitIGENs.size(); ++z) {
      RInstGenData& split = inst->SplitIGENs[z];
      // The sample is stored as its number in the sampleID slot.
      if (z > 0 && split.iSampleData && live.count(split.iSampleData))
        split.igens[genSampleID].Set(split.iSampleData->Indx);
      else
        split.igens[genSampleID].Clear();
      split.numIGENS = CountDefined(split.igens);
      split.numIMODS = static_cast<uint16_t>(split.CCModulatorArray.size());
      image.U16(split.numIGENS);
      image.U16(split.numIMODS);
      image.Slots(split.igens);
      image.Mods(split.CCModulatorArray);
    }
  }
}

void WritePresets(TSf2Riff& doc, TImage& image)
{
  std::unordered_set<RInstData> live;
  for (const auto& inst : doc.AllInsts)
    if (inst)
      live.insert(inst.get());
  if (doc.AllPresets.size() > MaxCount)
    throw std::length_error("more presets than a snapshot holds");
  image.U32(static_cast<uint32_t>(doc.AllPresets.size()));
  for (const auto& p : doc.AllPresets) {
    image.Narrow(p->PresetName.view());
    image.U8(p->Bank);
    image.U8(p->Preset);
    image.U32(static_cast<uint32_t>(p->Layers.size()));
    for (size_t l = 0; l < p->Layers.size(); ++l) {
      RPresetLayersData& layer = p->Layers[l];
      // The instrument generator goes with the layer's instrument, as in a SoundFont file.
      const bool hasInst = l > 0 && layer.instData && live.count(layer.instData);
      if (hasInst)
        layer.pgens[genInstrument].Set(layer.instData->IIndx);
      else
        layer.pgens[genInstrument].Clear();
      layer.numPGens = CountDefined(layer.pgens);
      layer.numPMods = static_cast<uint16_t>(layer.CCModulatorArray.size());
      image.U16(hasInst ? layer.instData->IIndx : 0);
      image.U16(layer.numPGens);
      image.U16(layer.numPMods);
      image.Slots(layer.pgens);
      image.Mods(layer.CCModulatorArray);
    }
  }
}

void ShowCannotSave(const std::string& text)
{
  UI().ShowTitledMessage(mkError, snapmsg::CannotSave, text);
}

// Where a SoundFont 2 file keeps its audio: the smpl chunk and, in a 24-bit bank, the sm24 chunk.
struct TBankAudio {
  uint64_t SmplPos = 0, SmplSize = 0;
  int64_t LowBytesOffset = 0;  // from SmplPos to the sm24 data; 0 without it
};

// Reads the chunk structure of a SoundFont 2 file: RIFF "sfbk" with INFO, sdta (smpl first) and pdta
// lists, every chunk inside its parent. An empty text on success, otherwise why the file is not one.
std::string ScanBank(TByteSource& source, TBankAudio& audio)
{
  try {
    TChunkStream in(source);
    if (!IsFourCC(in.ReadId(), "RIFF"))
      return "not a RIFF file";
    const uint64_t end = std::min<uint64_t>(8ull + in.ReadU32(), source.Size());
    if (!IsFourCC(in.ReadId(), "sfbk"))
      return "not a SoundFont 2 file";
    bool info = false, sdta = false, pdta = false;
    while (in.Position() + 8 <= end) {
      const TFourCC id = in.ReadId();
      const uint64_t size = in.ReadU32();
      const uint64_t start = in.Position();
      if (start + size > end)
        return "a chunk reaches beyond the file";
      if (IsFourCC(id, "LIST") && size >= 4) {
        const TFourCC type = in.ReadId();
        info |= IsFourCC(type, "INFO");
        pdta |= IsFourCC(type, "pdta");
        if (IsFourCC(type, "sdta")) {
          if (size < 12 || !IsFourCC(in.ReadId(), "smpl"))
            return "its sample list does not begin with sample data";
          audio.SmplSize = in.ReadU32();
          audio.SmplPos = in.Position();
          if (audio.SmplPos + audio.SmplSize > start + size)
            return "its sample data reaches beyond its list";
          in.Seek(audio.SmplPos + audio.SmplSize);
          if (in.Position() + 8 <= start + size && IsFourCC(in.ReadId(), "sm24")) {
            in.ReadU32();
            audio.LowBytesOffset = static_cast<int64_t>(in.Position() - audio.SmplPos);
          }
          sdta = true;
        }
      }
      in.Seek(start + size + (size & 1));
    }
    if (!info || !sdta || !pdta)
      return "an INFO, sdta or pdta list is missing";
    return {};
  } catch (const ETruncated&) {
    return "the file ends inside a chunk";
  }
}

// Why the bank the snapshot refers to cannot give its samples their points, or an empty text when
// it is the bank the snapshot was taken from: its sample data lies where, and is as large as, the
// snapshot recorded, and holds every sample read from it.
std::string CheckReferencedBank(TByteSource& source, const TSf2Riff& doc, TBankAudio& audio)
{
  if (std::string why = ScanBank(source, audio); !why.empty())
    return why;
  if (audio.SmplPos != doc.SampleFPos || static_cast<int64_t>(audio.SmplSize) != doc.SampleChunkSize)
    return "its sample data is not the one the snapshot was taken with";
  for (const auto& s : doc.AllSamples) {
    if (s->sampleFile || s->NumSamples == 0 || s->IsRomSample())
      continue;
    const uint64_t first = s->FileOfs, bytes = 2ull * s->NumSamples;
    if (first < audio.SmplPos || (first - audio.SmplPos) % 2 != 0 || first + bytes > audio.SmplPos + audio.SmplSize)
      return "sample \"" + s->SName.str() + "\" lies outside its sample data";
  }
  return {};
}


// The bytes a file holds, or -1 when it does not exist.
int64_t FileSizeOf(const std::string& path)
{
  std::error_code ec;
  const auto size = fs::file_size(path, ec);
  return ec ? -1 : static_cast<int64_t>(size);
}

// Cuts a sample that would reach beyond the file its points come from.
void BoundPoints(RSampleData0bj& s, uint64_t first, int64_t fileSize, const char* where)
{
  if (fileSize < 0 || s.NumSamples == 0)
    return;
  const uint64_t held = first < static_cast<uint64_t>(fileSize) ? (static_cast<uint64_t>(fileSize) - first) / 2 : 0;
  if (s.NumSamples > held) {
    Info("Snapshot: sample \"%s\" reaches beyond the %s; cut to %llu points", s.SName.str().c_str(), where,
         static_cast<unsigned long long>(held));
    s.NumSamples = static_cast<uint32_t>(held);
  }
}

std::string AbsoluteBeside(const std::string& path, const std::string& snapshotFileName)
{
  if (path.empty())
    return path;
  fs::path p(path);
  if (p.is_relative())
    p = fs::absolute(snapshotFileName).parent_path() / p;
  return p.lexically_normal().string();
}

}  // namespace

std::u16string PathToUtf16(const std::string& path)
{
  std::u16string out;
  const auto* s = reinterpret_cast<const unsigned char*>(path.data());
  const size_t n = path.size();
  for (size_t i = 0; i < n;) {
    const unsigned char c = s[i];
    const int extra = c < 0x80 ? 0 : (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : -1;
    uint32_t cp = extra == 0 ? c : extra == 1 ? (c & 0x1Fu) : extra == 2 ? (c & 0x0Fu) : (c & 0x07u);
    bool valid = extra >= 0 && i + static_cast<size_t>(extra) < n;
    for (int k = 1; valid && k <= extra; ++k) {
      if ((s[i + static_cast<size_t>(k)] & 0xC0) != 0x80)
        valid = false;
      else
        cp = (cp << 6) | (s[i + static_cast<size_t>(k)] & 0x3Fu);
    }
    static const uint32_t minimum[] = {0, 0x80, 0x800, 0x10000};
    if (valid && (cp < minimum[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)))
      valid = false;
    if (!valid) {
      out += static_cast<char16_t>(0xDC00 + c);  // a byte that is not UTF-8 travels as a lone low surrogate
      ++i;
      continue;
    }
    AppendUtf16(out, cp);
    i += static_cast<size_t>(extra) + 1;
  }
  return out;
}

std::string PathFromUtf16(const std::u16string& text)
{
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    const char16_t u = text[i];
    if (u >= 0xD800 && u <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
      AppendUtf8(out, 0x10000 + ((static_cast<uint32_t>(u) - 0xD800) << 10) + (text[i + 1] - 0xDC00u));
      ++i;
    } else if (u >= 0xDC80 && u <= 0xDCFF) {
      out += static_cast<char>(u - 0xDC00);
    } else if (u >= 0xD800 && u <= 0xDFFF) {
      AppendUtf8(out, 0xFFFD);
    } else {
      AppendUtf8(out, u);
    }
  }
  return out;
}

std::string SnapshotWaveName(const std::string& snapshotFileName)
{
  return fs::path(snapshotFileName).replace_extension(".swav").string();
}

std::string GetSnapshotSF2Name(const std::string& snapshotFileName)
{
  auto source = TFileByteSource::Open(snapshotFileName);
  if (!source)
    return {};
  try {
    TSnapReader in(*source);
    return AbsoluteBeside(PathFromUtf16(in.Wide()), snapshotFileName);
  } catch (const ETruncated&) {
    return {};
  }
}

bool TSf2Riff::WriteSnapshot(const std::string& fileName)
{
  const std::string target = fs::absolute(fileName).lexically_normal().string();
  const std::string waveTarget = SnapshotWaveName(target);
  RemoveSaveLeftoversBeside(target);
  // New files take the names the clean-up of a killed save's leftovers recognises.
  const TFileBeside::TNamer namer = [](const std::string& path, unsigned number) {
    return SnapshotTempPath(path, "tmp", number);
  };
  TFileBeside waveFile;
  if (!waveFile.Create(waveTarget, namer)) {
    ShowCannotSave(std::string(snapmsg::NoPermission1) + "\"" + fs::path(target).parent_path().string() + "\"" +
                   snapmsg::NoPermission2 + "\n" + waveFile.Reason());
    return false;
  }
  TFileWriter& wave = waveFile.Out();
  TBusyCursor busy;
  TImage image;
  std::vector<TStoredWave> stored;
  try {
    image.Wide(PathToUtf16(FileName.empty() ? FileName : fs::absolute(FileName).lexically_normal().string()));
    for (const std::string* text : {&ISNG, &INAM, &IPRD, &ISFT, &ICOP, &IROM, &ICRD, &ICMT, &IENG})
      image.Narrow(*text);
    // The tag names the files this snapshot depends on; the wave file's identity is known once its
    // points are written, and takes the same room then.
    TSnapshotTag tag;
    tag.Wave = TFileIdentity();
    if (FS)
      tag.Bank = SampledIdentity(*FS);
    const size_t tagAt = image.Data.size() + 2;
    image.Narrow(tag.Text());
    image.U16(ifil.wMajor);
    image.U16(ifil.wMinor);
    image.U16(iver.wMajor);
    image.U16(iver.wMinor);
    image.U8(FChanged ? 1 : 0);
    WriteSamples(*this, image, wave, waveTarget, stored, *tag.Wave);
    tag.Wave->Size = wave.Position();
    const std::string text = tag.Text();
    std::copy(text.begin(), text.end(), image.Data.begin() + static_cast<std::ptrdiff_t>(tagAt));
    std::unordered_set<RSampleData> liveSamples;
    for (const auto& s : AllSamples)
      if (s)
        liveSamples.insert(s.get());
    WriteInstruments(*this, image, liveSamples);
    WritePresets(*this, image);
    image.U64(static_cast<uint64_t>(SampleChunkSize));
    image.U32(SampleFPos);
  } catch (const std::exception& e) {
    Info("Snapshot: %s", e.what());
    ShowCannotSave(snapmsg::SaveYourWork);
    return false;
  }

  bool ok = true;
  TFileBeside snapFile;
  if (!snapFile.Create(target, namer)) {
    Info("Snapshot: could not create a file beside %s", target.c_str());
    ok = false;
  } else {
    snapFile.Out().Write(image.Data.data(), image.Data.size());
    ok = snapFile.Close();
  }
  const uint64_t waveSize = wave.Position();
  ok = waveFile.Close() && ok;

  // The wave file first, the snapshot second; the old wave file keeps a second name until the new
  // snapshot is in place, so that a failure puts the old pair back as it was.
  std::string oldWave;
  bool waveReplaced = false;
  if (ok && waveSize > 0) {
    if (fs::exists(waveTarget)) {
      oldWave = KeepUnderSecondName(waveTarget);
      ok = !oldWave.empty();
    }
    if (ok) {
      waveReplaced = waveFile.PutInPlace();
      ok = waveReplaced;
      if (!ok)
        Info("Snapshot: could not rename the wave file to %s", waveTarget.c_str());
    }
  }
  if (ok) {
    ok = snapFile.PutInPlace();
    if (!ok)
      Info("Snapshot: could not rename the snapshot to %s", target.c_str());
  }
  if (!ok && waveReplaced) {
    if (!oldWave.empty())
      std::rename(oldWave.c_str(), waveTarget.c_str());
    else
      RemoveQuietly(waveTarget);
  }
  RemoveQuietly(oldWave);
  snapFile.Discard();
  waveFile.Discard();
  if (!ok)
    return false;

  // Samples whose points were read from the replaced wave file now read them from the new one.
  for (const TStoredWave& w : stored)
    if (w.WasInTarget) {
      TsampleFile& file = *w.Sample->sampleFile;
      file = TsampleFile{};
      file.FPos = static_cast<int64_t>(w.Position);
      file.SmplSize = 2;
      file.sFilename = waveTarget;
    }
  for (const auto& s : AllSamples)
    if (s && s->sampleFile && s->NumSamples == 0 && SameFile(s->sampleFile->sFilename, waveTarget))
      s->sampleFile.reset();
  SnapshotFileName = target;
  return true;
}

bool TSf2Riff::ReadSnapshot(const std::string& snapshotName)
{
  TBusyCursor busy;
  std::unique_ptr<TByteSource> file;
  TByteSource* source = FS.get();
  if (!source) {
    std::string why;
    file = TFileByteSource::Open(snapshotName, &why);
    if (!file) {
      UI().ShowMessage(mkError, sf2msg::CouldNotOpenFile + snapshotName + "\n" + why);
      return false;
    }
    source = file.get();
  }
  std::vector<uint8_t> bytes(static_cast<size_t>(source->Size()));
  bytes.resize(source->ReadAt(0, bytes.data(), bytes.size()));
  file.reset();
  TMemoryByteSource image(std::move(bytes));
  TSnapReader in(image);

  // Everything is read into these first; the document changes only when the whole snapshot was read.
  std::string sf2Name;
  std::string info[9];
  sfVersion readIfil, readIver;
  bool changed = false;
  std::vector<std::unique_ptr<RSampleData0bj>> samples;
  std::vector<std::unique_ptr<RInstDataObj>> insts;
  std::vector<std::unique_ptr<RPresetDataObj>> presets;
  uint64_t chunkSize = 0;
  uint32_t fpos = 0;
  bool foreignWave = false;
  TSnapshotTag tag;
  const std::string waveName = SnapshotWaveName(snapshotName);
  try {
    sf2Name = AbsoluteBeside(PathFromUtf16(in.Wide()), snapshotName);
    for (std::string& text : info)
      text = in.Narrow();
    tag = TSnapshotTag::Parse(in.Narrow());
    readIfil.wMajor = in.U16();
    readIfil.wMinor = in.U16();
    readIver.wMajor = in.U16();
    readIver.wMinor = in.U16();
    changed = in.U8() != 0;

    // A wave file that is not the one this snapshot was written with (a save that was killed between
    // putting the wave file and the snapshot in place, a file copied over it) gives no sample points.
    int64_t waveSize = FileSizeOf(waveName);
    if (waveSize >= 0 && tag.Wave) {
      auto waveFile = TFileByteSource::Open(waveName);
      const std::optional<TFileIdentity> actual = waveFile ? WholeIdentity(*waveFile) : std::nullopt;
      if (!actual || !(*actual == *tag.Wave)) {
        foreignWave = true;
        waveSize = -1;
      }
    }
    const uint16_t sampleCount = static_cast<uint16_t>(in.U32());
    in.Need(sampleCount, MinSampleRecord);
    std::vector<uint16_t> partners;
    for (uint16_t i = 0; i < sampleCount; ++i) {
      auto s = std::make_unique<RSampleData0bj>();
      s->NumSamples = in.U32();
      s->Startloop = in.U32();
      s->Endloop = in.U32();
      s->SampleRate = in.U32();
      s->FileOfs = in.U32();
      s->SName = in.Narrow();
      in.U16();  // the stored number: the position is what counts
      s->Indx = i;
      s->Correction = static_cast<int8_t>(in.U8());
      in.U8();
      partners.push_back(in.U16());
      s->SampleType = in.U16();
      s->OriginalKey = in.U8();
      s->Changed = in.U8() != 0;
      s->wChanged = in.U8() != 0;
      if (s->IsRomSample()) {
        s->SName = sf2msg::RomPrefix + s->SName.str();  // as the SoundFont reader names ROM samples
        s->NumSamples = 0;
      }
      if (in.U8() == 1) {
        const uint64_t position = in.U64();
        // Without its wave file the sample has no data: it must not be read from the bank file.
        s->sampleFile = std::make_unique<TsampleFile>();
        s->sampleFile->FPos = static_cast<int64_t>(std::min<uint64_t>(position, INT64_MAX));
        s->sampleFile->SmplSize = 2;
        s->sampleFile->sFilename = foreignWave ? std::string() : waveName;
        // Without the wave file, the length the snapshot recorded for it still bounds a record.
        BoundPoints(*s, position, waveSize >= 0 ? waveSize : tag.Wave ? static_cast<int64_t>(tag.Wave->Size) : -1,
                    "wave file");
      }
      samples.push_back(std::move(s));
    }
    for (size_t i = 0; i < samples.size(); ++i) {
      RSampleData0bj& s = *samples[i];
      if (s.SampleType != rightSample && s.SampleType != leftSample)
        continue;
      if (partners[i] < samples.size() && partners[i] != i)
        s.SampleLink = samples[partners[i]].get();
      else
        s.SampleType = monoSample;
    }

    const uint16_t instCount = static_cast<uint16_t>(in.U32());
    in.Need(instCount, MinInstrumentRecord);
    for (uint16_t k = 0; k < instCount; ++k) {
      auto inst = std::make_unique<RInstDataObj>();
      inst->Sf2 = this;
      inst->IIndx = k;
      for (int b = 0; b < 20; ++b)
        in.U8();  // the short name; the full one follows
      in.U16();
      in.U16();
      inst->IName = in.Narrow();
      inst->IChanged = in.U8() != 0;
      const uint32_t numSplits = in.U32();
      in.Need(numSplits, MinSplit);
      inst->SplitIGENs.resize(std::max<uint32_t>(numSplits, 1));
      for (uint32_t z = 0; z < numSplits; ++z) {
        RInstGenData& split = inst->SplitIGENs[z];
        in.U16();  // the generator count follows from the slots
        const uint16_t mods = in.U16();
        in.Slots(split.igens);
        split.CCModulatorArray = in.Mods(mods);
        sfInstGenListX& sampleSlot = split.igens[genSampleID];
        if (z > 0 && sampleSlot.defined && sampleSlot.genAmount < samples.size())
          split.iSampleData = samples[sampleSlot.genAmount].get();
        else
          sampleSlot.Clear();
        split.numIGENS = CountDefined(split.igens);
        split.numIMODS = static_cast<uint16_t>(split.CCModulatorArray.size());
      }
      insts.push_back(std::move(inst));
    }

    const uint16_t presetCount = static_cast<uint16_t>(in.U32());
    in.Need(presetCount, MinPresetRecord);
    for (uint16_t k = 0; k < presetCount; ++k) {
      auto preset = std::make_unique<RPresetDataObj>();
      preset->Sf2 = this;
      preset->PresetName = in.Narrow();
      preset->Bank = in.U8();
      preset->Preset = in.U8();
      const uint32_t numLayers = in.U32();
      in.Need(numLayers, MinLayer);
      preset->Layers.resize(std::max<uint32_t>(numLayers, 1));
      for (uint32_t l = 0; l < numLayers; ++l) {
        RPresetLayersData& layer = preset->Layers[l];
        const uint16_t instIndex = in.U16();
        in.U16();  // the generator count follows from the slots
        const uint16_t mods = in.U16();
        in.Slots(layer.pgens);
        layer.CCModulatorArray = in.Mods(mods);
        sfInstGenListX& instSlot = layer.pgens[genInstrument];
        if (l > 0 && instSlot.defined) {
          if (instIndex >= insts.size())
            throw std::out_of_range("a layer names a missing instrument");
          layer.instData = insts[instIndex].get();
          instSlot.Set(instIndex);
        } else {
          instSlot.Clear();
        }
        if (layer.pgens[genKeyRange].defined)
          layer.keyRan = {layer.pgens[genKeyRange].lo(), layer.pgens[genKeyRange].hi()};
        if (layer.pgens[genVelRange].defined)
          layer.velRan = {layer.pgens[genVelRange].lo(), layer.pgens[genVelRange].hi()};
        layer.numPGens = CountDefined(layer.pgens);
        layer.numPMods = static_cast<uint16_t>(layer.CCModulatorArray.size());
      }
      presets.push_back(std::move(preset));
    }
    chunkSize = in.U64();
    fpos = in.U32();
  } catch (const std::exception& e) {
    Info("Snapshot %s is damaged at byte %llu: %s", snapshotName.c_str(),
         static_cast<unsigned long long>(in.Position()), e.what());
    UI().ShowMessage(mkError, sf2msg::ErrorInFile + snapshotName);
    return false;
  }

  FileName = sf2Name;
  std::string* fields[9] = {&ISNG, &INAM, &IPRD, &ISFT, &ICOP, &IROM, &ICRD, &ICMT, &IENG};
  for (int i = 0; i < 9; ++i)
    *fields[i] = std::move(info[i]);
  ifil = readIfil;
  iver = readIver;
  FChanged = changed;
  AllSamples = std::move(samples);
  AllInsts = std::move(insts);
  AllPresets = std::move(presets);
  FileType = ftSoundFont;
  SampleChunkSize = static_cast<int64_t>(std::min<uint64_t>(chunkSize, INT64_MAX));
  SampleFPos = fpos;
  SampleFPos24 = 0;
  // A record that reaches beyond the sample data it says it was taken from is damaged: cut to that
  // data, so that a bank that cannot be used never leaves gigabytes of silence to be written.
  for (const auto& s : AllSamples) {
    if (s->sampleFile || s->IsRomSample() || s->NumSamples == 0)
      continue;
    const uint64_t end = static_cast<uint64_t>(fpos) + std::min<uint64_t>(chunkSize, UINT32_MAX);
    if (s->FileOfs < fpos || s->FileOfs >= end) {
      Info("Snapshot: sample \"%s\" lies outside the bank's sample data; it has no points", s->SName.str().c_str());
      s->NumSamples = 0;
    } else {
      BoundPoints(*s, s->FileOfs, static_cast<int64_t>(end), "bank's sample data");
    }
  }
  if (foreignWave)
    UI().ShowMessage(mkWarning, "The wave file \"" + waveName +
                                    "\" does not belong to this snapshot: the samples stored in it have no data.");
  OpenSnapshotBank(tag.Bank ? &*tag.Bank : nullptr);
  return true;
}

void TSf2Riff::OpenSnapshotBank(const TFileIdentity* expected)
{
  FS.reset();
  const bool needed = std::any_of(AllSamples.begin(), AllSamples.end(), [](const auto& s) {
    return !s->sampleFile && s->NumSamples > 0 && !s->IsRomSample();
  });
  if (!needed)
    return;  // every point is in the wave file
  std::string why = "the snapshot names no file";
  std::unique_ptr<TFileByteSource> file = FileName.empty() ? nullptr : TFileByteSource::Open(FileName, &why);
  TBankAudio audio;
  if (file)
    why = CheckReferencedBank(*file, *this, audio);
  if (why.empty() && expected) {
    const std::optional<TFileIdentity> actual = SampledIdentity(*file);
    if (!actual || !(*actual == *expected))
      why = "it is not the file the snapshot was taken with (changed or replaced since)";
  }
  if (!why.empty()) {
    Info("Snapshot: the SoundFont file \"%s\" is not used: %s", FileName.c_str(), why.c_str());
    UI().ShowMessage(mkInformation, std::string(sf2msg::CouldNotFindOriginal) + "\"" + FileName + "\"" +
                                        sf2msg::SomeSamplesNotAccessible);
    return;
  }
  FS = std::move(file);
  // The low bytes of a 24-bit bank are not in the snapshot: they are found again in its file.
  SampleFPos24 = ifil == sfVersion{2, 4} ? audio.LowBytesOffset : 0;
}

}  // namespace zelto
