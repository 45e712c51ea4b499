// find-dups and purge: the duplicate-samples tool (listing the pairs, or switching every split to the
// first sample of its pair) and the purge of unused instruments and samples, on a whole bank.
#include "ArgParsing.h"
#include "Commands.h"
#include "EditOps.h"
#include "JsonWriter.h"
#include "Sf2Riff.h"

#include <cstdio>

namespace zelto::cli {
namespace {

struct TOptions {
  std::vector<std::string> Files;
  bool Json = false;
  bool ReplaceAll = false;
};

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
  TOptions o;
  // Listing reads one bank; replacing writes a second.
  if (!ParseOptions(args, o, true) || o.Files.size() != (o.ReplaceAll ? 2u : 1u))
    return ExitUsage;
  auto bank = OpenBank(o.Files[0]);
  if (!bank)
    return ExitFailed;
  FindDuplicateSamples(*bank);
  const std::vector<sameA> pairs = SameSamples;
  int switched = 0;
  if (o.ReplaceAll) {
    for (const sameA& p : pairs)
      switched += ReplaceDuplicateSample(*bank, bank->AllSamples[static_cast<size_t>(p.A)].get(),
                                         bank->AllSamples[static_cast<size_t>(p.B)].get());
    if (const int code = SaveBankAs(*bank, o.Files[1], false, terminal); code != ExitOk)
      return code;
  }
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
  PurgeUnusedItems(*bank, instruments, samples);
  if (const int code = SaveBankAs(*bank, o.Files[1], false, terminal); code != ExitOk)
    return code;
  if (o.Json) {
    TJsonWriter j;
    j.BeginObject();
    j.Key("command").String("purge");
    j.Key("instrumentsRemoved").Int(instruments);
    j.Key("samplesRemoved").Int(samples);
    j.EndObject();
    std::printf("%s\n", j.Text().c_str());
  } else {
    std::printf("%d Instrument%s and %d Audio Sample%s were removed.\n", instruments, instruments == 1 ? "" : "s",
                samples, samples == 1 ? "" : "s");
  }
  return ExitOk;
}

}  // namespace zelto::cli
