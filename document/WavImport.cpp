// WAV import: the file's chunks, the root key from the name, the duplicate-name question, and the new
// samples pointing into the file.
#include "WavImport.h"

#include "ChunkStream.h"
#include "EditOps.h"
#include "GenCatalogue.h"
#include "Sf2Messages.h"
#include "Trace.h"
#include "UserInterface.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace zelto {

// The import's texts for the user and the trace, verbatim.
namespace wavmsg {
constexpr const char* CannotAddMore = "Cannot add more samples!";
constexpr const char* InvalidAudioFile = "Invalid audio file!";
constexpr const char* MissingWave = "Missing ID_WAVE chunk";
constexpr const char* MissingFmt = "Missing ID_fmt chunk";
constexpr const char* BadFormatChunk = "Bad format chunk (<16)";
constexpr const char* TooManyChannels = "It constains more than 2 channels (it says %d)";
constexpr const char* ZeroChannelBits = "Bad wave format: nChannels*wBitsPerSample is 0";
constexpr const char* BadFormatTag = "Bad wave format: wFormatTag must be either WAVE_FORMAT_PCM or WAVE_FORMAT_IEEE_FLOAT";
// Formats whose frames the sample reader cannot convert (32-bit integer PCM is read as well).
constexpr const char* PcmNotWholeBytes = "Bad wave format: wBitsPerSample must be 8, 16, 24 or 32 for WAVE_FORMAT_PCM";
constexpr const char* FloatNot32 = "Bad wave format: wBitsPerSample must be 32 for WAVE_FORMAT_IEEE_FLOAT";
// The extensible format, and fields that overflow what holds them.
constexpr const char* ExtensibleTooShort = "Bad format chunk: WAVE_FORMAT_EXTENSIBLE needs 40 bytes";
constexpr const char* ExtensionBeyondChunk = "Bad format chunk: cbSize is more than the chunk holds";
constexpr const char* BadSubFormat =
    "Bad wave format: the SubFormat of WAVE_FORMAT_EXTENSIBLE must be WAVE_FORMAT_PCM or WAVE_FORMAT_IEEE_FLOAT";
constexpr const char* PaddedSamples = "Bad wave format: wValidBitsPerSample must equal wBitsPerSample";
constexpr const char* RateZero = "Bad wave format: nSamplesPerSec is 0";
constexpr const char* FmtBeyondFile = "Bad format chunk: it runs past the end of the file";
constexpr const char* TooManyPoints = "Too much wave data: more points than a SoundFont can hold";
constexpr const char* MissingWaveData = "Missing wave data";
constexpr const char* Unspecified = "Unspecified error reading file";
constexpr const char* NoWholeFrame = "error: SampleChunkSizeC=0";
}  // namespace wavmsg

