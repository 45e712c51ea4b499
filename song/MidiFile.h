// Standard MIDI Files read into the song model: tracks with their events, programs and defaults, the
// tempo map, time signatures and the bar/beat arithmetic the song renderer and the song tab use.
#pragma once

#include "ByteSource.h"
#include "Sf2Records.h"
#include "UserInterface.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace zelto {

class TSf2Riff;

constexpr int MaxSongTracks = 255;       // tracks 1..255; slot 0 of the table is never used
constexpr int32_t MaxSongPPQN = 1024;    // a larger division is scaled down to this
constexpr int32_t DefaultMidiTempo = 500000;  // µs per quarter note (120 quarter notes a minute)
// Ticks beyond this are not read: note ends and beat arithmetic then stay inside int32.
constexpr int32_t MaxSongTick = 0x3FFFFFFF;
constexpr int MaxTimeMapEntries = 1 << 16;   // beats in the time map (six hours at 180 beats a minute)
constexpr int MaxMidiText = 10001;            // bytes kept of one text meta event

// Event kinds (`Ctrl`). Note-off is never stored by the reader; the renderer uses it for its own records.
constexpr uint8_t evNoteOff = 128;
constexpr uint8_t evNote = 144;
constexpr uint8_t evPolyPressure = 160;
constexpr uint8_t evController = 176;
constexpr uint8_t evProgram = 192;
constexpr uint8_t evChannelPressure = 208;
constexpr uint8_t evPitchBend = 224;
constexpr uint8_t evMeta = 255;

// Meta event types (`Note` of an evMeta event).
constexpr uint8_t metaSeqNumber = 0x00, metaText = 0x01, metaCopyright = 0x02, metaTrackName = 0x03,
                  metaInstrument = 0x04, metaLyric = 0x05, metaMarker = 0x06, metaCuePoint = 0x07,
                  metaProgramName = 0x08, metaDeviceName = 0x09, metaChannelPrefix = 0x20, metaPort = 0x21,
                  metaEndOfTrack = 0x2F, metaTempo = 0x51, metaSmpte = 0x54, metaTimeSignature = 0x58,
                  metaKeySignature = 0x59, metaSequencerSpecific = 0x7F;

// Result of the last ReadFile (`LastResult`).
constexpr int midiReadOk = 0;          // read in full
constexpr int midiCannotOpen = 1;      // missing or unreadable file (no message)
constexpr int midiNotMidi = 2;         // "Not a valid MIDI file"
constexpr int midiBadRiff = 3;         // RIFF, but not RMID/data/MThd
constexpr int midiBadHeader = 4;       // header length not 6, or the header is cut short (no message)
constexpr int midiTooManyTracks = 5;   // "Too many tracks (>255)!"
constexpr int midiBadFormat = 6;       // format 3 or above, or a division of 0: "Cannot read this kind of file!"
constexpr int midiReadDamaged = 7;     // header accepted, track data stopped early; what was read is kept

// One event of a song track, in the song fields of the synthesizer's note record. The renderer turns
// notes into `TrackDataRec` records when it starts them. [UI builds, SONG reads]
struct TSongEvent {
  int32_t When = 0;    // absolute tick
  uint8_t Ctrl = 0;    // kind: evNote ... evMeta
  uint8_t Note = 0;    // key, controller, program, pressure, bend LSB or meta type; 0..127 except meta types
  int8_t Chnl = -1;    // 0..15; -1 for meta events
  uint8_t Vel = 0;     // velocity 1..127, value, bank (program change) or bend MSB
  uint16_t Trck = 0;   // track number (set by the analysis)
  int32_t Pointr = 0;  // the 32-bit slot: bend value, Progs index, tempo (µs/quarter), text index ...
  int32_t NLength = 0; // note length in ticks, at least 1

  bool operator==(const TSongEvent&) const = default;
};

// A time signature in force.
struct TBarsBeats {
  int32_t When = 0;        // tick at which it starts
  int32_t BarNr = 1;       // bar that it starts (1-based)
  int32_t BeatNr = 1;      // running number of the beat that it starts (1-based)
  uint16_t BeatLen = 4;    // note value of its beat: 1, 2, 4, 8 ...
  uint8_t BeatsPerBar = 4; // numerator
  uint8_t Extra = 0;
};

// One program change of a track, with the preset chosen for it.
struct TProgsRec {
  int32_t When = 0;
  TSf2Riff* Sf2 = nullptr;    // the bank that provides the preset (nullptr without a song bank)
  uint8_t DefBank = 0;        // bank number (128 on channel index 9)
  uint8_t DefPreset = 0;      // program number
  RPresetData PPreset = nullptr;  // nullptr when none was found (or no lookup was given)
};

// One track of the song.
struct TrackInfoRec {
  std::string TrName;
  int32_t NumNotes = 0;
  int8_t MidiChnl = -1;          // 0..15, -1 for a track without channel messages
  uint16_t numProgs = 0;
  uint16_t currProg = 0;
  std::vector<TProgsRec> Progs;
  std::vector<TSongEvent> Data;  // in time order
  int32_t NotesPlayed = 0, MaxNotesPlaying0 = 0;  // playback statistics (the renderer's)
  std::vector<int32_t> MaxNotesPlaying;
  bool Selected = false;
  uint8_t DefBank = 0;
  uint8_t DefPreset = 0;
  uint8_t DefVol = 127;
  int8_t DefPan = 0;
  bool Play = false;
  bool HasProgChange = false;
};

