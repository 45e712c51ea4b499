// The main window: up to four banks in tabs, each shown as a tree, the data pages beside them,
// navigation between the items of a bank, and the start-up and shut-down of the program.
#pragma once

#include "KeyRangeStrip.h"
#include "SoundFontData.h"

#include <QMainWindow>

#include <atomic>
#include <memory>
#include <string>

class QAction;
class QActionGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QMenu;
class QPushButton;
class QScrollBar;
class QSplitter;
class QStackedWidget;
class QTabBar;
class QTabWidget;
class QTimer;
class QTreeView;

namespace zelto {

class TBankTreeModel;
class TFileInfoPage;
class TKeyboardForm;
class TMidiInHandler;
class TMidiInput;
class TRenderMidiTarget;
struct TLivePlay;

// Set while the folders and preset-cache pane has the focus: commands on the bank tabs then do nothing.
extern bool PoolActive;
// Lets MIDI input start the live synthesizer: on while the preset or instrument page is shown. [ANY]
extern std::atomic<bool> LiveAutoStart;

// Pages of the data area, in order.
enum TDataPage { dpFileInfo = 0, dpPreset = 1, dpInstrument = 2, dpSample = 3, dpPlayMidi = 4 };

constexpr int NumBankTabs = 4;

class TKorvanForm final : public QMainWindow {
  Q_OBJECT
public:
  explicit TKorvanForm(QWidget* parent = nullptr);
  ~TKorvanForm() override;

  // Reads the command line (argument 1 a bank, argument 2 "/bank:preset") and, once the window is
  // shown, opens the bank named there or the last opened bank. [UI]
  void Start(const QStringList& arguments);

  // --- banks (all [UI]) ---
  bool OpenSoundFont(const std::string& fn, bool romWarning, bool forceNew, bool createNew);
  PSoundFontData GetCurrSf2(QTreeView* tree = nullptr);
  bool CheckIfSoundFontExists(TSf2Riff*& doc);
  void BuildSampleNode(PSoundFontData sfd = nullptr);
  void BuildInstNode(PSoundFontData sfd = nullptr);
  void BuildProgNode(PSoundFontData sfd = nullptr);
  void SetFileInfo(PSoundFontData sfd);
  void SetFileStats(PSoundFontData sfd);
  void Sf2HasChanged(PSoundFontData sfd = nullptr);
  void NextTab();
  void FreeSamples();
  bool AskSaveChanges(PSoundFontData sfd);
  void ActivateSlot(int i);
  void EnableCommands(bool hasBank);

  // --- commands (all [UI]) ---
  void btnNewFileClick();
  void Open1Click();
  void Close1Click();
  void Exit1Click();
  void btnUpdateInfoClick();
  void btnEditTextClick();
  void btnSetupClick();
  void Showsidebyside1Click();
  bool SideBySide() const { return FSideBySide; }

  // --- navigation (all [UI]) ---
  void twSoundFontClick(QTreeView* sender, bool byTreeClick = false);
  void SelectNode(QTreeView* tree, TTreeData* node);
  void GotoSample(PSoundFontData sfd, RSampleData sd, bool back, bool setEditor);
  void GotoInstrument(PSoundFontData sfd, RInstData ix, bool back);
  void GotoInstruSplit(PSoundFontData sfd, int splitNr);
  void GotoPreset(PSoundFontData sfd, int bank, int prst);
  void GotoPresetLayer(PSoundFontData sfd, int layerNr);
  void AddNavHistory();
  void Goback1Click();
  void twSoundFontDblClick();
  void btnGoNextClick();
  void btnNavSamplesClick();
  void btnNavInstrsClick();
  void btnNavPresetsClick();
  void pgSF2DataChange(int page);
  void Nextpreset1Click();
  void Previouspreset1Click();
  void sbSelPresetScroll(int position);
  void FocusonKeyboardClick();
  void FocusTreewviewClick();
  void ShowPresetsForInstrument();
  void cbUsedByClick();
  void CheckPresetData(RPresetData& presetData);
  void CheckInstData(RInstData& instData);
  RInstData GetSelInstData();
  void ReleaseLiveNotes();
  // Stops the song player and the live synthesizer; true when either was running. [UI]
  bool PlayStop();
  // --- live playing (KorvanKeyboards.cpp, all [UI]) ---
  // What the preset (or instrument) keyboard plays: the current preset with the selected layer, or
  // the current instrument with the selected split.
  TLivePlay KeyboardPlay(bool presets);
  // What MIDI input plays on the page shown; published to the MIDI thread by UpdateKeyboards.
  TLivePlay MidiPlay();
  // Publishes what MIDI plays and shows the focused zone's key range and root key on the keyboards.
  void UpdateKeyboards();
  // Starts the live synthesizer for the current bank; true when it runs.
  bool StartLive();
  TKeyboardForm* PresetKeyboard() const { return kbPreset; }
  TKeyboardForm* InstrumentKeyboard() const { return kbInstrument; }
  QScrollBar* PresetVolumeBar() const { return sbPresetVolume; }
  void sbPresetVolumeScroll(int position);
  void btnApplybPresetVolClick();
  TMidiInput* MidiInput() const { return FMidiInput.get(); }

