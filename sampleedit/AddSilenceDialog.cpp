#include "AddSilenceDialog.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace zelto {

TAddSilenceDlg::TAddSilenceDlg(QWidget* parent) : QDialog(parent)
{
  setWindowTitle("Add silence");
  setObjectName("AddSilenceDlg");
  auto* layout = new QVBoxLayout(this);
  auto* where = new QGroupBox("Where", this);
  where->setObjectName("rgAddWhere");
  auto* whereLayout = new QVBoxLayout(where);
  rbBeginning = new QRadioButton("At the beginning", where);
  rbEnd = new QRadioButton("At the end", where);
  rbLoopRegion = new QRadioButton("In the loop region (clear it)", where);
  auto* whereGroup = new QButtonGroup(this);
  for (QRadioButton* b : {rbBeginning, rbEnd, rbLoopRegion}) {
    whereLayout->addWidget(b);
    whereGroup->addButton(b);
  }
  rbBeginning->setChecked(true);
  layout->addWidget(where);
  auto* form = new QFormLayout;
  edNumSamples = new QSpinBox(this);
  edNumSamples->setObjectName("edNumSamples");
  edNumSamples->setRange(1, 100000000);
  edNumSamples->setValue(1000);
  form->addRow("Length (samples)", edNumSamples);
  layout->addLayout(form);
  auto* loop = new QGroupBox("Loop points", this);
  auto* loopLayout = new QVBoxLayout(loop);
  rbNoMove = new QRadioButton("Do not move", loop);
  rbToSilence = new QRadioButton("Move to new silent region", loop);
  rbTowardsEnd = new QRadioButton("Move towards end", loop);
  for (QRadioButton* b : {rbNoMove, rbToSilence, rbTowardsEnd})
    loopLayout->addWidget(b);
  rbNoMove->setChecked(true);
  layout->addWidget(loop);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  layout->addWidget(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  for (QRadioButton* b : {rbBeginning, rbEnd, rbLoopRegion})
    connect(b, &QRadioButton::toggled, this, [this] { PlaceChanged(); });
  PlaceChanged();
}

void TAddSilenceDlg::PlaceChanged()
{
  const bool grows = !rbLoopRegion->isChecked();
  edNumSamples->setEnabled(grows);
  rbToSilence->setEnabled(grows);
  rbTowardsEnd->setEnabled(rbBeginning->isChecked());
  // A choice that no longer fits falls back to leaving the loop alone.
  if ((rbToSilence->isChecked() && !grows) || (rbTowardsEnd->isChecked() && !rbBeginning->isChecked()))
    rbNoMove->setChecked(true);
}

TSilencePlace TAddSilenceDlg::Place() const
{
  return rbEnd->isChecked() ? spEnd : rbLoopRegion->isChecked() ? spLoopRegion : spBeginning;
}

TSilenceLoop TAddSilenceDlg::Loop() const
{
  return rbToSilence->isChecked() ? slToSilence : rbTowardsEnd->isChecked() ? slTowardsEnd : slNoMove;
}

uint32_t TAddSilenceDlg::Frames() const
{
  return static_cast<uint32_t>(edNumSamples->value());
}

}  // namespace zelto
