// SoundFont 2 files built in code.
#include "Sf2Builder.h"

#include <cstring>

namespace zelto::test {
namespace {

class TBytes {
public:
  std::vector<uint8_t> Data;
  void Id(const std::string& id) { Data.insert(Data.end(), id.begin(), id.begin() + 4); }
  void U8(uint8_t v) { Data.push_back(v); }
  void U16(uint16_t v)
  {
    Data.push_back(static_cast<uint8_t>(v));
    Data.push_back(static_cast<uint8_t>(v >> 8));
  }
  void U32(uint32_t v)
  {
    U16(static_cast<uint16_t>(v));
    U16(static_cast<uint16_t>(v >> 16));
  }
  void Name20(const std::string& name)
  {
    char buf[20] = {};
    std::memcpy(buf, name.data(), std::min<size_t>(name.size(), 20));
    Data.insert(Data.end(), buf, buf + 20);
  }
  void Append(const std::vector<uint8_t>& bytes) { Data.insert(Data.end(), bytes.begin(), bytes.end()); }
  void Chunk(const std::string& id, const std::vector<uint8_t>& body)
  {
    Id(id);
    U32(static_cast<uint32_t>(body.size()));
    Append(body);
    if (body.size() & 1)
      U8(0);
  }
  void List(const std::string& type, const std::vector<uint8_t>& body)
  {
    Id("LIST");
    U32(static_cast<uint32_t>(body.size() + 4));
    Id(type);
    Append(body);
  }
};

void Zones(const std::vector<TBZone>& zones, TBytes& bags, TBytes& mods, TBytes& gens, uint16_t& genIndex,
           uint16_t& modIndex)
{
  for (const TBZone& z : zones) {
    bags.U16(genIndex);
    bags.U16(modIndex);
    for (const TBGen& g : z.Gens) {
      gens.U16(g.Oper);
      gens.U16(g.Amount);
    }
    for (const TBMod& m : z.Mods) {
      mods.U16(m.Src);
      mods.U16(m.Dest);
      mods.U16(static_cast<uint16_t>(m.Amount));
      mods.U16(m.AmtSrc);
      mods.U16(m.Trans);
    }
    genIndex = static_cast<uint16_t>(genIndex + z.Gens.size());
    modIndex = static_cast<uint16_t>(modIndex + z.Mods.size());
  }
}

}  // namespace

uint32_t Sf2Builder::AddPoints(const std::vector<int16_t>& points)
{
  const auto start = static_cast<uint32_t>(Points.size());
  Points.insert(Points.end(), points.begin(), points.end());
  Points.insert(Points.end(), 46, 0);
  return start;
}

std::vector<uint8_t> Sf2Builder::Build() const
{
  TBytes info;
  if (WriteIfil) {
    TBytes v;
    v.U16(IfilMajor);
    v.U16(IfilMinor);
    info.Chunk("ifil", v.Data);
  }
  if (WriteIver) {
    TBytes v;
    v.U16(IverMajor);
    v.U16(IverMinor);
    info.Chunk("iver", v.Data);
  }
  for (const auto& [id, text] : InfoTexts) {
    std::vector<uint8_t> body(text.begin(), text.end());
    body.push_back(0);
    if (body.size() & 1)
      body.push_back(0);
    info.Chunk(id, body);
  }

  TBytes sdta;
  {
    TBytes smpl;
    for (int16_t p : Points)
      smpl.U16(static_cast<uint16_t>(p));
    sdta.Chunk("smpl", smpl.Data);
    if (Sm24)
      sdta.Chunk("sm24", *Sm24);
  }

  TBytes phdr, pbag, pmod, pgen, inst, ibag, imod, igen, shdr;
  uint16_t genIndex = 0, modIndex = 0, bagIndex = 0;
  for (const TBPreset& p : Presets) {
    phdr.Name20(p.Name);
    phdr.U16(p.Preset);
    phdr.U16(p.Bank);
    phdr.U16(bagIndex);
    phdr.U32(0);
    phdr.U32(0);
    phdr.U32(0);
    Zones(p.Zones, pbag, pmod, pgen, genIndex, modIndex);
    bagIndex = static_cast<uint16_t>(bagIndex + p.Zones.size());
  }
  phdr.Name20("EOP");
  phdr.U16(0);
  phdr.U16(0);
  phdr.U16(bagIndex);
  phdr.U32(0);
  phdr.U32(0);
  phdr.U32(0);
  pbag.U16(genIndex);
  pbag.U16(modIndex);
  pmod.Data.resize(pmod.Data.size() + 10, 0);
  pgen.Data.resize(pgen.Data.size() + 4, 0);

  genIndex = modIndex = bagIndex = 0;
  for (const TBInstrument& i : Instruments) {
    inst.Name20(i.Name);
    inst.U16(bagIndex);
    Zones(i.Zones, ibag, imod, igen, genIndex, modIndex);
    bagIndex = static_cast<uint16_t>(bagIndex + i.Zones.size());
  }
  inst.Name20("EOI");
  inst.U16(bagIndex);
  ibag.U16(genIndex);
  ibag.U16(modIndex);
  imod.Data.resize(imod.Data.size() + 10, 0);
  igen.Data.resize(igen.Data.size() + 4, 0);

  for (const TBSample& s : Samples) {
    shdr.Name20(s.Name);
    shdr.U32(s.Start);
    shdr.U32(s.End);
    shdr.U32(s.StartLoop);
    shdr.U32(s.EndLoop);
    shdr.U32(s.Rate);
    shdr.U8(s.Key);
    shdr.U8(static_cast<uint8_t>(s.Correction));
    shdr.U16(s.Link);
    shdr.U16(s.Type);
  }
  shdr.Name20("EOS");
  shdr.Data.resize(shdr.Data.size() + 26, 0);

  TBytes pdta;
  const std::pair<const char*, const TBytes*> tables[] = {{"phdr", &phdr}, {"pbag", &pbag}, {"pmod", &pmod},
                                                          {"pgen", &pgen}, {"inst", &inst}, {"ibag", &ibag},
                                                          {"imod", &imod}, {"igen", &igen}, {"shdr", &shdr}};
  for (const auto& [id, table] : tables) {
    auto raw = RawHydra.find(id);
    pdta.Chunk(id, raw != RawHydra.end() ? raw->second : table->Data);
  }

  TBytes body;
  body.Id(FormType);
  body.List("INFO", info.Data);
  body.List("sdta", sdta.Data);
  body.List("pdta", pdta.Data);
  TBytes file;
  file.Id("RIFF");
  file.U32(static_cast<uint32_t>(body.Data.size()));
  file.Append(body.Data);
  return file.Data;
}

size_t FindChunk(const std::vector<uint8_t>& bytes, const std::string& id, size_t from)
{
  for (size_t i = from; i + 4 <= bytes.size(); ++i)
    if (std::memcmp(bytes.data() + i, id.data(), 4) == 0)
      return i;
  return std::string::npos;
}

void PutLE32(std::vector<uint8_t>& bytes, size_t at, uint32_t value)
{
  for (int k = 0; k < 4; ++k)
    bytes.at(at + static_cast<size_t>(k)) = static_cast<uint8_t>(value >> (8 * k));
}

void PutLE16(std::vector<uint8_t>& bytes, size_t at, uint16_t value)
{
  bytes.at(at) = static_cast<uint8_t>(value);
  bytes.at(at + 1) = static_cast<uint8_t>(value >> 8);
}

uint32_t GetLE32At(const std::vector<uint8_t>& bytes, size_t at)
{
  uint32_t v = 0;
  for (int k = 0; k < 4; ++k)
    v |= static_cast<uint32_t>(bytes.at(at + static_cast<size_t>(k))) << (8 * k);
  return v;
}

}  // namespace zelto::test
