// "Add silence": where the silent frames go, how many, and what happens to the loop.
#pragma once

#include "Silence.h"

#include <QDialog>

class QRadioButton;
class QSpinBox;

namespace zelto {

class TAddSilenceDlg final : public QDialog {
  Q_OBJECT
public:
  explicit TAddSilenceDlg(QWidget* parent);

  TSilencePlace Place() const;
  TSilenceLoop Loop() const;
  uint32_t Frames() const;

  // "Where": "At the beginning", "At the end", "In the loop region (clear it)".
  QRadioButton* rbBeginning = nullptr;
  QRadioButton* rbEnd = nullptr;
  QRadioButton* rbLoopRegion = nullptr;
  QSpinBox* edNumSamples = nullptr;
  QRadioButton* rbNoMove = nullptr;
  QRadioButton* rbToSilence = nullptr;
  QRadioButton* rbTowardsEnd = nullptr;

private:
  void PlaceChanged();
};

}  // namespace zelto
