// "Edit multiple instruments": one generator of the global split of many instruments, or of the
// global layer of many presets, set at once. A view of the session's request: its rows, the old
// value, and "Apply", which the session carries out while the dialog stays open. [UI]
#pragma once

#include "EditDialogs.h"

#include <QDialog>

class QDoubleSpinBox;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace zelto {

class TfEditMulti final : public QDialog {
  Q_OBJECT
public:
  // The request lives while the dialog shows; "Apply" changes it (the rows' values) through the session.
  explicit TfEditMulti(TMultiEditRequest& request, QWidget* parent = nullptr);

  QTableWidget* nxInstruments;
  QLineEdit* edOrigVal;
  QDoubleSpinBox* nbNewVal;
  QPushButton* btnSelectOld;
  QPushButton* btnSelectAll;
  QPushButton* btnSelectNone;
  QPushButton* btnApply;
  QPushButton* btnClose;

private:
  void ShowRows();
  void TakeSelection();
  TMultiEditRequest& FRequest;
};

}  // namespace zelto
