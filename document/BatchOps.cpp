// Whole-bank naming, bank moves and generator changes.
#include "BatchOps.h"

#include "EditOps.h"
#include "GenCatalogue.h"

#include <algorithm>
#include <cstdio>
#include <set>

namespace zelto {
namespace {

std::string Numbered(const char* format, int a, int b = 0)
{
  char text[32];
  std::snprintf(text, sizeof text, format, a, b);
  return text;
}

bool Holds(const TSf2Riff& bank, int bankNumber, int preset, RPresetData except = nullptr)
{
  return std::any_of(bank.AllPresets.begin(), bank.AllPresets.end(), [&](const auto& p) {
    return p && p.get() != except && p->Bank == bankNumber && p->Preset == preset;
  });
}

}  // namespace

void AutoNameSamples(TSf2Riff& bank)
{
  for (const auto& s : bank.AllSamples)
    if (s) {
      s->SName = Numbered("%.6d", s->Indx);
      s->Changed = true;
    }
  bank.FChanged = true;
}

void AutoNameInstruments(TSf2Riff& bank)
{
  for (const auto& inst : bank.AllInsts)
    if (inst)
      ChangeInstruName(inst.get(), Numbered("%.6d", inst->IIndx));
  bank.FChanged = true;
}

void AutoNamePresets(TSf2Riff& bank, bool simple)
{
  for (const auto& p : bank.AllPresets) {
    if (!p)
      continue;
    std::string name = Numbered("%.3d:%.3d", p->Bank, p->Preset);
    if (!simple)
      name += " " + p->PresetName.str();
    p->PresetName = name;  // keeps 30 characters
    p->PChanged = true;
  }
  bank.FChanged = true;
}

int BankConflicts(const TSf2Riff& bank, int from, int to)
{
  int conflicts = 0;
  for (const auto& p : bank.AllPresets)
    if (p && p->Bank == from && Holds(bank, to, p->Preset))
      ++conflicts;
  return conflicts;
}

int ChangeBankOfPresets(TSf2Riff& bank, int from, int to, TBankConflict conflict)
{
  if (from == to)
    return 0;
  std::vector<RPresetData> moving, replaced;
  for (const auto& p : bank.AllPresets)
    if (p && p->Bank == from)
      moving.push_back(p.get());
  int moved = 0;
  for (RPresetData p : moving) {
    if (!Holds(bank, to, p->Preset)) {
      p->Bank = static_cast<uint16_t>(to);
    } else if (conflict == bcOverwrite) {
      for (const auto& other : bank.AllPresets)
        if (other && other.get() != p && other->Bank == to && other->Preset == p->Preset &&
            std::find(replaced.begin(), replaced.end(), other.get()) == replaced.end())
          replaced.push_back(other.get());
      p->Bank = static_cast<uint16_t>(to);
    } else if (conflict == bcFirstFree) {
      int free = 0;
      while (free < 128 && Holds(bank, to, free, p))
        ++free;
      if (free == 128)
        continue;
      p->Bank = static_cast<uint16_t>(to);
      p->Preset = static_cast<uint16_t>(free);
    } else {
      continue;
    }
    p->PChanged = true;
    ++moved;
  }
  for (RPresetData p : replaced)
    DeletePreset(p);
  if (moved > 0)
    bank.FChanged = true;
  return moved;
}

const std::array<int, 39> ChangeAllGenerators = {48, 17, 54, 58, 51, 52, 56, 8,  9,  33, 34, 35, 36,
                                                  37, 38, 39, 40, 25, 26, 27, 28, 29, 30, 7,  11, 31,
                                                  32, 21, 22, 5,  10, 13, 23, 24, 6,  57, 47, 15, 16};

int SetGeneratorForAllInstruments(TSf2Riff& bank, int gen, int value, bool erase)
{
  if (gen < 0 || gen >= NumGenerators)
    return 0;
  const bool set = !erase && value != GenTable[static_cast<size_t>(gen)].Default;
  int changed = 0;
  for (const auto& inst : bank.AllInsts) {
    if (!inst || inst->SplitIGENs.empty())
      continue;
    bool touched = false;
    for (RInstGenData& split : inst->SplitIGENs)
      touched = DelIGEN(split, gen) || touched;
    if (set)
      touched = SetIGEN(inst->SplitIGENs[0], gen, static_cast<uint16_t>(static_cast<int16_t>(value))) || touched;
    if (touched) {
      inst->IChanged = true;
      ++changed;
    }
  }
  if (changed > 0)
    bank.FChanged = true;
  return changed;
}

}  // namespace zelto
