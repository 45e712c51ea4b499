// The save workflows' dialogs, each a view of its request: the compressed save's options, the
// snapshot chooser, the stop dialog of background work, and the definitions file's save dialog.
#pragma once

#include "SaveDialogs.h"

#include <QDialog>

#include <functional>
#include <string>

class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;
class QWidget;

namespace zelto {

// "Save QuikPacked": "Execute" accepts, "Cancel" rejects.
class TFixSamplesForm final : public QDialog {
  Q_OBJECT
public:
  explicit TFixSamplesForm(const TQuikPackRequest& request, QWidget* parent = nullptr);
  void Fill(TQuikPackRequest& request) const;

  QCheckBox* cbDupsRemoved;
  QCheckBox* cbPurgeUnused;
  QCheckBox* cbLinksChecked;
  QCheckBox* cbTo44100;
  QRadioButton* rbHigh;
  QRadioButton* rbMedium;
  QPushButton* btnExecute;
};

// "Snapshot files for SoundFont": "Read" (or a double-click) accepts with the entry selected in the
// request's choice; "Delete" deletes the selected snapshot at once.
class TfSnapshotFiles final : public QDialog {
  Q_OBJECT
public:
  explicit TfSnapshotFiles(TSnapshotFilesRequest& request, QWidget* parent = nullptr);

  QListWidget* ListBox1;
  QLabel* Label1;
  QPushButton* btnRead;
  QPushButton* btnDelete;

private:
  void ShowList();
  TSnapshotFilesRequest& FRequest;
};

// The stop dialog: a text that follows the work, and "Stop" (disabled without a stop function).
// Closing it stops too.
class TStopForm final : public QDialog {
  Q_OBJECT
public:
  explicit TStopForm(QWidget* parent = nullptr);
  void Start(const QString& caption, const QString& text, std::function<void()> stop);
  void SetText(const QString& text);
  void Finish();

  QLabel* laText;
  QPushButton* btnStop;

protected:
  void reject() override;

private:
  std::function<void()> FStop;
};

// "Save Definitions file" with its check box "Also save samples"; true when accepted.
bool RunDefinitionsSaveDialog(TDefsSaveRequest& request, QWidget* parent);

}  // namespace zelto
