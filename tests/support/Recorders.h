// Test doubles for the core's user interface and trace: they record what the core said.
#pragma once

#include "Trace.h"
#include "UserInterface.h"

#include <string>
#include <vector>

namespace zelto::test {

struct TShownMessage {
  TMessageKind Kind;
  std::string Text;
  std::string Title = {};
};

// Installed for its lifetime: records messages, answers questions with a fixed answer, records the trace.
class TRecordingInterface final : public TUserInterface {
public:
  TRecordingInterface()
  {
    FPrevious = SetUserInterface(this);
    FPreviousSink = SetTraceSink([this](const std::string& line) { Trace.push_back(line); });
  }
  ~TRecordingInterface() override
  {
    SetUserInterface(FPrevious);
    SetTraceSink(FPreviousSink);
  }
  TRecordingInterface(const TRecordingInterface&) = delete;
  TRecordingInterface& operator=(const TRecordingInterface&) = delete;

  void ShowMessage(TMessageKind kind, const std::string& text) override { Messages.push_back({kind, text}); }
  TModalResult Ask(TMessageKind kind, const std::string& text, unsigned) override
  {
    Messages.push_back({kind, text});
    return Answer;
  }
  bool ChooseFile(std::string& fileName, const std::string& displayName, const std::string& mask,
                  const std::string&, bool, const std::string&, const std::string&) override
  {
    OfferedTypes.push_back(displayName + "|" + mask);
    if (ChosenFile.empty())
      return false;
    fileName = ChosenFile;
    return true;
  }
  void ProgressBegin(const std::string&, int64_t) override {}
  bool ProgressStep(int64_t) override { return true; }
  void ProgressEnd() override {}
  void ShowTitledMessage(TMessageKind kind, const std::string& title, const std::string& text) override
  {
    Messages.push_back({kind, text, title});
  }
  // Records the name asked about and answers with SampleExistsAnswer (or Abort).
  bool SampleNameExists(const std::string& name, TfSampleExists& dialog) override
  {
    SampleNamesAsked.push_back(name);
    dialog = SampleExistsAnswer;
    return !SampleExistsAbort;
  }

  bool TraceContains(const std::string& part) const
  {
    for (const std::string& line : Trace)
      if (line.find(part) != std::string::npos)
        return true;
    return false;
  }

  std::vector<TShownMessage> Messages;
  std::vector<std::string> Trace;
  std::vector<std::string> OfferedTypes;
  std::string ChosenFile;
  TModalResult Answer = mrNo;
  std::vector<std::string> SampleNamesAsked;
  TfSampleExists SampleExistsAnswer{selSkip, false, false};
  bool SampleExistsAbort = false;

private:
  TUserInterface* FPrevious = nullptr;
  TTraceSink FPreviousSink;
};

}  // namespace zelto::test
