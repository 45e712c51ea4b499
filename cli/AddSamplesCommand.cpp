// add-samples: WAV files become samples of a bank, which is then saved.
#include "Commands.h"
#include "Sf2Riff.h"
#include "WavImport.h"

#include <cstdio>
#include <optional>

namespace zelto::cli {
namespace {

int SelectionOf(const std::string& answer)
{
  if (answer == "replace")
    return selReplace;
  if (answer == "new-name")
    return selAddNew;
  if (answer == "copy")
    return selAddNewCopy;
  if (answer == "skip")
    return selSkip;
  return -1;
}

}  // namespace

int AddSamplesCommand(const TArgs& args, TTerminalInterface& terminal)
{
  std::vector<std::string> files;
  std::optional<int> onDuplicate;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--on-duplicate" || a.starts_with("--on-duplicate=")) {
      const std::string value = a.size() > 14 ? a.substr(15) : (i + 1 < args.size() ? args[++i] : std::string());
      const int selection = SelectionOf(value);
      if (selection < 0)
        return ExitUsage;
      onDuplicate = selection;
    } else if (a.starts_with("-")) {
      return ExitUsage;
    } else {
      files.push_back(a);
    }
  }
  if (files.size() < 3)
    return ExitUsage;
  auto bank = OpenBank(files[0]);
  if (!bank)
    return ExitFailed;

  // Names are checked against the bank only when the user says what to do with duplicates.
  std::optional<TSampleNameTable> names;
  if (onDuplicate) {
    terminal.SetSampleExistsAnswer(*onDuplicate);
    names.emplace(*bank);
  }
  int failed = 0;
  for (size_t i = 2; i < files.size(); ++i) {
    RSampleData sd = nullptr, sd2 = nullptr;
    const int made = AddWavFile(*bank, files[i], sd, "", static_cast<int>(i - 2), sd2);
    if (made > 0)
      std::printf("%s: %s%s%s\n", files[i].c_str(), sd->SName.str().c_str(), sd2 ? ", " : "",
                  sd2 ? sd2->SName.str().c_str() : "");
    else if (made < 0)
      std::printf("%s: skipped\n", files[i].c_str());
    else
      ++failed;
  }
  names.reset();
  const int saved = SaveBankAs(*bank, files[1], false, terminal);
  return saved == ExitOk && failed == 0 ? ExitOk : ExitFailed;
}

}  // namespace zelto::cli
