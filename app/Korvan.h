// The main window: the shell around the editor session. It shows the session's bank trees, pages,
// menus and status, and hands every user action to one session command; all the rules live in the
// session.
#pragma once

#include "Commands.h"
#include "EditorSession.h"

#include <QMainWindow>

#include <array>
#include <memory>
#include <vector>

class QAction;
class QActionGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QMenu;
class QSocketNotifier;
class QSplitter;
class QStackedWidget;
class QTabBar;
class QTabWidget;
class QTimer;
class QToolBar;
class QTreeView;

namespace zelto {

class TBankTreeModel;
class TBankTreeView;
class TDataPageWidget;
class TFileInfoPage;
class TInstrumentPage;
class TKeyboardForm;
class TPresetPage;

class TKorvanForm final : public QMainWindow, private TSessionListener {
  Q_OBJECT
public:
  explicit TKorvanForm(QWidget* parent = nullptr);
  ~TKorvanForm() override;

  // Takes the command line; the bank named there (or the last one) opens at the first show. [UI]
  void Start(const QStringList& arguments);

  TEditorSession& Session() { return *FSession; }

  // Runs one command as its menu item or button does. [UI]
  void RunCommand(TCommand command);
  // What a mouse click on a node of the slot's tree does. [UI]
  void ClickNode(int slot, TTreeData* node);

  // --- what the tests look at ---
  TBankTreeView* Tree(int slot) const { return FTrees[static_cast<size_t>(slot)]; }
  TBankTreeModel* Model(int slot) const { return FModels[static_cast<size_t>(slot)]; }
  QAction* Action(const char* name) const;
  int CurrentPage() const;
  bool PageVisible(int page) const;
  TFileInfoPage* FileInfo() const { return FFileInfo; }
  QTabBar* BankTabs() const { return lbSoundFonts; }
  QComboBox* UsedByList() const;
  QLabel* UsedByCount() const;
  QString StatusText(int panel) const;
  TKeyboardForm* PresetKeyboard() const;
  TKeyboardForm* InstrumentKeyboard() const;
  TPresetPage* PresetPage() const { return FPresetPage; }
  TInstrumentPage* InstrumentPage() const { return FInstrumentPage; }
  bool SideBySide() const;

protected:
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void changeEvent(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  // TSessionListener
  void TreeAboutToRebuild(int slot) override;
  void TreeRebuilt(int slot) override;
  void SessionChanged(const TSessionChange& change) override;

  void CreateTrees();
  void CreatePages();
  void CreateActions();
  void CreateSaveMenus(QToolBar* tools, const std::array<QAction*, cmCount>& items);
  void FillSnapshotMenu();
  void ApplyCommandStates();
  void ApplyLanguage();
  void SyncTree(int slot);
  void ShowSlotCard();
  void ApplySideBySide();
  void MoveChordControls();
  void SetStatus(int panel, const QString& text);
  void RestoreWindowCoords();
  void WriteWindowSettings();
  void FocusKeyboard();
  void FocusTree();
  int SlotOf(const QObject* tree) const;

  std::unique_ptr<TEditorSession> FSession;
  std::array<TBankTreeView*, NumBankTabs> FTrees{};
  std::array<TBankTreeModel*, NumBankTabs> FModels{};
  QTabBar* lbSoundFonts = nullptr;
  QStackedWidget* CardPanel1 = nullptr;
  QSplitter* Card5 = nullptr;  // trees 1 and 2 side by side
  QSplitter* FSplitter = nullptr;
  QList<int> FSizesBeforeSideBySide;
  QTabWidget* pgSF2Data = nullptr;
  TFileInfoPage* FFileInfo = nullptr;
  TPresetPage* FPresetPage = nullptr;
  TInstrumentPage* FInstrumentPage = nullptr;
  std::vector<TDataPageWidget*> FPages;  // every page but "File Info", refreshed after each change
  QCheckBox* cbPlayChord = nullptr;
  QComboBox* cbChords = nullptr;
  QLabel* FStatus[2] = {};
  QTimer* Timer2 = nullptr;  // the link after a double-click
  QMenu* pmTreeViewN = nullptr;
  QMenu* pmSnapshotPopup = nullptr;  // the Snapshot button's drop-down
  QMenu* mnuReadSnap = nullptr;      // its "Open a Snapshot file"
  std::array<QAction*, 4> FLanguageItems{};  // View > Language: English, Italiano, Español, Deutsch
  std::array<std::vector<QAction*>, cmCount> FActions;  // each command's menu item and buttons
  QSocketNotifier* FReports = nullptr;
  int FSyncing = 0;  // the window is showing the session: widget signals run no command
  bool FStarted = false;
  bool FShown = false;
  bool FClosing = false;
};

}  // namespace zelto
