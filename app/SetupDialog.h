// The Setup dialog: the MIDI input, the audio output and the program options, stored in the settings at
// OK.
#pragma once

#include <QDialog>

class QCheckBox;
class QListWidget;
class QRadioButton;
class QTabWidget;
class QLabel;

namespace zelto {

class TAudioSetupPanel;

class TSetupForm1 final : public QDialog {
  Q_OBJECT
public:
  explicit TSetupForm1(QWidget* parent = nullptr);

  // Writes every option of the dialog to the settings. [UI]
  void btnOKClick();

private:
  void FormShow();
  void PageControl1Change(int page);

  QTabWidget* FPages;
  QLabel* FHeader;
  QListWidget* FMidiPorts;
  QCheckBox* FAutoMidiPort;
  QCheckBox* FLoadConfig;
  QRadioButton* FMiddleC3;
  QRadioButton* FMiddleC5;
  QCheckBox* FStandardDialogs;
  QCheckBox* FDataTable;
  QCheckBox* FShowHints;
  QCheckBox* FAskSaveWorkspace;
  TAudioSetupPanel* FAudio = nullptr;
};

}  // namespace zelto
