// Qt dialogs for the core's messages, questions, file choices and progress.
#include "QtInterface.h"

#include "EditTextDialog.h"
#include "InfoText.h"
#include "NewFileDialog.h"
#include "SetupDialog.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QProgressDialog>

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

TQtInterface::~TQtInterface()
{
  delete FProgress;
}

void TQtInterface::ShowMessage(TMessageKind kind, const std::string& text)
{
  QMessageBox box(IconOf(kind), TitleOf(kind), FromInfo(text), QMessageBox::Ok, FParent);
  box.exec();
}

TModalResult TQtInterface::Ask(TMessageKind kind, const std::string& text, unsigned buttons)
{
  QMessageBox box(IconOf(kind), TitleOf(kind), FromInfo(text), QMessageBox::NoButton, FParent);
  const std::pair<TMsgButton, std::pair<QMessageBox::StandardButton, TModalResult>> map[] = {
      {mbYes, {QMessageBox::Yes, mrYes}},           {mbYesToAll, {QMessageBox::YesToAll, mrYesToAll}},
      {mbNo, {QMessageBox::No, mrNo}},              {mbNoToAll, {QMessageBox::NoToAll, mrNoToAll}},
      {mbOK, {QMessageBox::Ok, mrOk}},              {mbAll, {QMessageBox::YesAll, mrAll}},
      {mbCancel, {QMessageBox::Cancel, mrCancel}}};
  for (const auto& [bit, pair] : map)
    if (buttons & bit)
      box.addButton(pair.first);
  if (buttons & mbYes)
    box.setDefaultButton(QMessageBox::Yes);
  const int chosen = box.exec();
  for (const auto& [bit, pair] : map)
    if ((buttons & bit) && chosen == pair.first)
      return pair.second;
  return (buttons & mbCancel) ? mrCancel : (buttons & mbNo) ? mrNo : mrNone;
}

bool TQtInterface::ChooseFile(std::string& fileName, const std::string& displayName, const std::string& mask,
                              const std::string& defaultExt, bool save, const std::string& startFolder,
                              const std::string& title)
{
  QString masks = QString::fromStdString(mask);
  masks.replace(';', ' ');
  const QString filter = QString::fromStdString(displayName) + " (" + masks + ");;All files (*)";
  QString start = QString::fromStdString(fileName);
  if (!startFolder.empty() && QFileInfo(start).path() == ".")
    start = QString::fromStdString(startFolder) + "/" + start;
  QFileDialog dialog(FParent, QString::fromStdString(title), start, filter);
  dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  if (!defaultExt.empty())
    dialog.setDefaultSuffix(QString::fromStdString(defaultExt).remove(0, defaultExt[0] == '.' ? 1 : 0));
  if (!start.isEmpty())
    dialog.selectFile(start);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
    return false;
  fileName = dialog.selectedFiles().first().toStdString();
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

bool TQtInterface::AskNewFileName(std::string& name)
{
  TNewFileDialog dialog(FParent);
  dialog.SetName(QString::fromStdString(name));
  if (dialog.exec() != QDialog::Accepted)
    return false;
  name = dialog.Name().toStdString();
  return true;
}

bool TQtInterface::EditLongText(std::string& text, const std::string& suggestedFile)
{
  TfEditText dialog(FParent);
  dialog.SetText(FromInfo(text), QString::fromStdString(suggestedFile));
  if (dialog.exec() != QDialog::Accepted)
    return false;
  text = ToInfo(dialog.Text(), text);
  return true;
}

bool TQtInterface::RunSetup()
{
  TSetupForm1 dialog(FParent);
  return dialog.exec() == QDialog::Accepted;
}

}  // namespace zelto
