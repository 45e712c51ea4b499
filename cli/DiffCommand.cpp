// diff: what differs between two banks, with diff(1)'s exit codes: 0 equal, 1 different, 2 trouble.
#include "BankDiff.h"
#include "Commands.h"
#include "Sf2Riff.h"

#include <cstdio>
#include <exception>

namespace zelto::cli {

int DiffCommand(const TArgs& args)
{
  // diff(1)'s convention, so scripts can tell "different" (1) from "could not compare" (2).
  constexpr int ExitSame = 0, ExitDifferent = 1, ExitTrouble = 2;
  std::vector<std::string> files;
  bool json = false, unknownOption = false;
  // A lone "-" is not taken as an option and lands in the file list.
  for (const std::string& a : args) {
    if (a == "--json")
      json = true;
    else if (a.starts_with("-") && a.size() > 1)
      unknownOption = true;
    else
      files.push_back(a);
  }
  if (files.size() != 2 || unknownOption) {
    std::fprintf(stderr, "usage: zelto-cli diff A B [--json]\n");
    return ExitTrouble;
  }
  try {
    auto a = OpenBank(files[0]);
    // The second bank is opened only when the first one opened, so a bad first file is reported
    // alone.
    auto b = a ? OpenBank(files[1]) : nullptr;
    if (!a || !b)
      return ExitTrouble;
    const std::vector<TBankDifference> differences = DiffBanks(*a, *b);
    const std::string out = json ? DiffJson(differences, files[0], files[1]) : DiffText(differences);
    std::fwrite(out.data(), 1, out.size(), stdout);
    // A failed flush (full disk, closed pipe) outranks the comparison and gives 2. Otherwise no
    // differences give 0 and any difference gives 1.
    return std::fflush(stdout) != 0 ? ExitTrouble : differences.empty() ? ExitSame : ExitDifferent;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "zelto-cli: %s\n", e.what());
    return ExitTrouble;
  }
}

}  // namespace zelto::cli
