/*
 * Read-only helpers over an instrument's splits for the key region editor. SplitRootKey gives the
 * key a split plays; SuggestKeyRange uses it to fit a range between neighbouring splits;
 * DistributeRanges lays count ranges over a key span; and SortByRootKey orders entries by root
 * key. None of them write to the instrument: they read generator slots and sample headers only.
 * Every neighbour loop starts at index 1, so split 0 is never counted as a neighbour.
 */
#include "KeyRegions.h"

#include "GenCatalogue.h"
#include "KeyRegionTexts.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace zelto {

namespace {

bool SplitExists(RInstData inst, int splitnr)
{
  return inst && splitnr >= 0 && splitnr < inst->numSplits();
}

}  // namespace

// The override is masked to seven bits, e.g. a genAmount of 200 gives 72.
int SplitRootKey(RInstData inst, int splitnr)
{
  if (!SplitExists(inst, splitnr))
    return 0;
  const RInstGenData& split = inst->SplitIGENs[static_cast<size_t>(splitnr)];
  if (const sfInstGenListX& key = split.igens[genOverridingRootKey]; key.defined)
    return key.genAmount & 0x7F;
  return split.iSampleData ? split.iSampleData->OriginalKey : 0;
}

// The default span 0..127 is returned with fewer than two splits, an invalid index or no sample.
TKeySpan SuggestKeyRange(RInstData inst, int splitnr)
{
  TKeySpan r;
  if (!SplitExists(inst, splitnr) || inst->numSplits() < 2)
    return r;
  const RInstGenData& split = inst->SplitIGENs[static_cast<size_t>(splitnr)];
  if (!split.iSampleData)
    return r;
  const int root = SplitRootKey(inst, splitnr);
  // The partner is the first split from index 1 whose sample is the linked one; it is excluded
  // from the neighbours like the split itself.
  int partner = -1;
  for (int i = 1; i < inst->numSplits() && split.iSampleData->SampleLink; ++i)
    if (inst->SplitIGENs[static_cast<size_t>(i)].iSampleData == split.iSampleData->SampleLink) {
      partner = i;
      break;
    }
  const auto others = [&](auto&& visit) {
    for (int i = 1; i < inst->numSplits(); ++i)
      if (i != splitnr && i != partner)
        visit(i, inst->SplitIGENs[static_cast<size_t>(i)]);
  };
  // First pass: lo becomes the highest neighbour top below the root, and hi becomes the lowest
  // neighbour bottom above it. Root 60 with neighbours 40..52 and 67..80 gives lo 52 and hi 67.
  int lo = 0, hi = 127;
  others([&](int, const RInstGenData& s) {
    const sfInstGenListX& range = s.igens[genKeyRange];
    if (!range.defined)
      return;
    const int sLo = range.lo(), sHi = range.hi();
    if (sHi < root && sHi > lo)
      lo = sHi;
    if (sLo > root && sLo < hi)
      hi = sLo;
  });
  // lo moves one past the neighbour's top (52 becomes 53). A neighbour ending at key 0 leaves lo
  // at 0, which then takes the second pass.
  if (lo > 0)
    ++lo;
  const auto keyOf = [](const RInstGenData& s) {
    if (const sfInstGenListX& key = s.igens[genOverridingRootKey]; key.defined)
      return static_cast<int>(key.genAmount & 0x7F);
    return s.iSampleData ? static_cast<int>(s.iSampleData->OriginalKey) : 60;
  };
  // Without a range below, lo is the midpoint to the nearest lower neighbour root, with integer
  // division: root 60 and neighbour 48 give 54. A neighbour without a sample counts as key 60
  // here, not 0 as in SplitRootKey.
  if (lo == 0)
    others([&](int, const RInstGenData& s) {
      if (const int k = keyOf(s); k < root)
        lo = std::max(lo, (root + k) / 2);
    });
  // The same above the root: root 60 and neighbour 72 give 66.
  if (hi == 127)
    others([&](int, const RInstGenData& s) {
      if (const int k = keyOf(s); k > root)
        hi = std::min(hi, (root + k) / 2);
    });
  // A midpoint above the root is at most 126, so hi is still 127 only when nothing lies above;
  // then the range ends four keys above the root. Otherwise it stops one key short (67 gives 66).
  hi = hi > 126 ? std::min(root + 4, 127) : hi - 1;
  // Widening by the root keeps the root inside the range even when the neighbours crowd it.
  r.Lo = std::min(lo, root);
  r.Hi = std::max(hi, root);
  return r;
}

// A count below 1 gives no ranges and no error. from is clamped, but to is not.
TDistribution DistributeRanges(int count, int from, int to, bool singleKey)
{
  TDistribution d;
  if (count < 1)
    return d;
  from = std::clamp(from, 0, 127);
  double step = 0;
  int top = to;
  // With to <= from the step is zero and the last range reaches 127. Otherwise the step is the
  // keys per split minus one: 0..47 with 4 splits gives 48 / 4 - 1 = 11, which is 12 keys each.
  if (to <= from) {
    top = 127;
  } else {
    step = static_cast<double>(to - from + 1) / count - 1;
    if (step < 0) {
      d.Error = keyregiontexts::TooManySamples;
      return d;
    }
  }
  if (singleKey)
    step = 0;
  // With one key each the splits must still fit below the top of the keyboard.
  if (step == 0 && from + count - 1 > 127) {
    d.Error = keyregiontexts::TooManySamples;
    return d;
  }
  // Range starts accumulate step + 1 and are rounded. From 0 to 9 with 3 splits gives a step of
  // 2.333 and the ranges 0..2, 3..6 and 7..9, where the last one ends at top.
  double e = from;
  for (int i = 0; i < count; ++i) {
    const int lo = static_cast<int>(std::lround(e));
    int hi = singleKey ? lo : i < count - 1 ? static_cast<int>(std::lround(e + step)) : top;
    // Keeps hi within lo..127 whatever rounding or top gives.
    hi = std::clamp(hi, lo, 127);
    d.Ranges.push_back({lo, hi});
    e += step + 1;
  }
  return d;
}

// The sort key is the root as three zero-padded digits followed by the text, e.g. "060Piano", so
// string order is numeric root order. The stable sort keeps entries with equal keys in their given
// order.
void SortByRootKey(RInstData inst, std::vector<std::pair<std::string, int>>& entries)
{
  const auto sortKey = [inst](const std::pair<std::string, int>& e) {
    char key[8];
    std::snprintf(key, sizeof key, "%.3d", SplitRootKey(inst, e.second));
    return key + e.first;
  };
  std::stable_sort(entries.begin(), entries.end(),
                   [&](const auto& a, const auto& b) { return sortKey(a) < sortKey(b); });
}

}  // namespace zelto
