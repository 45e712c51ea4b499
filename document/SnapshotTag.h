// What a snapshot records, in its tag, of the two files it depends on: its wave file by length and a
// hash of every byte, its SoundFont file by length and a hash of samples of its bytes. A reader that
// only knows the tag as "QP" still reads such a snapshot.
#pragma once

#include "ByteSource.h"

#include <cstdint>
#include <optional>
#include <string>

namespace zelto {

// A file's length and a 64-bit FNV-1a hash of (some of) its bytes.
class TFileIdentity {
public:
  void Add(const void* data, size_t size);
  bool operator==(const TFileIdentity&) const = default;
  uint64_t Size = 0;
  uint64_t Hash = 0xCBF29CE484222325ull;
};

// Every byte of the source; nothing when it cannot be read to its end.
std::optional<TFileIdentity> WholeIdentity(TByteSource& source);
// The length, the first and last 64 KB and 4 KB of every MB: enough to tell a bank re-saved or
// replaced since, without reading all of a large bank.
std::optional<TFileIdentity> SampledIdentity(TByteSource& source);

struct TSnapshotTag {
  std::optional<TFileIdentity> Wave, Bank;

  // "QP swav=<length>:<hash>[ sf2=<length>:<hash>]"; a given set of parts always has one length.
  std::string Text() const;
  // The parts a stored tag names; none for a plain "QP" (a snapshot of an older writer).
  static TSnapshotTag Parse(const std::string& text);
};

}  // namespace zelto
