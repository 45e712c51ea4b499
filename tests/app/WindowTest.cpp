// The window as a view of the session: trees, tabs, pages, menus and status follow the session's
// changes; the keys and buttons reach its commands. Edit, Ctrl+Z, Ctrl+S and Save As end to end.
#include "AppFixture.h"
#include "DataPages.h"
#include "FileInfoPage.h"
#include "KeyboardForm.h"
#include "QtInterface.h"
#include "ScriptedInterface.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTabBar>
#include <QTableWidget>
#include <QTest>

#include <filesystem>

#ifdef ZELTO_HAVE_FLUIDSYNTH
#include <fluidsynth.h>
#endif

using namespace zelto;
using namespace zelto::test;
namespace fs = std::filesystem;

namespace {

// How FluidSynth takes a bank: the number of presets it found, -1 when it refused the file.
int FluidSynthPresets(const std::string& path)
{
#ifdef ZELTO_HAVE_FLUIDSYNTH
  // Passing a null handler switches off FluidSynth's warning and info messages, so a bank it loads
  // with complaints does not flood the test output.
  fluid_set_log_function(FLUID_WARN, nullptr, nullptr);
  fluid_set_log_function(FLUID_INFO, nullptr, nullptr);
  fluid_settings_t* settings = new_fluid_settings();
  fluid_synth_t* synth = new_fluid_synth(settings);
  // The last argument 0 asks FluidSynth not to reset its presets; a negative id means it refused
  // the file, and presets then stays -1.
  const int id = fluid_synth_sfload(synth, path.c_str(), 0);
  int presets = -1;
  if (id >= 0) {
    presets = 0;
    // The font belongs to the synth, so it is counted here, before delete_fluid_synth frees both.
    fluid_sfont_t* font = fluid_synth_get_sfont_by_id(synth, id);
    fluid_sfont_iteration_start(font);
    while (fluid_sfont_iteration_next(font))
      ++presets;
  }
  // The synth is deleted before the settings it was built from.
  delete_fluid_synth(synth);
  delete_fluid_settings(settings);
  return presets;
#else
  (void)path;
  // -2 marks a build without FluidSynth, kept apart from -1 so the Ctrl+S test can skip instead of
  // failing.
  return -2;
#endif
}

}  // namespace

// Each slot builds its own scratch folder, scripted interface and window, so no state passes from
// one test to the next.
class WindowTest : public QObject {
  Q_OBJECT
private slots:
  // QtTest runs init before every slot; clearing LiveAutoStart here lets the command-line test see
  // only the value that Start sets.
  void init() { LiveAutoStart = false; }

