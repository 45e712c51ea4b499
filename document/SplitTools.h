// The splits view's tools as model operations on one instrument: sorting splits by key range, moving
// a split, removing default values, clearing one generator, root keys from key ranges and replacing
// samples. Like every model operation they take no undo state and mark what they change. [UI]
#pragma once

#include "Sf2Riff.h"

#include <utility>
#include <vector>

namespace zelto {

// One distinct key range of an instrument and the splits that have it, in index order.
struct TSplitRanges {
  std::vector<uint16_t> splits;
  uint8_t byLo = 0;
  uint8_t byHi = 127;
};

// Lays splits 1.. out anew in rising order of their lower keys, splits of one key range together in
// their order; a split without a key range counts as 0-127. False, and nothing changes, when there
// are fewer than two key ranges or their lower keys already rise.
bool AutosortSplits(RInstData inst);

enum TSplitMove { smLeft = 0, smRight = 1, smFirst = 2, smEnd = 3 };
// Moves split `split` (not the global split) one place left or right, or to the first or last place;
// its new index, or -1 when it cannot move that way.
int MoveSplit(RInstData inst, int split, TSplitMove how);

// True for the generators whose default value "Remove default values" leaves in a split: the ranges,
// the sample and the root key, and key number and velocity, whose value forces the note's when set.
bool KeepsDefaultValue(int gen);
// Removes from splits 1.. every value that equals the catalogue default of a generator the global
// split does not define (except those KeepsDefaultValue names). The number removed.
int RemoveDefaultValues(RInstData inst);

// Removes the generator from every split, the global split included. The number removed.
int RemoveGeneratorValues(RInstData inst, int gen);

// Gives the split (or every split 1.. for -1) the root key in the middle of its key range, 60 when it
// has none. The number of splits whose root key changed.
int SetRootKeysToKeyRanges(RInstData inst, int split);

// Gives each split named its new sample (and the sample generator its index). The number of splits
// whose sample changed.
int ReplaceSplitSamples(RInstData inst, const std::vector<std::pair<int, RSampleData>>& replacements);

}  // namespace zelto
