// The "File Info" page: the bank's INFO strings (five of them editable) and its statistics.
#pragma once

#include <QWidget>

#include <string>
#include <utility>
#include <vector>

class QPushButton;
class QTableWidget;

namespace zelto {

class TSf2Riff;

// Rows of the INFO list, in order.
enum TInfoRow { irFolder, irFileName, irInternalName, irVersion, irDate, irDesigner, irCopyright, irComments, irTargetEngine, irCount };

// Whether a row may be edited, and the INFO string an editable row shows (nullptr for the others).
bool InfoRowEditable(int row);
std::string* InfoRowString(TSf2Riff& doc, int row);

// The statistics rows: caption and value text.
std::vector<std::pair<std::string, std::string>> FileStatistics(TSf2Riff& doc);

class TFileInfoPage final : public QWidget {
  Q_OBJECT
public:
  explicit TFileInfoPage(QWidget* parent = nullptr);

  // Fills the INFO list (and the statistics) from doc; empties both for nullptr. [UI]
  void SetFileInfo(TSf2Riff* doc);
  void SetFileStats(TSf2Riff* doc);

  QTableWidget* leSFInfo() const { return FInfo; }
  QTableWidget* StatisticsList() const { return FStats; }
  QPushButton* btnUpdateInfo() const { return FUpdate; }
  QPushButton* btnEditText() const { return FEditText; }

  QString RowText(int row) const;
  void SetRowText(int row, const QString& text);
  int SelectedRow() const;
  void SelectRow(int row);

signals:
  void UpdateInfoClicked();
  void EditTextClicked();

private:
  void RowChanged();

  QTableWidget* FInfo;
  QTableWidget* FStats;
  QPushButton* FUpdate;
  QPushButton* FEditText;
  bool FHasDocument = false;
};

}  // namespace zelto