  void TheTreesTabsAndPagesShowTheSession()
  {
    TScratch scratch;
    TScriptedInterface ui;
    TKorvanForm window;
    TEditorSession& s = window.Session();
    // The bank is opened through the session directly, with no file dialog; the tree model for the
    // first slot then has three top rows.
    QVERIFY(s.OpenSoundFont(scratch.Write("nav.sf2", NavigationBank()), false, false, false));
    TBankTreeModel* model = window.Model(0);
    QCOMPARE(model->rowCount(), 3);
    // The program node holds four presets, the same four that FluidSynth counts after Ctrl+S.
    QCOMPARE(model->rowCount(model->IndexOf(s.Slot(0).ProgNode)), 4);
    QCOMPARE(model->data(model->IndexOf(s.Slot(0).ProgNode->Children[1].get())).toString(), QString("000:001 = Ensemble"));
    QCOMPARE(ViewFocused(window), std::string("000:000 = Grand"));
    QCOMPARE(window.CurrentPage(), int(dpPreset));
    QCOMPARE(window.BankTabs()->tabText(0), QString("1: nav"));
    QCOMPARE(window.BankTabs()->tabText(1), QString("2: empty"));
    // The program node starts expanded, so its presets are visible without a click.
    QVERIFY(window.Tree(0)->isExpanded(model->IndexOf(s.Slot(0).ProgNode)));
    // A click in the tree view goes to the session; the pages follow.
    TTreeData* piano = FindChild(s.Slot(0).InstNode, "Piano");
    // The window must be shown and exposed before the click, or visualRect has no real geometry
    // and the click lands nowhere.
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // The item is scrolled into view first, so the centre of its rectangle lies inside the
    // viewport.
    window.Tree(0)->scrollTo(model->IndexOf(piano));
    QTest::mouseClick(window.Tree(0)->viewport(), Qt::LeftButton, Qt::NoModifier,
                      window.Tree(0)->visualRect(model->IndexOf(piano)).center());
    QCOMPARE(s.FocusedNode()->iName(), std::string("Piano"));
    QCOMPARE(window.CurrentPage(), int(dpInstrument));
    // Piano is used in two presets; the list's second entry (index 1) is Ensemble.
    QCOMPARE(window.UsedByCount()->text(), QString("2 presets"));
    QCOMPARE(window.UsedByList()->count(), 2);
    QCOMPARE(window.UsedByList()->itemText(1), QString("000:001 = Ensemble"));
    QVERIFY(window.Action("btnNavInstrs")->isChecked());
    // Choosing a "Used by" entry goes to the layer.
    window.UsedByList()->setCurrentIndex(1);
    // Going to the preset lands on the layer that uses Piano, so the focused node is named Piano
    // and its parent is Ensemble.
    window.InstrumentPage()->btnGotoPreset->click();
    QCOMPARE(window.CurrentPage(), int(dpPreset));
    QCOMPARE(ViewFocused(window), std::string("Piano"));
    // The page tabs hand the choice to the session, and the preset scroll bar follows the selection.
    window.findChild<QTabWidget*>("pgSF2Data")->setCurrentIndex(dpFileInfo);
    QCOMPARE(s.Page(), int(dpFileInfo));
    // Arguments 0, 3 pick bank 0, preset 3; the spin box and label follow the session, not the
    // other way round.
    s.GotoPreset(nullptr, 0, 3);
    QCOMPARE(window.PresetPage()->sbSelPreset->value(), 3);
    QCOMPARE(window.PresetPage()->laPreset->text(), QString("000:003 = Bowed"));
    QVERIFY(window.Action("Goback1")->isEnabled());
    // Alt+Up and Ctrl+B work wherever the focus is.
    QTest::keyClick(&window, Qt::Key_Up, Qt::AltModifier);
    QCOMPARE(ViewFocused(window), std::string("000:002 = Bright"));
    QTest::keyClick(&window, Qt::Key_B, Qt::ControlModifier);  // back to where "go to" left from
    QCOMPARE(ViewFocused(window), std::string("Piano"));
    QCOMPARE(s.FocusedNode()->Parent->iName(), std::string("000:001 = Ensemble"));
  }

  void KeysInTheTreeSelectWhatTheyMoveTo()
  {
    TScratch scratch;
    TScriptedInterface ui;
    TKorvanForm window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    TEditorSession& s = window.Session();
    QVERIFY(s.OpenSoundFont(scratch.Write("keys.sf2", NavigationBank()), false, false, false));
    // Focus starts on the preset keyboard, so F1 is shown to move focus into the first tree from
    // elsewhere.
    window.PresetKeyboard()->setFocus();
    QTest::keyClick(&window, Qt::Key_F1);
    QVERIFY(window.Tree(0)->hasFocus());
    QTest::keyClick(window.Tree(0), Qt::Key_Down);
    // QTRY_COMPARE polls through the event loop until the session has taken the tree's new
    // selection.
    QTRY_COMPARE(s.FocusedNode()->iName(), std::string("Global"));  // the first preset's global layer
    // Home and then Up end on the Samples node, whose page is file info.
    QTest::keyClick(window.Tree(0), Qt::Key_Home);
    QTest::keyClick(window.Tree(0), Qt::Key_Up);
    QTRY_COMPARE(s.FocusedNode()->iName(), std::string("Samples"));
    QCOMPARE(window.CurrentPage(), int(dpFileInfo));
  }

