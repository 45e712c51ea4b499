// The replace dialog's choices and the stereo partner that should follow.
#include "ReplaceChoice.h"

namespace zelto {
namespace {

bool Within(const std::vector<int>& list, int i)
{
  return i >= 0 && static_cast<size_t>(i) < list.size();
}

// Gives -1 for any index outside the list, including -1 itself, so lookups can be chained and a
// missing link ends as -1.
int At(const std::vector<int>& list, int i)
{
  return Within(list, i) ? list[static_cast<size_t>(i)] : -1;
}

}  // namespace

TReplaceStep ChooseReplacement(TReplaceSamplesRequest& request, int row, int available)
{
  TReplaceStep step;
  // A bad row or sample index leaves the step at its defaults: Done stays false and nothing is
  // written.
  if (!Within(request.Replacement, row) || available < 0 || static_cast<size_t>(available) >= request.Available.size())
    return step;
  request.Replacement[static_cast<size_t>(row)] = available;
  step.Done = true;
  const int partner = At(request.AvailablePartner, available);
  if (partner < 0)
    return step;
  step.NextAvailable = partner;
  step.PairHint = true;
  const int ownPartner = At(request.AvailablePartner, At(request.RowSample, row));
  if (ownPartner < 0)
    return step;
  // Looks for the first other row whose sample is the partner of this row's sample and that is
  // still -1. Example: rows 0 and 1 hold samples 4 and 5, which are partners; choosing for row 0
  // gives NextRow 1, unless row 1 already has a replacement.
  for (size_t r = 0; r < request.Replacement.size(); ++r)
    if (static_cast<int>(r) != row && At(request.RowSample, static_cast<int>(r)) == ownPartner &&
        request.Replacement[r] < 0) {
      step.NextRow = static_cast<int>(r);
      break;
    }
  return step;
}

void ClearReplacement(TReplaceSamplesRequest& request, int row)
{
  if (Within(request.Replacement, row))
    request.Replacement[static_cast<size_t>(row)] = -1;
}

int LocateRowSample(const TReplaceSamplesRequest& request, int row)
{
  const int sample = At(request.RowSample, row);
  return sample >= 0 && static_cast<size_t>(sample) < request.Available.size() ? sample : -1;
}

}  // namespace zelto
