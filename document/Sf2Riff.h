// One open bank: its INFO strings, its samples, instruments and presets, and the file it reads from.
#pragma once

#include "ByteSource.h"
#include "Sf2Records.h"
#include "Sf2Writer.h"
#include "SfqpFormat.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace zelto {

struct TSf2UndoRecord;
class TFileIdentity;

// File kinds a document came from.
constexpr uint8_t ftCompressed = 0, ftSoundFont = 1, ftDLS = 2, ftFailed = 255;

// The nine hydra tables of a bank, as read from a file, before the model is built from them.
struct TSf2Hydra {
  std::vector<sfPresetHeader> phdr;
  std::vector<sfBag> pbag;
  std::vector<sfModList> pmod;
  std::vector<sfGenList> pgen;
  std::vector<sfInst> inst;
  std::vector<sfBag> ibag;
  std::vector<sfModList> imod;
  std::vector<sfGenList> igen;
  std::vector<sfSample> shdr;
  std::vector<sfSampleQP> shdrQP;  // the compressed container's sample headers
  // For readers whose sample data needs converting (8-bit or interleaved stereo): where each sample's
  // frames lie, by sample header index; samples without an entry read 16-bit points at FileOfs.
  std::vector<std::pair<size_t, TsampleFile>> sampleSources;
};

class TSf2Riff {
public:
  // Opens the file named (the reader is picked by its extension), or makes a new empty bank.
  // Always returns an object; FileType 255 means the load failed and the object is to be discarded. [UI]
  TSf2Riff(const std::string& aFileName, bool aRomAlarm, bool new_file = false);
  // Reads a bank from the given bytes, as if from the named file (tests, fuzzers). [ANY]
  TSf2Riff(const std::string& aFileName, std::unique_ptr<TByteSource> source, bool aRomAlarm);
  ~TSf2Riff();
  TSf2Riff(const TSf2Riff&) = delete;
  TSf2Riff& operator=(const TSf2Riff&) = delete;

  // --- queries; all tolerate empty lists ---
  // The first preset with that bank and number; with GetSampleData and Update, the samples of its
  // layers' instruments are loaded into their caches.
  bool GetRPresetData(int Bank, int Preset, bool GetSampleData, bool Update, RPresetData& PD);
  bool FindPreset(int Bank, int Preset, RPresetData& PD) const;
  RInstData GetRInstData(int InstIndex) const;
  // The sample at that position (nil for an empty slot), its wave data loaded first when asked.
  RSampleData GetRSampleData(int Index, bool GetWaveData = false);
  bool HasSample(RSampleData SD) const;

  // --- sample data ---
  // The one way to a sample's 16-bit points: with buffer nil they go into SD's Wave (and 24-bit low
  // bytes into WaveX); with a buffer, NumSamples values are copied into it and the caches stay as they
  // are. Looks in the cache, then the sample's audio or temporary file, then the bank file. [UI]
  bool GetRSampleDataWav(RSampleData SD, int16_t* buffer);
  // Reads the sample's 24-bit low bytes from the bank file's sm24 data into dest (NumSamples bytes);
  // false when the bank has none or the sample's data is not in the bank file. [UI]
  bool ReadLowBytes(RSampleData SD, uint8_t* dest);
  int NumWavSamples() const { return static_cast<int>(AllSamples.size()); }
  int NumBankPresets(int bank) const;
  bool PresetExists(int B, int P) const;
  bool PresetDataExists(RPresetData PD) const;
  bool InstrumentInUse(RInstData ID) const;
  bool SampleInUse(RSampleData SD) const;
  std::string GetPresetName(int B, int P) const;
  RPresetData GetFirstPresetForInstrument(RInstData ID) const;
  RInstData GetFirstInstrument(RPresetData PD) const;
  int InstrumentsUsingSample(RSampleData SD, std::vector<RInstData>* list) const;
  // One line per preset, "%.3d:%.3d = name", with its record. Returns the number of lines.
  int ListPresets(std::vector<std::pair<std::string, RPresetData>>& strings, bool percussionOnly) const;
  bool FindFreePresetNumber(int& bank, int& preset) const;
  bool FindNearestDrumPreset(int& program) const;
  int NumGSPresets() const;
  uint16_t GetNumIGENS(RInstData ID) const;
  int CountAllPGens();
  int CountPresetPGens(int index);
  int PresetPGenCount(int bank, int preset);

