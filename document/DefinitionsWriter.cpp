// The definitions writer: header, samples, instruments and presets as lines; samples as WAV files.
#include "DefinitionsWriter.h"

#include "DefinitionsFormat.h"
#include "DefinitionsTexts.h"
#include "FileWriter.h"
#include "GenCatalogue.h"
#include "JsonWriter.h"
#include "SamplePoints.h"
#include "UserInterface.h"
#include "WavWithLoop.h"

#include <algorithm>
#include <bitset>
#include <cstdio>
#include <filesystem>

namespace zelto {
namespace fs = std::filesystem;

namespace {

// Generators the keywords cover; what else a zone defines cannot be written.
std::bitset<NumGenerators> KeywordGenerators()
{
  // Besides the keywords' generators, the instrument and sample links count as covered, because
  // they are written as names on the zone line rather than as generator lines.
  std::bitset<NumGenerators> covered;
  for (const TDefKeyword& k : DefKeywords)
    covered.set(k.Gen);
  covered.set(genInstrument);
  covered.set(genSampleID);
  return covered;
}

// A name as a field: UTF-8, the delimiter replaced as the format has it, and no line or field breaks.
std::string NameField(const TString30& name, char commaBecomes)
{
  // Sample names get '_' for a comma, instrument and preset names get '.'. CR, LF and TAB become
  // '_', since TAB is the other delimiter. For example, the instrument name "Piano, soft" becomes
  // "|Piano. soft".
  std::string text = ToUtf8(name.view());
  for (char& c : text)
    if (c == ',')
      c = commaBecomes;
    else if (c == '\r' || c == '\n' || c == '\t')
      c = '_';
  return "|" + text;
}

// An INFO text on one line.
std::string InfoField(const std::string& text)
{
  // CR and LF become spaces so that the text stays on its one header line.
  std::string out = ToUtf8(text);
  std::replace(out.begin(), out.end(), '\r', ' ');
  std::replace(out.begin(), out.end(), '\n', ' ');
  return out;
}


// The generator lines of the zones kept, in keyword order; a line only where a zone defines it.
void GeneratorLines(std::vector<std::string>& lines, const std::vector<const sfInstGenListArr*>& zones,
                    bool presetBlock)
{
  // Each line has one field per kept zone, and a zone that leaves a generator undefined keeps its
  // empty field so that the columns stay aligned. For example, with two zones where only the
  // second defines the generator, the line is ",,kw,,value". A line that no zone defines is
  // dropped.
  for (const TDefKeyword& keyword : DefKeywords) {
    std::string line = ",," + std::string(keyword.Text);
    bool any = false;
    for (const sfInstGenListArr* gens : zones) {
      const sfInstGenListX& slot = (*gens)[keyword.Gen];
      line += ',';
      if (!slot.defined)
        continue;
      any = true;
      // Range keywords use the unsigned word, and all other keywords use the signed amount.
      line += keyword.Conversion == dcRange ? DefRangeToText(slot.wAmount())
                                            : DefAmountToText(keyword, slot.shAmount(), presetBlock);
    }
    if (any)
      lines.push_back(std::move(line));
  }
}

void CountLeftOut(const sfInstGenListArr& gens, const TCCModulatorArray& mods, TDefsWriteResult& counts)
{
  // This is computed once, on the first call.
  static const std::bitset<NumGenerators> covered = KeywordGenerators();
  for (int g = 0; g < NumGenerators; ++g)
    if (gens[static_cast<size_t>(g)].defined && !covered.test(static_cast<size_t>(g)))
      ++counts.GeneratorsLeftOut;
  // Every modulator counts as left out, because the lines carry no modulators.
  counts.ModulatorsLeftOut += static_cast<int>(mods.size());
}

}  // namespace

std::string DefinitionsWavName(const RSampleData0bj& sample)
{
  char name[32];
  // "%.4d" pads to at least four digits: index 7 gives "0007.wav" and 12345 gives "12345.wav".
  std::snprintf(name, sizeof name, "%.4d.wav", static_cast<int>(sample.Indx));
  return name;
}

std::vector<std::string> DefinitionsLines(const TSf2Riff& bank, const std::string& searchPath, TDefsWriteResult* counts)
{
  TDefsWriteResult ignored;
  // When no counts are asked for, a local result takes the tally.
  TDefsWriteResult& c = counts ? *counts : ignored;
  std::vector<std::string> lines;
  if (!bank.IENG.empty())
    lines.push_back("designer," + InfoField(bank.IENG));
  if (!bank.ICOP.empty())
    lines.push_back("copyright," + InfoField(bank.ICOP));
  if (!bank.ICMT.empty()) {
    // CR is removed and each LF becomes a comma, so every line of the comment becomes its own
    // field on the single comment line.
    std::string comment = ToUtf8(bank.ICMT);
    std::erase(comment, '\r');
    std::replace(comment.begin(), comment.end(), '\n', ',');
    lines.push_back("comment," + comment);
  }
  lines.push_back("Samples,Name,Loop S-E,Root key,Correction,File name,Folder");
  lines.push_back("Search paths:," + searchPath);
  for (const auto& s : bank.AllSamples) {
    if (!s)
      continue;
    char numbers[96];
    // For loop 100-2000, root key 60 and correction -5, this gives ",100-2000,60,-5,". The Folder
    // column stays empty.
    std::snprintf(numbers, sizeof numbers, ",%u-%u,%u,%d,", s->Startloop, s->Endloop, s->OriginalKey,
                  static_cast<int>(s->Correction));
    lines.push_back("," + NameField(s->SName, '_') + numbers + DefinitionsWavName(*s) + ",");
  }

  lines.push_back("Instruments,Name,Generators");
  for (const auto& inst : bank.AllInsts) {
    if (!inst)
      continue;
    lines.push_back("," + NameField(inst->IName, '.'));
    // A split without sample never sounds; an empty field for it would move every later zone.
    std::string zoneLine = ",,Sample name,Global,";
    std::vector<const sfInstGenListArr*> zones;
    bool first = true;
    // Zone 0 is the global zone and is kept even without a sample. Its generators fill the
    // "Global" column, but no name is added for it. With splits A and B the zone line reads
    // ",,Sample name,Global,|A,|B" and each generator line reads ",,kw,g,a,b".
    for (int s = 0; s < inst->numSplits(); ++s) {
      const RInstGenData& split = inst->SplitIGENs[static_cast<size_t>(s)];
      // A skipped split adds to ZonesLeftOut only; its generators and modulators are not counted.
      if (s > 0 && !split.iSampleData) {
        ++c.ZonesLeftOut;
        continue;
      }
      CountLeftOut(split.igens, split.CCModulatorArray, c);
      zones.push_back(&split.igens);
      if (s == 0)
        continue;
      zoneLine += (first ? "" : ",") + NameField(split.iSampleData->SName, '_');
      first = false;
    }
    lines.push_back(std::move(zoneLine));
    GeneratorLines(lines, zones, false);
  }

  lines.push_back("Presets,Name,Generators,Bank,Preset");
  for (const auto& p : bank.AllPresets) {
    // The Generators column stays empty on the preset's name line.
    lines.push_back("," + NameField(p->PresetName, '.') + ",," + std::to_string(p->Bank) + "," +
                    std::to_string(p->Preset));
    std::string zoneLine = ",,Instrument name,Global,";
    std::vector<const sfInstGenListArr*> zones;
    bool first = true;
    for (int l = 0; l < p->numLayers(); ++l) {
      const RPresetLayersData& layer = p->Layers[static_cast<size_t>(l)];
      // Layers follow the same rules as splits: layer 0 is the global zone, and a later layer
      // without an instrument is left out.
      if (l > 0 && !layer.instData) {
        ++c.ZonesLeftOut;
        continue;
      }
      CountLeftOut(layer.pgens, layer.CCModulatorArray, c);
      zones.push_back(&layer.pgens);
      if (l == 0)
        continue;
      zoneLine += (first ? "" : ",") + NameField(layer.instData->IName, '.');
      first = false;
    }
    lines.push_back(std::move(zoneLine));
    GeneratorLines(lines, zones, true);
  }
  return lines;
}

TDefsWriteResult WriteDefinitionsFile(TSf2Riff& bank, const std::string& fileName, const TDefsWriteOptions& options)
{
  TDefsWriteResult result;
  TBusyCursor busy;
  UI().ProgressBegin(defstext::SavingCaption, 0);
  UI().ProgressLabel(defstext::PleaseWait, 0);
  // The guard's destructor ends the progress display on every return.
  struct TEnd {
    ~TEnd() { UI().ProgressEnd(); }
  } endProgress;

  const fs::path file = fs::absolute(fileName).lexically_normal();
  // By default the samples go into a folder beside the file, named after its stem: "/x/bank.txt"
  // uses "/x/bank".
  const fs::path folder = options.SampleFolder.empty() ? file.parent_path() / file.stem()
                                                       : fs::absolute(options.SampleFolder).lexically_normal();
  std::error_code ec;
  // An existing folder is no error. If creation fails, nothing is written and Written stays false.
  fs::create_directories(folder, ec);
  if (ec) {
    UI().ShowMessage(mkError, defstext::CouldNotCreate + folder.string() + ": " + ec.message());
    return result;
  }
  // The search path as the reader will take it: relative to the file's folder where it lies below it.
  fs::path searchPath = folder.lexically_relative(file.parent_path());
  // An empty result, which happens when the paths share no root, or one that climbs out of the
  // file's folder falls back to the absolute folder. For example, with the file "/a/b.txt", the
  // folder "/a/b" gives "b", but "/c/d" gives "/c/d".
  if (searchPath.empty() || *searchPath.begin() == "..")
    searchPath = folder;

  if (options.SaveSamples) {
    std::vector<int16_t> points;
    for (const auto& s : bank.AllSamples) {
      if (!s)
        continue;
      // Samples passed over get no WAV file but still get a line in the samples block.
      if (s->IsRomSample() || s->NumSamples == 0 || !ReadSamplePoints(bank, s.get(), points)) {
        ++result.SamplesPassedOver;
        continue;
      }
      const std::string path = (folder / DefinitionsWavName(*s)).string();
      if (WriteWavWithLoop(path, points.data(), nullptr, points.size(), s->SampleRate, s->Startloop, s->Endloop)) {
        ++result.WavFiles;
      } else {
        // A failed WAV file shows its own message, and the remaining samples are still written.
        UI().ShowMessage(mkError, defstext::CannotWriteFile + path);
        ++result.SamplesPassedOver;
      }
    }
  }

  // The lines are built after the WAV files, so one result holds both tallies. Every line, the
  // last one included, ends in CRLF.
  const std::vector<std::string> lines = DefinitionsLines(bank, searchPath.string(), &result);
  std::string text;
  for (const std::string& line : lines)
    text += line + "\r\n";
  TFileBeside out;
  if (out.Create(file.string())) {
    out.Out().Write(text.data(), text.size());
    // Written is set only when both Create and PutInPlace succeed. Otherwise the file's Reason()
    // is shown.
    if (out.PutInPlace()) {
      result.Written = true;
      return result;
    }
  }
  UI().ShowMessage(mkError, defstext::CouldNotCreate + out.Reason());
  return result;
}

}  // namespace zelto
