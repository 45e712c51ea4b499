// The document: construction by file kind, and the queries every view uses.
#include "Sf2Riff.h"

#include "Common.h"
#include "Sf2Messages.h"
#include "UndoStates.h"
#include "UserInterface.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

namespace zelto {

// The destructor sets each of these to nullptr when it points at a record of the bank being
// destroyed; a selection in another bank is left as it is.
RPresetData CurrentPreset = nullptr;
RInstData CurrentInstrument = nullptr;
RSampleData CurrentSample = nullptr;

namespace {

// Only the last path component, so that the "snp" prefix test for temporary snapshot files ignores
// folder names.
std::string FileNameOnly(const std::string& path)
{
  return std::filesystem::path(path).filename().string();
}

}  // namespace

TSf2Riff::TSf2Riff(const std::string& aFileName, bool aRomAlarm, bool new_file) : RomAlarm(aRomAlarm)
{
  Open(aFileName, nullptr, new_file);
}

TSf2Riff::TSf2Riff(const std::string& aFileName, std::unique_ptr<TByteSource> source, bool aRomAlarm)
    : RomAlarm(aRomAlarm)
{
  Open(aFileName, std::move(source), false);
}

TSf2Riff::~TSf2Riff()
{
  // Clears only a non-null selection, so a null selection never matches an empty slot's null
  // pointer in the instrument or sample lists.
  auto clearIf = [](auto*& current, auto owner) {
    if (current && owner)
      current = nullptr;
  };
  for (const auto& p : AllPresets)
    clearIf(CurrentPreset, p.get() == CurrentPreset);
  for (const auto& i : AllInsts)
    clearIf(CurrentInstrument, i && i.get() == CurrentInstrument);
  for (const auto& s : AllSamples)
    clearIf(CurrentSample, s && s.get() == CurrentSample);
}

void TSf2Riff::Open(const std::string& aFileName, std::unique_ptr<TByteSource> source, bool new_file)
{
  UseCount = 0;
  std::string name = aFileName;
  // A name without an extension is read as SoundFont 2 under the extended name, e.g. "Piano" opens
  // as "Piano.sf2".
  std::string ext = LowCaseFileExt(name);
  if (ext.empty()) {
    ext = ".sf2";
    name += ext;
  }
  if (new_file) {
    MakeNewBank(name);
    IsQPFile = ext == ".sfqp";
    return;
  }
  // A snapshot is either ".snap" or a ".tmp" whose file name starts with "snp" (rfind at 0 is a
  // prefix test), e.g. "snp42.tmp". A snapshot leaves FileName empty here; on success its name
  // goes into SnapshotFileName.
  const bool snapshot = ext == ".snap" || (ext == ".tmp" && FileNameOnly(name).rfind("snp", 0) == 0);
  FileName = snapshot ? std::string() : name;
  IsQPFile = ext == ".sfqp";
  // Null for the file-name constructor; the DLS branch then opens the file through OpenFileSource,
  // which keeps a source already given.
  FS = std::move(source);

  TSf2Hydra hydra;
  // FileType is set before the chunk walk so that the reader can mark it ftFailed; the model is
  // built only from tables that were read without failure.
  if (ext == ".sfqp") {
    FileType = ftCompressed;
    ReadSfqpChunks(hydra);
    if (FileType != ftFailed)
      BuildModel(hydra);
    return;
  }
  if (ext == ".sf2") {
    FileType = ftSoundFont;
    ReadSf2Chunks(hydra);
    if (FileType != ftFailed)
      BuildModel(hydra);
    return;
  }
  if (snapshot) {
    if (!ReadSnapshot(name)) {
      FileType = ftFailed;
      return;
    }
    SnapshotFileName = name;
    return;
  }
  if (ext == ".dls") {
    if (!OpenFileSource(name) || !ReadDLS(hydra)) {
      FileType = ftFailed;
      return;
    }
    FileType = ftDLS;
    SampleFPos = 0;
    BuildModel(hydra);
    return;
  }
  // The given source is released too, so a failed object holds no file.
  UI().ShowMessage(mkError, std::string(sf2msg::UnknownFileFormat) + name);
  FileType = ftFailed;
  FS.reset();
}

bool TSf2Riff::OpenFileSource(const std::string& fileName)
{
  // A source passed to the second constructor stays in use instead of the named file.
  if (FS)
    return true;
  std::string why;
  FS = TFileByteSource::Open(fileName, &why);
  if (!FS)
    UI().ShowMessage(mkError, std::string(sf2msg::CouldNotOpenFile) + fileName + "\n" + why);
  return FS != nullptr;
}

void TSf2Riff::MakeNewBank(const std::string& aFileName)
{
  // newFile makes WriteSoundFont ask for a file name on the first save.
  newFile = true;
  FileName = aFileName;
  FileType = ftSoundFont;
  IENG = IPRD = ICOP = ISFT = sf2msg::NewBankTools;
  ISNG = sf2msg::NewBankEngine;
  ICMT.clear();
  ICRD = DateTimeText();
  INAM = aFileName;
  ifil = iver = sfVersion{2, 1};
}

bool TSf2Riff::GetRPresetData(int Bank, int Preset, bool GetSampleData, bool Update, RPresetData& PD)
{
  if (!FindPreset(Bank, Preset, PD))
    return false;
  // Starts at 1 in both loops: the global layer and the global split are skipped. Wave data is
  // loaded only when both flags are set.
  if (GetSampleData && Update)
    for (size_t l = 1; l < PD->Layers.size(); ++l)
      if (RInstData inst = PD->Layers[l].instData)
        for (size_t s = 1; s < inst->SplitIGENs.size(); ++s)
          if (RSampleData sd = inst->SplitIGENs[s].iSampleData)
            GetRSampleDataWav(sd, nullptr);
  return true;
}

bool TSf2Riff::FindPreset(int Bank, int Preset, RPresetData& PD) const
{
  PD = nullptr;
  for (const auto& p : AllPresets)
    if (p->Bank == Bank && p->Preset == Preset) {
      PD = p.get();
      return true;
    }
  return false;
}

RInstData TSf2Riff::GetRInstData(int InstIndex) const
{
  if (InstIndex < 0 || InstIndex >= static_cast<int>(AllInsts.size()))
    return nullptr;
  return AllInsts[static_cast<size_t>(InstIndex)].get();
}

RSampleData TSf2Riff::GetRSampleData(int Index, bool GetWaveData)
{
  if (Index < 0 || Index >= static_cast<int>(AllSamples.size()))
    return nullptr;
  // An empty slot gives nullptr even for a valid index.
  RSampleData sd = AllSamples[static_cast<size_t>(Index)].get();
  if (sd && GetWaveData)
    GetRSampleDataWav(sd, nullptr);
  return sd;
}

bool TSf2Riff::HasSample(RSampleData SD) const
{
  if (!SD)
    return false;
  // Indx is rewritten on each save, so it can be stale after samples were added or removed; the
  // linear scan is the fallback.
  if (SD->Indx < AllSamples.size() && AllSamples[SD->Indx].get() == SD)
    return true;
  return std::any_of(AllSamples.begin(), AllSamples.end(), [&](const auto& s) { return s.get() == SD; });
}

int TSf2Riff::NumBankPresets(int bank) const
{
  return static_cast<int>(std::count_if(AllPresets.begin(), AllPresets.end(), [&](const auto& p) { return p->Bank == bank; }));
}

bool TSf2Riff::PresetExists(int B, int P) const
{
  RPresetData pd;
  return FindPreset(B, P, pd);
}

bool TSf2Riff::PresetDataExists(RPresetData PD) const
{
  return PD && std::any_of(AllPresets.begin(), AllPresets.end(), [&](const auto& p) { return p.get() == PD; });
}

bool TSf2Riff::InstrumentInUse(RInstData ID) const
{
  if (!ID)
    return false;
  for (const auto& p : AllPresets)
    for (size_t l = 1; l < p->Layers.size(); ++l)
      if (p->Layers[l].instData == ID)
        return true;
  return false;
}

bool TSf2Riff::SampleInUse(RSampleData SD) const
{
  if (!SD)
    return false;
  for (const auto& inst : AllInsts)
    if (inst)
      for (size_t s = 1; s < inst->SplitIGENs.size(); ++s)
        if (inst->SplitIGENs[s].iSampleData == SD)
          return true;
  return false;
}

std::string TSf2Riff::GetPresetName(int B, int P) const
{
  // With a single preset its name is returned whatever bank and number were asked for.
  if (AllPresets.empty())
    return "?";
  if (AllPresets.size() == 1)
    return AllPresets[0]->PresetName.str();
  RPresetData pd;
  return FindPreset(B, P, pd) ? pd->PresetName.str() : "?";
}

RPresetData TSf2Riff::GetFirstPresetForInstrument(RInstData ID) const
{
  for (const auto& p : AllPresets)
    for (size_t l = 1; l < p->Layers.size(); ++l)
      if (p->Layers[l].instData == ID)
        return p.get();
  return nullptr;
}

RInstData TSf2Riff::GetFirstInstrument(RPresetData PD) const
{
  if (!PD || PD->Layers.size() < 2)
    return nullptr;
  // Layer 1 is the first non-global layer; its instData may still be null.
  return PD->Layers[1].instData;
}

int TSf2Riff::InstrumentsUsingSample(RSampleData SD, std::vector<RInstData>* list) const
{
  std::vector<RInstData> found;
  for (const auto& inst : AllInsts) {
    if (!inst)
      continue;
    for (size_t s = 1; s < inst->SplitIGENs.size(); ++s)
      if (inst->SplitIGENs[s].iSampleData == SD) {
        found.push_back(inst.get());
        // Each instrument is counted once, however many of its splits use the sample.
        break;
      }
  }
  if (list)
    *list = std::move(found);
  // A null list still gives the count.
  return list ? static_cast<int>(list->size()) : static_cast<int>(found.size());
}

int TSf2Riff::ListPresets(std::vector<std::pair<std::string, RPresetData>>& strings, bool percussionOnly) const
{
  strings.clear();
  // The percussion filter is dropped when the bank has only one preset or no preset in bank 128,
  // so the list is never empty for that reason alone.
  if (percussionOnly && (AllPresets.size() == 1 || NumBankPresets(128) == 0))
    percussionOnly = false;
  for (const auto& p : AllPresets) {
    if (percussionOnly && p->Bank != 128)
      continue;
    char prefix[16];
    // Three-digit padding: bank 0, preset 5 gives "000:005 = name".
    std::snprintf(prefix, sizeof prefix, "%.3d:%.3d", p->Bank, p->Preset);
    strings.emplace_back(std::string(prefix) + " = " + p->PresetName.str(), p.get());
  }
  return static_cast<int>(strings.size());
}

bool TSf2Riff::FindFreePresetNumber(int& bank, int& preset) const
{
  // The search always starts in bank 0 whatever bank was passed; the preset is clamped to 0..127
  // and scanning goes on in the next banks, e.g. bank 0 with 127 taken moves to bank 1, preset 0.
  // Bank 128 is never reached.
  bank = 0;
  preset = std::clamp(preset, 0, 127);
  while (PresetExists(bank, preset)) {
    if (++preset > 127) {
      preset = 0;
      if (++bank > 127)
        return false;
    }
  }
  return true;
}

// True only for an exact match in bank 128. Otherwise false, with program set to the nearest drum
// preset, or 255 when there is none.
bool TSf2Riff::FindNearestDrumPreset(int& program) const
{
  std::vector<int> drums;
  for (const auto& p : AllPresets)
    if (p->Bank == 128) {
      if (p->Preset == program)
        return true;
      drums.push_back(p->Preset);
    }
  if (drums.empty()) {
    program = 255;
    return false;
  }
  if (drums.size() == 1) {
    program = drums[0];
    return false;
  }
  int best = drums[0];
  for (int d : drums)
    if (std::abs(d - program) < std::abs(best - program))
      best = d;
  program = best;
  return false;
}

int TSf2Riff::NumGSPresets() const
{
  // Counts only banks 1 to 126, leaving out bank 0 and the percussion bank 128.
  return static_cast<int>(
      std::count_if(AllPresets.begin(), AllPresets.end(), [](const auto& p) { return p->Bank >= 1 && p->Bank <= 126; }));
}

namespace {

// Besides summing, this brings each layer's numPGens up to date, which is why the counting methods
// below are not const.
int RecountLayers(RPresetDataObj& p)
{
  int total = 0;
  for (RPresetLayersData& layer : p.Layers) {
    layer.numPGens = CountDefined(layer.pgens);
    total += layer.numPGens;
  }
  return total;
}

}  // namespace

uint16_t TSf2Riff::GetNumIGENS(RInstData ID) const
{
  if (!ID)
    return 0;
  unsigned total = 0;
  for (RInstGenData& split : ID->SplitIGENs) {
    // Stores the recount in each split of ID, even though the method is const.
    split.numIGENS = CountDefined(split.igens);
    total += split.numIGENS;
  }
  return static_cast<uint16_t>(total);
}

int TSf2Riff::CountAllPGens()
{
  int total = 0;
  for (const auto& p : AllPresets)
    total += RecountLayers(*p);
  return total;
}

int TSf2Riff::CountPresetPGens(int index)
{
  if (index < 0 || index >= static_cast<int>(AllPresets.size()))
    return 0;
  return RecountLayers(*AllPresets[static_cast<size_t>(index)]);
}

int TSf2Riff::PresetPGenCount(int bank, int preset)
{
  RPresetData pd;
  // Zero both for an unknown preset and for one with no defined generators.
  return FindPreset(bank, preset, pd) ? RecountLayers(*pd) : 0;
}

}  // namespace zelto
