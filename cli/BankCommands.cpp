// info, dump, convert and export-sample.
#include "BankReport.h"
#include "ByteOrder.h"
#include "Commands.h"
#include "Common.h"
#include "FileWriter.h"
#include "Sf2Riff.h"

#include <cstdio>
#include <filesystem>

namespace zelto::cli {
namespace {


// Splits arguments into positional ones and the flags given; false on an unknown flag.
bool SplitArgs(const TArgs& args, const std::vector<std::string>& flags, std::vector<std::string>& positional,
               std::vector<std::string>& given)
{
  for (const std::string& a : args) {
    if (a.size() > 1 && a[0] == '-') {
      if (std::find(flags.begin(), flags.end(), a) == flags.end())
        return false;
      given.push_back(a);
    } else {
      positional.push_back(a);
    }
  }
  return true;
}

bool Has(const std::vector<std::string>& given, const char* flag)
{
  return std::find(given.begin(), given.end(), flag) != given.end();
}

int Report(const TArgs& args, std::string (*text)(const TSf2Riff&), std::string (*json)(const TSf2Riff&))
{
  std::vector<std::string> files, flags;
  if (!SplitArgs(args, {"--json"}, files, flags) || files.size() != 1)
    return ExitUsage;
  auto bank = OpenBank(files[0]);
  if (!bank)
    return ExitFailed;
  const std::string out = Has(flags, "--json") ? json(*bank) : text(*bank);
  std::fwrite(out.data(), 1, out.size(), stdout);
  return ExitOk;
}

}  // namespace

std::unique_ptr<TSf2Riff> OpenBank(const std::string& fileName)
{
  auto bank = std::make_unique<TSf2Riff>(fileName, true);
  // A snapshot whose SoundFont file is missing still opens (its message was shown).
  if (bank->FileType == ftFailed || (!bank->FS && bank->SnapshotFileName.empty()))
    return nullptr;
  return bank;
}

RPresetData FindPresetOrSay(TSf2Riff& bank, int bankNumber, int program, const std::string& fileName)
{
  RPresetData preset = nullptr;
  if (!bank.FindPreset(bankNumber, program, preset))
    std::fprintf(stderr, "zelto-cli: no preset %d:%d in %s\n", bankNumber, program, fileName.c_str());
  return preset;
}

int SaveBankAs(TSf2Riff& bank, const std::string& fileName, bool backup, TTerminalInterface& terminal)
{
  // A snapshot keeps the audio that lies unchanged in the SoundFont 2 file it was taken from: of a
  // DLS collection or a container the writer would make a SoundFont 2 file instead.
  if (LowCaseFileExt(fileName) == ".snap" && bank.FileType != ftSoundFont) {
    std::fprintf(stderr, "zelto-cli: a snapshot is taken of a SoundFont 2 bank; save %s as .sf2 first\n",
                 bank.FileName.c_str());
    return ExitFailed;
  }
  TWriteFile options;
  options.aFileName = std::filesystem::absolute(fileName).lexically_normal().string();
  // Any other kind than a SoundFont 2 file goes through the writer's choice by extension.
  options.saveAs = LowCaseFileExt(options.aFileName) != ".sf2" || bank.FileType != ftSoundFont;
  options.AskCreateBackup = backup;
  options.batchMode = true;
  options.ShowProgress = true;
  terminal.SetAnswer("Create backup of original file?", mrYes);
  return WriteAndExit(bank, options);
}

int WriteAndExit(TSf2Riff& bank, TWriteFile& options)
{
  const std::filesystem::path asked = std::filesystem::absolute(options.aFileName).lexically_normal();
  if (bank.WriteSoundFont(options) != wrWritten)
    return ExitFailed;
  // A target that could not be replaced (a folder, say) gets the data under a numbered name beside
  // it, with a message: for a command that named its output, that is a failure.
  const std::filesystem::path written = std::filesystem::absolute(options.aFileName).lexically_normal();
  return written.parent_path() == asked.parent_path() && written.stem() == asked.stem() ? ExitOk : ExitFailed;
}

int InfoCommand(const TArgs& args)
{
  return Report(args, InfoText, InfoJson);
}

int DumpCommand(const TArgs& args)
{
  return Report(args, DumpText, DumpJson);
}

int ConvertCommand(const TArgs& args, TTerminalInterface& terminal)
{
  std::vector<std::string> files, flags;
  if (!SplitArgs(args, {"--backup"}, files, flags) || files.size() != 2)
    return ExitUsage;
  auto bank = OpenBank(files[0]);
  if (!bank)
    return ExitFailed;
  return SaveBankAs(*bank, files[1], Has(flags, "--backup"), terminal);
}

int ExportSampleCommand(const TArgs& args)
{
  std::vector<std::string> files, flags;
  if (!SplitArgs(args, {"--24"}, files, flags) || files.size() != 3)
    return ExitUsage;
  char* end = nullptr;
  const long index = std::strtol(files[1].c_str(), &end, 10);
  if (end == files[1].c_str() || *end != '\0' || index < 0)
    return ExitUsage;
  auto bank = OpenBank(files[0]);
  if (!bank)
    return ExitFailed;
  RSampleData sd = bank->GetRSampleData(static_cast<int>(index));
  if (!sd) {
    std::fprintf(stderr, "zelto-cli: no sample %ld in %s\n", index, files[0].c_str());
    return ExitFailed;
  }
  if (sd->NumSamples > 0 && !bank->GetRSampleDataWav(sd, nullptr)) {
    std::fprintf(stderr, "zelto-cli: the data of sample %ld could not be read\n", index);
    return ExitFailed;
  }
  std::vector<uint8_t> bytes;
  const bool wide = Has(flags, "--24");
  bytes.reserve(sd->Wave.size() * (wide ? 3 : 2));
  for (size_t i = 0; i < sd->Wave.size(); ++i) {
    if (wide)
      bytes.push_back(i < sd->WaveX.size() ? sd->WaveX[i] : 0);
    AppendLE16(bytes, static_cast<uint16_t>(sd->Wave[i]));
  }
  TFileBeside out;
  if (out.Create(files[2])) {
    out.Out().Write(bytes.data(), bytes.size());
    if (out.PutInPlace())
      return ExitOk;
  }
  std::fprintf(stderr, "zelto-cli: could not write %s: %s\n", files[2].c_str(), out.Reason().c_str());
  return ExitFailed;
}

}  // namespace zelto::cli
