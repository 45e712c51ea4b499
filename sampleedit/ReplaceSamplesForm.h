// "Replace samples for Instrument Splits": per split with a sample, its sample ("Original") and the
// one to put in its place ("New"), chosen from the bank's samples. A view of the session's request;
// the splits view applies the choice after "Apply". [UI]
#pragma once

#include "EditDialogs.h"

#include <QDialog>

class QLabel;
class QListWidget;
class QPushButton;
class QTableWidget;

namespace zelto {

class TFormReplaceSamples final : public QDialog {
  Q_OBJECT
public:
  explicit TFormReplaceSamples(const TReplaceSamplesRequest& request, QWidget* parent = nullptr);
  // The replacements chosen into the request.
  void Fill(TReplaceSamplesRequest& request) const;

  QTableWidget* vleSamples;
  QListWidget* lbAllSamples;
  QPushButton* btnLocate;
  QPushButton* btnChoose;  // "<<"
  QPushButton* btnClear;   // ">>"
  QLabel* laHint;
  QPushButton* btnApply;
  QPushButton* btnCancel;

protected:
  void showEvent(QShowEvent* event) override;

private:
  void ShowRow(int row);
  TReplaceSamplesRequest FRequest;
};

}  // namespace zelto
