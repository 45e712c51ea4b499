// The splits view's tools on one instrument.
#include "SplitTools.h"

#include "GenCatalogue.h"

#include <algorithm>

namespace zelto {
namespace {

void MarkChanged(RInstData inst)
{
  inst->IChanged = true;
  if (inst->Sf2)
    inst->Sf2->FChanged = true;
}

void Recount(RInstGenData& split)
{
  split.numIGENS = CountDefined(split.igens);
}

}  // namespace

bool AutosortSplits(RInstData inst)
{
  if (!inst || inst->numSplits() < 3)
    return false;
  std::vector<TSplitRanges> ranges;
  for (int s = 1; s < inst->numSplits(); ++s) {
    uint16_t range = 0x7F00;
    inst->SplitIGENs[static_cast<size_t>(s)].GetIGEN(genKeyRange, range);
    const auto lo = static_cast<uint8_t>(range & 0xFF), hi = static_cast<uint8_t>(range >> 8);
    auto same = std::find_if(ranges.begin(), ranges.end(), [&](const TSplitRanges& r) { return r.byLo == lo && r.byHi == hi; });
    if (same == ranges.end())
      ranges.push_back({{static_cast<uint16_t>(s)}, lo, hi});
    else
      same->splits.push_back(static_cast<uint16_t>(s));
  }
  bool unsorted = false;
  for (size_t i = 1; i < ranges.size(); ++i)
    unsorted |= ranges[i].byLo < ranges[i - 1].byLo;
  if (ranges.size() < 2 || !unsorted)
    return false;
  // Stable: ranges with one lower key keep the order in which they first appear.
  std::stable_sort(ranges.begin(), ranges.end(), [](const TSplitRanges& a, const TSplitRanges& b) { return a.byLo < b.byLo; });
  std::vector<RInstGenData> sorted;
  sorted.reserve(inst->SplitIGENs.size());
  sorted.push_back(std::move(inst->SplitIGENs[0]));
  for (const TSplitRanges& r : ranges)
    for (uint16_t s : r.splits)
      sorted.push_back(std::move(inst->SplitIGENs[s]));
  inst->SplitIGENs = std::move(sorted);
  MarkChanged(inst);
  return true;
}

int MoveSplit(RInstData inst, int split, TSplitMove how)
{
  if (!inst || split < 1 || split >= inst->numSplits())
    return -1;
  const int last = inst->numSplits() - 1;
  int to = -1;
  switch (how) {
  case smLeft: to = split - 1; break;
  case smRight: to = split + 1; break;
  case smFirst: to = 1; break;
  case smEnd: to = last; break;
  }
  if (to < 1 || to > last || to == split)
    return -1;
  auto& splits = inst->SplitIGENs;
  // Left, right, first and end all take the split out and put it in again: the ones between close up.
  RInstGenData moved = std::move(splits[static_cast<size_t>(split)]);
  splits.erase(splits.begin() + split);
  splits.insert(splits.begin() + to, std::move(moved));
  MarkChanged(inst);
  return to;
}

bool KeepsDefaultValue(int gen)
{
  return gen == genKeyRange || gen == genVelRange || gen == genSampleID || gen == genOverridingRootKey ||
         gen == genKeynum || gen == genVelocity;
}

int RemoveDefaultValues(RInstData inst)
{
  if (!inst || inst->SplitIGENs.empty())
    return 0;
  const RInstGenData& global = inst->SplitIGENs[0];
  int removed = 0;
  for (int s = 1; s < inst->numSplits(); ++s) {
    RInstGenData& split = inst->SplitIGENs[static_cast<size_t>(s)];
    for (int g = 0; g < NumGenerators; ++g) {
      const sfInstGenListX& slot = split.igens[static_cast<size_t>(g)];
      if (KeepsDefaultValue(g) || !slot.defined || global.igens[static_cast<size_t>(g)].defined ||
          slot.shAmount() != GenTable[static_cast<size_t>(g)].Default)
        continue;
      split.igens[static_cast<size_t>(g)].Clear();
      ++removed;
    }
    Recount(split);
  }
  if (removed > 0)
    MarkChanged(inst);
  return removed;
}

int RemoveGeneratorValues(RInstData inst, int gen)
{
  if (!inst || gen < 0 || gen >= NumGenerators)
    return 0;
  int removed = 0;
  for (RInstGenData& split : inst->SplitIGENs) {
    if (!split.igens[static_cast<size_t>(gen)].defined)
      continue;
    split.igens[static_cast<size_t>(gen)].Clear();
    Recount(split);
    ++removed;
  }
  if (removed > 0)
    MarkChanged(inst);
  return removed;
}

int SetRootKeysToKeyRanges(RInstData inst, int split)
{
  if (!inst)
    return 0;
  int changed = 0;
  for (int s = 1; s < inst->numSplits(); ++s) {
    if (split >= 0 && s != split)
      continue;
    RInstGenData& target = inst->SplitIGENs[static_cast<size_t>(s)];
    const sfInstGenListX& range = target.igens[genKeyRange];
    const auto root = static_cast<uint16_t>(range.defined ? (range.lo() + range.hi()) / 2 : 60);
    sfInstGenListX& slot = target.igens[genOverridingRootKey];
    if (slot.defined && slot.genAmount == root)
      continue;
    slot.Set(root);
    Recount(target);
    ++changed;
  }
  if (changed > 0)
    MarkChanged(inst);
  return changed;
}

int ReplaceSplitSamples(RInstData inst, const std::vector<std::pair<int, RSampleData>>& replacements)
{
  if (!inst)
    return 0;
  int changed = 0;
  for (const auto& [s, sample] : replacements) {
    if (s < 1 || s >= inst->numSplits() || !sample)
      continue;
    RInstGenData& split = inst->SplitIGENs[static_cast<size_t>(s)];
    if (split.iSampleData == sample)
      continue;
    split.iSampleData = sample;
    split.igens[genSampleID].Set(sample->Indx);
    Recount(split);
    ++changed;
  }
  if (changed > 0)
    MarkChanged(inst);
  return changed;
}

}  // namespace zelto
