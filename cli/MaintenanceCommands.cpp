// The batch tools on a whole bank: find-dups (listing the pairs, or switching every split to the first
// sample of its pair), purge, purge-igens, autoname, change-bank, change-param and check-links. Each
// bank-writing command saves like convert.
#include "ArgParsing.h"
#include "Commands.h"
#include "BatchOps.h"
#include "EditOps.h"
#include "GenCatalogue.h"
#include "JsonWriter.h"
#include "Sf2Riff.h"

#include <cstdio>
#include <initializer_list>
#include <map>
#include <optional>

namespace zelto::cli {
namespace {

// Holds the parsed command line. Values and flags are keyed by the full option name, including the
// leading dashes.
struct TOptions {
  std::vector<std::string> Files;
  bool Json = false;
  bool ReplaceAll = false;
  std::map<std::string, std::string> Values;  // --name value
  std::map<std::string, bool> Flags;          // --name
};

// Options with a value (the names given) and flags (the names given); anything else is a file.
bool ParseWith(const TArgs& args, TOptions& o, const std::vector<std::string>& valued, const std::vector<std::string>& flags)
{
  // --json is always accepted. A valued option takes the next argument, and one at the end makes
  // parsing fail; a repeated valued option keeps its last value. Unknown dash options fail, and a
  // lone "-" is a file.
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--json") {
      o.Json = true;
    } else if (std::find(valued.begin(), valued.end(), a) != valued.end()) {
      if (i + 1 == args.size())
        return false;
      o.Values[a] = args[++i];
    } else if (std::find(flags.begin(), flags.end(), a) != flags.end()) {
      o.Flags[a] = true;
    } else if (a.size() > 1 && a[0] == '-') {
      return false;
    } else {
      o.Files.push_back(a);
    }
  }
  return true;
}

// Counts as JSON ({"command": ..., key: n, ...}) or as a line of text.
void PrintCounts(bool json, const char* command, std::initializer_list<std::pair<const char*, int>> counts,
                 const std::string& line)
{
  // The JSON keys appear in the order the counts are given. The text form prints only the
  // ready-made line.
  if (json) {
    TJsonWriter j;
    j.BeginObject();
    j.Key("command").String(command);
    for (const auto& [key, count] : counts)
      j.Key(key).Int(count);
    j.EndObject();
    std::printf("%s\n", j.Text().c_str());
  } else {
    std::printf("%s\n", line.c_str());
  }
}

// The simpler parser for find-dups and purge. --replace-all is accepted only where replaceAllowed
// is set.
bool ParseOptions(const TArgs& args, TOptions& o, bool replaceAllowed)
{
  for (const std::string& a : args) {
    if (a == "--json")
      o.Json = true;
    else if (replaceAllowed && a == "--replace-all")
      o.ReplaceAll = true;
    else if (a.size() > 1 && a[0] == '-')
      return false;
    else
      o.Files.push_back(a);
  }
  return true;
}

}  // namespace

int FindDupsCommand(const TArgs& args, TTerminalInterface& terminal)
{
  // For example, "find-dups a.sf2" lists pairs, and "find-dups --replace-all a.sf2 b.sf2" switches
  // splits and saves to b.sf2.
  TOptions o;
  // Listing reads one bank; replacing writes a second.
  if (!ParseOptions(args, o, true) || o.Files.size() != (o.ReplaceAll ? 2u : 1u))
    return ExitUsage;
  auto bank = OpenBank(o.Files[0]);
  if (!bank)
    return ExitFailed;
  FindDuplicateSamples(*bank);
  // FindDuplicateSamples leaves its result in SameSamples. Each pair holds two indices into
  // AllSamples, and the list is copied here before any replacing.
  const std::vector<sameA> pairs = SameSamples;
  int switched = 0;
  if (o.ReplaceAll) {
    // For each pair, splits using the second sample are switched to the first. The counts from all
    // pairs are summed.
    for (const sameA& p : pairs)
      switched += ReplaceDuplicateSample(*bank, bank->AllSamples[static_cast<size_t>(p.A)].get(),
                                         bank->AllSamples[static_cast<size_t>(p.B)].get());
    // The save comes before any output, so a failed save returns its code and nothing is printed.
    if (const int code = SaveBankAs(*bank, o.Files[1], false, terminal); code != ExitOk)
      return code;
  }
  // Names are looked up by index in the bank as it stands after replacing and saving.
  auto name = [&](int index) { return bank->AllSamples[static_cast<size_t>(index)]->SName.str(); };
  if (o.Json) {
    TJsonWriter j;
    j.BeginObject();
    j.Key("command").String("find-dups");
    j.Key("pairs").BeginArray();
    for (const sameA& p : pairs) {
      j.BeginObject();
      j.Key("first").Int(p.A);
      j.Key("firstName").String(name(p.A));
      j.Key("second").Int(p.B);
      j.Key("secondName").String(name(p.B));
      j.EndObject();
    }
    j.EndArray();
    if (o.ReplaceAll)
      j.Key("splitsSwitched").Int(switched);
    j.EndObject();
    std::printf("%s\n", j.Text().c_str());
  } else {
    for (const sameA& p : pairs)
      std::printf("%d %s -> %d %s\n", p.A, name(p.A).c_str(), p.B, name(p.B).c_str());
    // The count is of pairs, not of samples.
    std::printf("%zu sample pairs found", pairs.size());
    if (o.ReplaceAll)
      std::printf(", %d splits switched to the first sample of their pair", switched);
    std::printf("\n");
  }
  return ExitOk;
}

