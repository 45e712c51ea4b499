// The save workflows' dialogs on Qt widgets.
#include "SaveForms.h"

#include "SessionTexts.h"
#include "Translation.h"

#include <algorithm>

#include <QCheckBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace zelto {

// --- Save QuikPacked --------------------------------------------------------------------------

TFixSamplesForm::TFixSamplesForm(const TQuikPackRequest& request, QWidget* parent) : QDialog(parent)
{
  setObjectName("FixSamplesForm");
  setWindowTitle(texts::QuikPackCaption);
  auto* layout = new QVBoxLayout(this);
  auto box = [&](const char* name, const char* text, const TQuikPackRequest::TOption& option) {
    auto* b = new QCheckBox(text, this);
    b->setObjectName(name);
    b->setChecked(option.Checked);
    b->setEnabled(option.Enabled);
    layout->addWidget(b);
    return b;
  };
  cbDupsRemoved = box("cbDupsRemoved", texts::QuikPackDuplicates, request.Duplicates);
  cbPurgeUnused = box("cbPurgeUnused", texts::QuikPackPurge, request.Purge);
  cbLinksChecked = box("cbLinksChecked", texts::QuikPackLinks, request.Links);
  cbTo44100 = box("cbTo44100", texts::QuikPackTo44100, request.To44100);
  // The compressed writer takes "High"; the choice is shown, not offered.
  auto* compression = new QGroupBox(texts::QuikPackCompression, this);
  compression->setObjectName("rgCompression");
  auto* radios = new QHBoxLayout(compression);
  rbHigh = new QRadioButton(texts::QuikPackHigh, compression);
  rbMedium = new QRadioButton(texts::QuikPackMedium, compression);
  (request.Compression == 1 ? rbMedium : rbHigh)->setChecked(true);
  radios->addWidget(rbHigh);
  radios->addWidget(rbMedium);
  compression->setEnabled(false);
  layout->addWidget(compression);
  auto* buttons = new QHBoxLayout;
  btnExecute = new QPushButton(texts::QuikPackExecute, this);
  btnExecute->setObjectName("btnExecute");
  btnExecute->setDefault(true);
  auto* cancel = new QPushButton(texts::QuikPackCancel, this);
  cancel->setObjectName("btnCancel");
  buttons->addStretch();
  buttons->addWidget(btnExecute);
  buttons->addWidget(cancel);
  layout->addLayout(buttons);
  connect(btnExecute, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TFixSamplesForm::Fill(TQuikPackRequest& request) const
{
  request.Duplicates.Checked = cbDupsRemoved->isChecked();
  request.Purge.Checked = cbPurgeUnused->isChecked();
  request.Links.Checked = cbLinksChecked->isChecked();
  request.To44100.Checked = cbTo44100->isChecked();
}

// --- the snapshot chooser ---------------------------------------------------------------------

TfSnapshotFiles::TfSnapshotFiles(TSnapshotFilesRequest& request, QWidget* parent) : QDialog(parent), FRequest(request)
{
  setObjectName("fSnapshotFiles");
  setWindowTitle(QString::fromStdString(request.Caption));
  MarkAsData(this);  // the caption names the bank
  auto* layout = new QVBoxLayout(this);
  Label1 = new QLabel(QString::fromStdString(request.Text), this);
  Label1->setObjectName("Label1");
  layout->addWidget(Label1);
  ListBox1 = new QListWidget(this);
  ListBox1->setObjectName("ListBox1");
  MarkAsData(ListBox1);
  ListBox1->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  layout->addWidget(ListBox1);
  auto* buttons = new QHBoxLayout;
  btnRead = new QPushButton(texts::SnapshotRead, this);
  btnRead->setObjectName("btnRead");
  btnRead->setDefault(true);
  auto* cancel = new QPushButton(texts::QuikPackCancel, this);
  cancel->setObjectName("btnCancel");
  btnDelete = new QPushButton(texts::SnapshotDelete, this);
  btnDelete->setObjectName("btnDelete");
  buttons->addWidget(btnRead);
  buttons->addWidget(cancel);
  buttons->addStretch();
  buttons->addWidget(btnDelete);
  layout->addLayout(buttons);
  ShowList();
  // The widest path fits, with room to spare.
  const QFontMetrics metrics(ListBox1->font());
  int widest = 0;
  for (const std::string& path : request.Choice.Paths())
    widest = std::max(widest, metrics.horizontalAdvance(QString::fromStdString(path)));
  resize(std::min(widest + 60, 1000), 320);
  connect(ListBox1, &QListWidget::currentRowChanged, this, [this](int row) {
    if (row >= 0)
      FRequest.Choice.Select(row);
  });
  connect(ListBox1, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
  connect(btnRead, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(btnDelete, &QPushButton::clicked, this, [this] {
    FRequest.Choice.DeleteSelected();
    ShowList();
  });
}

void TfSnapshotFiles::ShowList()
{
  ListBox1->blockSignals(true);
  ListBox1->clear();
  for (const std::string& path : FRequest.Choice.Paths())
    ListBox1->addItem(QString::fromStdString(path));
  ListBox1->setCurrentRow(FRequest.Choice.Selected());
  ListBox1->blockSignals(false);
  btnRead->setEnabled(FRequest.Choice.CanRead());
  btnDelete->setEnabled(FRequest.Choice.CanRead());
}

// --- the stop dialog --------------------------------------------------------------------------

TStopForm::TStopForm(QWidget* parent) : QDialog(parent)
{
  setObjectName("StopForm");
  setModal(false);
  auto* layout = new QVBoxLayout(this);
  laText = new QLabel(this);
  laText->setObjectName("laText");
  MarkAsData(laText);  // the work's own words
  laText->setMinimumWidth(260);
  layout->addWidget(laText);
  btnStop = new QPushButton(texts::StopButton, this);
  btnStop->setObjectName("btnStop");
  layout->addWidget(btnStop, 0, Qt::AlignHCenter);
  connect(btnStop, &QPushButton::clicked, this, [this] {
    if (FStop)
      FStop();
    btnStop->setEnabled(false);
  });
}

void TStopForm::Start(const QString& caption, const QString& text, std::function<void()> stop)
{
  setWindowTitle(caption);
  laText->setText(text);
  FStop = std::move(stop);
  btnStop->setEnabled(FStop != nullptr);
  show();
  raise();
}

void TStopForm::SetText(const QString& text)
{
  laText->setText(text);
}

void TStopForm::Finish()
{
  FStop = {};
  hide();
}

void TStopForm::reject()
{
  // Closing the dialog asks the work to stop; it goes away when the work has ended.
  if (FStop) {
    FStop();
    btnStop->setEnabled(false);
  }
}

// --- Save Definitions file --------------------------------------------------------------------

bool RunDefinitionsSaveDialog(TDefsSaveRequest& request, QWidget* parent)
{
  const QFileInfo proposed(QString::fromStdString(request.FileName));
  QFileDialog dialog(parent, texts::SaveDefsTitle, proposed.absolutePath());
  // Qt's own dialog: the check box goes into its layout.
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setNameFilters({texts::SaveDefsFilter});
  dialog.setDefaultSuffix("csv");
  dialog.selectFile(proposed.fileName());
  auto* note = new QLabel(texts::SaveDefsNote, &dialog);
  auto* samples = new QCheckBox(texts::AlsoSaveSamples, &dialog);
  samples->setObjectName("cbSaveSamples");
  samples->setChecked(request.SaveSamples);
  if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout())) {
    const int row = grid->rowCount();
    grid->addWidget(note, row, 0, 1, grid->columnCount());
    grid->addWidget(samples, row + 1, 0, 1, grid->columnCount());
  }
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
    return false;
  request.FileName = dialog.selectedFiles().first().toStdString();
  request.SaveSamples = samples->isChecked();
  return true;
}

}  // namespace zelto
