// The dialog that shows the 16 curve shapes and returns the one chosen.
#pragma once

#include <QDialog>

class QRadioButton;

namespace zelto {

class TfrmModulCurves final : public QDialog {
  Q_OBJECT
public:
  explicit TfrmModulCurves(QWidget* parent = nullptr);
  // Shows the dialog with curve checked; the curve chosen, however the dialog was closed.
  int Choose(int curve);
  int TDP = 0;

private:
  QRadioButton* rbType[16] = {};
  void Pick(int curve);
};

}  // namespace zelto
