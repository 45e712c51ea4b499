// The compressed container on the command line: convert with a compression quality, and unpack.
#include "Commands.h"
#include "Common.h"
#include "Sf2Riff.h"
#include "Sfqp.h"

#include <cstdio>
#include <filesystem>

namespace zelto::cli {
namespace {

int SaveContainer(TSf2Riff& bank, const std::string& fileName, TQPQuality quality)
{
  TWriteFile options;
  options.aFileName = std::filesystem::absolute(fileName).lexically_normal().string();
  options.asQP = true;
  options.Quality = quality;
  options.batchMode = true;
  options.ShowProgress = true;
  return WriteAndExit(bank, options);
}

}  // namespace

int ConvertWithQualityCommand(const TArgs& args, TTerminalInterface& terminal)
{
  TArgs rest;
  bool qualityGiven = false;
  TQPQuality quality = qpHigh;
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] != "--quality") {
      rest.push_back(args[i]);
      continue;
    }
    if (i + 1 >= args.size() || (args[i + 1] != "high" && args[i + 1] != "medium"))
      return ExitUsage;
    quality = args[++i] == "medium" ? qpMedium : qpHigh;
    qualityGiven = true;
  }
  if (rest.size() != 2 || LowCaseFileExt(rest[1]) != ".sfqp") {
    // The quality is a choice of the compressed container only.
    return qualityGiven ? ExitUsage : ConvertCommand(rest, terminal);
  }
  auto bank = OpenBank(rest[0]);
  if (!bank)
    return ExitFailed;
  return SaveContainer(*bank, rest[1], quality);
}

int UnpackCommand(const TArgs& args)
{
  if (args.size() != 2 || LowCaseFileExt(args[0]) != ".sfqp" || LowCaseFileExt(args[1]) != ".sf2")
    return ExitUsage;
  auto bank = OpenBank(args[0]);
  if (!bank) {
    std::fprintf(stderr, "zelto-cli: %s cannot be opened\n", args[0].c_str());
    return ExitFailed;
  }
  // The save unpacks one block at a time as it writes: the whole bank is never held unpacked.
  TWriteFile options;
  options.aFileName = std::filesystem::absolute(args[1]).lexically_normal().string();
  options.saveAs = true;  // a bank read from a container is saved under a new name only
  options.batchMode = true;
  options.ShowProgress = true;
  const int result = WriteAndExit(*bank, options);
  for (const TQPUnpackFailure& f : options.UnpackFailures)
    std::fprintf(stderr, "zelto-cli: sample %zu \"%s\" cannot be unpacked: %s\n", f.Index, f.Name.c_str(),
                 f.Reason.c_str());
  return options.UnpackFailures.empty() ? result : ExitFailed;
}

}  // namespace zelto::cli
