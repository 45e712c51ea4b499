// Saving a bank as a SoundFont 2 file. The file is written beside the target under a name of its own,
// flushed to disk, and put in place by one atomic rename: the user's file is never at risk.
#include "Sf2Writer.h"

#include "ByteOrder.h"
#include "Common.h"
#include "FileWriter.h"
#include "GenCatalogue.h"
#include "SaveLeftovers.h"
#include "Sf2Riff.h"
#include "Sfqp.h"
#include "TempFiles.h"
#include "Trace.h"
#include "UserInterface.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <cstdio>
#include <filesystem>
#include <unistd.h>

namespace zelto {
namespace fs = std::filesystem;

namespace {

std::atomic<bool> BackupNoToAll{false};

constexpr const char* DefaultTool = "Brivane Zelto";
constexpr size_t MaxInfoText = 254;        // with its zero and pad byte: the reader's limit of 256
constexpr size_t MaxCommentText = 65534;  // likewise 65536

// A failure inside the writing steps, carrying its result code.
struct ESaveFailed {
  int Code;
};

struct THydraTables {
  std::vector<uint8_t> phdr, pbag, pmod, pgen, inst, ibag, imod, igen, shdr;
};

void PutName(std::vector<uint8_t>& v, std::string_view name)
{
  char buf[20] = {};
  std::memcpy(buf, name.data(), std::min<size_t>(name.size(), 20));
  v.insert(v.end(), buf, buf + 20);
}

void PutMod(std::vector<uint8_t>& v, const sfModList& m)
{
  AppendLE16(v, m.sfModSrcOper);
  AppendLE16(v, m.sfModDestOper);
  AppendLE16(v, static_cast<uint16_t>(m.modAmount));
  AppendLE16(v, m.sfModAmtSrcOper);
  AppendLE16(v, m.sfModTransOper);
}

// The generators of one zone in the order the file wants: key range, velocity range, the others in
// ascending number, and the index generator last.
uint16_t PutZoneGens(std::vector<uint8_t>& gen, sfInstGenListArr& slots, int indexGen, int indexAmount)
{
  uint16_t written = 0;
  auto put = [&](int oper, uint16_t amount) {
    AppendLE16(gen, static_cast<uint16_t>(oper));
    AppendLE16(gen, amount);
    ++written;
  };
  for (int g : {43, 44})
    if (slots[static_cast<size_t>(g)].defined)
      put(g, slots[static_cast<size_t>(g)].genAmount);
  for (int g = 0; g < NumGenerators; ++g)
    if (g != 43 && g != 44 && g != indexGen && slots[static_cast<size_t>(g)].defined)
      put(g, slots[static_cast<size_t>(g)].genAmount);
  if (indexAmount >= 0) {
    slots[static_cast<size_t>(indexGen)].Set(static_cast<uint16_t>(indexAmount));
    put(indexGen, static_cast<uint16_t>(indexAmount));
  }
  return written;
}

bool SameFile(const std::string& a, const std::string& b)
{
  std::error_code ec;
  return fs::equivalent(a, b, ec);
}

// Keeps the old file as name.bak.sf2 while the target itself stays in place until the new file
// replaces it: a hard link where the file system has them, a flushed copy elsewhere.
void MakeBackup(const std::string& target)
{
  const std::string backup = fs::path(target).replace_extension(".bak.sf2").string();
  std::error_code ec;
  fs::remove(backup, ec);
  if (::link(target.c_str(), backup.c_str()) != 0) {
    fs::copy_file(target, backup, fs::copy_options::overwrite_existing, ec);
    if (ec)
      Info("Could not make the backup %s: %s", backup.c_str(), ec.message().c_str());
  }
  SyncFolderOf(backup);
}

// Puts back what a save changes in the document before it knows whether it will succeed (the
// container flag, the version and, for a container save, the new-bank flag), unless Keep was called:
// a failed or cancelled save leaves the document as it was.
class TSaveRestore {
public:
  TSaveRestore(TSf2Riff& doc, bool container)
      : FDoc(doc), FIsQPFile(doc.IsQPFile), FIfil(doc.ifil), FNewFile(doc.newFile), FContainer(container)
  {
  }
  ~TSaveRestore()
  {
    if (FKept)
      return;
    FDoc.IsQPFile = FIsQPFile;
    FDoc.ifil = FIfil;
    if (FContainer)
      FDoc.newFile = FNewFile;
  }
  TSaveRestore(const TSaveRestore&) = delete;
  TSaveRestore& operator=(const TSaveRestore&) = delete;
  void Keep() { FKept = true; }

private:
  TSf2Riff& FDoc;
  bool FIsQPFile;
  sfVersion FIfil;
  bool FNewFile;
  bool FContainer;
  bool FKept = false;
};

}  // namespace

void ResetBackupQuestion()
{
  BackupNoToAll = false;
}

int TSf2Riff::WriteSoundFont(TWriteFile& options)
{
  TSaveRestore restore(*this, options.asQP);
  IsQPFile = false;
  options.asSnapshot = false;
  int code = wrNothingWritten;

  size_t sampleCount = 0;
  for (const auto& s : AllSamples)
    sampleCount += s ? 1 : 0;
  if (sampleCount == 0) {
    UI().ShowMessage(mkError, "Nothing to save! Add some samples, at least.");
    return code;
  }
  std::string target = options.aFileName.empty() ? FileName : options.aFileName;
  if (LowCaseFileExt(target).empty())
    target += ".sf2";
  bool saveAs = options.saveAs;
  if (options.asQP) {
    saveAs = true;
    newFile = true;
    target = fs::path(target).replace_extension(".sfqp").string();
  } else if (newFile) {
    saveAs = true;
  }
  if (FileType != ftSoundFont && !saveAs) {
    Info("Save: bad file type: %s, %d", FileName.c_str(), FileType);
    UI().ShowMessage(mkInformation, "File extension not supported! File NOT saved: " + FileName);
    return code;
  }
  if (FileType != ftSoundFont)
    target = fs::path(target).replace_extension(".sf2").string();

  unsigned instGens = 0;
  for (const auto& inst : AllInsts)
    if (inst)
      instGens += GetNumIGENS(inst.get());
  if (instGens >= 65536) {
    char text[160];
    std::snprintf(text, sizeof text,
                  "The maximum number of %s Generators exceeded (%d, limit is 65535). The file cannot be saved.",
                  "Instrument", static_cast<int>(instGens));
    UI().ShowMessage(mkError, text);
    return wrTooMuchData;
  }
  if (!fs::path(target).has_parent_path())
    saveAs = true;

  if (saveAs) {
    const std::string filter = options.asQP ? "Compressed SoundFont (*.sfqp)|*.sfqp" : "SoundFont 2 (*.sf2)|*.sf2";
    if (!PromptForFileName(target, filter, options.asQP ? ".sfqp" : ".sf2", true,
                           fs::path(target).parent_path().string(), "Save SoundFont"))
      return wrCancelled;
    {
      // A file of our own making tells whether the folder takes new files; no folder is created.
      TFileBeside probe;  // removed again when it goes out of scope
      if (!probe.Create(target, WriterTempPath)) {
        UI().ShowMessage(mkError, "Folder is write protected\n" + probe.Reason());
        return wrCancelled;
      }
    }
    const std::string ext = LowCaseFileExt(target);
    if (options.asQP) {
      target = fs::path(target).replace_extension(".sfqp").string();
    } else if (ext == ".snap") {
      options.asSnapshot = WriteSnapshot(target);
      if (options.asSnapshot)
        options.aFileName = target;
      return options.asSnapshot ? wrWritten : wrSnapshotFailed;
    } else if (ext.empty()) {
      target += ".sf2";
    } else if (ext != ".sf2") {
      UI().ShowMessage(mkError, "File extension not supported! File NOT saved");
      return code;
    }
  }
  bool makeBackup = false;
  std::error_code ec;
  if (!BackupNoToAll && !saveAs && fs::exists(target, ec) && options.AskCreateBackup) {
    switch (UI().Ask(mkConfirmation, "Create backup of original file?", mbYes | mbNo | mbCancel | mbNoToAll)) {
    case mrNoToAll: BackupNoToAll = true; break;
    case mrCancel: return wrCancelled;
    case mrYes: makeBackup = true; break;
    default: break;
    }
  }
  if (!ApplyPresetVolumes(true))
    return wrCancelled;

  // The new file beside the target, with a name no other save (of this or another program) uses;
  // what a killed save of ours left there goes first.
  RemoveSaveLeftoversBeside(target);
  TFileBeside file;
  if (!file.Create(target, WriterTempPath)) {
    Info("Could not write to file! %s", target.c_str());
    UI().ShowMessage(mkError, "Could not write to file! Any idea why not?\n" + file.Reason());
    return wrNothingWritten;
  }
  TFileWriter& out = file.Out();
  const std::string tempName = file.Path();

  TBusyCursor busy(!options.batchMode);
  const bool progress = options.ShowProgress && sampleCount >= 101;
  if (progress) {
    UI().ProgressBegin("Writing...", 0);
    UI().ProgressLabel("Writing SoundFont", 0);
  }
  Info("Writing file %s", target.c_str());

  std::vector<RSampleData> samples;  // the samples in file order (empty slots left out)
  std::string reason;                 // the system's words for a failure, when it gave any
  try {
    // Header and INFO.
    out.WriteId("RIFF");
    out.WriteU32(0);
    out.WriteId(options.asQP ? QPFormType : "sfbk");
    out.WriteId("LIST");
    const uint64_t infoSizeAt = out.Position();
    out.WriteU32(0);
    out.WriteId("INFO");
    if (options.asQP)
      ifil = sfVersion{1, 1};
    else if (!(ifil == sfVersion{2, 4}))
      ifil = sfVersion{2, 1};  // the version of what is written here: 2.04 only with 24-bit data
    out.WriteId("ifil");
    out.WriteU32(4);
    out.WriteU16(ifil.wMajor);
    out.WriteU16(ifil.wMinor);
    if (!options.asQP) {  // the container keeps no INFO texts
      if (IPRD.empty())
        IPRD = DefaultTool;
      if (ISFT.empty())
        ISFT = DefaultTool;
      if (IROM == "NONE")
        IROM.clear();
      if (ICRD.empty())
        ICRD = DateTimeText();
      const std::pair<const char*, std::string> texts[] = {
          // The bank's own name; only a bank without one is named after its file.
          {"INAM", INAM.empty() ? fs::path(target).filename().string() : INAM},
          {"isng", ISNG},
          {"IPRD", IPRD},
          {"ISFT", ISFT},
          {"ICOP", ICOP},
          {"irom", IROM},
          {"ICRD", ICRD},
          {"IENG", IENG},
          {"ICMT", ICMT}};
      for (const auto& [id, full] : texts) {
        if (full.empty())
          continue;
        const std::string text = full.substr(0, std::string_view(id) == "ICMT" ? MaxCommentText : MaxInfoText);
        const size_t padded = (text.size() + 1) + ((text.size() + 1) & 1);
        out.WriteId(id);
        out.WriteU32(static_cast<uint32_t>(padded));
        out.Write(text.data(), text.size());
        out.WriteZeros(padded - text.size());
      }
    }
    out.PatchU32(infoSizeAt, static_cast<uint32_t>(out.Position() - infoSizeAt - 4));

    // Sample headers. A bank read from a container has its data in packed blocks: each is unpacked
    // as its sample is written (never written as if it were points), and one that fails fails the save.
    std::vector<uint8_t> shdr;
    options.UnpackFailures.clear();
    if (options.asQP) {
      if (const int failed = WriteQPSampleData(*this, out, options.Quality, progress, samples, shdr,
                                               options.UnpackFailures);
          failed != wrWritten)
        throw ESaveFailed{failed};
    } else {
      uint64_t points = 0;
      size_t longest = 0;
      try {
        for (const auto& s : AllSamples)
          if (s) {
            s->Indx = static_cast<uint16_t>(samples.size());
            samples.push_back(s.get());
          }
        for (RSampleData s : samples) {
          std::string name = s->SName.str();
          if (s->IsRomSample() && name.find("!ROM: ") != std::string::npos)
            name = name.substr(6);
          PutName(shdr, name);
          const auto p = static_cast<uint32_t>(points);
          AppendLE32(shdr, p);
          AppendLE32(shdr, p + s->NumSamples);
          AppendLE32(shdr, p + s->Startloop);
          AppendLE32(shdr, p + s->Endloop);
          AppendLE32(shdr, s->SampleRate);
          shdr.push_back(s->OriginalKey);
          shdr.push_back(static_cast<uint8_t>(s->Correction));
          AppendLE16(shdr, s->SampleLink ? s->SampleLink->Indx : 0);
          AppendLE16(shdr, s->SampleType);
          if (s->NumSamples > 0 && !s->IsRomSample()) {
            points += s->NumSamples + 32ull;
            longest = std::max<size_t>(longest, s->NumSamples);
          }
        }
        PutName(shdr, "EOS");
        shdr.resize(shdr.size() + 26, 0);
      } catch (const std::exception&) {
        Info_2("CreateSHDR exception");
        throw ESaveFailed{wrSampleHeadersFailed};
      }
      // Readers refuse an empty sample chunk: a bank without points gets one silent padding run.
      const uint64_t padPoints = points == 0 ? 46 : 0;
      const uint64_t smplBytes = 2 * (points + padPoints);
      const bool write24 = ifil == sfVersion{2, 4};
      const uint64_t lowBytes = write24 ? smplBytes / 2 + ((smplBytes / 2) & 1) : 0;
      const uint64_t sdtaSize = smplBytes + 12 + (write24 ? lowBytes + 8 : 0);
      if (sdtaSize >= (1ull << 32))
        throw ESaveFailed{wrTooMuchData};
      SampleChunkSize = static_cast<int64_t>(smplBytes);

      // Sample data: one buffer, as long as the longest sample, for all of them.
      out.WriteId("LIST");
      out.WriteU32(static_cast<uint32_t>(sdtaSize));
      out.WriteId("sdta");
      out.WriteId("smpl");
      out.WriteU32(static_cast<uint32_t>(smplBytes));
      std::vector<int16_t> buffer(longest);
      std::vector<int16_t> unpacked;
      std::vector<uint8_t> low(static_cast<size_t>(lowBytes), 0);
      if (progress)
        UI().ProgressLabel("Writing " + std::to_string(samples.size()) + " samples", static_cast<int64_t>(samples.size()));
      uint64_t position = 0;
      for (size_t i = 0; i < samples.size(); ++i) {
        RSampleData s = samples[i];
        if (progress) {
          UI().ProgressLabel(std::to_string(i) + " of " + std::to_string(samples.size()) + " samples", 0);
          if (!UI().ProgressStep(static_cast<int64_t>(i)))
            throw ESaveFailed{wrSampleDataFailed};
        }
        if (s->IsRomSample()) {
          Info("Skipping ROM sample %zu", i);
          continue;
        }
        if (s->NumSamples == 0)
          continue;  // it occupies no points in the sample headers either
        if (InContainerBlock(*this, s)) {
          std::string why;
          if (UnpackQPSample(*this, s, unpacked, why)) {
            std::copy(unpacked.begin(), unpacked.end(), buffer.begin());
          } else {
            // The other samples are still unpacked, so that every block that fails is reported.
            AddUnpackFailure(*this, s, why, options.UnpackFailures);
            std::fill(buffer.begin(), buffer.begin() + s->NumSamples, 0);
          }
        } else if (!GetRSampleDataWav(s, buffer.data())) {
          Info("No data for sample %zu \"%s\": written as silence", i, s->SName.str().c_str());
          std::fill(buffer.begin(), buffer.begin() + s->NumSamples, 0);
        }
        out.Write(buffer.data(), s->NumSamples * sizeof(int16_t));
        out.WriteZeros(64);
        if (write24) {
          uint8_t* dest = low.data() + position;
          if (s->WaveX.size() == s->NumSamples && !s->Wave.empty())
            std::memcpy(dest, s->WaveX.data(), s->NumSamples);
          else if (!s->sampleFile && !s->wChanged)  // changed frames have no low bytes in the file
            ReadLowBytes(s, dest);
        }
        position += s->NumSamples + 32ull;
        if (out.Failed())
          throw ESaveFailed{wrSampleDataFailed};
      }
      if (!options.UnpackFailures.empty())
        throw ESaveFailed{wrSampleDataFailed};
      out.WriteZeros(2 * padPoints);
      if (write24) {
        out.WriteId("sm24");
        out.WriteU32(static_cast<uint32_t>(lowBytes));
        out.Write(low.data(), low.size());
      }
    }
    if (progress) {
      if (!UI().ProgressStep(static_cast<int64_t>(samples.size())))
        throw ESaveFailed{wrAbortedAfterSampleData};
      UI().ProgressLabel("Writing data...", 10);
      UI().ProgressStep(0);
    }

    // Instruments are numbered first: preset layers refer to them by number.
    std::vector<RInstData> insts;
    for (const auto& inst : AllInsts)
      if (inst) {
        inst->IIndx = static_cast<uint16_t>(insts.size());
        insts.push_back(inst.get());
      }

    THydraTables t;
    {
      const int total = CountAllPGens();
      if (total + 1 > 65535) {
        char text[160];
        std::snprintf(text, sizeof text,
                      "The maximum number of %s Generators exceeded (%d, limit is 65535). The file cannot be saved.",
                      "Preset", total + 1);
        UI().ShowMessage(mkError, text);
        throw ESaveFailed{wrPresetTablesFailed};
      }
      uint16_t bags = 0, gens = 0, mods = 0;
      for (const auto& p : AllPresets) {
        PutName(t.phdr, p->PresetName.view());
        AppendLE16(t.phdr, p->Preset);
        AppendLE16(t.phdr, p->Bank);
        AppendLE16(t.phdr, bags);
        AppendLE32(t.phdr, 0);
        AppendLE32(t.phdr, 0);
        AppendLE32(t.phdr, 0);
        p->PChanged = false;
        for (size_t l = 0; l < p->Layers.size(); ++l) {
          RPresetLayersData& layer = p->Layers[l];
          if (l == 0 && CountDefined(layer.pgens) == 0 && layer.CCModulatorArray.empty())
            continue;
          AppendLE16(t.pbag, gens);
          AppendLE16(t.pbag, mods);
          ++bags;
          const int instIndex = (l > 0 && layer.instData && layer.pgens[genInstrument].defined) ? layer.instData->IIndx : -1;
          if (instIndex < 0)
            layer.pgens[genInstrument].Clear();  // no instrument: no instrument generator
          layer.numPGens = PutZoneGens(t.pgen, layer.pgens, genInstrument, instIndex);
          for (const TCCModulator& m : layer.CCModulatorArray)
            PutMod(t.pmod, GetSfMod(m));
          layer.numPMods = static_cast<uint16_t>(layer.CCModulatorArray.size());
          gens = static_cast<uint16_t>(gens + layer.numPGens);
          mods = static_cast<uint16_t>(mods + layer.numPMods);
        }
      }
      PutName(t.phdr, "EOP");
      AppendLE16(t.phdr, 255);
      AppendLE16(t.phdr, 255);
      AppendLE16(t.phdr, bags);
      t.phdr.resize(t.phdr.size() + 12, 0);
      AppendLE16(t.pbag, gens);
      AppendLE16(t.pbag, mods);
      t.pgen.resize(t.pgen.size() + 4, 0);
      t.pmod.resize(t.pmod.size() + 10, 0);
    }
    try {
      uint16_t bags = 0, gens = 0, mods = 0;
      for (RInstData inst : insts) {
        PutName(t.inst, inst->IName.view());
        AppendLE16(t.inst, bags);
        inst->IChanged = false;
        for (size_t z = 0; z < inst->SplitIGENs.size(); ++z) {
          RInstGenData& split = inst->SplitIGENs[z];
          if (z == 0 && CountDefined(split.igens) == 0 && split.CCModulatorArray.empty())
            continue;
          AppendLE16(t.ibag, gens);
          AppendLE16(t.ibag, mods);
          ++bags;
          int sampleIndex = -1;
          if (z > 0 && split.iSampleData) {
            if (split.iSampleData->Indx < samples.size() && samples[split.iSampleData->Indx] == split.iSampleData)
              sampleIndex = split.iSampleData->Indx;
            else
              Info_2("error");
          }
          if (sampleIndex < 0)
            split.igens[genSampleID].Clear();
          split.numIGENS = PutZoneGens(t.igen, split.igens, genSampleID, sampleIndex);
          for (const TCCModulator& m : split.CCModulatorArray)
            PutMod(t.imod, GetSfMod(m));
          split.numIMODS = static_cast<uint16_t>(split.CCModulatorArray.size());
          gens = static_cast<uint16_t>(gens + split.numIGENS);
          mods = static_cast<uint16_t>(mods + split.numIMODS);
        }
      }
      PutName(t.inst, "EOI");
      AppendLE16(t.inst, bags);
      AppendLE16(t.ibag, gens);
      AppendLE16(t.ibag, mods);
      t.igen.resize(t.igen.size() + 4, 0);
      t.imod.resize(t.imod.size() + 10, 0);
    } catch (const std::exception& e) {
      UI().ShowMessage(mkError, std::string("Error when creating INST lists: ") + e.what());
      throw ESaveFailed{wrInstrumentTablesFailed};
    }
    t.shdr = std::move(shdr);

    out.WriteId("LIST");
    const uint64_t pdtaSizeAt = out.Position();
    out.WriteU32(0);
    out.WriteId(options.asQP ? QPHydraListType : "pdta");
    const std::pair<const char*, const std::vector<uint8_t>*> tables[] = {
        {"phdr", &t.phdr}, {"pbag", &t.pbag}, {"pmod", &t.pmod}, {"pgen", &t.pgen}, {"inst", &t.inst},
        {"ibag", &t.ibag}, {"imod", &t.imod}, {"igen", &t.igen}, {"shdr", &t.shdr}};
    int step = 0;
    for (size_t k = 0; k < std::size(tables); ++k) {
      const auto& [id, table] = tables[k];
      out.WriteId(options.asQP ? QPHydraIds[k] : id);
      out.WriteU32(static_cast<uint32_t>(table->size()));
      out.Write(table->data(), table->size());
      if (progress && !UI().ProgressStep(++step))
        throw ESaveFailed{step <= 4 ? wrAbortedAfterPhdr + step - 1 : wrAbortedAfterInst + step - 5};
    }
    out.PatchU32(pdtaSizeAt, static_cast<uint32_t>(out.Position() - pdtaSizeAt - 4));
    if (out.Position() >= (1ull << 32))
      throw ESaveFailed{wrFileTooBig};
    out.PatchU32(4, static_cast<uint32_t>(out.Position() - 8));
    if (!file.Close())
      throw ESaveFailed{wrNothingWritten};
    if (progress)
      UI().ProgressEnd();

    // Put the new file in place. The target is never deleted first: the rename replaces it at once.
    if (makeBackup && SameFile(target, FileName))
      MakeBackup(target);
    options.aFileName = target;
    if (file.PutInPlace()) {
      code = wrWritten;
    } else {
      reason = file.Reason();
      Info("Could not rename tempfile to %s: %s", target.c_str(), reason.c_str());
      Info_2("Error 17 - will try a new name");
      code = wrNotReplaced;
      const fs::path stem = fs::path(target).replace_extension();
      for (int i = 1; i <= 9999; ++i) {
        const std::string name = stem.string() + " (" + std::to_string(i) + ").sf2";
        if (fs::exists(name, ec))
          continue;
        Info("will try the file %s", name.c_str());
        if (::link(tempName.c_str(), name.c_str()) == 0) {  // never replaces a file that appeared meanwhile
          SyncFolderOf(name);
          char text[512];
          std::snprintf(text, sizeof text, "File is locked and could not be overwritten. Created file %s instead!",
                        name.c_str());
          UI().ShowMessage(mkError, text);
          options.aFileName = name;
          code = wrWritten;
        } else {
          Info("Error 17: no good with %s", name.c_str());
        }
        break;
      }
    }
  } catch (const ESaveFailed& failure) {
    code = failure.Code;
    if (out.Failed())
      reason = out.Reason();
  } catch (const std::exception& e) {
    Info("WriteFile exception 16: %s", e.what());
  }
  if (progress)
    UI().ProgressEnd();
  file.Discard();

  if (code == wrWritten) {
    FChanged = false;
    // Only now, with the new file in place, do samples let go of their temporary files.
    for (RSampleData s : samples)
      for (RSampleData each : {s, s->SampleLink})
        if (each && each->sampleFile) {
          DeleteTempFile(*each->sampleFile);
          each->sampleFile.reset();
        }
    FS.reset();
  } else if (code == wrTooMuchData || code == wrFileTooBig) {
    UI().ShowMessage(mkError, "File is too big (>4 GB) and cannot be saved as a SoundFont.");
  } else {
    UI().ShowMessage(mkError, "File was not written. Error code=" + std::to_string(code) +
                                  (reason.empty() ? std::string() : "\n" + reason));
  }
  newFile = false;
  IsQPFile = options.asQP;
  if (code == wrWritten)
    restore.Keep();
  return code;
}

}  // namespace zelto
