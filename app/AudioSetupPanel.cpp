// The audio controls of Setup over the session's audio settings.
#include "AudioSetupPanel.h"

#include "Translation.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QRadioButton>
#include <QSlider>
#include <QVBoxLayout>

namespace zelto {
namespace {

QListWidget* DeviceList(QWidget* parent, const char* name, const std::vector<std::string>& items, const std::string& chosen)
{
  auto* list = new QListWidget(parent);
  list->setObjectName(name);
  list->setMaximumHeight(90);
  for (const std::string& item : items)
    list->addItem(QString::fromStdString(item));
  int row = 0;
  for (int i = 0; i < list->count(); ++i)
    if (list->item(i)->text().toStdString() == chosen)
      row = i;
  if (list->count() > 0)
    list->setCurrentRow(row);
  list->setEnabled(list->count() > 0);
  return list;
}

QSlider* GainSlider(QWidget* parent, const char* name, int value)
{
  auto* slider = new QSlider(Qt::Horizontal, parent);
  slider->setObjectName(name);
  slider->setRange(-12, 12);
  slider->setValue(value);
  slider->setTickPosition(QSlider::TicksBelow);
  return slider;
}

}  // namespace

TAudioSetupPanel::TAudioSetupPanel(QWidget* ioPage, QWidget* enginePage) : QObject(ioPage), FSetup(TAudioSetup::Read())
{
  auto* box = new QGroupBox("Select Audio output port:", ioPage);
  OutputBox = box;
  auto* layout = new QVBoxLayout(box);
  rgOutput = new QButtonGroup(box);
  const char* names[] = {"rbSystemDefault", "rbPulseAudio", "rbJack"};
  auto* choices = new QHBoxLayout;
  for (int kind : {okDefault, okBridge, okJack}) {
    auto* radio = new QRadioButton(QString("Use ") + OutputKindName(static_cast<TOutputKind>(kind)), box);
    radio->setObjectName(names[kind]);
    radio->setChecked(FSetup.Output == kind);
    rgOutput->addButton(radio, kind);
    choices->addWidget(radio);
  }
  layout->addLayout(choices);
  lbWinDefAudio = DeviceList(box, "lbWinDefAudio", FSetup.DefaultDevices, FSetup.DefaultDevice);
  lbBridgeDevices = DeviceList(box, "lbBridgeDevices", FSetup.BridgeEndpoints, FSetup.BridgeDevice);
  rgOutput->button(okBridge)->setEnabled(FSetup.BridgeAvailable);
  auto* form = new QFormLayout;
  form->addRow("System Default devices", lbWinDefAudio);
  form->addRow("PulseAudio devices", lbBridgeDevices);
  auto* jack = new QLabel(QString::fromStdString(FSetup.JackText), box);
  jack->setObjectName("laJack");
  MarkAsData(jack);
  form->addRow("JACK", jack);
  cbSmallBuf = new QComboBox(box);
  cbSmallBuf->setObjectName("cbSmallBuf");
  for (int length : BlockLengthChoices)
    cbSmallBuf->addItem(QString::number(length));
  cbSmallBuf->setCurrentIndex(FSetup.BlockSize);
  form->addRow("Samples / buffer", cbSmallBuf);
  auto* latencyRow = new QHBoxLayout;
  tbLatency = new QSlider(Qt::Horizontal, box);
  tbLatency->setObjectName("tbLatency");
  tbLatency->setRange(2, 40);
  tbLatency->setValue(FSetup.Latency);
  laLatency = new QLabel(QString::fromStdString(FSetup.LatencyText()), box);
  laLatency->setObjectName("laLatency");
  MarkAsData(laLatency);
  latencyRow->addWidget(tbLatency);
  latencyRow->addWidget(laLatency);
  form->addRow("Latency:", latencyRow);
  tbOutputVolume = GainSlider(box, "tbOutputVolume", FSetup.OutputVolume);
  form->addRow("Main output volume", tbOutputVolume);
  tbBridgeVolume = GainSlider(box, "tbBridgeVolume", FSetup.BridgeVolume);
  form->addRow("PulseAudio volume", tbBridgeVolume);
  layout->addLayout(form);

  auto* engine = new QGroupBox("Pitch Shifting method", enginePage);
  EngineBox = engine;
  auto* engineLayout = new QVBoxLayout(engine);
  rgInterpolation = new QButtonGroup(engine);
  const char* methods[] = {"Normal (safe and quick)", "Better (anti-aliasing, slower)"};
  for (int i = 0; i < 2; ++i) {
    auto* radio = new QRadioButton(methods[i], engine);
    radio->setChecked(FSetup.Interpolation == i);
    rgInterpolation->addButton(radio, i);
    engineLayout->addWidget(radio);
  }

  // The latency keeps its milliseconds when the block length changes.
  connect(cbSmallBuf, &QComboBox::currentIndexChanged, this, [this](int index) {
    FSetup.Latency = tbLatency->value();
    FSetup.SetBlockSize(index);
    tbLatency->setValue(FSetup.Latency);
    laLatency->setText(QString::fromStdString(FSetup.LatencyText()));
  });
  connect(tbLatency, &QSlider::valueChanged, this, [this](int position) {
    FSetup.Latency = position;
    laLatency->setText(QString::fromStdString(FSetup.LatencyText()));
  });
}

void TAudioSetupPanel::Take()
{
  FSetup.Output = static_cast<TOutputKind>(std::max(0, rgOutput->checkedId()));
  if (lbWinDefAudio->currentItem())
    FSetup.DefaultDevice = lbWinDefAudio->currentItem()->text().toStdString();
  if (lbBridgeDevices->currentItem())
    FSetup.BridgeDevice = lbBridgeDevices->currentItem()->text().toStdString();
  FSetup.BlockSize = cbSmallBuf->currentIndex();
  FSetup.Latency = tbLatency->value();
  FSetup.OutputVolume = tbOutputVolume->value();
  FSetup.BridgeVolume = tbBridgeVolume->value();
  FSetup.Interpolation = std::max(0, rgInterpolation->checkedId());
}

void TAudioSetupPanel::Write()
{
  Take();
  FSetup.Write();
}

}  // namespace zelto
