// Writes seed inputs for the DLS reader's fuzz target (a small collection of every chunk kind, and
// copies with counts that overflow, links beyond the tables, and cuts at chunk boundaries), and the
// regression inputs for the faults those found.
#include "DlsBuilder.h"
#include "SeedFiles.h"
#include "LittleEndian.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <string>

using namespace zelto::test;
namespace fs = std::filesystem;

namespace {

// The position of the first chunk with that identifier, or the size of the bytes.
size_t Find(const std::vector<uint8_t>& bytes, const char* id)
{
  return static_cast<size_t>(std::search(bytes.begin(), bytes.end(), id, id + 4) - bytes.begin());
}

// A copy with the 32-bit field at offset (from the identifier) of the first chunk or list id changed.
std::vector<uint8_t> Patched(std::vector<uint8_t> bytes, const char* id, ptrdiff_t offset, uint32_t value)
{
  const auto at = static_cast<ptrdiff_t>(Find(bytes, id)) + offset;
  if (at >= 0 && static_cast<size_t>(at) + 4 <= bytes.size())
    PutLE32At(bytes, static_cast<size_t>(at), value);
  return bytes;
}

// A copy cut just after the header of the first chunk id (or at its start).
std::vector<uint8_t> CutAt(std::vector<uint8_t> bytes, const char* id, size_t after)
{
  bytes.resize(std::min(bytes.size(), Find(bytes, id) + after));
  return bytes;
}

// The small collection of the tests, with a bank number and one more connection.
DlsBuilder Small()
{
  DlsBuilder b = SmallDlsCollection();
  b.Instruments[0].Bank = 0x0100;
  b.Instruments[0].Articulation.push_back({3, 0, 0x0003, 0, 50 * 65536});
  b.Copyright = "Seed";
  return b;
}

// One instrument of many regions on a two-channel wave: more generators than a table can number.
DlsBuilder ManyZones()
{
  DlsBuilder b;
  b.Waves = {{"Wide", 2, 16, 22050, Pcm16({1, -1}), {}, {}}, {"Mono", 1, 16, 22050, Pcm16({2}), {}, {}}};
  TDlsInstrument inst;
  inst.Name = "Many";
  for (uint32_t k = 0; k < 6600; ++k) {
    TDlsRegion r;
    r.KeyLo = r.KeyHi = static_cast<uint8_t>(k % 128);
    r.VelLo = 1;
    inst.Regions.push_back(r);
  }
  TDlsInstrument after;
  after.Name = "After";
  TDlsRegion mono;
  mono.Wave = 1;
  after.Regions = {mono};
  b.Instruments = {inst, after};
  return b;
}

}  // namespace

int main(int argc, char** argv)
{
  if (argc != 2)
    return 2;
  const fs::path root = argv[1];  // the fuzz folder
  const fs::path seeds = root / "corpus" / "dls", regression = root / "regression" / "dls";
  const std::vector<uint8_t> small = Small().Build();
  WriteSeed(seeds, "small.dls", small);

  // Counts that overflow what they count.
  WriteSeed(seeds, "instrument-count-2-31.dls", Patched(small, "colh", 8, 0x80000000u));
  WriteSeed(seeds, "region-count-2-32-less-1.dls", Patched(small, "insh", 8, 0xFFFFFFFFu));
  WriteSeed(seeds, "pool-table-count-2-31.dls", Patched(small, "ptbl", 12, 0x80000000u));
  WriteSeed(seeds, "connection-count-2-16.dls", Patched(small, "art1", 12, 0x10000u));
  WriteSeed(seeds, "loop-count-2-32-less-1.dls", Patched(small, "wsmp", 24, 0xFFFFFFFFu));
  WriteSeed(seeds, "list-size-2-32-less-1.dls", Patched(small, "lins", -4, 0xFFFFFFFFu));
  // Cross references beyond the tables.
  DlsBuilder b = Small();
  b.Instruments[0].Regions[0].Wave = 65537;
  b.Instruments[1].Regions[1].Wave = 0xFFFFFFFFu;
  WriteSeed(seeds, "wave-links-beyond-the-pool.dls", b.Build());
  WriteSeed(seeds, "pool-cue-beyond-the-pool.dls", Patched(small, "ptbl", 16, 0x7FFFFFF0u));
  // Cuts at chunk boundaries: at a list's header, after it, inside the pool.
  WriteSeed(seeds, "cut-at-the-wave-pool.dls", CutAt(small, "wvpl", 0));
  WriteSeed(seeds, "cut-after-the-first-region-header.dls", CutAt(small, "rgnh", 8));
  WriteSeed(seeds, "cut-after-a-wave-data-header.dls", CutAt(small, "data", 8));

  // Faults fixed: a header count believed over the instrument list; sample numbers and zone indices
  // wrapped at 16 bits (a region playing another wave); a refusal without a message.
  WriteSeed(regression, "collection-header-counts-2-31-instruments.dls", Patched(small, "colh", 8, 0x80000000u));
  b = Small();
  b.Instruments[0].Regions[1].Wave = 65537;  // 65537 as a 16-bit number is wave 1
  WriteSeed(regression, "wave-link-beyond-16-bit-sample-numbers.dls", b.Build());
  WriteSeed(regression, "more-zone-generators-than-a-table-numbers.dls", ManyZones().Build());
  WriteSeed(regression, "region-header-of-16-bytes.dls", Patched(small, "rgnh", 4, 16));
  return 0;
}
