// Reports of a bank's contents for the command-line tool.
#include "BankReport.h"

#include "GenCatalogue.h"
#include "JsonWriter.h"

#include <cstdio>
#include <sstream>

namespace zelto {
namespace {

struct TInfoField {
  const char* Key;
  std::string TSf2Riff::*Field;
};

// In the order and spelling of their chunk names.
const TInfoField InfoFields[] = {
    {"INAM", &TSf2Riff::INAM}, {"isng", &TSf2Riff::ISNG}, {"IPRD", &TSf2Riff::IPRD},
    {"ISFT", &TSf2Riff::ISFT}, {"ICOP", &TSf2Riff::ICOP}, {"irom", &TSf2Riff::IROM},
    {"ICRD", &TSf2Riff::ICRD}, {"IENG", &TSf2Riff::IENG}, {"ICMT", &TSf2Riff::ICMT},
};

int SampleCount(const TSf2Riff& bank)
{
  int n = 0;
  for (const auto& s : bank.AllSamples)
    n += s ? 1 : 0;
  return n;
}

int InstrumentCount(const TSf2Riff& bank)
{
  int n = 0;
  for (const auto& i : bank.AllInsts)
    n += i ? 1 : 0;
  return n;
}

bool IsIndexGenerator(int gen)
{
  return gen == genInstrument || gen == genSampleID;
}

void WriteGens(TJsonWriter& j, const sfInstGenListArr& gens)
{
  j.BeginObject();
  for (int g = 0; g < NumGenerators; ++g) {
    const sfInstGenListX& slot = gens[static_cast<size_t>(g)];
    if (!slot.defined)
      continue;
    j.Key(std::to_string(g));
    if (g == genKeyRange || g == genVelRange)
      j.BeginArray().Int(slot.lo()).Int(slot.hi()).EndArray();
    else if (IsIndexGenerator(g))
      j.Int(slot.wAmount());
    else
      j.Int(slot.shAmount());
  }
  j.EndObject();
}

void WriteMods(TJsonWriter& j, const TCCModulatorArray& mods)
{
  j.BeginArray();
  for (const TCCModulator& m : mods) {
    j.BeginObject();
    j.Key("src1").Int(m.Source1).Key("curve1").Int(m.Curve1);
    j.Key("src2").Int(m.Source2).Key("curve2").Int(m.Curve2);
    j.Key("dest").Int(m.GenOp).Key("amount").Int(m.Amount);
    j.EndObject();
  }
  j.EndArray();
}

std::string Version(const sfVersion& v)
{
  char text[32];
  std::snprintf(text, sizeof text, "%u.%02u", v.wMajor, v.wMinor);
  return text;
}

std::string GensText(const sfInstGenListArr& gens)
{
  std::string out;
  for (int g = 0; g < NumGenerators; ++g) {
    const sfInstGenListX& slot = gens[static_cast<size_t>(g)];
    if (!slot.defined)
      continue;
    out += ' ';
    out += std::to_string(g) + '=';
    if (g == genKeyRange || g == genVelRange)
      out += std::to_string(slot.lo()) + "-" + std::to_string(slot.hi());
    else if (IsIndexGenerator(g))
      out += std::to_string(slot.wAmount());
    else
      out += std::to_string(slot.shAmount());
  }
  return out;
}

std::string ModsText(const TCCModulatorArray& mods)
{
  std::string out;
  for (const TCCModulator& m : mods) {
    char text[96];
    std::snprintf(text, sizeof text, " mod(%u/%u,%u/%u->%u %d)", m.Source1, m.Curve1, m.Source2, m.Curve2, m.GenOp,
                  m.Amount);
    out += text;
  }
  return out;
}

}  // namespace

const char* FileTypeName(const TSf2Riff& bank)
{
  if (bank.IsQPFile || bank.FileType == ftCompressed)
    return "sfqp";
  if (bank.FileType == ftDLS)
    return "dls";
  return "sf2";
}

std::string InfoJson(const TSf2Riff& bank)
{
  TJsonWriter j;
  j.BeginObject();
  j.Key("file").String(bank.FileName);
  j.Key("fileType").String(FileTypeName(bank));
  j.Key("ifil").BeginArray().Int(bank.ifil.wMajor).Int(bank.ifil.wMinor).EndArray();
  j.Key("iver").BeginArray().Int(bank.iver.wMajor).Int(bank.iver.wMinor).EndArray();
  j.Key("info").BeginObject();
  for (const TInfoField& f : InfoFields)
    j.Key(f.Key).String(bank.*(f.Field));
  j.EndObject();
  j.Key("presets").Int(static_cast<int64_t>(bank.AllPresets.size()));
  j.Key("instruments").Int(InstrumentCount(bank));
  j.Key("samples").Int(SampleCount(bank));
  j.Key("sampleBytes").Int(bank.SampleChunkSize);
  j.Key("has24bit").Bool(bank.SampleFPos24 != 0);
  j.EndObject();
  return j.Text();
}

std::string InfoText(const TSf2Riff& bank)
{
  std::ostringstream out;
  out << "File:         " << bank.FileName << '\n';
  out << "File type:    " << FileTypeName(bank) << '\n';
  out << "Version:      " << Version(bank.ifil) << " (ROM version " << Version(bank.iver) << ")\n";
  for (const TInfoField& f : InfoFields)
    if (!(bank.*(f.Field)).empty())
      out << f.Key << ":         " << ToUtf8(bank.*(f.Field)) << '\n';
  out << "Presets:      " << bank.AllPresets.size() << '\n';
  out << "Instruments:  " << InstrumentCount(bank) << '\n';
  out << "Samples:      " << SampleCount(bank) << '\n';
  out << "Sample bytes: " << bank.SampleChunkSize << '\n';
  out << "24-bit data:  " << (bank.SampleFPos24 != 0 ? "yes" : "no") << '\n';
  return out.str();
}

std::string DumpJson(const TSf2Riff& bank)
{
  TJsonWriter j;
  j.BeginObject();
  j.Key("presets").BeginArray();
  for (const auto& p : bank.AllPresets) {
    j.BeginObject();
    j.Key("name").String(p->PresetName.view());
    j.Key("bank").Int(p->Bank).Key("preset").Int(p->Preset);
    j.Key("layers").BeginArray();
    for (const RPresetLayersData& layer : p->Layers) {
      j.BeginObject();
      j.Key("instrument");
      if (layer.instData)
        j.Int(layer.instData->IIndx);
      else
        j.Null();
      j.Key("gens");
      WriteGens(j, layer.pgens);
      j.Key("mods");
      WriteMods(j, layer.CCModulatorArray);
      j.EndObject();
    }
    j.EndArray();
    j.EndObject();
  }
  j.EndArray();
  j.Key("instruments").BeginArray();
  for (const auto& inst : bank.AllInsts) {
    if (!inst)
      continue;
    j.BeginObject();
    j.Key("name").String(inst->IName.view());
    j.Key("splits").BeginArray();
    for (const RInstGenData& split : inst->SplitIGENs) {
      j.BeginObject();
      j.Key("sample");
      if (split.iSampleData)
        j.Int(split.iSampleData->Indx);
      else
        j.Null();
      j.Key("gens");
      WriteGens(j, split.igens);
      j.Key("mods");
      WriteMods(j, split.CCModulatorArray);
      j.EndObject();
    }
    j.EndArray();
    j.EndObject();
  }
  j.EndArray();
  j.Key("samples").BeginArray();
  for (const auto& s : bank.AllSamples) {
    if (!s)
      continue;
    j.BeginObject();
    j.Key("name").String(s->SName.view());
    j.Key("points").Int(s->NumSamples);
    j.Key("loopStart").Int(s->Startloop).Key("loopEnd").Int(s->Endloop);
    j.Key("rate").Int(s->SampleRate).Key("key").Int(s->OriginalKey);
    j.Key("correction").Int(s->Correction).Key("type").Int(s->SampleType);
    j.Key("link");
    if (s->SampleLink)
      j.Int(s->SampleLink->Indx);
    else
      j.Null();
    j.EndObject();
  }
  j.EndArray();
  j.EndObject();
  return j.Text();
}

std::string DumpText(const TSf2Riff& bank)
{
  std::ostringstream out;
  char line[160];
  for (const auto& p : bank.AllPresets) {
    std::snprintf(line, sizeof line, "Preset %03d:%03d ", p->Bank, p->Preset);
    out << line << ToUtf8(p->PresetName.str()) << '\n';
    for (size_t l = 0; l < p->Layers.size(); ++l) {
      const RPresetLayersData& layer = p->Layers[l];
      out << "  layer " << l;
      if (layer.instData)
        out << " -> instrument " << layer.instData->IIndx << " " << ToUtf8(layer.instData->IName.str());
      out << GensText(layer.pgens) << ModsText(layer.CCModulatorArray) << '\n';
    }
  }
  for (const auto& inst : bank.AllInsts) {
    if (!inst)
      continue;
    out << "Instrument " << inst->IIndx << " " << ToUtf8(inst->IName.str()) << '\n';
    for (size_t s = 0; s < inst->SplitIGENs.size(); ++s) {
      const RInstGenData& split = inst->SplitIGENs[s];
      out << "  split " << s;
      if (split.iSampleData)
        out << " -> sample " << split.iSampleData->Indx << " " << ToUtf8(split.iSampleData->SName.str());
      out << GensText(split.igens) << ModsText(split.CCModulatorArray) << '\n';
    }
  }
  for (const auto& s : bank.AllSamples) {
    if (!s)
      continue;
    std::snprintf(line, sizeof line, "Sample %u: %u points, loop %u-%u, %u Hz, key %u, correction %d, type %u", s->Indx,
                  s->NumSamples, s->Startloop, s->Endloop, s->SampleRate, s->OriginalKey, s->Correction, s->SampleType);
    out << line;
    if (s->SampleLink)
      out << ", link " << s->SampleLink->Indx;
    out << ", " << ToUtf8(s->SName.str()) << '\n';
  }
  return out.str();
}

}  // namespace zelto
