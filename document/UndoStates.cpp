// Taking, putting back and dropping undo states.
#include "UndoStates.h"

#include "GenCatalogue.h"
#include "UserInterface.h"

#include <algorithm>
#include <unordered_map>

namespace zelto {
namespace {

bool CoversPresets(TUndoActions a)
{
  return a == UndoAll || a == UndoPastePreset || a == UndoNewPreset || a == UndoDelPreset || a == UndoEditAllPresets;
}

bool CoversInstruments(TUndoActions a)
{
  return a == UndoAll || a == UndoPastePreset || a == UndoPasteInstr || a == UndoNewInstr || a == UndoDelInstr ||
         a == UndoPurgeUnused || a == UndoEditAllInstr || a == UndoEditWaves || a == UndoEditAllWaves ||
         a == UndoEditSplitsAndRoots;
}

bool CoversSamples(TUndoActions a)
{
  return a == UndoAll || a == UndoPastePreset || a == UndoPasteInstr || a == UndoNewSamples || a == UndoDelSample ||
         a == UndoPurgeUnused || a == UndoEditSamples || a == UndoEditSplitsAndRoots;
}

bool SelectedPreset(TUndoActions a)
{
  return a == UndoEditPreset || a == UndoEditLayer;
}

bool SelectedInstrument(TUndoActions a)
{
  return a == UndoEditInstr || a == UndoEditSplit;
}

std::unique_ptr<RPresetDataObj> CopyPreset(const RPresetDataObj& p)
{
  auto copy = std::make_unique<RPresetDataObj>();
  copy->Sf2 = p.Sf2;
  copy->PresetName = p.PresetName;
  copy->Bank = p.Bank;
  copy->Preset = p.Preset;
  copy->PChanged = p.PChanged;
  copy->PresetVolume = p.PresetVolume;
  copy->Layers = p.Layers;
  copy->Uid = p.Uid;
  return copy;
}

std::unique_ptr<RInstDataObj> CopyInstrument(const RInstDataObj& i)
{
  auto copy = std::make_unique<RInstDataObj>();
  copy->Sf2 = i.Sf2;
  copy->IIndx = i.IIndx;
  copy->IName = i.IName;
  copy->IChanged = i.IChanged;
  copy->SplitIGENs = i.SplitIGENs;
  copy->Uid = i.Uid;
  return copy;
}

int IndexOf(const auto& list, const void* record)
{
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].get() == record)
      return static_cast<int>(i);
  return -1;
}

std::unique_ptr<RSampleData0bj> CopyWithFrames(const RSampleData0bj& s)
{
  auto copy = s.CopyHeader();
  copy->Wave = s.Wave;
  copy->WaveX = s.WaveX;
  copy->wChanged = s.wChanged;
  return copy;
}

// Puts a sample's header and frames back from a copy taken with CopyWithFrames; its link stays.
void RestoreSample(RSampleData0bj& live, const RSampleData0bj& copy)
{
  live.NumSamples = copy.NumSamples;
  live.Startloop = copy.Startloop;
  live.Endloop = copy.Endloop;
  live.SampleRate = copy.SampleRate;
  live.FileOfs = copy.FileOfs;
  live.SName = copy.SName;
  live.Correction = copy.Correction;
  live.SampleType = copy.SampleType;
  live.OriginalKey = copy.OriginalKey;
  live.Changed = copy.Changed;
  live.sampleFile = copy.sampleFile ? std::make_unique<TsampleFile>(*copy.sampleFile) : nullptr;
  if (!copy.Wave.empty()) {
    live.Wave = copy.Wave;
    live.WaveX = copy.WaveX;
    live.wChanged = copy.wChanged;
  } else if (live.wChanged) {
    // Points changed since, and none were held before: read again from the source.
    live.Wave = TWaveArr();
    live.WaveX.clear();
    live.wChanged = false;
  }
  // The cache must hold exactly NumSamples points; one of another length is read again from its source.
  if (!live.Wave.empty() && live.Wave.size() != live.NumSamples) {
    live.Wave = TWaveArr();
    live.WaveX.clear();
    live.wChanged = false;
  }
}

void TakeLinks(const TSf2Riff& bank, TSf2UndoRecord& rec)
{
  rec.LayerLinks.resize(bank.AllPresets.size());
  for (size_t p = 0; p < bank.AllPresets.size(); ++p)
    for (const RPresetLayersData& layer : bank.AllPresets[p]->Layers)
      rec.LayerLinks[p].push_back(layer.instData ? layer.instData->Uid : 0);
  rec.SplitLinks.resize(bank.AllInsts.size());
  for (size_t i = 0; i < bank.AllInsts.size(); ++i)
    if (bank.AllInsts[i])
      for (const RInstGenData& split : bank.AllInsts[i]->SplitIGENs)
        rec.SplitLinks[i].push_back(split.iSampleData ? split.iSampleData->Uid : 0);
}

