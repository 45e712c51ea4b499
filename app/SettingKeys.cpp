// The defaults of the settings keys.
#include "SettingKeys.h"

#include <QDir>
#include <QStandardPaths>

#include <strings.h>

namespace zelto::keys {

std::string DocumentsFolder()
{
  QString docs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  if (docs.isEmpty())
    docs = QDir::homePath();
  return docs.toStdString();
}

std::vector<TSettingDefault> SettingDefaults()
{
  const std::string docs = DocumentsFolder();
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

std::string DefaultOf(const std::string& section, const std::string& key)
{
  for (const TSettingDefault& d : SettingDefaults())
    if (::strcasecmp(d.Section, section.c_str()) == 0 && ::strcasecmp(d.Key, key.c_str()) == 0)
      return d.Default;
  return {};
}

}  // namespace zelto::keys
