// The compressed container's chunk walk and the sample step of its model build. A file that does not
// have the container's shape opens as an empty bank without a word; a file that cannot be opened or
// whose INFO list does not add up is refused with a message.
#include "HydraRecords.h"
#include "Sf2Riff.h"
#include "Sf2Messages.h"
#include "Sfqp.h"
#include "Trace.h"
#include "UserInterface.h"

#include <algorithm>

namespace zelto {
namespace {

// The INFO sizes do not add up: the open fails.
struct EBadInfoList {};

// Compares exactly the first four bytes of the id with name, so name must hold at least four
// characters.
bool Is(const TFourCC& id, const char* name)
{
  return std::memcmp(id.data(), name, 4) == 0;
}

// Walks the container's RIFF form straight through its stream, with no seeking back. Version
// fields and the sample position go into Doc as they are read, and the tables go into Hydra. A
// throw can therefore leave Doc partly filled.
class TQPWalk {
public:
  TQPWalk(TSf2Riff& doc, TSf2Hydra& hydra, TChunkStream& in) : Doc(doc), Hydra(hydra), In(in) {}

  void Run()
  {
    if (!Is(In.ReadId(), "RIFF"))
      return;
    // The RIFF size is read and ignored; the walk relies on the sizes of the chunks inside it.
    In.ReadU32();
    if (!Is(In.ReadId(), QPFormType) || !Is(In.ReadId(), "LIST"))
      return;
    const uint32_t infoSize = In.ReadU32();
    if (!Is(In.ReadId(), "INFO"))
      return;
    // The INFO list's size includes its own four-byte type id. For example, a size of 4 means an
    // empty list and a count of 0.
    ReadInfo(static_cast<int64_t>(infoSize) - 4);

    // After INFO, either a sample LIST precedes the hydra LIST, or the hydra LIST comes first. In
    // the second case the walk ends there and SampleFPos is never set.
    TFourCC id = In.ReadId();
    if (Is(id, "LIST")) {
      const uint32_t listSize = In.ReadU32();
      const TFourCC type = In.ReadId();
      if (Is(type, QPHydraListType)) {
        ReadHydra(listSize);
        return;
      }
      if (Is(type, QPSampleListType) && Is(In.ReadId(), QPSampleChunkId)) {
        const uint32_t size = In.ReadU32();
        // The position just after the sample chunk's size is the base that each record's dwStart
        // is added to in GetSampleDataQP.
        Doc.SampleFPos = static_cast<uint32_t>(In.Position());
        In.Skip(size);
      }
    }
    if (!Is(In.ReadId(), "LIST"))
      return;
    const uint32_t listSize = In.ReadU32();
    if (!Is(In.ReadId(), QPHydraListType))
      return;
    ReadHydra(listSize);
  }

private:
  // The count is the number of bytes left in the list. An ifil or iver chunk costs its 4-byte id,
  // its ignored 4-byte size and two 16-bit words, 12 bytes in all. For example, a list holding
  // only ifil goes from 12 to 8 to 0.
  void ReadInfo(int64_t count)
  {
    while (count != 0) {
      // A remainder of 1 to 3 bytes cannot hold another chunk id, so the sizes do not add up.
      if (count < 4)
        throw EBadInfoList{};
      const TFourCC id = In.ReadId();
      count -= 4;
      if (Is(id, "ifil") || Is(id, "iver")) {
        In.ReadU32();
        sfVersion& v = Is(id, "ifil") ? Doc.ifil : Doc.iver;
        v.wMajor = In.ReadU16();
        v.wMinor = In.ReadU16();
        if (Is(id, "ifil"))
          Doc.HasVersionChunk = true;
        count -= 8;
        continue;
      }
      uint32_t size = In.ReadU32();
      if (size < 65536) {
        In.ReadBytes(size);
      } else {
        // A size this large is no text: the text is taken to end at its zero byte.
        uint32_t n = 0;
        uint8_t b = 1;
        // The loop stops after 65535 bytes or at a zero byte. The zero byte is included in n.
        while (n < 65535 && b != 0) {
          In.Read(&b, 1);
          ++n;
        }
        size = n;
      }
      // Clamping at zero lets a chunk that claims more than is left end the list instead of
      // driving the count negative. For example, count 20 and size 30 give 0.
      count = std::max<int64_t>(count - size - 4, 0);
    }
  }

