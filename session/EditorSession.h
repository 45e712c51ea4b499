// The editor without its windows: the bank slots and their trees, the current slot and selection,
// navigation and its history, the copy list, and one member function per user command that does
// the command's steps (stop playback where it must, take the undo state, edit, mark the bank
// changed, tell the listeners). The desktop program renders it; tests drive it bare.
//
// Everything here runs on the user-interface thread. Other threads reach the editor only through
// Reports(), which the user interface drains (DrainReports) when its descriptor becomes readable.
#pragma once

#include "Commands.h"
#include "EditDialogs.h"
#include "LiveSynth.h"
#include "RecordRef.h"
#include "SaveDialogs.h"
#include "ReportQueue.h"
#include "SoundFontData.h"
#include "UndoStates.h"

#include <array>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace zelto {

class TMidiInHandler;
class TMidiInput;
class TSongTab;
class TSnapshotClock;
class TSplitsView;
class TLayersView;

// Pages of the data area, in order.
enum TDataPage { dpFileInfo = 0, dpPreset = 1, dpInstrument = 2, dpSample = 3, dpPlayMidi = 4, dpCount = 5 };

// Set while the folders and preset-cache pane has the focus: commands on the bank tabs then do nothing.
extern bool PoolActive;

// A box of a key-range strip: keys across, velocities up.
struct TKeyRange {
  int LoKey = 0;
  int HiKey = 127;
  int LoVel = 0;
  int HiVel = 127;
};

// The zone region the keyboards mark: key range and root key (root -1: none drawn; all 0: no mark).
struct TKeyRegion {
  int Lo = 0;
  int Hi = 0;
  int Root = 0;
};

// One entry of the "Used by" list.
struct TUsedByEntry {
  std::string Label;  // "%.3d:%.3d = %s"
  TRecordRef Preset;
};

// One entry of the copy list: a node of a bank tree, referring to its records by identity, with
// the full file name of its bank.
struct TCopyItem {
  TNodeType iType = nNone;
  int32_t SLIndex = -1;
  std::string iName;  // the source bank's file name
  TRecordRef SD, Inst, Prst;
};

// Where a dragged node is dropped: above, on or below the node under the mouse.
enum TDropMark { dmAbove = 0, dmOn = 1, dmBelow = 2 };
// What a drop does.
enum TDropAction {
  daNone = 0,
  daCopySample,
  daCopyInstrument,
  daCopyPreset,
  daCopySplit,
  daMoveSplit,
  daCopyLayer,
  daMoveLayer,
};

// What the window shows besides trees and pages; all of it follows the commands.
struct TSessionView {
  std::string Status[2];            // the status bar's two panels
  std::string Hint;                 // a passing hint for the status bar
  std::string PresetLabel = "-";    // the preset selector row's label
  int PresetScrollMax = -1;         // the preset scroll bar
  int PresetScrollPos = -1;
  std::vector<TUsedByEntry> UsedBy;  // the "Used by" list, its count text and its selection
  std::string UsedByCount;
  int UsedBySelected = -1;
  bool ChordsOnPresetPage = true;   // the chord controls sit on the "Preset" page (else "Instrument")
  int PlayingVelocity = 0;          // the velocity a command gave the keyboards to play (0: none given)
  int PlayingVelocityCount = 0;     // how often one was given: the same velocity given again counts too
};

// Preferences the editor reads at start and the View menu changes.
struct TSessionPrefs {
  bool AlphaSort = true;            // "Alpha sort &Audio and Instruments"
  bool AlphaSortPresets = false;    // "Alpha sort &Presets"
  bool ShowHints = true;
  bool MiddleC3 = true;
  bool AlwaysShowDataTable = false;
  bool PlayChord = false;
  int Chord = 0;                    // position in Chords
  bool SideBySide = false;
  int Language = 1;                 // 1 English, 2 Italian, 3 Spanish, 4 German
  bool UniqueSnapshots = true;      // "Create unique file names"
  bool SnapshotComments = false;    // "Add comment to file name"
};

// What changed in one command, for the listeners.
enum TChangeKind : uint32_t {
  ckBankList = 1 << 0,     // the list of open banks (names, changed marks), the current slot
  ckTitle = 1 << 1,
  ckTreeLabels = 1 << 2,   // names or icons of some nodes (Slots says whose)
  ckFocus = 1 << 3,        // focused nodes or expansion (Slots says whose)
  ckPage = 1 << 4,         // the page shown or the pages' visibility
  ckSelection = 1 << 5,    // the current preset, instrument, sample or split: grids, keyboards, strips
  ckFileInfo = 1 << 6,     // the INFO rows and statistics to fill again
  ckStatus = 1 << 7,       // status panels or hint
  ckPrefs = 1 << 8,        // preferences (sorting, middle C, chords, side by side)
  ckCommands = 1 << 9,     // command states may differ
};