  // Applies pending whole-preset volume changes (all presets, after asking, or the one preset given);
  // false when the user cancelled. [UI]
  bool ApplyPresetVolumes(bool all, int bank = 0, int preset = 0);

  // --- writing ---
  // Saves the bank as a SoundFont 2 file through a new file beside the target; returns a result code
  // (wrWritten ...). After success the bank must be reopened from the written file. [UI]
  int WriteSoundFont(TWriteFile& options);

  // --- reading ---
  // The SoundFont 2 chunk walk: INFO strings, where the sample data lies, the hydra tables.
  void ReadSf2Chunks(TSf2Hydra& hydra);
  // Builds samples, instruments and presets from hydra tables read from any kind of file.
  void BuildModel(TSf2Hydra& hydra);
  // The compressed container's chunk walk: fills the hydra tables like the SoundFont 2 walk.
  void ReadSfqpChunks(TSf2Hydra& hydra);
  // The DLS reader: fills the hydra tables from a DLS collection; false when the file cannot be used.
  bool ReadDLS(TSf2Hydra& hydra);
  // Opens FS on the named file unless it is open; otherwise says "Could not open file: " with the
  // system's reason and returns false.
  bool OpenFileSource(const std::string& fileName);

  // --- snapshots ---
  // Reads the whole state of a bank from a snapshot (and its .swav); false when it is damaged.
  // Then opens the SoundFont file it refers to, for the samples whose points lie there: only the very
  // bank the snapshot was taken from is used (otherwise those samples have no data, with a message).
  bool ReadSnapshot(const std::string& snapshotName);
  // Writes the whole state of the bank to a snapshot beside its SoundFont file. [UI]
  bool WriteSnapshot(const std::string& fileName);
  std::string SnapshotFileName;  // the snapshot this bank was read from or last written to

  // --- the document ---
  std::unique_ptr<TByteSource> FS;  // the bank's file, kept open for sample reads
  std::string ISNG, INAM, IPRD, ISFT, ICOP, IROM, ICRD, ICMT, IENG;
  sfVersion ifil, iver;
  std::vector<std::unique_ptr<RPresetDataObj>> AllPresets;
  std::vector<std::unique_ptr<RInstDataObj>> AllInsts;
  std::vector<std::unique_ptr<RSampleData0bj>> AllSamples;  // may hold empty slots until a pack
  std::string FileName;
  uint16_t UseCount = 0;
  bool RomAlarm = false;
  bool FChanged = false;
  uint8_t FileType = ftSoundFont;
  int64_t SampleChunkSize = 0;
  int64_t SampleFPos24 = 0;
  uint32_t SampleFPos = 0;
  bool newFile = false;
  bool IsQPFile = false;
  bool HasVersionChunk = false;  // the file had an ifil chunk
  std::vector<std::unique_ptr<TSf2UndoRecord>> UndoStates;  // newest last
  std::vector<std::unique_ptr<TSf2UndoRecord>> RedoStates;  // what undo took back, newest last
  // Names this document for its whole life; a document made later never gets the same number, so a
  // reference holding it cannot be mistaken for a newer bank at the same address.
  const uint64_t Serial = NewRecordUid();

private:
  void Open(const std::string& aFileName, std::unique_ptr<TByteSource> source, bool new_file);
  void MakeNewBank(const std::string& aFileName);
  void BuildSamples(const TSf2Hydra& hydra);
  void BuildInstruments(const TSf2Hydra& hydra);
  void BuildPresets(const TSf2Hydra& hydra);
  // Opens the bank a snapshot refers to when it is the one the snapshot recorded (expected: what its
  // tag names of it, when it does).
  void OpenSnapshotBank(const TFileIdentity* expected);
};

// The selected items of the current bank (set by the main window; may outlive their bank).
extern RPresetData CurrentPreset;
extern RInstData CurrentInstrument;
extern RSampleData CurrentSample;

}  // namespace zelto
