// Address offsets of splits, rewritten after the frames of their sample changed.
#include "SplitOffsets.h"

#include "EditOps.h"
#include "GenCatalogue.h"

#include <algorithm>
#include <cmath>

namespace zelto {
namespace {

struct TOffsetGens {
  unsigned Kind;
  int Fine;
  int Coarse;
  int64_t TSamplePoints::*Point;
};

constexpr TOffsetGens OffsetGens[] = {
    {okStart, genStartAddrsOffset, genStartAddrsCoarseOffset, &TSamplePoints::Start},
    {okEnd, genEndAddrsOffset, genEndAddrsCoarseOffset, &TSamplePoints::End},
    {okStartloop, genStartloopAddrsOffset, genStartloopAddrsCoarseOffset, &TSamplePoints::Startloop},
    {okEndloop, genEndloopAddrsOffset, genEndloopAddrsCoarseOffset, &TSamplePoints::Endloop},
};

constexpr int64_t CoarseUnit = 32768;

// The split's own value, else the global split's; whether either defines it.
bool Effective(const RInstGenData& split, const RInstGenData* global, int gen, int16_t& value)
{
  const sfInstGenListX& own = split.igens[static_cast<size_t>(gen)];
  const sfInstGenListX* g = global ? &global->igens[static_cast<size_t>(gen)] : nullptr;
  const sfInstGenListX* used = own.defined ? &own : (g && g->defined ? g : nullptr);
  value = used ? used->shAmount() : 0;
  return used != nullptr;
}

// Sets a generator when its value changes or it was in force before (so that a global one no longer applies).
void Put(RInstGenData& split, int gen, int64_t value, bool wasDefined, int16_t old)
{
  if (value != old || (wasDefined && !split.igens[static_cast<size_t>(gen)].defined))
    SetIGEN(split, gen, static_cast<uint16_t>(static_cast<int16_t>(value)));
}

}  // namespace

TSamplePoints PointsOf(const RSampleData0bj& sample)
{
  return {0, sample.NumSamples, sample.Startloop, sample.Endloop};
}

int MoveSplitOffsets(TSf2Riff& bank, RSampleData sample, const TSamplePoints& before, const TSamplePoints& after,
                     unsigned kinds, const std::function<int64_t(int64_t)>& map)
{
  int changed = 0;
  if (!sample)
    return 0;
  for (const auto& inst : bank.AllInsts) {
    if (!inst || inst->SplitIGENs.empty())
      continue;
    const RInstGenData* global = &inst->SplitIGENs[0];
    bool instChanged = false;
    for (size_t s = 1; s < inst->SplitIGENs.size(); ++s) {
      RInstGenData& split = inst->SplitIGENs[s];
      if (split.iSampleData != sample)
        continue;
      bool splitChanged = false;
      for (const TOffsetGens& k : OffsetGens) {
        if (!(kinds & k.Kind))
          continue;
        int16_t fine = 0, coarse = 0;
        const bool fineDefined = Effective(split, global, k.Fine, fine);
        const bool coarseDefined = Effective(split, global, k.Coarse, coarse);
        const int64_t offset = fine + CoarseUnit * coarse;
        if (offset == 0)
          continue;  // the split plays from the sample's own point, wherever it now is
        constexpr int64_t largest = 32767 * CoarseUnit + 32767;
        const int64_t moved = std::clamp<int64_t>(map(before.*k.Point + offset) - after.*k.Point, -largest, largest);
        if (moved == offset)
          continue;
        const int64_t newCoarse = moved / CoarseUnit;  // the fine part keeps the sign of the whole
        Put(split, k.Fine, moved - newCoarse * CoarseUnit, fineDefined, fine);
        Put(split, k.Coarse, newCoarse, coarseDefined, coarse);
        splitChanged = true;
      }
      if (splitChanged) {
        ++changed;
        instChanged = true;
      }
    }
    if (instChanged) {
      inst->IChanged = true;
      bank.FChanged = true;
    }
  }
  return changed;
}

int ScaleSplitOffsets(TSf2Riff& bank, RSampleData sample, const TSamplePoints& before, const TSamplePoints& after,
                      double g)
{
  return MoveSplitOffsets(bank, sample, before, after, okAll,
                          [g](int64_t address) { return std::llround(static_cast<double>(address) * g); });
}

}  // namespace zelto
