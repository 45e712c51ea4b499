// Every settings key of the program with its section and default: the one place that names them.
// Core and program alike read and write settings through these names only.
#pragma once

#include <string>
#include <vector>

namespace zelto::keys {

constexpr const char* Files = "Files";
constexpr const char* Options = "Options";
constexpr const char* Keyboard = "Keyboard";
constexpr const char* Reverb = "Reverb";

// "Files"
constexpr const char* LastSoundFont = "Last Zelto SoundFont";
constexpr const char* LastSourcePath = "Last Zelto source path";
constexpr const char* LastManyFilesPath = "Last many files path";
constexpr const char* UniqueSnapshots = "Unique Snapshots";
constexpr const char* SnapshotComments = "Snapshot Comments";
constexpr const char* Alphasort = "Alphasort 1";
constexpr const char* WorkspaceFile = "Zelto SoundFont ";  // + 0..3
constexpr const char* SavedConfig = "Saved Zelto Config";
constexpr const char* LastPreset = "Last preset";
constexpr const char* LastInstrument = "Last Instrument";
constexpr const char* LastSample = "Last Sample";
constexpr const char* DefaultSoundFont = "Default SoundFont";
constexpr const char* LastMidiFile = "Last Midi File";

// "Options"
constexpr const char* MiddleC = "Middle C";
constexpr const char* ShowHints = "Show Hints";
constexpr const char* PlayChord = "Play chord";
constexpr const char* ChordType = "Chord type";
constexpr const char* WriteSFQP = "WriteSFQP";
constexpr const char* NotShowAboutThemes = "NotShowAboutThemes";
constexpr const char* LastVisit = "Last visit 2";
constexpr const char* WindowState = "Window state";
constexpr const char* WindowCoords = "Window coords";
constexpr const char* LoadTab = "Load tab";
constexpr const char* Language = "Language";
constexpr const char* LoadConfig = "Load config";
constexpr const char* AskSaveWorkspace = "Ask save workspace";
constexpr const char* UseStandardDialogs = "Use standard dialogs";
constexpr const char* AlwaysShowDataTable = "Always Show Data Table";
constexpr const char* AutoMidiPort = "Auto midi port";
constexpr const char* MidiInputPort = "MidiInputPort";
constexpr const char* StdAudioDevice = "StdAudioDevice";
constexpr const char* AudioOutputPort = "AudioOutputPort";
constexpr const char* PitchShiftMethod = "Pitch Shift method";
constexpr const char* SmallBufferSize = "Small Buffer Size";
constexpr const char* NumBuffers = "Num buffers";
constexpr const char* UseASIOOutput = "UseASIOOutput";
constexpr const char* ASIOOutputPort = "ASIOOutputPort";
constexpr const char* UseWASAPI = "Use WASAPI";
constexpr const char* WASAPIDevice = "WASAPI device";
constexpr const char* OutputVolume = "Output volume";
constexpr const char* WasapiVolume = "Wasapi volume";
constexpr const char* UseAudigyHolds = "UseAudigyHolds";
constexpr const char* Style = "Style";
constexpr const char* PlayGlobal = "Play Global";
constexpr const char* ShowDefaultValues = "Show default values";

// "Keyboard"
constexpr const char* KeyboardShowHint = "Show hint";
constexpr const char* VelocityControl = "Velocity control";

// "Reverb" (the key is spelled with three e's)
constexpr const char* UseReverb = "Use Reveeerb";
constexpr const char* ReverbModel = "Model";

// One key with its default as the file would hold it ("" when there is none).
struct TSettingDefault {
  const char* Section;
  const char* Key;
  std::string Default;
};

// Every key with a fixed name; defaults that depend on the machine (the Documents folder) are
// computed when asked for.
std::vector<TSettingDefault> SettingDefaults();

// The default of one key ("" when the key has none or is unknown).
std::string DefaultOf(const std::string& section, const std::string& key);

// The user's Documents folder (the desktop's XDG name for it, else ~/Documents, else the home
// folder), the default of "Last many files path".
std::string DocumentsFolder();

}  // namespace zelto::keys
