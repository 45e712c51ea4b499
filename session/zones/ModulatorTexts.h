// The texts of the modulator editors and their dialogs, verbatim.
#pragma once

namespace zelto::modtexts {

// This text is item 0 of the source list, and GetController falls back to that item.
constexpr const char* NoControl = "No control";
// This text is item 7 of the source list. ResolveSourceItem moves a selection of it to the next
// item.
constexpr const char* ControllersSeparator = "-------- MIDI Controllers --------";
constexpr const char* NoOperation = "No operation";
// This text is item 32 of the instrument page's target list. TargetItemOf skips it by this exact
// text, so changing the text here changes that lookup as well.
constexpr const char* NotRealTime = "=== NOT REAL TIME ===";

// The trailing space separates it from IsDefault when ModulatorStatusText appends that text.
constexpr const char* Exists = "Exists. ";
constexpr const char* NotInList = "Not in list.";
constexpr const char* IsDefault = "Default modulator.";
constexpr const char* ListEmpty = "List is empty";
// This is the curve buttons' caption when there is no current modulator.
constexpr const char* CurveNone = "NONE";
constexpr const char* SaveQuestion = "Save changes to current modulator?";

constexpr const char* EditLayerCaption = "Edit modulators";
constexpr const char* DefaultsCaption = "Default modulators";
constexpr const char* CurvesCaption = "Modulator curve types (Response vs Controller value)";

constexpr const char* GeneratorTarget = "Generator target";
constexpr const char* Source1Label = "Source primary MIDI controller";
constexpr const char* MainCurve = "Main curve type";
constexpr const char* CurveHint = "Click to choose curve type";
// It differs from CurveHint only in the capital L. The two strings are separate, so editing one
// leaves the other unchanged.
constexpr const char* CurveHintPage = "CLick to choose curve type";
constexpr const char* AmountLabel = "Amount";
constexpr const char* Source2Label = "Secondary MIDI controller ";
constexpr const char* SecondaryCurve = "Secondary curve type";
constexpr const char* StatusLabel = "Status";
constexpr const char* Add = "Add";
constexpr const char* AddHint = "Add a new modulator";
constexpr const char* Update = "Update";
constexpr const char* UpdateHint = "Update modulator with changes";
constexpr const char* Delete = "Delete";
constexpr const char* DeleteHint = "Delete modulator";
constexpr const char* Warning = "NOTE: NON-REAL-TIME targets may not be supported  by your  synth";
constexpr const char* ShowDefaults = "Show default modulators";
constexpr const char* ValueLabel = "Value:";
constexpr const char* Close = "Close";

// This note explains why the defaults dialog offers a NULL copy, one with the Amount set to zero,
// rather than a delete.
constexpr const char* DefaultsNote =
    "NOTE: Default modulators are NEVER stored in a SoundFont by default. The synthesizer engine is responsible for "
    "creating and implementing them during playback. Thus, you cannot DELETE a default modulator, you can only "
    "NULLIFY it by creating an instance of it with the Amount set to zero.";
constexpr const char* AddCopy = "Add Copy";
constexpr const char* AddNullCopy = "Add NULL Copy";
// Its text speaks of the default row with a secondary velocity switch, which is DefaultModRows[1].
constexpr const char* Row1Warning =
    "This modulator is badly designed in Brivane specification Version 2.01!\n"
    "The use of velocity as a secondary switch is not recommended and not used in Brivane.\n"
    "\n"
    "The recommendeation is that you NULLIFY the default and create your own without any secondary controller!\n"
    "\n"
    "In Brivane specification Version 2.04 this has been removed. (Press [Ignore] to hide this message for the rest "
    "of the session.)";

// These four headings follow the order of the types in GetFuncName: Linear, Concave, Convex and
// Switch.
constexpr const char* LinearCurves = "Linear curves:";
constexpr const char* ConcaveCurves = "\"Concave\" curves:";
constexpr const char* ConvexCurves = "\"Convex\" curves:";
constexpr const char* SwitchCurves = "Switch curves:";

}  // namespace zelto::modtexts
