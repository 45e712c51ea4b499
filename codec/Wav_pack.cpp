// The packer: WavPack's hybrid encoder with the identifier exchanged as each block leaves it.
#include "Wav_pack.h"

#include "Lookup3.h"
#include "QPBlocks.h"
#include "QPContextImpl.h"

#include <algorithm>
#include <cstring>
#include <exception>

namespace zelto {
namespace {

// Gives every block of a finished piece of output our identifier before the caller sees it.
int BlockOut(void* id, void* data, int32_t bcount)
{
  auto* sink = static_cast<TQPSink*>(id);
  auto* bytes = static_cast<uint8_t*>(data);
  size_t pos = 0;
  while (bcount >= 0 && pos + QPHeaderSize <= static_cast<size_t>(bcount) &&
         std::memcmp(bytes + pos, QPLibraryId, 4) == 0) {
    std::memcpy(bytes + pos, QPBlockId, 4);
    pos += static_cast<size_t>(ReadQPBlockHeader(bytes + pos).BlockSize) + 8;
  }
  return sink->Ctx->BlockOutput(sink->UserId, bytes, bcount) ? 1 : 0;
}

}  // namespace

PQPContext QPOpenFileOutput(TQPBlockOutput blockout, void* wv_id, void* wvc_id)
{
  PQPContext ctx(new (std::nothrow) TQPContext);
  if (!ctx)
    return nullptr;
  ctx->BlockOutput = blockout;
  ctx->MainSink = {ctx.get(), wv_id};
  ctx->CorrectionSink = {ctx.get(), wvc_id};
  ctx->Wpc = WavpackOpenFileOutput(BlockOut, &ctx->MainSink, wvc_id ? &ctx->CorrectionSink : nullptr);
  if (!ctx->Wpc)
    return nullptr;
  return ctx;
}

uint32_t QPBlockLength(uint32_t sampleRate, int channels)
{
  // High quality is always on here, so the rate is not halved first.
  uint64_t length = std::max<uint32_t>(sampleRate, 1);
  const uint64_t ch = static_cast<uint64_t>(std::max(channels, 1));
  while (length * ch > 150000)
    length /= 2;
  while (length * ch < 40000)
    length *= 2;
  return static_cast<uint32_t>(length);
}

bool QPSetConfiguration(TQPContext& ctx, const TQPConfig& config, uint32_t total_samples)
{
  if (config.num_channels > 2) {
    ctx.Error = "too many channels!";
    return false;
  }
  if (config.num_channels < 1 || config.bytes_per_sample < 1 || config.bytes_per_sample > 4 ||
      config.bits_per_sample < 1 || config.bits_per_sample > config.bytes_per_sample * 8) {
    ctx.Error = "invalid configuration!";
    return false;
  }
  WavpackConfig c{};
  c.bitrate = static_cast<float>(config.bitrate) / 256.0f;
  c.shaping_weight = static_cast<float>(config.shaping_weight);
  c.bits_per_sample = config.bits_per_sample;
  c.bytes_per_sample = config.bytes_per_sample;
  c.num_channels = config.num_channels;
  c.channel_mask = config.num_channels == 1 ? 4 : 3;
  c.sample_rate = config.sample_rate;
  c.block_samples = config.block_samples != 0
                        ? config.block_samples
                        : static_cast<int32_t>(QPBlockLength(static_cast<uint32_t>(config.sample_rate), config.num_channels));
  // Noise shaping only when a weight is given; streams that decoders from WavPack 4 on read.
  c.flags = config.flags | CONFIG_SHAPE_OVERRIDE | CONFIG_COMPATIBLE_WRITE |
            (config.shaping_weight != 0 ? CONFIG_HYBRID_SHAPE : 0);
  return WavpackSetConfiguration64(ctx.Wpc, &c, total_samples, nullptr) != 0;
}

bool QPPackInit(TQPContext& ctx)
{
  // No RIFF wrapper in the first block: the points are all a block stands for.
  WavpackAddWrapper(ctx.Wpc, const_cast<char*>(""), 0);
  return WavpackPackInit(ctx.Wpc) != 0;
}

bool QPPackSamples(TQPContext& ctx, const int32_t* points, uint32_t count)
{
  return WavpackPackSamples(ctx.Wpc, const_cast<int32_t*>(points), count) != 0;
}

bool QPFlushSamples(TQPContext& ctx)
{
  return WavpackFlushSamples(ctx.Wpc) != 0;
}

namespace {

struct TPackOutput {
  std::vector<uint8_t> Bytes;
};

bool AppendBlock(void* id, const uint8_t* data, int32_t bcount)
{
  auto* out = static_cast<TPackOutput*>(id);
  if (bcount < 0)
    return false;
  out->Bytes.insert(out->Bytes.end(), data, data + bcount);
  return true;
}

void Trace(const TQPTrace& trace, const std::string& line)
{
  if (trace)
    trace(line);
}

}  // namespace

TQPPacked QPPackMono(std::span<const int16_t> points, uint32_t sampleRate, int32_t bitrate, int32_t flags)
{
  TQPPacked result;
  const auto numSamples = static_cast<uint32_t>(points.size());
  TQPConfig config;
  config.bitrate = bitrate;
  config.shaping_weight = 0;
  config.bits_per_sample = 16;
  config.bytes_per_sample = 2;
  config.num_channels = 1;
  config.block_samples = 0;
  config.sample_rate = static_cast<int32_t>(sampleRate);
  config.flags = qcHybrid | flags;

  TPackOutput output;
  // The stream is about as long as the points at the bit rate asked for: one allocation, mostly.
  output.Bytes.reserve(static_cast<size_t>(points.size()) * static_cast<size_t>(std::max(bitrate, 256)) / 2048 + 4096);
  PQPContext ctx = QPOpenFileOutput(AppendBlock, &output, nullptr);
  bool packed = ctx && QPSetConfiguration(*ctx, config, numSamples) && QPPackInit(*ctx);
  constexpr uint32_t Chunk = 65536;
  std::vector<int32_t> values(std::min(Chunk, numSamples));
  for (uint32_t first = 0; packed && first < numSamples; first += Chunk) {
    const uint32_t n = std::min(Chunk, numSamples - first);
    std::copy(points.begin() + first, points.begin() + first + n, values.begin());
    packed = QPPackSamples(*ctx, values.data(), n);
  }
  packed = packed && QPFlushSamples(*ctx);
  if (!packed) {
    result.Error = ctx ? QPGetErrorMessage(*ctx) : std::string("no memory");
    return result;
  }
  if (flags & qcCalcNoise)
    result.SquaredError = WavpackGetEncodedNoise(ctx->Wpc, nullptr);
  result.Bytes = std::move(output.Bytes);
  result.Ok = true;
  return result;
}

void WPackData(std::vector<uint8_t>& buffer, uint32_t sampleRate, int level, uint32_t& check,
               std::string_view sampleName, const TQPTrace& trace)
{
  check = 0;
  const size_t size = buffer.size();
  const auto numSamples = static_cast<uint32_t>(size / 2);
  try {
    std::vector<int16_t> points(numSamples);
    for (uint32_t i = 0; i < numSamples; ++i)
      points[i] = static_cast<int16_t>(buffer[2 * i] | (buffer[2 * i + 1] << 8));
    TQPPacked packed = QPPackMono(points, sampleRate, level * 256, qcVeryHigh);
    if (!packed.Ok) {
      // Never a stream the packer gave up on: the sample stays as it is.
      Trace(trace, "packing failed: " + packed.Error + " SName=" + std::string(sampleName));
      return;
    }
    if (static_cast<double>(packed.Bytes.size()) > 0.9 * static_cast<double>(size)) {
      Trace(trace, "not compressing as totbcount>0.9*datasize, datasize=" + std::to_string(size) +
                       " SName=" + std::string(sampleName));
      return;
    }
    check = hashlittle(packed.Bytes.data(), packed.Bytes.size(), 0);
    buffer = std::move(packed.Bytes);
  } catch (const std::exception&) {
    Trace(trace, "???");
  }
}

}  // namespace zelto
