// The defaults of the settings keys.
#include "SettingKeys.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <strings.h>

namespace zelto::keys {
namespace {

// The Documents folder as the desktop names it in user-dirs.dirs ("$HOME/..." or an absolute path).
std::string XdgDocumentsDir(const std::string& home)
{
  // Takes the folder from XDG_CONFIG_HOME when it is set and not empty, else from ~/.config; a
  // file that cannot be opened gives an empty result.
  const char* config = std::getenv("XDG_CONFIG_HOME");
  const std::string folder = config && *config ? config : home + "/.config";
  std::ifstream in(folder + "/user-dirs.dirs");
  std::string line;
  while (std::getline(in, line)) {
    const std::string key = "XDG_DOCUMENTS_DIR=\"";
    // Only a line that starts with the key and ends in a quote counts, and the first such line
    // wins: XDG_DOCUMENTS_DIR="$HOME/Docs" gives home + "/Docs".
    if (line.rfind(key, 0) != 0 || line.size() < key.size() + 1 || line.back() != '"')
      continue;
    std::string value = line.substr(key.size(), line.size() - key.size() - 1);
    if (value.rfind("$HOME", 0) == 0)
      value = home + value.substr(5);
    return value;
  }
  return {};
}

}  // namespace

std::string DocumentsFolder()
{
  const char* homeEnv = std::getenv("HOME");
  // With HOME unset or empty, the root folder stands in for the home folder.
  const std::string home = homeEnv && *homeEnv ? homeEnv : "/";
  std::error_code ec;
  // The XDG folder is tried before ~/Documents. Each must exist as a folder, and a file-system
  // error counts as absent.
  for (const std::string& candidate : {XdgDocumentsDir(home), home + "/Documents"})
    if (!candidate.empty() && std::filesystem::is_directory(candidate, ec))
      return candidate;
  // When neither candidate exists, the home folder itself is used.
  return home;
}

std::vector<TSettingDefault> SettingDefaults()
{
  // The list is built on each call, so the Documents folder is looked up again every time.
  const std::string docs = DocumentsFolder();
  // Values are strings as the file holds them, with "1" and "0" for flags; a key missing here has
  // no default.
  return {
      {Files, LastSoundFont, ""},
      {Files, LastSourcePath, docs},
      {Files, LastManyFilesPath, docs},
      {Files, UniqueSnapshots, "1"},
      {Files, SnapshotComments, "0"},
      {Files, Alphasort, "1"},
      {Files, SavedConfig, "0"},
      {Files, LastPreset, ""},
      {Files, LastInstrument, ""},
      {Files, LastSample, ""},
      {Files, DefaultSoundFont, ""},
      {Files, LastMidiFile, ""},
      {Options, MiddleC, "1"},
      {Options, ShowHints, "1"},
      {Options, PlayChord, "0"},
      {Options, ChordType, ""},
      {Options, WriteSFQP, "0"},
      {Options, NotShowAboutThemes, "0"},
      {Options, LastVisit, ""},
      {Options, WindowState, "0"},
      {Options, WindowCoords, ""},
      {Options, LoadTab, "0"},
      {Options, Language, ""},
      {Options, LoadConfig, "0"},
      {Options, AskSaveWorkspace, "1"},
      {Options, UseStandardDialogs, "0"},
      {Options, AlwaysShowDataTable, "0"},
      {Options, AutoMidiPort, "1"},
      {Options, MidiInputPort, "-1"},
      {Options, StdAudioDevice, ""},
      {Options, AudioOutputPort, "0"},
      {Options, PitchShiftMethod, "0"},
      {Options, SmallBufferSize, "1"},
      {Options, NumBuffers, "4"},
      {Options, UseASIOOutput, "0"},
      {Options, ASIOOutputPort, "0"},
      {Options, UseWASAPI, "0"},
      {Options, WASAPIDevice, ""},
      {Options, OutputVolume, "0"},
      {Options, WasapiVolume, "0"},
      {Options, UseAudigyHolds, "1"},
      {Options, Style, ""},
      {Options, PlayGlobal, "1"},
      {Options, ShowDefaultValues, "0"},
      {Keyboard, KeyboardShowHint, "1"},
      {Keyboard, VelocityControl, "0"},
      {Reverb, UseReverb, "1"},
      {Reverb, ReverbModel, "-1"},
  };
}

// Section and key match case-insensitively. Each call rebuilds the whole list, so it reads
// user-dirs.dirs every time.
std::string DefaultOf(const std::string& section, const std::string& key)
{
  for (const TSettingDefault& d : SettingDefaults())
    if (::strcasecmp(d.Section, section.c_str()) == 0 && ::strcasecmp(d.Key, key.c_str()) == 0)
      return d.Default;
  return {};
}

}  // namespace zelto::keys