int PurgeCommand(const TArgs& args, TTerminalInterface& terminal)
{
  TOptions o;
  if (!ParseOptions(args, o, false) || o.Files.size() != 2)
    return ExitUsage;
  auto bank = OpenBank(o.Files[0]);
  if (!bank)
    return ExitFailed;
  int instruments = 0, samples = 0;
  // Both counts are filled in by reference.
  PurgeUnusedItems(*bank, instruments, samples);
  if (const int code = SaveBankAs(*bank, o.Files[1], false, terminal); code != ExitOk)
    return code;
  char line[96];
  // Singular or plural per count. For example, 1 and 3 give "1 Instrument and 3 Audio Samples were
  // removed."
  std::snprintf(line, sizeof line, "%d Instrument%s and %d Audio Sample%s were removed.", instruments,
                instruments == 1 ? "" : "s", samples, samples == 1 ? "" : "s");
  PrintCounts(o.Json, "purge", {{"instrumentsRemoved", instruments}, {"samplesRemoved", samples}}, line);
  return ExitOk;
}

int PurgeIgensCommand(const TArgs& args, TTerminalInterface& terminal)
{
  TOptions o;
  if (!ParseWith(args, o, {}, {}) || o.Files.size() != 2)
    return ExitUsage;
  auto bank = OpenBank(o.Files[0]);
  if (!bank)
    return ExitFailed;
  // The returned count of freed generators is what gets reported.
  const int freed = MoveCommonValuesToGlobal(*bank, nullptr, -1);
  if (const int code = SaveBankAs(*bank, o.Files[1], false, terminal); code != ExitOk)
    return code;
  PrintCounts(o.Json, "purge-igens", {{"generatorsFreed", freed}}, std::to_string(freed) + " generators freed.");
  return ExitOk;
}

int AutonameCommand(const TArgs& args, TTerminalInterface& terminal)
{
  TOptions o;
  // Three positional arguments: input bank, output bank and the kind of item to name.
  if (!ParseWith(args, o, {}, {"--extended"}) || o.Files.size() != 3)
    return ExitUsage;
  const std::string kind = o.Files[2];
  if (kind != "samples" && kind != "instruments" && kind != "presets")
    return ExitUsage;
  auto bank = OpenBank(o.Files[0]);
  if (!bank)
    return ExitFailed;
  // For presets, --extended is passed inverted. Looking up a flag that was not given inserts
  // false, so the call gets true.
  if (kind == "samples")
    AutoNameSamples(*bank);
  else if (kind == "instruments")
    AutoNameInstruments(*bank);
  else
    AutoNamePresets(*bank, !o.Flags["--extended"]);
  if (const int code = SaveBankAs(*bank, o.Files[1], false, terminal); code != ExitOk)
    return code;
  // The reported number is the whole list length of that kind, not how many names actually
  // changed.
  const size_t n = kind == "samples" ? bank->AllSamples.size()
                   : kind == "instruments" ? bank->AllInsts.size()
                                           : bank->AllPresets.size();
  PrintCounts(o.Json, "autoname", {{"named", static_cast<int>(n)}}, std::to_string(n) + " " + kind + " named");
  return ExitOk;
}