  void ReadHydra(uint32_t listSize)
  {
    // The list size includes the four-byte type id already read. A chunk is taken only while its
    // 8-byte header fits, and its size is cut to what is left of the list.
    int64_t remaining = static_cast<int64_t>(listSize) - 4;
    while (remaining >= 8) {
      const TFourCC id = In.ReadId();
      uint32_t size = In.ReadU32();
      remaining -= 8;
      if (size > remaining)
        size = static_cast<uint32_t>(remaining);
      // ReadHydraChunk returning false ends the walk of this list.
      if (!ReadHydraChunk(In, id, size, QPHydraIds, true, Hydra))
        break;
      remaining -= size;
    }
  }

  TSf2Riff& Doc;
  TSf2Hydra& Hydra;
  TChunkStream& In;
};

}  // namespace

void TSf2Riff::ReadSfqpChunks(TSf2Hydra& hydra)
{
  if (!OpenFileSource(FileName)) {
    FileType = ftFailed;
    return;
  }
  TChunkStream in(*FS);
  TSf2Hydra tables;
  // The walk fills a local table set, so the caller's hydra changes only when the walk ends
  // without a throw.
  try {
    TQPWalk(*this, tables, in).Run();
  } catch (const EBadInfoList&) {
    Info("SFQP: the INFO list of %s does not add up", FileName.c_str());
    UI().ShowMessage(mkError, std::string(sf2msg::ErrorInFile) + FileName + ": the INFO list does not add up");
    FileType = ftFailed;
    return;
  } catch (const ETruncated&) {
    Info("SFQP: %s ends inside a chunk; nothing of it is used", FileName.c_str());
    return;
  }
  SampleChunkSize = 0;
  SampleFPos24 = 0;
  hydra = std::move(tables);
}

void GetSampleDataQP(TSf2Riff& doc, const TSf2Hydra& hydra)
{
  // The last record is the terminal one and yields no sample. An empty table yields none at all.
  const size_t count = hydra.shdrQP.empty() ? 0 : hydra.shdrQP.size() - 1;
  doc.AllSamples.reserve(count);
  for (size_t i = 0; i < count; ++i) {
    const sfSampleQP& rec = hydra.shdrQP[i];
    auto s = std::make_unique<RSampleData0bj>();
    s->Indx = static_cast<uint16_t>(doc.AllSamples.size());
    s->SName = SampleName(rec.achSampleName);
    s->NumSamples = rec.dwEnd;
    s->Startloop = rec.dwStartloop;
    s->Endloop = rec.dwEndloop;
    s->SampleRate = rec.dwSampleRate;
    s->OriginalKey = rec.byOriginalKey;
    s->Correction = rec.shCorrection;
    s->SampleType = rec.sfSampleType;
    s->NData = rec.NData;
    s->QPSize = rec.QPSIze;
    const uint64_t fileOfs = static_cast<uint64_t>(doc.SampleFPos) + rec.dwStart;
    // The sample is kept, but with QPSize 0 so that UnpackQPSample refuses it with a reason.
    if (fileOfs > UINT32_MAX) {
      Info("SFQP: the block of sample %zu \"%s\" lies beyond 4 GB; the sample has no block", i, s->SName.str().c_str());
      s->FileOfs = doc.SampleFPos;
      s->QPSize = 0;
    } else {
      s->FileOfs = static_cast<uint32_t>(fileOfs);
    }
    doc.AllSamples.push_back(std::move(s));
  }
  // Stereo links are made in a second pass so that a link may point to a later record. A link past
  // the end turns the sample mono.
  for (size_t i = 0; i < doc.AllSamples.size(); ++i) {
    RSampleData0bj& s = *doc.AllSamples[i];
    if (s.SampleType != rightSample && s.SampleType != leftSample)
      continue;
    const uint16_t link = hydra.shdrQP[i].wSampleLink;
    if (link >= doc.AllSamples.size()) {
      s.SampleType = monoSample;
      continue;
    }
    RSampleData partner = doc.AllSamples[link].get();
    // Partners whose loops differ play apart: the link goes, the types stay.
    if (partner->Startloop == s.Startloop && partner->Endloop == s.Endloop)
      s.SampleLink = partner;
  }
}

}  // namespace zelto
