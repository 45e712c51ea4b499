// Fuzz target: a snapshot read from arbitrary bytes, then the model's invariants checked, then the
// SoundFont file it names opened: only a bank whose sample data holds every sample read from it.
#include "FuzzSupport.h"
#include "GenCatalogue.h"
#include "Sf2Riff.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  using namespace zelto;
  fuzz::SilenceUserInterface();
  TSf2Riff bank("fuzz.sf2", false, true);
  bank.FS = std::make_unique<TMemoryByteSource>(data, size);
  if (!bank.ReadSnapshot("fuzz.snap")) {
    if (!bank.AllSamples.empty() || !bank.AllInsts.empty() || !bank.AllPresets.empty())
      std::abort();  // a failed read leaves the document as it was
    return 0;
  }
  for (size_t i = 0; i < bank.AllSamples.size(); ++i) {
    const RSampleData0bj& s = *bank.AllSamples[i];
    if (s.Indx != i)
      std::abort();
    if (s.SampleLink && (!bank.HasSample(s.SampleLink) || s.SampleLink == &s ||
                         (s.SampleType != leftSample && s.SampleType != rightSample)))
      std::abort();
  }
  for (const auto& inst : bank.AllInsts) {
    if (inst->SplitIGENs.empty() || inst->SplitIGENs[0].iSampleData || inst->SplitIGENs[0].igens[genSampleID].defined)
      std::abort();
    for (const RInstGenData& split : inst->SplitIGENs) {
      if ((split.iSampleData != nullptr) != split.igens[genSampleID].defined)
        std::abort();
      if (split.iSampleData && !bank.HasSample(split.iSampleData))
        std::abort();
      for (const TCCModulator& m : split.CCModulatorArray)
        if (m.GenOp >= NumGenerators)
          std::abort();
    }
  }
  for (const auto& p : bank.AllPresets) {
    if (p->Layers.empty() || p->Layers[0].instData)
      std::abort();
    for (const RPresetLayersData& layer : p->Layers) {
      if ((layer.instData != nullptr) != layer.pgens[genInstrument].defined)
        std::abort();
      for (const TCCModulator& m : layer.CCModulatorArray)
        if (m.GenOp >= NumGenerators)
          std::abort();
    }
  }
  // Whatever file the snapshot names (any path: /etc/passwd, /proc/self/mem, a FIFO), the samples
  // read from it lie inside its sample data, or it is not used at all.
  if (bank.FS)
    for (const auto& s : bank.AllSamples)
      if (!s->sampleFile && s->NumSamples > 0 && !s->IsRomSample() &&
          (s->FileOfs < bank.SampleFPos ||
           s->FileOfs + 2ull * s->NumSamples > bank.SampleFPos + static_cast<uint64_t>(bank.SampleChunkSize)))
        std::abort();
  return 0;
}