  // --- state the tests look at ---
  TSoundFontData& Slot(int i) { return SoundFontSlots[i]; }
  int CurrentSlotIndex() const;
  TTreeData* FocusedNode(PSoundFontData sfd) const;
  int CurrentPage() const;
  void ShowPage(int page);
  TFileInfoPage* FileInfo() const { return tabFileInfo; }
  QTabBar* BankTabs() const { return lbSoundFonts; }
  QComboBox* UsedByList() const { return cbUsedBy; }
  QLabel* UsedByCount() const { return laNumPresets; }
  QString StatusText(int panel) const;
  QString Hint() const { return FHint; }
  bool CanGoBack() const;
  QAction* Action(const char* name) const;
  bool PageVisible(int page) const;
  bool AlphaSortSamplesAndInstruments() const;
  void SetAlphaSort(bool samplesAndInstruments, bool presets);
  void SetAlwaysShowDataTable(bool on) { FAlwaysShowDataTable = on; }
  int Xsplit = -1;  // the split selected in the splits grid
  // The boxes the preset and split key-range strips draw for the focused node.
  std::vector<TKeyRange> PresetRanges();
  std::vector<TKeyRange> SplitRanges();

protected:
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  friend class TStartupRunner;
  // construction
  void CreatePages();
  void CreateActions();
  void CreateTrees();
  void ReadSettings();
  void WriteSettingsAtEnd();
  void RestoreWindowCoords();
  void StartupOpen();
  // banks
  void CloseSlot(PSoundFontData sfd);
  void ReloadSlot(PSoundFontData sfd, const std::string& fileName);
  // Starts rebuilding a root's children: empties the history and shows the root's page when there
  // are items; without items it empties the root and returns nullptr.
  PSoundFontData BeginRebuild(PSoundFontData sfd, TTreeData* TSoundFontData::*root, int page, size_t items);
  enum TSortOrder { soNone, soName, soPresetName };
  // Puts new children under a root (sorted first), keeping the root expanded or collapsed.
  void PutChildren(PSoundFontData sfd, TTreeData* root, std::vector<std::unique_ptr<TTreeData>> children,
                   TSortOrder order, bool expanded);
  void RefreshBankList();
  void UpdateTitle(PSoundFontData sfd);
  int SlotIndexOf(const QTreeView* tree) const;
  bool DocumentAlive(const TSf2Riff* doc) const;
  template <typename TRecord, typename TList>
  TSf2Riff* OwnerOf(const TRecord* record, TList TSf2Riff::*list) const;
  TSf2Riff* OwnerOfPreset(RPresetData p) const;
  TSf2Riff* OwnerOfInstrument(RInstData i) const;
  TSf2Riff* OwnerOfSample(RSampleData s) const;
  void CheckCurrentReferences();
  // navigation
  void SelectKindHandler(PSoundFontData sfd, TTreeData* node);
  void SelectSampleNode(PSoundFontData sfd, TTreeData* node);
  void SelectInstrumentNode(PSoundFontData sfd, TTreeData* node);
  void SelectPresetNode(PSoundFontData sfd, TTreeData* node);
  void SelectSplitNode(PSoundFontData sfd, TTreeData* node);
  void SelectLayerNode(PSoundFontData sfd, TTreeData* node);
  void PressMatchingNavigator(PSoundFontData sfd);
  void UpdatePresetScrollBar(PSoundFontData sfd, TTreeData* presetNode);
  void MoveChordControls(bool toPresetPage);
  void LinkStep();
  void StepPreset(bool next);
  void LiveMode();
  void SetHistoryCommands(PSoundFontData sfd);
  void SetStatus(int panel, const QString& text);
  void ShowCard(int i);
  void SetFocusedNode(QTreeView* tree, TTreeData* node);
  // placeholders for the grids and editors that fill the pages
  void SplitsUpdate();
  void LayersUpdate(int layer);
  void ShowSampleData();
  void ShowInstrumentData();
  void UpdateStrips();
  // keyboards
  QWidget* CreateKeyboardPanel(bool presets, QWidget* parent);
  QWidget* CreatePresetVolumePanel(QWidget* parent);
  void PresetVolumeStatus();
  int SelectedLayer();
  void CreateLivePlay();
  void EndLivePlay();

