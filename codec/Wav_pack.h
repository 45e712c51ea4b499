// The packer of the packed sample codec: WavPack's hybrid (lossy) encoder whose blocks carry the
// identifier "qp01", and the packing of one sample at a given number of bits per point.
#pragma once

#include "QPContext.h"

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zelto {

// The packer's configuration: WavPack's configuration record, every field a 32-bit integer.
struct TQPConfig {
  int32_t bitrate = 0;         // bits per point × 256 (hybrid mode)
  int32_t shaping_weight = 0;  // 0: no noise shaping
  int32_t bits_per_sample = 16;
  int32_t bytes_per_sample = 2;
  int32_t num_channels = 1;
  int32_t block_samples = 0;  // 0: chosen from the sample rate (QPBlockLength)
  int32_t sample_rate = 44100;
  int32_t flags = 0;  // qcHybrid, qcHigh, qcVeryHigh, qcCreateCorrection
};
constexpr int32_t qcHybrid = 0x8, qcFast = 0x200, qcHigh = 0x800, qcVeryHigh = 0x1000, qcCreateCorrection = 0x80000,
                  qcCalcNoise = 0x800000;

// Receives each finished block whole, header included (id is the stream's user data); false when it
// cannot take it, which fails the packing with "can't write WavPack data, disk probably full!".
using TQPBlockOutput = bool (*)(void* id, const uint8_t* data, int32_t bcount);

// A packer whose blocks go to blockout (correction blocks, when made, with wvc_id). nullptr without memory. [ANY]
PQPContext QPOpenFileOutput(TQPBlockOutput blockout, void* wv_id, void* wvc_id);

// Sets the configuration for total_samples points per channel; false with the context's error text
// ("too many channels!" for more than two). [ANY, one thread per context]
bool QPSetConfiguration(TQPContext& ctx, const TQPConfig& config, uint32_t total_samples);

// Prepares the packer after its configuration. [ANY, one thread per context]
bool QPPackInit(TQPContext& ctx);

// Packs count points (interleaved when stereo), each a signed value of the configured width; finished
// blocks go to the block output. [ANY, one thread per context]
bool QPPackSamples(TQPContext& ctx, const int32_t* points, uint32_t count);

// Writes the last, partial block. [ANY, one thread per context]
bool QPFlushSamples(TQPContext& ctx);

// Points per block for a sample rate: the rate (halved while above 150000 values per block, doubled
// while below 40000). [ANY]
uint32_t QPBlockLength(uint32_t sampleRate, int channels);

// One mono sample packed in memory.
struct TQPPacked {
  bool Ok = false;
  std::string Error;           // the packer's error text when it failed
  std::vector<uint8_t> Bytes;  // the stream, blocks back to back
  // With qcCalcNoise: the sum over all points of (reconstructed - original)² as the packer reconstructs
  // them. Unpacking normally gives exactly these points (clipped to 16 bits), but not always: a caller
  // that promises an error must still unpack and measure.
  double SquaredError = 0;
};

// Packs the points of one mono sample at bitrate/256 bits per point in hybrid mode, with the mode
// flags given (qcVeryHigh, qcHigh, qcFast, qcCalcNoise) and blocks of QPBlockLength points. [ANY]
TQPPacked QPPackMono(std::span<const int16_t> points, uint32_t sampleRate, int32_t bitrate, int32_t flags);

// Receives the packer's trace lines.
using TQPTrace = std::function<void(const std::string&)>;

// Packs one mono sample at level bits per point. On entry buffer holds the sample's 16-bit
// little-endian points. When the packed stream is at most 0.9 × their size, buffer becomes the packed
// stream and check its check value (lookup3 hashlittle of the stream, initial value 0); otherwise
// buffer stays as it was and check is 0. [ANY]
void WPackData(std::vector<uint8_t>& buffer, uint32_t sampleRate, int level, uint32_t& check,
               std::string_view sampleName = {}, const TQPTrace& trace = {});

}  // namespace zelto