struct TSessionChange {
  uint32_t Kinds = 0;
  uint32_t Slots = 0;  // one bit per slot whose tree labels or focus changed
  bool Has(TChangeKind k) const { return (Kinds & k) != 0; }
  bool HasSlot(int slot) const { return (Slots & (1u << slot)) != 0; }
};

// Receives the session's changes on the user-interface thread.
class TSessionListener {
public:
  virtual ~TSessionListener() = default;
  // A root of the slot's tree is about to get new children (its old nodes are freed), and has them.
  virtual void TreeAboutToRebuild(int /*slot*/) {}
  virtual void TreeRebuilt(int /*slot*/) {}
  // At the end of each command, once, with everything it changed.
  virtual void SessionChanged(const TSessionChange& change) = 0;
};

class TEditorSession {
public:
  // Reads the settings the editor keeps; one session runs the program's live playing and MIDI
  // input (withLive), others (tests of the editor's rules) leave them alone. [UI]
  explicit TEditorSession(bool withLive = true);
  ~TEditorSession();
  TEditorSession(const TEditorSession&) = delete;
  TEditorSession& operator=(const TEditorSession&) = delete;

  void AddListener(TSessionListener* listener);
  void RemoveListener(TSessionListener* listener);

  // --- start and end ---
  // Takes the command line: argument 1 a bank to open, argument 2 "/bank:preset".
  void Start(const std::vector<std::string>& arguments);
  // Opens the command line's bank or the last opened one, selects the stored tab, goes to the
  // command line's preset and opens the MIDI input port (the program has become active).
  void StartupOpen();
  // Asks to save every changed bank in turn; false when the user cancelled (nothing closes). Stops
  // playback when all may close.
  bool CloseQuery();
  // Writes what the editor keeps at the end: the tab, the last bank and its node, chords, paths.
  void WriteSettingsAtEnd();
  // Stops playback and frees every bank (the window is gone).
  void Shutdown();

  // --- crashes ---
  // After a crash (in the child process the crash handler starts): every changed SoundFont 2 bank
  // with a file is written as a snapshot beside it, "<name>-crash-<date>-<time>.snap"; the bank files are
  // not touched. The snapshots written.
  std::vector<std::string> EmergencySnapshots();
  // At start: when an earlier run left a crash report, offers to show the newest. [UI]
  void OfferCrashReport();
  // Test builds: a change to the current bank, then a crash inside a command ("segv"), for the
  // crash handler's test.
  void ForceCrashForTest();

  // --- banks ---
  bool OpenSoundFont(const std::string& fn, bool romWarning, bool forceNew, bool createNew);
  void Open();
  void NewFile();
  void Close();
  bool AskSaveChanges(PSoundFontData sfd);
  void ActivateSlot(int i);
  void NextTab();
  // The INFO rows as the page holds them (irCount texts, bytes as stored): "Save changes".
  void UpdateInfo(const std::vector<std::string>& rows);
  // "Edit text" on an editable row.
  void EditText(int row);
  // The Setup dialog; reads the preferences again when it was confirmed.
  void Setup();

  // --- saving ---
  bool Save();
  bool SaveAs();
  bool Snapshot();
  // Reads a snapshot into the current tab in place of its bank: a changed bank there is asked about
  // first ("Cancel" keeps it and reads nothing). True when the snapshot is shown.
  bool OpenSnapshot(const std::string& snapshot);
  // The clock unique snapshot names are made with (tests give a fixed one); nullptr: the system's.
  void SetSnapshotClock(TSnapshotClock* clock) { FSnapshotClock = clock; }

