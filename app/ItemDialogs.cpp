// The editing commands' dialogs.
#include "ItemDialogs.h"

#include "InfoText.h"
#include "SessionTexts.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace zelto {
namespace {

QDialogButtonBox* OkCancel(QDialog* dialog)
{
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
  QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
  return buttons;
}

QListWidgetItem* CheckItem(QListWidget* list, const std::string& text, bool checked)
{
  auto* item = new QListWidgetItem(FromInfo(text), list);
  item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
  item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
  return item;
}

std::vector<int> CheckedRows(const QListWidget* list)
{
  std::vector<int> rows;
  for (int i = 0; i < list->count(); ++i)
    if (list->item(i)->checkState() == Qt::Checked)
      rows.push_back(i);
  return rows;
}

}  // namespace

// --- "New Preset" / "Add layers" ------------------------------------------------------------

TNewPresetForm::TNewPresetForm(const TNewPresetRequest& request, QWidget* parent) : QDialog(parent), FRequest(request)
{
  setWindowTitle(QString::fromStdString(request.Caption));
  setObjectName("NewPresetForm");
  spedBank = new QSpinBox(this);
  spedBank->setObjectName("spedBank");
  spedBank->setRange(0, 255);
  spedBank->setValue(request.Bank);
  spedIndex = new QSpinBox(this);
  spedIndex->setObjectName("spedIndex");
  spedIndex->setRange(0, 127);  // a MIDI program number
  spedIndex->setValue(request.Preset);
  edName = new QLineEdit(FromInfo(request.Name), this);
  edName->setObjectName("edName");
  edName->setMaxLength(19);
  spedBank->setEnabled(request.NumbersEditable);
  spedIndex->setEnabled(request.NumbersEditable);
  edName->setReadOnly(!request.NumbersEditable);
  cbFiles = new QComboBox(this);
  cbFiles->setObjectName("cbFiles");
  for (const std::string& source : request.Sources)
    cbFiles->addItem(FromInfo(source));
  FSourceLabel = new QLabel(this);
  cbInstruments = new QListWidget(this);
  cbInstruments->setObjectName("cbInstruments");
  auto* form = new QFormLayout;
  form->addRow(texts::BankLabel, spedBank);
  form->addRow(texts::PresetLabelText, spedIndex);
  form->addRow(texts::NameLabel, edName);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(FSourceLabel);
  layout->addWidget(cbFiles);
  layout->addWidget(cbInstruments, 1);
  layout->addWidget(OkCancel(this));
  connect(cbFiles, &QComboBox::currentIndexChanged, this, [this](int source) { ShowSource(source, false); });
  connect(cbInstruments, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
    if (!edName->isReadOnly())
      edName->setText(item->text());
  });
  const QSignalBlocker block(cbFiles);
  cbFiles->setCurrentIndex(request.Source);
  ShowSource(request.Source, true);
}

void TNewPresetForm::ShowSource(int source, bool first)
{
  cbInstruments->clear();
  FSourceLabel->setText(source == 0 ? texts::UseInstrumentsIn : texts::CopyInstrumentsFrom);
  if (source < 0 || source >= static_cast<int>(FRequest.Instruments.size()))
    return;
  const auto& names = FRequest.Instruments[static_cast<size_t>(source)];
  for (size_t i = 0; i < names.size(); ++i) {
    const bool checked = first && std::find(FRequest.Checked.begin(), FRequest.Checked.end(), static_cast<int>(i)) !=
                                      FRequest.Checked.end();
    CheckItem(cbInstruments, names[i], checked);
  }
  if (!first && !edName->isReadOnly())
    edName->setText("?");
}

bool TNewPresetForm::Fill(TNewPresetRequest& request) const
{
  if (cbFiles->currentIndex() < 0)
    return false;
  request.Bank = spedBank->value();
  request.Preset = spedIndex->value();
  request.Name = ToInfo(edName->text(), request.Name);
  request.Source = cbFiles->currentIndex();
  request.Checked = CheckedRows(cbInstruments);
  return true;
}

