// The "Edit text" dialog: one INFO string in a multi-line memo, saved back or to a text file.
#pragma once

#include <QDialog>

class QPlainTextEdit;
class QPushButton;

namespace zelto {

class TfEditText final : public QDialog {
  Q_OBJECT
public:
  explicit TfEditText(QWidget* parent = nullptr);

  void SetText(const QString& text, const QString& suggestedFile);
  QString Text() const;

private:
  void SaveToFileClick();

  QPlainTextEdit* FMemo;
  QPushButton* FSaveToFile;
  QString FSuggestedFile;
};

}  // namespace zelto
