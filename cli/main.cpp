// zelto-cli: the bank tools on the command line.
#include "BankReport.h"
#include "Sf2Riff.h"
#include "TerminalInterface.h"

#include <cstdio>
#include <cstring>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace zelto::cli {
namespace {

constexpr int ExitOk = 0, ExitFailed = 1, ExitUsage = 2;

struct TCommand {
  const char* Name;
  const char* Usage;
  std::function<int(const std::vector<std::string>&)> Run;
};

// Opens a bank for reading; nullptr (after the reader's messages) when it cannot be used.
std::unique_ptr<TSf2Riff> OpenBank(const std::string& fileName)
{
  auto bank = std::make_unique<TSf2Riff>(fileName, true);
  if (bank->FileType == ftFailed || !bank->FS)
    return nullptr;
  return bank;
}

// FILE [--json]
int ReportCommand(const std::vector<std::string>& args, std::string (*text)(const TSf2Riff&),
                  std::string (*json)(const TSf2Riff&))
{
  std::string file;
  bool asJson = false;
  for (const std::string& a : args) {
    if (a == "--json")
      asJson = true;
    else if (file.empty() && (a.empty() || a[0] != '-'))
      file = a;
    else
      return ExitUsage;
  }
  if (file.empty())
    return ExitUsage;
  auto bank = OpenBank(file);
  if (!bank)
    return ExitFailed;
  const std::string out = asJson ? json(*bank) : text(*bank);
  std::fwrite(out.data(), 1, out.size(), stdout);
  return ExitOk;
}

const std::vector<TCommand>& Commands()
{
  static const std::vector<TCommand> commands = {
      {"info", "info FILE [--json]      file type, versions, INFO strings and counts",
       [](const auto& args) { return ReportCommand(args, InfoText, InfoJson); }},
      {"dump", "dump FILE [--json]      every preset, instrument and sample as read",
       [](const auto& args) { return ReportCommand(args, DumpText, DumpJson); }},
  };
  return commands;
}

void PrintUsage(FILE* out)
{
  std::fprintf(out, "usage: zelto-cli COMMAND ARGS...\n\ncommands:\n");
  for (const TCommand& c : Commands())
    std::fprintf(out, "  %s\n", c.Usage);
}

int Main(int argc, char** argv)
{
  if (argc < 2) {
    PrintUsage(stderr);
    return ExitUsage;
  }
  const std::string name = argv[1];
  if (name == "--help" || name == "-h" || name == "help") {
    PrintUsage(stdout);
    return ExitOk;
  }
  const std::vector<std::string> args(argv + 2, argv + argc);
  for (const TCommand& c : Commands()) {
    if (name != c.Name)
      continue;
    const int code = c.Run(args);
    if (code == ExitUsage)
      std::fprintf(stderr, "usage: zelto-cli %s\n", c.Usage);
    return code;
  }
  std::fprintf(stderr, "zelto-cli: unknown command '%s'\n", name.c_str());
  PrintUsage(stderr);
  return ExitUsage;
}

}  // namespace
}  // namespace zelto::cli

int main(int argc, char** argv)
{
  zelto::cli::TTerminalInterface terminal;
  zelto::SetUserInterface(&terminal);
  try {
    return zelto::cli::Main(argc, argv);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "zelto-cli: %s\n", e.what());
    return 1;
  }
}
