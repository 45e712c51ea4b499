// A packer or unpacker context of the packed sample codec (WavPack's operations under the codec's own
// names): the library's context together with the identifier exchange at block boundaries.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace zelto {

class TQPContext;
struct TQPContextCloser {
  void operator()(TQPContext* ctx) const;
};
// Owns a context; resetting it is QPCloseFile.
using PQPContext = std::unique_ptr<TQPContext, TQPContextCloser>;

// The context's error text ("too many channels!", "can't write WavPack data, disk probably full!" ...);
// empty when nothing failed. [ANY, one thread per context]
std::string QPGetErrorMessage(const TQPContext& ctx);

// The total-samples value of the stream (-1 without a context or when the stream does not say).
int64_t QPGetNumSamples(const TQPContext* ctx);

// The stream's sample rate (44100 without a context).
uint32_t QPGetSampleRate(const TQPContext* ctx);

// The stream's number of channels (1 without a context).
int QPGetNumChannels(const TQPContext* ctx);

// Closes the context (the library's context with it).
void QPCloseFile(PQPContext& ctx);

}  // namespace zelto
