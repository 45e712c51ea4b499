// The SoundFont 2 chunk walk: INFO strings, the place of the sample data, and the hydra tables.
#include "HydraRecords.h"
#include "Sf2Messages.h"
#include "Sf2Riff.h"
#include "Trace.h"
#include "UserInterface.h"

#include <filesystem>

namespace zelto {
namespace {

// A walk error: shown as "Error in file: <name>: <detail>", or without ": <detail>" when it has none.
struct EWalkError {
  bool HasDetail;
  std::string Detail;
};

EWalkError Fault(std::string detail)
{
  return {true, std::move(detail)};
}

EWalkError FaultNoDetail()
{
  return {false, {}};
}

std::string TextUpToZero(const std::vector<uint8_t>& bytes)
{
  size_t n = 0;
  while (n < bytes.size() && bytes[n] != 0)
    ++n;
  return std::string(reinterpret_cast<const char*>(bytes.data()), n);
}

struct TInfoText {
  const char* Id;
  const char* Label;
  uint32_t Limit;
  std::string TSf2Riff::*Field;
};

const TInfoText InfoTexts[] = {
    {"isng", "sound engine", 256, &TSf2Riff::ISNG},   {"INAM", "bank", 256, &TSf2Riff::INAM},
    {"irom", "ROM", 256, &TSf2Riff::IROM},            {"ICRD", "creation date", 256, &TSf2Riff::ICRD},
    {"IENG", "engineers", 256, &TSf2Riff::IENG},      {"IPRD", "product target", 256, &TSf2Riff::IPRD},
    {"ICOP", "copyright", 256, &TSf2Riff::ICOP},      {"ISFT", "software tool", 256, &TSf2Riff::ISFT},
    {"ICMT", "comment", 65536, &TSf2Riff::ICMT},
};

class TSf2Walk {
public:
  TSf2Walk(TSf2Riff& doc, TSf2Hydra& hydra, TChunkStream& in) : Doc(doc), Hydra(hydra), In(in) {}

  void Run()
  {
    if (!IsFourCC(In.ReadId(), "RIFF"))
      throw Fault("");
    In.ReadU32();
    const TFourCC form = In.ReadId();
    if (!IsFourCC(form, "sfbk") && !IsFourCC(form, "sfpk"))
      return;
    if (!IsFourCC(In.ReadId(), "LIST"))
      return;
    const uint32_t infoSize = In.ReadU32();
    if (infoSize < 4)
      throw Fault(sf2msg::ListSizeBelow4);
    if (!IsFourCC(In.ReadId(), "INFO"))
      return;
    TFourCC next;
    const bool nextRead = ReadInfo(static_cast<int64_t>(infoSize) - 4, next);
    if (!nextRead)
      next = In.ReadId();
    ReadSampleList(next);
    ReadHydraList();
  }

private:
  // Returns true when the loop already read the identifier of the chunk after the list.
  bool ReadInfo(int64_t remaining, TFourCC& next)
  {
    bool nextRead = false;
    while (remaining > 0) {
      const TFourCC id = In.ReadId();
      if (remaining < 4) {
        next = id;
        nextRead = true;
        break;
      }
      remaining -= 4;
      if (IsFourCC(id, "ifil")) {
        if (remaining < 8)
          throw Fault(sf2msg::ListSizeBelow4);
        In.ReadU32();
        Doc.ifil.wMajor = In.ReadU16();
        Doc.ifil.wMinor = In.ReadU16();
        Doc.HasVersionChunk = true;
        remaining -= 8;
        continue;
      }
      const uint32_t size = In.ReadU32();
      if (IsFourCC(id, "iver")) {
        Doc.iver.wMajor = In.ReadU16();
        Doc.iver.wMinor = In.ReadU16();
        if (size > 4)
          In.Skip(size - 4);
        remaining -= static_cast<int64_t>(size) + 4;
        continue;
      }
      const TInfoText* text = nullptr;
      for (const TInfoText& t : InfoTexts)
        if (IsFourCC(id, t.Id))
          text = &t;
      if (text) {
        if (size > text->Limit)
          throw Fault(std::string("Bad ") + text->Label + " string size!");
        Doc.*(text->Field) = TextUpToZero(In.ReadBytes(size));
      } else {
        if (static_cast<int64_t>(size) > remaining - 4)
          throw Fault("Bad more string size!");
        In.Skip(size);
      }
      remaining -= static_cast<int64_t>(size) + 4;
    }
    if (remaining != 0)
      throw Fault(sf2msg::BadInfoListSize);
    return nextRead;
  }

