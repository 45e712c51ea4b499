// The editor's texts for the user and the trace, verbatim, in one table.
#pragma once

namespace zelto::texts {

// Tree
constexpr const char* RootSamples = "Samples";
constexpr const char* RootInstruments = "Instruments";
constexpr const char* RootPresets = "Presets";
constexpr const char* GlobalZone = "Global";
constexpr const char* SplitWithoutSample = "UNK??";
constexpr const char* LayerWithoutInstrument = "Empty - remove!!";

// Pages
constexpr const char* PageFileInfo = "File Info";
constexpr const char* PagePreset = "Preset";
constexpr const char* PageInstrument = "Instrument";
constexpr const char* PageSample = "Sample";
constexpr const char* PagePlayMidi = "Play MIDI";

// Messages
constexpr const char* SoundFontUnavailable = "A required SoundFont seems to be unavailable!";
constexpr const char* FileNotFound = "File not found: ";
constexpr const char* AskSaveChanges = "The SoundFont has changed. Do you want to save the changes?";
constexpr const char* SnapshotSavedNote = "\nNOTE: A Snapshot was saved recently!";
constexpr const char* LayerWithoutPreset = "An error has occured. Will try to correct.";
constexpr const char* PresetNotFound = "SoundFont or Preset not found";
constexpr const char* RestoreConfiguration = "Restore saved configuration?";

// File Info page
constexpr const char* InfoCaption = "SoundFont file information";
constexpr const char* StatisticsCaption = "Statistics";
constexpr const char* RowFolder = "Folder";
constexpr const char* RowFileName = "File name";
constexpr const char* RowInternalName = "Internal name";
constexpr const char* RowVersion = "Version";
constexpr const char* RowDate = "Date";
constexpr const char* RowDesigner = "Designer";
constexpr const char* RowCopyright = "Copyright";
constexpr const char* RowComments = "Comments";
constexpr const char* RowTargetEngine = "Target Engine";
constexpr const char* StatSamples = "Nr of samples";
constexpr const char* StatSamplesUnused = "Nr of samples not used";
constexpr const char* StatInstruments = "Nr of instruments";
constexpr const char* StatInstrumentsUnused = "Nr of instruments not used";
constexpr const char* StatPresets = "Nr of  presets";
constexpr const char* StatInstGens = "Nr of instrument generators";
constexpr const char* StatPresetGens = "Nr of preset generators";
constexpr const char* StatPurge = " - PURGE!";
constexpr const char* StatGenLimit = " (must be <=65536)";
constexpr const char* SaveChanges = "Save changes";
constexpr const char* EditText = "Edit text";

// Edit text dialog
constexpr const char* EditTextSave = "Save";
constexpr const char* EditTextCancel = "Cancel";
constexpr const char* EditTextSaveToFile = "Save to file";
constexpr const char* EditTextSelectAll = "Select all";

// New bank dialog
constexpr const char* NewFileCaption = "New file name";
constexpr const char* NewFileLabel = "New file name for SoundFont";
constexpr const char* NewFileDefault = "NewSoundFont";
constexpr const char* NewFileInvalid = "Invalid characters in a file name:";
constexpr const char* NewFileInvalidChars = "\\ / : * ? \" < > |";

// Open dialog: every bank the program reads under one type, then each kind alone
constexpr const char* OpenDialogTitle = "Open SoundFont file";
constexpr const char* OpenAllBanks = "SoundFont banks (*.sf2 *.dls *.snap *.sfqp)";
constexpr const char* OpenAllBanksMask = "*.sf2;*.dls;*.snap;*.sfqp";
constexpr const char* OpenSf2 = "SoundFont 2 (*.sf2)";
constexpr const char* OpenDls = "DLS collections (*.dls)";
constexpr const char* OpenSnap = "Snapshots (*.snap)";
constexpr const char* OpenSfqp = "Compressed SoundFonts (*.sfqp)";

// Saving
constexpr const char* SaveFailed = "File could not be saved (Error code=%d). Create a Snapshot instead?";
constexpr const char* SnapshotFailed = "Could not save Snapshot file";
constexpr const char* SnapshotCommentTitle = "Add a short comment to file name?";
constexpr const char* SnapshotCommentPrompt = "Comment";
constexpr const char* SnapshotDialogTitle = "Save Snapshot text";
constexpr const char* SnapshotFileType = "Zelto Snapshot files (*.snap)";

// Undo hint: a line per state, newest first, at most six
constexpr const char* UndoHintStart = "Undo actions:";
constexpr const char* UndoHintMore = "  and %d more...";
constexpr int UndoHintLines = 6;

// Navigation
constexpr const char* SelectPreset = "Select preset:";
constexpr const char* UsedBy = "Used by:";
constexpr const char* NotUsed = "Not used";
constexpr const char* PresetCount = "%d preset%s";
constexpr const char* HintGlobalNode = "Ready to edit the global node";
constexpr const char* HintGotoSample = "Double-click to go to sample";
constexpr const char* HintGotoInstrument = "Double-click to go to instrument";
constexpr const char* InstGenCount = "Number of instrument generators = %d";
constexpr const char* PresetGenCount = "Number of preset generators = %d";
constexpr const char* PresetVolume = "%ddB";
constexpr const char* PlayChord = "Play keyboard using this chord:";
constexpr const char* PlayChordHint = "Play on virtual keyboard with mouse or PC keys";

// List of open banks
constexpr const char* SlotEntry = "%d: ";
constexpr const char* SlotEmpty = "%d: empty";
constexpr const char* SlotChanged = " [changed]";

// Title
constexpr const char* TitleStart = "Zelto SoundFont Editor [%d bit] (";

// Setup dialog
constexpr const char* SetupCaption = "Setup";
constexpr const char* SetupUsingFile1 = "Using file ";
constexpr const char* SetupUsingFile2 = " to store Configuration Settings";

// Trace
constexpr const char* TraceOpen = "> Open SoundFont %s";
constexpr const char* TraceOpenExisting = "Open existing";
constexpr const char* TraceOpenNil = "OpenSoundFont -> NIL";
constexpr const char* TraceOpenUnknown = "OpenSoundFont -> NIL, UNKNOWNFILETYPE?";
constexpr const char* TraceNumGS = "Num GS = ";
constexpr const char* TraceOpenEnd = "< Open SoundFont";
constexpr const char* TraceNoSamples = "BuildSampleNode - no samples!";
constexpr const char* TraceBuildSamples = "BuildSampleNode ";
constexpr const char* TraceSelectPreset = "SelectPresetNode";
constexpr const char* TraceSelectSplit = "SelectInstruSplit";
constexpr const char* TraceCheckPreset = "CheckPresetData = nil";
constexpr const char* TraceCheckInst = "CheckInstData = nil";
constexpr const char* TraceNewFile = "> NewFile = ";
constexpr const char* TraceNewFileClose = " - call Close1Click ";
constexpr const char* TraceNewFileEnd = "< NewFile";

}  // namespace zelto::texts
