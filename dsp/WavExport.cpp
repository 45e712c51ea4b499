// Export WAV file: the frames of a sample or a pair, written with the loop as two cue points.
#include "WavExport.h"

#include "DspTexts.h"
#include "UserInterface.h"
#include "WavWithLoop.h"

#include <algorithm>
#include <limits>
#include <new>

namespace zelto {
namespace {

// The frames of a sample as the document holds them, count of them (missing ones are silence).
bool FramesOf(TSf2Riff& bank, RSampleData sample, size_t count, TWaveArr& frames)
{
  frames.assign(std::max<size_t>(count, sample->NumSamples), 0);
  if (sample->NumSamples > 0 && !bank.GetRSampleDataWav(sample, frames.data()))
    return false;
  frames.resize(count);
  return true;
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
  const size_t count = sample->NumSamples;
  // A file that could not describe its data is not read for.
  if (count * 2 * (partner ? 2 : 1) > std::numeric_limits<uint32_t>::max() - 104)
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
  if (WriteWavWithLoop(fileName, left.data(), partner ? right.data() : nullptr, count, sample->SampleRate, loopStart,
                       loopEnd))
    return true;
  UI().ShowMessage(mkError, dsptext::CannotWriteFile + fileName);
  return false;
}

}  // namespace zelto