  void AFileThatFailsToLoadLeavesTheTabAndInfoPageEmpty()
  {
    TScratch scratch;
    TScriptedInterface ui;
    TKorvanForm window;
    // Eight bytes that do not start with RIFF make the load fail.
    const std::string path = scratch.WriteBytes("notriff.sf2", {'J', 'U', 'N', 'K', 0, 0, 0, 0});
    QVERIFY(!window.Session().OpenSoundFont(path, false, false, false));
    // The error text is the path followed by ": " and nothing after it.
    QCOMPARE(ui.Texts(), std::vector<std::string>{"Error in file: " + path + ": "});
    // A failed load leaves the slot empty: the tab, the info grid, Save and the preset page all
    // show nothing.
    QCOMPARE(window.BankTabs()->tabText(0), QString("1: empty"));
    QCOMPARE(window.FileInfo()->leSFInfo()->rowCount(), 0);
    QVERIFY(!window.Action("Save1")->isEnabled());
    QVERIFY(!window.PageVisible(dpPreset));
  }

  void EditingAnInfoStringThenCtrlZRestoresItAndTheChangedMark()
  {
    TScratch scratch;
    TScriptedInterface ui;
    const std::string path = scratch.Write("piano.sf2", NavigationBank());
    TKorvanForm window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(window.Session().OpenSoundFont(path, false, false, false));
    TFileInfoPage* page = window.FileInfo();
    const QString designer = page->RowText(irDesigner);
    // A non-ASCII name checks that the stored string holds the UTF-8 bytes of the typed text.
    page->SetRowText(irDesigner, QString::fromUtf8("Zoë Engineer"));
    page->btnUpdateInfo()->click();
    QCOMPARE(window.Session().CurrentDoc()->IENG, std::string("Zo\xc3\xab Engineer"));
    QCOMPARE(window.BankTabs()->tabText(0), QString("1: piano [changed]"));
    // A trailing "*" in the title marks unsaved changes; it goes away again after the undo.
    QVERIFY(window.windowTitle().endsWith(QString::fromStdString(path) + "*"));
    QVERIFY(window.Action("Undo1")->isEnabled());
    QCOMPARE(window.Action("btnUndo")->toolTip(), QString("Undo actions:\nedit info"));
    // Ctrl+Z sent to the window undoes the edit, puts back the old text and removes the
    // "[changed]" mark.
    QTest::keyClick(&window, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(page->RowText(irDesigner), designer);
    QCOMPARE(window.BankTabs()->tabText(0), QString("1: piano"));
    QVERIFY(window.windowTitle().endsWith(QString::fromStdString(path)));
    QVERIFY(!window.Action("Undo1")->isEnabled());
    QCOMPARE(window.CurrentPage(), int(dpFileInfo));
  }

  void CtrlSWritesTheBankInPlaceAndFluidSynthLoadsIt()
  {
    TScratch scratch;
    TScriptedInterface ui;
    const std::string path = scratch.Write("saved.sf2", NavigationBank());
    TKorvanForm window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    TEditorSession& s = window.Session();
    QVERIFY(s.OpenSoundFont(path, false, false, false));
    // A preset is focused before saving, to check that the save keeps the focus where it was.
    s.GotoPreset(nullptr, 0, 2);
    window.FileInfo()->SetRowText(irInternalName, "Renamed bank");
    window.FileInfo()->btnUpdateInfo()->click();
    // The write time is taken before saving, so an in-place write shows up as a changed time.
    const auto before = fs::last_write_time(path);
    // The scripted No answers the backup question, so no .bak.sf2 file may appear.
    ui.Answers = {mrNo};  // "Create backup of original file?"
    QTest::keyClick(&window, Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(ui.Texts(), std::vector<std::string>{"Create backup of original file?"});
    QVERIFY(fs::last_write_time(path) != before);
    QVERIFY(!fs::exists(scratch.Path("saved.bak.sf2")));
    QCOMPARE(window.BankTabs()->tabText(0), QString("1: saved"));
    QCOMPARE(ViewFocused(window), std::string("000:002 = Bright"));
    QCOMPARE(window.FileInfo()->RowText(irInternalName), QString("Renamed bank"));
    // The saved file is read back independently of the session, to prove the new name reached the
    // disk.
    QCOMPARE(TSf2Riff(path, false).INAM, std::string("Renamed bank"));
    const int presets = FluidSynthPresets(path);
    if (presets == -2)
      QSKIP("built without FluidSynth");
    QCOMPARE(presets, 4);
  }

  void SaveAsToANewNameSwitchesTheTabToIt()
  {
    TScratch scratch;
    TScriptedInterface ui;
    TKorvanForm window;
    QVERIFY(window.Session().OpenSoundFont(scratch.Write("old.sf2", NavigationBank()), false, false, false));
    const std::string target = scratch.Path("new name.sf2");
    ui.Files = {target};
    // Save As takes its target from the scripted Files list instead of opening a dialog.
    window.Action("SaveAs1")->trigger();
    QCOMPARE(window.BankTabs()->tabText(0), QString("1: new name"));
    QVERIFY(window.windowTitle().endsWith(QString::fromStdString(target)));
    QCOMPARE(window.FileInfo()->RowText(irFileName), QString("new name.sf2"));
    QVERIFY(fs::exists(target));
  }

  void TheOpenDialogsFiltersAreNotDoubled()
  {
    // A description that already contains its pattern is left as it is; a semicolon list becomes a
    // space-separated list in parentheses.
    QCOMPARE(FileFilter({"SoundFont 2 (*.sf2)", "*.sf2"}), QString("SoundFont 2 (*.sf2)"));
    QCOMPARE(FileFilter({"Banks", "*.sf2;*.dls"}), QString("Banks (*.sf2 *.dls)"));
  }

  void TheCommandLineBankOpensAtStartAndQuittingAsksForChangedBanks()
  {
    TScratch scratch;
    TScriptedInterface ui;
    const std::string path = scratch.Write("start.sf2", NavigationBank());
    {
      TKorvanForm window;
      // "/0:3" names bank 0, preset 3, which is the preset the view then shows focused.
      window.Start({"zelto", QString::fromStdString(path), "/0:3"});
      window.show();
      QTRY_VERIFY(window.Session().CurrentDoc());
      QTRY_COMPARE(ViewFocused(window), std::string("000:003 = Bowed"));
      QVERIFY2(LiveAutoStart.load(), "an external keyboard plays the shown preset at once");
      // The changed flag is set directly, so closing has to ask about unsaved changes.
      window.Session().CurrentDoc()->FChanged = true;
      // Cancel keeps the window open; No then closes it without saving.
      ui.Answers = {mrCancel};
      QVERIFY(!window.close());
      QVERIFY(window.isVisible());
      ui.Answers = {mrNo};
      QVERIFY(window.close());
    }
    auto ini = GetIniFile();
    QCOMPARE(ini->ReadString("Files", "Last Zelto SoundFont", ""), path);
    QVERIFY(ini->ValueExists("Options", "Window coords"));
  }

  void SideBySideShowsTheFirstTwoBanks()
  {
    TScratch scratch;
    TScriptedInterface ui;
    TKorvanForm window;
    window.show();
    TEditorSession& s = window.Session();
    QVERIFY(s.OpenSoundFont(scratch.Write("a.sf2", NavigationBank()), false, false, false));
    // Tab 1 is made current, so the second bank opens into slot 1.
    window.BankTabs()->setCurrentIndex(1);
    QCOMPARE(s.CurrentSlotIndex(), 1);
    QVERIFY(s.OpenSoundFont(scratch.Write("b.sf2", NavigationBank()), false, false, false));
    window.Action("Showsidebyside1")->trigger();
    QVERIFY(window.SideBySide());
    QVERIFY(window.Tree(0)->isVisible() && window.Tree(1)->isVisible());
    // In side-by-side view the first two slots are shown as trees, so tab 2 is hidden.
    QVERIFY(!window.BankTabs()->isTabVisible(2));
    // A click in the second tree makes slot 1 the session's current slot.
    window.ClickNode(1, s.Slot(1).ProgNode->Children[3].get());
    QCOMPARE(s.CurrentSlotIndex(), 1);
    window.Action("Showsidebyside1")->trigger();
    QVERIFY(!window.SideBySide());
    // After leaving side-by-side view the tabs return, and only the current slot's tree, slot 1,
    // stays visible.
    QVERIFY(window.BankTabs()->isTabVisible(3));
    QVERIFY(window.Tree(1)->isVisible() && !window.Tree(0)->isVisible());
  }
};

// QTEST_MAIN supplies main with an application object; the moc include is needed because Q_OBJECT
// is declared in this .cpp file.
QTEST_MAIN(WindowTest)
#include "WindowTest.moc"
