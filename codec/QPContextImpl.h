// Inside a codec context: the library's context, where blocks go when packing, and the streams that
// hand blocks to the library with their identifier exchanged when unpacking. Private to the codec.
#pragma once

#include "QPContext.h"
#include "UnpackQPdata.h"
#include "Wav_pack.h"

#include <wavpack/wavpack.h>

#include <array>
#include <vector>

namespace zelto {

// Where the blocks of one packed stream (main or correction) go.
struct TQPSink {
  TQPContext* Ctx = nullptr;
  void* UserId = nullptr;
};

// A stream as the library sees it while unpacking: only whole blocks, each with the library's own
// identifier, found in the caller's stream with the codec's header test. Bytes between blocks are
// never handed over, and a block that does not continue where the one before ended ends the stream:
// the library would fill such a gap with silence, as long as the block's index says.
class TQPInput {
public:
  TQPInput(const TQPReaderOps& ops, void* id) : FOps(ops), FId(id) {}

  int32_t Read(void* data, int32_t count);
  int64_t Position() const { return FPos; }
  int PushBack(int c);
  int64_t Length() const { return FOps.GetLength ? FOps.GetLength(FId) : 0; }
  // The total-samples field of the first block handed over; -1 before there is one.
  int64_t FirstTotalSamples() const { return FFirstTotal; }

private:
  bool NextBlock();
  int32_t ReadSource(uint8_t* data, int32_t count);

  TQPReaderOps FOps;
  void* FId;
  std::array<uint8_t, 32> FHeader{};
  size_t FHeaderLeft = 0;          // bytes of the exchanged header still to hand out
  uint64_t FBlockLeft = 0;         // bytes of the block after its header still to hand out
  std::vector<uint8_t> FScan;      // bytes read while looking for a header
  bool FEnded = false;
  int64_t FNextIndex = -1;  // where the next block must begin; -1 before the first
  int64_t FFirstTotal = -1;
  int64_t FPos = 0;
  int FPushedBack = -1;
};

class TQPContext {
public:
  ~TQPContext()
  {
    if (Wpc)
      WavpackCloseFile(Wpc);
  }

  WavpackContext* Wpc = nullptr;
  std::string Error;  // our own error text; the library's otherwise
  // Packing.
  TQPBlockOutput BlockOutput = nullptr;
  TQPSink MainSink, CorrectionSink;
  // Unpacking.
  std::unique_ptr<TQPInput> MainInput, CorrectionInput;
};

}  // namespace zelto
