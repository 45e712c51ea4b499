// Key ranges for the splits of an instrument: the range a split's root key suggests among its
// neighbours, and spreading a list of splits over a key range. [ANY]
#pragma once

#include "Sf2Riff.h"

#include <string>
#include <utility>
#include <vector>

namespace zelto {

struct TKeySpan {
  int Lo = 0, Hi = 127;
  bool operator==(const TKeySpan&) const = default;
};

// The range around split splitnr's root key up to its neighbours' ranges or roots (the split's stereo
// partner does not count); 0..127 without the split or its sample.
TKeySpan SuggestKeyRange(RInstData inst, int splitnr);

// The key a split is played at: its overriding root key, else its sample's (0 without sample).
int SplitRootKey(RInstData inst, int splitnr);

// The ranges of count splits spread in order from from to to. With to <= from (or singleKey) the step is
// one key and the last split reaches up to 127 (to without singleKey). An error text instead when the
// splits do not fit ("The number of samples is too large for the range.").
struct TDistribution {
  std::vector<TKeySpan> Ranges;
  std::string Error;
};
TDistribution DistributeRanges(int count, int from, int to, bool singleKey);

// Orders arrangement entries (text, split index) by the root key their split plays, then by text.
void SortByRootKey(RInstData inst, std::vector<std::pair<std::string, int>>& entries);

}  // namespace zelto
