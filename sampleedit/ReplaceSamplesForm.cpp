// The replace-samples dialog over the session's request; its buttons' rules are the session's.
#include "ReplaceSamplesForm.h"

#include "InfoText.h"
#include "ReplaceChoice.h"
#include "ZoneTexts.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace zelto {
namespace zt = zonetexts;
namespace {

// Buttons in a QDialog are auto-default unless told otherwise. Turning that off keeps Enter from
// clicking one of these.
QPushButton* Button(const char* name, const char* caption, QWidget* parent)
{
  auto* b = new QPushButton(caption, parent);
  b->setObjectName(name);
  b->setAutoDefault(false);
  return b;
}

}  // namespace

TFormReplaceSamples::TFormReplaceSamples(const TReplaceSamplesRequest& request, QWidget* parent)
    : QDialog(parent), FRequest(request)
{
  setObjectName("FormReplaceSamples");
  setWindowTitle(zt::ReplaceCaption);
  // resize keeps any replacements already in the request and fills only the rows it lacks with -1,
  // which means "no replacement".
  FRequest.Replacement.resize(FRequest.Rows.size(), -1);
  vleSamples = new QTableWidget(static_cast<int>(FRequest.Rows.size()), 2, this);
  vleSamples->setObjectName("vleSamples");
  vleSamples->setHorizontalHeaderLabels({zt::ReplaceOriginal, zt::ReplaceNew});
  // The table cannot be edited; choices are made only with the buttons.
  vleSamples->setEditTriggers(QAbstractItemView::NoEditTriggers);
  vleSamples->setSelectionBehavior(QAbstractItemView::SelectRows);
  vleSamples->setSelectionMode(QAbstractItemView::SingleSelection);
  vleSamples->verticalHeader()->hide();
  vleSamples->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  for (int r = 0; r < vleSamples->rowCount(); ++r) {
    // Column 0 holds the split's original sample, and column 1 is filled by ShowRow from
    // Replacement.
    vleSamples->setItem(r, 0, new QTableWidgetItem(FromInfo(FRequest.Rows[static_cast<size_t>(r)])));
    vleSamples->setItem(r, 1, new QTableWidgetItem);
    ShowRow(r);
  }
  lbAllSamples = new QListWidget(this);
  lbAllSamples->setObjectName("lbAllSamples");
  for (const std::string& name : FRequest.Available)
    lbAllSamples->addItem(FromInfo(name));

  btnLocate = Button("btnLocate", zt::ReplaceLocate, this);
  btnChoose = Button("btnChoose", zt::ReplaceChoose, this);
  btnClear = Button("btnClear", zt::ReplaceClear, this);
  laHint = new QLabel(this);
  laHint->setObjectName("laHint");
  laHint->setWordWrap(true);
  btnApply = Button("btnApply", zt::ReplaceApply, this);
  btnCancel = Button("btnCancel", zt::ReplaceCancel, this);

  // LocateRowSample returns an index into the available list, or a negative value. Only a
  // non-negative index moves the list's selection.
  connect(btnLocate, &QPushButton::clicked, this, [this] {
    const int sample = LocateRowSample(FRequest, vleSamples->currentRow());
    if (sample >= 0)
      lbAllSamples->setCurrentRow(sample);
  });
  // The step is computed on the dialog's own copy of the request. When it is not Done, nothing on
  // screen changes. Otherwise the row is redrawn, the selections move to the next row and the next
  // sample when those are non-negative, and the pair hint is shown or cleared.
  connect(btnChoose, &QPushButton::clicked, this, [this] {
    const int row = vleSamples->currentRow();
    const TReplaceStep step = ChooseReplacement(FRequest, row, lbAllSamples->currentRow());
    if (!step.Done)
      return;
    ShowRow(row);
    if (step.NextRow >= 0)
      vleSamples->setCurrentCell(step.NextRow, 0);
    if (step.NextAvailable >= 0)
      lbAllSamples->setCurrentRow(step.NextAvailable);
    laHint->setText(step.PairHint ? QString(zt::ReplacePairHint) : QString());
  });
  connect(btnClear, &QPushButton::clicked, this, [this] {
    const int row = vleSamples->currentRow();
    // With no current row, the row is -1, and ShowRow ignores it.
    ClearReplacement(FRequest, row);
    ShowRow(row);
  });
  // Clicking any cell removes the last hint.
  connect(vleSamples, &QTableWidget::cellClicked, this, [this] { laHint->clear(); });
  // Apply only accepts the dialog; the caller then collects the choices with Fill.
  connect(btnApply, &QPushButton::clicked, this, &QDialog::accept);
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);

  auto* middle = new QVBoxLayout;
  middle->addStretch(1);
  for (QPushButton* b : {btnLocate, btnChoose, btnClear})
    middle->addWidget(b);
  middle->addStretch(1);
  auto* available = new QVBoxLayout;
  available->addWidget(new QLabel(zt::ReplaceAvailable, this));
  available->addWidget(lbAllSamples, 1);
  auto* lists = new QHBoxLayout;
  lists->addWidget(vleSamples, 3);
  lists->addLayout(middle);
  lists->addLayout(available, 2);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(btnApply);
  buttons->addWidget(btnCancel);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(lists, 1);
  layout->addWidget(laHint);
  layout->addLayout(buttons);
  resize(640, 420);
  // The first row is selected at the start, so the buttons have a row to act on.
  if (vleSamples->rowCount() > 0)
    vleSamples->setCurrentCell(0, 0);
}

// Every show clears the hint and selects the first available sample, replacing any selection made
// before the dialog was shown.
void TFormReplaceSamples::showEvent(QShowEvent* event)
{
  QDialog::showEvent(event);
  laHint->clear();
  if (lbAllSamples->count() > 0)
    lbAllSamples->setCurrentRow(0);
}

void TFormReplaceSamples::ShowRow(int row)
{
  // This guard lets callers pass currentRow() unchecked, which is -1 when nothing is selected.
  if (row < 0 || row >= vleSamples->rowCount())
    return;
  const int chosen = FRequest.Replacement[static_cast<size_t>(row)];
  // A non-negative choice must be a valid index into Available.
  vleSamples->item(row, 1)->setText(chosen >= 0 ? FromInfo(FRequest.Available[static_cast<size_t>(chosen)]) : QString());
}

void TFormReplaceSamples::Fill(TReplaceSamplesRequest& request) const
{
  // Only Replacement is copied out; the rest of the caller's request is left as it was.
  request.Replacement = FRequest.Replacement;
}

}  // namespace zelto