namespace {

constexpr int MaxSamples = 65535;
constexpr size_t MaxNameLength = 20;
constexpr uint32_t SmplReadSize = 132;
constexpr uint32_t FmtReadSize = 40;  // the plain fields, cbSize and the extensible format's extension
constexpr uint16_t WaveFormatPcm = 1, WaveFormatFloat = 3, WaveFormatExtensible = 0xFFFE;
// Points of all channels of one file: their 16-bit copies, with the padding a saved bank adds,
// stay within the 4 GB a RIFF chunk can hold.
constexpr uint64_t MaxFilePoints = (1ull << 31) - (1ull << 16);
// The SubFormat GUID of the extensible format after its first two bytes (the format tag it stands for).
constexpr uint8_t SubFormatTail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

TSampleNameTable* CurrentNameTable = nullptr;
// "Apply to all samples (no dialog)" as last answered; cleared by the first file of a batch.
bool ApplyToAllMemory = false;
// The dialog exists once in the process and keeps its choice between showings.
TfSampleExists SampleExistsDialog;

// Where the next chunk starts: after the data, and after a pad byte when the chunk's size is odd and
// a zero byte follows (writers that pad odd chunks, as RIFF asks, and writers that do not, both read).
uint64_t NextChunk(TByteSource& source, uint64_t dataStart, uint64_t size)
{
  uint64_t next = dataStart + size;
  if (size % 2 == 1 && next < source.Size()) {
    uint8_t pad = 0xFF;
    if (source.ReadAt(next, &pad, 1) == 1 && pad == 0)
      ++next;
  }
  return next;
}

// The pitch fraction of a sampler chunk (a fraction of a semitone, 0x80000000 = one half) in cents.
int FractionToCents(uint32_t fraction)
{
  return static_cast<int>(std::lround(static_cast<double>(fraction) * 100.0 / 4294967296.0));
}

// The extensible format's extension: it stands for integer PCM or IEEE float with every bit of its
// container valid, as the plain formats are; the tag it stands for replaces its own.
bool ReadExtension(const uint8_t* fmt, uint64_t size, TWavInfo& info, std::string& reason)
{
  const uint16_t extensionSize = GetLE16(fmt + 16);
  if (size < FmtReadSize || extensionSize < 22) {
    reason = wavmsg::ExtensibleTooShort;
  } else if (18u + extensionSize > size) {
    reason = wavmsg::ExtensionBeyondChunk;
  } else if (GetLE16(fmt + 18) != info.BitsPerSample) {
    reason = wavmsg::PaddedSamples;
  } else {
    const uint16_t subFormat = GetLE16(fmt + 24);
    if ((subFormat != WaveFormatPcm && subFormat != WaveFormatFloat) ||
        std::memcmp(fmt + 26, SubFormatTail, sizeof SubFormatTail) != 0)
      reason = wavmsg::BadSubFormat;
    else
      info.FormatTag = subFormat;
  }
  return reason.empty();
}

// Reads the format chunk's fields into info; false with the reason when the format is refused.
// size is what the file holds of the chunk.
bool ReadFormat(TChunkStream& in, uint64_t size, TWavInfo& info, std::string& reason)
{
  if (size < 16) {
    reason = wavmsg::BadFormatChunk;
    return false;
  }
  std::vector<uint8_t> fmt = in.ReadBytes(std::min<uint64_t>(size, FmtReadSize));
  fmt.resize(FmtReadSize, 0);
  info.FormatTag = GetLE16(fmt.data());
  info.Channels = GetLE16(fmt.data() + 2);
  info.SampleRate = GetLE32(fmt.data() + 4);
  // The average bytes per second and the block align are not needed: the frame size follows from
  // channels and bits.
  info.BitsPerSample = GetLE16(fmt.data() + 14);
  const unsigned channelBits = static_cast<unsigned>(info.Channels) * info.BitsPerSample;
  if (info.Channels > 2) {
    char text[96];
    std::snprintf(text, sizeof text, wavmsg::TooManyChannels, static_cast<int>(info.Channels));
    reason = text;
  } else if (info.Channels == 0 || info.BitsPerSample == 0 || channelBits < 8) {
    reason = wavmsg::ZeroChannelBits;
  } else if (info.FormatTag == WaveFormatExtensible && !ReadExtension(fmt.data(), size, info, reason)) {
    // the reason is set
  } else if (info.FormatTag != WaveFormatPcm && info.FormatTag != WaveFormatFloat) {
    reason = wavmsg::BadFormatTag;
  } else if (info.FormatTag == WaveFormatPcm && (info.BitsPerSample > 32 || info.BitsPerSample % 8 != 0)) {
    reason = wavmsg::PcmNotWholeBytes;
  } else if (info.FormatTag == WaveFormatFloat && info.BitsPerSample != 32) {
    reason = wavmsg::FloatNot32;
  } else if (info.SampleRate == 0) {
    reason = wavmsg::RateZero;
  }
  return reason.empty();
}

// A cue list: its first two points' sample offsets are a loop.
void ReadCue(TChunkStream& in, uint64_t size, TWavInfo& info)
{
  if (size < 4)
    return;
  if (in.ReadU32() == 0)
    return;
  // The chunk's size (as far as the file holds it) decides how many points there are, whatever the
  // count says: a count that does not match the size is not trusted.
  const uint64_t count = (size - 4) / 24;
  if (count < 2)
    return;
  uint8_t points[48];
  in.Read(points, sizeof points);
  info.HasLoop = true;
  info.LoopStart = GetLE32(points + 20);
  info.LoopEnd = GetLE32(points + 24 + 20);
}

// A sampler chunk: unity note, pitch fraction and the first loop, as far as the chunk holds them.
void ReadSampler(TChunkStream& in, uint64_t size, TWavInfo& info)
{
  uint8_t smpl[SmplReadSize] = {};
  const auto length = static_cast<size_t>(std::min<uint64_t>(size, SmplReadSize));
  in.Read(smpl, length);
  if (length >= 20) {
    info.RootKey = GetLE32(smpl + 12);
    info.Correction = FractionToCents(GetLE32(smpl + 16));
  }
  if (length >= 52 && GetLE32(smpl + 28) != 0) {
    info.HasLoop = true;
    info.LoopStart = GetLE32(smpl + 44);
    info.LoopEnd = GetLE32(smpl + 48);
  }
}

// Keeps a loop only when it fits the points: an end at most 4 points beyond the last point is
// moved onto it; anything else means no loop.
void CheckLoop(TWavInfo& info)
{
  if (!info.HasLoop)
    return;
  const uint64_t n = info.NumFrames;
  const uint64_t start = info.LoopStart, end = info.LoopEnd;
  if (n == 0 || start > end || start > n - 1 || end <= 8 || end > n + 3) {
    info.HasLoop = false;
    return;
  }
  if (end > n - 1)
    info.LoopEnd = static_cast<uint32_t>(n - 1);
}

std::string FileStem(const std::string& fileName)
{
  return std::filesystem::path(fileName).stem().string();
}

void ShowInvalid(const std::string& fileName, const std::string& reason)
{
  UI().ShowTitledMessage(mkError, wavmsg::InvalidAudioFile, fileName + "\nReason: \n" + reason);
}

// Makes a sample mono and unlinked; its partner, when it linked back, likewise.
void MakeMono(RSampleData sd)
{
  if (RSampleData partner = sd->SampleLink; partner && partner->SampleLink == sd) {
    partner->SampleLink = nullptr;
    partner->SampleType = monoSample;
  }
  sd->SampleLink = nullptr;
  sd->SampleType = monoSample;
}

RSampleData SampleAt(TSf2Riff& doc, int index)
{
  return index >= 0 ? doc.GetRSampleData(index) : nullptr;
}

// A free name for the table: the base cut to leave room for a number, then the number.
bool FindNewName(const TSampleNameTable& table, const std::string& base, bool stereo, std::string& found)
{
  const size_t width = stereo ? 19 : 20;
  for (int i = 1; i <= 1000000; ++i) {
    const std::string number = std::to_string(i);
    const std::string name = base.substr(0, width - std::min(width, number.size())) + number;
    const bool taken = stereo ? table.Find(AddSuffix(name, "l")) >= 0 || table.Find(AddSuffix(name, "r")) >= 0
                              : table.Find(name) >= 0;
    if (!taken) {
      found = name;
      return true;
    }
  }
  return false;
}

// The outcome of the duplicate check.
struct TTargets {
  bool GoOn = true;
  bool Replace = false;
  RSampleData SD = nullptr;
  RSampleData SD2 = nullptr;
};

// Looks the new name(s) up in the batch's table and asks what to do when they exist.
TTargets CheckDuplicate(TSf2Riff& doc, TSampleNameTable& table, std::string& baseName, std::string names[2],
                        bool stereo)
{
  TTargets result;
  const int first = table.Find(names[0]);
  const int second = stereo ? table.Find(names[1]) : -1;
  if (first < 0 && second < 0)
    return result;
  if (!ApplyToAllMemory) {
    SampleExistsDialog.ApplyToAll = false;
    if (!UI().SampleNameExists(baseName, SampleExistsDialog)) {
      result.GoOn = false;
      return result;
    }
    ApplyToAllMemory = SampleExistsDialog.ApplyToAll;
  }
  table.KeepTuning = SampleExistsDialog.KeepTuning;
  switch (SampleExistsDialog.Selection) {
  case selReplace:
    if (first >= 0 && second >= 0) {
      result.SD = SampleAt(doc, first);
      result.SD2 = SampleAt(doc, second);
    } else {
      result.SD = SampleAt(doc, first >= 0 ? first : second);
    }
    if (!result.SD && result.SD2)
      std::swap(result.SD, result.SD2);
    result.Replace = result.SD != nullptr;  // no valid index: new samples after all
    break;
  case selAddNew: {
    std::string fresh;
    if (!FindNewName(table, baseName, stereo, fresh)) {
      result.GoOn = false;
      break;
    }
    baseName = fresh;
    names[0] = stereo ? AddSuffix(fresh, "l") : fresh;
    names[1] = stereo ? AddSuffix(fresh, "r") : std::string();
    break;
  }
  case selAddNewCopy: break;
  default: result.GoOn = false; break;  // "Skip this sample"
  }
  return result;
}

RSampleData AppendSample(TSf2Riff& doc)
{
  auto sample = std::make_unique<RSampleData0bj>();
  sample->Indx = static_cast<uint16_t>(doc.AllSamples.size());
  doc.AllSamples.push_back(std::move(sample));
  return doc.AllSamples.back().get();
}

// Points a sample at one channel of the file's frames and gives it the file's length and rate.
void PointAtFile(RSampleData sd, const TWavInfo& info, const std::string& path, uint64_t channelOffset)
{
  sd->Wave.clear();
  sd->WaveX.clear();
  if (!sd->sampleFile)
    sd->sampleFile = std::make_unique<TsampleFile>();
  TsampleFile& file = *sd->sampleFile;
  file.FPos = static_cast<int64_t>(info.DataPos + channelOffset);
  file.sFormat = info.FormatTag;
  file.SmplSize = info.FrameSize();
  file.sFilename = path;
  file.IsStereo = info.Channels == 2;
  sd->NumSamples = info.NumFrames;
  sd->SampleRate = info.SampleRate;
}

// Root key, tuning and loop of a new or replaced sample. A replaced sample keeps its key and tuning
// when asked to, and its own loop when the file has none and the loop fits the new points.
void ApplyTuning(RSampleData sd, const TWavInfo& info, uint32_t rootKey, bool isNew, bool keepTuning)
{
  sd->Changed = false;
  sd->wChanged = false;
  if (rootKey < 128 && !keepTuning) {
    sd->OriginalKey = static_cast<uint8_t>(rootKey);
    sd->Correction = static_cast<int8_t>(info.Correction);
  } else if (isNew) {
    sd->OriginalKey = 60;  // a unity note beyond the keys leaves the default
  }
  if (info.HasLoop) {
    sd->Startloop = info.LoopStart;
    sd->Endloop = info.LoopEnd;
  } else if (sd->Startloop > sd->Endloop || sd->Endloop > sd->NumSamples) {
    Info("WAV: the loop %u-%u of \"%s\" does not fit its new %u points; it is cleared", sd->Startloop, sd->Endloop,
         sd->SName.str().c_str(), sd->NumSamples);
    sd->Startloop = sd->Endloop = 0;
  }
}

}  // namespace

