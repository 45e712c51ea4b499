// Fuzz target: a compressed container read from arbitrary bytes, its model's invariants checked, and
// every sample's block unpacked as a SoundFont 2 save would.
#include "FuzzSupport.h"
#include "GenCatalogue.h"
#include "Sf2Riff.h"
#include "Sfqp.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  using namespace zelto;
  fuzz::SilenceUserInterface();
  TSf2Riff bank("fuzz.sfqp", std::make_unique<TMemoryByteSource>(data, size), true);
  if (bank.FileType == ftFailed)
    return 0;
  if (bank.FileType != ftCompressed || !bank.IsQPFile)
    std::abort();
  for (size_t i = 0; i < bank.AllSamples.size(); ++i) {
    const RSampleData0bj& s = *bank.AllSamples[i];
    if (s.Indx != i || (s.SampleLink && !bank.HasSample(s.SampleLink)))
      std::abort();
  }
  for (const auto& inst : bank.AllInsts)
    if (inst->SplitIGENs.empty() || inst->SplitIGENs[0].iSampleData)
      std::abort();
  for (const auto& p : bank.AllPresets)
    if (p->Layers.empty() || p->Layers[0].instData)
      std::abort();
  const std::vector<TQPUnpackFailure> failures = UnpackQPSamples(bank);
  for (const auto& s : bank.AllSamples)
    if (!s->Wave.empty() && s->Wave.size() != s->NumSamples)
      std::abort();  // a sample is unpacked whole or not at all
  (void)failures;
  return 0;
}
