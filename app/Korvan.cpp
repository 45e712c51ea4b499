// The main window as the shell of the editor session: its widgets, the command table made into
// menus and buttons, the session's changes shown, and the start and end of the program.
#include "Korvan.h"

#include "BankTreeModel.h"
#include "BankTreeView.h"
#include "BatchTools.h"
#include "Chords.h"
#include "Common.h"
#include "DataPages.h"
#include "DuplicateSamples.h"
#include "FileInfoPage.h"
#include "InfoText.h"
#include "KeyboardForm.h"
#include "SessionTexts.h"
#include "SessionUI.h"
#include "SettingKeys.h"
#include "Settings.h"
#include "Trace.h"
#include "Translation.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateTime>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QSocketNotifier>
#include <QSplitter>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace zelto {
namespace {

// Marks the window showing the session: signals of the widgets it sets run no command meanwhile.
class TSyncScope {
public:
  // The counter goes up on entry and down on exit rather than being set to true and false, so
  // nested scopes (SessionChanged calling SyncTree and ApplyCommandStates) leave it non-zero until
  // the outermost scope ends.
  explicit TSyncScope(int& counter) : FCounter(counter) { ++FCounter; }
  ~TSyncScope() { --FCounter; }
  // Copying is blocked because a copy would take no increment but would still decrement in its
  // destructor, leaving the counter one too low.
  TSyncScope(const TSyncScope&) = delete;
  TSyncScope& operator=(const TSyncScope&) = delete;

private:
  int& FCounter;
};

// The menus: each lists commands of the table, nullptr entries are separators.
struct TMenuEntry {
  const char* Title;
  // The ids index CommandTable(); a -1 entry is turned into a menu separator by CreateActions.
  std::vector<int> Commands;  // -1: a separator
};
// The order here is the order of the menu bar; the menu whose last command is cmSetup gets the
// Language submenu added after it.
const TMenuEntry Menus[] = {
    {"&File",
     {cmNew, cmOpen, cmSave, cmSaveAs, cmClose, -1, cmAddSamples, -1, cmImportDefinitions, cmSaveDefinitions, -1,
      cmSavePresetsAsFiles, cmSavePresetList, cmExportNoteNames, -1, cmExit}},
    {"&Edit",
     {cmUndo, cmRedo, -1, cmCopy, cmPaste, cmDelete, -1, cmCopyPastePresets, cmCopyPasteSamples, -1, cmNewPreset,
      cmNewPresetLayers, cmNewInstrument, cmNewSplits, cmEditName, -1, cmPurgeUnused, cmAutoNameSamples,
      cmAutoNameInstruments, cmAutoNamePresets, cmChangeBank, cmChangeParameter, cmCheckLinks}},
    {"&View",
     {cmPreviousPreset, cmNextPreset, cmFocusTree, cmFocusKeyboard, -1, cmShowHints, cmMiddleC3, cmMiddleC5, cmAlphaSort,
      cmAlphaSortPresets, cmSideBySide, -1, cmSetup}},
};

// The toolbar: buttons with captions of their own, each bound to a command of the table.
struct TButton {
  TCommand Command;
  const char* Name;
  // A nullptr Caption makes the toolbar reuse the command's menu item, so menu and button share
  // one action; a caption gives the button an action of its own.
  const char* Caption;
};
// For example, {cmNavSamples, "", nullptr} puts the same QAction as the menu item on the toolbar,
// while {cmSave, "btnSave", "&Save"} makes a second action named btnSave that also runs cmSave.
const TButton Buttons[] = {
    {cmNew, "btnNewFile", "&New file"},       {cmOpen, "btnOpenFile", "&Open File"},
    {cmSave, "btnSave", "&Save"},             {cmSnapshot, "btnSaveSnap", "Sn&apshot"},
    {cmUndo, "btnUndo", "&Undo"},
    {cmRedo, "btnRedo", "&Redo"},             {cmClose, "btnCloseSf2", "Close Sf2"},
    {cmNavSamples, "", nullptr},              {cmNavInstruments, "", nullptr},
    {cmNavPresets, "", nullptr},              {cmSideBySide, "btnSideBySide", "1&&2 Side by Side"},
    {cmGoBack, "btnPrevNode", "Prev node"},   {cmLinkNode, "btnGoNext", "Link node"},
    {cmSetup, "btnSetup", "S&etup"},          {cmExit, "btnExit", "     Exit     "},
};
// The second row: the buttons that edit the bank.
const TButton EditButtons[] = {
    {cmCopy, "btnCopy", "&Copy"},                    {cmPaste, "btnPaste", "&Paste"},
    {cmCopyPastePresets, "btnCopyPresets", "Cop&y Presets"}, {cmCopyPasteSamples, "btnCopySamples", "Copy Sa&mples"},
    {cmNewPreset, "btnNewPreset", "New Prese&t"},    {cmNewPresetLayers, "btnNewLayers", "New &Layers"},
    {cmNewInstrument, "btnNewInstrument", "Ne&w Instrument"}, {cmNewSplits, "btnNewSplits", "New S&plits"},
    {cmEditName, "btnEditName", "Edit name"},
};

// The bank tree's context menu (nullptr caption with an empty name: a separator).
const TButton TreeMenu[] = {
    {cmGoBack, "", nullptr},          {cmGoto, "", nullptr},           {cmCount, "-", nullptr},
    {cmCopy, "CopyTree", "Copy"},     {cmPaste, "PasteTree", "Paste"}, {cmDelete, "DeleteTree", "Delete"},
    {cmCopyPastePresets, "CopyPastePresetsTree", "Copy/paste Presets"},
    {cmCopyPasteSamples, "CopyPasteSamplesTree", "Copy/paste Samples"}, {cmCount, "-", nullptr},
    {cmNewPreset, "", nullptr},       {cmNewPresetLayers, "", nullptr}, {cmNewInstrument, "", nullptr},
    {cmNewSplits, "", nullptr},       {cmChangeInstrument, "", nullptr}, {cmEditName, "", nullptr},
    {cmCount, "-", nullptr},          {cmClose, "CloseFile2", "Close file"}};

// Indexed by page number, so this order must match the pages array in CreatePages and the dp
// constants the session uses for PageChange and PageVisible.
const char* const PageCaptions[dpCount] = {texts::PageFileInfo, texts::PagePreset, texts::PageInstrument,
                                           texts::PageSample, texts::PagePlayMidi};

}  // namespace

