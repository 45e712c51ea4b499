// DLS collections built in code.
#include "DlsBuilder.h"

namespace zelto::test {
namespace {

struct TOut {
  std::vector<uint8_t> D;
  void Id(const char* id) { D.insert(D.end(), id, id + 4); }
  void U16(uint16_t v) { D.push_back(static_cast<uint8_t>(v)); D.push_back(static_cast<uint8_t>(v >> 8)); }
  void U32(uint32_t v) { U16(static_cast<uint16_t>(v)); U16(static_cast<uint16_t>(v >> 16)); }
  void Chunk(const char* id, const std::vector<uint8_t>& body)
  {
    Id(id);
    U32(static_cast<uint32_t>(body.size()));
    D.insert(D.end(), body.begin(), body.end());
    if (body.size() & 1)
      D.push_back(0);
  }
  void List(const char* type, const std::vector<uint8_t>& body)
  {
    Id("LIST");
    U32(static_cast<uint32_t>(body.size() + 4));
    Id(type);
    D.insert(D.end(), body.begin(), body.end());
  }
};

std::vector<uint8_t> Text(const std::string& s)
{
  std::vector<uint8_t> b(s.begin(), s.end());
  b.push_back(0);
  return b;
}

std::vector<uint8_t> SampleInfo(const TDlsSampleInfo& info)
{
  TOut o;
  o.U32(20);
  o.U16(info.UnityNote);
  o.U16(static_cast<uint16_t>(info.FineTune));
  o.U32(static_cast<uint32_t>(info.Attenuation));
  o.U32(0);
  o.U32(info.Loop ? 1 : 0);
  if (info.Loop) {
    o.U32(16);
    o.U32(0);
    o.U32(info.Loop->Start);
    o.U32(info.Loop->Length);
  }
  return o.D;
}

std::vector<uint8_t> Articulation(const std::vector<TDlsConn>& conns)
{
  TOut o;
  o.U32(8);
  o.U32(static_cast<uint32_t>(conns.size()));
  for (const TDlsConn& c : conns) {
    o.U16(c.Source);
    o.U16(c.Control);
    o.U16(c.Dest);
    o.U16(c.Transform);
    o.U32(static_cast<uint32_t>(c.Scale));
  }
  return o.D;
}

}  // namespace

std::vector<uint8_t> Pcm16(const std::vector<int16_t>& points)
{
  TOut o;
  for (int16_t p : points)
    o.U16(static_cast<uint16_t>(p));
  return o.D;
}

// A melodic instrument with articulation and its own sample information, a drum kit, and waves of
// each kind the reader converts (16-bit with sample information, 8-bit, two-channel, with a sampler chunk).
DlsBuilder SmallDlsCollection()
{
  DlsBuilder b;
  std::vector<uint8_t> sampler(60, 0);
  sampler[12] = 64;   // unity note
  sampler[28] = 1;    // one loop
  sampler[44] = 2;    // from 2
  sampler[48] = 10;   // to 10
  b.Waves = {{"Sine", 1, 16, 22050, Pcm16({1, 2, 3, 4, 5, 6, 7, 8}), TDlsSampleInfo{62, -5, 0, TDlsLoop{1, 5}}, {}},
             {"Eight", 1, 8, 11025, {0, 128, 255, 64}, {}, {}},
             {"Wide", 2, 16, 44100, Pcm16({100, -100, 200, -200}), {}, {}},
             {"Looped", 1, 16, 22050, Pcm16(std::vector<int16_t>(12, 7)), {}, sampler}};
  TDlsInstrument keys;
  keys.Name = "Keys";
  keys.Articulation = {{0, 0, 0x0206, 0, -7973 * 65536}};
  TDlsRegion low;
  low.KeyHi = 59;
  low.Wave = 0;
  TDlsRegion high;
  high.KeyLo = 60;
  high.Wave = 3;
  high.Info = TDlsSampleInfo{72, 0, -655360, TDlsLoop{2, 6}};
  high.Level2 = true;
  keys.Regions = {low, high};
  TDlsInstrument kit;
  kit.Name = "Kit";
  kit.Bank = 0x80000000u;
  TDlsRegion snare;
  snare.KeyLo = snare.KeyHi = 38;
  snare.Wave = 1;
  snare.Articulation = {{0, 0, 0x0001, 0, 30 * 65536}};
  TDlsRegion wide;
  wide.KeyLo = wide.KeyHi = 40;
  wide.Wave = 2;
  kit.Regions = {snare, wide};
  b.Instruments = {keys, kit};
  return b;
}

std::vector<uint8_t> DlsBuilder::Build() const
{
  TOut lins;
  for (const TDlsInstrument& inst : Instruments) {
    TOut ins;
    TOut insh;
    insh.U32(inst.DeclaredRegions.value_or(static_cast<uint32_t>(inst.Regions.size())));
    insh.U32(inst.Bank);
    insh.U32(inst.Program);
    ins.Chunk("insh", insh.D);
    TOut lrgn;
    for (const TDlsRegion& r : inst.Regions) {
      TOut rgn;
      TOut rgnh;
      rgnh.U16(r.KeyLo);
      rgnh.U16(r.KeyHi);
      rgnh.U16(r.VelLo);
      rgnh.U16(r.VelHi);
      rgnh.U16(0);
      rgnh.U16(0);
      rgn.Chunk("rgnh", rgnh.D);
      if (r.Info)
        rgn.Chunk("wsmp", SampleInfo(*r.Info));
      TOut wlnk;
      wlnk.U16(0);
      wlnk.U16(0);
      wlnk.U32(1);
      wlnk.U32(r.Wave);
      rgn.Chunk("wlnk", wlnk.D);
      if (!r.Articulation.empty()) {
        TOut lart;
        lart.Chunk(r.Level2 ? "art2" : "art1", Articulation(r.Articulation));
        rgn.List(r.Level2 ? "lar2" : "lart", lart.D);
      }
      lrgn.List(r.Level2 ? "rgn2" : "rgn ", rgn.D);
    }
    ins.List("lrgn", lrgn.D);
    if (!inst.Articulation.empty()) {
      TOut lart;
      lart.Chunk("art1", Articulation(inst.Articulation));
      ins.List("lart", lart.D);
    }
    TOut info;
    info.Chunk("INAM", Text(inst.Name));
    ins.List("INFO", info.D);
    lins.List("ins ", ins.D);
  }
  TOut wvpl;
  TOut ptbl;
  ptbl.U32(8);
  ptbl.U32(static_cast<uint32_t>(Waves.size()));
  std::vector<uint32_t> cues;
  for (const TDlsWave& w : Waves) {
    cues.push_back(static_cast<uint32_t>(wvpl.D.size()));  // from the start of the pool's data
    TOut wave;
    TOut fmt;
    fmt.U16(1);
    fmt.U16(w.Channels);
    fmt.U32(w.Rate);
    fmt.U32(w.Rate * w.Channels * w.Bits / 8);
    fmt.U16(static_cast<uint16_t>(w.Channels * w.Bits / 8));
    fmt.U16(w.Bits);
    wave.Chunk("fmt ", fmt.D);
    if (w.Info)
      wave.Chunk("wsmp", SampleInfo(*w.Info));
    if (w.Sampler)
      wave.Chunk("smpl", *w.Sampler);
    wave.Chunk("data", w.Data);
    TOut info;
    info.Chunk("INAM", Text(w.Name));
    wave.List("INFO", info.D);
    wvpl.List("wave", wave.D);
  }
  for (uint32_t cue : cues)
    ptbl.U32(cue);
  TOut body;
  body.Id("DLS ");
  if (WriteCollectionHeader) {
    TOut colh;
    colh.U32(DeclaredInstruments.value_or(static_cast<uint32_t>(Instruments.size())));
    body.Chunk("colh", colh.D);
  }
  if (WavePoolFirst)
    body.List("wvpl", wvpl.D);
  body.List("lins", lins.D);
  body.Chunk("ptbl", ptbl.D);
  if (!WavePoolFirst)
    body.List("wvpl", wvpl.D);
  TOut info;
  info.Chunk("INAM", Text(CollectionName));
  if (!Copyright.empty())
    info.Chunk("ICOP", Text(Copyright));
  body.List("INFO", info.D);
  TOut file;
  file.Id("RIFF");
  file.U32(static_cast<uint32_t>(body.D.size()));
  file.D.insert(file.D.end(), body.D.begin(), body.D.end());
  return file.D;
}

}  // namespace zelto::test
