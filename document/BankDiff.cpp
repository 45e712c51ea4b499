// Comparing two banks item by item.
#include "BankDiff.h"

#include "GenCatalogue.h"
#include "JsonWriter.h"
#include "SamplePoints.h"

#include <cstdio>
#include <map>

namespace zelto {
namespace {

struct TInfoText {
  const char* Key;
  std::string TSf2Riff::*Field;
};
const TInfoText InfoTexts[] = {
    {"INAM", &TSf2Riff::INAM}, {"isng", &TSf2Riff::ISNG}, {"IPRD", &TSf2Riff::IPRD},
    {"ISFT", &TSf2Riff::ISFT}, {"ICOP", &TSf2Riff::ICOP}, {"irom", &TSf2Riff::IROM},
    {"ICRD", &TSf2Riff::ICRD}, {"IENG", &TSf2Riff::IENG}, {"ICMT", &TSf2Riff::ICMT},
};

// Items of one kind by key, the k-th of a key in one bank matched with the k-th in the other.
template <typename T>
std::vector<std::pair<const T*, const T*>> Match(const std::vector<const T*>& a, const std::vector<const T*>& b,
                                                 std::string (*key)(const T&))
{
  std::map<std::string, std::vector<const T*>> inB;
  for (const T* x : b)
    inB[key(*x)].push_back(x);
  std::map<std::string, size_t> used;
  std::vector<std::pair<const T*, const T*>> pairs;
  for (const T* x : a) {
    const std::string k = key(*x);
    std::vector<const T*>& candidates = inB[k];
    size_t& n = used[k];
    pairs.emplace_back(x, n < candidates.size() ? candidates[n] : nullptr);
    ++n;
  }
  for (auto& [k, candidates] : inB)
    for (size_t n = used[k]; n < candidates.size(); ++n)
      pairs.emplace_back(nullptr, candidates[n]);
  return pairs;
}

std::string PresetKey(const RPresetDataObj& p)
{
  char key[16];
  std::snprintf(key, sizeof key, "%.3d:%.3d", p.Bank, p.Preset);
  return key;
}
std::string InstKey(const RInstDataObj& i)
{
  return i.IName.str();
}
std::string SampleKey(const RSampleData0bj& s)
{
  return s.SName.str();
}

std::string GenValue(int gen, const sfInstGenListX& slot)
{
  if (gen == genKeyRange || gen == genVelRange)
    return std::to_string(slot.lo()) + "-" + std::to_string(slot.hi());
  return std::to_string(slot.shAmount());
}

std::string ModShape(const TCCModulator& m)
{
  char text[64];
  std::snprintf(text, sizeof text, "%u/%u,%u/%u->%u", m.Source1, m.Curve1, m.Source2, m.Curve2, m.GenOp);
  return text;
}

class TDiff {
public:
  TDiff(TSf2Riff& a, TSf2Riff& b) : FA(a), FB(b) {}
  std::vector<TBankDifference> Run();

private:
  void Add(TBankDifference d) { FOut.push_back(std::move(d)); }
  TBankDifference Base(const char* item, const std::string& key, const std::string& name, int zone) const
  {
    TBankDifference d;
    d.Item = item;
    d.Key = key;
    d.Name = name;
    d.Zone = zone;
    return d;
  }
  void Changed(TBankDifference d, const char* field, const std::string& from, const std::string& to)
  {
    if (from == to)
      return;
    d.Field = field;
    d.Old = from;
    d.New = to;
    Add(std::move(d));
  }
  void Zone(const TBankDifference& base, const sfInstGenListArr* a, const sfInstGenListArr* b,
            const TCCModulatorArray* modsA, const TCCModulatorArray* modsB);
  void Presets();
  void Instruments();
  void Samples();
  std::string Digest(TSf2Riff& bank, RSampleData s);