TKorvanForm::TKorvanForm(QWidget* parent) : QMainWindow(parent)
{
  setObjectName("KorvanForm");
  MarkAsData(this);  // the title names the bank
  // The session is made first because CreateTrees binds each tree model to one of its slots and
  // CreatePages hands it to the pages.
  FSession = std::make_unique<TEditorSession>(true);
  Info("INIFILE = %s", SettingsPath().c_str());
  Info("ExePath = %s", QCoreApplication::applicationDirPath().toStdString().c_str());
  CreateTrees();
  CreatePages();
  CreateActions();

  // The left column stacks the tab bar of banks above the card panel that holds one tree per slot
  // (or the side-by-side pair).
  auto* left = new QWidget(this);
  left->setMinimumWidth(300);
  auto* leftLayout = new QVBoxLayout(left);
  leftLayout->setContentsMargins(0, 0, 0, 0);
  leftLayout->addWidget(lbSoundFonts);
  leftLayout->addWidget(CardPanel1);
  FSplitter = new QSplitter(this);
  FSplitter->setObjectName("Splitter1");
  FSplitter->addWidget(left);
  FSplitter->addWidget(pgSF2Data);
  // With these stretch factors, width gained when the window grows goes to the data pages and the
  // tree column keeps its size.
  FSplitter->setStretchFactor(0, 0);
  FSplitter->setStretchFactor(1, 1);
  setCentralWidget(FSplitter);
  for (int i = 0; i < 2; ++i) {
    // Panel 0 takes three parts of the status bar's width and panel 1 one part.
    FStatus[i] = new QLabel(this);
    MarkAsData(FStatus[i]);
    FStatus[i]->setObjectName(i == 0 ? "StatusPanel0" : "StatusPanel1");
    statusBar()->addWidget(FStatus[i], i == 0 ? 3 : 1);
  }
  // Both a double click in a tree and cmGoto start this single-shot timer; starting it again
  // within 100 ms restarts the wait, so Link runs once after the last request.
  Timer2 = new QTimer(this);
  Timer2->setSingleShot(true);
  Timer2->setInterval(100);
  connect(Timer2, &QTimer::timeout, this, [this] { FSession->Link(); });
  // Reports from other threads (MIDI input, messages) are handled here, on the window's thread.
  if (FSession->Reports().WakeFd() >= 0) {
    FReports = new QSocketNotifier(FSession->Reports().WakeFd(), QSocketNotifier::Read, this);
    // Each time the descriptor becomes readable the session handles the queued reports on this
    // thread.
    connect(FReports, &QSocketNotifier::activated, this, [this] { FSession->DrainReports(); });
  }
  FSession->AddListener(this);
  // ~0u in both masks means every kind of change for every slot, so this first call fills all
  // widgets from the session.
  SessionChanged({~0u, ~0u});
  resize(1180, 760);
  // The two sizes add up to the 1180 pixels of the width set just above.
  FSplitter->setSizes({430, 750});
}

TKorvanForm::~TKorvanForm()
{
  // Removing the listener first keeps session notifications from reaching a window that is being
  // torn down.
  FSession->RemoveListener(this);
  // The trees let go of the nodes before the session frees them with the banks.
  for (QTreeView* tree : FTrees)
    tree->setModel(nullptr);
  // The session, and with it the banks and their nodes, is freed only after every tree has dropped
  // its model's hold on those nodes.
  FSession.reset();
}

// --- construction ---------------------------------------------------------------------------

