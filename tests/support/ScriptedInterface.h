// A user interface for the editor's tests: records every message and question with its exact text
// and answers dialogs from scripted queues, so every dialog path runs without a window.
#pragma once

#include "SessionUI.h"
#include "Trace.h"

#include <deque>
#include <functional>
#include <typeinfo>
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
  bool ProgressStep(int64_t done) override
  {
    ProgressSteps.push_back(done);
    return CancelProgressAt < 0 || done < CancelProgressAt;
  }
  void ProgressEnd() override {}
  void ProgressLabel(const std::string& label, int64_t) override { ProgressLabels.push_back(label); }

  bool AskNewFileName(TNewFileRequest& request) override { return Take(NewNames, request.Name); }
  bool EditLongText(TEditTextRequest& request) override { return Take(EditedTexts, request.Text); }
  bool InputText(TInputRequest& request) override { return Take(Inputs, request.Text); }
  bool RunSetup() override { return SetupAccepted; }
  bool NewPresetDialog(TNewPresetRequest& r) override { return Answer(NewPreset, r); }
  bool NewSplitsDialog(TNewSplitsRequest& r) override { return Answer(NewSplits, r); }
  bool CopyPresetsDialog(TCopyPresetsRequest& r) override { return Answer(CopyPresets, r); }
  bool SelectInstrumentDialog(TSelectInstrumentRequest& r) override { return Answer(SelectInstrument, r); }
  bool ItemNameDialog(TItemNameRequest& r) override { return Answer(ItemName, r); }
  bool PresetNameDialog(TPresetNameRequest& r) override { return Answer(PresetName, r); }
  bool ReplaceSamplesDialog(TReplaceSamplesRequest& r) override { return Answer(ReplaceSamples, r); }
  void MultiEditDialog(TMultiEditRequest& r) override { Answer(MultiEdit, r); }
  bool QuikPackDialog(TQuikPackRequest& r) override { return Answer(QuikPack, r); }
  bool SnapshotFilesDialog(TSnapshotFilesRequest& r) override { return Answer(SnapshotFiles, r); }
  bool DefinitionsSaveDialog(TDefsSaveRequest& r) override { return Answer(DefinitionsSave, r); }
  bool ChooseFolder(std::string& folder, const std::string& title) override
  {
    FileDialogs.push_back(title + " (folder)");
    return Take(Folders, folder);
  }
  int AskChoice(TMessageKind kind, const std::string& title, const std::string& text,
                const std::vector<std::string>& buttons) override
  {
    std::string list;
    for (const std::string& b : buttons)
      list += "[" + b + "]";
    Shown.push_back({kind, title + "\n" + text + "\n" + list, 0});
    if (Choices.empty())
      return -1;
    const int answer = Choices.front();
    Choices.pop_front();
    return answer;
  }
  void ShowStopDialog(const std::string& caption, const std::string& text, std::function<void()> stop) override
  {
    StopDialog = {caption, text};
    StopDialogShown = true;
    StopButton = std::move(stop);
  }
  void StopDialogText(const std::string& text) override
  {
    if (!StopDialog.empty())
      StopDialog.back() = text;
  }
  void HideStopDialog() override
  {
    StopDialogShown = false;
    StopButton = {};
  }
  void DuplicateSamplesDialog(TDuplicateSamplesRequest& r) override { Answer(DuplicateSamples, r); }
  void SamplesAndSplitsDialog(TSamplesAndSplitsRequest& r) override { Answer(SamplesAndSplits, r); }
  void ChangeBankDialog(TChangeBankRequest& r) override { Answer(ChangeBank, r); }
  void ChangeParameterDialog(TChangeParamRequest& r) override { Answer(ChangeParameter, r); }
  void CheckLinksDialog(TCheckLinksRequest& r) override { Answer(CheckLinks, r); }
  TAssignAudioResult AssignAudioDialog(TAssignAudioRequest& r) override
  {
    Dialogs.push_back(typeid(TAssignAudioRequest).name());
    return AssignAudio ? AssignAudio(r) : aaCancel;
  }
  bool ChooseFiles(std::vector<std::string>& files, const std::vector<TFileType>&, const std::string&,
                   const std::string& title) override
  {
    FileDialogs.push_back(title + " (open several)");
    if (FileLists.empty())
      return false;
    files = FileLists.front();
    FileLists.pop_front();
    return !files.empty();
  }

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
  // The editing dialogs: each fills in the request and answers OK (true) or Cancel; unset: Cancel.
  std::function<bool(TNewPresetRequest&)> NewPreset;
  std::function<bool(TNewSplitsRequest&)> NewSplits;
  std::function<bool(TCopyPresetsRequest&)> CopyPresets;
  std::function<bool(TSelectInstrumentRequest&)> SelectInstrument;
  std::function<bool(TItemNameRequest&)> ItemName;
  std::function<bool(TPresetNameRequest&)> PresetName;
  std::function<bool(TReplaceSamplesRequest&)> ReplaceSamples;
  std::function<bool(TMultiEditRequest&)> MultiEdit;  // presses buttons of the open dialog; the answer is ignored
  std::function<bool(TQuikPackRequest&)> QuikPack;
  std::function<bool(TSnapshotFilesRequest&)> SnapshotFiles;
  std::function<bool(TDefsSaveRequest&)> DefinitionsSave;
  std::deque<std::optional<std::string>> Folders;  // what ChooseFolder answers
  std::deque<int> Choices;                         // what AskChoice answers (-1: Cancel)
  std::vector<std::string> StopDialog;             // the stop dialog's caption and text
  bool StopDialogShown = false;
  std::function<void()> StopButton;
  std::function<bool(TDuplicateSamplesRequest&)> DuplicateSamples;  // the same
  std::function<bool(TSamplesAndSplitsRequest&)> SamplesAndSplits;  // the same
  std::function<bool(TChangeBankRequest&)> ChangeBank;              // the same
  std::function<bool(TChangeParamRequest&)> ChangeParameter;        // the same
  std::function<bool(TCheckLinksRequest&)> CheckLinks;              // the same
  std::function<TAssignAudioResult(TAssignAudioRequest&)> AssignAudio;  // unset: Cancel
  std::deque<std::vector<std::string>> FileLists;  // what ChooseFiles answers
  int64_t CancelProgressAt = -1;  // progress is cancelled at the first step this far or further
  std::vector<int64_t> ProgressSteps;
  std::vector<std::string> ProgressLabels;
  std::vector<TShown> Shown;
  std::vector<std::string> Unanswered;
  std::vector<std::string> FileDialogs;
  std::vector<std::string> FileTypes;
  std::vector<std::string> Dialogs;  // the editing dialogs shown, by request type  // "name|mask" per dialog, several joined by ";;"
  std::vector<std::string> Trace;

private:
  template <typename TRequest>
  bool Answer(const std::function<bool(TRequest&)>& dialog, TRequest& request)
  {
    Dialogs.push_back(typeid(TRequest).name());
    return dialog && dialog(request);
  }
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