// One beat of the time map.
struct TimeEventRec {
  int32_t Start = 0;    // tick of the beat
  float AbsTime = 0;    // seconds from the song start
  uint16_t Bar = 1;
  uint16_t Beat = 1;
  uint16_t Tick = 0;
};

// A tempo change of the tempo list the time map uses.
struct TTempoChange {
  int32_t When = 0;
  int32_t Tempo = DefaultMidiTempo;  // µs per quarter note; 0 is kept as the file gives it
};

// Finds the preset for a program change in a bank (the song renderer's lookup with its fallbacks).
using TPresetLookup = std::function<RPresetData(TSf2Riff& bank, int program, int bankNumber)>;

// A Standard MIDI File and the song read from it. All members are used on one thread at a time:
// the UI thread reads and analyses; the song thread only reads while a song plays.
class TMidiIO {
public:
  TMidiIO();

  // Reads the file into this song and analyses it. True once the header was accepted, also when the
  // track data stopped early (LastResult tells which). Messages go to the user, or with SkipWarnings
  // to the trace. Never throws. [UI]
  bool ReadFile(const std::string& FileName, bool SkipWarnings);
  // The same from any byte source (tests, fuzzing); FileName is only stored. [ANY]
  bool ReadFrom(TByteSource& source, const std::string& FileName, bool SkipWarnings);

  // Track < 1: analyses every track and completes the song; otherwise re-analyses that track. [UI]
  void AnalyzeTracks(int Track);

  // Text of TextMessages entry Pointr, "??" when out of range. [ANY]
  std::string GetMessage(int32_t Pointr) const;

  // Bar/beat arithmetic over the time signatures. [ANY]
  void GetBarBeatTick(int32_t When, int32_t& Bar, int32_t& Beat, int32_t& Tick) const;
  void GetBarBeat(int32_t When, int32_t& Bar, int32_t& Beat) const;
  int32_t GetWhenFromBarBeat(int32_t Bar, int32_t Beat) const;
  int32_t GetWhenFromBarBeat(double Bar, double Beat) const;
  int32_t GetBeatsPerBar(int32_t Bar) const;
  int32_t GetBeatSize(int32_t When) const;

  // (value + 8192) / 16384: 0 .. just below 1. [ANY]
  static float ScalePitchWheel(int32_t value);

  // Builds the time map when it is empty. [UI]
  void GetTimeArray();
  // Rebuilds the time map; the song length in seconds (0 when there is nothing to time). [UI]
  float GetSongLengthSec();
  // The tempo changes the time map follows (track 1's, or one entry of MidiTempo). [ANY]
  std::vector<TTempoChange> GetTempoList() const;
  // Seconds from the song start to a tick, by the tempo list. [ANY]
  double TickToSeconds(int32_t When) const;

  // The track table entry of track n (1..255). [ANY]
  TrackInfoRec& Track(int n) { return SongTracks[static_cast<size_t>(n)]; }
  const TrackInfoRec& Track(int n) const { return SongTracks[static_cast<size_t>(n)]; }

  std::string Filename;
  float SongLengthSec = 0;
  uint8_t midiType = 1;
  uint8_t origMidiType = 1;
  std::vector<std::string> TextMessages;
  int32_t numMiditracks = 0;
  int32_t MidiTempo = DefaultMidiTempo;
  int32_t lastNoteWhen = 0;
  int32_t lastNoteEnd = 0;
  int32_t FullStopWhen = 0;
  bool NewVersion = false;
  bool isReadOnly = false;
  bool Rearrange = false;
  int32_t PPQN = 96;
  int32_t PPQNorig = 96;
  uint16_t BarSize = 4;
  uint16_t BeatSize = 4;
  bool MultipleTimeSignatures = false;
  std::vector<TBarsBeats> TimeSignature;
  uint8_t hr = 0, mn = 0, se = 0, fr = 0, ff = 0;
  bool HasSmpte = false;
  uint8_t b2 = 0, b1 = 0;  // sequence number, big-endian: SeqNumber() = b2 * 256 + b1
  uint16_t SeqNumber() const { return static_cast<uint16_t>(b2 * 256 + b1); }

  // Tracks 1..255 (slot 0 unused); numMiditracks of them are in use.
  std::vector<TrackInfoRec> SongTracks;
  // One entry per beat; SongTimeMapLast is the last entry's index, -1 when empty.
  std::vector<TimeEventRec> SongTimeMap;
  int32_t SongTimeMapLast = -1;

  // Outcome of the last read: a midi... code, and every message it gave (warnings, information, errors).
  int LastResult = midiReadOk;
  std::vector<std::string> ReadMessages;

  // Where programs find their presets: with a bank (the main window's current bank, else the default
  // song bank) and a lookup, the analysis fills each TProgsRec's Sf2 and PPreset; otherwise they stay empty.
  TSf2Riff* SongBank = nullptr;
  TPresetLookup FindPreset;

private:
  struct TReader;
  friend struct TReader;
  void Message(TMessageKind kind, const std::string& text);
  void AnalyzeOne(int Track);
  void CompleteSong();
  void NumberTimeSignatures();
  int32_t BeatLength(int beatValue) const;
  bool FSkipWarnings = false;
};

// The song the program has loaded (nullptr when none). [UI]
extern std::unique_ptr<TMidiIO> SongFile;

}  // namespace zelto
