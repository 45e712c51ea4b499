// WAV files become samples: the points stay in the file and are read on demand.
#pragma once

#include "ByteSource.h"
#include "Sf2Riff.h"

#include <cstdint>
#include <string>
#include <unordered_map>

namespace zelto {

// What a WAV file offers a sample: its format, where its frames lie, its loop and its tuning.
struct TWavInfo {
  uint16_t FormatTag = 0;  // 1 integer PCM, 3 IEEE float (also when the file's format is the extensible one)
  uint16_t Channels = 0;   // 1 or 2
  uint16_t BitsPerSample = 0;
  uint32_t SampleRate = 0;
  uint64_t DataPos = 0;     // the first frame
  uint32_t NumFrames = 0;   // whole frames of the data chunk that the file holds
  bool HasLoop = false;     // a loop that fits the frames
  uint32_t LoopStart = 0;
  uint32_t LoopEnd = 0;
  uint32_t RootKey = 60;    // the sampler chunk's unity note; 60 without one
  int Correction = 0;       // cents: the sampler chunk's pitch fraction of a semitone

  // Bytes of one frame, all channels together.
  uint16_t FrameSize() const { return static_cast<uint16_t>(Channels * BitsPerSample / 8); }
};

// Reads a WAV file's chunks. False, with the reason that "Invalid audio file!" shows, when the file
// cannot become a sample. Every size, count and offset is bounded by the source. [ANY]
bool ReadWavInfo(TByteSource& source, TWavInfo& info, std::string& reason);

// Makes one WAV file into one mono sample or a left/right pair whose points are read from the file.
// With position >= 0 the samples are new (appended) and returned in SD and SD2; position 0 starts a
// batch. With position < 0 the caller passes the samples to fill in SD (and SD2 when SD has a
// partner). Returns 1 (mono), 2 (pair), 0 (failure, already reported) or -1 (skipped or aborted in
// the "Sample name exists" dialog). [UI]
int AddWavFile(TSf2Riff& doc, const std::string& fileName, RSampleData& SD, const std::string& name, int position,
               RSampleData& SD2);

// The key a name names ("Piano_C4" 72, "vl-A#2 (soft)" 58), or -1.
int FindRootKey(const std::string& name);

// The name of one channel of a pair: long names lose their spaces, '-' and '_' and are cut to 18
// characters before the suffix.
std::string AddSuffix(const std::string& name, const std::string& suffix);

// The names of a bank's samples, which AddWavFile checks new names against while the table exists
// (one batch of files). Creating it makes it the process's table; destroying it ends the check. [UI]
class TSampleNameTable {
public:
  // keepTuning starts the "Keep root and tuning data" choice for the batch.
  explicit TSampleNameTable(const TSf2Riff& bank, bool keepTuning = false);
  ~TSampleNameTable();
  TSampleNameTable(const TSampleNameTable&) = delete;
  TSampleNameTable& operator=(const TSampleNameTable&) = delete;

  // The table of the running batch, or nullptr.
  static TSampleNameTable* Current();

  // The sample index of a name, or -1.
  int Find(const std::string& name) const;
  void Add(const std::string& name, int index);

  bool KeepTuning;

private:
  std::unordered_map<std::string, int> FNames;
  TSampleNameTable* FPrevious;
};

}  // namespace zelto
