// Presets as files: the frozen copy, the one-preset bank, and the loop over the presets.
#include "PresetFiles.h"

#include "ByteSource.h"
#include "EditOps.h"
#include "SamplePoints.h"
#include "Sfqp.h"
#include "TempFiles.h"
#include "Trace.h"

#include <cstdio>
#include <filesystem>
#include <map>

namespace zelto {
namespace fs = std::filesystem;

namespace {

// The texts of the export, verbatim.
constexpr const char* ProcessingText = "Processing ";
constexpr const char* DoneText = "Done processing - saved %d preset(s)";
constexpr const char* FailedText = "; %d preset(s) could not be saved";
constexpr const char* OopsText = "Oops! An exception occured. Cannot perform action";

// A sample's points are to be copied into the frozen copy when nothing but memory holds them as they
// are, when they lie in a compressed block (which the copy does not read), or in a temporary file that
// the bank deletes when it is saved.
bool PointsOnlyInMemory(const TSf2Riff& bank, const RSampleData0bj& s, bool copyHasFile)
{
  if (s.wChanged || InContainerBlock(bank, const_cast<RSampleData>(&s)))
    return true;
  if (s.sampleFile)
    return IsTempFile(s.sampleFile->sFilename);
  return !copyHasFile;
}

}  // namespace

std::string CleanPresetFileName(std::string_view name)
{
  std::string out(name);
  for (char& c : out)
    if (std::string_view("\\/*?\"<>|:").find(c) != std::string_view::npos)
      c = '_';
  return out;
}

std::string PresetFilePath(const std::string& folder, const RPresetDataObj& preset)
{
  char number[16];
  std::snprintf(number, sizeof number, "%.3d-%.3d-", preset.Bank, preset.Preset);
  return (fs::path(folder) / (number + CleanPresetFileName(preset.PresetName.view()) + ".sf2")).string();
}

std::unique_ptr<TSf2Riff> FrozenCopy(TSf2Riff& bank)
{
  auto copy = std::make_unique<TSf2Riff>(bank.FileName.empty() ? std::string("frozen.sf2") : bank.FileName, false, true);
  copy->ISNG = bank.ISNG;
  copy->INAM = bank.INAM;
  copy->IPRD = bank.IPRD;
  copy->ISFT = bank.ISFT;
  copy->ICOP = bank.ICOP;
  copy->IROM = bank.IROM;
  copy->ICRD = bank.ICRD;
  copy->ICMT = bank.ICMT;
  copy->IENG = bank.IENG;
  copy->ifil = bank.ifil;
  copy->iver = bank.iver;
  copy->FileName = bank.FileName;
  copy->FileType = bank.FileType == ftFailed ? ftSoundFont : bank.FileType;
  copy->SampleChunkSize = bank.SampleChunkSize;
  copy->SampleFPos24 = bank.SampleFPos24;
  copy->SampleFPos = bank.SampleFPos;
  copy->newFile = bank.newFile;
  copy->HasVersionChunk = bank.HasVersionChunk;
  copy->IsQPFile = false;  // every point the container holds is copied below
  // Its own handle on the same file: a save of the bank meanwhile replaces the file by a rename, and
  // this handle still reads the file as it was.
  if (bank.FS && !bank.FileName.empty() && bank.FileType != ftCompressed)
    copy->FS = TFileByteSource::Open(bank.FileName);

  std::map<const RSampleData0bj*, RSampleData> samples;
  std::vector<int16_t> points;
  for (const auto& s : bank.AllSamples) {
    if (!s) {
      copy->AllSamples.emplace_back();
      continue;
    }
    std::unique_ptr<RSampleData0bj> c = s->CopyHeader();
    if (PointsOnlyInMemory(bank, *s, copy->FS != nullptr)) {
      if (!s->Wave.empty()) {
        c->Wave = s->Wave;
        c->WaveX = s->WaveX;
      } else if (ReadSamplePoints(bank, s.get(), points)) {
        c->Wave.assign(points.begin(), points.end());
      }
      c->sampleFile.reset();
      c->wChanged = true;  // its points are the copy's own now
    }
    samples[s.get()] = c.get();
    copy->AllSamples.push_back(std::move(c));
  }
  for (const auto& c : copy->AllSamples)
    if (c && c->SampleLink) {
      const auto it = samples.find(c->SampleLink);
      c->SampleLink = it != samples.end() ? it->second : nullptr;
    }

  std::map<const RInstDataObj*, RInstData> insts;
  for (const auto& i : bank.AllInsts) {
    if (!i) {
      copy->AllInsts.emplace_back();
      continue;
    }
    auto c = std::make_unique<RInstDataObj>(*i);
    c->Sf2 = copy.get();
    for (RInstGenData& split : c->SplitIGENs)
      if (split.iSampleData) {
        const auto it = samples.find(split.iSampleData);
        split.iSampleData = it != samples.end() ? it->second : nullptr;
      }
    insts[i.get()] = c.get();
    copy->AllInsts.push_back(std::move(c));
  }
  for (const auto& p : bank.AllPresets) {
    auto c = std::make_unique<RPresetDataObj>(*p);
    c->Sf2 = copy.get();
    for (RPresetLayersData& layer : c->Layers)
      if (layer.instData) {
        const auto it = insts.find(layer.instData);
        layer.instData = it != insts.end() ? it->second : nullptr;
      }
    copy->AllPresets.push_back(std::move(c));
  }
  copy->FChanged = bank.FChanged;
  return copy;
}

int WritePresetFile(TSf2Riff& bank, RPresetData preset, const std::string& fileName)
{
  TSf2Riff target(fileName, false, true);
  target.ISNG = bank.ISNG;
  target.INAM = bank.INAM;
  target.IPRD = bank.IPRD;
  target.ISFT = bank.ISFT;
  target.ICOP = bank.ICOP;
  target.IROM = bank.IROM;
  target.ICRD = bank.ICRD;
  target.ICMT = bank.ICMT;
  target.IENG = bank.IENG;
  RPresetData copy = AddNewPreset(target, preset->PresetName.str(), preset->Bank, preset->Preset);
  PasteLayerData(preset, copy, 0, 0);
  for (int l = 1; l < preset->numLayers(); ++l) {
    // A layer without instrument never sounds (and would land on the global layer).
    RInstData inst = preset->Layers[static_cast<size_t>(l)].instData;
    if (!inst)
      continue;
    bool foundSame = false;
    RInstData made = CopyInstrumentReporting(target, inst, true, true, foundSame);
    if (made)
      PasteLayerData(preset, copy, l, AddLayer(copy, made));
  }
  target.newFile = false;
  TWriteFile options;
  options.aFileName = fileName;
  options.saveAs = false;
  options.ScreenPos = {-1, -1};
  options.AskCreateBackup = false;
  options.ShowProgress = false;
  options.batchMode = true;
  int code = target.WriteSoundFont(options);
  // The writer puts a file it cannot put in place under another name: not the file asked for.
  if (code == wrWritten && fs::path(options.aFileName).lexically_normal() != fs::path(fileName).lexically_normal())
    code = wrNotReplaced;
  if (code != wrWritten)
    for (const auto& s : target.AllSamples)
      if (s && s->sampleFile)
        DeleteTempFile(*s->sampleFile);
  return code;
}

TPresetFilesResult SavePresetsAsFiles(TSf2Riff& bank, const std::vector<size_t>& presets, const std::string& folder,
                                      const std::function<void(const TPresetFileReport&)>& report,
                                      const std::atomic<bool>* stop)
{
  TPresetFilesResult result;
  for (size_t k = 0; k < presets.size(); ++k) {
    if (stop && stop->load()) {
      result.Stopped = true;
      break;
    }
    TPresetFileReport step;
    step.Position = k;
    if (presets[k] >= bank.AllPresets.size())
      continue;
    RPresetData preset = bank.AllPresets[presets[k]].get();
    try {
      step.File = PresetFilePath(folder, *preset);
      step.Code = WritePresetFile(bank, preset, step.File);
    } catch (const std::exception& e) {
      Info("Presets as files: %s: %s", step.File.c_str(), e.what());
      step.Code = pfException;
    }
    // Only a file in place counts as saved.
    if (step.Code == wrWritten)
      ++result.Saved;
    else
      ++result.Failed;
    step.Saved = result.Saved;
    step.Failed = result.Failed;
    if (report)
      report(step);
  }
  return result;
}

std::string PresetFilesProgressText(const TPresetFileReport& report)
{
  return ProcessingText + std::to_string(report.Saved + report.Failed);
}

std::string PresetFilesDoneText(const TPresetFilesResult& result)
{
  char text[160];
  std::snprintf(text, sizeof text, DoneText, result.Saved);
  std::string out = text;
  if (result.Failed > 0) {
    std::snprintf(text, sizeof text, FailedText, result.Failed);
    out += text;
  }
  return out;
}

const char* PresetFilesExceptionText()
{
  return OopsText;
}

}  // namespace zelto
