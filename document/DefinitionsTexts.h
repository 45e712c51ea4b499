// The definitions files' texts for the user and the trace, verbatim, in one table.
#pragma once

namespace zelto::defstext {

// Reading
constexpr const char* CouldNotOpenFile = "Could not open file: ";
// Shown when a file's fields are split by neither a comma nor a TAB, the only two delimiters the
// text names.
constexpr const char* UnknownDelimiter = "Could not read file due to unknown delimiter. Use comma or TAB.";
// NewBank1 and NewBank2 go on either side of the new bank's name: the first ends with a space and
// the second begins with one.
constexpr const char* NewBank1 = "A new SoundFont given the name ";
constexpr const char* NewBank2 =
    " will be created. You can change the name (but not the file extension!) later. Press OK to continue, Cancel to "
    "abort.";
// A printf format: the line number, the line's own text in quotes, then the message.
constexpr const char* ErrorInLine = "Error in line %d: \"%s\": %s";
constexpr const char* FixAndRetry = "Please fix the errors and try again!";
constexpr const char* OnlyModes013 = "Only values 0,1 and 3 allowed for Sample Mode";
// The preset's name, then its bank and preset numbers as "%d:%d".
constexpr const char* ReplacePreset = "%s: The Bank:Preset number combination %d:%d already exists. Replace?";
constexpr const char* AddingCaption = "Adding...";
constexpr const char* AddingSamples = "Adding %d samples";

// Counted errors
constexpr const char* SamplesNotFound = "\"Samples\" block not found";
// Texts that end in a space take the offending name, path or number appended after them.
constexpr const char* NameTooLong = "Name too long ";
constexpr const char* InvalidPath = "Invalid path name: ";
// The missing file's name first, then what it was needed for.
constexpr const char* FileNotFound = "File %s not found for %s";
constexpr const char* NotAllSamples = "Could not add all samples!";
constexpr const char* BadInstrumentsHeading = "Bad heading for Instruments definition";
constexpr const char* BadPresetsHeading = "Bad heading for Presets definition";
// Bank and preset go in as %s, so they appear as the fields were written, even when they are not
// numbers.
constexpr const char* BadBankOrPreset = "%s: Bad Bank or Preset index: %s:%s";
constexpr const char* SampleNotFound = "Sample not found for split ";
constexpr const char* InstrumentNotFound = "Instrument not found for layer ";
constexpr const char* InvalidNumber = "Invalid number: ";
// What a bank can hold: its tables count zones, instruments and presets in 16 bits.
constexpr const char* TooManyZones = "Too many zones for ";
constexpr const char* TooManyInstruments = "Too many instruments!";
constexpr const char* TooManyPresets = "Too many presets!";

// Writing
constexpr const char* SavingCaption = "Saving Definitions file...";
constexpr const char* PleaseWait = "Please wait";
constexpr const char* CannotWriteFile = "Cannot write to file ";
// The writer appends either the folder and the error's message, or the output file's reason.
constexpr const char* CouldNotCreate = "Could not create Definitios file: ";

}  // namespace zelto::defstext
