// The main window's construction, its commands and menus, and the start-up and shut-down sequence.
#include "Korvan.h"

#include "AppInterface.h"
#include "SessionTexts.h"
#include "BankTreeModel.h"
#include "Chords.h"
#include "Common.h"
#include "FileInfoPage.h"
#include "GenCatalogue.h"
#include "KeyRangeStrip.h"
#include "KeyboardForm.h"
#include "LiveSynth.h"
#include "Settings.h"
#include "SettingKeys.h"
#include "Trace.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateTime>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSplitter>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QTreeView>
#include <QVBoxLayout>

#include <filesystem>

namespace zelto {

bool PoolActive = false;
std::atomic<bool> LiveAutoStart{false};
TKorvanForm* KorvanForm = nullptr;

namespace {

QLabel* Placeholder(const char* name, const char* text, QWidget* parent)
{
  auto* l = new QLabel(text, parent);
  l->setObjectName(name);
  l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  l->setWordWrap(true);
  l->setFrameShape(QFrame::StyledPanel);
  l->setMargin(6);
  return l;
}

}  // namespace

TKorvanForm::TKorvanForm(QWidget* parent) : QMainWindow(parent)
{
  KorvanForm = this;
  setObjectName("KorvanForm");
  for (int i = 0; i < 5; ++i)
    SoundFontSlots[i].CurrTab = i;
  CreateTrees();
  CreatePages();
  CreateActions();

  auto* left = new QWidget(this);
  left->setMinimumWidth(300);
  auto* leftLayout = new QVBoxLayout(left);
  leftLayout->setContentsMargins(0, 0, 0, 0);
  leftLayout->addWidget(lbSoundFonts);
  leftLayout->addWidget(CardPanel1);
  auto* splitter = FSplitter = new QSplitter(this);
  splitter->setObjectName("Splitter1");
  splitter->addWidget(left);
  splitter->addWidget(pgSF2Data);
  splitter->setStretchFactor(0, 0);
  splitter->setStretchFactor(1, 1);
  splitter->setSizes({420, 680});
  setCentralWidget(splitter);

  for (int i = 0; i < 2; ++i) {
    FStatus[i] = new QLabel(this);
    FStatus[i]->setObjectName(i == 0 ? "StatusPanel0" : "StatusPanel1");
    statusBar()->addWidget(FStatus[i], i == 0 ? 3 : 1);
  }
  Timer2 = new QTimer(this);
  Timer2->setSingleShot(true);
  Timer2->setInterval(100);
  connect(Timer2, &QTimer::timeout, this, &TKorvanForm::LinkStep);

  const std::string iniPath = SettingsPath();
  Info("INIFILE = %s", iniPath.c_str());
  Info("ExePath = %s", QCoreApplication::applicationDirPath().toStdString().c_str());
  ReadSettings();
  RefreshBankList();
  lbSoundFonts->setCurrentIndex(0);
  EnableCommands(false);
  UpdateTitle(nullptr);
  ShowPage(dpFileInfo);
  resize(1180, 760);
  splitter->setSizes({430, 750});
  CreateLivePlay();
}

TKorvanForm::~TKorvanForm()
{
  LiveSynth().Stop();
  EndLivePlay();
  // The trees go before the documents their nodes point into.
  for (int i = 0; i < NumBankTabs; ++i) {
    SoundFontSlots[i].NodeHistory.clear();
    if (FModels[i]) {
      FModels[i]->SetChildren(FModels[i]->SampleRoot(), {});
      FModels[i]->SetChildren(FModels[i]->InstRoot(), {});
      FModels[i]->SetChildren(FModels[i]->PresetRoot(), {});
    }
  }
  CurrentPreset = nullptr;
  CurrentInstrument = nullptr;
  CurrentSample = nullptr;
  for (auto& slot : SoundFontSlots)
    slot.Sf2File.reset();
  if (KorvanForm == this)
    KorvanForm = nullptr;
}

void TKorvanForm::CreateTrees()
{
  lbSoundFonts = new QTabBar(this);
  lbSoundFonts->setObjectName("lbSoundFonts");
  lbSoundFonts->setExpanding(false);
  lbSoundFonts->setElideMode(Qt::ElideNone);
  lbSoundFonts->setUsesScrollButtons(true);
  lbSoundFonts->setDrawBase(false);
  for (int i = 0; i < NumBankTabs; ++i)
    lbSoundFonts->addTab(QString());
  CardPanel1 = new QStackedWidget(this);
  CardPanel1->setObjectName("CardPanel1");
  for (int i = 0; i < NumBankTabs; ++i) {
    TSoundFontData& slot = SoundFontSlots[i];
    auto* tree = new QTreeView(CardPanel1);
    tree->setObjectName(QString("twSoundFont%1").arg(i + 1));
    tree->setHeaderHidden(true);
    tree->setUniformRowHeights(true);
    tree->setSelectionMode(QAbstractItemView::SingleSelection);
    tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tree->setExpandsOnDoubleClick(false);
    tree->setContextMenuPolicy(Qt::CustomContextMenu);
    FModels[i] = new TBankTreeModel(slot, tree);
    tree->setModel(FModels[i]);
    slot.twSoundFont = tree;
    slot.Model = FModels[i];
    slot.SampleNode = FModels[i]->SampleRoot();
    slot.InstNode = FModels[i]->InstRoot();
    slot.ProgNode = FModels[i]->PresetRoot();
    FTrees[i] = tree;
    CardPanel1->addWidget(tree);
    tree->installEventFilter(this);
    connect(tree, &QTreeView::clicked, this, [this, tree] { twSoundFontClick(tree, true); });
    connect(tree, &QTreeView::doubleClicked, this, [this] { twSoundFontDblClick(); });
    connect(tree, &QTreeView::expanded, this, [this, tree, i](const QModelIndex& index) {
      FModels[i]->SetExpanded(TBankTreeModel::NodeOf(index), true);
      if (!FQuiet)  // a node the user expands becomes the focused one, without click handling
        SetFocusedNode(tree, TBankTreeModel::NodeOf(index));
    });
    connect(tree, &QTreeView::collapsed, this,
            [this, i](const QModelIndex& index) { FModels[i]->SetExpanded(TBankTreeModel::NodeOf(index), false); });
    connect(tree, &QTreeView::customContextMenuRequested, this, [this, tree](const QPoint& pos) {
      if (PoolActive || !GetCurrSf2())
        return;
      tree->setFocus();
      pmTreeViewN->popup(tree->viewport()->mapToGlobal(pos));
    });
  }
  Card5 = new QSplitter(Qt::Horizontal, CardPanel1);
  Card5->setObjectName("Card5");
  CardPanel1->addWidget(Card5);
  connect(lbSoundFonts, &QTabBar::currentChanged, this, [this](int index) {
    if (FQuiet || index < 0)
      return;
    ShowCard(index);
    ActivateSlot(index);
    twSoundFontClick(nullptr);
  });
}

void TKorvanForm::CreatePages()
{
  pgSF2Data = new QTabWidget(this);
  pgSF2Data->setObjectName("pgSF2Data");
  tabFileInfo = new TFileInfoPage(pgSF2Data);
  tabFileInfo->setObjectName("tabFileInfo");
  connect(tabFileInfo, &TFileInfoPage::UpdateInfoClicked, this, &TKorvanForm::btnUpdateInfoClick);
  connect(tabFileInfo, &TFileInfoPage::EditTextClicked, this, &TKorvanForm::btnEditTextClick);

  // The chord controls: one pair, moved to the page that is shown.
  cbPlayChord = new QCheckBox(texts::PlayChord);
  cbPlayChord->setObjectName("cbPlayChord");
  cbPlayChord->setToolTip(texts::PlayChordHint);
  cbChords = new QComboBox;
  cbChords->setObjectName("cbChords");
  cbChords->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  cbChords->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  for (const TChord& chord : Chords)
    cbChords->addItem(chord.Name);

  // "Preset": keyboard, preset selector row, layers grid or key-range strip.
  tabLayers = new QWidget(pgSF2Data);
  tabLayers->setObjectName("tabLayers");
  auto* presetLayout = new QVBoxLayout(tabLayers);
  presetLayout->addWidget(CreateKeyboardPanel(true, tabLayers));
  auto* selector = new QHBoxLayout;
  selector->addWidget(new QLabel(texts::SelectPreset, tabLayers));
  sbSelPreset = new QScrollBar(Qt::Horizontal, tabLayers);
  sbSelPreset->setObjectName("sbSelPreset");
  sbSelPreset->setPageStep(10);
  sbSelPreset->setMinimumWidth(160);
  sbSelPreset->setFocusPolicy(Qt::StrongFocus);
  connect(sbSelPreset, &QScrollBar::valueChanged, this, [this](int position) {
    if (sbSelPreset->hasFocus())  // the user moves it; the selection moving it runs nothing
      sbSelPresetScroll(position);
  });
  selector->addWidget(sbSelPreset);
  laPreset = new QLabel("-", tabLayers);
  laPreset->setObjectName("laPreset");
  selector->addWidget(laPreset, 1);
  paChordsP = new QWidget(tabLayers);
  paChordsP->setObjectName("paChordsP");
  paChordsP->setLayout(new QHBoxLayout);
  paChordsP->layout()->setContentsMargins(0, 0, 0, 0);
  selector->addWidget(paChordsP);
  laPresetVolume = new QLabel(tabLayers);
  laPresetVolume->setObjectName("laPresetVolume");
  selector->addWidget(laPresetVolume);
  presetLayout->addLayout(selector);
  paLayersGrid = Placeholder("paLayersGrid", "", tabLayers);
  presetLayout->addWidget(paLayersGrid, 1);
  pbPresetKeyRanges = new TKeyRangeStrip("pbPresetKeyRanges", [this] { return PresetRanges(); }, tabLayers);
  presetLayout->addWidget(pbPresetKeyRanges, 1);

  // "Instrument": keyboard, splits grid or key-range strip, zone editor, "Used by" row.
  tabSplits = new QWidget(pgSF2Data);
  tabSplits->setObjectName("tabSplits");
  auto* instLayout = new QVBoxLayout(tabSplits);
  instLayout->addWidget(CreateKeyboardPanel(false, tabSplits));
  paChordsI = new QWidget(tabSplits);
  paChordsI->setObjectName("paChordsI");
  paChordsI->setLayout(new QHBoxLayout);
  paChordsI->layout()->setContentsMargins(0, 0, 0, 0);
  paChordsI->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
  instLayout->addWidget(paChordsI);
  paSplitsGrid = Placeholder("paSplitsGrid", "", tabSplits);
  instLayout->addWidget(paSplitsGrid, 1);
  pbSplitsKeyRanges = new TKeyRangeStrip("pbSplitsKeyRanges", [this] { return SplitRanges(); }, tabSplits);
  instLayout->addWidget(pbSplitsKeyRanges, 1);
  paIgenEdit = Placeholder("paIgenEdit", "", tabSplits);
  instLayout->addWidget(paIgenEdit);
  auto* usedBy = new QHBoxLayout;
  usedBy->addWidget(new QLabel(texts::UsedBy, tabSplits));
  laNumPresets = new QLabel(texts::NotUsed, tabSplits);
  laNumPresets->setObjectName("laNumPresets");
  usedBy->addWidget(laNumPresets);
  cbUsedBy = new QComboBox(tabSplits);
  cbUsedBy->setObjectName("cbUsedBy");
  cbUsedBy->setMinimumWidth(240);
  connect(cbUsedBy, &QComboBox::activated, this, [this] { cbUsedByClick(); });
  usedBy->addWidget(cbUsedBy, 1);
  btnGotoPreset = new QPushButton(texts::PagePreset, tabSplits);
  btnGotoPreset->setObjectName("btnGotoPreset");
  connect(btnGotoPreset, &QPushButton::clicked, this, &TKorvanForm::cbUsedByClick);
  usedBy->addWidget(btnGotoPreset);
  instLayout->addLayout(usedBy);

  tabSample = new QWidget(pgSF2Data);
  tabSample->setObjectName("tabSample");
  paWaveEdit = Placeholder("paWaveEdit", "", tabSample);
  (new QVBoxLayout(tabSample))->addWidget(paWaveEdit);

  tabPlayMIDI = new QWidget(pgSF2Data);
  tabPlayMIDI->setObjectName("tabPlayMIDI");
  (new QVBoxLayout(tabPlayMIDI))->addWidget(Placeholder("paPlayMidi", "", tabPlayMIDI));

  pgSF2Data->addTab(tabFileInfo, texts::PageFileInfo);
  pgSF2Data->addTab(tabLayers, texts::PagePreset);
  pgSF2Data->addTab(tabSplits, texts::PageInstrument);
  pgSF2Data->addTab(tabSample, texts::PageSample);
  pgSF2Data->addTab(tabPlayMIDI, texts::PagePlayMidi);
  connect(pgSF2Data, &QTabWidget::currentChanged, this, [this](int page) {
    if (!FQuiet)
      pgSF2DataChange(page);
  });
  MoveChordControls(true);
}

QAction* TKorvanForm::Action(const char* name) const
{
  return findChild<QAction*>(name);
}

void TKorvanForm::CreateActions()
{
  auto make = [this](const char* name, const char* text, auto handler, QKeySequence key = {}) {
    auto* a = new QAction(text, this);
    a->setObjectName(name);
    if (!key.isEmpty())
      a->setShortcut(key);
    connect(a, &QAction::triggered, this, handler);
    return a;
  };
  QAction* newFile = make("New1", "&New", &TKorvanForm::btnNewFileClick);
  QAction* open = make("Open1", "&Open...", &TKorvanForm::Open1Click, QKeySequence::Open);
  QAction* close = make("Close1", "&Close file", &TKorvanForm::Close1Click);
  QAction* exit = make("Exit1", "E&xit", &TKorvanForm::Exit1Click);
  QAction* undo = new QAction("&Undo", this);
  undo->setObjectName("Undo1");
  undo->setEnabled(false);
  QAction* prev = make("Previouspreset1", "Previous preset", &TKorvanForm::Previouspreset1Click,
                       QKeySequence(Qt::ALT | Qt::Key_Up));
  QAction* next =
      make("Nextpreset1", "Next preset", &TKorvanForm::Nextpreset1Click, QKeySequence(Qt::ALT | Qt::Key_Down));
  QAction* focusTree = make("FocusTreewview", "Focus on Treeview", &TKorvanForm::FocusTreewviewClick, Qt::Key_F1);
  QAction* focusKeys =
      make("FocusonKeyboard", "Focus on Keyboard (for PC keys)", &TKorvanForm::FocusonKeyboardClick, Qt::Key_F4);
  focusKeys->setStatusTip("To use PC keyboard keys for playing");
  QAction* goBack = make("Goback1", "Go back", &TKorvanForm::Goback1Click, QKeySequence(Qt::CTRL | Qt::Key_B));
  QAction* goTo =
      make("Goto1", "Go to (or double-click)", &TKorvanForm::twSoundFontDblClick, QKeySequence(Qt::CTRL | Qt::Key_G));
  QAction* prevNode = make("btnPrevNode", "Prev node", &TKorvanForm::Goback1Click);
  prevNode->setToolTip("Go back to previous node");
  QAction* link = make("btnGoNext", "Link node", &TKorvanForm::btnGoNextClick);
  link->setToolTip("Go to linked node");
  QAction* setup = make("btnSetup", "S&etup", &TKorvanForm::btnSetupClick);
  QAction* closeTree = make("CloseFile2", "Close file", &TKorvanForm::Close1Click);
  QAction* sideBySide = make("Showsidebyside1", "Show SoundFonts side by side", &TKorvanForm::Showsidebyside1Click);
  sideBySide->setCheckable(true);

  QAction* hints = new QAction("Show hints", this);
  hints->setObjectName("Showhints1");
  hints->setCheckable(true);
  hints->setChecked(true);
  connect(hints, &QAction::toggled, this, [this](bool on) {
    FShowHints = on;
    GetIniFile()->WriteBool(keys::Options, keys::ShowHints, on);
  });
  auto* middleC = new QActionGroup(this);
  QAction* c3 = new QAction("Middle C is C3", middleC);
  c3->setObjectName("MiddleC3");
  QAction* c5 = new QAction("Middle C is C5", middleC);
  c5->setObjectName("MiddleC5");
  for (QAction* a : {c3, c5}) {
    a->setCheckable(true);
    connect(a, &QAction::triggered, this, [this, a, c3] {
      MiddleCSetting = a == c3 ? mcC3 : mcC5;
      GetIniFile()->WriteBool(keys::Options, keys::MiddleC, a == c3);
      UpdateStrips();
    });
  }
  QAction* alpha = new QAction("Alpha sort &Audio and Instruments", this);
  alpha->setObjectName("Alphasort1");
  alpha->setCheckable(true);
  connect(alpha, &QAction::triggered, this, [this](bool on) {
    GetIniFile()->WriteBool(keys::Files, keys::Alphasort, on);
    for (int i = 0; i < NumBankTabs; ++i)
      if (SoundFontSlots[i].Sf2File) {
        BuildSampleNode(&SoundFontSlots[i]);
        BuildInstNode(&SoundFontSlots[i]);
      }
  });
  QAction* alphaPresets = new QAction("Alpha sort &Presets", this);
  alphaPresets->setObjectName("Alphasortpresets1");
  alphaPresets->setCheckable(true);
  connect(alphaPresets, &QAction::triggered, this, [this] {
    for (int i = 0; i < NumBankTabs; ++i)
      if (SoundFontSlots[i].Sf2File)
        BuildProgNode(&SoundFontSlots[i]);
  });

  FNavigator = new QActionGroup(this);
  FNavigator->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
  QAction* navSamples = make("btnNavSamples", "Samples", &TKorvanForm::btnNavSamplesClick);
  navSamples->setToolTip("Go to Audio Samples");
  QAction* navInstrs = make("btnNavInstrs", "Instruments", &TKorvanForm::btnNavInstrsClick);
  navInstrs->setToolTip("Go to Instruments");
  QAction* navPresets = make("btnNavPresets", "Presets", &TKorvanForm::btnNavPresetsClick);
  navPresets->setToolTip("Go to Presets");
  for (QAction* a : {navSamples, navInstrs, navPresets}) {
    a->setCheckable(true);
    FNavigator->addAction(a);
  }

  QMenu* file = menuBar()->addMenu("&File");
  file->addAction(newFile);
  file->addAction(open);
  file->addAction(close);
  file->addSeparator();
  file->addAction(exit);
  QMenu* edit = menuBar()->addMenu("&Edit");
  edit->addAction(undo);
  QMenu* view = menuBar()->addMenu("&View");
  view->addAction(prev);
  view->addAction(next);
  view->addAction(focusTree);
  view->addAction(focusKeys);
  view->addSeparator();
  view->addAction(hints);
  QMenu* keyboard = view->addMenu("&Keyboard option");
  keyboard->addAction(c3);
  keyboard->addAction(c5);
  view->addAction(alpha);
  view->addAction(alphaPresets);
  view->addAction(sideBySide);
  view->addSeparator();
  QAction* setupMenu = view->addAction("&Setup");
  connect(setupMenu, &QAction::triggered, this, &TKorvanForm::btnSetupClick);

  QToolBar* tools = addToolBar("Tools");
  tools->setObjectName("ToolBar1");
  tools->setToolButtonStyle(Qt::ToolButtonTextOnly);
  QAction* newTool = tools->addAction("&New file", this, &TKorvanForm::btnNewFileClick);
  newTool->setObjectName("btnNewFile");
  QAction* openTool = tools->addAction("&Open File", this, &TKorvanForm::Open1Click);
  openTool->setObjectName("btnOpenFile");
  QAction* closeTool = tools->addAction("Close Sf2", this, &TKorvanForm::Close1Click);
  closeTool->setObjectName("btnCloseSf2");
  tools->addSeparator();
  tools->addAction(navSamples);
  tools->addAction(navInstrs);
  tools->addAction(navPresets);
  tools->addSeparator();
  QAction* sideTool = tools->addAction("1&&2 Side by Side", this, [sideBySide] { sideBySide->trigger(); });
  sideTool->setObjectName("btnSideBySide");
  tools->addAction(prevNode);
  tools->addAction(link);
  tools->addSeparator();
  tools->addAction(setup);
  QAction* exitTool = tools->addAction("     Exit     ", this, &TKorvanForm::Exit1Click);
  exitTool->setObjectName("btnExit");

  pmTreeViewN = new QMenu(this);
  pmTreeViewN->setObjectName("pmTreeViewN");
  pmTreeViewN->addAction(goBack);
  pmTreeViewN->addAction(goTo);
  pmTreeViewN->addSeparator();
  pmTreeViewN->addAction(closeTree);
  for (QAction* a : {goBack, goTo, prev, next, focusTree, focusKeys})
    addAction(a);  // shortcuts work wherever the focus is
}

void TKorvanForm::ReadSettings()
{
  auto ini = GetIniFile();
  LastSf2File = ini->ReadString(keys::Files, keys::LastSoundFont, "");
  LastManyFilesPath = ini->ReadString(keys::Files, keys::LastManyFilesPath, "");
  if (LastManyFilesPath.empty() || !std::filesystem::is_directory(LastManyFilesPath))
    LastManyFilesPath = keys::DocumentsFolder();
  LastSourcePath = ini->ReadString(keys::Files, keys::LastSourcePath, "");
  if (LastSourcePath.empty())
    LastSourcePath = LastManyFilesPath;
  const bool c3 = ini->ReadBool(keys::Options, keys::MiddleC, true);
  MiddleCSetting = c3 ? mcC3 : mcC5;
  Action(c3 ? "MiddleC3" : "MiddleC5")->setChecked(true);
  Action("Alphasort1")->setChecked(ini->ReadBool(keys::Files, keys::Alphasort, true));
  FShowHints = ini->ReadBool(keys::Options, keys::ShowHints, true);
  Action("Showhints1")->setChecked(FShowHints);
  cbPlayChord->setChecked(ini->ReadBool(keys::Options, keys::PlayChord, false));
  cbChords->setCurrentIndex(ChordIndexFromSetting(ini->ReadString(keys::Options, keys::ChordType, "")));
  CompressedFormatEnabled = ini->ReadBool(keys::Options, keys::WriteSFQP, false);
  FAlwaysShowDataTable = ini->ReadBool(keys::Options, keys::AlwaysShowDataTable, false);
}

void TKorvanForm::Start(const QStringList& arguments)
{
  Info("ParamCount=%d", static_cast<int>(arguments.size()) - 1);
  if (arguments.size() > 1) {
    const std::string bank = arguments[1].toStdString();
    const std::string ext = LowCaseFileExt(bank);
    if (std::filesystem::exists(bank) && (ext == ".sf2" || ext == ".snap")) {
      FCommandLineBank = bank;
      Info("LastSf2File=%s", bank.c_str());
    }
  }
  if (arguments.size() > 2)
    FCommandLinePreset = arguments[2].toStdString();
  FStarted = true;
}

void TKorvanForm::showEvent(QShowEvent* event)
{
  QMainWindow::showEvent(event);
  if (FSavedPage == -2 || !FStarted)
    return;
  FSavedPage = -2;  // the first show only
  if (!LastSf2File.empty() && !std::filesystem::exists(LastSf2File))
    LastSf2File.clear();
  RestoreWindowCoords();
  if (GetCurrSf2())
    GetCurrSf2()->twSoundFont->setFocus();
  QTimer::singleShot(0, this, &TKorvanForm::StartupOpen);
}

void TKorvanForm::RestoreWindowCoords()
{
  try {
    auto ini = GetIniFile();
    const int state = ini->ReadInteger(keys::Options, keys::WindowState, 0);
    const QStringList parts = QString::fromStdString(ini->ReadString(keys::Options, keys::WindowCoords, "")).split(',');
    if (state == 2) {
      showMaximized();
      return;
    }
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
    const QRect screen = this->screen() ? this->screen()->availableGeometry() : QRect(0, 0, 1920, 1080);
    if (left + width > screen.width())
      left = 0;
    if (width >= screen.width())
      width = screen.width() - left;
    if (top + height > screen.height())
      top = 0;
    if (height >= screen.height())
      height = screen.height() - top;
    if (width > 100 && height > 100)
      setGeometry(left, top, width, height);
  } catch (...) {
    // bad stored coordinates never stop the start
  }
}

void TKorvanForm::StartupOpen()
{
  try {
    if (!FCommandLineBank.empty())
      OpenSoundFont(FCommandLineBank, false, false, false);
    else if (!LastSf2File.empty())
      OpenSoundFont(LastSf2File, false, false, false);
    int tab = GetIniFile()->ReadInteger(keys::Options, keys::LoadTab, 0);
    if (tab < 0 || tab >= NumBankTabs || !SoundFontSlots[tab].Sf2File)
      tab = 0;
    if (tab != CurrentSlotIndex())
      lbSoundFonts->setCurrentIndex(tab);
    const QString preset = QString::fromStdString(FCommandLinePreset);
    if (preset.startsWith('/') && preset.count(':') == 1) {
      const QStringList parts = preset.mid(1).split(':');
      bool okBank = false, okPreset = false;
      const int bank = parts[0].toInt(&okBank), number = parts[1].toInt(&okPreset);
      if (okBank && okPreset)
        GotoPreset(nullptr, bank, number);
    }
    if (PSoundFontData sfd = GetCurrSf2(); sfd && sfd->Sf2File) {
      sfd->twSoundFont->viewport()->repaint();  // the tree is on the screen before the time is taken
      const qint64 now = QDateTime::currentMSecsSinceEpoch();
      Info("Tree shown at %lld ms, %lld ms after start", static_cast<long long>(now),
           static_cast<long long>(now - QCoreApplication::instance()->property("startMs").toLongLong()));
    }
  } catch (const std::exception& e) {
    Info("Start-up: %s", e.what());
  }
}

void TKorvanForm::Exit1Click()
{
  close();
}

void TKorvanForm::closeEvent(QCloseEvent* event)
{
  if (!FClosing) {
    try {
      for (int i = 0; i < NumBankTabs; ++i)
        if (!AskSaveChanges(&SoundFontSlots[i])) {
          event->ignore();
          return;
        }
    } catch (const std::exception& e) {
      Info("Close: %s", e.what());
      event->ignore();
      return;
    }
    PlayStop();
    FClosing = true;
    WriteSettingsAtEnd();
  }
  event->accept();
}

void TKorvanForm::WriteSettingsAtEnd()
{
  try {
    auto ini = GetIniFile();
    ini->WriteInteger(keys::Options, keys::LoadTab, std::max(0, CurrentSlotIndex()));
    ini->WriteInteger(keys::Options, keys::WindowState, isMaximized() ? 2 : 1);
    if (!isMaximized() && !isMinimized()) {
      const QRect g = geometry();
      ini->WriteString(keys::Options, keys::WindowCoords,
                       QString("%1,%2,%3,%4").arg(g.top()).arg(g.left()).arg(g.width()).arg(g.height()).toStdString());
    }
    ini->WriteString(keys::Files, keys::LastSourcePath, LastSourcePath);
    ini->WriteBool(keys::Options, keys::PlayChord, cbPlayChord->isChecked());
    ini->WriteString(keys::Options, keys::ChordType, cbChords->currentText().toStdString());
    PSoundFontData sfd = GetCurrSf2();
    if (sfd && sfd->Sf2File && !sfd->Sf2File->newFile)
      ini->WriteString(keys::Files, keys::LastSoundFont, sfd->Sf2File->FileName);
    else
      ini->DeleteKey(keys::Files, keys::LastSoundFont);
    ini->DeleteKey(keys::Files, keys::LastSample);
    ini->DeleteKey(keys::Files, keys::LastInstrument);
    ini->DeleteKey(keys::Files, keys::LastPreset);
    TTreeData* node = sfd && sfd->Sf2File ? FocusedNode(sfd) : nullptr;
    if (!node)
      return;
    char text[300];
    if (node->iType == nSample && node->SD) {
      std::snprintf(text, sizeof text, "%d", node->SD->Indx);
      ini->WriteString(keys::Files, keys::LastSample, text);
    } else if ((node->iType == nInstrument || node->iType == nSplit) && node->Inst) {
      std::snprintf(text, sizeof text, "%d;%s;%.3d;%.3d", node->iType == nInstrument ? 1 : 0,
                    windowTitle().toStdString().c_str(), node->Inst->IIndx, std::max(0, node->SLIndex));
      ini->WriteString(keys::Files, keys::LastInstrument, text);
    } else if ((node->iType == nPreset || node->iType == nLayer) && node->Prst) {
      std::snprintf(text, sizeof text, "%d;%s;%.3d:%.3d", node->iType, node->Prst->PresetName.str().c_str(),
                    node->Prst->Bank, node->Prst->Preset);
      ini->WriteString(keys::Files, keys::LastPreset, text);
    }
  } catch (const std::exception& e) {
    Info("Settings at end: %s", e.what());
  }
}

void TKorvanForm::btnSetupClick()
{
  try {
    const bool wasPlaying = PlayStop();
    (void)wasPlaying;
    CloseMidiInPort();  // the dialog lists the ports; the chosen one opens when it closes
    const bool accepted = AppUI() && AppUI()->RunSetup();
    OpenMidiInPort();
    if (accepted) {
      auto ini = GetIniFile();
      FShowHints = ini->ReadBool(keys::Options, keys::ShowHints, true);
      Action("Showhints1")->setChecked(FShowHints);
      const bool c3 = ini->ReadBool(keys::Options, keys::MiddleC, true);
      Action(c3 ? "MiddleC3" : "MiddleC5")->setChecked(true);
      FAlwaysShowDataTable = ini->ReadBool(keys::Options, keys::AlwaysShowDataTable, false);
      UpdateStrips();
    }
  } catch (const std::exception& e) {
    Info("Setup: %s", e.what());
  }
}

void TKorvanForm::ShowCard(int i)
{
  if (FSideBySide && (i == 0 || i == 1)) {
    SoundFontSlots[i].twSoundFont->setFocus();
    return;
  }
  CardPanel1->setCurrentWidget(SoundFontSlots[i].twSoundFont);
}

void TKorvanForm::Showsidebyside1Click()
{
  try {
    FSideBySide = Action("Showsidebyside1")->isChecked();
    QTreeView* first = SoundFontSlots[0].twSoundFont;
    QTreeView* second = SoundFontSlots[1].twSoundFont;
    if (FSideBySide) {
      FSizesBeforeSideBySide = FSplitter->sizes();
      FCardBeforeSideBySide = std::max(0, CurrentSlotIndex());
      const int width = static_cast<int>(520 * logicalDpiX() / 96.0);
      FSplitter->setSizes({width, std::max(200, FSplitter->width() - width)});
      Card5->addWidget(first);
      Card5->addWidget(second);
      first->show();  // the stack had hidden the one not shown
      second->show();
      CardPanel1->setCurrentWidget(Card5);
      lbSoundFonts->setTabVisible(2, false);
      lbSoundFonts->setTabVisible(3, false);
      if (CurrentSlotIndex() != 0)
        lbSoundFonts->setCurrentIndex(0);
      first->setFocus();
    } else {
      CardPanel1->insertWidget(0, first);
      CardPanel1->insertWidget(1, second);
      lbSoundFonts->setTabVisible(2, true);
      lbSoundFonts->setTabVisible(3, true);
      if (!FSizesBeforeSideBySide.isEmpty())
        FSplitter->setSizes(FSizesBeforeSideBySide);
      if (CurrentSlotIndex() != FCardBeforeSideBySide)
        lbSoundFonts->setCurrentIndex(FCardBeforeSideBySide);
      ShowCard(CurrentSlotIndex());
    }
  } catch (const std::exception& e) {
    Info("Side by side: %s", e.what());
  }
}

bool TKorvanForm::eventFilter(QObject* watched, QEvent* event)
{
  if (event->type() == QEvent::KeyPress) {
    for (QTreeView* tree : FTrees)
      if (watched == tree) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_PageUp || key == Qt::Key_PageDown || key == Qt::Key_Up || key == Qt::Key_Down)
          QTimer::singleShot(0, this, [this, tree] { twSoundFontClick(tree); });  // after the key moved the focus
      }
  }
  return QMainWindow::eventFilter(watched, event);
}

bool TKorvanForm::PlayStop()
{
  return LiveSynth().Stop();  // the song player comes with its tab
}

void TKorvanForm::ReleaseLiveNotes()
{
  if (LiveSynth().Running())
    LiveSynth().AllChnlNotesOff(-1);
}

}  // namespace zelto