bool ReadWavInfo(TByteSource& source, TWavInfo& info, std::string& reason)
{
  info = TWavInfo{};
  reason.clear();
  TChunkStream in(source);
  bool haveData = false;
  try {
    if (in.Remaining() < 12) {
      reason = wavmsg::MissingWave;
      return false;
    }
    const TFourCC riff = in.ReadId();
    in.ReadU32();  // the RIFF size: the file's own size is what counts
    const TFourCC wave = in.ReadId();
    if (!IsFourCC(riff, "RIFF") || !IsFourCC(wave, "WAVE")) {
      reason = wavmsg::MissingWave;
      return false;
    }
    for (;;) {
      if (in.Remaining() < 8) {
        reason = wavmsg::MissingFmt;
        return false;
      }
      const TFourCC id = in.ReadId();
      const uint64_t size = in.ReadU32();
      const uint64_t start = in.Position();
      if (IsFourCC(id, "fmt ")) {
        const uint64_t held = std::min(size, in.Remaining());
        if (!ReadFormat(in, held, info, reason))
          return false;
        if (size > held) {
          reason = wavmsg::FmtBeyondFile;
          return false;
        }
        in.Seek(NextChunk(source, start, size));
        break;
      }
      in.Seek(NextChunk(source, start, size));
    }
    while (in.Remaining() >= 8) {
      const TFourCC id = in.ReadId();
      const uint64_t size = in.ReadU32();
      const uint64_t start = in.Position();
      const uint64_t held = std::min(size, in.Remaining());
      uint64_t next = NextChunk(source, start, size);
      if (IsFourCC(id, "cue ")) {
        ReadCue(in, held, info);
      } else if (IsFourCC(id, "smpl")) {
        ReadSampler(in, held, info);
      } else if (IsFourCC(id, "data") && !haveData) {
        // A size of 0 means the data runs to the end of the file; no size reaches beyond it.
        const bool toEnd = size == 0 || size > held;
        if (size > held)
          Info("WAV: data chunk of %llu bytes cut to the %llu bytes the file holds",
               static_cast<unsigned long long>(size), static_cast<unsigned long long>(held));
        const uint64_t dataSize = toEnd ? in.Remaining() : size;
        if (toEnd)
          next = start + dataSize;
        if (dataSize == 0) {
          reason = wavmsg::MissingWaveData;
        } else if (dataSize < info.FrameSize()) {
          Info_2(wavmsg::NoWholeFrame);
        } else if (dataSize / info.FrameSize() * info.Channels > MaxFilePoints) {
          reason = wavmsg::TooManyPoints;
          return false;
        } else {
          haveData = true;
          info.DataPos = start;
          info.NumFrames = static_cast<uint32_t>(dataSize / info.FrameSize());
        }
      }
      in.Seek(next);
    }
  } catch (const ETruncated&) {
    // Only the sizes checked above are read; a file that shrinks meanwhile ends the walk here.
  }
  if (!haveData) {
    if (reason.empty())
      reason = wavmsg::Unspecified;
    return false;
  }
  CheckLoop(info);
  return true;
}

