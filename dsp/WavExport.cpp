// The exported file: a RIFF header, "fmt ", "cue " with the two loop points, and "data".
#include "WavExport.h"

#include "DspTexts.h"
#include "FileWriter.h"
#include "UserInterface.h"

#include <algorithm>
#include <limits>
#include <new>

namespace zelto {
namespace {

constexpr uint32_t HeaderBytes = 104;  // everything before the frames
constexpr uint32_t CueChunkBytes = 52;

// The frames of a sample as the document holds them, count of them (missing ones are silence).
bool FramesOf(TSf2Riff& bank, RSampleData sample, size_t count, TWaveArr& frames)
{
  frames.assign(std::max<size_t>(count, sample->NumSamples), 0);
  if (sample->NumSamples > 0 && !bank.GetRSampleDataWav(sample, frames.data()))
    return false;
  frames.resize(count);
  return true;
}

void WriteCuePoint(TFileWriter& out, uint32_t offset)
{
  out.WriteZeros(20);  // identifier, position, chunk name, chunk start, block start
  out.WriteU32(offset);
}

}  // namespace

std::string ExportWavName(const RSampleData0bj& sample, const RSampleData0bj* partner)
{
  std::string name = sample.SName.str();
  if (partner) {
    const std::string other = partner->SName.str();
    const auto [mine, theirs] = std::mismatch(name.begin(), name.end(), other.begin(), other.end());
    if (mine != name.begin())
      name.erase(mine, name.end());
  }
  for (char& c : name)
    if (static_cast<unsigned char>(c) < 32 || std::string_view("\\/*?\"<>|:").find(c) != std::string_view::npos)
      c = '_';
  return name + ".wav";
}

RSampleData StereoExportPartner(const TSf2Riff& bank, RSampleData sample)
{
  if (!sample || !(sample->SampleType == leftSample || sample->SampleType == rightSample))
    return nullptr;
  RSampleData partner = sample->SampleLink;
  return partner && partner != sample && bank.HasSample(partner) ? partner : nullptr;
}

bool ExportWav(TSf2Riff& bank, RSampleData sample, RSampleData partner, uint32_t loopStart, uint32_t loopEnd,
               const std::string& fileName)
{
  if (!sample || sample->IsRomSample() || sample->NumSamples == 0 || (partner && partner->IsRomSample()))
    return false;
  const uint16_t channels = partner ? 2 : 1;
  const size_t count = sample->NumSamples;
  if (count * 2 * channels > std::numeric_limits<uint32_t>::max() - HeaderBytes)
    return false;
  TWaveArr own, other;
  try {
    if (!FramesOf(bank, sample, count, own) || (partner && !FramesOf(bank, partner, count, other)))
      return false;
  } catch (const std::bad_alloc&) {
    UI().ShowMessage(mkError, dsptext::OutOfMemory);
    return false;
  }
  // The left sample's frames go first in each stereo frame.
  const TWaveArr& left = partner && sample->SampleType == rightSample ? other : own;
  const TWaveArr& right = partner && sample->SampleType == rightSample ? own : other;
  const auto dataBytes = static_cast<uint32_t>(count * 2 * channels);
  const uint32_t rate = sample->SampleRate;

  TFileBeside file;
  if (file.Create(fileName)) {
    TFileWriter& out = file.Out();
    out.WriteId("RIFF");
    out.WriteU32(dataBytes + HeaderBytes - 8);
    out.WriteId("WAVE");
    out.WriteId("fmt ");
    out.WriteU32(16);
    out.WriteU16(1);
    out.WriteU16(channels);
    out.WriteU32(rate);
    out.WriteU32(rate * 2u * channels);
    out.WriteU16(static_cast<uint16_t>(2 * channels));
    out.WriteU16(16);
    out.WriteId("cue ");
    out.WriteU32(CueChunkBytes);
    out.WriteU32(2);
    WriteCuePoint(out, loopStart);
    WriteCuePoint(out, loopEnd);
    out.WriteId("data");
    out.WriteU32(dataBytes);
    for (size_t i = 0; i < count; ++i) {
      out.WriteU16(static_cast<uint16_t>(left[i]));
      if (partner)
        out.WriteU16(static_cast<uint16_t>(right[i]));
    }
    if (file.PutInPlace())
      return true;
  }
  UI().ShowMessage(mkError, dsptext::CannotWriteFile + fileName);
  return false;
}

}  // namespace zelto
