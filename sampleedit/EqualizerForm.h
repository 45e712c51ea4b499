// The Sample page's "-- Equalizer --" panel: eight band sliders, the normalisation and the stored
// presets, over the wave editor's equalizer state.
#pragma once

#include <QWidget>

#include <array>

class QCheckBox;
class QComboBox;
class QPushButton;
class QRadioButton;
class QSlider;

namespace zelto {

class TWaveEditor;

class TEqualizerForm final : public QWidget {
  Q_OBJECT
public:
  TEqualizerForm(TWaveEditor& editor, QWidget* parent);
  void Refresh();
  // A new sample is shown: the stereo option is checked when it can be. [UI]
  void SampleShown();

  QComboBox* cbEqualPresets = nullptr;
  QPushButton* btnAddEqualizer = nullptr;
  QPushButton* btnSaveEqualizer = nullptr;
  QPushButton* btnDelEqualizer = nullptr;
  QPushButton* btnFlatEqualizer = nullptr;
  std::array<QSlider*, 8> Trackbars{};  // tb80Hz .. tb15000Hz; a slider's value is its band's gain
  std::array<QRadioButton*, 3> rgNormalize{};
  QCheckBox* cbApplyEQtoLink = nullptr;

signals:
  void Changed();

private:
  void Process();
  TWaveEditor& FEditor;
  int FFilling = 0;
};

}  // namespace zelto
