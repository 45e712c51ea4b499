// The modulators of one zone in a page of controls: the instrument page (a split of the current
// instrument, hosted by the zone editor) or the layer dialog (a layer of the current preset). The
// logic is the session's TModulatorEditor; this widget shows it and passes the user's edits on.
#pragma once

#include "ModulatorEditor.h"

#include <QWidget>

class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;

namespace zelto {

class TEditorSession;
class TfrmModulCurves;

class TModulatorsPage final : public QWidget {
  Q_OBJECT
public:
  TModulatorsPage(TEditorSession& session, TModZone zone, QWidget* parent = nullptr);
  ~TModulatorsPage() override;

  // Loads the split's (layer's) modulators; asks "Save changes to current modulator?" first when
  // the controls hold an unwritten change of the current modulator.
  void ShowZone(int zone);
  // The synthesizer's value of a target: shown when that target is selected (instrument page).
  void ShowTargetValue(int target, const QString& value);
  TModulatorEditor& Editor() { return FEditor; }

protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

private:
  TEditorSession& S;
  TModulatorEditor FEditor;
  bool FUpdating = false;
  QComboBox* cbModulators = nullptr;
  QComboBox* cbGenerator = nullptr;
  QComboBox* cbModContoller1 = nullptr;
  QComboBox* cbModContoller2 = nullptr;
  QPushButton* btnModCurve1 = nullptr;
  QPushButton* btnModCurve2 = nullptr;
  QSpinBox* spedAmount = nullptr;
  QLabel* paStatus = nullptr;
  QPushButton* btnAddMod = nullptr;
  QPushButton* btnUpdate = nullptr;
  QPushButton* btnDelMod = nullptr;
  QLabel* laWarning = nullptr;
  QPushButton* btnDefMods = nullptr;
  QLabel* paTargetValue = nullptr;
  TfrmModulCurves* FCurves = nullptr;

  void ShowEditor();
  void FillList();
  void AskToSave();
  void ChooseCurve(int which);
  void ShowDefaults();
};

}  // namespace zelto
