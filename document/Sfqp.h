// The compressed container: its sample headers in the model, the packing of one sample for it, the
// sample data part of its writer, and the unpacking of its blocks for a SoundFont 2 save.
#pragma once

#include "Sf2Records.h"
#include "SfqpFormat.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zelto {

class TSf2Riff;
class TFileWriter;
struct TSf2Hydra;

// The sample step of the model build for a container: one sample per sfSampleQP record but the last,
// with stereo partners linked only while their loops agree. [UI]
void GetSampleDataQP(TSf2Riff& doc, const TSf2Hydra& hydra);

// One sample as the container stores it.
struct TQPBlock {
  std::vector<uint8_t> Bytes;  // the packed stream, or the raw 16-bit little-endian points
  bool Packed = false;
  uint32_t Check = 0;  // lookup3 hash of the packed stream; 0 when the error limit was not reached
  double Level = 0;    // bits per point the packed stream was packed at
  float Error = 0;     // mean squared error of the points above 50 in magnitude (NaN when there are none)
  bool Counted = false;  // counts in the mean level and error of the save
};

// Packs one sample at close to the lowest bit rate (2 to 16 bits per point, in steps of 1/16 bit) whose
// error is below errorLimit; the error found is a little below the limit, never above it. A sample
// with no point above 50 in magnitude has no error to go by and is packed at 16 bits per point. A
// sample that does not pack below 90 % of its size is stored raw. [ANY]
TQPBlock DoCompess(std::span<const int16_t> points, uint32_t sampleRate, std::string_view name, double errorLimit);

// Writes the sample data list of a container (every sample packed, on all cores) and returns the
// sfSampleQP table in file form; samples receives the samples in file order (renumbered). The samples
// of a bank read from a container are unpacked first, one at a time; those whose blocks fail go to
// failures and fail the save. Returns a save result code. [UI]
int WriteQPSampleData(TSf2Riff& doc, TFileWriter& out, TQPQuality quality, bool progress,
                      std::vector<RSampleData>& samples, std::vector<uint8_t>& shdr,
                      std::vector<TQPUnpackFailure>& failures);

// Unpacks the block of one sample of a bank read from a container into points (NumSamples of them).
// False, with the reason, when the sample has no block, its block lies outside the file, its check
// value does not match, or it holds another number of points. [UI]
bool UnpackQPSample(TSf2Riff& doc, RSampleData sd, std::vector<int16_t>& points, std::string& reason);

// True when the sample's points are a block of the container the bank was read from: they have to be
// unpacked before anything can use them. [ANY]
bool InContainerBlock(const TSf2Riff& doc, RSampleData sd);

// Adds the sample whose block could not be unpacked to failures, with its trace line. [ANY]
void AddUnpackFailure(const TSf2Riff& doc, RSampleData sd, const std::string& reason,
                      std::vector<TQPUnpackFailure>& failures);

// Unpacks the block of every sample of a bank read from a container whose data lives in the container
// into its wave cache. Returns the samples that failed; their caches stay empty. A save does not need
// this: it unpacks one sample at a time as it writes. [UI]
std::vector<TQPUnpackFailure> UnpackQPSamples(TSf2Riff& doc);

}  // namespace zelto
