// The dialogs the editor asks for, as request structs: the desktop program answers them with its
// windows, tests with scripted answers. Messages, questions and file prompts are the core's
// TUserInterface, which this extends.
#pragma once

#include "AssignAudio.h"
#include "DuplicateSamples.h"
#include "EditDialogs.h"
#include "SamplesAndSplits.h"
#include "SessionTexts.h"
#include "UserInterface.h"

#include <string>

namespace zelto {

// "New file name": the name typed (valid for a file name).
struct TNewFileRequest {
  std::string Name = texts::NewFileDefault;
};

// "Edit text" on one INFO string; SuggestedFile is what "Save to file" offers.
struct TEditTextRequest {
  std::string Text;
  std::string SuggestedFile;
};

// A one-line input box.
struct TInputRequest {
  std::string Title;
  std::string Prompt;
  std::string Text;
};

class TSessionUI : public TUserInterface {
public:
  // Each returns true when the user accepted, with the request's fields filled in. [UI]
  virtual bool AskNewFileName(TNewFileRequest& request) = 0;
  virtual bool EditLongText(TEditTextRequest& request) = 0;
  virtual bool InputText(TInputRequest& /*request*/) { return false; }
  // The modal Setup dialog; true when the user pressed OK (the dialog has written the settings).
  virtual bool RunSetup() = 0;
  // The editing commands' dialogs; without a window they are cancelled.
  virtual bool NewPresetDialog(TNewPresetRequest& /*request*/) { return false; }
  virtual bool NewSplitsDialog(TNewSplitsRequest& /*request*/) { return false; }
  virtual bool CopyPresetsDialog(TCopyPresetsRequest& /*request*/) { return false; }
  virtual bool SelectInstrumentDialog(TSelectInstrumentRequest& /*request*/) { return false; }
  virtual bool ItemNameDialog(TItemNameRequest& /*request*/) { return false; }
  virtual bool PresetNameDialog(TPresetNameRequest& /*request*/) { return false; }
  virtual bool ReplaceSamplesDialog(TReplaceSamplesRequest& /*request*/) { return false; }
  // Shows the multi-edit dialog until it is closed; Apply may run any number of times meanwhile.
  virtual void MultiEditDialog(TMultiEditRequest& /*request*/) {}
  // The sample maintenance dialogs; each stays open until closed, acting through the request.
  virtual void DuplicateSamplesDialog(TDuplicateSamplesRequest& /*request*/) {}
  virtual void SamplesAndSplitsDialog(TSamplesAndSplitsRequest& /*request*/) {}
  // "Audio Samples": modal; the request's Selected holds the choice.
  virtual TAssignAudioResult AssignAudioDialog(TAssignAudioRequest& /*request*/) { return aaCancel; }
};

// The installed editor interface (nullptr while none is): installing one makes it the core's
// user interface too. [UI]
TSessionUI* SessionUI();
void SetSessionUI(TSessionUI* ui);

}  // namespace zelto