  // --- the other save workflows and the exports ---
  // "Save QuikPacked": the cleaning its options dialog offers, a save as SoundFont 2 first when the
  // bank differs from its file, then the compressed container; the tab shows the SoundFont 2 file.
  bool SaveQuikPacked();
  // The Snapshot drop-down: its two options (kept in the settings at once), the current bank's
  // snapshots for "Open a Snapshot file" (oldest first), and "Manage Snapshot files".
  void SetUniqueSnapshots(bool on);
  void SetSnapshotComments(bool on);
  std::vector<std::string> SnapshotEntries() const;
  void ManageSnapshots();
  // "Import Definitions file" asks for the file; ReadDefFile reads it into the current tab (into a
  // new bank when the tab is empty). True when the file was imported.
  void ImportDefinitions();
  bool ReadDefFile(const std::string& fileName);
  // "Save as Definitions file".
  bool SaveDefinitions();
  // "Save Presets as files": "1" writes the current preset at once, "All" starts a worker that
  // writes from a frozen copy and reports through Reports(). Until its closing message the bank
  // is held: commands that would change, replace or close it are refused.
  void SavePresetsAsFiles();
  bool PresetExportRunning() const;
  // Asks the running export to stop and waits for its worker (the closing message is not shown).
  void StopPresetExport();
  // "Save list of Presets (as text)" and "Export note names".
  bool SavePresetList();
  void ExportNoteNames();
  // Whether the slot's bank is held unchanged for work in the background.
  bool BankHeld(const TSoundFontData* sfd) const;

  // --- clipboard, delete, undo and redo ---
  void Undo();
  // Puts back what the newest Undo took away, until the next edit.
  void Redo();
  void Copy();
  void Paste();
  void Delete();
  void CopyPastePresets();
  void CopyPasteSamples();
  // The nodes selected in a tree (several with Ctrl or Shift); the view reports them.
  void SetSelection(int slot, const std::vector<TTreeData*>& nodes);
  const std::vector<TTreeData*>& Selection(int slot) const { return Slot(slot).Selected; }
  // Drag and drop between and within the bank trees.
  bool CanDrag(int slot, const TTreeData* node) const;
  TDropAction DropAction(int fromSlot, const TTreeData* source, int toSlot, const TTreeData* target, TDropMark mark,
                         bool shift) const;
  bool Drop(int fromSlot, TTreeData* source, int toSlot, TTreeData* target, TDropMark mark, bool shift);

  // --- creating and renaming ---
  void NewPreset();
  void NewPresetLayers();
  void NewInstrument();
  void NewSplits();
  void ChangeInstrumentForLayer();
  void EditName();
  // The entries of the split arrangement for the focused instrument (or split's instrument): one
  // per split with a sample that is not a right sample, "%.2d:%s" (pairs as "%.2d:%sStereo)"), with
  // the split numbers; empty when the instrument has no more than one split.
  std::vector<std::pair<std::string, int>> ArrangeSplits();
  // WAV files become samples of the current bank (one undo state); the number of files taken. The
  // command asks for the files first.
  int AddSamples(const std::vector<std::string>& files);
  void AddSamples();
  // Takes an undo state of that kind for the slot's bank (nullptr: the current slot); false when
  // there is no bank or the bank refuses.
  bool AddUndo(PSoundFontData sfd, TUndoActions action);
  // Drops the newest undo state of the current bank (a command took one and changed nothing).
  void DeleteUndo();
  // An edit of the current bank as every editing command makes it: stops playback, takes the undo
  // state (a refusal cancels), runs change (false: nothing changed, the state is dropped), marks
  // the bank changed, rebuilds the roots named (RootBit) and tells the listeners.
  bool Edit(TUndoActions action, unsigned roots, const std::function<bool(TSf2Riff&)>& change);
  // An edit of generator values of the current bank, made as Edit makes it but with playback going on:
  // no record is replaced or freed, so what the keyboard plays next has the change. No root is rebuilt.
  bool EditValues(TUndoActions action, const std::function<bool(TSf2Riff&)>& change);
  // A change written under an undo state taken earlier (a dialog whose edits take effect at once):
  // marks the current bank changed and tells the listeners.
  void BankEditedInPlace();
  // Runs body as one user command: an exception ends it with a trace line, and the listeners hear of
  // its changes once, at its end.
  void RunCommand(const char* name, const std::function<void()>& body);
  // The keyboards play this velocity from now on (a range or a split asked for it).
  void SetPlayingVelocity(int velocity);
  // A view's own state changed (a check box of the splits or layers view): the listeners repaint.
  void ZoneViewChanged();
  const std::vector<TCopyItem>& CopyList() const { return FCopyList; }
  // The record a reference names in an open bank or the kept copy source (nullptr when gone).
  RPresetData PresetOf(const TRecordRef& ref) const { return Resolve(ref, static_cast<RPresetData*>(nullptr)); }
  RInstData InstrumentOf(const TRecordRef& ref) const { return Resolve(ref, static_cast<RInstData*>(nullptr)); }
  RSampleData SampleOf(const TRecordRef& ref) const { return Resolve(ref, static_cast<RSampleData*>(nullptr)); }

