// The texts of the split arrangement dialog, verbatim.
#pragma once

namespace zelto::keyregiontexts {

constexpr const char* Caption = "Edit split region";
// Returned by DistributeRanges as its error, then shown and returned by Distribute.
constexpr const char* TooManySamples = "The number of samples is too large for the range.";
// Shown by Select when the chosen split has no sample.
constexpr const char* NoSampleLoading = "No sample data found for split!";
// Shown by SaveRanges when the split has no sample.
constexpr const char* NoSampleSaving = "No sample data found for split";
// Shown by SaveRootKey when the split has no sample.
constexpr const char* CouldNotUpdate = "Could not update sample";
// Asked by the caller before another entry is selected while SaveEnabled() is true.
constexpr const char* SaveChanges = "Save changes?";
// Pairs with RootKeyUnsaved, asked before Suggest runs.
constexpr const char* RootNotSaved = "You have changed the root key but not yet saved it. Save now?";
// The %d receives the entry count that Distribute passes to confirm; the range meant is the
// From/To controls.
constexpr const char* DistributeQuestion =
    "%d samples to distribute. The range in \"Key range\" will be used for distributing the samples. Please at "
    "first make sure the correct range is defined!";
// A printf format that takes an int, a string and an int, in that order.
constexpr const char* VirtualKey = "Key# %d = %s%d";
constexpr const char* MoveMouse = "Move your mouse";
// "To" less than or equal to "From" matches DistributeRanges, which then uses a one-key step.
constexpr const char* Instructions =
    "Instructions: Define the region by drawing with the mouse in the keyboard above. Use the RIGHT button to assign "
    "a root key.Press the \"Distribute over all keys\" button to assign all samples equally spaced to the range "
    "defined by \"From\" and \"To\".Leave \"To\" less than or equal to \"From\" to make the step equal to 1 key.";

constexpr const char* SortButton = "Orig. Root Sort";
// The order this hint describes is the one SortByRootKey makes: root key first, then entry text.
constexpr const char* SortHint = "Sort the samples in order of increasing original root key";
constexpr const char* Prev = "<- Prev";
constexpr const char* PrevHint = "Previous sample";
constexpr const char* Next = "Next ->";
constexpr const char* NextHint = "Next sample";
constexpr const char* SampleLabel = "Sample";
constexpr const char* RootGroup = "Root key";
constexpr const char* Original = "Original";
constexpr const char* OriginalHint = "Sample's own root key";
constexpr const char* SplitOverride = "Split override";
constexpr const char* SplitOverrideHint = "Split's overriding root key";
constexpr const char* Detect = "Detect";
constexpr const char* DetectHint = "FFT analysis to find root key";
constexpr const char* KeyGroup = "Key range";
constexpr const char* From = "From";
constexpr const char* To = "To";
constexpr const char* Suggest = "Suggest a range";
constexpr const char* SuggestHint = "Let Zelto find a suitable range";
constexpr const char* SingleKey = "Single key";
constexpr const char* VelocityGroup = "Velocity range";
constexpr const char* KeyboardHint = "Draw with the mouse to define a key range";
constexpr const char* Distribute = "Distribute over all keys";
constexpr const char* BasedOnRoot = "Based on Root key";
constexpr const char* Save = "Save";
constexpr const char* Close = "Close";

}  // namespace zelto::keyregiontexts
