// The user interface on Qt's standard dialogs: message boxes, questions, file dialogs, progress.
#pragma once

#include "SessionUI.h"

#include <QPointer>
#include <QString>

class QProgressDialog;
class QWidget;

namespace zelto {

class TStopForm;

// The Qt filter of one file type: "SoundFont 2 (*.sf2)" as it stands, a bare name with its masks.
QString FileFilter(const TFileType& type);

class TQtInterface final : public TSessionUI {
public:
  explicit TQtInterface(QWidget* parent = nullptr) : FParent(parent) {}
  ~TQtInterface() override;
  void SetParent(QWidget* parent) { FParent = parent; }

  void ShowMessage(TMessageKind kind, const std::string& text) override;
  TModalResult Ask(TMessageKind kind, const std::string& text, unsigned buttons) override;
  TModalResult AskTitled(TMessageKind kind, const std::string& title, const std::string& text, unsigned buttons) override;
  bool ChooseFiles(std::vector<std::string>& files, const std::vector<TFileType>& types, const std::string& startFolder,
                   const std::string& title) override;
  bool ChooseFile(std::string& fileName, const std::string& displayName, const std::string& mask,
                  const std::string& defaultExt, bool save, const std::string& startFolder,
                  const std::string& title) override;
  bool ChooseFileOfTypes(std::string& fileName, const std::vector<TFileType>& types, const std::string& defaultExt,
                         bool save, const std::string& startFolder, const std::string& title) override;
  void ProgressBegin(const std::string& caption, int64_t total) override;
  bool ProgressStep(int64_t done) override;
  void ProgressEnd() override;
  void ProgressLabel(const std::string& label, int64_t maximum) override;
  void SetBusy(bool busy) override;
  // The sample maintenance dialogs (MaintenanceDialogs.cpp).
  void DuplicateSamplesDialog(TDuplicateSamplesRequest& request) override;
  void SamplesAndSplitsDialog(TSamplesAndSplitsRequest& request) override;
  // The batch tools' dialogs (BatchDialogs.cpp).
  void ChangeBankDialog(TChangeBankRequest& request) override;
  void ChangeParameterDialog(TChangeParamRequest& request) override;
  void CheckLinksDialog(TCheckLinksRequest& request) override;
  TAssignAudioResult AssignAudioDialog(TAssignAudioRequest& request) override;  // AssignAudioDialog.cpp

  bool AskNewFileName(TNewFileRequest& request) override;
  bool EditLongText(TEditTextRequest& request) override;
  bool InputText(TInputRequest& request) override;
  bool RunSetup() override;
  bool NewPresetDialog(TNewPresetRequest& request) override;
  bool NewSplitsDialog(TNewSplitsRequest& request) override;
  bool CopyPresetsDialog(TCopyPresetsRequest& request) override;
  bool SelectInstrumentDialog(TSelectInstrumentRequest& request) override;
  bool ItemNameDialog(TItemNameRequest& request) override;
  bool PresetNameDialog(TPresetNameRequest& request) override;
  bool QuikPackDialog(TQuikPackRequest& request) override;
  bool SnapshotFilesDialog(TSnapshotFilesRequest& request) override;
  bool DefinitionsSaveDialog(TDefsSaveRequest& request) override;
  bool ChooseFolder(std::string& folder, const std::string& title) override;
  int AskChoice(TMessageKind kind, const std::string& title, const std::string& text,
                const std::vector<std::string>& buttons) override;
  void ShowStopDialog(const std::string& caption, const std::string& text, std::function<void()> stop) override;
  void StopDialogText(const std::string& text) override;
  void HideStopDialog() override;
  bool ReplaceSamplesDialog(TReplaceSamplesRequest& request) override;
  void MultiEditDialog(TMultiEditRequest& request) override;

private:
  TModalResult Box(TMessageKind kind, const QString& title, const std::string& text, unsigned buttons);
  QPointer<QWidget> FParent;
  QProgressDialog* FProgress = nullptr;
  QPointer<TStopForm> FStopForm;
  int FBusy = 0;
};

}  // namespace zelto
