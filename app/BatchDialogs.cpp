// The batch tools' dialogs: "Change bank for Presets", "Change all" and the L-R link check. Each shows
// the session's request and hands its buttons to it.
#include "QtInterface.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace zelto {
namespace {

QString Lines(const std::vector<std::string>& lines)
{
  QStringList list;
  for (const std::string& line : lines)
    list << QString::fromStdString(line);
  return list.join('\n');
}

}  // namespace

void TQtInterface::ChangeBankDialog(TChangeBankRequest& request)
{
  QDialog dialog(FParent);
  dialog.setWindowTitle("Change bank for Presets");
  dialog.setObjectName("fChangeBank");
  auto* layout = new QVBoxLayout(&dialog);
  auto* form = new QFormLayout;
  auto* original = new QSpinBox(&dialog);
  original->setObjectName("seOriginalBank");
  original->setRange(0, 127);
  original->setValue(request.OriginalBank);
  original->setReadOnly(true);
  auto* target = new QSpinBox(&dialog);
  target->setObjectName("seNewBank");
  target->setRange(0, 127);
  target->setValue(request.NewBank);
  form->addRow("Original bank:", original);
  form->addRow("New bank:", target);
  layout->addLayout(form);
  auto* box = new QGroupBox("Handle already existing Bank:Presets", &dialog);
  auto* boxLayout = new QVBoxLayout(box);
  auto* group = new QButtonGroup(&dialog);
  const char* options[] = {"Do not move", "Overwrite (old with moved)", "Use first free Preset slot"};
  for (int i = 0; i < 3; ++i) {
    auto* radio = new QRadioButton(options[i], box);
    radio->setChecked(i == request.Conflict);
    group->addButton(radio, i);
    boxLayout->addWidget(radio);
  }
  layout->addWidget(box);
  auto* buttons = new QHBoxLayout;
  auto* ok = new QPushButton("OK", &dialog);
  auto* cancel = new QPushButton("Cancel", &dialog);
  buttons->addStretch();
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  layout->addLayout(buttons);
  QObject::connect(ok, &QPushButton::clicked, &dialog, [&] {
    request.NewBank = target->value();
    request.Conflict = group->checkedId();
    if (!request.Apply || request.Apply(request))
      dialog.accept();
  });
  QObject::connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
  dialog.exec();
}

void TQtInterface::ChangeParameterDialog(TChangeParamRequest& request)
{
  QDialog dialog(FParent);
  dialog.setWindowTitle("Change all");
  dialog.setObjectName("ChangeParamAllForm");
  auto* layout = new QVBoxLayout(&dialog);
  auto* form = new QFormLayout;
  auto* parameter = new QComboBox(&dialog);
  parameter->setObjectName("cbParameter");
  for (const std::string& name : request.Parameters)
    parameter->addItem(QString::fromStdString(name));
  parameter->setCurrentIndex(request.Parameter);
  auto* value = new QSpinBox(&dialog);
  value->setObjectName("seValue");
  value->setRange(-12000, 12000);
  value->setValue(request.Value);
  auto* erase = new QCheckBox("Erase", &dialog);
  erase->setObjectName("cbErase");
  form->addRow("Parameter", parameter);
  form->addRow("Value", value);
  form->addRow("", erase);
  layout->addLayout(form);
  auto* buttons = new QHBoxLayout;
  auto* apply = new QPushButton("Apply", &dialog);
  apply->setObjectName("btnApply");
  auto* close = new QPushButton("Close", &dialog);
  buttons->addStretch();
  buttons->addWidget(apply);
  buttons->addWidget(close);
  layout->addLayout(buttons);
  QObject::connect(erase, &QCheckBox::toggled, value, &QWidget::setDisabled);
  QObject::connect(apply, &QPushButton::clicked, &dialog, [&] {
    request.Parameter = parameter->currentIndex();
    request.Value = value->value();
    request.Erase = erase->isChecked();
    if (request.Apply)
      request.Apply(request);
  });
  QObject::connect(close, &QPushButton::clicked, &dialog, &QDialog::accept);
  dialog.exec();
}

void TQtInterface::CheckLinksDialog(TCheckLinksRequest& request)
{
  QDialog dialog(FParent);
  dialog.setWindowTitle("Check and fix L-R links");
  dialog.setObjectName("fCheckLRResults");
  auto* layout = new QVBoxLayout(&dialog);
  auto* run = new QPushButton("Run the analysis now and fix bad links.", &dialog);
  run->setObjectName("btnRun");
  layout->addWidget(run);
  auto* summary = new QLabel(&dialog);
  summary->setObjectName("laSummary");
  summary->setWordWrap(true);
  layout->addWidget(summary);
  auto* details = new QPlainTextEdit(&dialog);
  details->setObjectName("meDetails");
  details->setReadOnly(true);
  layout->addWidget(details);
  auto* unmatched = new QListWidget(&dialog);
  unmatched->setObjectName("lbUnmatched");
  layout->addWidget(unmatched);
  auto* buttons = new QHBoxLayout;
  auto* save = new QPushButton("Save as text file", &dialog);
  auto* clear = new QPushButton("Clear bad link from sample records", &dialog);
  auto* close = new QPushButton("Close", &dialog);
  for (QPushButton* b : {save, clear})
    buttons->addWidget(b);
  buttons->addStretch();
  buttons->addWidget(close);
  layout->addLayout(buttons);
  auto show = [&] {
    summary->setText(Lines(request.Summary));
    details->setPlainText(Lines(request.Details));
    unmatched->clear();
    for (const std::string& name : request.Unmatched)
      unmatched->addItem(QString::fromStdString(name));
    run->setEnabled(request.RunEnabled);
    save->setEnabled(request.SaveEnabled);
    clear->setEnabled(request.ClearEnabled);
  };
  QObject::connect(run, &QPushButton::clicked, &dialog, [&] {
    if (request.Run)
      request.Run(request);
    show();
  });
  QObject::connect(save, &QPushButton::clicked, &dialog, [&] {
    if (request.Save)
      request.Save(request);
    show();
  });
  QObject::connect(clear, &QPushButton::clicked, &dialog, [&] {
    if (request.Clear)
      request.Clear(request);
    show();
  });
  QObject::connect(unmatched, &QListWidget::currentRowChanged, &dialog, [&](int row) {
    if (request.ShowSample && row >= 0)
      request.ShowSample(row);
  });
  QObject::connect(close, &QPushButton::clicked, &dialog, &QDialog::accept);
  show();
  dialog.resize(560, 480);
  dialog.exec();
}

}  // namespace zelto
