/*
 * Wraps one modulators page for the session's layer zones in a dialog with a Close button;
 * ShowData forwards the layer index to the page, and Page exposes the page to the caller.
 */
#include "EditLayerDialog.h"

#include "ModulatorTexts.h"
#include "ModulatorsPage.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace zelto {

TEditLayerForm::TEditLayerForm(TEditorSession& session, QWidget* parent) : QDialog(parent)
{
  setObjectName("EditLayerForm");
  setWindowTitle(modtexts::EditLayerCaption);
  auto* layout = new QVBoxLayout(this);
  FPage = new TModulatorsPage(session, TModZone::Layer, this);
  layout->addWidget(FPage, 1);
  auto* close = new QPushButton(modtexts::Close, this);
  close->setObjectName("btnClose");
  connect(close, &QPushButton::clicked, this, &QDialog::accept);
  layout->addWidget(close, 0, Qt::AlignRight);
  resize(720, 380);
}

void TEditLayerForm::ShowData(int layer)
{
  FPage->ShowZone(layer);
}

}  // namespace zelto