// Points every zone at what it referred to when the state was taken, found by Uid; where the bank's
// shape differs from the state's, falls back to the zone's generator 41 or 53.
void Relink(TSf2Riff& bank, const TSf2UndoRecord& rec)
{
  std::unordered_map<uint64_t, RInstData> insts;
  for (const auto& i : bank.AllInsts)
    if (i)
      insts[i->Uid] = i.get();
  std::unordered_map<uint64_t, RSampleData> samples;
  for (const auto& s : bank.AllSamples)
    if (s)
      samples[s->Uid] = s.get();
  auto find = [](const auto& map, uint64_t uid) -> decltype(map.begin()->second) {
    auto it = map.find(uid);
    return it == map.end() ? nullptr : it->second;
  };
  for (size_t p = 0; p < bank.AllPresets.size(); ++p) {
    auto& layers = bank.AllPresets[p]->Layers;
    const bool known = p < rec.LayerLinks.size() && rec.LayerLinks[p].size() == layers.size();
    for (size_t l = 1; l < layers.size(); ++l) {
      RPresetLayersData& layer = layers[l];
      if (known) {
        layer.instData = find(insts, rec.LayerLinks[p][l]);
      } else {
        const sfInstGenListX& g = layer.pgens[genInstrument];
        layer.instData = g.defined ? bank.GetRInstData(g.genAmount) : nullptr;
      }
    }
  }
  for (size_t i = 0; i < bank.AllInsts.size(); ++i) {
    if (!bank.AllInsts[i])
      continue;
    auto& splits = bank.AllInsts[i]->SplitIGENs;
    const bool known = i < rec.SplitLinks.size() && rec.SplitLinks[i].size() == splits.size();
    for (size_t s = 1; s < splits.size(); ++s) {
      RInstGenData& split = splits[s];
      if (known) {
        split.iSampleData = find(samples, rec.SplitLinks[i][s]);
      } else {
        const sfInstGenListX& g = split.igens[genSampleID];
        split.iSampleData = g.defined ? bank.GetRSampleData(g.genAmount) : nullptr;
      }
    }
  }
}

void RestoreAllSamples(TSf2Riff& bank, TSf2UndoRecord& rec)
{
  // States hold no wave data: a sample whose cache (maybe with unsaved edits) is still the right
  // length keeps it.
  std::unordered_map<uint64_t, RSampleData0bj*> live;
  for (const auto& s : bank.AllSamples)
    if (s)
      live[s->Uid] = s.get();
  const uint64_t current = CurrentSample ? CurrentSample->Uid : 0;
  CurrentSample = nullptr;
  for (const auto& copy : rec.UAllSamples) {
    if (!copy)
      continue;
    auto it = live.find(copy->Uid);
    if (it != live.end() && !it->second->Wave.empty() && it->second->Wave.size() == copy->NumSamples) {
      copy->Wave = std::move(it->second->Wave);
      copy->WaveX = it->second->WaveX.size() == copy->NumSamples ? std::move(it->second->WaveX) : std::vector<uint8_t>();
      copy->wChanged = it->second->wChanged;
    }
    if (copy->Uid == current)
      CurrentSample = copy.get();
  }
  bank.AllSamples = std::move(rec.UAllSamples);
  bank.SampleChunkSize = rec.SampleChunkSize;
  bank.SampleFPos = rec.SampleFPos;
}

}  // namespace