  // --- navigation ---
  // A click on a node of the slot's tree (or a key that moved the focus there).
  void ClickNode(int slot, TTreeData* node);
  // The tree-click handling for the slot's focused node; slot -1: the current slot, no tree given.
  void TreeClick(int slot = -1);
  void SelectNode(int slot, TTreeData* node);
  void SetExpanded(int slot, TTreeData* node, bool expanded);
  void GotoSample(PSoundFontData sfd, RSampleData sd, bool back, bool setEditor);
  void GotoInstrument(PSoundFontData sfd, RInstData ix, bool back);
  void GotoInstruSplit(PSoundFontData sfd, int splitNr);
  void GotoPreset(PSoundFontData sfd, int bank, int prst);
  void GotoPresetLayer(PSoundFontData sfd, int layerNr);
  void AddNavHistory();
  void GoBack();
  // "Go to (or double-click)" and "Link node": a split to its sample, a layer to its instrument.
  void Link();
  void NavSamples();
  void NavInstruments();
  void NavPresets();
  // The user chose a page.
  void PageChange(int page);
  void NextPreset();
  void PreviousPreset();
  void PresetScroll(int position);
  void UsedByGoto(int entry);
  // The split the splits grid selects.
  void SelectSplit(int split);

  // --- preferences ---
  void SetSideBySide(bool on);
  // View > Language: 1 English, 2 Italian, 3 Spanish, 4 German (kept at the program's end).
  void SetLanguage(int language);
  void SetAlphaSort(bool samplesAndInstruments, bool presets);
  void SetShowHints(bool on);
  void SetMiddleC3(bool on);
  void SetAlwaysShowDataTable(bool on);
  void SetPlayChord(bool on);
  void SetChord(int position);
  void SetPresetVolume(int dB);
  void ApplyPresetVolume();
  const TSessionPrefs& Prefs() const { return FPrefs; }

  // --- live playing ---
  // Stops the song player and the live synthesizer; true when either was running.
  bool PlayStop();
  // Starts the live synthesizer for the current bank; true when it runs.
  bool StartLive();
  // What the preset (or instrument) keyboard plays, and what MIDI input plays on the page shown.
  TLivePlay KeyboardPlay(bool presets) const;
  TLivePlay MidiPlay() const;
  // The region the keyboards mark for the focused zone.
  TKeyRegion KeyRegion(bool presets) const;
  // The boxes of the key-range strips for the focused node.
  std::vector<TKeyRange> PresetRanges() const;
  std::vector<TKeyRange> SplitRanges() const;
  // The chord's steps above the played key, when "Play chord" is on.
  std::vector<int> ChordSteps() const;

  // The Play MIDI tab's state and its song player.
  TSongTab& SongTab() { return *FSongTab; }
  // The splits and layers views: their grids, tools and check boxes.
  TSplitsView& SplitsView() { return *FSplitsView; }
  const TSplitsView& SplitsView() const { return *FSplitsView; }
  TLayersView& LayersView() { return *FLayersView; }
  const TLayersView& LayersView() const { return *FLayersView; }

  // The program's MIDI input (nullptr for a session without live playing).
  TMidiInput* MidiInputPort() const { return FMidiInput.get(); }

  // --- reports from other threads ---
  TReportQueue& Reports() { return FReports; }
  // Handles every waiting report. [UI]
  void DrainReports();
  // Who hears the values the synthesizer gives the generators it sets from modulators (the modulator
  // page's "Value:" panel): from any thread they come as reports, one waiting at a time, and reach
  // the listener on the user-interface thread. An empty listener stops them. [UI]
  void SetTargetValueListener(std::function<void(int generator, const std::string& text)> listener);

