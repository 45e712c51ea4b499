// Fuzz target: a packed sample stream unpacked from arbitrary bytes.
#include "UnpackQPdata.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  using namespace zelto;
  constexpr size_t Most = 1 << 22;
  std::vector<int16_t> points{7};
  const uint32_t total = DecompressQP({data, size}, points, Most);
  if (points.empty() || points[0] != 7 || points.size() > Most + 1)
    std::abort();  // appended after what was there, never more than asked for
  if (total == 0 && points.size() > 1 && size < 32)
    std::abort();  // nothing comes from fewer bytes than a header
  return 0;
}
