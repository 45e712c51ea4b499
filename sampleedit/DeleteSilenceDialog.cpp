// The delete-silence dialog: counts and cuts through the wave editor.
#include "DeleteSilenceDialog.h"

#include "DeleteSilence.h"
#include "WaveEditor.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>
#include <climits>

namespace zelto {

// The editor is held by reference, so the dialog must not outlive it; every count and delete acts
// directly on the editor's working copies.
TDeleteSilenceDialog::TDeleteSilenceDialog(TWaveEditor& editor, QWidget* parent) : QDialog(parent), FEditor(editor)
{
  setWindowTitle("Delete silence from beginning");
  setObjectName("fDeleteSilence");
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  spedThreshold = new QSpinBox(this);
  spedThreshold->setObjectName("spedThreshold");
  spedThreshold->setRange(0, 100);
  spedNumSamples = new QSpinBox(this);
  spedNumSamples->setObjectName("spedNumSamples");
  // QSpinBox holds an int, so the editor's 64-bit silence limit is capped at INT_MAX before it
  // becomes the maximum.
  spedNumSamples->setRange(0, static_cast<int>(std::min<int64_t>(editor.SilenceLimit(), INT_MAX)));
  form->addRow("Threshold (+/-)", spedThreshold);
  form->addRow("Number of samples", spedNumSamples);
  layout->addLayout(form);
  stNumSamples = new QLabel("0 samples", this);
  stNumSamples->setObjectName("stNumSamples");
  layout->addWidget(stNumSamples);
  auto* buttons = new QDialogButtonBox(this);
  btnApply = buttons->addButton("Apply", QDialogButtonBox::AcceptRole);
  btnApply->setObjectName("btnApply");
  buttons->addButton("Cancel", QDialogButtonBox::RejectRole);
  layout->addWidget(buttons);

  // With a blank editor or no frames in the main channel, the threshold, count and Apply are
  // disabled, and only Cancel stays usable.
  const bool hasFrames = !editor.Blank() && !editor.Frames(false).empty();
  for (QWidget* w : {static_cast<QWidget*>(spedThreshold), static_cast<QWidget*>(spedNumSamples),
                     static_cast<QWidget*>(btnApply)})
    w->setEnabled(hasFrames);

  // Each threshold change recounts. Putting the count into the number box can fire that box's own
  // valueChanged, which writes the label once; the line after it writes the label again from the
  // same count.
  connect(spedThreshold, qOverload<int>(&QSpinBox::valueChanged), this, [this](int threshold) {
    const int64_t n = FEditor.CountSilence(threshold, FPartnerScanned);
    spedNumSamples->setValue(static_cast<int>(n));
    stNumSamples->setText(QString::fromStdString(SilenceText(n, FPartnerScanned)));
  });
  connect(spedNumSamples, qOverload<int>(&QSpinBox::valueChanged), this, [this](int n) {
    stNumSamples->setText(QString::fromStdString(SilenceText(n, FPartnerScanned)));
  });
  // Apply with zero samples closes the dialog without deleting anything. Otherwise the dialog
  // closes only when DeleteSilence reports success, so a failed delete leaves it open.
  connect(buttons, &QDialogButtonBox::accepted, this, [this] {
    const int n = spedNumSamples->value();
    if (n <= 0 || FEditor.DeleteSilence(n))
      accept();
  });
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

}  // namespace zelto
