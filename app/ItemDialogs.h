// The small dialogs of the editing commands, each a view of its request: built from what the
// session filled in, and filling in the user's choice.
#pragma once

#include "EditDialogs.h"

#include <QDialog>

#include <vector>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace zelto {

// "New Preset" / "Add layers".
class TNewPresetForm final : public QDialog {
  Q_OBJECT
public:
  explicit TNewPresetForm(const TNewPresetRequest& request, QWidget* parent = nullptr);
  // The choice into the request; false when it is no choice (no source).
  bool Fill(TNewPresetRequest& request) const;

  QSpinBox* spedBank;
  QSpinBox* spedIndex;
  QLineEdit* edName;
  QComboBox* cbFiles;
  QListWidget* cbInstruments;

private:
  void ShowSource(int source, bool first);
  const TNewPresetRequest FRequest;
  QLabel* FSourceLabel;
};

// "New Instrument" / "New Splits" / "Copy/Paste Wave Samples".
class TNewSplitsForm final : public QDialog {
  Q_OBJECT
public:
  explicit TNewSplitsForm(const TNewSplitsRequest& request, QWidget* parent = nullptr);
  bool Fill(TNewSplitsRequest& request) const;

  QLineEdit* edName;
  QRadioButton* rbSplits;
  QRadioButton* rbSamples;
  QComboBox* cbFiles;
  QComboBox* cbSourceInstru;
  QListWidget* clbSamples;
  QCheckBox* cbOnlyUnused;
  QCheckBox* cbAssignToKeys;

private:
  void Refill();
  void CheckAll(bool on);
  void CheckRange();
  int Mode() const;
  const TNewSplitsRequest FRequest;
  QLabel* FSourceLabel;
  QLabel* FListLabel;
  std::vector<int> FShown;  // per list row: the position in the request's samples or splits
};

// "Copy and paste Presets".
class TCopyPresetsForm final : public QDialog {
  Q_OBJECT
public:
  explicit TCopyPresetsForm(const TCopyPresetsRequest& request, QWidget* parent = nullptr);
  bool Fill(TCopyPresetsRequest& request) const;

  QListWidget* lbSources;
  QListWidget* clbPresets;
  QButtonGroup* rgPresetExists;
  QButtonGroup* rgInstrumentExists;

private:
  void ShowSource(int source);
  void Remember();
  const TCopyPresetsRequest FRequest;
  std::vector<std::vector<bool>> FChecks;  // per source, kept while switching
  int FShownSource = -1;
};

// "Select Instrument".
class TFormSelectInstr final : public QDialog {
  Q_OBJECT
public:
  explicit TFormSelectInstr(const TSelectInstrumentRequest& request, QWidget* parent = nullptr);
  bool Fill(TSelectInstrumentRequest& request) const;

  QListWidget* lbInstruments;
  QPushButton* btnOK;
};

// "Edit sample name" (samples and instruments).
class TEditSNameForm final : public QDialog {
  Q_OBJECT
public:
  explicit TEditSNameForm(const TItemNameRequest& request, QWidget* parent = nullptr);
  bool Fill(TItemNameRequest& request) const;

  QLineEdit* edName;
};

// "Edit name" of a preset, with its bank and number.
class TEditNameForm final : public QDialog {
  Q_OBJECT
public:
  explicit TEditNameForm(const TPresetNameRequest& request, QWidget* parent = nullptr);
  bool Fill(TPresetNameRequest& request) const;

  QSpinBox* spedBank;
  QSpinBox* spedPreset;
  QLineEdit* edName;
};

}  // namespace zelto