void TKorvanForm::CreateTrees()
{
  // One tab per bank slot is added with an empty text; SessionChanged fills in the names.
  lbSoundFonts = new QTabBar(this);
  lbSoundFonts->setObjectName("lbSoundFonts");
  lbSoundFonts->setExpanding(false);
  lbSoundFonts->setElideMode(Qt::ElideNone);
  lbSoundFonts->setUsesScrollButtons(true);
  lbSoundFonts->setDrawBase(false);
  for (int i = 0; i < NumBankTabs; ++i)
    lbSoundFonts->addTab(QString());
  connect(lbSoundFonts, &QTabBar::currentChanged, this, [this](int index) {
    // A tab change made by SessionChanged itself (FSyncing non-zero) must not activate the slot
    // again; index is -1 when the bar has no current tab.
    if (FSyncing || index < 0)
      return;
    FSession->ActivateSlot(index);
    FSession->TreeClick();
  });
  CardPanel1 = new QStackedWidget(this);
  CardPanel1->setObjectName("CardPanel1");
  for (int i = 0; i < NumBankTabs; ++i) {
    // Tree i, model i and tab i all refer to bank slot i; each lambda captures i to name its slot
    // to the session.
    auto* tree = new TBankTreeView(i, CardPanel1);
    tree->setObjectName(QString("twSoundFont%1").arg(i + 1));
    tree->setHeaderHidden(true);
    tree->setUniformRowHeights(true);
    tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tree->setExpandsOnDoubleClick(false);
    tree->setContextMenuPolicy(Qt::CustomContextMenu);
    // The model reads the nodes of session slot i and asks the session whether a node of that slot
    // may be dragged.
    FModels[static_cast<size_t>(i)] = new TBankTreeModel(
        FSession->Slot(i), i, [this, i](const TTreeData* node) { return FSession->CanDrag(i, node); }, tree);
    tree->setModel(FModels[static_cast<size_t>(i)]);
    tree->SetDropHandlers(
        [this, i](int from, TTreeData* source, TTreeData* target, TDropMark mark, bool shift) {
          return FSession->DropAction(from, source, i, target, mark, shift);
        },
        [this, i](int from, TTreeData* source, TTreeData* target, TDropMark mark, bool shift) {
          // After the drag has ended: the drop rebuilds the trees the drag still shows.
          QTimer::singleShot(0, this, [this, i, from, source, target, mark, shift] {
            FSession->Drop(from, source, i, target, mark, shift);
          });
        });
    FTrees[static_cast<size_t>(i)] = tree;
    CardPanel1->addWidget(tree);
    // The window filters the tree's keys so paging and arrow keys also click the newly current
    // node (see eventFilter).
    tree->installEventFilter(this);
    connect(tree, &QTreeView::clicked, this, [this, i](const QModelIndex& index) {
      ClickNode(i, TBankTreeModel::NodeOf(index));
      // The focus is moved back only while the window is shown.
      if (isVisible())
        FTrees[static_cast<size_t>(i)]->setFocus();
    });
    connect(tree, &QTreeView::doubleClicked, this, [this] { Timer2->start(); });
    // Expansion is saved in the session only when the user does it; SyncTree sets expansion from
    // the session under FSyncing and must not write it back.
    connect(tree, &QTreeView::expanded, this, [this, i](const QModelIndex& index) {
      if (!FSyncing)
        FSession->SetExpanded(i, TBankTreeModel::NodeOf(index), true);
    });
    connect(tree, &QTreeView::collapsed, this, [this, i](const QModelIndex& index) {
      if (!FSyncing)
        FSession->SetExpanded(i, TBankTreeModel::NodeOf(index), false);
    });
    // Every selected index is converted to its node and the whole list replaces the session's
    // selection for this slot.
    connect(tree->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this, i, tree] {
      if (FSyncing)
        return;
      std::vector<TTreeData*> nodes;
      for (const QModelIndex& index : tree->selectionModel()->selectedIndexes())
        nodes.push_back(TBankTreeModel::NodeOf(index));
      FSession->SetSelection(i, nodes);
    });
    connect(tree, &QTreeView::customContextMenuRequested, this, [this, tree](const QPoint& pos) {
      // No menu opens while PoolActive is set or when no document is current.
      if (PoolActive || !FSession->CurrentDoc())
        return;
      // The clicked tree takes the focus before the shared menu pops up, so the command chosen
      // from it runs with that tree focused.
      tree->setFocus();
      pmTreeViewN->popup(tree->viewport()->mapToGlobal(pos));
    });
  }
  // Card5 is added after the slot trees as an extra card; ApplySideBySide moves trees 0 and 1 into
  // it.
  Card5 = new QSplitter(Qt::Horizontal, CardPanel1);
  Card5->setObjectName("Card5");
  CardPanel1->addWidget(Card5);
}

void TKorvanForm::CreatePages()
{
  pgSF2Data = new QTabWidget(this);
  pgSF2Data->setObjectName("pgSF2Data");
  // The pages report status panel text through this sink, which writes straight into FStatus.
  const TStatusSink status = [this](int panel, const QString& text) { SetStatus(panel, text); };
  FFileInfo = new TFileInfoPage(pgSF2Data);
  FFileInfo->setObjectName("tabFileInfo");
  // These page buttons call the session directly rather than through RunCommand.
  connect(FFileInfo, &TFileInfoPage::UpdateInfoClicked, this, [this] { FSession->UpdateInfo(FFileInfo->EditedRows()); });
  connect(FFileInfo, &TFileInfoPage::EditTextClicked, this, [this] { FSession->EditText(FFileInfo->SelectedRow()); });
  connect(FFileInfo, &TFileInfoPage::DuplicateSamplesClicked, this, [this] { ShowDuplicateSamples(*FSession, true); });
  connect(FFileInfo, &TFileInfoPage::PurgeGeneratorsClicked, this, [this] { PurgeInstrumentGeneratorsCommand(*FSession); });
  FPresetPage = new TPresetPage(*FSession, status, pgSF2Data);
  FInstrumentPage = new TInstrumentPage(*FSession, status, pgSF2Data);
  // The pages in their order; each refreshes itself from the session.
  QWidget* const pages[dpCount] = {FFileInfo, FPresetPage, FInstrumentPage, new TSamplePage(*FSession, pgSF2Data),
                                   new TPlayMidiPage(*FSession, pgSF2Data)};
  for (int p = 0; p < dpCount; ++p) {
    pgSF2Data->addTab(pages[p], PageCaptions[p]);
    // Only pages that are TDataPageWidget are kept in FPages, and only those get Refresh in
    // SessionChanged.
    if (auto* page = qobject_cast<TDataPageWidget*>(pages[p]))
      FPages.push_back(page);
  }
  connect(pgSF2Data, &QTabWidget::currentChanged, this, [this](int page) {
    // Page changes made by SessionChanged's setCurrentIndex are not reported back to the session.
    if (!FSyncing)
      FSession->PageChange(page);
  });

  // The chord controls: one pair, moved to the page that is shown.
  cbPlayChord = new QCheckBox(texts::PlayChord, this);
  cbPlayChord->setObjectName("cbPlayChord");
  cbPlayChord->setToolTip(texts::PlayChordHint);
  connect(cbPlayChord, &QCheckBox::toggled, this, [this](bool on) {
    if (!FSyncing)
      FSession->SetPlayChord(on);
  });
  cbChords = new QComboBox(this);
  cbChords->setObjectName("cbChords");
  cbChords->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  cbChords->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  // The combobox row index equals the index into Chords, which is what SetChord and Prefs().Chord
  // use.
  for (const TChord& chord : Chords)
    cbChords->addItem(chord.Name);
  connect(cbChords, &QComboBox::currentIndexChanged, this, [this](int index) {
    if (!FSyncing)
      FSession->SetChord(index);
  });
}

