// The records of an open bank: samples, instruments with their splits, presets with their layers.
#pragma once

#include "Sf2Types.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace zelto {

class TSf2Riff;
struct RSampleData0bj;
struct RInstDataObj;
struct RPresetDataObj;
using RSampleData = RSampleData0bj*;  // non-owning
using RInstData = RInstDataObj*;      // non-owning
using RPresetData = RPresetDataObj*;  // non-owning

using TWaveArr = std::vector<int16_t>;

// A number that names one sample, instrument, preset or bank for its whole life, kept by its undo
// copies, so that references can be found again after lists were renumbered or records replaced.
// Never 0, never given twice in a run.
uint64_t NewRecordUid();

// Where a sample's data lives when it is not in the bank's own file.
struct TsampleFile {
  int64_t FPos = 0;       // first frame (right channel of a stereo file: plus one channel's bytes)
  uint16_t sFormat = 0;   // 1 integer PCM, 3 IEEE float, 0 our own 16-bit temporary files
  uint16_t SmplSize = 0;  // bytes per frame, all channels together
  std::string sFilename;
  bool IsStereo = false;
};

// One sample.
struct RSampleData0bj {
  uint32_t NumSamples = 0;
  uint32_t Startloop = 0;  // points from the sample's first point
  uint32_t Endloop = 0;
  uint32_t SampleRate = 0;
  uint32_t FileOfs = 0;  // byte position of the first 16-bit point in the bank's file
  TString30 SName;
  uint16_t Indx = 0;  // position in AllSamples
  int8_t Correction = 0;
  RSampleData SampleLink = nullptr;
  uint16_t SampleType = 0;
  uint8_t OriginalKey = 0;
  bool Changed = false;
  bool wChanged = false;
  std::unique_ptr<TsampleFile> sampleFile;
  uint32_t NData = 0;
  uint32_t QPSize = 0;
  TWaveArr Wave;               // cached 16-bit points; empty when not loaded
  std::vector<uint8_t> WaveX;  // cached low bytes of 24-bit points
  uint64_t Uid = NewRecordUid();

  bool IsRomSample() const { return SampleType >= 0x8001; }
  // A copy of the header (and of the sampleFile record), without wave data; the copy keeps Uid.
  std::unique_ptr<RSampleData0bj> CopyHeader() const;
};

// One instrument split (zone). Split 0 is the global split.
struct RInstGenData {
  RSampleData iSampleData = nullptr;
  uint16_t numIGENS = 0;
  uint16_t numIMODS = 0;
  sfInstGenListArr igens{};
  TCCModulatorArray CCModulatorArray;

  // The generator's amount when defined; for key and velocity range the full range; false otherwise.
  bool GetIGEN(int GenOper, uint16_t& Amount) const;
  // The split's own value, else the global split's (when given).
  bool GetIGEN(int GenOper, uint16_t& Amount, const RInstGenData* Global) const;
  // Velocity and key modulators of this split and the global one, plus the default note modulators
  // that neither overrides. Returns the count.
  int GetNoteImods(TPCCModulatorArray& CCModArr, const RInstGenData* Global) const;
  // Controller modulators of this split and the global one, plus the default controller modulators
  // that neither overrides. Returns the count.
  int GetCCImods(TPCCModulatorArray& CCModArr, const RInstGenData* Global) const;
};

// One instrument.
struct RInstDataObj {
  TSf2Riff* Sf2 = nullptr;
  uint16_t IIndx = 0;  // position in AllInsts
  TString30 IName;
  bool IChanged = false;
  std::vector<RInstGenData> SplitIGENs;  // split 0 is the global split
  uint64_t Uid = NewRecordUid();

  int32_t numSplits() const { return static_cast<int32_t>(SplitIGENs.size()); }
};

// One preset layer (zone). Layer 0 is the global layer.
struct RPresetLayersData {
  uint16_t numPGens = 0;
  uint16_t numPMods = 0;
  RInstData instData = nullptr;
  TRangeBytes keyRan;  // copies of the key and velocity range, for drawing
  TRangeBytes velRan;
  sfInstGenListArr pgens{};
  TCCModulatorArray CCModulatorArray;

  bool GetPGEN(int GenOper, uint16_t& Amount) const;
  bool GetPGEN(int GenOper, uint16_t& Amount, const RPresetLayersData* Global) const;
  // Controller modulators of this layer and the global one (no defaults at preset level);
  // also brings numPMods of both layers up to date. Returns the count.
  int GetCCPmods(TPCCModulatorArray& CCModArr, RPresetLayersData* Global);
};

// One preset.
struct RPresetDataObj {
  TSf2Riff* Sf2 = nullptr;
  TString30 PresetName;
  uint8_t Bank = 0;  // 128 is the percussion bank
  uint8_t Preset = 0;
  bool PChanged = false;
  int8_t PresetVolume = 0;  // pending whole-preset volume change in dB
  std::vector<RPresetLayersData> Layers;  // layer 0 is the global layer
  uint64_t Uid = NewRecordUid();

  int32_t numLayers() const { return static_cast<int32_t>(Layers.size()); }
};

}  // namespace zelto
