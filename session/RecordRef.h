// Stable identities of banks and their records: a reference that outlives its record resolves to
// nothing, never to a newer record that happens to sit at the same address.
#pragma once

#include "Sf2Riff.h"

#include <cstdint>

namespace zelto {

// One record of one bank: the bank's serial and the record's Uid (both never reused in a run). Undo
// copies keep their Uid, so a reference survives the undo of an edit to its record.
struct TRecordRef {
  uint64_t Doc = 0;
  uint64_t Uid = 0;

  explicit operator bool() const { return Uid != 0; }
  bool operator==(const TRecordRef&) const = default;
};

inline TRecordRef RefOf(const TSf2Riff* doc, const RPresetDataObj* p)
{
  return doc && p ? TRecordRef{doc->Serial, p->Uid} : TRecordRef{};
}
inline TRecordRef RefOf(const TSf2Riff* doc, const RInstDataObj* i)
{
  return doc && i ? TRecordRef{doc->Serial, i->Uid} : TRecordRef{};
}
inline TRecordRef RefOf(const TSf2Riff* doc, const RSampleData0bj* s)
{
  return doc && s ? TRecordRef{doc->Serial, s->Uid} : TRecordRef{};
}

// The record a reference names in doc (nullptr when doc is another bank or no longer holds it).
RPresetData FindPreset(const TSf2Riff& doc, const TRecordRef& ref);
RInstData FindInstrument(const TSf2Riff& doc, const TRecordRef& ref);
RSampleData FindSample(const TSf2Riff& doc, const TRecordRef& ref);

}  // namespace zelto
