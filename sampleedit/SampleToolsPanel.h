// The Sample page's "-- Tools --" panel: the pitch analysis, add silence, trim to loop, change pitch,
// change sample rate, and WAV export and import. It hands each button to the wave editor.
#pragma once

#include <QWidget>

class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace zelto {

class TWaveEditor;

class TSampleToolsPanel final : public QWidget {
  Q_OBJECT
public:
  TSampleToolsPanel(TWaveEditor& editor, QWidget* parent);
  // Takes the editor's state (enabled buttons, analysis, stereo options). [UI]
  void Refresh();
  // A new sample is shown: the stereo options are checked when they can be. [UI]
  void SampleShown();

  QCheckBox* cbShowFFT = nullptr;
  QCheckBox* logYScale = nullptr;
  QLabel* stFFTData = nullptr;
  QPushButton* btnSetFFTData = nullptr;
  QPushButton* btnAddSilence = nullptr;
  QCheckBox* cbAddSilencetoLink = nullptr;
  QPushButton* btnTrimToLoop = nullptr;
  QCheckBox* cbTrimLinkAlso = nullptr;
  QSpinBox* spedNewRoot = nullptr;
  QSpinBox* spedNewCorrection = nullptr;
  QCheckBox* cbPitchLRLink = nullptr;
  QPushButton* btnApplyShift = nullptr;
  QRadioButton* rb44100 = nullptr;
  QRadioButton* rb48000 = nullptr;
  QPushButton* btnNewSampleRate = nullptr;
  QPushButton* btnNewSampleRateAll = nullptr;
  QPushButton* btnExport = nullptr;
  QCheckBox* cbSaveStereo = nullptr;
  QPushButton* btnImport = nullptr;

signals:
  void Changed();  // the editor's state changed: the page shows it again

private:
  bool Linked(const QCheckBox* box) const;
  TWaveEditor& FEditor;
  int FFilling = 0;
};

}  // namespace zelto