// --- "New Instrument" / "New Splits" --------------------------------------------------------

TNewSplitsForm::TNewSplitsForm(const TNewSplitsRequest& request, QWidget* parent) : QDialog(parent), FRequest(request)
{
  setWindowTitle(QString::fromStdString(request.Caption));
  setObjectName("NewSplitsForm");
  auto* nameLabel = new QLabel(QString::fromStdString(request.NameLabel), this);
  edName = new QLineEdit(FromInfo(request.Name), this);
  edName->setObjectName("edName");
  edName->setMaxLength(19);
  edName->setReadOnly(!request.NameEditable);
  edName->setVisible(request.NameVisible);
  auto* mode = new QGroupBox(texts::SamplesOrSplits, this);
  rbSplits = new QRadioButton(texts::UseExistingSplits, mode);
  rbSamples = new QRadioButton(texts::CreateNewSplits, mode);
  auto* modeLayout = new QVBoxLayout(mode);
  modeLayout->addWidget(rbSplits);
  modeLayout->addWidget(rbSamples);
  mode->setEnabled(!request.ModeFixed);
  (request.Mode == TNewSplitsRequest::mdSamples ? rbSamples : rbSplits)->setChecked(true);
  FSourceLabel = new QLabel(this);
  cbFiles = new QComboBox(this);
  cbFiles->setObjectName("cbFiles");
  for (const std::string& source : request.Sources)
    cbFiles->addItem(FromInfo(source));
  cbSourceInstru = new QComboBox(this);
  cbSourceInstru->setObjectName("cbSourceInstru");
  FListLabel = new QLabel(this);
  clbSamples = new QListWidget(this);
  clbSamples->setObjectName("clbSamples");
  cbOnlyUnused = new QCheckBox(texts::ShowOnlyUnused, this);
  cbOnlyUnused->setChecked(request.OnlyUnused);
  cbAssignToKeys = new QCheckBox(texts::AssignToKeys, this);
  auto* checkAll = new QPushButton(texts::CheckAll, this);
  auto* checkNone = new QPushButton(texts::CheckNone, this);
  auto* checkRange = new QPushButton(texts::CheckRange, this);
  auto* checks = new QHBoxLayout;
  checks->addWidget(checkAll);
  checks->addWidget(checkNone);
  checks->addWidget(checkRange);
  checks->addStretch();
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(nameLabel);
  layout->addWidget(edName);
  layout->addWidget(mode);
  layout->addWidget(FSourceLabel);
  layout->addWidget(cbFiles);
  layout->addWidget(cbSourceInstru);
  layout->addWidget(FListLabel);
  layout->addWidget(clbSamples, 1);
  layout->addLayout(checks);
  layout->addWidget(cbOnlyUnused);
  layout->addWidget(cbAssignToKeys);
  layout->addWidget(OkCancel(this));
  {
    const QSignalBlocker block(cbFiles);
    cbFiles->setCurrentIndex(request.Source);
  }
  Refill();
  connect(cbFiles, &QComboBox::currentIndexChanged, this, [this] { Refill(); });
  connect(cbSourceInstru, &QComboBox::currentIndexChanged, this, [this] { Refill(); });
  connect(rbSplits, &QRadioButton::toggled, this, [this] { Refill(); });
  connect(cbOnlyUnused, &QCheckBox::toggled, this, [this] { Refill(); });
  connect(checkAll, &QPushButton::clicked, this, [this] { CheckAll(true); });
  connect(checkNone, &QPushButton::clicked, this, [this] { CheckAll(false); });
  connect(checkRange, &QPushButton::clicked, this, [this] { CheckRange(); });
  connect(clbSamples, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
    if (!edName->isReadOnly())
      edName->setText(item->text());
  });
}

