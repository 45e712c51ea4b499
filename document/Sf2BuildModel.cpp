// Builds samples, instruments and presets from the hydra tables, with the load-time repairs.
#include "GenCatalogue.h"
#include "HydraRecords.h"
#include "Sf2Messages.h"
#include "Sf2Riff.h"
#include "Sfqp.h"
#include "Trace.h"
#include "UserInterface.h"

#include <algorithm>

namespace zelto {
namespace {

// Counts of key and velocity range generators found out of order.
struct TRangeFaults {
  int Key = 0;
  int Vel = 0;
};

// A stored name: up to 20 characters, stopping at a zero byte.
std::string StoredName(const char (&name)[20])
{
  size_t n = 0;
  while (n < 20 && name[n] != 0)
    ++n;
  return std::string(name, n);
}

// The range [first, first + count) of a zone's items, cut to the table.
struct TItemRange {
  size_t First = 0;
  size_t Count = 0;
};

// Generators of a zone: the difference of consecutive indices, stopping before the table's terminal record.
TItemRange GenRange(const std::vector<sfBag>& bags, size_t zone, size_t tableSize)
{
  const int first = bags[zone].wGenNdx;
  int count = static_cast<int>(bags[zone + 1].wGenNdx) - first;
  if (count < 0 || count > 65534)
    count = 0;
  const int usable = static_cast<int>(tableSize) - 1;  // the last record terminates the table
  if (first + count > usable)
    count = std::max(0, usable - first);
  return {static_cast<size_t>(first), static_cast<size_t>(count)};
}

// Modulators of a zone, likewise stopping before the table's terminal record.
TItemRange ModRange(const std::vector<sfBag>& bags, size_t zone, size_t tableSize)
{
  const int first = bags[zone].wModNdx;
  int count = static_cast<int>(bags[zone + 1].wModNdx) - first;
  if (count < 0)
    count = 0;
  const int usable = static_cast<int>(tableSize) - 1;
  if (first + count > usable)
    count = std::max(0, usable - first);
  return {static_cast<size_t>(first), static_cast<size_t>(count)};
}

// Key/velocity order faults of a zone's generators, in file order.
void CountRangeFaults(const std::vector<sfGenList>& gens, TItemRange range, TRangeFaults& faults)
{
  int keyPos = -1;
  for (size_t i = 0; i < range.Count; ++i)
    if (gens[range.First + i].sfGenOper == genKeyRange) {
      keyPos = static_cast<int>(i);
      break;
    }
  for (size_t i = 0; i < range.Count; ++i) {
    const uint16_t oper = gens[range.First + i].sfGenOper;
    if (oper == genKeyRange && i != 0)
      ++faults.Key;
    if (oper == genVelRange && ((keyPos >= 0 && static_cast<int>(i) < keyPos) || (keyPos < 0 && i != 0)))
      ++faults.Vel;
  }
}

bool ZoneHasGenerator(const std::vector<sfGenList>& gens, TItemRange range, uint16_t oper)
{
  for (size_t i = 0; i < range.Count; ++i)
    if (gens[range.First + i].sfGenOper == oper)
      return true;
  return false;
}

// A zone's modulators in file order: unknown destinations dropped, a repeated (source, destination,
// amount source) replaced by the later one at the end.
TCCModulatorArray CollectModulators(const std::vector<sfModList>& table, TItemRange range)
{
  std::vector<sfModList> kept;
  for (size_t i = 0; i < range.Count; ++i) {
    const sfModList& rec = table[range.First + i];
    if (rec.sfModDestOper >= NumGenerators)
      continue;
    std::erase_if(kept, [&](const sfModList& k) {
      return k.sfModSrcOper == rec.sfModSrcOper && k.sfModDestOper == rec.sfModDestOper &&
             k.sfModAmtSrcOper == rec.sfModAmtSrcOper;
    });
    kept.push_back(rec);
  }
  TCCModulatorArray mods;
  mods.reserve(kept.size());
  for (const sfModList& rec : kept) {
    TCCModulator m = ModulatorFromFile(rec);
    // The older velocity-to-cutoff form with a velocity switch as amount source.
    if (m.Amount > 0 && m.Source1 == 2 && m.GenOp == genInitialFilterFc && m.Curve1 == 1 && m.Source2 == 2 &&
        m.Curve2 == 13) {
      m.Source2 = 0;
      m.Curve2 = 0;
    }
    mods.push_back(m);
  }
  return mods;
}

void TraceRangeFaults(const TSf2Riff& doc, const char* what, const TRangeFaults& faults)
{
  if (doc.FileType == ftSoundFont && (faults.Key > 0 || faults.Vel > 0))
    Info(sf2msg::RangeOrderFault, doc.FileName.c_str(), what, faults.Key, faults.Vel);
}

// Zones of an item whose bag index is `first` and whose count is `count`, cut to the bag table
// (each zone needs its own bag and the next one).
size_t BoundZones(size_t first, int count, size_t numBags)
{
  if (count <= 0 || numBags < 2 || first >= numBags - 1)
    return 0;
  return std::min<size_t>(static_cast<size_t>(count), numBags - 1 - first);
}

}  // namespace

void TSf2Riff::BuildModel(TSf2Hydra& hydra)
{
  BuildSamples(hydra);
  BuildInstruments(hydra);
  BuildPresets(hydra);
  hydra = TSf2Hydra{};
}

void TSf2Riff::BuildSamples(const TSf2Hydra& hydra)
{
  if (FileType == ftCompressed) {
    GetSampleDataQP(*this, hydra);
    return;
  }
  const size_t count = hydra.shdr.empty() ? 0 : hydra.shdr.size() - 1;
  const uint64_t totalPoints = static_cast<uint64_t>(SampleChunkSize) / 2;
  bool romWarned = false;
  try {
    AllSamples.reserve(count);
    for (size_t i = 0; i < count; ++i) {
      const sfSample& rec = hydra.shdr[i];
      auto s = std::make_unique<RSampleData0bj>();
      s->Indx = static_cast<uint16_t>(AllSamples.size());
      if (rec.sfSampleType >= RomSampleFirst) {
        if (RomAlarm && !romWarned) {
          UI().ShowMessage(mkWarning, sf2msg::RomSamples1 + FileName + sf2msg::RomSamples2);
          romWarned = true;
        }
        s->SampleType = rec.sfSampleType;
        const std::string stored = StoredName(rec.achSampleName);
        s->SName = stored.find(sf2msg::RomPrefix) != std::string::npos ? stored : sf2msg::RomPrefix + stored;
        AllSamples.push_back(std::move(s));
        continue;
      }
      s->SName = SampleName(rec.achSampleName);
      s->NumSamples = rec.dwEnd >= rec.dwStart ? rec.dwEnd - rec.dwStart : 0;
      if (FileType == ftDLS) {
        s->FileOfs = rec.dwStart;
        s->Startloop = rec.dwStartloop;
        s->Endloop = rec.dwEndloop;
      } else {
        s->Startloop = rec.dwStartloop - rec.dwStart;
        s->Endloop = rec.dwEndloop - rec.dwStart;
        const uint64_t fileOfs = SampleFPos + 2 * static_cast<uint64_t>(rec.dwStart);
        if (FileType == ftSoundFont && s->NumSamples > 0) {
          if (rec.dwStart >= totalPoints || fileOfs > UINT32_MAX) {
            Info("SF2: sample %zu \"%s\" starts beyond the sample data; it is left empty", i, s->SName.str().c_str());
            s->NumSamples = 0;
          } else if (rec.dwStart + static_cast<uint64_t>(s->NumSamples) > totalPoints) {
            s->NumSamples = static_cast<uint32_t>(totalPoints - rec.dwStart);
            Info("SF2: sample %zu \"%s\" ends beyond the sample data; cut to %u points", i, s->SName.str().c_str(),
                 s->NumSamples);
          }
        }
        s->FileOfs = fileOfs > UINT32_MAX ? SampleFPos : static_cast<uint32_t>(fileOfs);
      }
      s->SampleRate = rec.dwSampleRate;
      s->OriginalKey = rec.byOriginalKey;
      s->Correction = rec.shCorrection;
      s->SampleType = rec.sfSampleType;
      AllSamples.push_back(std::move(s));
    }
  } catch (const std::exception&) {
    Info_2(sf2msg::BuildError);
  }
  for (const auto& [index, source] : hydra.sampleSources)
    if (index < AllSamples.size())
      AllSamples[index]->sampleFile = std::make_unique<TsampleFile>(source);
  for (size_t i = 0; i < AllSamples.size(); ++i) {
    RSampleData0bj& s = *AllSamples[i];
    if (s.SampleType != rightSample && s.SampleType != leftSample)
      continue;
    const uint16_t link = hydra.shdr[i].wSampleLink;
    if (link < AllSamples.size())
      s.SampleLink = AllSamples[link].get();
    else
      s.SampleType = monoSample;
  }
}

void TSf2Riff::BuildInstruments(const TSf2Hydra& hydra)
{
  const size_t count = hydra.inst.size() < 2 ? 0 : hydra.inst.size() - 1;
  TRangeFaults faults;
  AllInsts.reserve(count);
  for (size_t k = 0; k < count; ++k) {
    auto inst = std::make_unique<RInstDataObj>();
    inst->Sf2 = this;
    inst->IIndx = static_cast<uint16_t>(k);
    inst->IName = StoredName(hydra.inst[k].achInstName);
    const size_t firstBag = hydra.inst[k].wInstBagNdx;
    const int fileZones = static_cast<int>(hydra.inst[k + 1].wInstBagNdx) - static_cast<int>(firstBag);
    const size_t zones = BoundZones(firstBag, fileZones, hydra.ibag.size());
    if (static_cast<int>(zones) < fileZones)
      Info("SF2: instrument %zu \"%s\" has zones beyond the bag table; %zu of %d kept", k, inst->IName.str().c_str(),
           zones, fileZones);

    bool firstIsGlobal = false;
    if (zones > 0) {
      const TItemRange gens = GenRange(hydra.ibag, firstBag, hydra.igen.size());
      firstIsGlobal = gens.Count == 0 || !ZoneHasGenerator(hydra.igen, gens, genSampleID);
    }
    inst->SplitIGENs.resize(zones + (firstIsGlobal ? 0 : 1));
    size_t split = firstIsGlobal ? 0 : 1;
    for (size_t z = 0; z < zones; ++z, ++split) {
      RInstGenData& target = inst->SplitIGENs[split];
      const size_t bag = firstBag + z;
      const TItemRange gens = GenRange(hydra.ibag, bag, hydra.igen.size());
      CountRangeFaults(hydra.igen, gens, faults);
      for (size_t g = 0; g < gens.Count; ++g) {
        const sfGenList& rec = hydra.igen[gens.First + g];
        const uint16_t oper = rec.sfGenOper;
        uint16_t amount = rec.genAmount;
        if (oper >= NumGenerators)
          continue;
        if ((oper == genStartloopAddrsOffset || oper == genEndloopAddrsOffset ||
             oper == genStartloopAddrsCoarseOffset || oper == genEndloopAddrsCoarseOffset) &&
            amount == 0)
          continue;
        if (oper == genSampleID) {
          if (amount >= AllSamples.size())
            continue;
          target.iSampleData = AllSamples[amount].get();
        } else if (oper == genVelRange) {
          uint8_t lo = static_cast<uint8_t>(amount & 0xFF);
          uint8_t hi = static_cast<uint8_t>(amount >> 8);
          if (hi > 127)
            hi = 127;
          if (lo == 0 && hi == 127)
            continue;
          amount = static_cast<uint16_t>(lo | (hi << 8));
        } else if (GenTable[oper].Snap != gsNone) {
          amount = static_cast<uint16_t>(SnapGeneratorValue(oper, static_cast<int16_t>(amount)));
        }
        target.igens[oper].Set(amount);
      }
      target.numIGENS = CountDefined(target.igens);
      const TItemRange mods = ModRange(hydra.ibag, bag, hydra.imod.size());
      if (mods.Count > 0)
        target.CCModulatorArray = CollectModulators(hydra.imod, mods);
      target.numIMODS = static_cast<uint16_t>(target.CCModulatorArray.size());
    }
    AllInsts.push_back(std::move(inst));
  }
  TraceRangeFaults(*this, "Instruments", faults);
}

void TSf2Riff::BuildPresets(const TSf2Hydra& hydra)
{
  const size_t count = hydra.phdr.size() < 2 ? 0 : hydra.phdr.size() - 1;
  TRangeFaults faults;
  AllPresets.reserve(count);
  for (size_t k = 0; k < count; ++k) {
    const sfPresetHeader& h = hydra.phdr[k];
    auto preset = std::make_unique<RPresetDataObj>();
    preset->Sf2 = this;
    preset->Preset = static_cast<uint8_t>(h.wPreset < 128 ? h.wPreset : 0);
    preset->Bank = static_cast<uint8_t>(h.wBank < 256 ? h.wBank : h.wBank >> 7);
    preset->PresetName = StoredName(h.achPresetName);
    const size_t firstBag = h.wPresetBagNdx;
    const int fileZones = static_cast<int>(hydra.phdr[k + 1].wPresetBagNdx) - static_cast<int>(firstBag);
    const size_t zones = BoundZones(firstBag, fileZones, hydra.pbag.size());
    if (static_cast<int>(zones) < fileZones)
      Info("SF2: preset %zu \"%s\" has zones beyond the bag table; %zu of %d kept", k,
           preset->PresetName.str().c_str(), zones, fileZones);

    bool firstIsGlobal = false;
    if (zones > 0) {
      const TItemRange gens = GenRange(hydra.pbag, firstBag, hydra.pgen.size());
      firstIsGlobal = gens.Count == 0 || !ZoneHasGenerator(hydra.pgen, gens, genInstrument);
    }
    preset->Layers.resize(zones + (firstIsGlobal ? 0 : 1));
    size_t layerIndex = firstIsGlobal ? 0 : 1;
    for (size_t z = 0; z < zones; ++z, ++layerIndex) {
      RPresetLayersData& layer = preset->Layers[layerIndex];
      const size_t bag = firstBag + z;
      const TItemRange gens = GenRange(hydra.pbag, bag, hydra.pgen.size());
      if (gens.Count > 0) {
        int stored = static_cast<int>(gens.Count);
        CountRangeFaults(hydra.pgen, gens, faults);
        for (size_t g = 0; g < gens.Count; ++g) {
          const sfGenList& rec = hydra.pgen[gens.First + g];
          if (rec.sfGenOper >= NumGenerators) {
            --stored;
            continue;
          }
          layer.pgens[rec.sfGenOper].Set(rec.genAmount);
        }
        layer.numPGens = static_cast<uint16_t>(stored);
        if (layer.pgens[genKeyRange].defined)
          layer.keyRan = {layer.pgens[genKeyRange].lo(), layer.pgens[genKeyRange].hi()};
        if (layer.pgens[genVelRange].defined)
          layer.velRan = {layer.pgens[genVelRange].lo(), layer.pgens[genVelRange].hi()};
        sfInstGenListX& instGen = layer.pgens[genInstrument];
        if (instGen.defined) {
          if (layerIndex > 0 && instGen.genAmount < AllInsts.size())
            layer.instData = AllInsts[instGen.genAmount].get();
          else
            instGen.Clear();
        }
      }
      const TItemRange mods = ModRange(hydra.pbag, bag, hydra.pmod.size());
      if (mods.Count > 0)
        layer.CCModulatorArray = CollectModulators(hydra.pmod, mods);
      layer.numPMods = static_cast<uint16_t>(layer.CCModulatorArray.size());
    }
    AllPresets.push_back(std::move(preset));
  }
  TraceRangeFaults(*this, "Presets", faults);
}

}  // namespace zelto