  void ReadSampleList(const TFourCC& id)
  {
    if (!IsFourCC(id, "LIST")) {
      In.Seek(In.Position() - 4);  // not a list: the hydra list is looked for here
      return;
    }
    const uint32_t listSize = In.ReadU32();
    const uint64_t listEnd = In.Position() + listSize;
    if (!IsFourCC(In.ReadId(), "sdta") || listSize < 12) {
      In.Seek(listEnd);
      return;
    }
    if (!IsFourCC(In.ReadId(), "smpl")) {
      In.Seek(listEnd);
      return;
    }
    const uint32_t smplSize = In.ReadU32();
    Doc.SampleFPos = static_cast<uint32_t>(In.Position());
    Doc.SampleChunkSize = smplSize;
    In.Skip(smplSize);
    if (Doc.ifil == sfVersion{2, 4}) {
      const TFourCC sub = In.ReadId();
      if (IsFourCC(sub, "sm24")) {
        const uint32_t size = In.ReadU32();
        Doc.SampleFPos24 = static_cast<int64_t>(In.Position()) - Doc.SampleFPos;
        if (size != smplSize / 2 && size != smplSize / 2 + 1)
          UI().ShowMessage(mkWarning, sf2msg::Sm24SizeWrong);
        In.Skip(size);
      } else {
        Info_2(sf2msg::NoSm24);
        In.Seek(In.Position() - 4);
      }
    }
  }

  void ReadHydraList()
  {
    TFourCC id;
    try {
      id = In.ReadId();
    } catch (const ETruncated&) {
      throw FaultNoDetail();
    }
    if (!IsFourCC(id, "LIST"))
      throw FaultNoDetail();
    const uint32_t listSize = In.ReadU32();
    if (!IsFourCC(In.ReadId(), "pdta"))
      return;
    int64_t remaining = static_cast<int64_t>(listSize) - 4;
    while (remaining > 0) {
      if (remaining < 8)
        throw Fault(sf2msg::ListSizeBelow4);
      const TFourCC sub = In.ReadId();
      uint32_t size = In.ReadU32();
      remaining -= 8;
      if (size > remaining)
        size = static_cast<uint32_t>(remaining);
      static const char* const ids[9] = {"phdr", "pbag", "pmod", "pgen", "inst", "ibag", "imod", "igen", "shdr"};
      if (!ReadHydraChunk(In, sub, size, ids, false, Hydra))
        break;
      if (IsFourCC(sub, "phdr"))
        for (sfPresetHeader& h : Hydra.phdr)
          if (h.wBank >= 256)
            h.wBank = static_cast<uint16_t>(h.wBank >> 7);
      remaining -= size;
    }
  }

  TSf2Riff& Doc;
  TSf2Hydra& Hydra;
  TChunkStream& In;
};

}  // namespace

void TSf2Riff::ReadSf2Chunks(TSf2Hydra& hydra)
{
  ifil = iver = sfVersion{2, 1};
  ISNG = sf2msg::ReadEngine;
  INAM = std::filesystem::path(FileName).filename().string();
  if (!OpenFileSource(FileName))
    return;
  TChunkStream in(*FS);
  try {
    TSf2Walk(*this, hydra, in).Run();
  } catch (const EWalkError& e) {
    UI().ShowMessage(mkError, std::string(sf2msg::ErrorInFile) + FileName + (e.HasDetail ? ": " + e.Detail : ""));
    FileType = ftFailed;
  } catch (const ETruncated&) {
    // A file that ends inside a chunk: reported like a chunk that is not where it must be.
    UI().ShowMessage(mkError, std::string(sf2msg::ErrorInFile) + FileName);
    FileType = ftFailed;
  }
  if (!HasVersionChunk && RomAlarm)
    UI().ShowMessage(mkError, sf2msg::LacksVersion1 + FileName + sf2msg::LacksVersion2);
}

}  // namespace zelto
