// The splits and layers grids in the window, on a copy of a real bank (skipped without it): cells
// typed in place store their amounts with one undo state each, a refused sample mode says why, Undo
// puts the grid back; the bands, the green frame and the red header of the selected split as painted;
// the tools menu, the check boxes and the two dialogs through the Qt interface. With ZELTO_SCREENSHOT
// set, the splits grid of an instrument with a stereo pair and the layers grid of a preset with
// several layers are saved (the path gets "-splits.png" and "-layers.png").
#include "AppFixture.h"
#include "DataPages.h"
#include "EditMultiDialog.h"
#include "GenCatalogue.h"
#include "KeyboardForm.h"
#include "LayersTab.h"
#include "QtInterface.h"
#include "ReplaceSamplesForm.h"
#include "ScriptedInterface.h"
#include "Sf2Riff.h"
#include "SplitsTab.h"
#include "SplitsView.h"
#include "ZoneGridView.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <filesystem>
#include <functional>

using namespace zelto;
using namespace zelto::test;

namespace {

const char* const FluidGs = "/usr/share/sounds/sf2/FluidR3_GS.sf2";

bool IsPair(RSampleData sd)
{
  return sd && sd->SampleLink && ((sd->SampleType & 0x7FFF) == leftSample || (sd->SampleType & 0x7FFF) == rightSample);
}

// An instrument whose splits play a stereo pair, with few enough splits to read on one screen.
RInstData StereoInstrument(TSf2Riff& bank, int minSplits = 3)
{
  for (const auto& inst : bank.AllInsts)
    if (inst && inst->numSplits() >= minSplits && inst->numSplits() <= 10 &&
        std::any_of(inst->SplitIGENs.begin() + 1, inst->SplitIGENs.end(),
                    [](const RInstGenData& s) { return IsPair(s.iSampleData); }))
      return inst.get();
  return nullptr;
}

RPresetData LayeredPreset(TSf2Riff& bank, int maxLayers = 1000)
{
  for (const auto& p : bank.AllPresets)
    if (p && p->numLayers() >= 4 && p->numLayers() <= maxLayers)
      return p.get();
  return nullptr;
}

int SplitRow(int gen)
{
  const auto& gens = SplitRowGenerators();
  return static_cast<int>(std::find(gens.begin(), gens.end(), gen) - gens.begin()) + 1;
}

int LayerRow(int gen)
{
  const auto& gens = LayerRowGenerators();
  return static_cast<int>(std::find(gens.begin(), gens.end(), gen) - gens.begin()) + 1;
}

// Types into a cell's in-place editor and closes it with the key (Enter commits, Escape cancels).
void Type(TZoneGridView* grid, int row, int column, const QString& text, Qt::Key key = Qt::Key_Return)
{
  grid->SetCurrentGridCell(row, column);
  const QModelIndex index = grid->currentIndex();
  grid->edit(index);
  auto* editor = qobject_cast<QLineEdit*>(grid->indexWidget(index));
  QVERIFY(editor);
  editor->selectAll();
  QTest::keyClicks(editor, text);
  QTest::keyClick(editor, key);
  QApplication::processEvents();
}

QString Cell(TZoneGridView* grid, int row, int column)
{
  return grid->GridModel()->Text(row, column).trimmed();
}

// Where a cell of the grid lies in the grabbed picture of the whole view.
QRect CellInView(TZoneGridView* grid, int row, int column)
{
  const QRect r = grid->visualRect(grid->GridModel()->index(row - 1, TZoneGridModel::ModelColumn(column)));
  return r.translated(grid->viewport()->pos());
}

QRect HeaderInView(TZoneGridView* grid, int column)
{
  QHeaderView* h = grid->horizontalHeader();
  const int section = TZoneGridModel::ModelColumn(column);
  return QRect(h->sectionViewportPosition(section), 0, h->sectionSize(section), h->height()).translated(h->pos());
}

QRect NameInView(TZoneGridView* grid, int row)
{
  QHeaderView* v = grid->verticalHeader();
  return QRect(0, v->sectionViewportPosition(row - 1), v->width(), v->sectionSize(row - 1)).translated(v->pos());
}

bool HasRed(const QImage& image, const QRect& area)
{
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x) {
      const QColor c = image.pixelColor(x, y);
      if (c.red() > 200 && c.green() < 90 && c.blue() < 90)
        return true;
    }
  return false;
}

