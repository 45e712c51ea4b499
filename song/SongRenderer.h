// The song renderer: plays a loaded song through the banks on worker threads that share its channels,
// into 16-bit stereo blocks for the speakers or a WAV file.
#pragma once

#include "ChannelControls.h"
#include "MVerb.h"
#include "MidiFile.h"
#include "NoteEngine.h"
#include "WavWriter.h"

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace zelto {

class TSf2Riff;

// Play-list kinds of the renderer's own events.
constexpr uint8_t evBeat = 245;
constexpr uint8_t evSongEnd = 246;

constexpr int SongBlockFrames = 4410;   // frames per output block
constexpr int MaxSongWorkers = 4;
constexpr double SongTailSeconds = 2;   // played after the last note has ended
constexpr double MaxSongSeconds = 6 * 3600;  // longer songs are refused
constexpr int MaxBeatEvents = 1 << 20;

// User-visible texts of the song renderer.
inline constexpr const char* MsgNoNotes = "There doesn't seem to be any notes to play!";
inline constexpr const char* MsgStopped = "Stopped";
inline constexpr const char* MsgSongDeviceBusy = "Audio device already allocated. Cannot play to speakers.";

// The message for an output device that would not open (a wave-out result code). [ANY]
std::string SongDeviceOpenMessage(int result);
// The message for an output device that failed while finishing. [ANY]
std::string SongDeviceCloseMessage(int result);
// The information shown when a song has been written to a file. [ANY]
std::string SongFileCreatedMessage(const std::string& path);

// The preset for a program and bank number, looked up in one bank and then in the default song bank:
// the exact preset; for bank 128 the nearest drum kit; for banks 1..127 bank 0; finally preset 0 of
// bank 0 of the default bank (or its first preset). nullptr when neither bank has any preset. [UI]
RPresetData Find_Preset(TSf2Riff* bank, int program, int bankNumber, TSf2Riff* defaultSongBank);

// The voice-kill level for the number of voices sounding after the last block. [ANY]
float SongMinWEnv(int voices);

// Where finished blocks go. Write blocks until the block is taken; false ends the song with an error. [SONG]
class TSongOutput {
public:
  virtual ~TSongOutput() = default;
  virtual bool Write(const int16_t* interleaved, int frames) = 0;
};

// A 16-bit stereo WAV file written as the song renders: the header first, the sizes patched when it
// is finished. The file is written beside the target and renamed over it when complete.
class TWavFileOutput : public TSongOutput {
public:
  explicit TWavFileOutput(uint32_t rate = DefaultOutputRate) : FFile(rate) {}
  // Creates the file and writes the header; false (with the reason) when it cannot. [UI]
  bool Open(const std::string& fileName, std::string& error);
  bool Write(const int16_t* interleaved, int frames) override;
  // Writes the sizes and renames the file into place; false (file removed) on any error. [UI]
  bool Finish(std::string& error);
  // Removes the unfinished file. [UI]
  void Abandon() noexcept { FFile.Abandon(); }
  uint32_t DataSize() const { return FFile.DataSize(); }

private:
  TWavFileWriter FFile;
  std::string FName;
};

struct TSongRenderOptions {
  std::vector<TSf2Riff*> Banks;  // the first is the default song bank
  int Workers = 0;               // 0: the processor cores, at most MaxSongWorkers
  int32_t StartMark = 0;         // ticks; 0 = from the start
  int32_t EndMark = 0;           // ticks; 0 = to the end
  int ReverbProgram = -1;        // 0..4, -1 for none
  float MainVolumeDb = 0;        // output volume -12..12 dB
  TInterpolation Interpolation = ipNormal;
  uint32_t OutputRate = DefaultOutputRate;
  bool UseFilterNRPN = false;    // NRPN 127/21 and 127/22 set the filter cutoff and resonance
  // Test seam: called by every worker thread before it renders a chunk (worker number 1..n-1).
  std::function<void(int)> WorkerHook;
  // Called on a rendering thread when a track's program change plays (track, its Progs index), and
  // every second output block with the block's peak magnitudes before limiting (left, right). They
  // must neither block nor allocate.
  std::function<void(int track, int entry)> OnProgram;
  std::function<void(float left, float right)> OnLevels;
};

class TSongRenderer {
public:
  // Keeps the song and options; nothing is prepared yet. [UI]
  TSongRenderer(const TMidiIO& song, TSongRenderOptions options);
  ~TSongRenderer();
  TSongRenderer(const TSongRenderer&) = delete;
  TSongRenderer& operator=(const TSongRenderer&) = delete;

  // Builds the play list, chooses the presets, loads every sample the song needs and starts the
  // workers. False with the message when there is nothing to play or the song cannot be played. [UI]
  bool Prepare(std::string& error);
  // Plays the song into the output, block by block, until its end, the end marker, a stop request
  // or an error (false, with the reason). [SONG]
  bool Play(TSongOutput& output, std::string& error);
  // Asks a running Play to end at the next event. [ANY]
  void Stop() noexcept;
  // Whether a track plays, taken from the song when prepared. A track that stops playing while the
  // song plays has its notes cut at the next block and starts none. [ANY]
  void SetTrackPlays(int track, bool plays) noexcept;
  bool TrackPlays(int track) const noexcept
  {
    return track >= 0 && track <= MaxSongTracks && FTrackPlays[static_cast<size_t>(track)].load(std::memory_order_relaxed);
  }

  const std::vector<TSongEvent>& PlayList() const { return FPlayList; }
  int WorkerCount() const { return FWorkerCount; }
  // Sample position (from the song start) of a play-list event, as Play schedules it. [STOPPED]
  int64_t EventSample(size_t index) const { return FEventSample[index]; }
  // Frames the whole song is expected to last (progress); frames delivered so far. [ANY]
  int64_t ExpectedFrames() const { return FExpectedFrames; }
  int64_t FramesDone() const { return FFramesDone.load(std::memory_order_relaxed); }
  int PeakVoices() const { return FMaxVoices; }
  double PlayedSeconds() const { return FPlayedSeconds.load(std::memory_order_relaxed); }
  bool EndReached() const { return FEndReached.load(); }
  bool StoppedAtMark() const { return FStoppedAtMark; }
  int32_t LastNoteOffTime() const { return FLastNoteOffTime; }

  // Output gains of the two sides, 1 by default. [ANY]
  std::atomic<float> SongGainL{1}, SongGainR{1};

  // Channel state (of the first worker that plays the channel), for tests and the song tab. [STOPPED]
  const TController& Volume(int ch) const { return ChannelsOf(ch).Volume[ch & 15]; }
  const TController& Expression(int ch) const { return ChannelsOf(ch).Expression[ch & 15]; }
  const TController& ChannelPressure(int ch) const { return ChannelsOf(ch).ChnlPress[ch & 15]; }
  const TPanController& Pan(int ch) const { return ChannelsOf(ch).Pan[ch & 15]; }
  float ReleaseTime(int ch) const { return ChannelsOf(ch).ReleaseTime[ch & 15]; }
  float PortaTime(int ch) const { return ChannelsOf(ch).PortaTime[ch & 15]; }
  int8_t CoarseTuning(int ch) const { return ChannelsOf(ch).CoarseTuning[ch & 15]; }
  float FineTuning(int ch) const { return ChannelsOf(ch).FineTuning[ch & 15]; }
  RPresetData ChannelPreset(int ch) const { return ChannelsOf(ch).Presets[ch & 15]; }
  TNoteEngine& Engine(int worker) { return *FEngines[static_cast<size_t>(worker)]; }

private:
  struct TNoteRef {
    int Engine = -1;
    PTrackDataRec Note = nullptr;
  };

  // Where a worker stands in the play list.
  enum TWorkerPhase {
    phEvents,    // taking the next events
    phEventDue,  // rendering up to the sample of event Next, which then plays
    phMark,      // rendering up to the end marker
    phComplete,  // rendering the rest of the block whatever is asked (song over, or a tail block)
    phFinished   // nothing more to play
  };

  // What the events have set on the 16 channels.
  struct TSongChannels : TChannelControls {
    std::array<RPresetData, NumMidiChannels> Presets{};
    std::array<TController, NumMidiChannels> ChnlPress{}, Expression{}, Volume{};
    std::array<TPanController, NumMidiChannels> Pan{};
    TPolyPressure Aftertouch[NumMidiChannels][128];
  };

  // One worker's share of the song: the channels whose events it plays and the keys whose notes it
  // renders, with its own play-list cursor and its own copy of the channels' state, so that no two
  // threads touch the same state. A channel too busy for one worker has its keys shared out among
  // several, which all play its channel events. Worker 0 is the song thread.
  struct TWorker {
    int Index = 0;
    uint16_t Channels = 0;  // one bit per channel whose events it plays
    TSongChannels Ch;
    TNoteEngine* Engine = nullptr;
    std::vector<float> Block;  // its channels' mix of the current block: left then right
    int Fill = 0;
    std::vector<std::pair<PWNoteWaveRec, double>> Glide;  // scratch of SaveGlides
    size_t Next = 0;
    int64_t Position = 0;  // sample position rendered to, from the song start
    int64_t Pending = 0;   // samples to render before the phase goes on
    TWorkerPhase Phase = phEvents;
    double SamplesPerTick = 0;
    bool Started = false;
    bool StoppedAtMark = false;
    int FillAtMark = 0;
    uint32_t TracksSeen = 0;  // the FTracksChanged count whose track changes it has carried out
  };

  void BuildPlayList();
  void AssignChannels();
  RPresetData StartFindPreset(size_t track, size_t entry);
  const TSongChannels& ChannelsOf(int ch) const { return FWorkers[FOwner[static_cast<size_t>(ch & 15)]].Ch; }
  static bool Plays(const TWorker& w, int ch) noexcept { return (w.Channels >> (ch & 15)) & 1; }
  bool PlaysKey(const TWorker& w, int ch, int key) const noexcept
  {
    return FKeyOwner[static_cast<size_t>(ch & 15)][static_cast<size_t>(key & 127)] == w.Index;
  }
  static bool IsKeyEvent(const TSongEvent& e) noexcept
  {
    return e.Ctrl == evNoteOff || e.Ctrl == evNote || e.Ctrl == evPolyPressure;
  }
  void ResetChannel(TWorker& w, int ch, bool atStart) noexcept;
  void SetController(TWorker& w, TController& c, int ch, float value, uint8_t raw, bool immediate) noexcept;
  void SetPan(TWorker& w, int ch, int pan, bool immediate) noexcept;
  bool ChannelSounds(TWorker& w, int ch) noexcept;
  void PlayEvent(TWorker& w, size_t index, bool skipping);
  // False for events that change no voice and no mix of the worker, which need not wait for their sample.
  bool NeedsPosition(const TWorker& w, const TSongEvent& e) const noexcept;
  void NoteOn(TWorker& w, size_t index, const TSongEvent& e);
  // Whether the note would have voices, without making them.
  bool NoteSounds(TWorker& w, const TSongEvent& e);
  int CreateVoices(TNoteEngine& engine, PTrackDataRec note, RPresetData preset, bool create);
  void NoteOff(TWorker& w, const TSongEvent& e);
  void AddNewNote(TWorker& w, TNoteEngine& engine, PTrackDataRec note, int ch);
  void Controller(TWorker& w, int ch, int cc, int value);
  void ChangeAftertouch(TWorker& w, int ch, int key, int value) noexcept;
  void UpdateAfterTouch(TWorker& w, int n) noexcept;
  void ApplyPitchWheel(TWorker& w, int ch, float position) noexcept;
  // Around a change that computes pitch factors again: a gliding voice keeps its place in the glide.
  size_t SaveGlides(TWorker& w, int ch) noexcept;
  void RestoreGlides(TWorker& w, size_t count) noexcept;
  // Releases the channel's held notes, or (heldOnly false) its held and sounding keys, without the pedal.
  void ReleaseChannel(TWorker& w, int ch, bool heldOnly) noexcept;

  // The worker's events and renders up to the end of the current block, or until it has finished. [SONG]
  void PlayBlock(TWorker& w);
  // Cuts the notes of tracks that stopped playing.
  void CutSilencedTracks(TWorker& w) noexcept;
  void TakeEvents(TWorker& w);
  // Plays event Next (tempo, end of the song, or a channel event); false at the end of the song.
  bool PlayNextEvent(TWorker& w, bool skipping);
  // Releases the worker's channels and has it complete the block it is in.
  void Finish(TWorker& w) noexcept;
  void RenderChunk(TWorker& w, int n);
  void MixChunk(TWorker& w, int n) noexcept;
  // Sums the workers' blocks into the output block and counts the voices left.
  void GatherBlock() noexcept;
  bool OutputBlock(TSongOutput& output, std::string& error);
  bool AnySounding() const noexcept;
  // Lets workers 1..n-1 play their next block; WaitForWorkers waits until they all have.
  void StartWorkers();
  bool WaitForWorkers(std::string& error);
  void WorkerLoop(int worker);
  void StopWorkers() noexcept;

  const TMidiIO& FSong;
  TSongRenderOptions FOptions;
  TSf2Riff* FDefaultBank = nullptr;
  int FWorkerCount = 1;
  uint32_t FRate;
  std::vector<std::unique_ptr<TNoteEngine>> FEngines;
  std::vector<TWorker> FWorkers;
  std::array<uint8_t, NumMidiChannels> FOwner{};  // the first worker that plays each channel
  std::array<std::array<uint8_t, 128>, NumMidiChannels> FKeyOwner{};  // the worker of each key
  double FKeyLoad[NumMidiChannels][128] = {};  // expected voice-samples of each key
  uint8_t FKeyClass[NumMidiChannels][128] = {};  // exclusive class of each key, 0 = none
  TMVerb FReverb;

  std::vector<TSongEvent> FPlayList;
  std::vector<int64_t> FEventSample;
  std::vector<TNoteRef> FNoteRefs;  // per play-list index of a note: where it sounds
  std::vector<std::vector<RPresetData>> FProgPresets;  // per track and Progs entry
  int32_t FLastNoteOffTime = 0;
  int64_t FExpectedFrames = 0;
  bool FPrepared = false;

  std::vector<float> FOut;  // the block being output: left then right, SongBlockFrames each
  std::vector<int16_t> FFrames;
  int FVoicesCounted = 0;
  int FMaxVoices = 0;
  int FBlocksOut = 0;
  float FMainVolume = 1;
  bool FStoppedAtMark = false;
  std::atomic<bool> FStopRequest{false};
  std::array<std::atomic<bool>, MaxSongTracks + 1> FTrackPlays{};
  std::atomic<uint32_t> FTracksChanged{0};
  std::atomic<bool> FEndReached{false};
  std::atomic<int64_t> FFramesDone{0};
  std::atomic<double> FPlayedSeconds{0};

  // Workers 1..n-1 run on their own threads and meet the song thread once per block: there the
  // blocks are summed and the voices counted, and the song thread outputs the block while the
  // workers go on with the next one.
  std::vector<std::thread> FThreads;
  std::mutex FCreateMutex;  // the workers build their notes' voices one at a time
  std::mutex FBlockMutex;
  std::condition_variable FBlockStart, FBlockDone;
  uint64_t FGeneration = 0;  // raised for every block the workers are to play
  int FBusyWorkers = 0;      // workers still playing the current block
  bool FQuit = false;
  bool FWorkerFailed = false;
  std::string FWorkerError;
};

}  // namespace zelto