  TSf2Riff& FA;
  TSf2Riff& FB;
  std::vector<TBankDifference> FOut;
};

void TDiff::Zone(const TBankDifference& base, const sfInstGenListArr* a, const sfInstGenListArr* b,
                 const TCCModulatorArray* modsA, const TCCModulatorArray* modsB)
{
  for (int g = 0; g < NumGenerators; ++g) {
    // Which instrument or sample a zone names is compared by name, not by its index.
    if (g == genInstrument || g == genSampleID)
      continue;
    const sfInstGenListX& x = (*a)[static_cast<size_t>(g)];
    const sfInstGenListX& y = (*b)[static_cast<size_t>(g)];
    if (!x.defined && !y.defined)
      continue;
    if (x.defined && y.defined && x.genAmount == y.genAmount)
      continue;
    TBankDifference d = base;
    d.Field = "generator";
    d.Generator = g;
    d.HasOld = x.defined;
    d.HasNew = y.defined;
    d.Old = x.defined ? GenValue(g, x) : std::string();
    d.New = y.defined ? GenValue(g, y) : std::string();
    Add(std::move(d));
  }
  std::vector<bool> usedB(modsB->size(), false);
  for (const TCCModulator& m : *modsA) {
    size_t k = 0;
    while (k < modsB->size() && (usedB[k] || !(*modsB)[k].SameShape(m)))
      ++k;
    TBankDifference d = base;
    d.Field = "modulator";
    d.What = ModShape(m);
    d.Old = std::to_string(m.Amount);
    if (k < modsB->size()) {
      usedB[k] = true;
      if ((*modsB)[k].Amount == m.Amount)
        continue;
      d.New = std::to_string((*modsB)[k].Amount);
    } else {
      d.HasNew = false;
    }
    Add(std::move(d));
  }
  for (size_t k = 0; k < modsB->size(); ++k)
    if (!usedB[k]) {
      TBankDifference d = base;
      d.Field = "modulator";
      d.What = ModShape((*modsB)[k]);
      d.HasOld = false;
      d.New = std::to_string((*modsB)[k].Amount);
      Add(std::move(d));
    }
}

void TDiff::Presets()
{
  std::vector<const RPresetDataObj*> a, b;
  for (const auto& p : FA.AllPresets)
    a.push_back(p.get());
  for (const auto& p : FB.AllPresets)
    b.push_back(p.get());
  for (const auto& [x, y] : Match(a, b, PresetKey)) {
    const RPresetDataObj& either = x ? *x : *y;
    TBankDifference item = Base("preset", PresetKey(either), either.PresetName.str(), -1);
    if (!x || !y) {
      item.Field = x ? "removed" : "added";
      Add(std::move(item));
      continue;
    }
    Changed(item, "name", x->PresetName.str(), y->PresetName.str());
    for (int l = 0; l < std::max(x->numLayers(), y->numLayers()); ++l) {
      const RPresetLayersData* la = l < x->numLayers() ? &x->Layers[static_cast<size_t>(l)] : nullptr;
      const RPresetLayersData* lb = l < y->numLayers() ? &y->Layers[static_cast<size_t>(l)] : nullptr;
      TBankDifference zone = item;
      zone.Zone = l;
      auto instName = [](const RPresetLayersData* layer) {
        return layer && layer->instData ? layer->instData->IName.str() : std::string();
      };
      if (!la || !lb) {
        zone.Field = la ? "removed" : "added";
        zone.HasOld = la != nullptr;
        zone.HasNew = lb != nullptr;
        (la ? zone.Old : zone.New) = instName(la ? la : lb);
        Add(std::move(zone));
        continue;
      }
      Changed(zone, "instrument", instName(la), instName(lb));
      Zone(zone, &la->pgens, &lb->pgens, &la->CCModulatorArray, &lb->CCModulatorArray);
    }
  }
}

void TDiff::Instruments()
{
  std::vector<const RInstDataObj*> a, b;
  for (const auto& i : FA.AllInsts)
    if (i)
      a.push_back(i.get());
  for (const auto& i : FB.AllInsts)
    if (i)
      b.push_back(i.get());
  for (const auto& [x, y] : Match(a, b, InstKey)) {
    TBankDifference item = Base("instrument", (x ? x : y)->IName.str(), {}, -1);
    if (!x || !y) {
      item.Field = x ? "removed" : "added";
      Add(std::move(item));
      continue;
    }
    for (int s = 0; s < std::max(x->numSplits(), y->numSplits()); ++s) {
      const RInstGenData* sa = s < x->numSplits() ? &x->SplitIGENs[static_cast<size_t>(s)] : nullptr;
      const RInstGenData* sb = s < y->numSplits() ? &y->SplitIGENs[static_cast<size_t>(s)] : nullptr;
      TBankDifference zone = item;
      zone.Zone = s;
      auto sampleName = [](const RInstGenData* split) {
        return split && split->iSampleData ? split->iSampleData->SName.str() : std::string();
      };
      if (!sa || !sb) {
        zone.Field = sa ? "removed" : "added";
        zone.HasOld = sa != nullptr;
        zone.HasNew = sb != nullptr;
        (sa ? zone.Old : zone.New) = sampleName(sa ? sa : sb);
        Add(std::move(zone));
        continue;
      }
      Changed(zone, "sample", sampleName(sa), sampleName(sb));
      Zone(zone, &sa->igens, &sb->igens, &sa->CCModulatorArray, &sb->CCModulatorArray);
    }
  }
}

std::string TDiff::Digest(TSf2Riff& bank, RSampleData s)
{
  std::vector<int16_t> points;
  if (s->IsRomSample())
    return "rom";
  if (!ReadSamplePoints(bank, s, points))
    return "unreadable";
  return PointsDigest(points);
}

void TDiff::Samples()
{
  std::vector<const RSampleData0bj*> a, b;
  for (const auto& s : FA.AllSamples)
    if (s)
      a.push_back(s.get());
  for (const auto& s : FB.AllSamples)
    if (s)
      b.push_back(s.get());
  for (const auto& [x, y] : Match(a, b, SampleKey)) {
    TBankDifference item = Base("sample", (x ? x : y)->SName.str(), {}, -1);
    if (!x || !y) {
      item.Field = x ? "removed" : "added";
      Add(std::move(item));
      continue;
    }
    auto linkName = [](const RSampleData0bj& s) { return s.SampleLink ? s.SampleLink->SName.str() : std::string(); };
    Changed(item, "points", std::to_string(x->NumSamples), std::to_string(y->NumSamples));
    Changed(item, "loopStart", std::to_string(x->Startloop), std::to_string(y->Startloop));
    Changed(item, "loopEnd", std::to_string(x->Endloop), std::to_string(y->Endloop));
    Changed(item, "rate", std::to_string(x->SampleRate), std::to_string(y->SampleRate));
    Changed(item, "key", std::to_string(x->OriginalKey), std::to_string(y->OriginalKey));
    Changed(item, "correction", std::to_string(x->Correction), std::to_string(y->Correction));
    Changed(item, "type", std::to_string(x->SampleType), std::to_string(y->SampleType));
    Changed(item, "link", linkName(*x), linkName(*y));
    Changed(item, "digest", Digest(FA, const_cast<RSampleData>(x)), Digest(FB, const_cast<RSampleData>(y)));
  }
}

std::vector<TBankDifference> TDiff::Run()
{
  for (const TInfoText& t : InfoTexts)
    Changed(Base("info", t.Key, {}, -1), "text", FA.*(t.Field), FB.*(t.Field));
  Presets();
  Instruments();
  Samples();
  return std::move(FOut);
}

std::string Quoted(const std::string& bytes)
{
  return "\"" + ToUtf8(bytes) + "\"";
}

}  // namespace

std::vector<TBankDifference> DiffBanks(TSf2Riff& a, TSf2Riff& b)
{
  return TDiff(a, b).Run();
}

std::string PointsDigest(const std::vector<int16_t>& points)
{
  uint64_t h = 14695981039346656037ull;
  for (int16_t p : points)
    for (uint8_t byte : {static_cast<uint8_t>(p & 0xFF), static_cast<uint8_t>(static_cast<uint16_t>(p) >> 8)}) {
      h ^= byte;
      h *= 1099511628211ull;
    }
  char text[24];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(h));
  return text;
}