int FindRootKey(const std::string& name)
{
  static const std::string separators = " ()-.[]_";
  size_t begin = 0;
  while (begin <= name.size()) {
    size_t end = name.find_first_of(separators, begin);
    if (end == std::string::npos)
      end = name.size();
    const std::string token = name.substr(begin, end - begin);
    for (int d = 1; d <= 8; ++d)
      for (int k = 0; k < 12; ++k)
        if (token == NoteName(k) + static_cast<char>('0' + d))
          return 12 * (d + 2) + k;
    begin = end + 1;
  }
  return -1;
}

std::string AddSuffix(const std::string& name, const std::string& suffix)
{
  std::string base = name;
  if (base.size() > 18) {
    std::erase_if(base, [](char c) { return c == ' ' || c == '-' || c == '_'; });
    base.resize(std::min<size_t>(base.size(), 18));
  }
  return base + suffix;
}

TSampleNameTable::TSampleNameTable(const TSf2Riff& bank, bool keepTuning)
    : KeepTuning(keepTuning), FPrevious(CurrentNameTable)
{
  for (const auto& s : bank.AllSamples)
    if (s)
      FNames.emplace(s->SName.str(), s->Indx);
  CurrentNameTable = this;
}

TSampleNameTable::~TSampleNameTable()
{
  CurrentNameTable = FPrevious;
}

