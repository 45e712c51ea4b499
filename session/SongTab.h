// The Play MIDI tab without its window: the song shown, the bank and preset that play each track,
// the banks opened for the song player, the range markers, the output levels and the playback of the
// song to the speakers or into a WAV file. The Qt page renders it and hands it every user action.
//
// Everything here runs on the user-interface thread; the song thread reaches it only through the
// editor's report queue (program changes, levels, the end of playback).
#pragma once

#include "MidiFile.h"
#include "ReportQueue.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace zelto {

class TEditorSession;
class TSf2Riff;
class TSongRenderer;
class TSongOutput;
class TWavFileOutput;
class TWaveOut;

// The texts of the tab.
inline constexpr const char* MsgNeedDefaultBank =
    "You must have at least the Default SoundFont defined in order to be able to play MIDI files!";
inline constexpr const char* MsgNoNotesInTrack = "No notes in track!";
inline constexpr const char* MsgCannotStartPlayback = "Could not start playback engine";
inline constexpr const char* TxtPlayToSpeakers = "Play to Speakers";
inline constexpr const char* TxtPlayToFile = "Play to File";
inline constexpr const char* TxtStop = "Stop";
inline constexpr const char* TxtMidiFilePrefix = "MIDI file: ";

// The columns of the track list.
enum TSongColumn {
  scTrack = 0, scName, scSize, scChannel, scBank, scProgram, scVolume, scPan, scSoundFont, scPreset, scCount
};
inline constexpr const char* SongColumnCaptions[scCount] = {"TRK", "Name", "Size", "CHN", "BNK", "Midi Program",
                                                             "VOL", "PAN", "SoundFont", "SoundFont Preset"};

// One row of the track list as it is shown.
struct TSongTrackRow {
  int Track = 0;
  bool HasBox = false;  // only tracks with a channel get a play box
  bool Checked = false;
  bool Selected = false;
  std::array<std::string, scCount> Cells;
};

// One item of a menu the tab shows: a caption, a check mark, a separator, a submenu. Bank and
// Program name the preset an item of the preset menu chooses; File the bank an item of the bank menu
// chooses.
struct TSongMenuItem {
  std::string Caption;
  bool Checked = false;
  bool Separator = false;
  bool Enabled = true;
  int Bank = -1, Program = -1;
  std::string File;
  std::vector<TSongMenuItem> Items;
};

// A level meter: what it shows, and the song's peak line. A level of MeterFullLevel fills it.
struct TSongMeter {
  float Shown = 0;
  float Peak = 0;
};
constexpr float MeterFullLevel = 131068;

enum TSongPlayback { spStopped = 0, spSpeakers, spFile };

class TSongTab {
public:
  // Reads the default song bank's path and the last MIDI file from the settings. [UI]
  explicit TSongTab(TEditorSession& session);
  ~TSongTab();
  TSongTab(const TSongTab&) = delete;
  TSongTab& operator=(const TSongTab&) = delete;

  // The page is shown: the default bank is opened (or the current bank becomes it) and the last
  // MIDI file read. False, after the message, when there is no default bank. [UI]
  bool InitTab();
  // "Select Default SoundFont": opens the bank (or finds it among the open ones) as the default. [UI]
  bool SelectDefaultBank(const std::string& fileName);
  TSf2Riff* DefaultSongBank() const { return FDefaultBank; }
  const std::string& DefaultSongBankPath() const { return FDefaultPath; }

  // "Open MIDI file" after the file was chosen: stops a playing song, keeps the old file's volumes,
  // reads the new one with its settings. False when no default bank can be had or the file cannot be
  // read. [UI]
  bool OpenMidiFile(const std::string& fileName);
  // "Open MIDI file": a default bank first ("Select Default SoundFont", else the window's current
  // bank), then the file from the open dialog. False when nothing was opened. [UI]
  bool OpenMidiFileDialog();
  bool Loaded() const { return FSong != nullptr; }
  const TMidiIO* Song() const { return FSong.get(); }
  const std::string& LastMidiFile() const { return FLastMidiFile; }
  std::string FileLabel() const;    // "MIDI file: " + path
  std::string LengthText() const;   // "%.2d:%.2d" of the song's length