int TNewSplitsForm::Mode() const
{
  return rbSamples->isChecked() ? TNewSplitsRequest::mdSamples : TNewSplitsRequest::mdSplits;
}

void TNewSplitsForm::Refill()
{
  const int source = cbFiles->currentIndex();
  if (source < 0 || source >= static_cast<int>(FRequest.Banks.size()))
    return;
  const TNewSplitsRequest::TSourceBank& bank = FRequest.Banks[static_cast<size_t>(source)];
  // A source without instruments has only samples to offer.
  if (bank.Instruments.empty() && rbSplits->isChecked()) {
    const QSignalBlocker block(rbSamples);
    rbSamples->setChecked(true);
  }
  const bool samples = Mode() == TNewSplitsRequest::mdSamples;
  const bool excluded = FRequest.Sources.empty() || FRequest.Sources[0].rfind(texts::SelfSource, 0) != 0;
  FSourceLabel->setText(excluded ? texts::CopySamplesFrom : source == 0 ? texts::UseSplitsOrSamplesIn
                                                                       : texts::CopySplitsOrSamplesFrom);
  cbAssignToKeys->setEnabled(samples && FRequest.AssignToKeysEnabled);
  cbOnlyUnused->setEnabled(samples);
  cbSourceInstru->setEnabled(!samples);
  if (cbSourceInstru->count() != static_cast<int>(bank.Instruments.size()) || cbSourceInstru->property("source") != source) {
    const QSignalBlocker block(cbSourceInstru);
    cbSourceInstru->clear();
    for (const std::string& name : bank.Instruments)
      cbSourceInstru->addItem(FromInfo(name));
    cbSourceInstru->setProperty("source", source);
    cbSourceInstru->setCurrentIndex(source == FRequest.Source ? FRequest.SourceInstrument : 0);
  }
  clbSamples->clear();
  FShown.clear();
  if (samples) {
    FListLabel->setText(edName->isVisible() ? texts::CheckSamplesForSplits : texts::CheckSamples);
    for (size_t i = 0; i < bank.Samples.size(); ++i)
      if (!cbOnlyUnused->isChecked() || !bank.SampleUsed[i]) {
        CheckItem(clbSamples, bank.Samples[i], true);
        FShown.push_back(static_cast<int>(i));
      }
  } else {
    FListLabel->setText(texts::CheckSplits);
    const int inst = cbSourceInstru->currentIndex();
    if (inst >= 0 && inst < static_cast<int>(bank.SplitLabels.size()))
      for (size_t s = 0; s < bank.SplitLabels[static_cast<size_t>(inst)].size(); ++s) {
        CheckItem(clbSamples, bank.SplitLabels[static_cast<size_t>(inst)][s], true);
        FShown.push_back(static_cast<int>(s));
      }
  }
}

void TNewSplitsForm::CheckAll(bool on)
{
  for (int i = 0; i < clbSamples->count(); ++i)
    clbSamples->item(i)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
}

void TNewSplitsForm::CheckRange()
{
  // Everything between the first checked item and the next one.
  const std::vector<int> rows = CheckedRows(clbSamples);
  if (rows.size() < 2)
    return;
  for (int i = rows[0]; i <= rows[1]; ++i)
    clbSamples->item(i)->setCheckState(Qt::Checked);
}

bool TNewSplitsForm::Fill(TNewSplitsRequest& request) const
{
  if (cbFiles->currentIndex() < 0)
    return false;
  request.Name = ToInfo(edName->text(), request.Name);
  request.Mode = Mode();
  request.Source = cbFiles->currentIndex();
  request.SourceInstrument = cbSourceInstru->currentIndex();
  request.OnlyUnused = cbOnlyUnused->isChecked();
  request.AssignToKeys = cbAssignToKeys->isEnabled() && cbAssignToKeys->isChecked();
  request.Checked.clear();
  for (int row : CheckedRows(clbSamples))
    request.Checked.push_back(FShown[static_cast<size_t>(row)]);
  return true;
}

