// The layers view's widgets over the session's layers view.
#include "LayersTab.h"

#include "EditLayerDialog.h"
#include "EditorSession.h"
#include "LayersView.h"
#include "Translation.h"
#include "ZoneGridView.h"
#include "ZoneTexts.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace zelto {
namespace zt = zonetexts;

// Builds a bar of the count label, two play check boxes and two buttons above the layers grid.
// Each widget forwards to S.LayersView(), and the grid reads through the source lambdas whenever
// it refreshes.
TLayersForm::TLayersForm(TEditorSession& session, std::function<void(int, const QString&)> status, QWidget* parent)
    : QWidget(parent), S(session)
{
  setObjectName("fLayers");
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(2);

  auto* bar = new QHBoxLayout;
  stNumLayers = new QLabel(this);
  stNumLayers->setObjectName("stNumLayers");
  MarkAsData(stNumLayers);
  bar->addWidget(stNumLayers);
  cbPlayGlobal = new QCheckBox(zt::PlayGlobalLayer, this);
  cbPlayGlobal->setObjectName("cbPlayGlobal");
  // clicked fires only on user action, so Refresh setting the box does not write back to the view.
  connect(cbPlayGlobal, &QCheckBox::clicked, this, [this](bool on) { S.LayersView().SetPlayGlobal(on); });
  bar->addWidget(cbPlayGlobal);
  cbPlayAllLayers = new QCheckBox(zt::PlayAllLayers, this);
  cbPlayAllLayers->setObjectName("cbPlayAllLayers");
  connect(cbPlayAllLayers, &QCheckBox::clicked, this, [this](bool on) { S.LayersView().SetPlayAllLayers(on); });
  bar->addWidget(cbPlayAllLayers);
  bar->addStretch(1);
  btnMultiEdit = new QPushButton(zt::MultiEditButton, this);
  btnMultiEdit->setObjectName("btnMultiEdit");
  btnMultiEdit->setToolTip(zt::MultiEditHint);
  connect(btnMultiEdit, &QPushButton::clicked, this, [this] { S.LayersView().MultiEdit(sgLayers->CurrentGridRow()); });
  bar->addWidget(btnMultiEdit);
  btnModulators = new QPushButton(zt::EditModulators, this);
  btnModulators->setObjectName("btnModulators");
  MarkAsData(btnModulators);  // its caption carries the count
  // Does nothing without a selected layer or preset data, the same test that enables the button in
  // Refresh. The modal dialog is translated before it is filled, and the Refresh afterwards
  // updates the count in the caption.
  connect(btnModulators, &QPushButton::clicked, this, [this] {
    const int layer = S.LayersView().SelectedLayer();
    if (layer < 0 || !S.CurrentPresetData())
      return;
    TEditLayerForm dialog(S, this);
    RetranslateTree(&dialog);
    dialog.ShowData(layer);
    dialog.exec();
    Refresh();
  });
  bar->addWidget(btnModulators);
  layout->addLayout(bar);

  TZoneGridSource source;
  source.Grid = [this] { return S.LayersView().Grid(); };
  source.EditText = [](int, int) { return std::string(); };  // a layer's editor starts empty
  // The view's return value goes back to the grid as the result of the edit.
  source.Commit = [this](int row, int column, const std::string& text) {
    return S.LayersView().Commit(row, column, text);
  };
  sgLayers = new TZoneGridView(std::move(source), false, "sgLayers", this);
  // Multi edit is enabled afresh on every cell change, since the view decides it per row.
  sgLayers->OnSelectCell = [this](int row, int column) {
    S.LayersView().SelectCell(row, column);
    btnMultiEdit->setEnabled(S.LayersView().MultiEditEnabled(row));
  };
  // A right press on a cell goes to the instrument of that column; the row is ignored.
  sgLayers->OnCellRightPress = [this](int, int column) { S.LayersView().GoToInstrument(column); };
  // status is moved into the lambda; row 0 and rows past the grid produce no text.
  sgLayers->OnHoverRow = [this, status = std::move(status)](int row) {
    const TZoneGrid& g = sgLayers->Grid();
    if (status && row >= 1 && row < g.Rows)
      status(0, Tr(GeneratorStatusText(g.RowGen[static_cast<size_t>(row)])));
  };
  layout->addWidget(sgLayers, 1);
}

void TLayersForm::showEvent(QShowEvent* event)
{
  // Refresh does nothing while hidden, so the view is read here when the tab shows.
  QWidget::showEvent(event);
  Refresh();
}

void TLayersForm::Refresh()
{
  if (!isVisible())
    return;
  TLayersView& view = S.LayersView();
  sgLayers->Refresh();
  stNumLayers->setText(QString::fromStdString(view.LayerCountText()));
  btnModulators->setText(QString::fromStdString(view.ModulatorsCaption()));
  btnModulators->setEnabled(view.SelectedLayer() >= 0 && S.CurrentPresetData());
  btnMultiEdit->setEnabled(view.MultiEditEnabled(sgLayers->CurrentGridRow()));
  const TLayersOptions& o = view.Options();
  // The blocker keeps setChecked from emitting toggled while the boxes copy the options.
  for (const auto& [box, on] : {std::pair{cbPlayGlobal, o.PlayGlobal}, std::pair{cbPlayAllLayers, o.PlayAllLayers}}) {
    const QSignalBlocker block(box);
    box->setChecked(on);
  }
}

}  // namespace zelto