QAction* TKorvanForm::Action(const char* name) const
{
  // findChild searches all descendants by object name and gives nullptr when none matches; if
  // several actions share a name, one of them is returned.
  return findChild<QAction*>(name);
}

void TKorvanForm::CreateActions()
{
  // make builds one action for a command: a null caption takes the table's caption, a null or
  // empty name takes the table's name, and every action is recorded in FActions[c] so
  // ApplyCommandStates updates all copies of the command.
  auto make = [this](TCommand c, const char* name, const char* caption) {
    const TCommandInfo& info = CommandTable()[c];
    auto* a = new QAction(caption ? caption : info.Caption, this);
    a->setObjectName(name && *name ? name : info.Name);
    a->setCheckable(info.Checkable);
    // The hint doubles as tool tip and status tip, and only when the table gives a non-empty one.
    if (*info.Hint) {
      a->setToolTip(info.Hint);
      a->setStatusTip(info.Hint);
    }
    connect(a, &QAction::triggered, this, [this, c] { RunCommand(c); });
    FActions[c].push_back(a);
    return a;
  };
  // One menu item per command, with its shortcut; the shortcuts work wherever the focus is.
  std::array<QAction*, cmCount> items{};
  for (const TCommandInfo& info : CommandTable()) {
    items[info.Id] = make(info.Id, nullptr, nullptr);
    if (*info.Shortcut) {
      QList<QKeySequence> keys;
      // A shortcut text of the form "A|B" is split at each '|' into two key sequences, both bound
      // to the item.
      for (const QString& key : QString::fromLatin1(info.Shortcut).split('|'))
        keys << QKeySequence(key);
      items[info.Id]->setShortcuts(keys);
      // Adding the item to the window keeps its keys active even when the item sits in no open
      // menu or toolbar.
      addAction(items[info.Id]);
    }
  }
  for (const TMenuEntry& m : Menus) {
    QMenu* menu = menuBar()->addMenu(m.Title);
    for (int c : m.Commands)
      c < 0 ? static_cast<void>(menu->addSeparator()) : static_cast<void>(menu->addAction(items[static_cast<size_t>(c)]));
    // Only the View menu ends with cmSetup, so the Language submenu is added there once.
    if (m.Commands.back() == cmSetup) {
      // View > Language: each language named in itself, switched at once.
      QMenu* languages = menu->addMenu("Language");
      languages->setObjectName("Language1");
      // A QActionGroup is exclusive by default, so checking one language unchecks the others.
      auto* group = new QActionGroup(languages);
      // The bound is inclusive; each item is stored at language - 1, the same offset ApplyLanguage
      // undoes with i + 1.
      for (int language = lgEnglish; language <= LanguageCount; ++language) {
        QAction* a = languages->addAction(LanguageName(language));
        a->setObjectName(QString("Language_%1").arg(LanguageCode(language)));
        MarkAsData(a);  // each language keeps its own name
        a->setCheckable(true);
        group->addAction(a);
        connect(a, &QAction::triggered, this, [this, language] { FSession->SetLanguage(language); });
        FLanguageItems[static_cast<size_t>(language - 1)] = a;
      }
    }
  }
  QToolBar* tools = addToolBar("Tools");
  tools->setObjectName("ToolBar1");
  tools->setToolButtonStyle(Qt::ToolButtonTextOnly);
  for (const TButton& b : Buttons)
    tools->addAction(b.Caption ? make(b.Command, b.Name, b.Caption) : items[b.Command]);
  // The break puts the edit toolbar on a second row under the first.
  addToolBarBreak();
  QToolBar* editTools = addToolBar("Edit");
  editTools->setObjectName("ToolBar2");
  editTools->setToolButtonStyle(Qt::ToolButtonTextOnly);
  for (const TButton& b : EditButtons)
    editTools->addAction(make(b.Command, b.Name, b.Caption));
  // Runs after the Tools toolbar is filled, since the drop-downs are attached to that toolbar's
  // existing buttons.
  CreateSaveMenus(tools, items);
  pmTreeViewN = new QMenu(this);
  pmTreeViewN->setObjectName("pmTreeViewN");
  for (const TButton& b : TreeMenu) {
    // cmCount serves as the separator mark in TreeMenu.
    if (b.Command == cmCount)
      pmTreeViewN->addSeparator();
    else
      pmTreeViewN->addAction(b.Caption ? make(b.Command, b.Name, b.Caption) : items[b.Command]);
  }
}

void TKorvanForm::CreateSaveMenus(QToolBar* tools, const std::array<QAction*, cmCount>& items)
{
  // The Save button's drop-down: Save As and, when the compressed format is switched on, Save QuikPacked.
  auto dropDown = [this, tools](TCommand button, QMenu* menu) {
    // Only actions that are on this toolbar have a button widget; for the others widgetForAction
    // gives nullptr and they are skipped.
    for (QAction* a : FActions[button])
      if (auto* b = qobject_cast<QToolButton*>(tools->widgetForAction(a))) {
        b->setMenu(menu);
        // With MenuButtonPopup, clicking the button runs its command and the arrow opens the menu.
        b->setPopupMode(QToolButton::MenuButtonPopup);
      }
  };
  auto* saveMenu = new QMenu(this);
  saveMenu->setObjectName("pmSave");
  QAction* saveAs = saveMenu->addAction("Save as...");
  saveAs->setObjectName("mnuSaveAs");
  connect(saveAs, &QAction::triggered, this, [this] { RunCommand(cmSaveAs); });
  // This separate Save As action is recorded under cmSaveAs so ApplyCommandStates enables and
  // disables it with the menu item.
  FActions[cmSaveAs].push_back(saveAs);
  // The shared QuikPacked item's visibility follows CompressedFormatEnabled in ApplyCommandStates.
  saveMenu->addAction(items[cmSaveQuikPacked]);
  dropDown(cmSave, saveMenu);
  // The Snapshot button's drop-down; its list of snapshots is made each time it opens.
  pmSnapshotPopup = new QMenu(this);
  pmSnapshotPopup->setObjectName("pmSnapshotPopup");
  pmSnapshotPopup->addAction(items[cmUniqueSnapshots]);
  pmSnapshotPopup->addAction(items[cmSnapshotComments]);
  pmSnapshotPopup->addSeparator();
  mnuReadSnap = pmSnapshotPopup->addMenu("Open a Snapshot file");
  mnuReadSnap->setObjectName("mnuReadSnap");
  pmSnapshotPopup->addAction(items[cmManageSnapshots]);
  // The snapshot list is rebuilt each time the menu is about to open, so it matches the snapshots
  // present at that moment.
  connect(pmSnapshotPopup, &QMenu::aboutToShow, this, [this] { FillSnapshotMenu(); });
  dropDown(cmSnapshot, pmSnapshotPopup);
}

