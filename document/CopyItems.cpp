// Copying splits, samples and instruments within a bank and between banks.
#include "EditOps.h"
#include "GenCatalogue.h"
#include "TempFiles.h"
#include "UserInterface.h"

#include <algorithm>
#include <cstdio>

namespace zelto {
namespace {

// Loads a sample's data for the length of a comparison and releases it again if it was not loaded.
class TTemporaryWave {
public:
  TTemporaryWave(TSf2Riff& bank, RSampleData sample) : FSample(sample)
  {
    if (FSample && FSample->Wave.empty() && FSample->NumSamples > 0)
      FLoaded = bank.GetRSampleDataWav(FSample, nullptr);
  }
  ~TTemporaryWave()
  {
    if (FLoaded && !FSample->wChanged) {
      FSample->Wave = TWaveArr();
      FSample->WaveX.clear();
    }
  }
  TTemporaryWave(const TTemporaryWave&) = delete;
  TTemporaryWave& operator=(const TTemporaryWave&) = delete;

private:
  RSampleData FSample;
  bool FLoaded = false;
};

bool SameHeader(const RSampleData0bj& a, const RSampleData0bj& b)
{
  return a.NumSamples == b.NumSamples && a.Startloop == b.Startloop && a.Endloop == b.Endloop &&
         a.SampleRate == b.SampleRate && a.OriginalKey == b.OriginalKey && a.Correction == b.Correction &&
         a.SampleType == b.SampleType;
}

}  // namespace

void LinkSamples(RSampleData a, RSampleData b)
{
  for (RSampleData x : {a, b}) {
    RSampleData old = x->SampleLink;
    if (old && old != a && old != b && old->SampleLink == x) {
      old->SampleLink = nullptr;
      old->SampleType = monoSample;
    }
  }
  a->SampleLink = b;
  b->SampleLink = a;
}

bool SamplesIdentical(RSampleData a, RSampleData b, TSf2Riff& bankOfB)
{
  if (!a || !b || a->Wave.empty())
    return false;
  if (!(a->SName == b->SName) || !SameHeader(*a, *b))
    return false;
  TTemporaryWave loaded(bankOfB, b);
  return b->Wave.size() == a->Wave.size() && b->Wave == a->Wave;
}

bool FindIdenticalSample(TSf2Riff& target, TSf2Riff& source, RSampleData sample, RSampleData& found)
{
  found = nullptr;
  if (!sample)
    return false;
  TTemporaryWave loaded(source, sample);
  for (const auto& t : target.AllSamples)
    if (t && t.get() != sample && SamplesIdentical(sample, t.get(), target)) {
      found = t.get();
      return true;
    }
  return false;
}

bool CopySample(TSf2Riff& target, TSf2Riff& source, RSampleData sample, bool forceNew, bool withPartner,
                RSampleData& result)
{
  result = nullptr;
  if (&target == &source && !forceNew) {
    result = sample;
    return false;
  }
  if (!sample || !source.HasSample(sample) || target.AllSamples.size() >= 65535)
    return false;
  if (!forceNew) {
    RSampleData found;
    if (FindIdenticalSample(target, source, sample, found)) {
      result = found;
      return false;
    }
  }
  std::unique_ptr<RSampleData0bj> copy = sample->CopyHeader();
  copy->Uid = NewRecordUid();
  copy->sampleFile.reset();
  copy->Changed = true;
  copy->SampleLink = nullptr;
  if (&target == &source) {
    TTemporaryWave loaded(source, sample);
    copy->Wave = sample->Wave;
    copy->WaveX = sample->WaveX;
  } else if (sample->sampleFile && !IsTempFile(sample->sampleFile->sFilename)) {
    // The data stays in the audio file it came from, read the same way as for the source.
    copy->sampleFile = std::make_unique<TsampleFile>(*sample->sampleFile);
  } else {
    // From the bank file, or from a temporary file that the source bank deletes when it is saved:
    // the copy gets a temporary file of its own.
    if (!SaveTempAudio(source, sample, copy.get())) {
      UI().ShowMessage(mkError, "Could not paste sample. Please try again.");
      return false;
    }
    copy->sampleFile->SmplSize = 2;
    copy->sampleFile->IsStereo = false;
  }
  copy->wChanged = true;
  copy->Indx = static_cast<uint16_t>(target.AllSamples.size());
  result = copy.get();
  target.AllSamples.push_back(std::move(copy));
  target.FChanged = true;

  RSampleData partner = sample->SampleLink;
  if (withPartner && partner && (result->SampleType == leftSample || result->SampleType == rightSample)) {
    int count = 0;
    if (FindStereoLinks(source, sample, count, nullptr, nullptr)) {
      RSampleData other = nullptr;
      for (const auto& t : target.AllSamples)
        if (t && t.get() != result && SamplesIdentical(partner, t.get(), target)) {
          other = t.get();
          break;
        }
      if (!other)
        CopySample(target, source, partner, forceNew, false, other);
      if (other && other != result)
        LinkSamples(result, other);
    }
  }
  return true;
}

RSampleData PasteSplit(RInstData source, RInstData target, int splitIndex, bool reuse)
{
  if (!source || !target || !source->Sf2 || !target->Sf2 || splitIndex < 0 || splitIndex >= source->numSplits())
    return nullptr;
  const RInstGenData& from = source->SplitIGENs[static_cast<size_t>(splitIndex)];
  RInstGenData split;
  split.numIGENS = from.numIGENS;
  split.numIMODS = from.numIMODS;
  split.igens = from.igens;
  split.CCModulatorArray = from.CCModulatorArray;
  RSampleData result = nullptr;
  if (splitIndex > 0 && from.iSampleData) {
    CopySample(*target->Sf2, *source->Sf2, from.iSampleData, !reuse, true, result);
    split.iSampleData = result;
    if (result)
      split.igens[genSampleID].Set(result->Indx);
    else
      split.igens[genSampleID].Clear();  // no sample: no sample generator
    split.numIGENS = CountDefined(split.igens);
  }
  if (splitIndex == 0 && target->numSplits() >= 1)
    target->SplitIGENs[0] = std::move(split);
  else
    target->SplitIGENs.push_back(std::move(split));
  target->IChanged = true;
  target->Sf2->FChanged = true;
  return result;
}

RInstData FindSameInstrument(TSf2Riff& target, RInstData inst)
{
  if (!inst || !inst->Sf2)
    return nullptr;
  for (const auto& t : target.AllInsts) {
    if (!t || t.get() == inst || !(t->IName == inst->IName) || t->numSplits() != inst->numSplits())
      continue;
    bool same = true;
    for (size_t s = 0; same && s < inst->SplitIGENs.size(); ++s) {
      const RInstGenData& a = inst->SplitIGENs[s];
      const RInstGenData& b = t->SplitIGENs[s];
      same = a.numIGENS == b.numIGENS && a.numIMODS == b.numIMODS &&
             a.CCModulatorArray.size() == b.CCModulatorArray.size();
      for (size_t m = 0; same && m < a.CCModulatorArray.size(); ++m)
        same = a.CCModulatorArray[m].Source1 == b.CCModulatorArray[m].Source1 &&
               a.CCModulatorArray[m].Curve1 == b.CCModulatorArray[m].Curve1;
      if (same && s > 0 && a.iSampleData && b.iSampleData) {
        TTemporaryWave loaded(*inst->Sf2, a.iSampleData);
        same = SamplesIdentical(a.iSampleData, b.iSampleData, target);
      }
    }
    if (same)
      return t.get();
  }
  return nullptr;
}

RInstData CopyInstrument(TSf2Riff& target, RInstData inst, bool forceNew, bool reuse, bool& foundSame)
{
  foundSame = false;
  if (!inst)
    return nullptr;
  if (!forceNew) {
    if (RInstData same = FindSameInstrument(target, inst)) {
      foundSame = true;
      return same;
    }
  }
  RInstData copy = AddNewInstrument(target, inst->IName.str(), foundSame);
  if (!copy)
    return nullptr;
  copy->IChanged = true;
  for (int s = 0; s < inst->numSplits(); ++s)
    PasteSplit(inst, copy, s, reuse);
  target.FChanged = true;
  return copy;
}

RInstData CopyInstrumentReporting(TSf2Riff& target, RInstData inst, bool lookForSame, bool reuse, bool& foundSame)
{
  foundSame = false;
  if (!inst)
    return nullptr;
  if (lookForSame) {
    if (RInstData same = FindSameInstrument(target, inst)) {
      foundSame = true;
      return same;
    }
  }
  RInstData copy = AddNewInstrument(target, inst->IName.str(), false);
  if (!copy)
    return nullptr;
  copy->IChanged = true;
  for (int s = 0; s < inst->numSplits(); ++s) {
    const bool hasSample = s > 0 && inst->SplitIGENs[static_cast<size_t>(s)].iSampleData;
    if (!PasteSplit(inst, copy, s, reuse) && hasSample) {
      char text[96];
      std::snprintf(text, sizeof text, "Could not find sample to paste (for split %d)!", s);
      UI().ShowMessage(mkError, text);
    }
  }
  target.FChanged = true;
  return copy;
}

}  // namespace zelto
