// The model-level operations every editing command uses. They keep the model's invariants and set the
// change flags; they never take undo states themselves (the caller takes one first). [UI]
#pragma once

#include "Sf2Riff.h"

#include <string>
#include <utility>
#include <vector>

namespace zelto {

// --- generators of one zone ---
bool SetPGEN(RPresetLayersData& layer, int gen, uint16_t amount);
bool SetIGEN(RInstGenData& split, int gen, uint16_t amount);
bool DelPGEN(RPresetLayersData& layer, int gen);
bool DelIGEN(RInstGenData& split, int gen);
bool SetPGENValue(RPresetData preset, int layerIndex, int gen, uint16_t amount);
bool SetIGENValue(RInstData inst, int splitIndex, int gen, uint16_t amount);
bool DelPGENValue(RPresetData preset, int layerIndex, int gen);
bool DelIGENValue(RInstData inst, int splitIndex, int gen);

// --- presets, instruments, layers, splits ---
RPresetData AddNewPreset(TSf2Riff& bank, const std::string& name, int bankNumber, int presetNumber);
int ChangePresetNumber(TSf2Riff& bank, int oldBank, int oldNumber, int newNumber, int newBank);
RInstData AddNewInstrument(TSf2Riff& bank, const std::string& name, bool makeUnique);
void ChangeInstruName(RInstData inst, const std::string& name);
void ChangeSampleName(TSf2Riff& bank, RSampleData sample, const std::string& name);
int AddLayer(RPresetData preset, RInstData inst);
void DeleteLayer(RPresetData preset, int layerIndex);
void PasteLayerData(RPresetData source, RPresetData target, int sourceIndex, int targetIndex);
int CreateNewSplit(RInstData inst, RSampleData sample);
RSampleData PasteSplit(RInstData source, RInstData target, int splitIndex, bool reuse);
void DeletePreset(RPresetData preset);
bool DeleteInstrument(RInstData inst, bool pack);
// 1, or 2 when the stereo partner was deleted as well; 0 for a sample not in the bank.
int DeleteSample(TSf2Riff& bank, RSampleData sample, bool pack);
void PurgeUnusedItems(TSf2Riff& bank, int& instrumentsDeleted, int& samplesDeleted);
void RenumberInstruments(TSf2Riff& bank);
// Removes empty slots left by deletions without pack and renumbers.
void PackSamples(TSf2Riff& bank);
void PackInstruments(TSf2Riff& bank);

// --- copying within and between banks ---
bool CopySample(TSf2Riff& target, TSf2Riff& source, RSampleData sample, bool forceNew, bool withPartner,
                RSampleData& result);
bool FindIdenticalSample(TSf2Riff& target, TSf2Riff& source, RSampleData sample, RSampleData& found);
// A's data must be loaded; B's is loaded from its bank for the comparison when needed.
bool SamplesIdentical(RSampleData a, RSampleData b, TSf2Riff& bankOfB);
// Links two samples to each other; partners they had before (and that linked back) become mono.
void LinkSamples(RSampleData a, RSampleData b);
RInstData FindSameInstrument(TSf2Riff& target, RInstData inst);
RInstData CopyInstrument(TSf2Riff& target, RInstData inst, bool forceNew, bool reuse, bool& foundSame);
RInstData CopyInstrumentReporting(TSf2Riff& target, RInstData inst, bool lookForSame, bool reuse, bool& foundSame);

// --- maintenance ---
// Moves values that splits 1.. all define alike into the global split (of one instrument, or of every
// one); gen -1 moves every generator that may move. The number of values freed.
int MoveCommonValuesToGlobal(TSf2Riff& bank, RInstData inst, int gen);
// Whether a generator's common values may move into the global split.
bool MovableToGlobal(int gen);
bool FindStereoLinks(TSf2Riff& bank, RSampleData sample, int& count, std::vector<std::string>* problems,
                     std::vector<std::string>* report);
// Pairs of indices of samples with the same data (the process-wide list the duplicate tools show).
struct sameA {
  int A;
  int B;
};
extern std::vector<sameA> SameSamples;
void FindDuplicateSamples(TSf2Riff& bank);
// Switches every split that plays `duplicate` to `first`. When their root keys differ, such a split
// without an overriding root key gets the duplicate's as its override, so that it keeps its pitch.
// The number of splits switched; their instruments are marked changed.
int ReplaceDuplicateSample(TSf2Riff& bank, RSampleData first, RSampleData duplicate);

}  // namespace zelto
