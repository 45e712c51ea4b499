/*
 * Shows the rows of DefaultModRows in a list and lets the user copy the chosen row through the
 * modulator editor, either plain or as a null copy. CanCopyDefault on the editor decides whether
 * both buttons are enabled for the current row. After a copy, both buttons stay disabled until
 * another row is chosen. Row 1 first gets an information note, and choosing Ignore silences that
 * note in every later dialog as well.
 */
#include "DefaultModulatorsDialog.h"

#include "ModulatorEditor.h"
#include "ModulatorTexts.h"

#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace zelto {
namespace mt = modtexts;
namespace {

// "Ignore" on the note about row 1 hides it for the rest of the run.
bool Row1NoteIgnored = false;

}  // namespace

TfDefModulators::TfDefModulators(TModulatorEditor& editor, QWidget* parent) : QDialog(parent), FEditor(editor)
{
  setObjectName("fDefModulators");
  setWindowTitle(mt::DefaultsCaption);
  auto* layout = new QVBoxLayout(this);
  auto* note = new QLabel(mt::DefaultsNote, this);
  note->setWordWrap(true);
  layout->addWidget(note);
  ListBox1 = new QListWidget(this);
  ListBox1->setObjectName("ListBox1");
  for (const TDefaultModRow& row : DefaultModRows)
    ListBox1->addItem(row.Text);
  ListBox1->setCurrentRow(0);
  layout->addWidget(ListBox1, 1);
  auto* buttons = new QHBoxLayout;
  btnAddCopy = new QPushButton(mt::AddCopy, this);
  btnAddCopy->setObjectName("btnAddCopy");
  btnAddNullCopy = new QPushButton(mt::AddNullCopy, this);
  btnAddNullCopy->setObjectName("btnAddNullCopy");
  auto* close = new QPushButton(mt::Close, this);
  close->setObjectName("btnClose");
  buttons->addWidget(btnAddCopy);
  buttons->addWidget(btnAddNullCopy);
  buttons->addStretch(1);
  buttons->addWidget(close);
  layout->addLayout(buttons);
  connect(ListBox1, &QListWidget::currentRowChanged, this, [this] { ShowRow(); });
  connect(btnAddCopy, &QPushButton::clicked, this, [this] { Copy(false); });
  connect(btnAddNullCopy, &QPushButton::clicked, this, [this] { Copy(true); });
  connect(close, &QPushButton::clicked, this, &QDialog::accept);
  resize(760, 360);
  // setCurrentRow(0) ran before the signal was connected, so the first row's button state is set
  // here.
  ShowRow();
}

void TfDefModulators::ShowRow()
{
  const bool can = FEditor.CanCopyDefault(ListBox1->currentRow());
  btnAddCopy->setEnabled(can);
  btnAddNullCopy->setEnabled(can);
}

void TfDefModulators::Copy(bool nullCopy)
{
  const int row = ListBox1->currentRow();
  // The note offers no cancel: the copy goes ahead after either answer.
  if (row == 1 && !Row1NoteIgnored) {
    QMessageBox box(QMessageBox::Information, windowTitle(), mt::Row1Warning, QMessageBox::Ok | QMessageBox::Ignore,
                    this);
    if (box.exec() == QMessageBox::Ignore)
      Row1NoteIgnored = true;
  }
  FEditor.CopyDefault(row, nullCopy);
  btnAddCopy->setEnabled(false);
  btnAddNullCopy->setEnabled(false);
}

}  // namespace zelto
