// The splits view: the current instrument's splits grid, its tools menu, the check boxes the keyboard
// reads, the controller tester and the buttons that move the selected split. Every action is one
// call of the session's splits view; the view refreshes itself from the session. [UI]
#pragma once

#include <QWidget>

#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QMenu;
class QSlider;
class QToolButton;

namespace zelto {

class TEditorSession;
class TZoneGridView;

class TSplitsForm final : public QWidget {
  Q_OBJECT
public:
  // status: the main window's status-bar panel that shows the hovered row's description.
  TSplitsForm(TEditorSession& session, std::function<void(int, const QString&)> status, QWidget* parent = nullptr);
  // Shows the session as it is now.
  void Refresh();

  TZoneGridView* sgSplits = nullptr;
  QToolButton* btnSplitTools = nullptr;
  QMenu* pmSplitTools = nullptr;
  QMenu* pmGrid = nullptr;  // "Erase value", "Show wave data"
  QCheckBox* cbPlayGlobal = nullptr;
  QCheckBox* cbPlayAllSplits = nullptr;
  QCheckBox* cbShowDefaults = nullptr;
  QCheckBox* cbKeepPlaying = nullptr;
  QCheckBox* cbKeyboardSelect = nullptr;
  QComboBox* cbModContoller1 = nullptr;
  QSlider* tbController = nullptr;
  QLabel* stNumSplits = nullptr;
  QToolButton* btnMoveToFirst = nullptr;
  QToolButton* btnMoveLeft = nullptr;
  QToolButton* btnMoveRight = nullptr;
  QToolButton* btbMoveToEnd = nullptr;
  QToolButton* btnAutosort = nullptr;

protected:
  void showEvent(QShowEvent* event) override;

private:
  QWidget* CreateToolBar();
  QWidget* CreateSplitBar();
  void PrepareToolsMenu();
  void RunTool(int tool);

  TEditorSession& S;
};

}  // namespace zelto