TSampleNameTable* TSampleNameTable::Current()
{
  return CurrentNameTable;
}

int TSampleNameTable::Find(const std::string& name) const
{
  const auto it = FNames.find(TString30(name).str());
  return it == FNames.end() ? -1 : it->second;
}

void TSampleNameTable::Add(const std::string& name, int index)
{
  FNames[TString30(name).str()] = index;
}

int AddWavFile(TSf2Riff& doc, const std::string& fileName, RSampleData& SD, const std::string& name, int position,
               RSampleData& SD2)
{
  const bool callerRecords = position < 0;
  if (!callerRecords)
    SD = SD2 = nullptr;
  if (doc.NumWavSamples() >= MaxSamples) {
    UI().ShowMessage(mkError, wavmsg::CannotAddMore);
    return 0;
  }
  std::string why;
  auto source = TFileByteSource::Open(fileName, &why);
  if (!source) {
    UI().ShowMessage(mkError, sf2msg::CouldNotOpenFile + fileName + "\n" + why);
    return 0;
  }
  if (position == 0)
    ApplyToAllMemory = false;
  const std::string stem = FileStem(fileName);
  const int nameKey = FindRootKey(stem);

  // The whole file is read before anything of the bank changes.
  TWavInfo info;
  std::string reason;
  if (!ReadWavInfo(*source, info, reason)) {
    ShowInvalid(fileName, reason);
    return 0;
  }
  source.reset();
  const uint32_t rootKey = nameKey >= 0 ? static_cast<uint32_t>(nameKey) : info.RootKey;
  const bool stereo = info.Channels == 2;
  std::string baseName = (name.empty() ? stem : name).substr(0, MaxNameLength);
  std::string names[2] = {stereo ? AddSuffix(baseName, "l") : baseName, stereo ? AddSuffix(baseName, "r") : ""};

  TTargets targets;
  TSampleNameTable* table = TSampleNameTable::Current();
  if (callerRecords) {
    targets.Replace = SD != nullptr;
    targets.SD = SD;
    targets.SD2 = SD && SD->SampleLink ? SD2 : nullptr;
  } else if (table) {
    targets = CheckDuplicate(doc, *table, baseName, names, stereo);
    if (!targets.GoOn)
      return -1;
  }
  const bool keepTuning = targets.Replace && table && table->KeepTuning;
  const std::string path = std::filesystem::absolute(fileName).lexically_normal().string();

  // Which channels go where: a replaced sample without a partner takes the left channel alone.
  bool twoSamples = stereo;
  if (targets.Replace) {
    RSampleData target = targets.SD;
    if (stereo && target->SampleLink) {
      if (!targets.SD2 || targets.SD2 == target)
        targets.SD2 = target->SampleLink;
      LinkSamples(target, targets.SD2);
    } else {
      twoSamples = false;
      MakeMono(target);
    }
  } else {
    targets.SD = AppendSample(doc);
    targets.SD2 = stereo ? AppendSample(doc) : nullptr;
  }

  const bool isNew = !targets.Replace;
  RSampleData left = targets.SD;
  PointAtFile(left, info, path, 0);
  if (!twoSamples) {
    left->SampleType = monoSample;
    // A sample replaced by the left channel alone keeps the channel name it was found under.
    if (!(targets.Replace && !callerRecords && stereo))
      left->SName = stereo ? baseName : names[0];
    ApplyTuning(left, info, rootKey, isNew, keepTuning);
  } else {
    RSampleData right = targets.SD2;
    PointAtFile(right, info, path, info.BitsPerSample / 8u);
    left->SName = names[0];
    left->SampleType = leftSample;
    left->SampleLink = right;
    right->SName = names[1];
    right->SampleType = rightSample;
    right->SampleLink = left;
    ApplyTuning(left, info, rootKey, isNew, keepTuning);
    ApplyTuning(right, info, rootKey, isNew, keepTuning);
  }
  if (table) {
    table->Add(left->SName.str(), left->Indx);
    if (twoSamples)
      table->Add(targets.SD2->SName.str(), targets.SD2->Indx);
  }
  SD = left;
  SD2 = twoSamples ? targets.SD2 : nullptr;
  doc.FChanged = true;
  return twoSamples ? 2 : 1;
}

}  // namespace zelto