void TKorvanForm::FillSnapshotMenu()
{
  // The previous list is removed before the current entries are added, so entries never pile up
  // across openings.
  mnuReadSnap->clear();
  const std::vector<std::string> entries = FSession->SnapshotEntries();
  for (const std::string& path : entries) {
    QAction* a = mnuReadSnap->addAction(QString::fromStdString(path));
    MarkAsData(a);
    // The path is captured by value, so each item opens its own snapshot after the loop's string
    // is gone.
    connect(a, &QAction::triggered, this, [this, path] { FSession->OpenSnapshot(path); });
  }
  // With no snapshots the submenu is shown but disabled.
  mnuReadSnap->setEnabled(!entries.empty());
}

// --- commands -------------------------------------------------------------------------------

void TKorvanForm::RunCommand(TCommand command)
{
  // While the window is setting its own widgets from the session, no command runs.
  if (FSyncing)
    return;
  TEditorSession& s = *FSession;
  switch (command) {
  case cmNew: s.NewFile(); break;
  case cmOpen: s.Open(); break;
  case cmSave: s.Save(); break;
  case cmPurgeUnused: PurgeUnusedCommand(s, true); break;
  case cmAutoNameSamples: AutoNameCommand(s, anSamples); break;
  case cmAutoNameInstruments: AutoNameCommand(s, anInstruments); break;
  case cmAutoNamePresets: AutoNameCommand(s, anPresets); break;
  case cmChangeBank: ChangeBankCommand(s); break;
  case cmChangeParameter: ChangeParameterCommand(s); break;
  case cmCheckLinks: CheckLinksCommand(s, false); break;
  case cmSaveAs: s.SaveAs(); break;
  case cmClose: s.Close(); break;
  // close() goes through closeEvent, so exiting still asks CloseQuery first.
  case cmExit: close(); break;
  case cmUndo: s.Undo(); break;
  case cmPreviousPreset: s.PreviousPreset(); break;
  case cmNextPreset: s.NextPreset(); break;
  case cmFocusTree: FocusTree(); break;
  case cmFocusKeyboard: FocusKeyboard(); break;
  // Toggle commands read the current preference and pass its negation to the session.
  case cmShowHints: s.SetShowHints(!s.Prefs().ShowHints); break;
  case cmMiddleC3: s.SetMiddleC3(true); break;
  case cmMiddleC5: s.SetMiddleC3(false); break;
  // cmAlphaSort and cmAlphaSortPresets each flip one of the two sort flags and pass the other
  // through unchanged.
  case cmAlphaSort: s.SetAlphaSort(!s.Prefs().AlphaSort, s.Prefs().AlphaSortPresets); break;
  case cmAlphaSortPresets: s.SetAlphaSort(s.Prefs().AlphaSort, !s.Prefs().AlphaSortPresets); break;
  case cmSideBySide: s.SetSideBySide(!s.Prefs().SideBySide); break;
  case cmSetup: s.Setup(); break;
  case cmGoBack: s.GoBack(); break;
  // cmGoto links the node the same way a double click does: after the 100 ms timer.
  case cmGoto: Timer2->start(); break;
  case cmLinkNode: s.Link(); break;
  case cmNavSamples: s.NavSamples(); break;
  case cmNavInstruments: s.NavInstruments(); break;
  case cmNavPresets: s.NavPresets(); break;
  // The rows come from the file info page at the moment the command runs.
  case cmUpdateInfo: s.UpdateInfo(FFileInfo->EditedRows()); break;
  case cmEditText: s.EditText(FFileInfo->SelectedRow()); break;
  case cmCopy: s.Copy(); break;
  case cmRedo: s.Redo(); break;
  case cmPaste: s.Paste(); break;
  case cmDelete: s.Delete(); break;
  case cmCopyPastePresets: s.CopyPastePresets(); break;
  case cmCopyPasteSamples: s.CopyPasteSamples(); break;
  case cmNewPreset: s.NewPreset(); break;
  case cmNewPresetLayers: s.NewPresetLayers(); break;
  case cmNewInstrument: s.NewInstrument(); break;
  case cmNewSplits: s.NewSplits(); break;
  case cmChangeInstrument: s.ChangeInstrumentForLayer(); break;
  case cmEditName: s.EditName(); break;
  case cmAddSamples: s.AddSamples(); break;
  case cmSaveQuikPacked: s.SaveQuikPacked(); break;
  case cmSnapshot: s.Snapshot(); break;
  case cmUniqueSnapshots: s.SetUniqueSnapshots(!s.Prefs().UniqueSnapshots); break;
  case cmSnapshotComments: s.SetSnapshotComments(!s.Prefs().SnapshotComments); break;
  case cmManageSnapshots: s.ManageSnapshots(); break;
  case cmImportDefinitions: s.ImportDefinitions(); break;
  case cmSaveDefinitions: s.SaveDefinitions(); break;
  case cmSavePresetsAsFiles: s.SavePresetsAsFiles(); break;
  case cmSavePresetList: s.SavePresetList(); break;
  case cmExportNoteNames: s.ExportNoteNames(); break;
  case cmCount: break;
  }
  ApplyCommandStates();  // a checkable item the session left as it was goes back to its state
}

