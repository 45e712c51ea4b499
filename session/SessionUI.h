// The dialogs the editor asks for, as request structs: the desktop program answers them with its
// windows, tests with scripted answers. Messages, questions and file prompts are the core's
// TUserInterface, which this extends.
#pragma once

#include "BatchTools.h"
#include "AssignAudio.h"
#include "DuplicateSamples.h"
#include "EditDialogs.h"
#include "SaveDialogs.h"
#include "SamplesAndSplits.h"
#include "SessionTexts.h"
#include "UserInterface.h"

#include <functional>
#include <string>
#include <vector>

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

  // The save workflows' dialogs; without a window they are cancelled.
  virtual bool QuikPackDialog(TQuikPackRequest& /*request*/) { return false; }
  virtual bool SnapshotFilesDialog(TSnapshotFilesRequest& /*request*/) { return false; }
  virtual bool DefinitionsSaveDialog(TDefsSaveRequest& /*request*/) { return false; }
  // A folder browser starting in folder; false when cancelled.
  virtual bool ChooseFolder(std::string& /*folder*/, const std::string& /*title*/) { return false; }
  // A question whose buttons have captions of their own: the position of the one pressed, -1 for
  // Cancel (the last button is Cancel).
  virtual int AskChoice(TMessageKind /*kind*/, const std::string& /*title*/, const std::string& /*text*/,
                        const std::vector<std::string>& /*buttons*/)
  {
    return -1;
  }
  // The stop dialog of work that goes on while the window stays usable: shown without blocking, its
  // text replaced as the work proceeds, hidden at the end. Its "Stop" button calls stop (disabled
  // without one).
  virtual void ShowStopDialog(const std::string& /*caption*/, const std::string& /*text*/,
                              std::function<void()> /*stop*/) {}
  virtual void StopDialogText(const std::string& /*text*/) {}
  virtual void HideStopDialog() {}
  // The sample maintenance dialogs; each stays open until closed, acting through the request.
  virtual void DuplicateSamplesDialog(TDuplicateSamplesRequest& /*request*/) {}
  virtual void SamplesAndSplitsDialog(TSamplesAndSplitsRequest& /*request*/) {}
  // The batch tools' dialogs; each stays open until closed, acting through the request.
  virtual void ChangeBankDialog(TChangeBankRequest& /*request*/) {}
  virtual void ChangeParameterDialog(TChangeParamRequest& /*request*/) {}
  virtual void CheckLinksDialog(TCheckLinksRequest& /*request*/) {}
  // "Audio Samples": modal; the request's Selected holds the choice.
  virtual TAssignAudioResult AssignAudioDialog(TAssignAudioRequest& /*request*/) { return aaCancel; }
};

// The installed editor interface (nullptr while none is): installing one makes it the core's
// user interface too. [UI]
TSessionUI* SessionUI();
void SetSessionUI(TSessionUI* ui);

}  // namespace zelto
