// "Audio Samples": the bank's samples by name, one to choose; with the link tools' "Find link" and
// "Remove link" when the caller asks for them.
#include "QtInterface.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace zelto {

TAssignAudioResult TQtInterface::AssignAudioDialog(TAssignAudioRequest& request)
{
  QDialog dialog(FParent);
  dialog.setWindowTitle("Audio Samples");
  dialog.setObjectName("AssignAudioForm");
  auto* layout = new QVBoxLayout(&dialog);
  auto* badLink = new QLabel(BadLinkNotice, &dialog);
  badLink->setObjectName("laBadLink");
  badLink->setStyleSheet("color: red");
  badLink->setVisible(request.BadLinkVisible);
  layout->addWidget(badLink);
  auto* prompt = new QLabel(QString::fromStdString(request.Prompt), &dialog);
  prompt->setObjectName("Label1");
  layout->addWidget(prompt);
  auto* list = new QListWidget(&dialog);
  list->setObjectName("lbAllSamples");
  for (const std::string& name : request.Names)
    list->addItem(QString::fromStdString(name));
  layout->addWidget(list);
  auto* buttons = new QHBoxLayout;
  auto* find = new QPushButton("Find link", &dialog);
  find->setObjectName("btnFindLink");
  auto* remove = new QPushButton("Remove link", &dialog);
  remove->setObjectName("btnRemoveLink");
  auto* ok = new QPushButton("OK", &dialog);
  ok->setObjectName("btnOK");
  ok->setDefault(true);
  auto* cancel = new QPushButton("&Cancel", &dialog);
  cancel->setObjectName("btnCancel");
  find->setVisible(request.LinkButtonsVisible);
  remove->setVisible(request.LinkButtonsVisible);
  for (QPushButton* b : {find, remove})
    buttons->addWidget(b);
  buttons->addStretch();
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  layout->addLayout(buttons);

  auto locate = [list](int item) {
    if (item < 0 || item >= list->count())
      return;
    list->setCurrentRow(item);
    list->scrollToItem(list->item(item), QAbstractItemView::PositionAtTop);
  };
  locate(request.Preselected);
  TAssignAudioResult result = aaCancel;
  QObject::connect(find, &QPushButton::clicked, &dialog, [&] {
    if (list->currentRow() >= 0 && request.FindLink)
      locate(request.FindLink(list->currentRow()));
  });
  QObject::connect(remove, &QPushButton::clicked, &dialog, [&] {
    result = aaRemoveLink;
    dialog.accept();
  });
  auto take = [&] {
    request.Selected = list->currentRow();
    result = request.Close(true);
    dialog.accept();
  };
  QObject::connect(ok, &QPushButton::clicked, &dialog, take);
  QObject::connect(list, &QListWidget::itemDoubleClicked, &dialog, take);
  QObject::connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
  dialog.resize(360, 480);
  dialog.exec();
  return result;
}

}  // namespace zelto
