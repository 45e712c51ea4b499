// The "File Info" page: the bank's INFO strings (five of them editable) and its statistics, as the
// session gives them; edits go back through the session's "Save changes".
#pragma once

#include "FileInfo.h"

#include <QWidget>

#include <string>
#include <utility>
#include <vector>

class QPushButton;
class QTableWidget;

namespace zelto {

class TFileInfoPage final : public QWidget {
  Q_OBJECT
public:
  explicit TFileInfoPage(QWidget* parent = nullptr);

  // Fills the INFO list from rows (empty: no bank) and the statistics. [UI]
  void SetFileInfo(const std::vector<std::string>& rows, const std::vector<std::pair<std::string, std::string>>& stats);
  void SetFileStats(const std::vector<std::pair<std::string, std::string>>& stats);
  // The rows as the user left them, as the bytes the bank keeps (each stays in its encoding).
  std::vector<std::string> EditedRows() const;

  QTableWidget* leSFInfo() const { return FInfo; }
  QTableWidget* StatisticsList() const { return FStats; }
  QPushButton* btnUpdateInfo() const { return FUpdate; }
  QPushButton* btnEditText() const { return FEditText; }
  // The session's rule for "Edit text"; the page adds that the selected row must be editable.
  void SetEditTextAllowed(bool allowed);

  QString RowText(int row) const;
  void SetRowText(int row, const QString& text);
  int SelectedRow() const;
  void SelectRow(int row);

signals:
  void UpdateInfoClicked();
  void EditTextClicked();
  void DuplicateSamplesClicked();

private:
  void RowChanged();

  QTableWidget* FInfo;
  QTableWidget* FStats;
  QPushButton* FUpdate;
  QPushButton* FEditText;
  std::vector<std::string> FRows;  // as filled, for the encoding of each edited text
  bool FEditAllowed = false;
};

}  // namespace zelto