// Runs the action while a modal dialog of that type is open.
template <typename TDialog>
void WithDialog(const std::function<void(TDialog*)>& action)
{
  QTimer::singleShot(0, [action] {
    auto* dialog = qobject_cast<TDialog*>(QApplication::activeModalWidget());
    QVERIFY(dialog);
    action(dialog);
  });
}

class TWindowOnCopy {
public:
  // bank: opened as it is (nothing is saved); none: a copy of FluidR3_GS.
  explicit TWindowOnCopy(const char* bank = nullptr)
  {
    std::string file = bank ? bank : Scratch.Path("fluid.sf2");
    if (!bank)
      std::filesystem::copy_file(FluidGs, file);
    Window.resize(1200, 860);
    Window.show();
    Ui.Files = {file};
    Window.Action("Open1")->trigger();
  }
  TEditorSession& S() { return Window.Session(); }
  void ShowSplit(RInstData inst, int split)
  {
    S().GotoInstrument(nullptr, inst, false);
    S().GotoInstruSplit(nullptr, split);
    QApplication::processEvents();
  }
  void ShowLayer(RPresetData preset, int layer)
  {
    S().GotoPreset(nullptr, preset->Bank, preset->Preset);
    S().GotoPresetLayer(nullptr, layer);
    QApplication::processEvents();
  }
  TZoneGridView* Splits() { return Window.InstrumentPage()->paSplitsGrid->sgSplits; }
  TZoneGridView* Layers() { return Window.PresetPage()->paLayersGrid->sgLayers; }
  size_t UndoCount() { return S().CurrentDoc()->UndoStates.size(); }

  TScratch Scratch;
  TScriptedInterface Ui;
  TKorvanForm Window;
};

}  // namespace

class ZoneGridWindowTest : public QObject {
  Q_OBJECT
private slots:
  void CellsTypedInPlaceStoreTheirAmountsAndUndoPutsTheGridBack()
  {
    if (!std::filesystem::exists(FluidGs))
      QSKIP("FluidR3_GS.sf2 is not installed");
    TWindowOnCopy w;
    RInstData inst = StereoInstrument(*w.S().CurrentDoc());
    QVERIFY(inst);
    const QString name = QString::fromStdString(inst->IName.str());
    w.ShowSplit(inst, 1);
    TZoneGridView* grid = w.Splits();
    QVERIFY(grid->isVisible());
    QCOMPARE(grid->Grid().Columns, inst->numSplits() + 2);
    QCOMPARE(w.Window.InstrumentPage()->paSplitsGrid->stNumSplits->text(),
             QString("%1 splits").arg(inst->numSplits()));
    const int column = 3;  // split 1

    struct TCase {
      const char* What;
      int Gen;
      QString Typed;
      int16_t Amount;    // stored (when Stored)
      QString Shown;     // the cell's text afterwards
      bool Stored;
      const char* Message;
    };
    const TCase cases[] = {
        {"a time in seconds", genAttackVolEnv, "0.5", -1200, "0.500", true, nullptr},
        {"a key range", genKeyRange, "30-50", static_cast<int16_t>(50 << 8 | 30), "30-50", true, nullptr},
        {"pan, beyond the catalogue's limit", genPan, "80", 800, "80.0", true, nullptr},
        {"a sample mode that is refused", genSampleModes, "2", 0, "", false, "Only values 0,1 and 3 allowed"},
    };
    for (const TCase& c : cases) {
      const QString what = c.What;
      const int row = SplitRow(c.Gen);
      const QString before = Cell(grid, row, column);
      const sfInstGenListX old = w.S().CurrentInstrumentData()->SplitIGENs[1].igens[static_cast<size_t>(c.Gen)];
      const size_t states = w.UndoCount();
      w.Ui.Shown.clear();
      Type(grid, row, column, c.Typed);
      const sfInstGenListX now = w.S().CurrentInstrumentData()->SplitIGENs[1].igens[static_cast<size_t>(c.Gen)];
      if (!c.Stored) {
        QVERIFY2(now.defined == old.defined && now.genAmount == old.genAmount, qPrintable(what));
        QVERIFY2(w.UndoCount() == states, qPrintable(what));
        QVERIFY2(w.Ui.Texts() == std::vector<std::string>{c.Message}, qPrintable(what));
        QVERIFY2(w.Ui.Shown[0].Kind == mkError, qPrintable(what));
        QVERIFY2(Cell(grid, row, column) == before, qPrintable(what));
        continue;
      }
      QVERIFY2(now.defined && now.shAmount() == c.Amount, qPrintable(what));
      QVERIFY2(w.UndoCount() == states + 1, qPrintable(what));
      QVERIFY2(Cell(grid, row, column) == c.Shown, qPrintable(what + ": " + Cell(grid, row, column)));
      QVERIFY2(w.Ui.Texts().empty(), qPrintable(what));
      w.S().Undo();
      QApplication::processEvents();
      QVERIFY2(w.UndoCount() == states, qPrintable(what));
      QVERIFY2(QString::fromStdString(w.S().CurrentInstrumentData()->IName.str()) == name, qPrintable(what));
      QVERIFY2(Cell(grid, row, column) == before, qPrintable(what + ": " + Cell(grid, row, column)));
    }

    // Escape closes the editor and keeps the value.
    const int row = SplitRow(genPan);
    const size_t states = w.UndoCount();
    const QString before = Cell(grid, row, column);
    Type(grid, row, column, "12", Qt::Key_Escape);
    QCOMPARE(w.UndoCount(), states);
    QCOMPARE(Cell(grid, row, column), before);
    // A velocity range typed becomes the instrument keyboard's velocity.
    Type(grid, SplitRow(genVelRange), column, "1-90");
    QCOMPARE(w.Window.InstrumentKeyboard()->kVelocity, 90);
  }

