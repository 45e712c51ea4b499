// The user interface on Qt's standard dialogs: message boxes, questions, file dialogs, progress.
#pragma once

#include "AppInterface.h"

#include <QPointer>

class QProgressDialog;
class QWidget;

namespace zelto {

class TQtInterface final : public TAppInterface {
public:
  explicit TQtInterface(QWidget* parent = nullptr) : FParent(parent) {}
  ~TQtInterface() override;
  void SetParent(QWidget* parent) { FParent = parent; }

  void ShowMessage(TMessageKind kind, const std::string& text) override;
  TModalResult Ask(TMessageKind kind, const std::string& text, unsigned buttons) override;
  bool ChooseFile(std::string& fileName, const std::string& displayName, const std::string& mask,
                  const std::string& defaultExt, bool save, const std::string& startFolder,
                  const std::string& title) override;
  void ProgressBegin(const std::string& caption, int64_t total) override;
  bool ProgressStep(int64_t done) override;
  void ProgressEnd() override;
  void ProgressLabel(const std::string& label, int64_t maximum) override;
  void SetBusy(bool busy) override;

  bool AskNewFileName(std::string& name) override;
  bool EditLongText(std::string& text, const std::string& suggestedFile) override;
  bool RunSetup() override;

private:
  QPointer<QWidget> FParent;
  QProgressDialog* FProgress = nullptr;
  int FBusy = 0;
};

}  // namespace zelto
