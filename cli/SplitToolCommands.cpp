// autosort, remove-defaults and move-to-global: the splits tools of the editor on every instrument of
// a bank (or one), then the bank saved as another file the way convert saves it.
#include "ArgParsing.h"
#include "Commands.h"
#include "EditOps.h"
#include "JsonWriter.h"
#include "Sf2Riff.h"
#include "SplitTools.h"

#include <cstdio>
#include <optional>

namespace zelto::cli {
namespace {

// One entry per command. Apply returns how many changes it made to one instrument, and the sum of
// these is the reported total.
struct TSplitTool {
  const char* Command;
  const char* CountKey;  // what the JSON report counts
  const char* Counted;   // the same in the summary line
  int (*Apply)(TSf2Riff& bank, RInstData inst);
};

const TSplitTool Tools[] = {
    {"autosort", "instrumentsSorted", "instruments sorted",
     [](TSf2Riff&, RInstData inst) { return AutosortSplits(inst) ? 1 : 0; }},
    {"remove-defaults", "generatorsRemoved", "generators removed",
     [](TSf2Riff&, RInstData inst) { return RemoveDefaultValues(inst); }},
    {"move-to-global", "generatorsFreed", "generators freed",
     [](TSf2Riff& bank, RInstData inst) { return MoveCommonValuesToGlobal(bank, inst, -1); }},
};

struct TOptions {
  std::vector<std::string> Files;
  std::optional<long> Instrument;
  bool Json = false;
};

// --json may appear anywhere, and a repeated --instrument keeps the last value. A lone "-" counts
// as a file name. Exactly two file names are required.
bool ParseOptions(const TArgs& args, TOptions& o)
{
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--json") {
      o.Json = true;
    } else if (a == "--instrument") {
      if (i + 1 == args.size())
        return false;
      o.Instrument = ParseInt(args[++i], 0, 65535);
      if (!o.Instrument)
        return false;
    } else if (a.size() > 1 && a[0] == '-') {
      return false;
    } else {
      o.Files.push_back(a);
    }
  }
  return o.Files.size() == 2;
}

}  // namespace

int SplitToolCommand(const std::string& name, const TArgs& args, TTerminalInterface& terminal)
{
  // An unknown command name leaves tool null, which gives ExitUsage.
  const TSplitTool* tool = nullptr;
  for (const TSplitTool& t : Tools)
    if (name == t.Command)
      tool = &t;
  TOptions o;
  if (!tool || !ParseOptions(args, o))
    return ExitUsage;
  auto bank = OpenBank(o.Files[0]);
  if (!bank)
    return ExitFailed;
  // The index cannot be negative after ParseInt, so only the upper bound and an empty slot are
  // checked.
  if (o.Instrument && (*o.Instrument >= static_cast<long>(bank->AllInsts.size()) || !bank->AllInsts[static_cast<size_t>(*o.Instrument)])) {
    std::fprintf(stderr, "zelto-cli: no instrument %ld in %s\n", *o.Instrument, o.Files[0].c_str());
    return ExitFailed;
  }
  struct TChange {
    size_t Index;
    std::string Name;
    int Count;
  };
  std::vector<TChange> changes;
  int total = 0, visited = 0;
  for (size_t i = 0; i < bank->AllInsts.size(); ++i) {
    RInstData inst = bank->AllInsts[i].get();
    // Empty slots and, with --instrument, every other instrument are skipped without being counted
    // as visited.
    if (!inst || (o.Instrument && static_cast<long>(i) != *o.Instrument))
      continue;
    ++visited;
    const int count = tool->Apply(*bank, inst);
    total += count;
    if (count > 0)
      changes.push_back({i, inst->IName.str(), count});
  }
  // The bank is saved even when nothing changed, and the report is printed only after the save
  // succeeded.
  const int code = SaveBankAs(*bank, o.Files[1], false, terminal);
  if (code != ExitOk)
    return code;
  if (o.Json) {
    TJsonWriter j;
    j.BeginObject();
    j.Key("command").String(tool->Command);
    j.Key("instrumentsVisited").Int(visited);
    j.Key(tool->CountKey).Int(total);
    j.Key("instruments").BeginArray();
    for (const TChange& c : changes) {
      j.BeginObject();
      j.Key("index").Int(static_cast<int64_t>(c.Index));
      j.Key("name").String(c.Name);
      j.Key("count").Int(c.Count);
      j.EndObject();
    }
    j.EndArray();
    j.EndObject();
    std::printf("%s\n", j.Text().c_str());
  } else {
    // Prints, for example, "autosort: 3 instruments sorted, 3 of 10 instruments changed".
    std::printf("%s: %d %s, %zu of %d instruments changed\n", tool->Command, total, tool->Counted, changes.size(),
                visited);
  }
  return ExitOk;
}

}  // namespace zelto::cli
