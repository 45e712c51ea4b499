// Read-only helpers of the zone records, used by the synthesizer and the views.
#include "Sf2Records.h"

#include "GenCatalogue.h"

#include <algorithm>
#include <atomic>

namespace zelto {
namespace {

bool GetGen(const sfInstGenListArr& gens, int GenOper, uint16_t& Amount)
{
  Amount = 0;
  if (GenOper < 0 || GenOper >= NumGenerators)
    return false;
  if (gens[GenOper].defined) {
    Amount = gens[GenOper].genAmount;
    return true;
  }
  if (GenOper == genKeyRange || GenOper == genVelRange) {
    Amount = 0x7F00;
    return true;
  }
  return false;
}

bool GetGenWithGlobal(const sfInstGenListArr& gens, const sfInstGenListArr* global, int GenOper, uint16_t& Amount)
{
  if (GenOper >= 0 && GenOper < NumGenerators && gens[GenOper].defined) {
    Amount = gens[GenOper].genAmount;
    return true;
  }
  if (global) {
    Amount = 0;
    if (GenOper >= 0 && GenOper < NumGenerators && (*global)[GenOper].defined) {
      Amount = (*global)[GenOper].genAmount;
      return true;
    }
    return false;
  }
  return GetGen(gens, GenOper, Amount);
}

void CollectControllerMods(TPCCModulatorArray& out, const TCCModulatorArray& mods)
{
  for (const TCCModulator& m : mods)
    if (ModSourceIsControllable(m.Source1))
      out.push_back(&m);
}

}  // namespace

uint64_t NewRecordUid()
{
  static std::atomic<uint64_t> next{1};
  return next.fetch_add(1, std::memory_order_relaxed);
}

std::unique_ptr<RSampleData0bj> RSampleData0bj::CopyHeader() const
{
  auto copy = std::make_unique<RSampleData0bj>();
  copy->NumSamples = NumSamples;
  copy->Startloop = Startloop;
  copy->Endloop = Endloop;
  copy->SampleRate = SampleRate;
  copy->FileOfs = FileOfs;
  copy->SName = SName;
  copy->Indx = Indx;
  copy->Correction = Correction;
  copy->SampleLink = SampleLink;
  copy->SampleType = SampleType;
  copy->OriginalKey = OriginalKey;
  copy->Changed = Changed;
  copy->wChanged = wChanged;
  if (sampleFile)
    copy->sampleFile = std::make_unique<TsampleFile>(*sampleFile);
  copy->NData = NData;
  copy->QPSize = QPSize;
  copy->Uid = Uid;
  return copy;
}

bool RInstGenData::GetIGEN(int GenOper, uint16_t& Amount) const
{
  return GetGen(igens, GenOper, Amount);
}

bool RInstGenData::GetIGEN(int GenOper, uint16_t& Amount, const RInstGenData* Global) const
{
  return GetGenWithGlobal(igens, Global ? &Global->igens : nullptr, GenOper, Amount);
}

int RInstGenData::GetNoteImods(TPCCModulatorArray& CCModArr, const RInstGenData* Global) const
{
  CCModArr.clear();
  auto collect = [&](const TCCModulatorArray& mods) {
    for (const TCCModulator& m : mods)
      if (m.Source1 == 2 || m.Source1 == 3)
        CCModArr.push_back(&m);
  };
  collect(CCModulatorArray);
  if (Global)
    collect(Global->CCModulatorArray);
  const size_t collected = CCModArr.size();
  auto has = [&](auto&& match) {
    return std::any_of(CCModArr.begin(), CCModArr.begin() + static_cast<ptrdiff_t>(collected),
                       [&](const TCCModulator* m) { return match(*m); });
  };
  if (!has([](const TCCModulator& m) { return m.Source1 == 2 && m.GenOp == 48 && m.Curve1 == 5 && m.Source2 == 0; }))
    CCModArr.push_back(&DefaultVelToAttenuation());
  if (!has([](const TCCModulator& m) { return m.Source1 == 2 && m.GenOp == 8 && m.Curve1 == 1; }))
    CCModArr.push_back(&DefaultVelToFilterFc());
  return static_cast<int>(CCModArr.size());
}

int RInstGenData::GetCCImods(TPCCModulatorArray& CCModArr, const RInstGenData* Global) const
{
  CCModArr.clear();
  CollectControllerMods(CCModArr, CCModulatorArray);
  if (Global)
    CollectControllerMods(CCModArr, Global->CCModulatorArray);
  const size_t collected = CCModArr.size();
  for (int i = NumDefaultNoteMods; i < NumDefaultNoteMods + NumDefaultCCMods; ++i) {
    const TCCModulator& def = DefaultModulators[static_cast<size_t>(i)];
    const bool overridden = std::any_of(CCModArr.begin(), CCModArr.begin() + static_cast<ptrdiff_t>(collected),
                                        [&](const TCCModulator* m) { return m->SameShape(def); });
    if (!overridden)
      CCModArr.push_back(&def);
  }
  return static_cast<int>(CCModArr.size());
}

bool RPresetLayersData::GetPGEN(int GenOper, uint16_t& Amount) const
{
  return GetGen(pgens, GenOper, Amount);
}

bool RPresetLayersData::GetPGEN(int GenOper, uint16_t& Amount, const RPresetLayersData* Global) const
{
  return GetGenWithGlobal(pgens, Global ? &Global->pgens : nullptr, GenOper, Amount);
}

int RPresetLayersData::GetCCPmods(TPCCModulatorArray& CCModArr, RPresetLayersData* Global)
{
  CCModArr.clear();
  numPMods = static_cast<uint16_t>(CCModulatorArray.size());
  CollectControllerMods(CCModArr, CCModulatorArray);
  if (Global) {
    Global->numPMods = static_cast<uint16_t>(Global->CCModulatorArray.size());
    CollectControllerMods(CCModArr, Global->CCModulatorArray);
  }
  return static_cast<int>(CCModArr.size());
}

}  // namespace zelto
