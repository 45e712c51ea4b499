// The unpacker: WavPack's decoder fed through a stream that hands it only whole blocks, each with the
// library's identifier in place of ours.
#include "UnpackQPdata.h"

#include "QPContextImpl.h"

#include <algorithm>
#include <cstring>

namespace zelto {
namespace {

TQPInput& Input(void* id)
{
  return *static_cast<TQPInput*>(id);
}

int32_t LibRead(void* id, void* data, int32_t bcount)
{
  return Input(id).Read(data, bcount);
}

int64_t LibGetPos(void* id)
{
  return Input(id).Position();
}

// The library is told the stream cannot seek, so it never asks to.
int LibSetPosAbs(void*, int64_t)
{
  return -1;
}

int LibSetPosRel(void*, int64_t, int)
{
  return -1;
}

int LibPushBack(void* id, int c)
{
  return Input(id).PushBack(c);
}

int64_t LibGetLength(void* id)
{
  return Input(id).Length();
}

int LibCanSeek(void*)
{
  return 0;
}

int32_t LibWrite(void*, void*, int32_t)
{
  return 0;
}

int LibTruncate(void*)
{
  return -1;
}

int LibClose(void*)
{
  return 0;
}

WavpackStreamReader64 LibReader = {LibRead,       LibWrite,   LibGetPos,  LibSetPosAbs, LibSetPosRel,
                                   LibPushBack,   LibGetLength, LibCanSeek, LibTruncate, LibClose};

TQPMemoryStream& Memory(void* id)
{
  return *static_cast<TQPMemoryStream*>(id);
}

int32_t MemRead(void* id, void* data, int32_t bcount)
{
  TQPMemoryStream& s = Memory(id);
  if (bcount <= 0)
    return 0;
  auto* out = static_cast<uint8_t*>(data);
  int32_t done = 0;
  if (s.PushedBack >= 0) {
    out[done++] = static_cast<uint8_t>(s.PushedBack);
    s.PushedBack = -1;
  }
  const size_t left = s.Pos < s.Bytes.size() ? s.Bytes.size() - s.Pos : 0;
  const size_t n = std::min<size_t>(left, static_cast<size_t>(bcount - done));
  if (n > 0)
    std::memcpy(out + done, s.Bytes.data() + s.Pos, n);
  s.Pos += n;
  return done + static_cast<int32_t>(n);
}

int64_t MemGetPos(void* id)
{
  const TQPMemoryStream& s = Memory(id);
  return static_cast<int64_t>(s.Pos) - (s.PushedBack >= 0 ? 1 : 0);
}

int MemSetPosAbs(void* id, int64_t pos)
{
  TQPMemoryStream& s = Memory(id);
  if (pos < 0 || static_cast<uint64_t>(pos) > s.Bytes.size())
    return -1;
  s.Pos = static_cast<size_t>(pos);
  s.PushedBack = -1;
  return 0;
}

int MemSetPosRel(void* id, int64_t delta, int mode)
{
  TQPMemoryStream& s = Memory(id);
  const int64_t base = mode == SEEK_SET ? 0 : mode == SEEK_END ? static_cast<int64_t>(s.Bytes.size()) : MemGetPos(id);
  return MemSetPosAbs(id, base + delta);
}

int MemPushBack(void* id, int c)
{
  TQPMemoryStream& s = Memory(id);
  if (s.PushedBack >= 0 || s.Pos == 0)
    return -1;
  s.PushedBack = c & 0xFF;
  return c;
}

int64_t MemGetLength(void* id)
{
  return static_cast<int64_t>(Memory(id).Bytes.size());
}

int MemCanSeek(void*)
{
  return 1;
}

int32_t MemWrite(void*, void*, int32_t)
{
  return 0;  // the packed data is only read
}

const TQPReaderOps MemoryReader = {MemRead,     MemGetPos,    MemSetPosAbs, MemSetPosRel,
                                   MemPushBack, MemGetLength, MemCanSeek,   MemWrite};

}  // namespace

const TQPReaderOps& QPMemoryReader()
{
  return MemoryReader;
}

PQPContext QPOpenFileInputA(const TQPReaderOps& reader, void* id, void* wvc_id, std::string& error)
{
  error.clear();
  PQPContext ctx(new (std::nothrow) TQPContext);
  if (!ctx) {
    error = "no memory";
    return nullptr;
  }
  ctx->MainInput = std::make_unique<TQPInput>(reader, id);
  if (wvc_id)
    ctx->CorrectionInput = std::make_unique<TQPInput>(reader, wvc_id);
  char text[128] = {};  // the library writes at most 80 characters
  ctx->Wpc = WavpackOpenFileInputEx64(&LibReader, ctx->MainInput.get(), ctx->CorrectionInput.get(), text,
                                      wvc_id ? OPEN_WVC : 0, 0);
  if (!ctx->Wpc) {
    error = text;
    return nullptr;
  }
  return ctx;
}

uint32_t QPUnpackSamples(TQPContext& ctx, int32_t* buffer, uint32_t count)
{
  return WavpackUnpackSamples(ctx.Wpc, buffer, count);
}

uint32_t DecompressQP(std::span<const uint8_t> packed, std::vector<int16_t>& unpacked, size_t maxPoints)
{
  TQPMemoryStream stream{packed};
  std::string error;
  PQPContext ctx = QPOpenFileInputA(QPMemoryReader(), &stream, nullptr, error);
  if (!ctx)
    return 0;
  // The first header's own value: the library trusts it only in a block that starts the stream.
  const auto result = static_cast<uint32_t>(ctx->MainInput->FirstTotalSamples());
  const auto channels = static_cast<uint32_t>(QPGetNumChannels(ctx.get()));
  constexpr size_t OutputPoints = 256 * 1024 / sizeof(int16_t);
  constexpr uint32_t Step = 4096;
  std::vector<int16_t> output;
  output.reserve(OutputPoints);
  std::vector<int32_t> values(std::max<size_t>(Step, channels));
  size_t written = 0;
  for (;;) {
    const size_t room = OutputPoints - output.size();
    // Each call delivers whole frames of all channels: ask for as many as fit in both buffers.
    const auto frames = static_cast<uint32_t>(std::max<size_t>(1, std::min<size_t>(Step, room) / channels));
    const uint32_t got = QPUnpackSamples(*ctx, values.data(), frames);
    const size_t delivered = std::min<size_t>(static_cast<size_t>(got) * channels, values.size());
    for (size_t i = 0; i < delivered && output.size() < OutputPoints; ++i)
      output.push_back(static_cast<int16_t>(values[i]));
    const bool full = output.size() + channels > OutputPoints;
    if (got == 0 || full || written + output.size() >= maxPoints) {
      const size_t take = std::min(output.size(), maxPoints - written);
      unpacked.insert(unpacked.end(), output.begin(), output.begin() + static_cast<std::ptrdiff_t>(take));
      written += take;
      output.clear();
    }
    if (got == 0 || written >= maxPoints)
      break;
  }
  QPCloseFile(ctx);
  return result;
}

}  // namespace zelto