  // --- the track list ---
  int TrackCount() const;
  TSongTrackRow Row(int track) const;
  // The play box of a track with a channel; clearing it while the song plays silences the track.
  void SetTrackPlay(int track, bool play);
  // A click on a row: with neither Ctrl nor Shift only that track is selected; Shift adds the range
  // from the first selected track.
  void ClickRow(int track, bool ctrl, bool shift);
  int FirstSelected() const;
  // A click on a header section acts on the first selected track: the menu to show (empty when a
  // message was shown instead, or the section has no menu).
  std::vector<TSongMenuItem> HeaderMenu(int section);
  // A bank of the bank menu chosen: the selected tracks take it. False when it cannot be opened.
  bool ChooseBank(const std::string& fileName);
  // A preset of the preset menu chosen for the first selected track.
  void ChoosePreset(int bank, int program);
  // "Use current SoundFont in all tracks".
  void UseCurrentSoundFont();
  // Gives the tracks' current program entries the bank (all tracks or the selected ones).
  void SetSoundFont(TSf2Riff* bank, bool allTracks);
  // Entries whose bank is gone move to the current bank of the window (or the default one).
  void CheckTracks();
  // The window is about to free a bank: the entries that use it (and the default bank) let go of it,
  // remembering its file name, until ReplaceFile or RemoveFile says what becomes of them. [UI]
  void BankGoing(const TSf2Riff* bank);
  // The window closed a bank for good: entries left without a bank move to the default bank (when
  // the default bank went, the first other bank of the window becomes it; with no bank at all the
  // song is unloaded).
  void RemoveFile();
  // The window opened a bank: entries whose bank had that file name (or that have none) and the
  // default bank of that name take it. The number of entries that did.
  int ReplaceFile(TSf2Riff* bank);
  // Every entry of every track takes the bank.
  void UseFile(TSf2Riff* bank);
  // The recent bank files the bank menu lists (the file pool's, else none).
  std::function<std::vector<std::string>()> RecentBanks;

  // --- range and levels ---
  // The tick a marker dragged to x of an overview width wide lands on (the next beat), and the
  // seconds of that tick. scale: screen pixels per 96 dpi.
  int32_t MarkerTick(double x, double width, double scale) const;
  double TickSeconds(int32_t tick) const;
  static std::string TimeText(double seconds);  // "%.2d:%.2d"
  // A released marker: the range changes and the file's settings keep it.
  void SetMarker(bool start, int32_t tick);
  int32_t StartMark() const { return FStartMark; }
  int32_t EndMark() const { return FEndMark; }
  // Output volumes 0..300 (100 = unchanged); with Sync the other side follows.
  void SetVolume(bool left, int value);
  int Volume(bool left) const { return left ? FVolumeL : FVolumeR; }
  bool Sync = true;
  // The colours of the notes overview, one per track: 0xRRGGBB.
  const std::vector<uint32_t>& TrackColors() const { return FTrackColors; }
  void NewTrackColors(uint32_t seed);

  // --- playback ---
  // Plays the song (after stopping the live synthesizer and checking the tracks) to the speakers or
  // into the WAV file. False, with the message, when it cannot start. [UI]
  bool PlayToSpeakers();
  bool PlayToFile(const std::string& wavFile);
  // The default WAV file of "Play to File": the MIDI file's path + ".wav".
  std::string DefaultWavFile() const;
  // Stops the song and waits until it has ended; true when one was playing. [UI]
  bool PlayStop();
  TSongPlayback Playback() const { return FPlayback; }
  // Seconds from the song start that have been played (the start marker's seconds + played time).
  double PlayedSeconds() const;
  // Takes the song thread's reports from the editor's queue. [UI]
  void HandleReport(const TReport& report);
  // The position timer's tick: the meters decay and take the oldest posted level pair. [UI]
  void TimerTick();
  const TSongMeter& Meter(bool left) const { return left ? FMeterL : FMeterR; }
  // Called after the tab's state changed (rows, playback, levels); the page redraws.
  std::function<void()> OnChanged;

private:
  struct TOwnedBank;

  TSf2Riff* OpenSongBank(const std::string& fileName);
  TSf2Riff* CurrentWindowBank() const;
  std::vector<TSf2Riff*> WindowBanks() const;
  bool BankAlive(const TSf2Riff* bank) const;
  void ReadFileSettings();
  void SaveVolumes();
  std::string SettingsSection() const;
  void ReadSong(const std::string& fileName);
  void AssignEntry(TProgsRec& entry, TSf2Riff* bank) const;
  std::vector<TSongMenuItem> ProgramChangesMenu(const TrackInfoRec& track);
  std::vector<TSongMenuItem> BankMenu() const;
  std::vector<TSongMenuItem> PresetMenu(const TrackInfoRec& track) const;
  bool StartPlaying(bool toFile, const std::string& wavFile);
  void DonePlaying();
  void Changed();

  TEditorSession& FSession;
  std::unique_ptr<TMidiIO> FSong;
  std::string FLastMidiFile;
  std::string FDefaultPath;
  TSf2Riff* FDefaultBank = nullptr;
  std::vector<std::unique_ptr<TSf2Riff>> FOwnBanks;  // banks opened for the song player
  bool FInitDone = false;
  int32_t FStartMark = 0, FEndMark = 0;
  int FVolumeL = 100, FVolumeR = 100;
  std::vector<uint32_t> FTrackColors;
  std::vector<std::pair<TProgsRec*, std::string>> FOrphans;  // entries whose bank went, its file name

  // playback
  TSongPlayback FPlayback = spStopped;
  std::unique_ptr<TSongRenderer> FRenderer;
  std::unique_ptr<TWavFileOutput> FFile;
  std::unique_ptr<TWaveOut> FDevice;
  std::unique_ptr<TSongOutput> FDeviceOutput;
  std::string FWavFile;
  std::thread FThread;
  std::atomic<bool> FThreadOk{false};
  std::string FThreadError;
  std::vector<std::pair<float, float>> FLevels;  // posted, waiting for the meters
  TSongMeter FMeterL, FMeterR;
};

}  // namespace zelto
