// The "Edit text" dialog.
#include "EditTextDialog.h"

#include "SessionTexts.h"
#include "UserInterface.h"

#include <QAction>
#include <QFile>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace zelto {

TfEditText::TfEditText(QWidget* parent) : QDialog(parent)
{
  setObjectName("fEditText");
  setWindowTitle(texts::EditText);
  resize(560, 360);
  FMemo = new QPlainTextEdit(this);
  FMemo->setObjectName("Memo1");
  FMemo->setContextMenuPolicy(Qt::ActionsContextMenu);
  auto* selectAll = new QAction(texts::EditTextSelectAll, FMemo);
  selectAll->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_A));
  selectAll->setShortcutContext(Qt::WidgetShortcut);
  connect(selectAll, &QAction::triggered, FMemo, &QPlainTextEdit::selectAll);
  FMemo->addAction(selectAll);

  auto* save = new QPushButton(texts::EditTextSave, this);
  auto* cancel = new QPushButton(texts::EditTextCancel, this);
  FSaveToFile = new QPushButton(texts::EditTextSaveToFile, this);
  save->setDefault(false);
  connect(save, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(FSaveToFile, &QPushButton::clicked, this, &TfEditText::SaveToFileClick);
  connect(FMemo, &QPlainTextEdit::textChanged, this,
          [this] { FSaveToFile->setEnabled(!FMemo->toPlainText().isEmpty()); });

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(FSaveToFile);
  buttons->addStretch();
  buttons->addWidget(save);
  buttons->addWidget(cancel);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(FMemo);
  layout->addLayout(buttons);
}

void TfEditText::SetText(const QString& text, const QString& suggestedFile)
{
  QString shown = text;
  shown.replace("\r\n", "\n");
  FMemo->setPlainText(shown);
  FSaveToFile->setEnabled(!shown.isEmpty());
  FSuggestedFile = suggestedFile;
}

QString TfEditText::Text() const
{
  return FMemo->toPlainText();
}

void TfEditText::SaveToFileClick()
{
  const QString name = QFileDialog::getSaveFileName(this, texts::EditTextSaveToFile, FSuggestedFile,
                                                    "Text files (*.txt);;All files (*)");
  if (name.isEmpty())
    return;
  QFile file(name);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text) ||
      file.write(FMemo->toPlainText().toUtf8() + "\n") < 0)
    UI().ShowMessage(mkError, file.errorString().toStdString());
}

}  // namespace zelto
