// The identities a snapshot's tag records.
#include "SnapshotTag.h"

#include <cinttypes>
#include <cstdio>
#include <sstream>
#include <vector>

namespace zelto {
namespace {

constexpr uint64_t Block = 1 << 20;
constexpr uint64_t Edge = 64 * 1024;
constexpr uint64_t Probe = 4 * 1024;

// Adds count bytes from pos; false when the source gives fewer.
bool AddRange(TByteSource& source, uint64_t pos, uint64_t count, TFileIdentity& id, std::vector<uint8_t>& buffer)
{
  while (count > 0) {
    const size_t want = static_cast<size_t>(std::min<uint64_t>(count, buffer.size()));
    if (source.ReadAt(pos, buffer.data(), want) != want)
      return false;
    id.Add(buffer.data(), want);
    pos += want;
    count -= want;
  }
  return true;
}

std::string Part(const char* key, const TFileIdentity& id)
{
  char text[64];
  std::snprintf(text, sizeof text, " %s=%016" PRIx64 ":%016" PRIx64, key, id.Size, id.Hash);
  return text;
}

std::optional<TFileIdentity> ParsePart(const std::string& token, const std::string& key)
{
  uint64_t size = 0, hash = 0;
  if (token.size() != key.size() + 1 + 33 || token.compare(0, key.size() + 1, key + "=") != 0 ||
      std::sscanf(token.c_str() + key.size() + 1, "%16" SCNx64 ":%16" SCNx64, &size, &hash) != 2)
    return std::nullopt;
  TFileIdentity id;
  id.Size = size;
  id.Hash = hash;
  return id;
}

}  // namespace

void TFileIdentity::Add(const void* data, size_t size)
{
  const auto* p = static_cast<const uint8_t*>(data);
  uint64_t h = Hash;
  for (size_t i = 0; i < size; ++i)
    h = (h ^ p[i]) * 0x100000001B3ull;
  Hash = h;
}

std::optional<TFileIdentity> WholeIdentity(TByteSource& source)
{
  TFileIdentity id;
  id.Size = source.Size();
  std::vector<uint8_t> buffer(Block);
  if (!AddRange(source, 0, id.Size, id, buffer))
    return std::nullopt;
  return id;
}

std::optional<TFileIdentity> SampledIdentity(TByteSource& source)
{
  TFileIdentity id;
  id.Size = source.Size();
  std::vector<uint8_t> buffer(Edge);
  if (id.Size <= 2 * Edge)
    return AddRange(source, 0, id.Size, id, buffer) ? std::optional(id) : std::nullopt;
  if (!AddRange(source, 0, Edge, id, buffer))
    return std::nullopt;
  for (uint64_t pos = Block; pos + Probe <= id.Size - Edge; pos += Block)
    if (!AddRange(source, pos, Probe, id, buffer))
      return std::nullopt;
  if (!AddRange(source, id.Size - Edge, Edge, id, buffer))
    return std::nullopt;
  return id;
}

std::string TSnapshotTag::Text() const
{
  std::string text = "QP";
  if (Wave)
    text += Part("swav", *Wave);
  if (Bank)
    text += Part("sf2", *Bank);
  return text;
}

TSnapshotTag TSnapshotTag::Parse(const std::string& text)
{
  TSnapshotTag tag;
  std::istringstream in(text);
  std::string token;
  in >> token;
  if (token != "QP")
    return tag;
  while (in >> token) {
    if (auto wave = ParsePart(token, "swav"))
      tag.Wave = wave;
    else if (auto bank = ParsePart(token, "sf2"))
      tag.Bank = bank;
  }
  return tag;
}

}  // namespace zelto
