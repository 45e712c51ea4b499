// defs-export, defs-import and presets-as-files: banks as definitions files and back, and every
// preset of a bank as a small bank of its own.
#include "ArgParsing.h"
#include "Commands.h"
#include "DefinitionsReader.h"
#include "DefinitionsWriter.h"
#include "PresetFiles.h"
#include "Sf2Riff.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <numeric>

namespace zelto::cli {
namespace fs = std::filesystem;

// Takes exactly two files: the bank to read and the definitions file to write. The only option is
// --samples, which takes a folder and also turns on writing the samples as WAV files into it.
int DefsExportCommand(const TArgs& args)
{
  std::vector<std::string> files;
  TDefsWriteOptions options;
  // The callback accepts only --samples. Returning false for any other option name makes
  // WalkArguments fail, which gives ExitUsage.
  const bool parsed = WalkArguments(args, files, [&](const std::string& name, const std::string& value) {
    if (name != "--samples")
      return false;
    options.SaveSamples = true;
    options.SampleFolder = value;
    return true;
  });
  if (!parsed || files.size() != 2)
    return ExitUsage;
  auto bank = OpenBank(files[0]);
  if (!bank)
    return ExitFailed;
  const TDefsWriteResult result = WriteDefinitionsFile(*bank, files[1], options);
  if (!result.Written)
    return ExitFailed;
  if (options.SaveSamples)
    std::printf("%d WAV file(s) written to %s\n", result.WavFiles, options.SampleFolder.c_str());
  // Parts left out only produce warnings on standard error and leave the exit code alone.
  if (result.SamplesPassedOver > 0)
    std::fprintf(stderr, "zelto-cli: %d sample(s) without a WAV file (ROM samples, no points, or unreadable)\n",
                 result.SamplesPassedOver);
  if (result.ModulatorsLeftOut + result.GeneratorsLeftOut + result.ZonesLeftOut > 0)
    std::fprintf(stderr,
                 "zelto-cli: not carried by a definitions file: %d modulator(s), %d generator value(s) without a "
                 "keyword, %d zone(s) without sample or instrument\n",
                 result.ModulatorsLeftOut, result.GeneratorsLeftOut, result.ZonesLeftOut);
  // Only samples without a WAV file, and only when --samples asked for them, make the command
  // fail. For example, --samples with 3 ROM samples passed over returns ExitFailed even though the
  // definitions file was written.
  return options.SaveSamples && result.SamplesPassedOver > 0 ? ExitFailed : ExitOk;
}

int DefsImportCommand(const TArgs& args, TTerminalInterface& terminal)
{
  std::vector<std::string> files;
  std::string into;
  TArgs rest;
  bool replace = false;
  // --replace is a flag without a value, so it is taken out here and WalkArguments sees only the
  // rest.
  for (const std::string& a : args)
    if (a == "--replace")
      replace = true;
    else
      rest.push_back(a);
  const bool parsed = WalkArguments(rest, files, [&](const std::string& name, const std::string& value) {
    if (name != "--into")
      return false;
    into = value;
    return true;
  });
  if (!parsed || files.size() != 2)
    return ExitUsage;
  // The output path is made absolute and normalised once. The same string names both the new bank
  // and the save target.
  const std::string out = fs::absolute(files[1]).lexically_normal().string();
  std::unique_ptr<TSf2Riff> bank;
  TDefsReadOptions options;
  // Without --into, a new bank is created at the output path. The terminal is primed to answer Ok
  // to the new-SoundFont naming prompt, so the import needs no user.
  if (into.empty()) {
    bank = std::make_unique<TSf2Riff>(out, true, true);
    options.NewBank = true;
    terminal.SetAnswer("A new SoundFont given the name", mrOk);
  } else {
    bank = OpenBank(into);
    if (!bank)
      return ExitFailed;
  }
  // Any "already exists. Replace?" question during the import gets Yes only with --replace.
  // Otherwise the existing presets stay and are counted as kept.
  terminal.SetAnswerContaining("already exists. Replace?", replace ? mrYes : mrNo);
  const TDefsReadResult result = ReadDefinitionsFile(*bank, files[0], options);
  if (result.Outcome != doImported)
    return ExitFailed;
  std::printf("%d sample(s), %d instrument(s), %d preset(s) added; %d preset(s) replaced, %d kept\n",
              result.SamplesAdded, result.InstrumentsAdded, result.PresetsAdded, result.PresetsReplaced,
              result.PresetsSkipped);
  // A new bank is written in batch mode. A bank opened through --into is saved under the output
  // path instead, through SaveBankAs.
  if (into.empty()) {
    TWriteFile write;
    write.aFileName = out;
    write.batchMode = true;
    return WriteAndExit(*bank, write);
  }
  return SaveBankAs(*bank, out, false, terminal);
}

int PresetsAsFilesCommand(const TArgs& args)
{
  // Exactly two arguments: the bank and the target folder, neither starting with a dash.
  if (args.size() != 2 || args[0].starts_with("-") || args[1].starts_with("-"))
    return ExitUsage;
  auto bank = OpenBank(args[0]);
  if (!bank)
    return ExitFailed;
  std::error_code ec;
  // The error from create_directories is swallowed in ec. is_directory then decides, so an
  // existing folder passes and a plain file at that path fails.
  fs::create_directories(args[1], ec);
  if (!fs::is_directory(args[1], ec)) {
    std::fprintf(stderr, "zelto-cli: %s is no folder\n", args[1].c_str());
    return ExitFailed;
  }
  // Every preset index in order. For example, 3 presets give {0, 1, 2}.
  std::vector<size_t> all(bank->AllPresets.size());
  std::iota(all.begin(), all.end(), size_t{0});
  const std::string folder = fs::absolute(args[1]).lexically_normal().string();
  // Called once per preset. A written file is printed to standard output; a failure goes to
  // standard error with the exception text or the numeric code.
  const TPresetFilesResult result = SavePresetsAsFiles(*bank, all, folder, [](const TPresetFileReport& step) {
    if (step.Code == wrWritten)
      std::printf("%s\n", step.File.c_str());
    else
      std::fprintf(stderr, "zelto-cli: %s not saved (%s)\n", step.File.c_str(),
                   step.Code == pfException ? PresetFilesExceptionText()
                                            : ("error code " + std::to_string(step.Code)).c_str());
  });
  std::printf("%s\n", PresetFilesDoneText(result).c_str());
  // One unsaved preset is enough for ExitFailed, though the rest are still written.
  return result.Failed == 0 ? ExitOk : ExitFailed;
}

}  // namespace zelto::cli