void TKorvanForm::ClickNode(int slot, TTreeData* node)
{
  // Slots outside 0..NumBankTabs-1 and null nodes are ignored.
  if (slot < 0 || slot >= NumBankTabs || !node)
    return;
  {
    // Moving the current index under the scope stops the selectionChanged handler from sending the
    // tree's selection; the session is given exactly {node} just after.
    TSyncScope sync(FSyncing);
    Tree(slot)->selectionModel()->setCurrentIndex(Model(slot)->IndexOf(node), QItemSelectionModel::ClearAndSelect);
  }
  FSession->SetSelection(slot, {node});
  // The selection is set before ClickNode, so the session already holds the clicked node as its
  // selection when it handles the click.
  FSession->ClickNode(slot, node);
}

void TKorvanForm::FocusKeyboard()
{
  const int page = FSession->Page();
  // Only the preset and instrument pages have a keyboard; on other pages the command does nothing.
  if (page != dpPreset && page != dpInstrument)
    return;
  TKeyboardForm* keyboard = page == dpPreset ? PresetKeyboard() : InstrumentKeyboard();
  if (!keyboard->isVisible())
    return;
  keyboard->setFocus();
  // The live synthesizer is started only when a preset or instrument is current and it is not
  // already running.
  if ((FSession->CurrentPresetData() || FSession->CurrentInstrumentData()) && !LiveSynth().Running())
    FSession->StartLive();
}

void TKorvanForm::FocusTree()
{
  Tree(FSession->CurrentSlotIndex())->setFocus();
}

// --- the session's changes ------------------------------------------------------------------

void TKorvanForm::TreeAboutToRebuild(int slot)
{
  // BeginRebuild must come before the session changes the slot's nodes and EndRebuild after;
  // out-of-range slots are ignored.
  if (slot >= 0 && slot < NumBankTabs)
    FModels[static_cast<size_t>(slot)]->BeginRebuild();
}

void TKorvanForm::TreeRebuilt(int slot)
{
  if (slot < 0 || slot >= NumBankTabs)
    return;
  FModels[static_cast<size_t>(slot)]->EndRebuild();
  // After the rebuild, SyncTree reapplies expansion, selection and focus from the session.
  SyncTree(slot);
}

void TKorvanForm::SyncTree(int slot)
{
  // Under the scope, the expanded, collapsed and selectionChanged handlers do not write back the
  // state being applied.
  TSyncScope sync(FSyncing);
  QTreeView* tree = Tree(slot);
  TBankTreeModel* model = Model(slot);
  const TSoundFontData& bank = FSession->Slot(slot);
  // Each bank has three roots; expansion is applied to each root and to those of its children that
  // have children, two levels deep.
  for (int r = 0; r < 3; ++r) {
    const TTreeData* root = bank.Root(r);
    tree->setExpanded(model->IndexOf(root), root->Expanded);
    for (const auto& child : root->Children)
      if (!child->Children.empty())
        tree->setExpanded(model->IndexOf(child.get()), child->Expanded);
  }
  QItemSelection selection;
  for (const TTreeData* node : bank.Selected)
    selection.select(model->IndexOf(node), model->IndexOf(node));
  // ClearAndSelect replaces whatever the tree had selected with the session's list.
  tree->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
  if (bank.Focused) {
    const QModelIndex current = model->IndexOf(bank.Focused);
    if (tree->currentIndex() != current)
      tree->selectionModel()->setCurrentIndex(current, QItemSelectionModel::NoUpdate);
    tree->scrollTo(current);
  } else {
    // With no focused node the tree is left without a current index.
    tree->selectionModel()->clearCurrentIndex();
  }
}

void TKorvanForm::SessionChanged(const TSessionChange& change)
{
  TSyncScope sync(FSyncing);
  TEditorSession& s = *FSession;
  if (change.Has(ckBankList) || change.Has(ckTitle)) {
    for (int i = 0; i < NumBankTabs; ++i)
      lbSoundFonts->setTabText(i, s.Slot(i).Sf2File ? FromInfo(s.BankListEntry(i))
                                                     : QString("%1: %2").arg(i + 1).arg(Tr("empty")));
    lbSoundFonts->setCurrentIndex(s.CurrentSlotIndex());
    setWindowTitle(FromInfo(s.Title()));
    ShowSlotCard();
  }
  // Labels are refreshed and trees synced only for slots whose bit is set in the change.
  for (int i = 0; i < NumBankTabs; ++i) {
    if (change.HasSlot(i) && change.Has(ckTreeLabels))
      Model(i)->RefreshLabels();
    if (change.HasSlot(i) && change.Has(ckFocus))
      SyncTree(i);
  }
  if (change.Has(ckFileInfo))
    FFileInfo->SetFileInfo(s.FileInfoRows(), s.FileStats());
  if (change.Has(ckPrefs)) {
    ApplyLanguage();
    cbPlayChord->setChecked(s.Prefs().PlayChord);
    cbChords->setCurrentIndex(s.Prefs().Chord);
    ApplySideBySide();
  }
  // Page visibility, the current page, the chord controls' place and every page's Refresh run on
  // every change, whatever its kinds.
  for (int p = 0; p < dpCount; ++p)
    pgSF2Data->setTabVisible(p, zelto::PageVisible(s, p));
  pgSF2Data->setCurrentIndex(s.Page());
  MoveChordControls();
  for (TDataPageWidget* page : FPages)
    page->Refresh(s);
  if (change.Has(ckStatus)) {
    SetStatus(0, FromInfo(s.View().Status[0]));
    SetStatus(1, FromInfo(s.View().Status[1]));
    // A non-empty hint is shown as a temporary status bar message for 4000 ms.
    if (!s.View().Hint.empty())
      statusBar()->showMessage(QString::fromStdString(s.View().Hint), 4000);
  }
  ApplyCommandStates();
}

