// The "File Info" page.
#include "FileInfoPage.h"

#include "SessionTexts.h"
#include "InfoText.h"
#include "Sf2Riff.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <filesystem>
#include <unordered_set>

namespace zelto {
namespace {

const char* const InfoCaptions[irCount] = {texts::RowFolder,     texts::RowFileName, texts::RowInternalName,
                                           texts::RowVersion,    texts::RowDate,     texts::RowDesigner,
                                           texts::RowCopyright,  texts::RowComments, texts::RowTargetEngine};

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

bool InfoRowEditable(int row)
{
  return row == irInternalName || row == irDate || row == irDesigner || row == irCopyright || row == irComments;
}

std::string* InfoRowString(TSf2Riff& doc, int row)
{
  switch (row) {
  case irInternalName: return &doc.INAM;
  case irDate: return &doc.ICRD;
  case irDesigner: return &doc.IENG;
  case irCopyright: return &doc.ICOP;
  case irComments: return &doc.ICMT;
  default: return nullptr;
  }
}

std::vector<std::pair<std::string, std::string>> FileStatistics(TSf2Riff& doc)
{
  std::unordered_set<const RSampleData0bj*> usedSamples;
  std::unordered_set<const RInstDataObj*> usedInsts;
  int samples = 0, insts = 0;
  unsigned instGens = 0;
  for (const auto& inst : doc.AllInsts) {
    if (!inst)
      continue;
    ++insts;
    instGens += doc.GetNumIGENS(inst.get());
    for (size_t s = 1; s < inst->SplitIGENs.size(); ++s)
      usedSamples.insert(inst->SplitIGENs[s].iSampleData);
  }
  for (const auto& p : doc.AllPresets)
    for (size_t l = 1; l < p->Layers.size(); ++l)
      usedInsts.insert(p->Layers[l].instData);
  int unusedSamples = 0;
  for (const auto& s : doc.AllSamples)
    if (s) {
      ++samples;
      unusedSamples += usedSamples.count(s.get()) ? 0 : 1;
    }
  int unusedInsts = 0;
  for (const auto& inst : doc.AllInsts)
    if (inst)
      unusedInsts += usedInsts.count(inst.get()) ? 0 : 1;
  auto purge = [](int n) { return std::to_string(n) + (n > 1 ? texts::StatPurge : ""); };
  return {{texts::StatSamples, std::to_string(samples)},
          {texts::StatSamplesUnused, purge(unusedSamples)},
          {texts::StatInstruments, std::to_string(insts)},
          {texts::StatInstrumentsUnused, purge(unusedInsts)},
          {texts::StatPresets, std::to_string(doc.AllPresets.size())},
          {texts::StatInstGens, std::to_string(instGens) + texts::StatGenLimit},
          {texts::StatPresetGens, std::to_string(doc.CountAllPGens()) + texts::StatGenLimit}};
}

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

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(infoBox, 3);
  layout->addWidget(statsBox, 2);

  connect(FUpdate, &QPushButton::clicked, this, &TFileInfoPage::UpdateInfoClicked);
  connect(FEditText, &QPushButton::clicked, this, &TFileInfoPage::EditTextClicked);
  connect(FInfo, &QTableWidget::currentCellChanged, this, &TFileInfoPage::RowChanged);
  FEditText->setEnabled(false);
}

void TFileInfoPage::SetFileInfo(TSf2Riff* doc)
{
  FInfo->setRowCount(0);
  FStats->setRowCount(0);
  FHasDocument = doc != nullptr;
  if (!doc) {
    RowChanged();
    return;
  }
  const std::filesystem::path path(doc->FileName);
  const std::string values[irCount] = {path.parent_path().string(),
                                       path.filename().string(),
                                       doc->INAM,
                                       std::to_string(doc->ifil.wMajor) + "." + std::to_string(doc->ifil.wMinor),
                                       doc->ICRD,
                                       doc->IENG,
                                       doc->ICOP,
                                       doc->ICMT,
                                       doc->ISNG};
  FInfo->setRowCount(irCount);
  for (int row = 0; row < irCount; ++row) {
    auto* key = new QTableWidgetItem(InfoCaptions[row]);
    key->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    auto* value = new QTableWidgetItem(FromInfo(values[row]));
    value->setFlags(InfoRowEditable(row) ? Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable
                                         : Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    FInfo->setItem(row, 0, key);
    FInfo->setItem(row, 1, value);
  }
  SelectRow(irInternalName);
  SetFileStats(doc);
}

void TFileInfoPage::SetFileStats(TSf2Riff* doc)
{
  FStats->setRowCount(0);
  if (!doc)
    return;
  const auto rows = FileStatistics(*doc);
  FStats->setRowCount(static_cast<int>(rows.size()));
  for (size_t i = 0; i < rows.size(); ++i) {
    FStats->setItem(static_cast<int>(i), 0, new QTableWidgetItem(QString::fromStdString(rows[i].first)));
    FStats->setItem(static_cast<int>(i), 1, new QTableWidgetItem(QString::fromStdString(rows[i].second)));
  }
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
  FEditText->setEnabled(FHasDocument && InfoRowEditable(FInfo->currentRow()));
}

}  // namespace zelto
