// The sample-processing tools' texts for the user, verbatim, in one table.
#pragma once

namespace zelto::dsptext {

// Pitch analysis
constexpr const char* RootMayBeInvalid = "Calculated root key may be invalid.";
// What PitchAnalysisText returns when the analysis found no pitch.
constexpr const char* PitchNotFound = "Not found???";
// Shown by EqualizeSample and CalcFFT when memory runs out.
constexpr const char* OutOfMemory = "Running out of memory?";

// Add silence and trim to loop
constexpr const char* InvalidLoopRange = "Invalid loop range!";
// This text and the next end or begin with a space, so they are pieces joined around other words
// into one sentence.
constexpr const char* TheInstrument = "The instrument ";
constexpr const char* UsesThisSample = " uses this sample ";
constexpr const char* WithoutLooping = "without looping!!";
constexpr const char* WithoutLoopingAdvice = "Removing the trailing part is not a good idea afterall.";
constexpr const char* LoopToEnd = "and has set the loop to continue to end after key up.";
constexpr const char* LoopToEndAdvice = "Removing the trailing part may not be such a good idea afterall.";

// Change pitch and sample rate
constexpr const char* FactorIsOne = "Pitch shift factor = 1 - nothing to do!";
// A question, worded to be answered yes or no before the frames are written.
constexpr const char* SavedImmediately = "The new wave data will be saved in the SoundFont immediately. Continue?";
constexpr const char* FactorTooLarge = "Pitch shift factor too large!";
constexpr const char* FactorTooSmall = "Pitch shift factor too small!";
constexpr const char* ChangingSampleRate = "Working on changing sample rate ...";

// Equalizer
constexpr const char* EqualizerFailed = "Equalizer exception!";
// The settings section that EqualizerPresetNames, ReadEqualizerPreset, WriteEqualizerPreset and
// DeleteEqualizerPreset use, each preset a key holding its gains text.
constexpr const char* EqualizerSection = "Equalizer";
// Never stored: ReadEqualizerPreset answers it with all gains 0, and EqualizerPresetNames lists it
// first.
constexpr const char* FlatPreset = "Flat";

// Export and import
constexpr const char* CannotWriteFile = "Cannot write to file ";
// Each of these begins with "- ", reading as one item in a list of differences.
constexpr const char* OldMonoNewStereo = "- Old is mono but new is stereo";
constexpr const char* DifferentSize = "- Different size";
constexpr const char* DifferentData = "- Different data";
constexpr const char* DifferentLoop = "- Different loop";
constexpr const char* DifferentSampleRate = "- Different SampleRate";
constexpr const char* DifferentKey = "- Different Key";
constexpr const char* DifferentCorrection = "- Different Correction";
constexpr const char* SameData = "New data is same as old data. Nothing will be changed.";
constexpr const char* NewDataDifferent = "New data is different: ";

}  // namespace zelto::dsptext
