// A user interface for the editor's tests: records every message and question with its exact text
// and answers dialogs from scripted queues, so every dialog path runs without a window.
#pragma once

#include "SessionUI.h"
#include "Trace.h"

#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace zelto::test {

struct TShown {
  TMessageKind Kind;
  std::string Text;
  unsigned Buttons = 0;  // 0 for a message box
};

class TScriptedInterface final : public TSessionUI {
public:
  TScriptedInterface()
  {
    SetSessionUI(this);
    // Trace lines may come from any thread.
    FPreviousSink = SetTraceSink([this](const std::string& line) {
      std::lock_guard lock(FTraceLock);
      Trace.push_back(line);
    });
  }
  ~TScriptedInterface() override
  {
    SetSessionUI(nullptr);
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
  bool ChooseFile(std::string& fileName, const std::string& displayName, const std::string& mask, const std::string&,
                  bool save,
                  const std::string&, const std::string& title) override
  {
    FileDialogs.push_back(title + (save ? " (save)" : " (open)"));
    FileTypes.push_back(displayName + "|" + mask);
    return Take(Files, fileName);
  }
  bool ChooseFileOfTypes(std::string& fileName, const std::vector<TFileType>& types, const std::string&, bool save,
                         const std::string&, const std::string& title) override
  {
    FileDialogs.push_back(title + (save ? " (save)" : " (open)"));
    std::string list;
    for (const TFileType& t : types)
      list += (list.empty() ? "" : ";;") + t.DisplayName + "|" + t.Mask;
    FileTypes.push_back(list);
    return Take(Files, fileName);
  }
  void ProgressBegin(const std::string&, int64_t) override {}
  bool ProgressStep(int64_t) override { return true; }
  void ProgressEnd() override {}

  bool AskNewFileName(TNewFileRequest& request) override { return Take(NewNames, request.Name); }
  bool EditLongText(TEditTextRequest& request) override { return Take(EditedTexts, request.Text); }
  bool InputText(TInputRequest& request) override { return Take(Inputs, request.Text); }
  bool RunSetup() override { return SetupAccepted; }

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
    std::lock_guard lock(FTraceLock);
    for (const std::string& line : Trace)
      if (line.find(part) != std::string::npos)
        return true;
    return false;
  }

  std::deque<TModalResult> Answers;
  std::deque<std::optional<std::string>> Files;        // nullopt: the user cancels
  std::deque<std::optional<std::string>> NewNames;
  std::deque<std::optional<std::string>> EditedTexts;
  std::deque<std::optional<std::string>> Inputs;
  bool SetupAccepted = false;
  std::vector<TShown> Shown;
  std::vector<std::string> Unanswered;
  std::vector<std::string> FileDialogs;
  std::vector<std::string> FileTypes;  // "name|mask" per dialog, several joined by ";;"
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
  mutable std::mutex FTraceLock;
};

}  // namespace zelto::test
