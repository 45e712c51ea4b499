// The editor's texts for the user and the trace, verbatim, in one table.
#pragma once

namespace zelto::texts {

// Tree
constexpr const char* RootSamples = "Samples";
// The root captions, like every text in this namespace, are compile-time pointers to string
// literals, so they last for the whole run and are passed as plain const char* values.
constexpr const char* RootInstruments = "Instruments";
constexpr const char* RootPresets = "Presets";
// The caption for a global zone; GlobalSplitStays and GlobalLayerStays below call the same zone
// the Global split and the Global layer.
constexpr const char* GlobalZone = "Global";
// These two are whole labels, not prefixes or formats: they carry no placeholders and are used as
// complete texts.
constexpr const char* SplitWithoutSample = "UNK??";
constexpr const char* LayerWithoutInstrument = "Empty - remove!!";

// Pages
constexpr const char* PageFileInfo = "File Info";
// Page titles; PagePreset, PageInstrument and PageSample use the same words as other constants
// here but are separate, so changing one leaves the others as they are.
constexpr const char* PagePreset = "Preset";
constexpr const char* PageInstrument = "Instrument";
constexpr const char* PageSample = "Sample";
constexpr const char* PagePlayMidi = "Play MIDI";

// Messages
constexpr const char* SoundFontUnavailable = "A required SoundFont seems to be unavailable!";
// Ends with a colon and a space, so a file name appended directly reads, for instance, File not
// found: bank.sf2.
constexpr const char* FileNotFound = "File not found: ";
constexpr const char* AskSaveChanges = "The SoundFont has changed. Do you want to save the changes?";
// Begins with a line break, so when it is appended to another message it starts a line of its own.
constexpr const char* SnapshotSavedNote = "\nNOTE: A Snapshot was saved recently!";
constexpr const char* LayerWithoutPreset = "An error has occured. Will try to correct.";
constexpr const char* PresetNotFound = "SoundFont or Preset not found";
constexpr const char* RestoreConfiguration = "Restore saved configuration?";

// File Info page
constexpr const char* InfoCaption = "SoundFont file information";
constexpr const char* StatisticsCaption = "Statistics";
// Bare row labels with no colon, so any separator between a label and its value comes from whoever
// lays out the rows.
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
// StatPurge and StatGenLimit start with a space and carry no placeholder, so they read as suffixes
// appended after a row's text.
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
// The backslash and the double quote are escaped for C++, so the text shows nine characters
// separated by spaces: backslash, slash, colon, asterisk, question mark, quote, less-than,
// greater-than and bar.
constexpr const char* NewFileInvalidChars = "\\ / : * ? \" < > |";

// Open dialog: every bank the program reads under one type, then each kind alone
constexpr const char* OpenDialogTitle = "Open SoundFont file";
// The description and the mask list the same four extensions; the mask separates its patterns with
// semicolons and no spaces, while the description shows them in parentheses with spaces.
constexpr const char* OpenAllBanks = "SoundFont banks (*.sf2 *.dls *.snap *.sfqp)";
constexpr const char* OpenAllBanksMask = "*.sf2;*.dls;*.snap;*.sfqp";
// Each single-kind entry repeats one pattern of the combined mask, in the same order: sf2, dls,
// snap, sfqp.
constexpr const char* OpenSf2 = "SoundFont 2 (*.sf2)";
constexpr const char* OpenDls = "DLS collections (*.dls)";
constexpr const char* OpenSnap = "Snapshots (*.snap)";
constexpr const char* OpenSfqp = "Compressed SoundFonts (*.sfqp)";

// Saving
constexpr const char* SaveFailed = "File could not be saved (Error code=%d). Create a Snapshot instead?";
constexpr const char* SnapshotFailed = "Could not save Snapshot file";
// CrashOffer1 ends with a line break and CrashOffer2 begins with one, so the report's location
// placed between them stands on a line of its own.
constexpr const char* CrashOffer1 = "Zelto ended unexpectedly the last time it ran. A report was written to\n";
constexpr const char* CrashOffer2 = "\nShow it now?";
constexpr const char* CrashReportTitle = "Crash report";
constexpr const char* SnapshotCommentTitle = "Add a short comment to file name?";
constexpr const char* SnapshotCommentPrompt = "Comment";
constexpr const char* SnapshotDialogTitle = "Save Snapshot text";
// Names the same *.snap pattern as OpenSnap under a different caption.
constexpr const char* SnapshotFileType = "Zelto Snapshot files (*.snap)";

// Save QuikPacked, the snapshot chooser and the exports
constexpr const char* QuikPackCaption = "Save QuikPacked";
constexpr const char* QuikPackDuplicates = "Find and remove duplicate samples";
constexpr const char* QuikPackPurge = "Remove unused items (Samples and Instruments)";
constexpr const char* QuikPackLinks = "Fix Left/Right links for stereo samples";
constexpr const char* QuikPackTo44100 = "Convert all samples to 44100 Hz";
constexpr const char* QuikPackCompression = "Compression";
// The two compression levels, offered under the QuikPackCompression label.
constexpr const char* QuikPackHigh = "High";
constexpr const char* QuikPackMedium = "Medium";
constexpr const char* QuikPackExecute = "Execute";
constexpr const char* QuikPackCancel = "Cancel";
constexpr const char* MustSaveBeforeCompression = "SoundFont has changed and must be saved now before compression";
constexpr const char* SnapshotFilesCaption = "Snapshot files for SoundFont";
constexpr const char* SnapshotFilesAll = "All Snapshot files this file:";
// Phrased as a yes or no question, unlike SnapshotFilesAll, which ends with a colon to introduce a
// list.
constexpr const char* SnapshotFilesNewer = "Newer Snapshot files exist for this SoundFont! Read one now?";
constexpr const char* SnapshotRead = "Read";
constexpr const char* SnapshotDelete = "Delete";
constexpr const char* NoSnapshots = "No Snapshots available for this SoundFont";
constexpr const char* PresetFilesTitle = "Save preset(s) to file(s)";
// PresetFilesAsk1 ends with a space and PresetFilesAsk2 starts with one, so a count placed between
// them reads, for 12, ...or all 12 presets [All], or Cancel; PresetFilesSelected also starts with
// a space so that it can follow a word or a number.
constexpr const char* PresetFilesAsk1 = "Save only 1 selected preset [1] or all ";
constexpr const char* PresetFilesAsk2 = " presets [All], or Cancel";
constexpr const char* PresetFilesSelected = " selected";
constexpr const char* PresetFilesFolder = "Save selected/all Presets to folder:";
// These captions match the bracketed choices in PresetFilesAsk1, PresetFilesAsk2 and NoteNamesAsk;
// AskChoice in SessionUI.h treats its last button as Cancel and returns -1 for it.
constexpr const char* ButtonOne = "1";
constexpr const char* ButtonAll = "All";
constexpr const char* ButtonCancel = "Cancel";
constexpr const char* StopCaption = "Saving files...";
constexpr const char* StopButton = "Stop";
constexpr const char* SaveAsText = "Save as text";
constexpr const char* TextFiles = "Text files (*.txt)";
constexpr const char* NeedAPreset = "You need to select a preset!";
constexpr const char* NoteNamesTitle = "Save preset(s) note names to file(s)";
constexpr const char* NoteNamesAsk = "Save only 1 selected preset [1] or all selected presets [All], or Cancel";
// Definitions come in two file types, CSV and plain text, each with its own filter text, while
// SaveDefsFilter offers only CSV.
constexpr const char* OpenDefsTitle = "Open Definitions file";
constexpr const char* DefsFileType = "Definitions file (*.csv)";
constexpr const char* DefsTextFileType = "Text file (*.txt)";
constexpr const char* SaveDefsTitle = "Save Definitions file";
constexpr const char* SaveDefsFilter = "CSV files (*.csv)";
constexpr const char* SaveDefsNote = "The Definition file is a text file. Samples must be saved separately:";
constexpr const char* AlsoSaveSamples = "Also save samples";

// Clipboard, delete and drag and drop
constexpr const char* PresetExistsTitle = "Bank:Preset already exists.";
constexpr const char* PickNextFreeSlot = "Pick next free slot?";
constexpr const char* NoEmptySlot = "No empty slot found!";
constexpr const char* NoSampleToPaste = "Could not find sample to paste!";
constexpr const char* NoLinkedSampleToPaste = "Could not find linked sample to paste!";
constexpr const char* NoBanksToCopyFrom = "There are no open SoundFonts to copy from!";
constexpr const char* NothingToDo = "Nothing to do...";
constexpr const char* CopySamplesNeedsTwoBanks = "You can only copy samples from another SoundFont (in another tab).";
constexpr const char* CopySamplesCaption = "Copy/Paste Wave Samples";
constexpr const char* CopySamplesOnly = "====== Copy samples only! ======";
constexpr const char* NothingSelected = "Nothing selected!";
constexpr const char* InstrumentsInUse = "Some instruments are used by presets and cannot be deleted now";
constexpr const char* SamplesInUse = "Some samples are used by instruments and cannot be deleted now";
constexpr const char* PurgeNote =
    "NOTE: You must separately remove all unused Instruments and Audio Samples\nlater using the \"Purge ...\" command in \"Edit\"";
constexpr const char* GlobalSplitStays = "The Global split cannot be deleted!";
constexpr const char* GlobalLayerStays = "The Global layer cannot be deleted!";

// Creating and renaming
constexpr const char* NewPresetCaption = "New Preset";
constexpr const char* AddLayersCaption = "Add layers";
constexpr const char* NewInstrumentCaption = "New Instrument";
constexpr const char* NewSplitsCaption = "New Splits";
constexpr const char* NewInstrumentName = "NewInstr";
constexpr const char* SelfSource = "SELF: ";
// Printf-style formats with one %d for the limit; PresetGensFull and InstGensFull differ only in
// the kind of generator and of record they name.
constexpr const char* PresetGensFull = "The maximum number of Preset Generators (%d) exceeded. No room for new Presets.";
constexpr const char* InstGensFull = "The maximum number of Instrument Generators (%d) exceeded. No room for new Instruments.";
constexpr const char* NeedAnInstrument = "You need to create at least one Instrument at first!";
constexpr const char* NoInstrumentsHere =
    "There are no instruments in this SoundFont, but you can\ncopy instruments from other open SoundFonts.";
constexpr const char* NeedASample = "You need to add at leat one Audio Sample at first!";
// Contains an embedded line break, which splits the text into two lines wherever it is shown.
constexpr const char* NoSamplesHere = "There are no samples in this SoundFont, but you can\ncopy samples from other open SoundFonts.";
constexpr const char* PresetNumbersTaken = "Bank:Preset combination already exists. Select another one.";
constexpr const char* PresetNumbersTakenRename = "Bank:Preset combination already exists";
constexpr const char* InvalidParameters = "Invalid parameters - try again (or something else)";
constexpr const char* NoInstrumentSelected = "No instrument selected";
constexpr const char* NoSourceFile = "No source file!";
constexpr const char* SplitListWrong =
    "There's something wrong with the list of splits to copy.\nCan't do the job. Please try again later.";
constexpr const char* EditSampleNameCaption = "Edit sample name";
constexpr const char* AddSamplesTitle = "Add Samples";
constexpr const char* AddSamplesFiles = "WAV files (*.wav)";

// The editing commands' dialogs
constexpr const char* UseInstrumentsIn = "Use instruments in";
constexpr const char* CopyInstrumentsFrom = "Copy instruments from";
constexpr const char* BankLabel = "Bank";
constexpr const char* PresetLabelText = "Preset";
constexpr const char* NameLabel = "Name";
constexpr const char* SamplesOrSplits = "Use Samples or Splits?";
constexpr const char* UseExistingSplits = "Use existing Splits";
constexpr const char* CreateNewSplits = "Create new Splits (from Samples)";
constexpr const char* ShowOnlyUnused = "Show only unused";
constexpr const char* AssignToKeys = "Assign to keyboard regions";
constexpr const char* CheckAll = "Check all";
constexpr const char* CheckNone = "Check none";
constexpr const char* CheckRange = "Check range";
constexpr const char* CopySamplesFrom = "Copy Samples from";
constexpr const char* UseSplitsOrSamplesIn = "Use Splits or Samples in";
constexpr const char* CopySplitsOrSamplesFrom = "Copy Splits or Samples from";
constexpr const char* CheckSamplesForSplits = "Check all Samples you want to use to create splits";
constexpr const char* CheckSamples = "Check all Samples you want";
constexpr const char* CheckSplits = "Check all Splits you want to use";
constexpr const char* CopyPresetsCaption = "Copy and paste Presets";
constexpr const char* CopyPresetsFrom = "Copy presets from";
constexpr const char* SelectAll = "Select all";
constexpr const char* UnselectAll = "Unselect all";
// WhenPresetExists heads four options, UseNextFreePreset through SkipThePreset, and
// WhenInstrumentExists heads two; the four dots belong to each text.
constexpr const char* WhenPresetExists = "When Bank:Preset already exists....";
constexpr const char* UseNextFreePreset = "Use next free Preset";
constexpr const char* UseFirstFreeBank = "Use first free Bank";
constexpr const char* AskWhatToDo = "Ask what to do";
constexpr const char* SkipThePreset = "Skip the Preset";
constexpr const char* WhenInstrumentExists = "When Instrument already exists....";
constexpr const char* UseExistingInstrument = "Use existing Instrument";
constexpr const char* CreateNewInstrument = "Create a new (new name)";
constexpr const char* SelectInstrumentCaption = "Select Instrument";
constexpr const char* EditNameCaption = "Edit name";
// The spacing is part of the text: two spaces on each side of the colon and three after Preset.
constexpr const char* BankPresetName = "Bank  :  Preset   Name";
constexpr const char* EnterOrEscape = "Press Enter to accept, ESC to cancel";

// Undo hint: a line per state, newest first, at most six
constexpr const char* UndoHintStart = "Undo actions:";
constexpr const char* RedoHintStart = "Redo actions:";
// Starts with two spaces and takes one %d for the states left over; with 3 it reads, after the
// indent, and 3 more...
constexpr const char* UndoHintMore = "  and %d more...";
constexpr int UndoHintLines = 6;

// Navigation
constexpr const char* SelectPreset = "Select preset:";
constexpr const char* UsedBy = "Used by:";
constexpr const char* NotUsed = "Not used";
// Takes an int and then a string, and the string follows the word preset with no space, so it
// extends that word; a caller must pass both arguments.
constexpr const char* PresetCount = "%d preset%s";
constexpr const char* HintGlobalNode = "Ready to edit the global node";
constexpr const char* HintGotoSample = "Double-click to go to sample";
constexpr const char* HintGotoInstrument = "Double-click to go to instrument";
constexpr const char* InstGenCount = "Number of instrument generators = %d";
constexpr const char* PresetGenCount = "Number of preset generators = %d";
// An int followed directly by dB: 6 gives 6dB and -3 gives -3dB.
constexpr const char* PresetVolume = "%ddB";
constexpr const char* PlayChord = "Play keyboard using this chord:";
constexpr const char* PlayChordHint = "Play on virtual keyboard with mouse or PC keys";

// List of open banks
constexpr const char* SlotEntry = "%d: ";
// SlotEntry and SlotEmpty each take the slot's number as %d; SlotChanged has no placeholder and
// starts with a space, so it can follow an entry's name.
constexpr const char* SlotEmpty = "%d: empty";
constexpr const char* SlotChanged = " [changed]";

// Title
constexpr const char* TitleStart = "Zelto SoundFont Editor [%d bit] (";

// Setup dialog
constexpr const char* SetupCaption = "Setup";
// SetupUsingFile1 ends with a space and SetupUsingFile2 begins with one, so a file name placed
// between them is set off on both sides.
constexpr const char* SetupUsingFile1 = "Using file ";
constexpr const char* SetupUsingFile2 = " to store Configuration Settings";

// Trace
constexpr const char* TraceOpen = "> Open SoundFont %s";
constexpr const char* TraceOpenExisting = "Open existing";
constexpr const char* TraceOpenNil = "OpenSoundFont -> NIL";
constexpr const char* TraceOpenUnknown = "OpenSoundFont -> NIL, UNKNOWNFILETYPE?";
// Ends with an equals sign and a space, so a number appended directly reads Num GS = 5.
constexpr const char* TraceNumGS = "Num GS = ";
constexpr const char* TraceOpenEnd = "< Open SoundFont";
// BuildSampleNode in SessionTrees.cpp traces TraceNoSamples when the bank has no samples, and
// otherwise TraceBuildSamples followed by the count from std::to_string, for example
// BuildSampleNode 12, with the trailing space separating the two.
constexpr const char* TraceNoSamples = "BuildSampleNode - no samples!";
constexpr const char* TraceBuildSamples = "BuildSampleNode ";
constexpr const char* TraceSelectPreset = "SelectPresetNode";
constexpr const char* TraceSelectSplit = "SelectInstruSplit";
constexpr const char* TraceCheckPreset = "CheckPresetData = nil";
constexpr const char* TraceCheckInst = "CheckInstData = nil";
// TraceNewFile ends with a space so that the name follows it, and TraceNewFileClose starts and
// ends with spaces so that it sits between two appended parts.
constexpr const char* TraceNewFile = "> NewFile = ";
constexpr const char* TraceNewFileClose = " - call Close1Click ";
constexpr const char* TraceNewFileEnd = "< NewFile";

}  // namespace zelto::texts
