// Messages and progress on the terminal.
#include "TerminalInterface.h"

#include <cstdio>
#include <unistd.h>

namespace zelto::cli {

void TTerminalInterface::ShowMessage(TMessageKind kind, const std::string& text)
{
  // Every message goes to standard error, prefixed with the name of its kind.
  std::fprintf(stderr, "%s: %s\n", MessageKindName(kind), text.c_str());
}

TModalResult TTerminalInterface::Ask(TMessageKind kind, const std::string& text, unsigned buttons)
{
  ShowMessage(kind, text);
  // Prefix answers are tried before containing answers, and each map is searched in key order. The
  // message is shown before any answer is chosen.
  for (const auto& [prefix, answer] : FAnswers)
    if (text.rfind(prefix, 0) == 0)
      return answer;
  for (const auto& [part, answer] : FContaining)
    if (text.find(part) != std::string::npos)
      return answer;
  // With no preset answer, No is preferred, then Cancel, then OK.
  if (buttons & mbNo)
    return mrNo;
  if (buttons & mbCancel)
    return mrCancel;
  return mrOk;
}

bool TTerminalInterface::ChooseFile(std::string& fileName, const std::string&, const std::string&, const std::string&,
                                    bool, const std::string&, const std::string&)
{
  // Succeeds only when a file name is already present.
  return !fileName.empty();  // the command line named the file already
}

void TTerminalInterface::ProgressBegin(const std::string& caption, int64_t total)
{
  FCaption = caption;
  FTotal = total;
  FLastPercent = -1;
  // The bar is drawn only when standard error is a terminal.
  FBar = ::isatty(STDERR_FILENO) != 0;
}

bool TTerminalInterface::ProgressStep(int64_t done)
{
  // With no bar or a total of zero or less, nothing is drawn. ProgressStep returns true in every
  // case.
  if (!FBar || FTotal <= 0)
    return true;
  const int percent = static_cast<int>(done * 100 / FTotal);
  if (percent == FLastPercent)
    return true;
  FLastPercent = percent;
  const int width = 40;
  const int filled = percent * width / 100;
  // For 25%, 10 '#' come from the 40-character string and 30 spaces of padding complete the bar;
  // "\r" redraws it in place.
  std::fprintf(stderr, "\r%s [%.*s%*s] %3d%%", FCaption.c_str(), filled, "########################################",
               width - filled, "", percent);
  std::fflush(stderr);
  return true;
}

void TTerminalInterface::ProgressEnd()
{
  if (FBar && FLastPercent >= 0)
    std::fputc('\n', stderr);
  // Clearing FBar stops further steps from drawing until the next ProgressBegin.
  FBar = false;
}

bool TTerminalInterface::SampleNameExists(const std::string& name, TfSampleExists& dialog)
{
  static const char* const choices[] = {"replaced", "added with a new name", "skipped", "added as a copy"};
  // A selection outside selReplace..selAddNewCopy falls back to selSkip, and the choice is shown
  // with the name.
  dialog.Selection = FSampleExists >= selReplace && FSampleExists <= selAddNewCopy ? FSampleExists : selSkip;
  dialog.KeepTuning = false;
  dialog.ApplyToAll = false;
  std::fprintf(stderr, "Sample name exists: %s (%s)\n", name.c_str(), choices[dialog.Selection]);
  return true;
}

}  // namespace zelto::cli
