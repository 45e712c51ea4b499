// The "New file name" dialog for a new bank, which accepts only names a file may have.
#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace zelto {

// True when name is not blank and holds none of the nine characters a file name must not contain.
bool ValidNewFileName(const QString& name);

class TNewFileDialog final : public QDialog {
  Q_OBJECT
public:
  explicit TNewFileDialog(QWidget* parent = nullptr);

  void SetName(const QString& name);
  QString Name() const;

protected:
  void done(int result) override;

private:
  void NameChanged();

  QLineEdit* FEdit;
  QPushButton* FOk;
  QLabel* FInvalid;
  QLabel* FInvalidChars;
};

}  // namespace zelto
