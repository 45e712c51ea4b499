// Fuzz target: a definitions file read from arbitrary bytes into a small bank built in memory (a
// stereo pair, an instrument and a preset, so that zone lines can name them and presets can clash).
// No file exists for it: every WAV file is missing. The first byte of the input also says whether the
// bank counts as new and how "Replace?" is answered. A run that ends in an error must leave the bank
// exactly as it was; an import must leave a model whose zones name what the bank holds.
#include "BankReport.h"
#include "DefinitionsReader.h"
#include "EditOps.h"
#include "UserInterface.h"
#include "GenCatalogue.h"

#include <cstdlib>

namespace {

using namespace zelto;

// Answers every question with Yes (or OK), or with No, as the input's first byte says.
class TAnswering final : public TUserInterface {
public:
  bool Yes = false;
  void ShowMessage(TMessageKind, const std::string&) override {}
  TModalResult Ask(TMessageKind, const std::string&, unsigned buttons) override
  {
    if (buttons & mbYes)
      return Yes ? mrYes : mrNo;
    return mrOk;
  }
  bool ChooseFile(std::string&, const std::string&, const std::string&, const std::string&, bool, const std::string&,
                  const std::string&) override
  {
    return false;
  }
  void ProgressBegin(const std::string&, int64_t) override {}
  bool ProgressStep(int64_t) override { return true; }
  void ProgressEnd() override {}
};

class TNoFiles final : public TDefsFiles {
public:
  bool IsFolder(const std::string&) override { return false; }
  bool IsFile(const std::string&) override { return false; }
  std::vector<std::string> WavFilesBelow(const std::string&) override { return {}; }
};

RSampleData AddSample(TSf2Riff& bank, const char* name, uint16_t type)
{
  auto s = std::make_unique<RSampleData0bj>();
  s->SName = name;
  s->NumSamples = 64;
  s->SampleRate = 44100;
  s->OriginalKey = 60;
  s->SampleType = type;
  s->Wave.assign(64, 1000);
  s->Indx = static_cast<uint16_t>(bank.AllSamples.size());
  bank.AllSamples.push_back(std::move(s));
  return bank.AllSamples.back().get();
}

void BuildBank(TSf2Riff& bank)
{
  RSampleData left = AddSample(bank, "a", leftSample);
  RSampleData right = AddSample(bank, "b", rightSample);
  LinkSamples(left, right);
  RInstData inst = AddNewInstrument(bank, "i", false);
  CreateNewSplit(inst, left);
  RPresetData preset = AddNewPreset(bank, "p", 0, 0);
  AddLayer(preset, inst);
  bank.FChanged = false;
}

void CheckModel(const TSf2Riff& bank)
{
  for (const auto& inst : bank.AllInsts) {
    if (inst->SplitIGENs.empty() || inst->SplitIGENs[0].iSampleData)
      std::abort();
    for (size_t k = 1; k < inst->SplitIGENs.size(); ++k) {
      const RInstGenData& split = inst->SplitIGENs[k];
      if (!split.iSampleData || !bank.HasSample(split.iSampleData) ||
          split.igens[genSampleID].wAmount() != split.iSampleData->Indx)
        std::abort();
    }
  }
  for (const auto& p : bank.AllPresets) {
    if (p->Layers.empty() || p->Layers[0].instData || p->Bank > 128 || p->Preset > 127)
      std::abort();
    for (size_t k = 1; k < p->Layers.size(); ++k) {
      const RInstData inst = p->Layers[k].instData;
      bool found = false;
      for (const auto& i : bank.AllInsts)
        found = found || i.get() == inst;
      if (!found || p->Layers[k].pgens[genInstrument].wAmount() != inst->IIndx)
        std::abort();
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  static TAnswering answering;
  static TNoFiles noFiles;
  SetUserInterface(&answering);
  TSf2Riff bank("fuzz.sf2", false, true);
  BuildBank(bank);
  const std::string before = DumpText(bank);
  TDefsReadOptions options;
  options.Files = &noFiles;
  // The first byte's lowest bit: into this bank, or into it as into a new one (header lines used);
  // the next bit: "Replace?" answered Yes or No.
  options.NewBank = size > 0 && (data[0] & 1) != 0;
  answering.Yes = size > 0 && (data[0] & 2) != 0;
  const TDefsReadResult result =
      ReadDefinitions(bank, std::string_view(reinterpret_cast<const char*>(data), size), "/nonexistent", options);
  if (result.Outcome != doImported) {
    if (DumpText(bank) != before || (result.Outcome == doRolledBack && bank.FChanged))
      std::abort();  // nothing of a failed run stays
    return 0;
  }
  CheckModel(bank);
  return 0;
}
