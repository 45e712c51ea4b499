// The keyboard's and the preset-volume panel's texts for the user, verbatim.
#pragma once

namespace zelto::kbtexts {

// The newline splits the hint into two display lines.
constexpr const char* KeyboardHint =
    "Click/draw to sound notes - or use your external keyboard!\nPress right mouse button for a menu with options.";
constexpr const char* Options = "Options";
constexpr const char* VerticalVelocity = "Use vertical position to set velocity";
constexpr const char* MousewheelVelocity = "Use mouse wheel to set velocity";
constexpr const char* ShowHint = "Show hint";
// Takes a positional %1 marker, not a printf conversion like the strings below, so it must be
// filled by a different formatter.
constexpr const char* Octave = "Octave %1";
// Arguments go int, string, int, string in that order; the trailing %s takes the PcKey text plus a
// key, or an empty string.
constexpr const char* KeyStatus = "Key# %d = %s, Vel = %d%s";
constexpr const char* PcKey = ", PC key = ";
// Arguments are string, int, int, int, string; the layers variant below takes the same list.
constexpr const char* KeyInfoSplits = "%s%d[#%d][Vel=%d] (Splits:%s)";
constexpr const char* KeyInfoLayers = "%s%d[#%d][Vel=%d] (Layers:%s)";
constexpr const char* NothingFound = "Nothing found for this key/velocity!";

// The preset-volume panel.
constexpr const char* VolumeOffset = "Volume\noffset";
constexpr const char* VolumeHint = "Change the volume (attenuation) of all layers within a Preset by this amount.";
constexpr const char* ResetHint = "Reset";
constexpr const char* ApplyHint = "Apply change\n... or leave until you save the file";
// A signed value prints with its sign, e.g. -3 gives "-3dB".
constexpr const char* VolumeDb = "%ddB";
// For example 3 and "louder" give "Preset volume increase = 3 dB (louder)".
constexpr const char* VolumeStatus = "Preset volume increase = %d dB (%s)";
constexpr const char* NoChange = "no change";
constexpr const char* Quieter = "quieter";
constexpr const char* Louder = "louder";
constexpr const char* EqualToZero = "Value is equal to 0 = no change";

// MIDI input.
constexpr const char* NoMidiPort = "You must define the midi input port for your midi keyboard";

}  // namespace zelto::kbtexts
