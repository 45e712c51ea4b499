// "Edit modulators": the modulators of one layer of the current preset.
#pragma once

#include <QDialog>

namespace zelto {

class TEditorSession;
class TModulatorsPage;

class TEditLayerForm final : public QDialog {
  Q_OBJECT
public:
  explicit TEditLayerForm(TEditorSession& session, QWidget* parent = nullptr);
  // Loads the layer's modulators; the caller then shows the dialog.
  void ShowData(int layer);
  TModulatorsPage* Page() const { return FPage; }

private:
  TModulatorsPage* FPage = nullptr;
};

}  // namespace zelto
