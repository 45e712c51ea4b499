// "Delete silence from beginning": a threshold, the number of frames it finds (or the user types), and
// Apply, over the wave editor's working copies.
#pragma once

#include <QDialog>

class QLabel;
class QPushButton;
class QSpinBox;

namespace zelto {

class TWaveEditor;

class TDeleteSilenceDialog final : public QDialog {
  Q_OBJECT
public:
  TDeleteSilenceDialog(TWaveEditor& editor, QWidget* parent);

  QSpinBox* spedThreshold = nullptr;
  QSpinBox* spedNumSamples = nullptr;
  QLabel* stNumSamples = nullptr;
  QPushButton* btnApply = nullptr;

private:
  TWaveEditor& FEditor;
  bool FPartnerScanned = false;
};

}  // namespace zelto
