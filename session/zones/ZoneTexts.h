// The texts of the splits and layers views, their tools and the multi-edit dialog, verbatim.
#pragma once

namespace zelto::zonetexts {

// Grids
constexpr const char* SplitsCorner = "Splits: ";
// The layers grid's counterpart of SplitsCorner.
constexpr const char* LayersCorner = "Layers: ";
constexpr const char* CornerParameters = "Parameters";
constexpr const char* DefaultColumn = "Default";
constexpr const char* GlobalColumn = "Global";
// A printf-style format that takes an integer and then a string, in that order.
constexpr const char* ZoneColumn = "%d: %s";
constexpr const char* MissingSample = "MISSING SAMPLE";
// Takes one integer; the rest of the header is fixed text.
constexpr const char* LayerWithoutInstrument = "%d: Empty?";
constexpr const char* FullRange = "(0-127)";
// SplitCount and LayerCount each take one integer count.
constexpr const char* SplitCount = "%d splits";
constexpr const char* LayerCount = "%d layers";
constexpr const char* EditModulators = "Edit modulators";
// The counted form of EditModulators, taking one integer.
constexpr const char* EditModulatorsCount = "Edit modulators (%d)";
constexpr const char* SplitsGridHint = "Double-click to edit cell, right-click to see the sample used.";

// Cell edits
constexpr const char* InvalidNumber = "Invalid number";
// Names the same three values, 0, 1 and 3, that the splits grid's sample-mode status text
// describes.
constexpr const char* OnlySampleModes = "Only values 0,1 and 3 allowed";

// The tools menu, in its order
constexpr const char* ToolArrange = "Arrange Instrument splits";
constexpr const char* ToolAutosort = "Autosort Instrument Splits";
constexpr const char* ToolReplaceSamples = "Replace samples";
constexpr const char* ToolMoveToGlobal = "Move values to the global split";
constexpr const char* ToolRemoveDefaults = "Remove default values";
constexpr const char* ToolRemoveAll = "Remove all values for selected parameter";
constexpr const char* ToolRootKeys = "Set root key to key range";
constexpr const char* ToolCopyPaste = "Copy/Paste split";
constexpr const char* ToolDeleteSplit = "Delete split";
constexpr const char* ToolNewSplits = "New Instrument Splits";
constexpr const char* ToolShowSamples = "Show Samples/Root/Key range";
constexpr const char* ToolMultiEdit = "Change Global value for multiple instruments";
constexpr const char* ToolsButton = "More functions ...";
constexpr const char* EraseValue = "Erase value";
constexpr const char* ShowWaveData = "Show wave data";

// Autosort
constexpr const char* AutosortCaption = "Sort splits after key range";
constexpr const char* AutosortQuestion =
    "This function will try to sort the splits in increasing key range order. Proceed?";
constexpr const char* NothingToDo = "Nothing to do!";

// Move values to the global split
constexpr const char* MoveCaption = "Move to global split";
// Its one %s takes a string, and the bracketed button names are part of the text.
constexpr const char* MoveQuestion = "This function will move %s common generator values into the respective empty "
                                     "positions in the global split. Press [Yes] or [Yes to All] to proceed.";
constexpr const char* MoveAll = "ALL ";
constexpr const char* NotMovable = "This generator should not be moved";
// Ends in a blank after the full stop, so another sentence such as MoveOthers can follow directly;
// NotInSplit ends the same way.
constexpr const char* AlreadyGlobal =
    "The selected generator (\"%s\") is already defined in the global split and cannot be moved. ";
constexpr const char* MoveOthers = "Do you want to move all other generators that can be moved?";
// Takes one string, the generator's name, inside quotes.
constexpr const char* MoveOneOrAll =
    "Do you want to move the selected generator (\"%s\") only [Yes] or all generators that can be moved [Yes to All]?";
// (sic: the closing quote is missing in the program's own text)
constexpr const char* NotInSplit = "The selected generator (\"%s) is not defined for this split and cannot be moved. ";
// Takes one integer count.
constexpr const char* Freed = "%d generators freed.";

// Other tools
constexpr const char* RemoveAllQuestion = "Are you sure you want to remove all values for %s?";
// The bracketed button names are part of the text.
constexpr const char* RootKeyQuestion = "Change the root key for all splits [YesToAll] or current split only [Yes]";
constexpr const char* GlobalCannotChange = "The Global split cannot be changed now";

// Check boxes and the controller tester
constexpr const char* PlayGlobalSplit = "Play using global split";
// The hint paired with PlayGlobalSplit.
constexpr const char* PlayGlobalSplitHint = "Check to play with Global parameters on the Keyboard";
constexpr const char* PlayAllSplits = "Play all splits";
constexpr const char* ShowDefaults = "Show default values";
constexpr const char* KeepPlaying = "Keep notes playing";
constexpr const char* KeyboardSelect = "Select split from keyboard (note and velocity)";
constexpr const char* PlayGlobalLayer = "Play using global layer";
constexpr const char* PlayAllLayers = "Play all layers";
constexpr const char* MoveSplitGroup = "Move split";
constexpr const char* AutosortButton = "Autosort";
constexpr const char* AutosortHint = "Autosort splits";
// Takes an integer and then a string, in that order.
constexpr const char* ControllerItem = "#%d %s";
constexpr const char* ControllerHint = "Set CC vlaue";

// Multi edit
constexpr const char* MultiEditCaption = "Edit multiple instruments";
// The hint paired with MultiEditButton's dialog; these texts carry no format fields.
constexpr const char* MultiEditHint = "Change Global value for multiple presets";
constexpr const char* MultiEditSel = "Sel";
constexpr const char* MultiEditInstrument = "Instrument";
constexpr const char* MultiEditGenerator = "Generator";
constexpr const char* MultiEditNone = "<NONE>";

constexpr const char* MultiEditOldValue = "Old value";
constexpr const char* MultiEditNewValue = "New value";
constexpr const char* MultiEditSelectOld = "Select all with old value";
constexpr const char* MultiEditSelectAll = "Select all";
constexpr const char* MultiEditSelectNone = "Select none";
constexpr const char* MultiEditApply = "Apply";
constexpr const char* MultiEditClose = "Close";
constexpr const char* MultiEditButton = "Multi edit";

// Replace samples
constexpr const char* ReplaceCaption = "Replace samples for Instrument Splits";
constexpr const char* ReplaceOriginal = "Original";
constexpr const char* ReplaceNew = "New";
constexpr const char* ReplaceAvailable = "Available samples";
constexpr const char* ReplaceLocate = "Locate >";
// Arrow-like button labels made only of angle brackets.
constexpr const char* ReplaceChoose = "<<";
constexpr const char* ReplaceClear = ">>";
constexpr const char* ReplaceApply = "Apply";
constexpr const char* ReplaceCancel = "Cancel";
// The quoted list name matches ReplaceAvailable; the text ends in a blank.
constexpr const char* ReplacePairHint =
    "** Please also move the linked stereo pair (now selected in the \"Available samples\" list)! ** ";

}  // namespace zelto::zonetexts