void TKorvanForm::ApplyCommandStates()
{
  // Setting checked states emits the actions' signals; the scope keeps them from running commands.
  TSyncScope sync(FSyncing);
  const TCommandStates states = FSession->Commands();
  for (int c = 0; c < cmCount; ++c)
    for (QAction* a : FActions[static_cast<size_t>(c)]) {
      // Every action of a command gets the same enabled state, and only checkable ones get the
      // checked state.
      a->setEnabled(states[static_cast<size_t>(c)].Enabled);
      if (a->isCheckable())
        a->setChecked(states[static_cast<size_t>(c)].Checked);
    }
  for (QAction* undo : FActions[cmUndo])
    undo->setToolTip(FromInfo(FSession->UndoHint()));
  for (QAction* redo : FActions[cmRedo])
    redo->setToolTip(FromInfo(FSession->RedoHint()));
  for (QAction* a : FActions[cmSaveQuikPacked])
    a->setVisible(CompressedFormatEnabled.load());
  FFileInfo->btnUpdateInfo()->setEnabled(states[cmUpdateInfo].Enabled);
  FFileInfo->SetEditTextAllowed(states[cmEditText].Enabled);
}

void TKorvanForm::ShowSlotCard()
{
  const int i = FSession->CurrentSlotIndex();
  // In side-by-side mode slots 0 and 1 live in Card5, so the stack stays on Card5 for them; other
  // slots show their own tree.
  if (SideBySide() && (i == 0 || i == 1))
    return;
  CardPanel1->setCurrentWidget(Tree(i));
}

void TKorvanForm::ApplySideBySide()
{
  const bool on = SideBySide();
  // Nothing is done when the stack already matches the preference: Card5 current when on, a tree
  // current when off.
  if (on == (CardPanel1->currentWidget() == Card5))
    return;
  QTreeView* first = Tree(0);
  QTreeView* second = Tree(1);
  if (on) {
    // The splitter sizes are kept so turning the mode off can restore them.
    FSizesBeforeSideBySide = FSplitter->sizes();
    // 520 pixels at 96 dpi, scaled to the screen: at 144 dpi this gives 780, and the data pages
    // keep at least 200 pixels.
    const int width = static_cast<int>(520 * logicalDpiX() / 96.0);
    FSplitter->setSizes({width, std::max(200, FSplitter->width() - width)});
    // Adding the trees to Card5 takes them out of the stack.
    Card5->addWidget(first);
    Card5->addWidget(second);
    first->show();  // the stack had hidden the one not shown
    second->show();
    CardPanel1->setCurrentWidget(Card5);
    // While the two trees are side by side, the tabs of slots 2 and 3 are hidden.
    lbSoundFonts->setTabVisible(2, false);
    lbSoundFonts->setTabVisible(3, false);
    first->setFocus();
  } else {
    // Reinserting at 0 and 1 restores the stack order so each tree's index again matches its slot,
    // with Card5 left after them.
    CardPanel1->insertWidget(0, first);
    CardPanel1->insertWidget(1, second);
    lbSoundFonts->setTabVisible(2, true);
    lbSoundFonts->setTabVisible(3, true);
    // If no sizes were saved, the splitter keeps its current sizes.
    if (!FSizesBeforeSideBySide.isEmpty())
      FSplitter->setSizes(FSizesBeforeSideBySide);
    ShowSlotCard();
  }
}

void TKorvanForm::MoveChordControls()
{
  QWidget* target = FSession->View().ChordsOnPresetPage ? FPresetPage->paChords : FInstrumentPage->paChords;
  // When the controls are already on the target page nothing moves; otherwise addWidget takes them
  // from the other page's layout.
  if (cbPlayChord->parentWidget() == target)
    return;
  target->layout()->addWidget(cbPlayChord);
  target->layout()->addWidget(cbChords);
}

void TKorvanForm::SetStatus(int panel, const QString& text)
{
  // panel is 0 or 1, the two labels made in the constructor.
  FStatus[panel]->setText(text);
}

// --- what the tests look at -----------------------------------------------------------------

int TKorvanForm::CurrentPage() const
{
  return pgSF2Data->currentIndex();
}

bool TKorvanForm::PageVisible(int page) const
{
  return pgSF2Data->isTabVisible(page);
}

QComboBox* TKorvanForm::UsedByList() const
{
  return FInstrumentPage->cbUsedBy;
}

QLabel* TKorvanForm::UsedByCount() const
{
  return FInstrumentPage->laNumPresets;
}

QString TKorvanForm::StatusText(int panel) const
{
  return FStatus[panel]->text();
}

TKeyboardForm* TKorvanForm::PresetKeyboard() const
{
  return FPresetPage->Keyboard;
}

TKeyboardForm* TKorvanForm::InstrumentKeyboard() const
{
  return FInstrumentPage->Keyboard;
}

bool TKorvanForm::SideBySide() const
{
  return FSession->Prefs().SideBySide;
}

int TKorvanForm::SlotOf(const QObject* tree) const
{
  for (int i = 0; i < NumBankTabs; ++i)
    if (tree == FTrees[static_cast<size_t>(i)])
      return i;
  // -1 for any object that is not one of the slot trees, which eventFilter uses to ignore other
  // watched objects.
  return -1;
}

// --- start and end --------------------------------------------------------------------------

void TKorvanForm::Start(const QStringList& arguments)
{
  std::vector<std::string> args;
  for (const QString& a : arguments)
    args.push_back(a.toStdString());
  FSession->Start(args);
  // FStarted lets showEvent run the startup opening only after Start has handed the arguments to
  // the session.
  FStarted = true;
}

