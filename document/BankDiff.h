// What differs between two banks: INFO texts, presets (matched by bank:preset) with their layers,
// instruments (matched by name) with their splits, generators and modulators with old and new
// values, and samples (matched by name) by their header fields and a digest of their points.
#pragma once

#include "Sf2Riff.h"

#include <string>
#include <vector>

namespace zelto {

struct TBankDifference {
  std::string Item;     // "info", "preset", "instrument" or "sample"
  std::string Key;      // the INFO chunk, "bank:preset", or the name
  std::string Name;     // a preset's name (in the first bank where it is in both)
  int Zone = -1;        // the layer or split, -1 for the item itself
  std::string Field;    // "added", "removed", "text" (INFO), "name", "instrument", "sample", "generator",
                        // "modulator", or a sample's header field ("points", "loopStart", ..., "digest")
  int Generator = -1;   // for "generator"
  std::string What;     // for "modulator": its sources and destination
  std::string Old, New; // empty Old: none before; empty New: none after
  bool HasOld = true, HasNew = true;
};

// Compares the banks as read; the points of each sample are read once. [UI]
std::vector<TBankDifference> DiffBanks(TSf2Riff& a, TSf2Riff& b);

// One line per difference ("preset 000:001 \"Piano\" layer 1: generator 8 initialFilterFc: 9000 -> 8000"). [ANY]
std::string DiffText(const std::vector<TBankDifference>& differences);
// {"a":..., "b":..., "equal":..., "differences":[...]} [ANY]
std::string DiffJson(const std::vector<TBankDifference>& differences, const std::string& fileA, const std::string& fileB);

// A 64-bit FNV-1a digest of 16-bit points as 16 hex digits. [ANY]
std::string PointsDigest(const std::vector<int16_t>& points);

}  // namespace zelto