  // --- state ---
  TSoundFontData& Slot(int i) { return FSlots[static_cast<size_t>(i)]; }
  const TSoundFontData& Slot(int i) const { return FSlots[static_cast<size_t>(i)]; }
  int CurrentSlotIndex() const { return FCurrentSlot; }
  PSoundFontData GetCurrSf2() { return &FSlots[static_cast<size_t>(FCurrentSlot)]; }
  const TSoundFontData* GetCurrSf2() const { return &FSlots[static_cast<size_t>(FCurrentSlot)]; }
  TSf2Riff* CurrentDoc() const { return GetCurrSf2()->Sf2File.get(); }
  // The slot that holds doc (nullptr when none does).
  PSoundFontData SlotOf(const TSf2Riff* doc);
  TTreeData* FocusedNode(int slot = -1) const;
  int Page() const { return FPage; }
  // The current selection, resolved now (nullptr when gone).
  RPresetData CurrentPresetData() const;
  RInstData CurrentInstrumentData() const;
  RSampleData CurrentSampleData() const;
  int Xsplit() const { return FXsplit; }
  bool CanGoBack() const;
  const TSessionView& View() const { return FView; }
  std::string Title() const;
  std::string BankListEntry(int i) const;
  std::string UndoHint() const;
  std::string RedoHint() const;
  TCommandStates Commands() const { return CommandRules(*this); }
  std::vector<std::string> FileInfoRows() const;
  std::vector<std::pair<std::string, std::string>> FileStats() const;
  // The slot whose tree the user works in when several are shown (side by side).
  bool StructuralCommandRunning() const { return FStructural > 0; }
  const std::string& LastSoundFont() const { return FLastSf2File; }

private:
  friend class TChangeScope;
  friend class TStructuralScope;
  friend TCommandStates CommandRules(const TEditorSession&);

  // change bookkeeping
  void Changed(uint32_t kinds, int slot = -1);
  void Flush();
  void BeginTreeRebuild(PSoundFontData sfd);
  void EndTreeRebuild(PSoundFontData sfd);
  template <typename F>
  void Command(const char* name, F&& body);

  // references
  RPresetData Resolve(const TRecordRef& ref, RPresetData*) const;
  RInstData Resolve(const TRecordRef& ref, RInstData*) const;
  RSampleData Resolve(const TRecordRef& ref, RSampleData*) const;
  const TSf2Riff* DocOf(uint64_t serial) const;
  TSf2Riff* OwnerOfPreset(RPresetData p) const;
  TSf2Riff* OwnerOfInstrument(RInstData i) const;
  TSf2Riff* OwnerOfSample(RSampleData s) const;
  void SetCurrentPreset(RPresetData p, PSoundFontData alsoSlot);
  void SetCurrentInstrument(RInstData i, PSoundFontData alsoSlot);
  void SetCurrentSample(RSampleData s, PSoundFontData alsoSlot);
  void PublishSelection();
  void Revalidate();
  PSoundFontData SlotOrCurrent(PSoundFontData sfd) { return sfd ? sfd : GetCurrSf2(); }
  int IndexOf(const TSoundFontData* sfd) const;

  // banks
  void CloseSlot(PSoundFontData sfd);
  void ReloadSlot(PSoundFontData sfd, const std::string& fileName);
  struct TRemembered;
  TRemembered Remember(PSoundFontData sfd) const;
  void GoRemembered(PSoundFontData sfd, const TRemembered& r);
  void Sf2HasChanged(PSoundFontData sfd = nullptr);
  void ShowPage(int page);
  bool SaveAsSlot(PSoundFontData sfd);
  // Writes the slot's bank (playback stopped meanwhile); the writer's result code.
  int WriteSlot(PSoundFontData sfd, TWriteFile& options);
  // Shows the bank read again from the file just written, at the node it showed.
  void ShowWritten(PSoundFontData sfd, const std::string& fileName);
  void FreeDocument(PSoundFontData sfd);
  void UndoOrRedo(bool redo);
  // The snapshot picked from those written after the bank file, or the bank file itself.
  std::string ChooseNewerSnapshot(const std::string& bankFile);
  bool CleanBeforeCompression(PSoundFontData sfd, const TQuikPackRequest& request);
  bool WriteNoteNames(RPresetData preset, const std::string& fileName);
  void PresetExportReport(const TReport& report);
  std::function<void(int, const std::string&)> FTargetValueListener;
  void TargetValueReport(const TReport& report);

  // trees
  void BuildSampleNode(PSoundFontData sfd = nullptr);
  void BuildInstNode(PSoundFontData sfd = nullptr);
  void BuildProgNode(PSoundFontData sfd = nullptr);
  void BuildRoots(PSoundFontData sfd, unsigned roots);
  // Gives a root new children from fill (run only with a bank), keeping focus and opened nodes.
  using TFillRoot = std::function<void(TSf2Riff&, std::vector<std::unique_ptr<TTreeData>>&)>;
  void RebuildRoot(PSoundFontData sfd, TTreeData* root, const TFillRoot& fill);
  void ClearTrees(PSoundFontData sfd);
  void SetFocused(PSoundFontData sfd, TTreeData* node);

