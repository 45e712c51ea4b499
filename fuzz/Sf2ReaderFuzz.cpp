// Fuzz target: a SoundFont 2 bank read from arbitrary bytes, then every sample's extent checked.
#include "FuzzSupport.h"
#include "Sf2Riff.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  using namespace zelto;
  fuzz::SilenceUserInterface();
  TSf2Riff bank("fuzz.sf2", std::make_unique<TMemoryByteSource>(data, size), true);
  if (bank.FileType == ftFailed)
    return 0;
  for (const auto& s : bank.AllSamples)
    if (s->NumSamples > 0 && s->FileOfs + 2 * static_cast<uint64_t>(s->NumSamples) > size)
      std::abort();  // a sample that would be read from outside the file
  for (const auto& i : bank.AllInsts)
    if (i->SplitIGENs.empty())
      std::abort();
  for (const auto& p : bank.AllPresets)
    if (p->Layers.empty())
      std::abort();
  return 0;
}
