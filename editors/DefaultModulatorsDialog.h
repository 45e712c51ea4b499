// The default modulators of the SoundFont format, copied into the split being edited.
#pragma once

#include <QDialog>

class QListWidget;
class QPushButton;

namespace zelto {

class TModulatorEditor;

class TfDefModulators final : public QDialog {
  Q_OBJECT
public:
  TfDefModulators(TModulatorEditor& editor, QWidget* parent = nullptr);

private:
  TModulatorEditor& FEditor;
  QListWidget* ListBox1 = nullptr;
  QPushButton* btnAddCopy = nullptr;
  QPushButton* btnAddNullCopy = nullptr;

  void ShowRow();
  void Copy(bool nullCopy);
};

}  // namespace zelto
