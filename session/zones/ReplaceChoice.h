// The buttons of the "Replace samples for Instrument Splits" dialog, without its window: choosing a
// row's new sample, and the stereo partner that should move with it. [UI]
#pragma once

#include "EditDialogs.h"

namespace zelto {

// What the dialog selects after "<<".
struct TReplaceStep {
  bool Done = false;       // the row got its replacement
  int NextRow = -1;        // the row of the partner of the row's sample, still without a replacement
  int NextAvailable = -1;  // the chosen sample's partner in "Available samples"
  bool PairHint = false;   // "Please also move the linked stereo pair ..." is shown
};

// "<<": the row's replacement becomes the available sample; when that sample has a stereo partner,
// the row of the partner of the row's own sample (the first without a replacement) and the chosen
// sample's partner are selected next.
TReplaceStep ChooseReplacement(TReplaceSamplesRequest& request, int row, int available);
// ">>": the row keeps its sample.
void ClearReplacement(TReplaceSamplesRequest& request, int row);
// "Locate >": the row's current sample in "Available samples" (-1 for none).
int LocateRowSample(const TReplaceSamplesRequest& request, int row);

}  // namespace zelto