std::string DiffText(const std::vector<TBankDifference>& differences)
{
  std::string out;
  for (const TBankDifference& d : differences) {
    std::string line = d.Item + " ";
    line += d.Item == "preset" ? d.Key + " " + Quoted(d.Name) : d.Item == "info" ? d.Key : Quoted(d.Key);
    if (d.Zone >= 0)
      line += (d.Item == "preset" ? " layer " : " split ") + std::to_string(d.Zone);
    line += ": ";
    if (d.Field == "added" || d.Field == "removed") {
      line += d.Field;
      const std::string& named = d.Field == "added" ? d.New : d.Old;
      if (d.Zone > 0 && !named.empty())
        line += " (" + Quoted(named) + ")";
    } else {
      const bool quoted = d.Field == "name" || d.Field == "instrument" || d.Field == "sample" || d.Field == "link" ||
                          d.Field == "text";
      auto value = [&](const std::string& v, bool has) {
        if (!has)
          return std::string(d.Field == "modulator" ? "none" : "unset");
        return quoted ? Quoted(v) : v;
      };
      if (d.Field == "generator")
        line += "generator " + std::to_string(d.Generator) + " " + GenTable[static_cast<size_t>(d.Generator)].SfName + ": ";
      else if (d.Field == "modulator")
        line += "modulator " + d.What + ": ";
      else if (d.Field != "text")
        line += d.Field + " ";
      line += value(d.Old, d.HasOld) + " -> " + value(d.New, d.HasNew);
    }
    out += line + "\n";
  }
  return out;
}

std::string DiffJson(const std::vector<TBankDifference>& differences, const std::string& fileA, const std::string& fileB)
{
  TJsonWriter j;
  j.BeginObject();
  j.Key("a").String(fileA).Key("b").String(fileB);
  j.Key("equal").Bool(differences.empty());
  j.Key("differences").BeginArray();
  for (const TBankDifference& d : differences) {
    j.BeginObject();
    j.Key("item").String(d.Item).Key("key").String(d.Key);
    if (d.Item == "preset")
      j.Key("name").String(d.Name);
    if (d.Zone >= 0)
      j.Key(d.Item == "preset" ? "layer" : "split").Int(d.Zone);
    j.Key("field").String(d.Field);
    if (d.Field == "generator")
      j.Key("generator").Int(d.Generator).Key("generatorName").String(GenTable[static_cast<size_t>(d.Generator)].SfName);
    if (d.Field == "modulator")
      j.Key("modulator").String(d.What);
    if (d.Field != "added" && d.Field != "removed") {
      j.Key("old");
      d.HasOld ? j.String(d.Old) : j.Null();
      j.Key("new");
      d.HasNew ? j.String(d.New) : j.Null();
    } else if (d.Zone > 0) {
      j.Key(d.Item == "preset" ? "instrument" : "sample").String(d.Field == "added" ? d.New : d.Old);
    }
    j.EndObject();
  }
  j.EndArray();
  j.EndObject();
  return j.Text() + "\n";
}

}  // namespace zelto
