// Fuzz target: a DLS collection read from arbitrary bytes, then every sample's data fetched.
#include "FuzzSupport.h"
#include "Sf2Riff.h"

#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  using namespace zelto;
  fuzz::SilenceUserInterface();
  TSf2Riff bank("fuzz.dls", std::make_unique<TMemoryByteSource>(data, size), true);
  if (bank.FileType == ftFailed)
    return 0;
  for (const auto& s : bank.AllSamples) {
    if (s->NumSamples == 0 || s->NumSamples > (1u << 20))
      continue;
    std::vector<int16_t> points(s->NumSamples);
    bank.GetRSampleDataWav(s.get(), points.data());
  }
  return 0;
}