  void BandsTheGreenFrameAndTheRedHeaderOfTheSelectedSplitArePainted()
  {
    if (!std::filesystem::exists(FluidGs))
      QSKIP("FluidR3_GS.sf2 is not installed");
    TWindowOnCopy w;
    RInstData inst = StereoInstrument(*w.S().CurrentDoc());
    QVERIFY(inst);
    w.ShowSplit(inst, 2);
    TZoneGridView* grid = w.Splits();
    const int filterRow = SplitRow(genInitialFilterQ), selected = 4, other = 3;
    grid->SetCurrentGridCell(filterRow, selected);
    QCOMPARE(w.S().SplitsView().SelectedSplit(), 2);
    grid->scrollTo(grid->currentIndex());
    QApplication::processEvents();
    const QImage image = grid->grab().toImage();

    // The filter band behind a value cell (its left part holds no text) and behind the row's name.
    const QRect cell = CellInView(grid, filterRow, other);
    QCOMPARE(image.pixelColor(cell.left() + 3, cell.bottom() - 2), QColor(0xF0, 0xDF, 0xD9));
    const QRect name = NameInView(grid, filterRow);
    QCOMPARE(image.pixelColor(name.right() - 3, name.center().y()), QColor(0xF0, 0xDF, 0xD9));
    // The current row's name has a green frame.
    QCOMPARE(image.pixelColor(name.left(), name.center().y()), QColor(0x00, 0x80, 0x00));
    QCOMPARE(image.pixelColor(name.center().x(), name.top()), QColor(0x00, 0x80, 0x00));
    const QRect otherName = NameInView(grid, filterRow + 1);
    QVERIFY(image.pixelColor(otherName.left(), otherName.center().y()) != QColor(0x00, 0x80, 0x00));
    // The volume envelope's band, two rows down.
    const QRect envelope = CellInView(grid, SplitRow(genDelayVolEnv), other);
    QCOMPARE(image.pixelColor(envelope.left() + 3, envelope.bottom() - 2), QColor(0xCD, 0xFE, 0xFD));
    // The selected split's header is red, its neighbour's is not.
    QVERIFY(HasRed(image, HeaderInView(grid, selected)));
    QVERIFY(!HasRed(image, HeaderInView(grid, other)));
    // The defaults column appears with its check box.
    QVERIFY(grid->isColumnHidden(0));
    QTest::mouseClick(w.Window.InstrumentPage()->paSplitsGrid->cbShowDefaults, Qt::LeftButton);
    QVERIFY(!grid->isColumnHidden(0));
    QCOMPARE(Cell(grid, SplitRow(genPan), 1), QString("0.0"));
  }

