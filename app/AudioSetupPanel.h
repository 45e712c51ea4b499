// The audio controls of Setup: the output ("Select Audio output port:") with its devices, block length,
// latency and gains on "IO Ports", and the interpolation on "Synth Engine". They show and change a
// TAudioSetup, which OK writes.
#pragma once

#include "AudioSetup.h"

#include <QObject>

class QButtonGroup;
class QComboBox;
class QLabel;
class QListWidget;
class QSlider;
class QWidget;

namespace zelto {

class TAudioSetupPanel final : public QObject {
  Q_OBJECT
public:
  // Builds the two groups (parented by the pages they go on) from the settings and the devices.
  TAudioSetupPanel(QWidget* ioPage, QWidget* enginePage);
  QWidget* OutputBox = nullptr;
  QWidget* EngineBox = nullptr;
  // The choices as they stand, written to the settings. [UI]
  void Write();

  QButtonGroup* rgOutput = nullptr;
  QListWidget* lbWinDefAudio = nullptr;
  QListWidget* lbBridgeDevices = nullptr;
  QComboBox* cbSmallBuf = nullptr;
  QSlider* tbLatency = nullptr;
  QLabel* laLatency = nullptr;
  QSlider* tbOutputVolume = nullptr;
  QSlider* tbBridgeVolume = nullptr;
  QButtonGroup* rgInterpolation = nullptr;

private:
  void Take();  // the controls into FSetup
  TAudioSetup FSetup;
};

}  // namespace zelto
