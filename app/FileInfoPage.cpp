// The "File Info" page.
#include "FileInfoPage.h"

#include "InfoText.h"
#include "SessionTexts.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace zelto {
namespace {

QTableWidget* KeyValueList(QWidget* parent, const char* name)
{
  auto* t = new QTableWidget(0, 2, parent);
  t->setObjectName(name);
  t->setHorizontalHeaderLabels({"Key", "Value"});
  t->verticalHeader()->hide();
  t->horizontalHeader()->setStretchLastSection(true);
  t->setSelectionBehavior(QAbstractItemView::SelectRows);
  t->setSelectionMode(QAbstractItemView::SingleSelection);
  t->setColumnWidth(0, 190);
  return t;
}

}  // namespace

TFileInfoPage::TFileInfoPage(QWidget* parent) : QWidget(parent)
{
  auto* infoBox = new QGroupBox(texts::InfoCaption, this);
  FInfo = KeyValueList(infoBox, "leSFInfo");
  FUpdate = new QPushButton(texts::SaveChanges, infoBox);
  FUpdate->setObjectName("btnUpdateInfo");
  FEditText = new QPushButton(texts::EditText, infoBox);
  FEditText->setObjectName("btnEditText");
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(FUpdate);
  buttons->addWidget(FEditText);
  buttons->addStretch();
  auto* infoLayout = new QVBoxLayout(infoBox);
  infoLayout->addWidget(FInfo);
  infoLayout->addLayout(buttons);

  auto* statsBox = new QGroupBox(texts::StatisticsCaption, this);
  FStats = KeyValueList(statsBox, "StatisticsList");
  FStats->setEditTriggers(QAbstractItemView::NoEditTriggers);
  auto* statsLayout = new QVBoxLayout(statsBox);
  statsLayout->addWidget(FStats);
  auto* duplicates = new QPushButton("Show Duplicate Samples", statsBox);
  duplicates->setObjectName("btnDuplicateSamples");
  auto* statsButtons = new QHBoxLayout;
  statsButtons->addWidget(duplicates);
  statsButtons->addStretch();
  statsLayout->addLayout(statsButtons);
  connect(duplicates, &QPushButton::clicked, this, &TFileInfoPage::DuplicateSamplesClicked);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(infoBox, 3);
  layout->addWidget(statsBox, 2);

  connect(FUpdate, &QPushButton::clicked, this, &TFileInfoPage::UpdateInfoClicked);
  connect(FEditText, &QPushButton::clicked, this, &TFileInfoPage::EditTextClicked);
  connect(FInfo, &QTableWidget::currentCellChanged, this, &TFileInfoPage::RowChanged);
  FEditText->setEnabled(false);
}

void TFileInfoPage::SetFileInfo(const std::vector<std::string>& rows,
                                const std::vector<std::pair<std::string, std::string>>& stats)
{
  FInfo->setRowCount(0);
  FRows = rows;
  if (rows.size() != irCount) {
    FStats->setRowCount(0);
    RowChanged();
    return;
  }
  FInfo->setRowCount(irCount);
  for (int row = 0; row < irCount; ++row) {
    auto* key = new QTableWidgetItem(InfoRowCaption(row));
    key->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    auto* value = new QTableWidgetItem(FromInfo(rows[static_cast<size_t>(row)]));
    value->setFlags(InfoRowEditable(row) ? Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable
                                         : Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    FInfo->setItem(row, 0, key);
    FInfo->setItem(row, 1, value);
  }
  SelectRow(irInternalName);
  SetFileStats(stats);
}

void TFileInfoPage::SetFileStats(const std::vector<std::pair<std::string, std::string>>& stats)
{
  FStats->setRowCount(static_cast<int>(stats.size()));
  for (size_t i = 0; i < stats.size(); ++i) {
    FStats->setItem(static_cast<int>(i), 0, new QTableWidgetItem(QString::fromStdString(stats[i].first)));
    FStats->setItem(static_cast<int>(i), 1, new QTableWidgetItem(QString::fromStdString(stats[i].second)));
  }
}

std::vector<std::string> TFileInfoPage::EditedRows() const
{
  std::vector<std::string> rows = FRows;
  for (int row = 0; row < static_cast<int>(rows.size()); ++row)
    if (InfoRowEditable(row))
      rows[static_cast<size_t>(row)] = ToInfo(RowText(row), rows[static_cast<size_t>(row)]);
  return rows;
}

void TFileInfoPage::SetEditTextAllowed(bool allowed)
{
  FEditAllowed = allowed;
  RowChanged();
}

QString TFileInfoPage::RowText(int row) const
{
  const QTableWidgetItem* item = FInfo->item(row, 1);
  return item ? item->text() : QString();
}

void TFileInfoPage::SetRowText(int row, const QString& text)
{
  if (QTableWidgetItem* item = FInfo->item(row, 1))
    item->setText(text);
}

int TFileInfoPage::SelectedRow() const
{
  return FInfo->currentRow();
}

void TFileInfoPage::SelectRow(int row)
{
  FInfo->setCurrentCell(row, 1);
  RowChanged();
}

void TFileInfoPage::RowChanged()
{
  FEditText->setEnabled(FEditAllowed && !FRows.empty() && InfoRowEditable(FInfo->currentRow()));
}

}  // namespace zelto