  void TheToolsMenuAndTheKeyboardFollowTheSession()
  {
    if (!std::filesystem::exists(FluidGs))
      QSKIP("FluidR3_GS.sf2 is not installed");
    TWindowOnCopy w;
    RInstData inst = StereoInstrument(*w.S().CurrentDoc());
    QVERIFY(inst);
    w.ShowSplit(inst, 1);
    TSplitsForm* form = w.Window.InstrumentPage()->paSplitsGrid;
    // "Move split": the first split moves right, and is selected at its new place.
    QVERIFY(!form->btnMoveLeft->isEnabled());
    QVERIFY(form->btnMoveRight->isEnabled());
    const RSampleData first = inst->SplitIGENs[1].iSampleData;
    const size_t states = w.UndoCount();
    QTest::mouseClick(form->btnMoveRight, Qt::LeftButton);
    QCOMPARE(w.UndoCount(), states + 1);
    QCOMPARE(w.S().CurrentInstrumentData()->SplitIGENs[2].iSampleData->SName.str(), first->SName.str());
    QCOMPARE(form->sgSplits->CurrentGridColumn(), 4);
    QVERIFY(form->btnMoveLeft->isEnabled());
    // The tools menu as it opens, with what the session enables; "Set root key to key range" for all
    // splits takes one undo state.
    emit form->pmSplitTools->aboutToShow();
    QAction* moveToGlobal = form->pmSplitTools->findChild<QAction*>(QString("Tool%1").arg(stMoveToGlobal));
    QVERIFY(moveToGlobal && moveToGlobal->isEnabled());
    QAction* rootKeys = form->pmSplitTools->findChild<QAction*>(QString("Tool%1").arg(stRootKeys));
    QVERIFY(rootKeys && rootKeys->isEnabled());
    w.Ui.Answers = {mrYesToAll};
    rootKeys->trigger();
    QCOMPARE(w.UndoCount(), states + 2);
    RInstData moved = w.S().CurrentInstrumentData();
    for (int split = 1; split < moved->numSplits(); ++split) {
      const RInstGenData& z = moved->SplitIGENs[static_cast<size_t>(split)];
      const int expected = z.igens[genKeyRange].defined ? (z.igens[genKeyRange].lo() + z.igens[genKeyRange].hi()) / 2 : 60;
      QCOMPARE(static_cast<int>(z.igens[genOverridingRootKey].genAmount), expected);
    }
    // The check boxes are the session's.
    QTest::mouseClick(form->cbKeepPlaying, Qt::LeftButton);
    QVERIFY(w.S().SplitsView().Options().KeepPlaying);
    QTest::mouseClick(form->cbPlayAllSplits, Qt::LeftButton);
    QVERIFY(w.S().SplitsView().Options().PlayAllSplits);
    QCOMPARE(form->cbModContoller1->currentText(), QString::fromStdString(TSplitsView::ControllerItems()[0].Text));
  }

  void TheLayersGridEditsFactorsAndShowsItsCounts()
  {
    if (!std::filesystem::exists(FluidGs))
      QSKIP("FluidR3_GS.sf2 is not installed");
    TWindowOnCopy w;
    RPresetData preset = LayeredPreset(*w.S().CurrentDoc());
    QVERIFY(preset);
    w.ShowLayer(preset, 1);
    TLayersForm* form = w.Window.PresetPage()->paLayersGrid;
    TZoneGridView* grid = form->sgLayers;
    QVERIFY(grid->isVisible());
    QCOMPARE(form->stNumLayers->text(), QString("%1 layers").arg(preset->numLayers()));
    QCOMPARE(form->btnModulators->text(),
             QString("Edit modulators (%1)").arg(preset->Layers[1].CCModulatorArray.size()));
    // A factor of two in the attack row of layer 1; its editor starts empty.
    const int row = LayerRow(genAttackVolEnv);
    const size_t states = w.UndoCount();
    grid->SetCurrentGridCell(row, 2);
    grid->edit(grid->currentIndex());
    auto* editor = qobject_cast<QLineEdit*>(grid->indexWidget(grid->currentIndex()));
    QVERIFY(editor && editor->text().isEmpty());
    QTest::keyClick(editor, Qt::Key_Escape);
    Type(grid, row, 2, "2");
    QCOMPARE(w.S().CurrentPresetData()->Layers[1].pgens[genAttackVolEnv].shAmount(), int16_t{1200});
    QCOMPARE(w.UndoCount(), states + 1);
    QCOMPARE(Cell(grid, row, 2), QString("2.00"));
    w.S().Undo();
    QApplication::processEvents();
    QCOMPARE(w.UndoCount(), states);
  }