int ChangeBankCommand(const TArgs& args, TTerminalInterface& terminal)
{
  TOptions o;
  if (!ParseWith(args, o, {"--from", "--to", "--conflict"}, {}) || o.Files.size() != 2 || !o.Values.count("--from") ||
      !o.Values.count("--to"))
    return ExitUsage;
  // Both bank numbers must lie between 0 and 128.
  const auto from = ParseInt(o.Values["--from"], 0, 128), to = ParseInt(o.Values["--to"], 0, 128);
  static const std::map<std::string, TBankConflict> conflicts = {
      {"keep", bcDoNotMove}, {"overwrite", bcOverwrite}, {"first-free", bcFirstFree}};
  // Without --conflict, clashing presets stay where they are (bcDoNotMove).
  const std::string conflictName = o.Values.count("--conflict") ? o.Values["--conflict"] : "keep";
  if (!from || !to || !conflicts.count(conflictName))
    return ExitUsage;
  auto bank = OpenBank(o.Files[0]);
  if (!bank)
    return ExitFailed;
  // Clashes are counted before the move, so they describe the target bank as it was.
  const int clashes = BankConflicts(*bank, static_cast<int>(*from), static_cast<int>(*to));
  const int moved = ChangeBankOfPresets(*bank, static_cast<int>(*from), static_cast<int>(*to), conflicts.at(conflictName));
  if (const int code = SaveBankAs(*bank, o.Files[1], false, terminal); code != ExitOk)
    return code;
  PrintCounts(o.Json, "change-bank", {{"conflicts", clashes}, {"presetsMoved", moved}},
              std::to_string(moved) + " presets moved from bank " + std::to_string(*from) + " to bank " +
                  std::to_string(*to) + " (" + std::to_string(clashes) + " already there)");
  return ExitOk;
}

int ChangeParamCommand(const TArgs& args, TTerminalInterface& terminal)
{
  // Exactly one of --value and --erase is required. Equal counts (both 0 or both 1) mean neither
  // or both were given, and either way that is a usage error.
  TOptions o;
  if (!ParseWith(args, o, {"--gen", "--value"}, {"--erase"}) || o.Files.size() != 2 || !o.Values.count("--gen") ||
      o.Values.count("--value") == o.Flags.count("--erase"))
    return ExitUsage;
  const auto gen = ParseInt(o.Values["--gen"], 0, NumGenerators - 1);
  // Only generators listed in ChangeAllGenerators may be set for every instrument.
  if (!gen || std::find(ChangeAllGenerators.begin(), ChangeAllGenerators.end(), *gen) == ChangeAllGenerators.end()) {
    std::fprintf(stderr, "zelto-cli: generator %s cannot be changed for all instruments\n", o.Values["--gen"].c_str());
    return ExitUsage;
  }
  // The value starts at 0, so --erase alone passes this check with amount 0.
  std::optional<long> value = 0L;
  if (o.Values.count("--value"))
    value = ParseInt(o.Values["--value"], -12000, 12000);
  if (!value)
    return ExitUsage;
  int amount = static_cast<int>(*value);
  // The amount is clamped in place into the chosen generator's limits before any instrument is
  // touched.
  GetAmountWithinLimits(static_cast<int>(*gen), amount);
  auto bank = OpenBank(o.Files[0]);
  if (!bank)
    return ExitFailed;
  // The count of changed instruments comes back and is printed.
  const int changed = SetGeneratorForAllInstruments(*bank, static_cast<int>(*gen), amount, o.Flags.count("--erase") > 0);
  if (const int code = SaveBankAs(*bank, o.Files[1], false, terminal); code != ExitOk)
    return code;
  PrintCounts(o.Json, "change-param", {{"instrumentsChanged", changed}}, std::to_string(changed) + " instruments changed");
  return ExitOk;
}

int CheckLinksCommand(const TArgs& args, TTerminalInterface& terminal)
{
  TOptions o;
  if (!ParseWith(args, o, {}, {}) || o.Files.size() != 2)
    return ExitUsage;
  auto bank = OpenBank(o.Files[0]);
  if (!bank)
    return ExitFailed;
  int count = 0;
  std::vector<std::string> unmatched, report;
  // Fills the linked-pair report and the list of samples without a partner. The bank is saved even
  // when nothing was linked.
  FindStereoLinks(*bank, nullptr, count, &unmatched, &report);
  if (const int code = SaveBankAs(*bank, o.Files[1], false, terminal); code != ExitOk)
    return code;
  if (o.Json) {
    TJsonWriter j;
    j.BeginObject();
    j.Key("command").String("check-links");
    j.Key("linked").BeginArray();
    for (const std::string& line : report)
      j.String(line);
    j.EndArray();
    j.Key("unmatched").BeginArray();
    for (const std::string& name : unmatched)
      j.String(name);
    j.EndArray();
    j.EndObject();
    std::printf("%s\n", j.Text().c_str());
  } else {
    for (const std::string& line : report)
      std::printf("linked %s\n", line.c_str());
    for (const std::string& name : unmatched)
      std::printf("no partner: %s\n", name.c_str());
    // The number of links is taken from the report lines, not from count.
    std::printf("%zu links fixed, %zu samples without a partner\n", report.size(), unmatched.size());
  }
  return ExitOk;
}

}  // namespace zelto::cli
