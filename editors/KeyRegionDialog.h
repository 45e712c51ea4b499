// "Edit split region": the key ranges, velocity ranges and root keys of the current instrument's
// splits, one sample at a time, on a drawn keyboard. The logic is the session's TKeyRegionEditor.
#pragma once

#include "KeyRegionEditor.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;

namespace zelto {

class TEditorSession;
class TKeyRegionKeyboard;

class TKeyRegionForm final : public QDialog {
  Q_OBJECT
public:
  explicit TKeyRegionForm(TEditorSession& session, QWidget* parent = nullptr);
  // Takes the undo state, fills the list and shows the dialog modally; false when there is nothing
  // to arrange.
  bool Run();
  TKeyRegionEditor& Editor() { return FEditor; }

protected:
  void done(int result) override;

private:
  TEditorSession& S;
  TKeyRegionEditor FEditor;
  bool FUpdating = false;
  QComboBox* ComboBox1 = nullptr;
  QPushButton *btnSort = nullptr, *btnPrev = nullptr, *btnNext = nullptr, *btnDetect = nullptr;
  QPushButton *btnUserRootKey = nullptr, *btnAuto = nullptr, *btnSave = nullptr;
  QLabel *stVirtualKey = nullptr, *laOrigRoot = nullptr, *laSplitRoot = nullptr;
  QSpinBox *edOrigRoot = nullptr, *edSplitRoot = nullptr, *edKeyLo = nullptr, *edKeyHi = nullptr;
  QSpinBox *edVelLo = nullptr, *edVelHi = nullptr;
  QCheckBox *cbSingleKey = nullptr, *cbUseRootKey = nullptr;
  TKeyRegionKeyboard* pbKeyboard = nullptr;

  void FillList();
  void ShowValues();
  void Take(int entry);
  bool AskSave();
};

}  // namespace zelto