  void TheMultiEditAndReplaceDialogsWorkThroughTheQtInterface()
  {
    if (!std::filesystem::exists(FluidGs))
      QSKIP("FluidR3_GS.sf2 is not installed");
    TWindowOnCopy w;
    TQtInterface qt(&w.Window);
    SetSessionUI(&qt);
    RInstData inst = StereoInstrument(*w.S().CurrentDoc());
    QVERIFY(inst);
    w.ShowSplit(inst, 1);
    TSplitsForm* form = w.Window.InstrumentPage()->paSplitsGrid;

    // The reverb send of the global split of every instrument, set to 20%: one undo state.
    form->sgSplits->SetCurrentGridCell(SplitRow(genReverbEffectsSend), 2);
    size_t states = w.UndoCount();
    const int instruments = static_cast<int>(w.S().CurrentDoc()->AllInsts.size());
    WithDialog<TfEditMulti>([instruments](TfEditMulti* d) {
      QCOMPARE(d->nxInstruments->rowCount(), instruments);
      QTest::mouseClick(d->btnSelectAll, Qt::LeftButton);
      d->nbNewVal->setValue(20);
      QTest::mouseClick(d->btnApply, Qt::LeftButton);
      QCOMPARE(d->nxInstruments->item(0, 2)->text().trimmed(), QString("20.0"));
      QTest::mouseClick(d->btnClose, Qt::LeftButton);
    });
    w.S().SplitsView().RunTool(stMultiEdit, SplitRow(genReverbEffectsSend), 2);
    QCOMPARE(w.UndoCount(), states + 1);
    for (const auto& each : w.S().CurrentDoc()->AllInsts)
      QCOMPARE(each->SplitIGENs[0].igens[genReverbEffectsSend].shAmount(), int16_t{200});

    // Replace: split 1's sample by the first available one; a pair asks for its partner next.
    states = w.UndoCount();
    const std::string wanted = w.S().CurrentDoc()->AllSamples[0]->SName.str();
    WithDialog<TFormReplaceSamples>([](TFormReplaceSamples* d) {
      d->vleSamples->setCurrentCell(0, 0);
      d->lbAllSamples->setCurrentRow(0);
      QTest::mouseClick(d->btnChoose, Qt::LeftButton);
      QCOMPARE(d->vleSamples->item(0, 1)->text(), d->lbAllSamples->item(0)->text());
      QTest::mouseClick(d->btnApply, Qt::LeftButton);
    });
    w.S().SplitsView().ReplaceSamples();
    QCOMPARE(w.UndoCount(), states + 1);
    QCOMPARE(w.S().CurrentInstrumentData()->SplitIGENs[1].iSampleData->SName.str(), wanted);
    SetSessionUI(&w.Ui);
  }

  void Screenshots()
  {
    const char* shot = std::getenv("ZELTO_SCREENSHOT");
    if (!shot || !std::filesystem::exists(FluidGs))
      QSKIP("no screenshot asked for, or FluidR3_GS.sf2 is not installed");
    // The full General MIDI bank has instruments of several stereo pairs and presets of a few layers.
    const char* const fluidGm = "/usr/share/sounds/sf2/FluidR3_GM.sf2";
    TWindowOnCopy w(std::filesystem::exists(fluidGm) ? fluidGm : FluidGs);
    w.Window.resize(1280, 900);
    RInstData inst = StereoInstrument(*w.S().CurrentDoc(), 5);
    if (!inst)
      inst = StereoInstrument(*w.S().CurrentDoc());
    RPresetData preset = LayeredPreset(*w.S().CurrentDoc(), 8);
    if (!preset)
      preset = LayeredPreset(*w.S().CurrentDoc());
    QVERIFY(inst && preset);
    w.ShowSplit(inst, 1);
    w.Splits()->SetCurrentGridCell(SplitRow(genInitialFilterFc), 3);
    QTest::qWait(200);
    QVERIFY(w.Window.grab().save(QString(shot) + "-splits.png"));
    w.ShowLayer(preset, 1);
    w.Layers()->SetCurrentGridCell(LayerRow(genInitialAttenuation), 2);
    QTest::qWait(200);
    QVERIFY(w.Window.grab().save(QString(shot) + "-layers.png"));
  }
};

QTEST_MAIN(ZoneGridWindowTest)
#include "ZoneGridWindowTest.moc"