// --- "Copy and paste Presets" ---------------------------------------------------------------

TCopyPresetsForm::TCopyPresetsForm(const TCopyPresetsRequest& request, QWidget* parent) : QDialog(parent), FRequest(request)
{
  setWindowTitle(texts::CopyPresetsCaption);
  setObjectName("CopyPresetsForm");
  lbSources = new QListWidget(this);
  lbSources->setObjectName("lbSources");
  for (const std::string& source : request.Sources)
    lbSources->addItem(FromInfo(source));
  clbPresets = new QListWidget(this);
  clbPresets->setObjectName("clbPresets");
  for (const auto& list : request.Presets)
    FChecks.emplace_back(list.size(), list.size() == 1);  // a source with one preset: it is checked
  auto group = [this](const char* title, std::initializer_list<const char*> items, QButtonGroup*& buttons) {
    auto* box = new QGroupBox(title, this);
    auto* layout = new QVBoxLayout(box);
    buttons = new QButtonGroup(box);
    int id = 0;
    for (const char* item : items) {
      auto* b = new QRadioButton(item, box);
      buttons->addButton(b, id++);
      layout->addWidget(b);
    }
    return box;
  };
  QGroupBox* exists = group(texts::WhenPresetExists,
                            {texts::UseNextFreePreset, texts::UseFirstFreeBank, texts::AskWhatToDo, texts::SkipThePreset},
                            rgPresetExists);
  QGroupBox* instruments =
      group(texts::WhenInstrumentExists, {texts::UseExistingInstrument, texts::CreateNewInstrument}, rgInstrumentExists);
  rgPresetExists->button(request.WhenPresetExists)->setChecked(true);
  rgInstrumentExists->button(request.WhenInstrumentExists)->setChecked(true);
  auto* selectAll = new QPushButton(texts::SelectAll, this);
  auto* unselectAll = new QPushButton(texts::UnselectAll, this);
  auto* lists = new QHBoxLayout;
  auto* left = new QVBoxLayout;
  left->addWidget(new QLabel(texts::CopyPresetsFrom, this));
  left->addWidget(lbSources);
  left->addWidget(exists);
  left->addWidget(instruments);
  lists->addLayout(left);
  auto* right = new QVBoxLayout;
  right->addWidget(clbPresets, 1);
  auto* selects = new QHBoxLayout;
  selects->addWidget(selectAll);
  selects->addWidget(unselectAll);
  right->addLayout(selects);
  lists->addLayout(right, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(lists, 1);
  layout->addWidget(OkCancel(this));
  connect(lbSources, &QListWidget::currentRowChanged, this, [this](int row) { ShowSource(row); });
  connect(selectAll, &QPushButton::clicked, this, [this] {
    for (int i = 0; i < clbPresets->count(); ++i)
      clbPresets->item(i)->setCheckState(Qt::Checked);
  });
  connect(unselectAll, &QPushButton::clicked, this, [this] {
    for (int i = 0; i < clbPresets->count(); ++i)
      clbPresets->item(i)->setCheckState(Qt::Unchecked);
  });
  connect(clbPresets, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
    item->setCheckState(Qt::Checked);
    accept();
  });
  lbSources->setCurrentRow(request.Source);
}

void TCopyPresetsForm::Remember()
{
  if (FShownSource < 0)
    return;
  auto& checks = FChecks[static_cast<size_t>(FShownSource)];
  for (int i = 0; i < clbPresets->count() && i < static_cast<int>(checks.size()); ++i)
    checks[static_cast<size_t>(i)] = clbPresets->item(i)->checkState() == Qt::Checked;
}

