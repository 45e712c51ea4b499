// Maintenance of a bank's samples and instruments: common values into the global split, stereo
// pairs by name, duplicate samples.
#include "EditOps.h"
#include "GenCatalogue.h"

#include <algorithm>
#include <cctype>

namespace zelto {

// Pairs of AllSamples indexes, lower first, that FindDuplicateSamples found equal; it rebuilds the
// list from empty on each call.
std::vector<sameA> SameSamples;

// Decides which generators MoveCommonValues may lift into the global split. Ranges, sample choice,
// sample modes and the unused or reserved slots stay in the splits.
bool MovableToGlobal(int gen)
{
  switch (gen) {
  case genUnused1: case genUnused2: case genUnused3: case genUnused4: case genInstrument: case genReserved1:
  case genKeyRange: case genVelRange: case genKeynum: case genVelocity: case genReserved2: case genSampleID:
  case genSampleModes: case genReserved3:
    return false;
  // A split never takes its loop offsets from the global split: moved there they would be lost.
  case genStartloopAddrsOffset: case genEndloopAddrsOffset: case genStartloopAddrsCoarseOffset:
  case genEndloopAddrsCoarseOffset:
    return false;
  default:
    return true;
  }
}

namespace {

// For each movable generator, or only onlyGen when it is 0 or more, a value that all splits from
// index 1 on define with one amount moves into SplitIGENs[0] and is cleared from them. The result
// is the net count of entries removed: three splits with amount 10 and no global value give before
// 3 and after 1, so 2.
int MoveCommonValues(RInstDataObj& inst, int onlyGen)
{
  if (inst.numSplits() < 3)
    return 0;
  int before = 0;
  for (const RInstGenData& s : inst.SplitIGENs)
    before += CountDefined(s.igens);
  RInstGenData& global = inst.SplitIGENs[0];
  for (int g = 0; g < NumGenerators; ++g) {
    if ((onlyGen >= 0 && g != onlyGen) || !MovableToGlobal(g))
      continue;
    const auto gi = static_cast<size_t>(g);
    const sfInstGenListX& first = inst.SplitIGENs[1].igens[gi];
    if (!first.defined)
      continue;
    // Only a value that every split defines, with the same amount, may move: splits keep their sound.
    bool common = true;
    for (size_t s = 2; common && s < inst.SplitIGENs.size(); ++s)
      common = inst.SplitIGENs[s].igens[gi].defined && inst.SplitIGENs[s].igens[gi].genAmount == first.genAmount;
    // A global value with another amount would change what the cleared splits inherit, so that
    // generator is left alone.
    if (!common || (global.igens[gi].defined && global.igens[gi].genAmount != first.genAmount))
      continue;
    if (!global.igens[gi].defined)
      global.igens[gi].Set(first.genAmount);
    for (size_t s = 1; s < inst.SplitIGENs.size(); ++s)
      inst.SplitIGENs[s].igens[gi].Clear();
  }
  int after = 0;
  for (RInstGenData& s : inst.SplitIGENs) {
    s.numIGENS = CountDefined(s.igens);
    after += s.numIGENS;
  }
  if (after != before) {
    inst.IChanged = true;
    if (inst.Sf2)
      inst.Sf2->FChanged = true;
  }
  return before - after;
}

std::string Lower(std::string_view s)
{
  std::string out(s);
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

enum TNamePairing { npNone, npFirstIsLeft, npFirstIsRight, npSameName };

// Finds one instrument where a split using a and a split using b have equal key ranges; a split
// without a key range never matches.
bool SameKeyRanges(const TSf2Riff& bank, RSampleData a, RSampleData b)
{
  for (const auto& inst : bank.AllInsts) {
    if (!inst)
      continue;
    for (size_t i = 1; i < inst->SplitIGENs.size(); ++i)
      for (size_t k = 1; k < inst->SplitIGENs.size(); ++k) {
        const RInstGenData& x = inst->SplitIGENs[i];
        const RInstGenData& y = inst->SplitIGENs[k];
        uint16_t rx, ry;
        if (x.iSampleData == a && y.iSampleData == b && x.GetIGEN(genKeyRange, rx) && y.GetIGEN(genKeyRange, ry) &&
            rx == ry)
          return true;
      }
  }
  return false;
}

// Names are compared case-insensitively and must have equal lengths. Identical names pair only
// when their key ranges match; otherwise exactly one character may differ, as l against r. So
// "Piano L" and "piano r" differ only at index 6 and give npFirstIsLeft, while "Pad L1" and "Pad
// R2" differ twice and give npNone.
TNamePairing PairNames(const TSf2Riff& bank, RSampleData a, RSampleData b)
{
  const std::string x = Lower(a->SName.view()), y = Lower(b->SName.view());
  if (x.size() != y.size())
    return npNone;
  if (x == y)
    return SameKeyRanges(bank, a, b) ? npSameName : npNone;
  size_t differing = 0, at = 0;
  for (size_t i = 0; i < x.size(); ++i)
    if (x[i] != y[i]) {
      ++differing;
      at = i;
    }
  if (differing != 1)
    return npNone;
  if (x[at] == 'l' && y[at] == 'r')
    return npFirstIsLeft;
  if (x[at] == 'r' && y[at] == 'l')
    return npFirstIsRight;
  return npNone;
}

// Links two samples whose names pair: the "l" one becomes left, the "r" one right. Same names stay as they are.
void LinkByName(TNamePairing pairing, RSampleData a, RSampleData b)
{
  if (pairing == npSameName || pairing == npNone)
    return;
  LinkSamples(a, b);
  a->SampleType = pairing == npFirstIsLeft ? leftSample : rightSample;
  b->SampleType = pairing == npFirstIsLeft ? rightSample : leftSample;
}

bool IsStereo(RSampleData s)
{
  return s->SampleType == leftSample || s->SampleType == rightSample;
}

void Report(std::vector<std::string>* report, RSampleData a, RSampleData b)
{
  if (report)
    report->push_back(a->SName.str() + " - " + b->SName.str());
}

}  // namespace

// With an instrument given, only that one is processed; otherwise every instrument is, and the
// removed counts are summed.
int MoveCommonValuesToGlobal(TSf2Riff& bank, RInstData inst, int gen)
{
  int removed = 0;
  if (inst)
    return MoveCommonValues(*inst, gen);
  for (const auto& i : bank.AllInsts)
    if (i)
      removed += MoveCommonValues(*i, gen);
  return removed;
}

bool FindStereoLinks(TSf2Riff& bank, RSampleData sample, int& count, std::vector<std::string>* problems,
                     std::vector<std::string>* report)
{
  count = 0;
  std::vector<RSampleData> all;
  for (const auto& s : bank.AllSamples)
    if (s)
      all.push_back(s.get());
  // Banks of two samples or fewer are left unchanged and report success.
  if (all.size() <= 2)
    return true;
  bool changed = false;

  // Single-sample mode: a sample already linked to a name partner succeeds at once. A stereo
  // sample accepts only partners with its own sample rate, and the first match is linked. A sample
  // that was not stereo on entry returns false even after a link; a stereo one without a match
  // sets count to -1.
  if (sample) {
    if (sample->SampleLink && PairNames(bank, sample, sample->SampleLink) != npNone)
      return true;
    const bool stereo = IsStereo(sample);
    for (RSampleData other : all) {
      if (other == sample || (stereo && other->SampleRate != sample->SampleRate))
        continue;
      const TNamePairing pairing = PairNames(bank, sample, other);
      if (pairing == npNone)
        continue;
      LinkByName(pairing, sample, other);
      count = 1;
      Report(report, sample, other);
      changed = true;
      break;
    }
    if (changed)
      bank.FChanged = true;
    if (!stereo)
      return false;
    if (count == 0)
      count = -1;
    return count == 1;
  }

  // Indx is renumbered by position in AllSamples, null slots included; ReplaceDuplicateSample
  // writes this number into splits.
  for (size_t i = 0; i < bank.AllSamples.size(); ++i)
    if (bank.AllSamples[i])
      bank.AllSamples[i]->Indx = static_cast<uint16_t>(i);
  std::vector<bool> confirmed(all.size(), false);
  auto indexOf = [&](RSampleData s) {
    return static_cast<size_t>(std::find(all.begin(), all.end(), s) - all.begin());
  };
  int open = 0;
  // First pass: a stereo sample whose existing link pairs by name is confirmed, and so is its
  // partner when the partner is among the samples.
  for (size_t i = 0; i < all.size(); ++i) {
    RSampleData s = all[i];
    if (!IsStereo(s) || confirmed[i])
      continue;
    if (s->SampleLink && PairNames(bank, s, s->SampleLink) != npNone) {
      confirmed[i] = true;
      const size_t p = indexOf(s->SampleLink);
      if (p < all.size())
        confirmed[p] = true;
    }
  }
  for (size_t i = 0; i < all.size(); ++i)
    open += (IsStereo(all[i]) && !confirmed[i]) ? 1 : 0;
  if (open == 0)
    return true;
  std::vector<bool> stillOpen(all.size(), false);
  for (size_t i = 0; i < all.size(); ++i) {
    RSampleData s = all[i];
    const bool isOpen = IsStereo(s) && !confirmed[i];
    // An open sample looks only at unconfirmed samples of its own rate; any other sample takes the
    // first sample whose name pairs, whatever its state. Only an open sample's match confirms both
    // sides, and an open sample left without one is named in problems.
    for (size_t k = 0; k < all.size(); ++k) {
      RSampleData other = all[k];
      if (k == i || (isOpen && (confirmed[k] || other->SampleRate != s->SampleRate)))
        continue;
      const TNamePairing pairing = PairNames(bank, s, other);
      if (pairing == npNone)
        continue;
      LinkByName(pairing, s, other);
      if (isOpen)
        confirmed[i] = confirmed[k] = true;
      ++count;
      Report(report, s, other);
      changed = true;
      break;
    }
    if (isOpen && !confirmed[i]) {
      stillOpen[i] = true;
      if (problems)
        problems->push_back(s->SName.str());
    }
  }
  if (changed)
    bank.FChanged = true;
  return std::none_of(stillOpen.begin(), stillOpen.end(), [](bool b) { return b; });
}

void FindDuplicateSamples(TSf2Riff& bank)
{
  SameSamples.clear();
  std::vector<bool> marked(bank.AllSamples.size(), false);
  // Header fields must match first. Then both samples' points are read into local buffers, so the
  // bank's caches stay untouched, and the buffers are compared; two empty samples count as equal.
  auto same = [&](RSampleData a, RSampleData b) {
    if (a->NumSamples != b->NumSamples || a->Startloop != b->Startloop || a->Endloop != b->Endloop ||
        a->SampleRate != b->SampleRate || a->SampleType != b->SampleType || a->Correction != b->Correction ||
        a->OriginalKey != b->OriginalKey)
      return false;
    std::vector<int16_t> x(a->NumSamples), y(b->NumSamples);
    return a->NumSamples == 0 ||
           (bank.GetRSampleDataWav(a, x.data()) && bank.GetRSampleDataWav(b, y.data()) && x == y);
  };
  for (size_t i = 0; i < bank.AllSamples.size(); ++i) {
    RSampleData a = bank.AllSamples[i].get();
    if (!a || marked[i])
      continue;
    for (size_t k = i + 1; k < bank.AllSamples.size(); ++k) {
      RSampleData b = bank.AllSamples[k].get();
      if (!b || marked[k] || !same(a, b))
        continue;
      // For a sample that is not mono, when both samples have links, the linked samples must match
      // as well.
      if (a->SampleType != monoSample && a->SampleLink && b->SampleLink && !same(a->SampleLink, b->SampleLink))
        continue;
      marked[i] = marked[k] = true;
      SameSamples.push_back({static_cast<int>(i), static_cast<int>(k)});
      break;
    }
  }
}

// Redirects every split from index 1 on that uses duplicate to first, and returns how many were
// switched. first->Indx is written as the sample ID as it stands.
int ReplaceDuplicateSample(TSf2Riff& bank, RSampleData first, RSampleData duplicate)
{
  if (!first || !duplicate || first == duplicate)
    return 0;
  int switched = 0;
  for (const auto& inst : bank.AllInsts) {
    if (!inst)
      continue;
    bool changed = false;
    for (size_t s = 1; s < inst->SplitIGENs.size(); ++s) {
      RInstGenData& split = inst->SplitIGENs[s];
      if (split.iSampleData != duplicate)
        continue;
      // Keeps the split's pitch: if first has key 60 and duplicate has 62, the split gets an
      // override of 62, unless it already overrides the root key.
      if (first->OriginalKey != duplicate->OriginalKey && !split.igens[genOverridingRootKey].defined)
        SetIGEN(split, genOverridingRootKey, duplicate->OriginalKey);
      split.iSampleData = first;
      SetIGEN(split, genSampleID, static_cast<uint16_t>(first->Indx));
      changed = true;
      ++switched;
    }
    if (changed) {
      inst->IChanged = true;
      bank.FChanged = true;
    }
  }
  return switched;
}

}  // namespace zelto
