/*
 * Lays the curve shapes out as a 4 by 4 grid, one row per curve family and one column per
 * polarity, each with a clickable picture and a radio button. Picture and button both call Pick
 * with the same code, which stores it in TDP and checks that button. Choose checks a starting
 * curve, runs the dialog modally and returns TDP, so closing by any means keeps the last pick.
 */
#include "ModulatorCurvesDialog.h"

#include "CurvePictures.h"
#include "ModulatorTexts.h"

#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace zelto {
namespace mt = modtexts;
namespace {

// One drawing box; a click chooses its curve.
class TCurveBox final : public QWidget {
public:
  TCurveBox(int curve, std::function<void(int)> pick, QWidget* parent)
      : QWidget(parent), FCurve(curve), FPick(std::move(pick))
  {
    setFixedSize(110, 70);
    setObjectName(QString("pbType%1").arg(curve));
  }

protected:
  void paintEvent(QPaintEvent*) override
  {
    QPainter p(this);
    PaintCurve(p, FCurve, width(), height());
  }
  void mousePressEvent(QMouseEvent*) override { FPick(FCurve); }

private:
  int FCurve;
  std::function<void(int)> FPick;
};

}  // namespace

TfrmModulCurves::TfrmModulCurves(QWidget* parent) : QDialog(parent)
{
  setObjectName("frmModulCurves");
  setWindowTitle(mt::CurvesCaption);
  auto* layout = new QVBoxLayout(this);
  auto* grid = new QGridLayout;
  const char* rows[] = {mt::LinearCurves, mt::ConcaveCurves, mt::ConvexCurves, mt::SwitchCurves};
  const char* columns[] = {"Positive Unipolar", "Negative Unipolar", "Positive Bipolar", "Negative Bipolar"};
  for (int t = 0; t < 4; ++t) {
    // Each family takes three grid rows: its label at 3t, the pictures at 3t+1 and the buttons at
    // 3t+2.
    grid->addWidget(new QLabel(rows[t], this), 3 * t, 0, 1, 4);
    for (int c = 0; c < 4; ++c) {
      // The code is 4 × family + column: concave (t = 1) negative unipolar (c = 1) gives 5.
      const int code = 4 * t + c;
      grid->addWidget(new TCurveBox(code, [this](int k) { Pick(k); }, this), 3 * t + 1, c);
      rbType[code] = new QRadioButton(columns[c], this);
      rbType[code]->setObjectName(QString("rbType%1").arg(code));
      connect(rbType[code], &QRadioButton::clicked, this, [this, code] { Pick(code); });
      grid->addWidget(rbType[code], 3 * t + 2, c);
    }
  }
  layout->addLayout(grid);
  auto* close = new QPushButton(mt::Close, this);
  close->setObjectName("btnClose");
  connect(close, &QPushButton::clicked, this, &QDialog::accept);
  layout->addWidget(close, 0, Qt::AlignRight);
}

void TfrmModulCurves::Pick(int curve)
{
  // Masking keeps the index within the 16 buttons, so 17 becomes 1.
  TDP = curve & 15;
  rbType[TDP]->setChecked(true);
}

int TfrmModulCurves::Choose(int curve)
{
  Pick(curve);
  exec();
  return TDP;
}

}  // namespace zelto
