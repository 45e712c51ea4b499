// The user interface of the command-line tool: messages on standard error, answers from options.
#pragma once

#include "UserInterface.h"

#include <map>

namespace zelto::cli {

class TTerminalInterface final : public TUserInterface {
public:
  // Answers for questions, by message text prefix; questions without one get their first offered
  // answer of No, Cancel or OK, so that nothing is ever overwritten or replaced without being asked for.
  void SetAnswer(const std::string& textPrefix, TModalResult answer) { FAnswers[textPrefix] = answer; }
  // The same for questions that hold the text anywhere (questions that begin with a name).
  void SetAnswerContaining(const std::string& text, TModalResult answer) { FContaining[text] = answer; }
  // The answer to "Sample name exists" (selReplace, selAddNew, selSkip or selAddNewCopy), for every
  // name of the run.
  void SetSampleExistsAnswer(int selection) { FSampleExists = selection; }

  void ShowMessage(TMessageKind kind, const std::string& text) override;
  TModalResult Ask(TMessageKind kind, const std::string& text, unsigned buttons) override;
  bool ChooseFile(std::string& fileName, const std::string& displayName, const std::string& mask,
                  const std::string& defaultExt, bool save, const std::string& startFolder,
                  const std::string& title) override;
  void ProgressBegin(const std::string& caption, int64_t total) override;
  bool ProgressStep(int64_t done) override;
  void ProgressEnd() override;
  bool SampleNameExists(const std::string& name, TfSampleExists& dialog) override;

private:
  std::map<std::string, TModalResult> FAnswers;
  std::map<std::string, TModalResult> FContaining;
  std::string FCaption;
  int64_t FTotal = 0;
  int FLastPercent = -1;
  bool FBar = false;
  int FSampleExists = selSkip;
};

}  // namespace zelto::cli
