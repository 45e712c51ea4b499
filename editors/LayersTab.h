// The layers view: the current preset's layers grid, the layer count, the check boxes the keyboard
// reads, "Multi edit" and the modulator button's count. Every action is one call of the session's
// layers view; the view refreshes itself from the session. [UI]
#pragma once

#include <QWidget>

#include <functional>

class QCheckBox;
class QLabel;
class QPushButton;

namespace zelto {

class TEditorSession;
class TZoneGridView;

class TLayersForm final : public QWidget {
  Q_OBJECT
public:
  // status: the main window's status-bar panel that shows the hovered row's description.
  TLayersForm(TEditorSession& session, std::function<void(int, const QString&)> status, QWidget* parent = nullptr);
  // Shows the session as it is now.
  void Refresh();

  TZoneGridView* sgLayers = nullptr;
  QPushButton* btnMultiEdit = nullptr;
  QLabel* stNumLayers = nullptr;
  QCheckBox* cbPlayGlobal = nullptr;
  QCheckBox* cbPlayAllLayers = nullptr;
  QPushButton* btnModulators = nullptr;

protected:
  void showEvent(QShowEvent* event) override;

private:
  TEditorSession& S;
};

}  // namespace zelto
