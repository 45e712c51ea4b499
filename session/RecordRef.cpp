// Finding records by their stable identity.
#include "RecordRef.h"

namespace zelto {
namespace {

template <typename TList>
auto FindIn(const TSf2Riff& doc, const TList& list, const TRecordRef& ref) -> decltype(list.front().get())
{
  // An empty reference, or one made for another bank, finds nothing, even where a record there has
  // the same Uid.
  if (!ref || ref.Doc != doc.Serial)
    return nullptr;
  // Null entries are skipped, and the first record with the Uid is returned.
  for (const auto& record : list)
    if (record && record->Uid == ref.Uid)
      return record.get();
  return nullptr;
}

}  // namespace

RPresetData FindPreset(const TSf2Riff& doc, const TRecordRef& ref)
{
  return FindIn(doc, doc.AllPresets, ref);
}

RInstData FindInstrument(const TSf2Riff& doc, const TRecordRef& ref)
{
  return FindIn(doc, doc.AllInsts, ref);
}

RSampleData FindSample(const TSf2Riff& doc, const TRecordRef& ref)
{
  return FindIn(doc, doc.AllSamples, ref);
}

}  // namespace zelto
