// Codec contexts: closing, queries, and the block-boundary stream of the unpacker.
#include "QPContextImpl.h"
#include "QPBlocks.h"

#include <algorithm>
#include <cstring>

namespace zelto {

void TQPContextCloser::operator()(TQPContext* ctx) const
{
  delete ctx;
}

std::string QPGetErrorMessage(const TQPContext& ctx)
{
  if (!ctx.Error.empty())
    return ctx.Error;
  if (ctx.Wpc) {
    const char* text = WavpackGetErrorMessage(ctx.Wpc);
    return text ? text : "";
  }
  return {};
}

int64_t QPGetNumSamples(const TQPContext* ctx)
{
  if (!ctx || !ctx->Wpc)
    return -1;
  return WavpackGetNumSamples64(ctx->Wpc);
}

uint32_t QPGetSampleRate(const TQPContext* ctx)
{
  if (!ctx || !ctx->Wpc)
    return 44100;
  return WavpackGetSampleRate(ctx->Wpc);
}

int QPGetNumChannels(const TQPContext* ctx)
{
  if (!ctx || !ctx->Wpc)
    return 1;
  return std::max(1, WavpackGetNumChannels(ctx->Wpc));
}

void QPCloseFile(PQPContext& ctx)
{
  ctx.reset();
}

int32_t TQPInput::ReadSource(uint8_t* data, int32_t count)
{
  if (FEnded || count <= 0)
    return 0;
  const int32_t got = FOps.ReadBytes(FId, data, count);
  if (got <= 0) {
    FEnded = true;
    return 0;
  }
  return std::min(got, count);
}

// Looks for the next header from where the caller's stream stands, as WavPack's own reader does,
// but with the codec's identifier.
bool TQPInput::NextBlock()
{
  size_t skipped = 0;
  for (;;) {
    while (FScan.size() < QPHeaderSize) {
      const size_t have = FScan.size();
      FScan.resize(QPHeaderSize);
      const int32_t got = ReadSource(FScan.data() + have, static_cast<int32_t>(QPHeaderSize - have));
      FScan.resize(have + static_cast<size_t>(got));
      if (got == 0)
        return false;
    }
    if (IsQPBlockHeader(FScan.data())) {
      const TQPBlockHeader h = ReadQPBlockHeader(FScan.data());
      const auto index = static_cast<int64_t>(h.BlockIndex | (static_cast<uint64_t>(h.TrackNo) << 32));
      if (FNextIndex >= 0 && index != FNextIndex) {
        FEnded = true;
        return false;
      }
      // The blocks of one frame (more than two channels) share its index; the next frame follows it.
      FNextIndex = (h.Flags & qfFinalBlock) ? index + h.BlockSamples : index;
      if (FFirstTotal < 0)
        FFirstTotal = h.TotalSamples;
      std::copy(FScan.begin(), FScan.end(), FHeader.begin());
      std::memcpy(FHeader.data(), QPLibraryId, 4);
      FHeaderLeft = QPHeaderSize;
      FBlockLeft = h.BlockSize + 8 - QPHeaderSize;
      FScan.clear();
      return true;
    }
    size_t next = 1;
    while (next < FScan.size() && FScan[next] != QPBlockId[0])
      ++next;
    skipped += next;
    if (skipped > QPMaxSkip) {
      FEnded = true;
      return false;
    }
    FScan.erase(FScan.begin(), FScan.begin() + static_cast<std::ptrdiff_t>(next));
  }
}

int32_t TQPInput::Read(void* data, int32_t count)
{
  auto* out = static_cast<uint8_t*>(data);
  int32_t done = 0;
  if (count <= 0)
    return 0;
  if (FPushedBack >= 0) {
    out[done++] = static_cast<uint8_t>(FPushedBack);
    FPushedBack = -1;
  }
  while (done < count) {
    if (FHeaderLeft > 0) {
      const size_t n = std::min<size_t>(FHeaderLeft, static_cast<size_t>(count - done));
      std::memcpy(out + done, FHeader.data() + (QPHeaderSize - FHeaderLeft), n);
      FHeaderLeft -= n;
      done += static_cast<int32_t>(n);
      continue;
    }
    if (FBlockLeft > 0) {
      const auto want = static_cast<int32_t>(std::min<uint64_t>(FBlockLeft, static_cast<uint64_t>(count - done)));
      const int32_t got = ReadSource(out + done, want);
      if (got == 0)
        break;  // the block is cut off by the end of the stream
      FBlockLeft -= static_cast<uint64_t>(got);
      done += got;
      continue;
    }
    if (FEnded || !NextBlock())
      break;
  }
  FPos += done;
  return done;
}

int TQPInput::PushBack(int c)
{
  if (FPushedBack >= 0 || FPos == 0)
    return -1;  // EOF: only one byte, and only one that was read
  FPushedBack = c & 0xFF;
  --FPos;
  return c;
}

}  // namespace zelto
