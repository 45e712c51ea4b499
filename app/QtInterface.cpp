// Qt dialogs for the core's messages, questions, file choices and progress.
#include "QtInterface.h"

#include "ItemDialogs.h"
#include "EditMultiDialog.h"
#include "EditTextDialog.h"
#include "InfoText.h"
#include "NewFileDialog.h"
#include "SaveForms.h"
#include "ReplaceSamplesForm.h"
#include "SetupDialog.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHash>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>

#include <utility>

namespace zelto {
namespace {

QMessageBox::Icon IconOf(TMessageKind kind)
{
  switch (kind) {
  case mkError: return QMessageBox::Critical;
  case mkInformation: return QMessageBox::Information;
  case mkConfirmation: return QMessageBox::Question;
  case mkWarning: return QMessageBox::Warning;
  }
  return QMessageBox::NoIcon;
}

QString TitleOf(TMessageKind kind)
{
  return QString::fromLatin1(MessageKindName(kind));
}

}  // namespace

QString FileFilter(const TFileType& type)
{
  // "SoundFont 2 (*.sf2)" shows its mask already; a bare name gets it added.
  QString masks = QString::fromStdString(type.Mask);
  masks.replace(';', ' ');
  const QString name = QString::fromStdString(type.DisplayName);
  return name.contains('(') ? name : name + " (" + masks + ")";
}

namespace {

}  // namespace

TQtInterface::~TQtInterface()
{
  delete FProgress;
  delete FStopForm;
}

void TQtInterface::ShowMessage(TMessageKind kind, const std::string& text)
{
  QMessageBox box(IconOf(kind), TitleOf(kind), FromInfo(text), QMessageBox::Ok, FParent);
  box.exec();
}

TModalResult TQtInterface::Ask(TMessageKind kind, const std::string& text, unsigned buttons)
{
  return Box(kind, TitleOf(kind), text, buttons);
}

TModalResult TQtInterface::AskTitled(TMessageKind kind, const std::string& title, const std::string& text,
                                     unsigned buttons)
{
  return Box(kind, FromInfo(title), text, buttons);
}

TModalResult TQtInterface::Box(TMessageKind kind, const QString& title, const std::string& text, unsigned buttons)
{
  QMessageBox box(IconOf(kind), title, FromInfo(text), QMessageBox::NoButton, FParent);
  const std::pair<TMsgButton, std::pair<QMessageBox::StandardButton, TModalResult>> map[] = {
      {mbYes, {QMessageBox::Yes, mrYes}},           {mbYesToAll, {QMessageBox::YesToAll, mrYesToAll}},
      {mbNo, {QMessageBox::No, mrNo}},              {mbNoToAll, {QMessageBox::NoToAll, mrNoToAll}},
      {mbOK, {QMessageBox::Ok, mrOk}},              {mbAll, {QMessageBox::YesAll, mrAll}},
      {mbCancel, {QMessageBox::Cancel, mrCancel}}, {mbIgnore, {QMessageBox::Ignore, mrIgnore}}};
  for (const auto& [bit, pair] : map)
    if (buttons & bit)
      box.addButton(pair.first);
  if (buttons & mbYes)
    box.setDefaultButton(QMessageBox::Yes);
  const int chosen = box.exec();
  for (const auto& [bit, pair] : map)
    if ((buttons & bit) && chosen == pair.first)
      return pair.second;
  return (buttons & mbCancel) ? mrCancel : (buttons & mbNo) ? mrNo : (buttons & mbIgnore) ? mrIgnore : mrNone;
}

namespace {

// The folder each kind of file dialog (by its title) was last left in, for a dialog that is given
// none: the next one of that kind opens there.
QHash<QString, QString>& LastFolders()
{
  static QHash<QString, QString> folders;
  return folders;
}

// Qt's own dialog where no desktop could show a native one (offscreen tests, bare X servers).
void PrepareDialog(QFileDialog& dialog)
{
  const QString platform = QGuiApplication::platformName();
  if (platform == "offscreen" || platform == "minimal")
    dialog.setOption(QFileDialog::DontUseNativeDialog);
}

}  // namespace

bool TQtInterface::ChooseFiles(std::vector<std::string>& files, const std::vector<TFileType>& types,
                               const std::string& startFolder, const std::string& title)
{
  QStringList filters;
  for (const TFileType& type : types)
    filters << FileFilter(type);
  filters << "All files (*)";
  const QString caption = QString::fromStdString(title);
  QString folder = QString::fromStdString(startFolder);
  if (folder.isEmpty())
    folder = LastFolders().value(caption);
  QFileDialog dialog(FParent, caption, folder);
  PrepareDialog(dialog);
  dialog.setNameFilters(filters);
  dialog.setFileMode(QFileDialog::ExistingFiles);
  if (dialog.exec() != QDialog::Accepted)
    return false;
  LastFolders().insert(caption, dialog.directory().absolutePath());
  files.clear();
  for (const QString& f : dialog.selectedFiles())
    files.push_back(f.toStdString());
  return !files.empty();
}

bool TQtInterface::ChooseFile(std::string& fileName, const std::string& displayName, const std::string& mask,
                              const std::string& defaultExt, bool save, const std::string& startFolder,
                              const std::string& title)
{
  return ChooseFileOfTypes(fileName, {{displayName, mask}}, defaultExt, save, startFolder, title);
}

bool TQtInterface::ChooseFileOfTypes(std::string& fileName, const std::vector<TFileType>& types,
                                     const std::string& defaultExt, bool save, const std::string& startFolder,
                                     const std::string& title)
{
  QStringList filters;
  for (const TFileType& type : types)
    filters << FileFilter(type);
  filters << "All files (*)";
  const QString caption = QString::fromStdString(title);
  QString start = QString::fromStdString(fileName);
  QString folder = QString::fromStdString(startFolder);
  if (folder.isEmpty())
    folder = LastFolders().value(caption);
  if (!folder.isEmpty() && start.isEmpty())
    start = folder;
  else if (!folder.isEmpty() && QFileInfo(start).path() == ".")
    start = folder + "/" + start;
  QFileDialog dialog(FParent, caption, start);
  PrepareDialog(dialog);
  dialog.setNameFilters(filters);
  dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  if (!defaultExt.empty())
    dialog.setDefaultSuffix(QString::fromStdString(defaultExt).remove(0, defaultExt[0] == '.' ? 1 : 0));
  if (!start.isEmpty() && !QFileInfo(start).isDir())
    dialog.selectFile(start);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
    return false;
  fileName = dialog.selectedFiles().first().toStdString();
  LastFolders().insert(caption, QFileInfo(dialog.selectedFiles().first()).absolutePath());
  return true;
}

void TQtInterface::ProgressBegin(const std::string& caption, int64_t total)
{
  delete FProgress;
  FProgress = new QProgressDialog(QString::fromStdString(caption), QStringLiteral("Abort"), 0,
                                  static_cast<int>(total > 0 ? total : 100), FParent);
  FProgress->setWindowTitle(QString::fromStdString(caption));
  FProgress->setWindowModality(Qt::WindowModal);
  FProgress->setMinimumDuration(300);
}

bool TQtInterface::ProgressStep(int64_t done)
{
  if (!FProgress)
    return true;
  FProgress->setValue(static_cast<int>(done));
  QApplication::processEvents();
  return !FProgress->wasCanceled();
}

void TQtInterface::ProgressLabel(const std::string& label, int64_t maximum)
{
  if (!FProgress)
    return;
  FProgress->setLabelText(QString::fromStdString(label));
  if (maximum > 0)
    FProgress->setMaximum(static_cast<int>(maximum));
}

void TQtInterface::ProgressEnd()
{
  delete FProgress;
  FProgress = nullptr;
}

void TQtInterface::SetBusy(bool busy)
{
  if (busy) {
    if (FBusy++ == 0)
      QApplication::setOverrideCursor(Qt::WaitCursor);
  } else if (FBusy > 0 && --FBusy == 0) {
    QApplication::restoreOverrideCursor();
  }
}

bool TQtInterface::AskNewFileName(TNewFileRequest& request)
{
  TNewFileDialog dialog(FParent);
  dialog.SetName(QString::fromStdString(request.Name));
  if (dialog.exec() != QDialog::Accepted)
    return false;
  request.Name = dialog.Name().toStdString();
  return true;
}

bool TQtInterface::EditLongText(TEditTextRequest& request)
{
  TfEditText dialog(FParent);
  dialog.SetText(FromInfo(request.Text), QString::fromStdString(request.SuggestedFile));
  if (dialog.exec() != QDialog::Accepted)
    return false;
  request.Text = ToInfo(dialog.Text(), request.Text);
  return true;
}

bool TQtInterface::InputText(TInputRequest& request)
{
  bool ok = false;
  const QString text = QInputDialog::getText(FParent, QString::fromStdString(request.Title),
                                             QString::fromStdString(request.Prompt), QLineEdit::Normal,
                                             FromInfo(request.Text), &ok);
  if (!ok)
    return false;
  request.Text = ToInfo(text, request.Text);
  return true;
}

bool TQtInterface::RunSetup()
{
  TSetupForm1 dialog(FParent);
  return dialog.exec() == QDialog::Accepted;
}

bool TQtInterface::NewPresetDialog(TNewPresetRequest& request)
{
  TNewPresetForm dialog(request, FParent);
  return dialog.exec() == QDialog::Accepted && dialog.Fill(request);
}

bool TQtInterface::NewSplitsDialog(TNewSplitsRequest& request)
{
  TNewSplitsForm dialog(request, FParent);
  return dialog.exec() == QDialog::Accepted && dialog.Fill(request);
}

bool TQtInterface::CopyPresetsDialog(TCopyPresetsRequest& request)
{
  TCopyPresetsForm dialog(request, FParent);
  return dialog.exec() == QDialog::Accepted && dialog.Fill(request);
}

bool TQtInterface::SelectInstrumentDialog(TSelectInstrumentRequest& request)
{
  TFormSelectInstr dialog(request, FParent);
  return dialog.exec() == QDialog::Accepted && dialog.Fill(request);
}

bool TQtInterface::ItemNameDialog(TItemNameRequest& request)
{
  TEditSNameForm dialog(request, FParent);
  return dialog.exec() == QDialog::Accepted && dialog.Fill(request);
}

bool TQtInterface::PresetNameDialog(TPresetNameRequest& request)
{
  TEditNameForm dialog(request, FParent);
  return dialog.exec() == QDialog::Accepted && dialog.Fill(request);
}

bool TQtInterface::ReplaceSamplesDialog(TReplaceSamplesRequest& request)
{
  TFormReplaceSamples dialog(request, FParent);
  if (dialog.exec() != QDialog::Accepted)
    return false;
  dialog.Fill(request);
  return true;
}

void TQtInterface::MultiEditDialog(TMultiEditRequest& request)
{
  TfEditMulti dialog(request, FParent);
  dialog.exec();
}

bool TQtInterface::QuikPackDialog(TQuikPackRequest& request)
{
  TFixSamplesForm dialog(request, FParent);
  if (dialog.exec() != QDialog::Accepted)
    return false;
  dialog.Fill(request);
  return true;
}

bool TQtInterface::SnapshotFilesDialog(TSnapshotFilesRequest& request)
{
  TfSnapshotFiles dialog(request, FParent);
  return dialog.exec() == QDialog::Accepted && request.Choice.CanRead();
}

bool TQtInterface::DefinitionsSaveDialog(TDefsSaveRequest& request)
{
  return RunDefinitionsSaveDialog(request, FParent);
}

bool TQtInterface::ChooseFolder(std::string& folder, const std::string& title)
{
  QFileDialog dialog(FParent, QString::fromStdString(title), QString::fromStdString(folder));
  PrepareDialog(dialog);
  dialog.setFileMode(QFileDialog::Directory);
  dialog.setOption(QFileDialog::ShowDirsOnly);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
    return false;
  folder = dialog.selectedFiles().first().toStdString();
  return true;
}

int TQtInterface::AskChoice(TMessageKind kind, const std::string& title, const std::string& text,
                            const std::vector<std::string>& buttons)
{
  QMessageBox box(IconOf(kind), FromInfo(title), FromInfo(text), QMessageBox::NoButton, FParent);
  std::vector<QPushButton*> pushed;
  for (size_t i = 0; i < buttons.size(); ++i)
    pushed.push_back(box.addButton(QString::fromStdString(buttons[i]), i + 1 == buttons.size()
                                                                            ? QMessageBox::RejectRole
                                                                            : QMessageBox::AcceptRole));
  box.exec();
  for (size_t i = 0; i + 1 < pushed.size(); ++i)
    if (box.clickedButton() == pushed[i])
      return static_cast<int>(i);
  return -1;
}

void TQtInterface::ShowStopDialog(const std::string& caption, const std::string& text, std::function<void()> stop)
{
  if (!FStopForm)
    FStopForm = new TStopForm(FParent);
  FStopForm->Start(QString::fromStdString(caption), QString::fromStdString(text), std::move(stop));
}

void TQtInterface::StopDialogText(const std::string& text)
{
  if (FStopForm)
    FStopForm->SetText(QString::fromStdString(text));
}

void TQtInterface::HideStopDialog()
{
  if (FStopForm)
    FStopForm->Finish();
}

}  // namespace zelto
