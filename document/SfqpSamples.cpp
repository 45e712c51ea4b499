// Unpacking the blocks of a bank read from a compressed container, for saving it as a SoundFont 2 bank.
#include "Lookup3.h"
#include "Sf2Riff.h"
#include "Sfqp.h"
#include "Trace.h"
#include "UnpackQPdata.h"

namespace zelto {
namespace {

uint32_t Reversed(uint32_t v)
{
  // Reverses the byte order, so 0x11223344 becomes 0x44332211.
  return (v >> 24) | ((v >> 8) & 0xFF00) | ((v << 8) & 0xFF0000) | (v << 24);
}

}  // namespace

// Gives true with no points for ROM or empty samples. Otherwise it gives true only when the
// sample's block, once read, checked and unpacked, yields exactly NumSamples points. On false,
// reason says why.
bool UnpackQPSample(TSf2Riff& doc, RSampleData sd, std::vector<int16_t>& points, std::string& reason)
{
  points.clear();
  reason.clear();
  if (sd->IsRomSample() || sd->NumSamples == 0)
    return true;
  if (sd->QPSize == 0) {
    reason = "the container holds no data for it";
    return false;
  }
  // The sum is taken in 64 bits so that FileOfs plus QPSize cannot wrap past the file's size.
  if (!doc.FS || static_cast<uint64_t>(sd->FileOfs) + sd->QPSize > doc.FS->Size()) {
    reason = "its block lies outside the file";
    return false;
  }
  std::vector<uint8_t> block(sd->QPSize);
  if (doc.FS->ReadAt(sd->FileOfs, block.data(), block.size()) != block.size()) {
    reason = "its block could not be read";
    return false;
  }
  // NData holds the check value with its bytes reversed (it is stored most significant byte first).
  if (sd->NData != 0 && hashlittle(block.data(), block.size(), 0) != Reversed(sd->NData)) {
    reason = "the check value of its block does not match";
    return false;
  }
  // A block of exactly two bytes per point holds the points raw, each a little-endian 16-bit
  // value. For example, 100 points take 200 bytes.
  if (static_cast<uint64_t>(sd->QPSize) == 2ull * sd->NumSamples) {  // stored raw
    points.resize(sd->NumSamples);
    for (size_t i = 0; i < points.size(); ++i)
      points[i] = static_cast<int16_t>(block[2 * i] | (block[2 * i + 1] << 8));
    return true;
  }
  DecompressQP(block, points, sd->NumSamples);
  if (points.size() != sd->NumSamples) {
    reason = "its block holds " + std::to_string(points.size()) + " of its " + std::to_string(sd->NumSamples) +
             " points";
    points.clear();
    return false;
  }
  return true;
}

// Only samples whose points still sit in the container's block count. Once Wave holds the points,
// the sample no longer does.
bool InContainerBlock(const TSf2Riff& doc, RSampleData sd)
{
  return doc.FileType == ftCompressed && sd && sd->Wave.empty() && !sd->sampleFile && !sd->IsRomSample() &&
         sd->NumSamples > 0;
}

void AddUnpackFailure(const TSf2Riff& doc, RSampleData sd, const std::string& reason,
                      std::vector<TQPUnpackFailure>& failures)
{
  size_t index = 0;
  // The index is found by a linear search. A sample not in AllSamples gets the index
  // AllSamples.size().
  while (index < doc.AllSamples.size() && doc.AllSamples[index].get() != sd)
    ++index;
  Info("Sample %zu \"%s\" cannot be unpacked: %s", index, sd->SName.str().c_str(), reason.c_str());
  failures.push_back({index, sd->SName.str(), reason});
}

std::vector<TQPUnpackFailure> UnpackQPSamples(TSf2Riff& doc)
{
  std::vector<TQPUnpackFailure> failures;
  for (size_t i = 0; i < doc.AllSamples.size(); ++i) {
    const RSampleData sd = doc.AllSamples[i].get();
    if (!InContainerBlock(doc, sd))
      continue;
    std::vector<int16_t> points;
    std::string reason;
    // On success the sample counts as loaded and unchanged. On failure the sample is recorded and
    // the loop goes on, so every failure is reported.
    if (UnpackQPSample(doc, sd, points, reason)) {
      sd->Wave = std::move(points);
      sd->WaveX.clear();
      sd->wChanged = false;
    } else {
      failures.push_back({i, sd->SName.str(), reason});
    }
  }
  return failures;
}

}  // namespace zelto
