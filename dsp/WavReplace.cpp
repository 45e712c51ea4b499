// Import WAV file over an existing sample, with the difference report.
#include "WavReplace.h"

#include "DspTexts.h"
#include "UserInterface.h"
#include "WavImport.h"

#include <new>

namespace zelto {
namespace {

// The frames of a sample as the document holds them.
bool Frames(TSf2Riff& bank, RSampleData s, TWaveArr& frames)
{
  frames.assign(s->NumSamples, 0);
  return s->NumSamples == 0 || bank.GetRSampleDataWav(s, frames.data());
}

void TakeOver(TSf2Riff& bank, RSampleData target, const RSampleData0bj& read)
{
  target->NumSamples = read.NumSamples;
  target->Startloop = read.Startloop;
  target->Endloop = read.Endloop;
  target->SampleRate = read.SampleRate;
  target->OriginalKey = read.OriginalKey;
  target->Correction = read.Correction;
  // The frames stay in the file and are read on demand, as for any sample made from a file.
  target->sampleFile = read.sampleFile ? std::make_unique<TsampleFile>(*read.sampleFile) : nullptr;
  target->Wave = TWaveArr();
  target->WaveX.clear();
  target->wChanged = false;
  target->Changed = true;
  bank.FChanged = true;
}

}  // namespace

TWavReplaceResult ReplaceFromWav(TSf2Riff& bank, RSampleData sample, const std::string& fileName,
                                 std::vector<std::string>* differences)
{
  using namespace dsptext;
  if (!sample || !bank.HasSample(sample) || sample->IsRomSample())
    return wrsFailed;
  try {
    // The file becomes samples of a bank of its own first: nothing of this bank changes before the
    // comparison.
    TSf2Riff scratch(fileName + ".sf2", false, true);
    RSampleData readLeft = nullptr, readRight = nullptr;
    if (AddWavFile(scratch, fileName, readLeft, "", 0, readRight) <= 0 || !readLeft)
      return wrsFailed;
    RSampleData partner = sample->SampleLink != sample && bank.HasSample(sample->SampleLink) ? sample->SampleLink : nullptr;
    const bool stereo = readRight != nullptr;
    // Who takes which channel: the left channel goes to the left sample of a pair.
    RSampleData first = sample, second = nullptr;
    if (stereo && partner) {
      const bool shownIsRight = sample->SampleType == rightSample;
      first = shownIsRight ? partner : sample;
      second = shownIsRight ? sample : partner;
    }
    std::vector<std::string> lines;
    if (stereo && !partner)
      lines.push_back(OldMonoNewStereo);
    bool sameFrames = true, sameSize = true;
    for (auto [target, read] : {std::pair{first, readLeft}, std::pair{second, readRight}}) {
      if (!target || !read)
        continue;
      if (target->NumSamples != read->NumSamples) {
        sameSize = false;
        continue;
      }
      TWaveArr oldFrames, newFrames;
      if (!Frames(bank, target, oldFrames) || !Frames(scratch, read, newFrames))
        return wrsFailed;
      sameFrames = sameFrames && oldFrames == newFrames;
    }
    if (!sameSize)
      lines.push_back(DifferentSize);
    else if (!sameFrames)
      lines.push_back(DifferentData);
    if (sameSize && sameFrames) {
      if (differences)
        differences->clear();
      UI().ShowMessage(mkInformation, SameData);
      return wrsSame;
    }
    const RSampleData0bj& own = sample == second && readRight ? *readRight : *readLeft;
    if (sample->Startloop != own.Startloop || sample->Endloop != own.Endloop)
      lines.push_back(DifferentLoop);
    if (sample->SampleRate != own.SampleRate)
      lines.push_back(DifferentSampleRate);
    if (sample->OriginalKey != own.OriginalKey)
      lines.push_back(DifferentKey);
    if (sample->Correction != own.Correction)
      lines.push_back(DifferentCorrection);
    std::string text = NewDataDifferent;
    text += "\n";
    for (const std::string& line : lines)
      text += line + "\n";
    text.pop_back();
    UI().ShowMessage(mkInformation, text);
    TakeOver(bank, first, *readLeft);
    if (second && readRight)
      TakeOver(bank, second, *readRight);
    if (differences)
      *differences = std::move(lines);
    return wrsReplaced;
  } catch (const std::bad_alloc&) {
    UI().ShowMessage(mkError, OutOfMemory);
    return wrsFailed;
  }
}

}  // namespace zelto