  TSoundFontData SoundFontSlots[5];
  TBankTreeModel* FModels[NumBankTabs] = {};
  QTabBar* lbSoundFonts = nullptr;
  QStackedWidget* CardPanel1 = nullptr;
  QSplitter* Card5 = nullptr;  // trees 1 and 2 side by side
  QSplitter* FSplitter = nullptr;
  bool FSideBySide = false;
  int FCardBeforeSideBySide = 0;
  QList<int> FSizesBeforeSideBySide;
  QTreeView* FTrees[NumBankTabs] = {};
  QTabWidget* pgSF2Data = nullptr;
  TFileInfoPage* tabFileInfo = nullptr;
  QWidget* tabLayers = nullptr;
  QWidget* tabSplits = nullptr;
  QWidget* tabSample = nullptr;
  QWidget* tabPlayMIDI = nullptr;
  QScrollBar* sbSelPreset = nullptr;
  QLabel* laPreset = nullptr;
  QWidget* paChordsP = nullptr;
  QWidget* paChordsI = nullptr;
  QCheckBox* cbPlayChord = nullptr;
  QComboBox* cbChords = nullptr;
  QLabel* laPresetVolume = nullptr;
  TKeyRangeStrip* pbPresetKeyRanges = nullptr;
  TKeyRangeStrip* pbSplitsKeyRanges = nullptr;
  QLabel* paLayersGrid = nullptr;
  TKeyboardForm* kbPreset = nullptr;
  TKeyboardForm* kbInstrument = nullptr;
  QLabel* stKeyInfoP = nullptr;
  QLabel* stKeyInfoI = nullptr;
  QScrollBar* sbPresetVolume = nullptr;
  QLabel* ladB = nullptr;
  std::unique_ptr<TRenderMidiTarget> FMidiTarget;
  std::unique_ptr<TMidiInHandler> FMidiHandler;
  std::unique_ptr<TMidiInput> FMidiInput;
  QLabel* paSplitsGrid = nullptr;
  QLabel* paIgenEdit = nullptr;
  QLabel* paWaveEdit = nullptr;
  QLabel* laNumPresets = nullptr;
  QComboBox* cbUsedBy = nullptr;
  QPushButton* btnGotoPreset = nullptr;
  QLabel* FStatus[2] = {};
  QTimer* Timer2 = nullptr;
  QMenu* pmTreeViewN = nullptr;
  QActionGroup* FNavigator = nullptr;
  QString FHint;

  // settings read at start
  std::string LastSf2File;
  std::string LastSourcePath;
  std::string LastManyFilesPath;
  bool FAlwaysShowDataTable = false;
  bool FShowHints = true;
  std::string FCommandLineBank;
  std::string FCommandLinePreset;
  bool FStarted = false;
  bool FClosing = false;
  int FQuiet = 0;  // programmatic tree and page changes run no handlers
  int FSavedPage = -1;
};

// The window, reached from everywhere; nullptr before it exists and after it is gone.
extern TKorvanForm* KorvanForm;

}  // namespace zelto
