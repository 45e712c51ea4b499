// The multi-edit dialog over the session's request.
#include "EditMultiDialog.h"

#include "InfoText.h"
#include "MultiEdit.h"
#include "ZoneTexts.h"

#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace zelto {
namespace zt = zonetexts;
namespace {

// None of the dialog's buttons is auto-default, so a focused button does not become the default
// that Enter presses.
QPushButton* Button(const char* name, const char* caption, QWidget* parent)
{
  auto* b = new QPushButton(caption, parent);
  b->setObjectName(name);
  b->setAutoDefault(false);
  return b;
}

}  // namespace

TfEditMulti::TfEditMulti(TMultiEditRequest& request, QWidget* parent) : QDialog(parent), FRequest(request)
{
  setObjectName("fEditMulti");
  setWindowTitle(zt::MultiEditCaption);
  // There is one table row per request row, in the same order; TakeSelection and ShowRows rely on
  // table row r matching Rows[r].
  nxInstruments = new QTableWidget(static_cast<int>(request.Rows.size()), 3, this);
  nxInstruments->setObjectName("nxInstruments");
  nxInstruments->setHorizontalHeaderLabels({zt::MultiEditSel, zt::MultiEditInstrument, zt::MultiEditGenerator});
  nxInstruments->setEditTriggers(QAbstractItemView::NoEditTriggers);
  nxInstruments->setSelectionMode(QAbstractItemView::SingleSelection);
  nxInstruments->verticalHeader()->hide();
  nxInstruments->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
  for (int r = 0; r < nxInstruments->rowCount(); ++r) {
    // Without ItemIsUserCheckable, Qt never toggles the box itself: only the cellClicked handler
    // and ShowRows set its state, and the state ShowRows gives it is what makes the box appear.
    auto* sel = new QTableWidgetItem;
    sel->setFlags(Qt::ItemIsEnabled);  // a click anywhere in the cell toggles it
    nxInstruments->setItem(r, 0, sel);
    auto* name = new QTableWidgetItem(FromInfo(request.Rows[static_cast<size_t>(r)].Name));
    name->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    nxInstruments->setItem(r, 1, name);
    auto* value = new QTableWidgetItem;
    value->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    value->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    nxInstruments->setItem(r, 2, value);
  }
  connect(nxInstruments, &QTableWidget::cellClicked, this, [this](int row, int column) {
    // Only the selection column reacts; clicks on names or values just select the cell.
    if (column != 0)
      return;
    QTableWidgetItem* sel = nxInstruments->item(row, 0);
    // The toggled tick lives only in the table until TakeSelection copies it into the request.
    sel->setCheckState(sel->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
  });

  edOrigVal = new QLineEdit(QString::fromStdString(request.OldValue), this);
  edOrigVal->setObjectName("edOrigVal");
  edOrigVal->setReadOnly(true);
  nbNewVal = new QDoubleSpinBox(this);
  nbNewVal->setObjectName("nbNewVal");
  // A NewValue outside plus or minus 1e6 is shown clamped to that range; three decimals are kept.
  nbNewVal->setRange(-1e6, 1e6);
  nbNewVal->setDecimals(3);
  nbNewVal->setValue(request.NewValue);
  auto* fields = new QFormLayout;
  fields->addRow(zt::MultiEditOldValue, edOrigVal);
  fields->addRow(zt::MultiEditNewValue, nbNewVal);

  btnSelectOld = Button("btnSelectOld", zt::MultiEditSelectOld, this);
  btnSelectAll = Button("btnSelectAll", zt::MultiEditSelectAll, this);
  btnSelectNone = Button("btnSelectNone", zt::MultiEditSelectNone, this);
  btnApply = Button("btnApply", zt::MultiEditApply, this);
  btnClose = Button("btnClose", zt::MultiEditClose, this);
  // The table's ticks go into the request first, so SelectAllWithOldValue works on what the user
  // sees, and ShowRows then shows its result.
  connect(btnSelectOld, &QPushButton::clicked, this, [this] {
    TakeSelection();
    SelectAllWithOldValue(FRequest);
    ShowRows();
  });
  connect(btnSelectAll, &QPushButton::clicked, this, [this] {
    // Select all and Select none set the request directly; the table follows through ShowRows.
    for (auto& row : FRequest.Rows)
      row.Selected = true;
    ShowRows();
  });
  connect(btnSelectNone, &QPushButton::clicked, this, [this] {
    for (auto& row : FRequest.Rows)
      row.Selected = false;
    ShowRows();
  });
  connect(btnApply, &QPushButton::clicked, this, [this] {
    // The ticks and the new value are copied into the request before Apply runs, and nothing is
    // done without an Apply callback. ShowRows then shows the rows' values as Apply left them,
    // while the dialog stays open.
    TakeSelection();
    FRequest.NewValue = nbNewVal->value();
    if (FRequest.Apply)
      FRequest.Apply(FRequest);
    ShowRows();
  });
  connect(btnClose, &QPushButton::clicked, this, &QDialog::accept);

  auto* buttons = new QHBoxLayout;
  for (QPushButton* b : {btnSelectOld, btnSelectAll, btnSelectNone})
    buttons->addWidget(b);
  buttons->addStretch(1);
  buttons->addWidget(btnApply);
  buttons->addWidget(btnClose);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(nxInstruments, 1);
  layout->addLayout(fields);
  layout->addLayout(buttons);
  resize(460, 520);
  ShowRows();
}

void TfEditMulti::TakeSelection()
{
  // Stops at the shorter of table and request; both have the same length from construction.
  for (int r = 0; r < nxInstruments->rowCount() && static_cast<size_t>(r) < FRequest.Rows.size(); ++r)
    FRequest.Rows[static_cast<size_t>(r)].Selected = nxInstruments->item(r, 0)->checkState() == Qt::Checked;
}

void TfEditMulti::ShowRows()
{
  // Only the ticks and value texts are rewritten; the name column is set once in the constructor.
  for (int r = 0; r < nxInstruments->rowCount() && static_cast<size_t>(r) < FRequest.Rows.size(); ++r) {
    const TMultiEditRequest::TRow& row = FRequest.Rows[static_cast<size_t>(r)];
    nxInstruments->item(r, 0)->setCheckState(row.Selected ? Qt::Checked : Qt::Unchecked);
    nxInstruments->item(r, 2)->setText(QString::fromStdString(row.Value));
  }
}

}  // namespace zelto
