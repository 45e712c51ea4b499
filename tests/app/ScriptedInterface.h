// A user interface for the GUI tests: records every message and question with its exact text and
// answers dialogs from scripted queues, so every dialog path runs offscreen without a window.
#pragma once

#include "AppInterface.h"
#include "Trace.h"

#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace zelto::test {

struct TShown {
  TMessageKind Kind;
  std::string Text;
  unsigned Buttons = 0;  // 0 for a message box
};

class TScriptedInterface final : public TAppInterface {
public:
  TScriptedInterface()
  {
    SetAppInterface(this);
    FPreviousSink = SetTraceSink([this](const std::string& line) { Trace.push_back(line); });
  }
  ~TScriptedInterface() override
  {
    SetAppInterface(nullptr);
    SetTraceSink(FPreviousSink);
  }
  TScriptedInterface(const TScriptedInterface&) = delete;
  TScriptedInterface& operator=(const TScriptedInterface&) = delete;

  void ShowMessage(TMessageKind kind, const std::string& text) override { Shown.push_back({kind, text, 0}); }
  TModalResult Ask(TMessageKind kind, const std::string& text, unsigned buttons) override
  {
    Shown.push_back({kind, text, buttons});
    if (Answers.empty()) {
      Unanswered.push_back(text);
      return (buttons & mbCancel) ? mrCancel : mrNo;
    }
    const TModalResult answer = Answers.front();
    Answers.pop_front();
    return answer;
  }
  bool ChooseFile(std::string& fileName, const std::string&, const std::string&, const std::string&, bool save,
                  const std::string&, const std::string& title) override
  {
    FileDialogs.push_back(title + (save ? " (save)" : " (open)"));
    return Take(Files, fileName);
  }
  void ProgressBegin(const std::string&, int64_t) override {}
  bool ProgressStep(int64_t) override { return true; }
  void ProgressEnd() override {}

  bool AskNewFileName(std::string& name) override { return Take(NewNames, name); }
  bool EditLongText(std::string& text, const std::string&) override { return Take(EditedTexts, text); }
  bool RunSetup() override { return false; }

  // The texts shown or asked, in order.
  std::vector<std::string> Texts() const
  {
    std::vector<std::string> t;
    for (const TShown& s : Shown)
      t.push_back(s.Text);
    return t;
  }
  bool Traced(const std::string& part) const
  {
    for (const std::string& line : Trace)
      if (line.find(part) != std::string::npos)
        return true;
    return false;
  }

  std::deque<TModalResult> Answers;
  std::deque<std::optional<std::string>> Files;        // nullopt: the user cancels
  std::deque<std::optional<std::string>> NewNames;
  std::deque<std::optional<std::string>> EditedTexts;
  std::vector<TShown> Shown;
  std::vector<std::string> Unanswered;
  std::vector<std::string> FileDialogs;
  std::vector<std::string> Trace;

private:
  static bool Take(std::deque<std::optional<std::string>>& queue, std::string& value)
  {
    if (queue.empty() || !queue.front()) {
      if (!queue.empty())
        queue.pop_front();
      return false;
    }
    value = *queue.front();
    queue.pop_front();
    return true;
  }
  TTraceSink FPreviousSink;
};

}  // namespace zelto::test
