// The sample maintenance dialogs: "Duplicate samples" and "Samples and Splits". Both show what the
// session's request holds and hand every button to it.
#include "QtInterface.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace zelto {
namespace {

template <size_t N>
void FillGrid(QTableWidget* grid, const std::vector<std::array<std::string, N>>& rows)
{
  grid->setRowCount(static_cast<int>(rows.size()));
  for (int r = 0; r < static_cast<int>(rows.size()); ++r)
    for (int c = 0; c < static_cast<int>(N); ++c)
      grid->setItem(r, c, new QTableWidgetItem(QString::fromStdString(rows[static_cast<size_t>(r)][static_cast<size_t>(c)])));
  grid->resizeColumnsToContents();
}

template <size_t N>
QTableWidget* MakeGrid(QWidget* parent, const std::array<const char*, N>& titles, const char* name)
{
  auto* grid = new QTableWidget(0, static_cast<int>(N), parent);
  grid->setObjectName(name);
  QStringList header;
  for (const char* t : titles)
    header << t;
  grid->setHorizontalHeaderLabels(header);
  grid->verticalHeader()->hide();
  grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid->setSelectionMode(QAbstractItemView::SingleSelection);
  return grid;
}

}  // namespace

void TQtInterface::DuplicateSamplesDialog(TDuplicateSamplesRequest& request)
{
  QDialog dialog(FParent);
  dialog.setWindowTitle("Duplicate samples");
  dialog.setObjectName("DupSamplesForm");
  auto* layout = new QVBoxLayout(&dialog);
  auto* count = new QLabel(QString::fromStdString(request.CountText), &dialog);
  layout->addWidget(count);
  QTableWidget* grid = MakeGrid(&dialog, TDuplicateSamplesRequest::Titles, "sgPairs");
  layout->addWidget(grid);
  auto* buttons = new QHBoxLayout;
  auto* first = new QPushButton("Show first sample", &dialog);
  auto* second = new QPushButton("Show second sample", &dialog);
  auto* selected = new QPushButton("Replace Selected", &dialog);
  auto* all = new QPushButton("Replace All", &dialog);
  auto* close = new QPushButton("Close", &dialog);
  first->setObjectName("btnShowFirst");
  second->setObjectName("btnShowSecond");
  selected->setObjectName("btnReplaceSelected");
  all->setObjectName("btnReplaceAll");
  for (QPushButton* b : {first, second, selected, all, close})
    buttons->addWidget(b);
  layout->addLayout(buttons);

  auto show = [&] {
    std::vector<std::array<std::string, 9>> rows;
    for (const auto& row : request.Rows)
      rows.push_back(row.Cells);
    FillGrid(grid, rows);
    grid->selectRow(request.Selected);
    for (QPushButton* b : {first, second, selected, all})
      b->setEnabled(request.ButtonsEnabled);
  };
  auto sample = [&](bool ofFirst) {
    const int r = grid->currentRow();
    if (r >= 0 && r < static_cast<int>(request.Rows.size()) && request.ShowSample) {
      const auto& row = request.Rows[static_cast<size_t>(r)];
      if (const int index = ofFirst ? row.First : row.Second; index >= 0)
        request.ShowSample(index);
    }
  };
  QObject::connect(first, &QPushButton::clicked, &dialog, [&] { sample(true); });
  QObject::connect(second, &QPushButton::clicked, &dialog, [&] { sample(false); });
  QObject::connect(grid, &QTableWidget::cellClicked, &dialog, [&] {
    if (request.ShowSampleOnClick)
      sample(true);
  });
  QObject::connect(selected, &QPushButton::clicked, &dialog, [&] {
    if (request.ReplaceSelected)
      request.ReplaceSelected(request, grid->currentRow());
    show();
  });
  QObject::connect(all, &QPushButton::clicked, &dialog, [&] {
    if (request.ReplaceAll)
      request.ReplaceAll(request);
    show();
  });
  QObject::connect(close, &QPushButton::clicked, &dialog, &QDialog::accept);
  show();
  dialog.resize(760, 420);
  dialog.exec();
}

void TQtInterface::SamplesAndSplitsDialog(TSamplesAndSplitsRequest& request)
{
  QDialog dialog(FParent);
  dialog.setWindowTitle("Samples and Splits");
  dialog.setObjectName("fSamplesAndSplits");
  auto* layout = new QVBoxLayout(&dialog);
  QTableWidget* grid = MakeGrid(&dialog, TSamplesAndSplitsRequest::Titles, "sgSamples");
  FillGrid(grid, request.Rows);
  layout->addWidget(grid);
  layout->addWidget(new QLabel(TSamplesAndSplitsRequest::Note, &dialog));
  auto* buttons = new QHBoxLayout;
  auto* save = new QPushButton("Save as CSV file", &dialog);
  save->setObjectName("btnSaveCsv");
  auto* close = new QPushButton("Close", &dialog);
  buttons->addWidget(save);
  buttons->addStretch();
  buttons->addWidget(close);
  layout->addLayout(buttons);
  QObject::connect(save, &QPushButton::clicked, &dialog, [&] {
    if (request.SaveCsv)
      request.SaveCsv();
  });
  QObject::connect(close, &QPushButton::clicked, &dialog, &QDialog::accept);
  dialog.resize(620, 480);
  dialog.exec();
}

}  // namespace zelto