void TCopyPresetsForm::ShowSource(int source)
{
  Remember();
  clbPresets->clear();
  FShownSource = source;
  if (source < 0 || source >= static_cast<int>(FRequest.Presets.size()))
    return;
  const auto& list = FRequest.Presets[static_cast<size_t>(source)];
  for (size_t i = 0; i < list.size(); ++i)
    CheckItem(clbPresets, list[i], FChecks[static_cast<size_t>(source)][i]);
}

bool TCopyPresetsForm::Fill(TCopyPresetsRequest& request) const
{
  if (lbSources->currentRow() < 0)
    return false;
  request.Source = lbSources->currentRow();
  request.Checked = CheckedRows(clbPresets);
  request.WhenPresetExists = rgPresetExists->checkedId();
  request.WhenInstrumentExists = rgInstrumentExists->checkedId();
  return true;
}

// --- "Select Instrument" --------------------------------------------------------------------

TFormSelectInstr::TFormSelectInstr(const TSelectInstrumentRequest& request, QWidget* parent) : QDialog(parent)
{
  setWindowTitle(texts::SelectInstrumentCaption);
  lbInstruments = new QListWidget(this);
  lbInstruments->setObjectName("lbInstruments");
  for (const std::string& name : request.Instruments)
    lbInstruments->addItem(FromInfo(name));
  lbInstruments->setCurrentRow(request.Selected);
  QDialogButtonBox* buttons = OkCancel(this);
  btnOK = buttons->button(QDialogButtonBox::Ok);
  btnOK->setEnabled(request.Selected >= 0);
  connect(lbInstruments, &QListWidget::currentRowChanged, this, [this](int row) { btnOK->setEnabled(row >= 0); });
  connect(lbInstruments, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(lbInstruments, 1);
  layout->addWidget(buttons);
}

bool TFormSelectInstr::Fill(TSelectInstrumentRequest& request) const
{
  request.Selected = lbInstruments->currentRow();
  return request.Selected >= 0;
}

// --- names ----------------------------------------------------------------------------------

TEditSNameForm::TEditSNameForm(const TItemNameRequest& request, QWidget* parent) : QDialog(parent)
{
  setWindowTitle(QString::fromStdString(request.Caption));
  edName = new QLineEdit(FromInfo(request.Name), this);
  edName->setObjectName("edName");
  edName->setMaxLength(20);
  edName->setToolTip(texts::EnterOrEscape);
  auto* row = new QHBoxLayout;
  row->addWidget(new QLabel(QString::fromStdString(request.Index), this));
  row->addWidget(edName, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(row);
  layout->addWidget(OkCancel(this));
}

bool TEditSNameForm::Fill(TItemNameRequest& request) const
{
  request.Name = ToInfo(edName->text(), request.Name);
  return true;
}

TEditNameForm::TEditNameForm(const TPresetNameRequest& request, QWidget* parent) : QDialog(parent)
{
  setWindowTitle(texts::EditNameCaption);
  spedBank = new QSpinBox(this);
  spedBank->setObjectName("spedBank");
  spedBank->setRange(0, 255);
  spedBank->setValue(request.Bank);
  spedPreset = new QSpinBox(this);
  spedPreset->setObjectName("spedPreset");
  spedPreset->setRange(0, 127);
  spedPreset->setValue(request.Preset);
  edName = new QLineEdit(FromInfo(request.Name), this);
  edName->setObjectName("edName");
  edName->setMaxLength(20);
  edName->setToolTip(texts::EnterOrEscape);
  auto* row = new QHBoxLayout;
  row->addWidget(spedBank);
  row->addWidget(spedPreset);
  row->addWidget(edName, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(texts::BankPresetName, this));
  layout->addLayout(row);
  layout->addWidget(OkCancel(this));
}

bool TEditNameForm::Fill(TPresetNameRequest& request) const
{
  request.Bank = spedBank->value();
  request.Preset = spedPreset->value();
  request.Name = ToInfo(edName->text(), request.Name);
  return true;
}

}  // namespace zelto
