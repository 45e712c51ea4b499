// The "New file name" dialog.
#include "NewFileDialog.h"

#include "SessionTexts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace zelto {

bool ValidNewFileName(const QString& name)
{
  static const QString forbidden = QStringLiteral("\\/:*?\"<>|");
  if (name.trimmed().isEmpty())
    return false;  // no file can be made of nothing
  for (QChar c : name)
    if (forbidden.contains(c))
      return false;
  return true;
}

TNewFileDialog::TNewFileDialog(QWidget* parent) : QDialog(parent)
{
  setObjectName("fNewFile");
  setWindowTitle(texts::NewFileCaption);
  auto* label = new QLabel(texts::NewFileLabel, this);
  FEdit = new QLineEdit(texts::NewFileDefault, this);
  FEdit->setObjectName("edNewFile");
  FInvalid = new QLabel(texts::NewFileInvalid, this);
  FInvalidChars = new QLabel(texts::NewFileInvalidChars, this);
  FOk = new QPushButton("OK", this);
  FOk->setDefault(true);
  auto* cancel = new QPushButton("Cancel", this);
  connect(FOk, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(FEdit, &QLineEdit::textChanged, this, &TNewFileDialog::NameChanged);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(FOk);
  buttons->addWidget(cancel);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(label);
  layout->addWidget(FEdit);
  layout->addWidget(FInvalid);
  layout->addWidget(FInvalidChars);
  layout->addLayout(buttons);
  NameChanged();
}

void TNewFileDialog::SetName(const QString& name)
{
  FEdit->setText(name);
  FEdit->selectAll();
}

QString TNewFileDialog::Name() const
{
  return FEdit->text();
}

void TNewFileDialog::done(int result)
{
  // Enter accepts only a valid name; Escape always cancels.
  if (result == QDialog::Accepted && !ValidNewFileName(FEdit->text()))
    return;
  QDialog::done(result);
}

void TNewFileDialog::NameChanged()
{
  const bool valid = ValidNewFileName(FEdit->text());
  FOk->setEnabled(valid);
  FInvalid->setEnabled(!valid);
  FInvalidChars->setEnabled(!valid);
}

}  // namespace zelto