void TKorvanForm::ApplyLanguage()
{
  const int language = FSession->Prefs().Language;
  for (size_t i = 0; i < FLanguageItems.size(); ++i)
    if (FLanguageItems[i])
      FLanguageItems[i]->setChecked(static_cast<int>(i) + 1 == language);
  // The interface language is switched only when it differs, so repeated preference changes do not
  // redo the switch.
  if (language != InterfaceLanguage())
    SetInterfaceLanguage(language);
}

void TKorvanForm::changeEvent(QEvent* event)
{
  if (event->type() == QEvent::LanguageChange) {
    // Besides the widgets' own texts, the texts built from session data are rebuilt for every
    // slot.
    RetranslateTree(this);
    // The texts put together from the session's follow too.
    SessionChanged({ckBankList | ckTreeLabels, (1u << NumSlots) - 1});
  }
  QMainWindow::changeEvent(event);
}

void TKorvanForm::showEvent(QShowEvent* event)
{
  QMainWindow::showEvent(event);
  // The startup work runs once, on the first show after Start; later shows only do the base
  // handling.
  if (FShown || !FStarted)
    return;
  FShown = true;
  RestoreWindowCoords();
  FocusTree();
  // The zero timer runs the startup opening after the show event has returned, so the window is on
  // the screen while the file loads.
  QTimer::singleShot(0, this, [this] {
    FSession->StartupOpen();
    FocusTree();
    if (FSession->CurrentDoc()) {
      Tree(FSession->CurrentSlotIndex())->viewport()->repaint();  // the tree is on the screen before the time is taken
      const qint64 now = QDateTime::currentMSecsSinceEpoch();
      // The time is logged relative to the startMs property set on the application object.
      Info("Tree shown at %lld ms, %lld ms after start", static_cast<long long>(now),
           static_cast<long long>(now - QCoreApplication::instance()->property("startMs").toLongLong()));
    }
  });
}

void TKorvanForm::RestoreWindowCoords()
{
  try {
    auto ini = GetIniFile();
    const int state = ini->ReadInteger(keys::Options, keys::WindowState, 0);
    const QStringList parts = QString::fromStdString(ini->ReadString(keys::Options, keys::WindowCoords, "")).split(',');
    // A stored state of 2 means maximized, and the stored coordinates are then not used.
    if (state == 2) {
      showMaximized();
      return;
    }
    // The coordinates must be four integers in the order top, left, width, height, as
    // WriteWindowSettings writes them; anything else leaves the geometry as it is.
    if (parts.size() != 4)
      return;
    int v[4];
    for (int i = 0; i < 4; ++i) {
      bool ok = false;
      v[i] = parts[i].trimmed().toInt(&ok);
      if (!ok)
        return;
    }
    int top = v[0], left = v[1], width = v[2], height = v[3];
    // When no screen is known, a 1920 x 1080 area is assumed.
    const QRect screen = this->screen() ? this->screen()->availableGeometry() : QRect(0, 0, 1920, 1080);
    // Sizes are clamped to the available area: on a 1920-wide screen, left 1500 with width 600
    // moves left to 0, and a width of 2000 becomes 1920 minus left.
    if (left + width > screen.width())
      left = 0;
    if (width >= screen.width())
      width = screen.width() - left;
    if (top + height > screen.height())
      top = 0;
    if (height >= screen.height())
      height = screen.height() - top;
    // A result of 100 pixels or less in either direction is not applied.
    if (width > 100 && height > 100)
      setGeometry(left, top, width, height);
  } catch (...) {
    // bad stored coordinates never stop the start
  }
}

void TKorvanForm::closeEvent(QCloseEvent* event)
{
  // FClosing makes a second close accepted at once, without asking again or writing the settings
  // twice.
  if (!FClosing) {
    // When CloseQuery returns false the event is ignored and the window stays open.
    if (!FSession->CloseQuery()) {
      event->ignore();
      return;
    }
    FClosing = true;
    WriteWindowSettings();
    FSession->WriteSettingsAtEnd();
  }
  event->accept();
}

void TKorvanForm::WriteWindowSettings()
{
  try {
    auto ini = GetIniFile();
    // 2 stands for maximized and 1 for any other state; RestoreWindowCoords treats only 2
    // specially.
    ini->WriteInteger(keys::Options, keys::WindowState, isMaximized() ? 2 : 1);
    // Coordinates are written only in the normal state, so the stored geometry is the window's own
    // size rather than the maximized or minimized one.
    if (!isMaximized() && !isMinimized()) {
      const QRect g = geometry();
      ini->WriteString(keys::Options, keys::WindowCoords,
                       QString("%1,%2,%3,%4").arg(g.top()).arg(g.left()).arg(g.width()).arg(g.height()).toStdString());
    }
  } catch (const std::exception& e) {
    // A failure to write is logged and does not stop the close.
    Info("Window settings: %s", e.what());
  }
}

bool TKorvanForm::eventFilter(QObject* watched, QEvent* event)
{
  if (event->type() == QEvent::KeyPress) {
    const int slot = SlotOf(watched);
    const int key = static_cast<QKeyEvent*>(event)->key();
    // Only paging and up/down keys in a slot tree trigger the extra click; the event itself still
    // goes on to the tree.
    if (slot >= 0 && (key == Qt::Key_PageUp || key == Qt::Key_PageDown || key == Qt::Key_Up || key == Qt::Key_Down))
      QTimer::singleShot(0, this, [this, slot] {  // after the key moved the focus
        if (TTreeData* node = TBankTreeModel::NodeOf(Tree(slot)->currentIndex()))
          FSession->ClickNode(slot, node);
      });
  }
  return QMainWindow::eventFilter(watched, event);
}

}  // namespace zelto