  // navigation
  void SelectKindHandler(PSoundFontData sfd, TTreeData* node);
  void SelectSampleNode(PSoundFontData sfd, TTreeData* node);
  void SelectInstrumentNode(PSoundFontData sfd, TTreeData* node);
  void SelectPresetNode(PSoundFontData sfd, TTreeData* node);
  void SelectSplitNode(PSoundFontData sfd, TTreeData* node);
  void SelectLayerNode(PSoundFontData sfd, TTreeData* node);
  void UpdatePresetScrollBar(PSoundFontData sfd, TTreeData* presetNode);
  // Selects zone number of the focused instrument or preset (or of the one whose zone is focused).
  void GotoZone(PSoundFontData sfd, int number, TNodeType parentKind, TNodeType zoneKind);
  void ShowPresetsForInstrument();
  void StepPreset(bool next);
  void ReleaseLiveNotes();
  void FreeSamples();
  void SetStatus(int panel, const std::string& text);
  void SetHint(const std::string& text);

  // editing
  std::vector<TTreeData*> SelectedUnder(const TSoundFontData& sfd, const TTreeData* root) const;
  int CopySamples(TSf2Riff& target, TSf2Riff& source, std::vector<RSampleData> samples, RInstData targetInst,
                  bool alwaysNew, RSampleData* last);
  RPresetData CopyPreset(TSf2Riff& target, RPresetData source, int whenExists, bool useExisting);
  bool PresetNumberFor(TSf2Riff& target, int& bank, int& preset, int whenExists);
  bool GeneratorRoom(TSf2Riff& doc, bool presets);
  TSf2Riff* SourceDoc(const TCopyItem& item) const;
  void AddLayersFrom(TSf2Riff& target, RPresetData preset, TSf2Riff& source, const std::vector<RInstData>& insts);
  struct TSplitSource;
  bool AddSplitsTo(RInstData target, TNewSplitsRequest& request, const std::vector<TSplitSource>& sources);
  void AddRequestedSplits(PSoundFontData sfd, RInstData inst, TNewSplitsRequest& request,
                          const std::vector<TSplitSource>& sources);
  TNewSplitsRequest SplitsRequest(bool excludeCurrent, std::vector<TSplitSource>& sources) const;
  void MoveZone(RPresetData preset, RInstData inst, int from, int to);

  // live
  void CreateLivePlay();
  void EndLivePlay();
  void PublishLivePlay();
  void PreloadSamples(const TLivePlay& play);

  std::array<TSoundFontData, NumSlots> FSlots;
  int FCurrentSlot = 0;
  int FPage = dpFileInfo;
  int FXsplit = -1;
  TRecordRef FCurrentPreset, FCurrentInstrument, FCurrentSample;
  std::vector<TCopyItem> FCopyList;
  std::unique_ptr<TSf2Riff> FCopySource;  // a closed bank kept alive for the copy list
  bool FPurgeNoteYesToAll = false;        // the purge note after deleting presets is not shown again
  TSessionView FView;
  TSessionPrefs FPrefs;
  std::vector<TSessionListener*> FListeners;
  int FDepth = 0;
  int FStructural = 0;
  TSessionChange FPending;
  bool FFlushing = false;

  // settings read at start
  std::string FLastSf2File, FLastSourcePath, FLastManyFilesPath;
  std::string FCommandLineBank, FCommandLinePreset;

  // live playing
  const bool FWithLive;
  TReportQueue FReports;
  std::unique_ptr<TSessionMidiTarget> FMidiTarget;
  std::unique_ptr<TMidiInHandler> FMidiHandler;
  std::unique_ptr<TMidiInput> FMidiInput;
  TLivePlay FPublished;
  bool FHasPublished = false;
  std::mutex FMessagesLock;
  std::vector<std::pair<int, std::string>> FMessages;  // shown from other threads, waiting

  std::unique_ptr<TSongTab> FSongTab;
  TSnapshotClock* FSnapshotClock = nullptr;
  std::unique_ptr<TSplitsView> FSplitsView;
  std::unique_ptr<TLayersView> FLayersView;

  // the exports
  struct TPresetExport;
  std::shared_ptr<TPresetExport> FPresetExport;  // while a worker writes presets as files
  std::string FExportFolder;                     // the last folder of Save Presets as files
  std::string FDefsFolder;                       // where the last definitions file was read from
  bool FSaveDefSamples = false;                  // "Also save samples", kept while the program runs
};

}  // namespace zelto