namespace {

// A state of the bank as it is, of that kind, of the selected records; nullptr when it needs a
// selection that is not there.
std::unique_ptr<TSf2UndoRecord> TakeState(TSf2Riff& bank, TUndoActions action)
{
  if (SelectedPreset(action) && !bank.PresetDataExists(CurrentPreset))
    return nullptr;
  if (SelectedInstrument(action) && IndexOf(bank.AllInsts, CurrentInstrument) < 0)
    return nullptr;
  if ((action == UndoEditSample || action == UndoEditWaves) && !CurrentSample)
    return nullptr;

  auto rec = std::make_unique<TSf2UndoRecord>();
  rec->UndoAction = action;
  if (CoversPresets(action)) {
    rec->numPresets = static_cast<int32_t>(bank.AllPresets.size());
    for (const auto& p : bank.AllPresets)
      rec->UPresets.push_back(CopyPreset(*p));
  }
  if (SelectedPreset(action)) {
    rec->numPresets = IndexOf(bank.AllPresets, CurrentPreset);
    for (RPresetLayersData& layer : CurrentPreset->Layers)
      layer.numPMods = static_cast<uint16_t>(layer.CCModulatorArray.size());
    rec->UPresets.push_back(CopyPreset(*CurrentPreset));
  }
  if (CoversInstruments(action)) {
    rec->numInsts = static_cast<int32_t>(bank.AllInsts.size());
    for (const auto& i : bank.AllInsts)
      rec->UInsts.push_back(i ? CopyInstrument(*i) : nullptr);
  }
  if (SelectedInstrument(action)) {
    rec->numInsts = IndexOf(bank.AllInsts, CurrentInstrument);
    for (RInstGenData& split : CurrentInstrument->SplitIGENs)
      split.numIMODS = static_cast<uint16_t>(split.CCModulatorArray.size());
    auto copy = CopyInstrument(*CurrentInstrument);
    for (RInstGenData& split : copy->SplitIGENs)
      split.iSampleData = nullptr;
    rec->UInsts.push_back(std::move(copy));
  }
  if (CoversSamples(action)) {
    std::unordered_map<uint64_t, RSampleData> copies;
    for (const auto& s : bank.AllSamples) {
      rec->UAllSamples.push_back(s ? s->CopyHeader() : nullptr);
      if (s)
        copies[s->Uid] = rec->UAllSamples.back().get();
    }
    for (const auto& copy : rec->UAllSamples)
      if (copy && copy->SampleLink) {
        auto it = copies.find(copy->SampleLink->Uid);
        if (it != copies.end())
          copy->SampleLink = it->second;
      }
  }
  if (action == UndoEditSample) {
    // With its points as they are, so that an edit of the wave data is undone too.
    rec->UAllSamples.push_back(CurrentSample->CopyHeader());
    rec->UAllSamples.back()->Wave = CurrentSample->Wave;
    rec->UAllSamples.back()->WaveX = CurrentSample->WaveX;
    rec->SelectedPartnerUid = CurrentSample->SampleLink ? CurrentSample->SampleLink->Uid : 0;
  }
  if (action == UndoEditWaves) {
    rec->UWaves.push_back(CopyWithFrames(*CurrentSample));
    if (RSampleData partner = CurrentSample->SampleLink; partner && partner != CurrentSample &&
        std::any_of(bank.AllSamples.begin(), bank.AllSamples.end(), [partner](const auto& s) { return s.get() == partner; }))
      rec->UWaves.push_back(CopyWithFrames(*partner));
  }
  if (action == UndoEditAllWaves)
    for (const auto& s : bank.AllSamples)
      if (s)
        rec->UWaves.push_back(CopyWithFrames(*s));
  if (action == UndoEditInfo) {
    rec->ISNG = bank.ISNG;
    rec->INAM = bank.INAM;
    rec->ICOP = bank.ICOP;
    rec->ICRD = bank.ICRD;
    rec->ICMT = bank.ICMT;
    rec->IENG = bank.IENG;
    rec->ifil = bank.ifil;
  }
  TakeLinks(bank, *rec);
  rec->SampleChunkSize = bank.SampleChunkSize;
  rec->SampleFPos = bank.SampleFPos;
  return rec;
}

// A state like the one given, of the bank as it is now: the same kind, of the same preset,
// instrument or sample. Applying it later goes back to now.
std::unique_ptr<TSf2UndoRecord> TakeStateLike(TSf2Riff& bank, const TSf2UndoRecord& like)
{
  const RPresetData preset = CurrentPreset;
  const RInstData inst = CurrentInstrument;
  const RSampleData sample = CurrentSample;
  const TUndoActions action = like.UndoAction;
  if (SelectedPreset(action))
    CurrentPreset = like.numPresets >= 0 && like.numPresets < static_cast<int>(bank.AllPresets.size())
                        ? bank.AllPresets[static_cast<size_t>(like.numPresets)].get()
                        : nullptr;
  if (SelectedInstrument(action))
    CurrentInstrument = like.numInsts >= 0 && like.numInsts < static_cast<int>(bank.AllInsts.size())
                            ? bank.AllInsts[static_cast<size_t>(like.numInsts)].get()
                            : nullptr;
  if (action == UndoEditSample && !like.UAllSamples.empty()) {
    CurrentSample = nullptr;
    for (const auto& s : bank.AllSamples)
      if (s && s->Uid == like.UAllSamples[0]->Uid)
        CurrentSample = s.get();
  }
  if (action == UndoEditWaves && !like.UWaves.empty()) {
    CurrentSample = nullptr;
    for (const auto& s : bank.AllSamples)
      if (s && s->Uid == like.UWaves[0]->Uid)
        CurrentSample = s.get();
  }
  std::unique_ptr<TSf2UndoRecord> rec = TakeState(bank, action);
  CurrentPreset = preset;
  CurrentInstrument = inst;
  CurrentSample = sample;
  return rec;
}

// Puts a state back into the bank.
void ApplyState(TSf2Riff& bank, std::unique_ptr<TSf2UndoRecord> rec)
{
  const TUndoActions action = rec->UndoAction;

  if (CoversPresets(action)) {
    const int current = IndexOf(bank.AllPresets, CurrentPreset);
    bank.AllPresets = std::move(rec->UPresets);
    CurrentPreset = current >= 0 && current < static_cast<int>(bank.AllPresets.size())
                        ? bank.AllPresets[static_cast<size_t>(current)].get()
                        : nullptr;
  }
  if (CoversInstruments(action)) {
    bank.AllInsts = std::move(rec->UInsts);
    CurrentInstrument = nullptr;
  }
  if (CoversSamples(action))
    RestoreAllSamples(bank, *rec);
  if (SelectedPreset(action) && !rec->UPresets.empty() && rec->numPresets >= 0 &&
      rec->numPresets < static_cast<int>(bank.AllPresets.size())) {
    RPresetDataObj& live = *bank.AllPresets[static_cast<size_t>(rec->numPresets)];
    RPresetDataObj& copy = *rec->UPresets[0];
    live.PresetName = copy.PresetName;
    live.Bank = copy.Bank;
    live.Preset = copy.Preset;
    live.Layers = std::move(copy.Layers);
    live.PChanged = copy.PChanged;
    live.PresetVolume = copy.PresetVolume;
  }
  if (SelectedInstrument(action) && !rec->UInsts.empty()) {
    const int index = rec->numInsts;
    RInstDataObj& copy = *rec->UInsts[0];
    RInstData live = index >= 0 && index < static_cast<int>(bank.AllInsts.size()) ? bank.AllInsts[static_cast<size_t>(index)].get() : nullptr;
    if (live && live->IIndx == copy.IIndx) {
      live->IName = copy.IName;
      live->IChanged = copy.IChanged;
      live->SplitIGENs = std::move(copy.SplitIGENs);
    } else {
      UI().ShowMessage(mkError, "Error in RestoreSelInstr");
    }
  }
  if (action == UndoEditSample && !rec->UAllSamples.empty()) {
    const RSampleData0bj& copy = *rec->UAllSamples[0];
    RSampleData live = nullptr;
    for (const auto& s : bank.AllSamples)
      if (s && s->Uid == copy.Uid)
        live = s.get();
    if (live) {
      RestoreSample(*live, copy);
      live->SampleLink = nullptr;
      for (const auto& s : bank.AllSamples)
        if (s && rec->SelectedPartnerUid != 0 && s->Uid == rec->SelectedPartnerUid)
          live->SampleLink = s.get();
    }
  }
  if (!rec->UWaves.empty()) {
    std::unordered_map<uint64_t, RSampleData> live;
    for (const auto& s : bank.AllSamples)
      if (s)
        live[s->Uid] = s.get();
    for (const auto& copy : rec->UWaves)
      if (auto it = live.find(copy->Uid); it != live.end())
        RestoreSample(*it->second, *copy);
  }
  if (action == UndoEditInfo) {
    bank.ISNG = rec->ISNG;
    bank.INAM = rec->INAM;
    bank.ICOP = rec->ICOP;
    bank.ICRD = rec->ICRD;
    bank.ICMT = rec->ICMT;
    bank.IENG = rec->IENG;
    bank.ifil = rec->ifil;
  }
  Relink(bank, *rec);
}

// Takes the newest state off one list, keeps the bank as it is now on the other, and puts the state back.
void Swap(TSf2Riff& bank, std::vector<std::unique_ptr<TSf2UndoRecord>>& from,
          std::vector<std::unique_ptr<TSf2UndoRecord>>& to)
{
  if (from.empty())
    return;
  std::unique_ptr<TSf2UndoRecord> rec = std::move(from.back());
  from.pop_back();
  rec->RedoBefore.clear();  // that future is gone once the state is used
  if (std::unique_ptr<TSf2UndoRecord> now = TakeStateLike(bank, *rec))
    to.push_back(std::move(now));
  ApplyState(bank, std::move(rec));
}

}  // namespace

bool SaveUndoState(TSf2Riff& bank, TUndoActions action)
{
  std::unique_ptr<TSf2UndoRecord> rec = TakeState(bank, action);
  if (!rec)
    return false;
  // A new edit: what was undone cannot come back, unless this state is dropped unused.
  rec->RedoBefore = std::move(bank.RedoStates);
  bank.RedoStates.clear();
  bank.UndoStates.push_back(std::move(rec));
  return true;
}

void RestoreUndoState(TSf2Riff& bank)
{
  Swap(bank, bank.UndoStates, bank.RedoStates);
}

void RestoreRedoState(TSf2Riff& bank)
{
  Swap(bank, bank.RedoStates, bank.UndoStates);
}

void DropUndoState(TSf2Riff& bank)
{
  if (bank.UndoStates.empty())
    return;
  bank.RedoStates = std::move(bank.UndoStates.back()->RedoBefore);
  bank.UndoStates.pop_back();
}

}  // namespace zelto
