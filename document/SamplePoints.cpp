// Sample points for exports and comparisons.
#include "SamplePoints.h"

#include "Sfqp.h"

#include <new>

namespace zelto {

// Reads through a caller buffer, so no cache is filled; samples in container blocks are unpacked
// instead. On any failure points is emptied, and a bad_alloc while sizing it becomes "out of
// memory" instead of an exception.
bool ReadSamplePoints(TSf2Riff& bank, RSampleData sample, std::vector<int16_t>& points, std::string* reason)
{
  points.clear();
  std::string why;
  bool ok = false;
  if (!sample || !bank.HasSample(sample) || sample->IsRomSample()) {
    why = "no data";
  } else if (InContainerBlock(bank, sample)) {
    ok = UnpackQPSample(bank, sample, points, why);
  } else {
    try {
      points.assign(sample->NumSamples, 0);
      ok = sample->NumSamples == 0 || bank.GetRSampleDataWav(sample, points.data());
    } catch (const std::bad_alloc&) {
      why = "out of memory";
    }
    if (!ok && why.empty())
      why = "its data could not be read";
  }
  if (!ok) {
    points.clear();
    if (reason)
      *reason = why;
  }
  return ok;
}

}  // namespace zelto
