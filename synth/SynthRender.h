// The live synthesizer: one renderer that owns the sounding notes, renders them block by block with
// the channel controllers, the channel mix, the reverb and the master gain, and hands 16-bit stereo
// blocks to the chosen audio output. Notes and controllers arrive from any thread: the keyboards,
// MIDI input and editor controls.
//
// At most one renderer exists at a time. LiveStart makes it, LiveStop ends it, and TLiveRef is how
// any thread reaches it safely: while a TLiveRef holds the renderer, LiveStop waits before freeing
// it; a TLiveRef taken after LiveStop began is empty.
//
//   if (TLiveRef live; live)             // from the keyboard, MIDI input or an editor control
//     live->KeyOff(60);
//
// Every public member of TRender may be called from any thread at any time while the renderer
// exists, including while it stops (calls then do nothing). None of them blocks on the audio device.
// The audio side never allocates after start, never waits for a note thread longer than one note
// start, and does no file I/O; samples are read from the bank before the render lock is taken.
#pragma once

#include "EngineLimits.h"
#include "NoteEngine.h"
#include "Voice.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace zelto {

class TSf2Riff;
class TAudioOutput;

// The audio outputs, as the setup dialog offers them.
enum TOutputKind : int {
  okDefault = 0,  // "System Default": ALSA's default PCM, blocks written into a ring
  okBridge = 1,   // "PulseAudio": the endpoint_bridge library, polled by the render thread
  okJack = 2,     // "JACK": the server's process callback renders the blocks
};
// "System Default", "PulseAudio", "JACK".
const char* OutputKindName(TOutputKind kind);

// User-visible texts of the live renderer; each is followed by a line with the output's name and
// the reason.
inline constexpr const char* MsgCantOpenOutput = "Can't open audio output!";
inline constexpr const char* MsgOutputFailed = "Audio output failed!";

// What the renderer takes from the settings at start.
struct TLiveSettings {
  TOutputKind Output = okDefault;
  int BlockLength = 1536;       // "Samples / buffer"
  int Latency = 4;              // blocks queued on the default output ("Num buffers")
  int OutputVolume = 0;         // "Main output volume", dB -12..12
  int BridgeVolume = 0;         // extra gain through the bridge, dB -12..12
  std::string BridgeDevice;     // endpoint name; empty or unknown: the first endpoint
  std::string DefaultDevice;    // ALSA PCM for the default output; empty: "default"
  bool ReverbOn = true;
  int ReverbProgram = -1;       // the reverb runs for a program above 0
  TInterpolation Interpolation = ipNormal;
  bool UseFilterNRPN = false;   // NRPN 127/21 and 127/22 set filter cutoff and resonance
  std::string BridgeFolder;     // where endpoint_bridge.so is looked for; empty: the program's folder
  // Replaces the chosen output (tests drive the renderer through an output of their own).
  std::function<std::unique_ptr<TAudioOutput>()> OutputFactory;
};
// Reads them from the settings store. [UI]
TLiveSettings ReadLiveSettings();

class TAudioOutput;
// Opens the output the settings choose (the default output when the bridge or JACK cannot open;
// kind then says okDefault). rate and blockLength: wished in, the device's out. nullptr with the
// reason when none opens. [UI]
std::unique_ptr<TAudioOutput> OpenChosenOutput(const TLiveSettings& settings, TOutputKind& kind, uint32_t& rate,
                                               int& blockLength, std::string& error);

// "Samples / buffer" items and the latency label: position x 10 x length / 441 ms (integer). [ANY]
constexpr int BlockLengthChoices[4] = {1024, 1536, 2048, 4096};
int LatencyMs(int position, int blockLength);
// The latency slider's position that keeps the latency in ms when "Samples / buffer" changes,
// at least 2. 1536 -> 1024 at position 4 gives 6. [ANY]
int LatencyPositionFor(int position, int oldBlockLength, int newBlockLength);

// Hooks into the program around the renderer (all optional, all called on the thread that starts
// or stops the renderer, never on the audio side).
struct TLiveHooks {
  std::function<void()> Started;   // after start: open the MIDI input port, disable output setup
  std::function<void()> Stopped;   // after clean-up: close the port unless it stays open, enable setup
  // The keyboard's chord ("Play keyboard using this chord:"): the steps 0..24 above the played key
  // for PlayOneNote; an empty answer plays the key alone.
  std::function<std::vector<int>()> ChordSteps;
};
void SetLiveHooks(TLiveHooks hooks);

// Render timing of the audio side, for the latency figures: every block's time is counted in a
// histogram of 10-microsecond steps (the last bucket holds everything above).
struct TRenderTiming {
  static constexpr int Buckets = 1000;
  std::atomic<uint32_t> Count[Buckets] = {};
  std::atomic<uint32_t> WorstMicroseconds{0};
  std::atomic<uint32_t> Blocks{0};
  std::atomic<uint32_t> LastFrames{0};  // frames of the latest block the output asked for
};


class TRender {
public:
  // Use LiveStart: the renderer starts its thread and opens the output from there.
  TRender(bool playOpenDlg, const TLiveSettings& settings, TSf2Riff* bank);
  ~TRender();
  TRender(const TRender&) = delete;
  TRender& operator=(const TRender&) = delete;

  // --- notes ---
  // Starts a note on what the selector names (a preset with all or one layer, or an instrument with
  // all or one split), plus the keyboard's chord. Velocity is limited to 0..127. False when nothing
  // sounds. [UI]
  bool PlayOneNote(const RZoneSelector& sound, int aNote, int velo, int track = 0, int midiChnl = 0);
  // A MIDI note-on: one note on the channel, without chord; velocity 0 releases the key instead.
  // Sounding notes of the same exclusive class (any channel) are released. [MIDI]
  bool NoteOn(int channel, int key, int velocity, const RZoneSelector& sound);
  // A MIDI note-off: releases every note of that key and channel and the chord notes of each,
  // honouring the hold pedal. [MIDI]
  void NoteOff(int channel, int key);
  // Releases the key on channel 0 as a MIDI note-off; keys from 128 up are ignored. [UI]
  void KeyOff(int note);
  // Releases every note (-1) or the notes of one channel, honouring the hold pedal. [ANY]
  void AllChnlNotesOff(int achnl);

  // --- controllers ---
  // A controller message: channel, controller number, value 0..127. [MIDI][UI]
  void ApplyController(int aChnl, int controller, int value);
  // The channel's pitch wheel, 0..16383 with 8192 the centre. [MIDI]
  void PitchWheel(int chnl, int value);
  // Resets the controllers of one channel or (-1) of all. [ANY]
  void AllControllersOff(int chnl);
  // Moves the channel's pan by newPan at once. [UI]
  void ChangePan(int midiChnl, int newPan);

  // One short MIDI message as MIDI input delivers it (status, data 1, data 2): note on and off,
  // controllers and pitch wheel; note-ons play what sound names. Other messages are ignored. [MIDI]
  void MidiShortMessage(uint8_t status, uint8_t data1, uint8_t data2, const RZoneSelector& sound);

  // Runs change while no note can start, so that it may load or drop samples' points that note
  // starts read; with onlyWhenSilent it runs only when no note sounds either (nothing renders from
  // the points then) and false is answered otherwise. [UI]
  bool ChangeSamples(const std::function<void()>& change, bool onlyWhenSilent);

  // --- queries ---
  bool IsNotePlaying(int key);
  void GetNotesPlaying(bool playing[128]);
  bool NoNotesPlaying();
  int SoundingVoices();

  // --- state ---
  // The output is open and blocks flow. False once the output failed: a renderer whose device or
  // server was lost or stopped answering (no block for about a second) stops and closes its output
  // by itself and shows the failure once ("Audio output failed!", the output and the reason); the
  // next LiveStart replaces it.
  bool Running() const { return FRunning.load(); }
  TOutputKind Output() const { return FOutput; }           // the output actually in use
  uint32_t OutputRate() const { return FOutputRate; }
  int BlockLength() const { return FBlockLength; }         // frames per block on the output
  float MasterGain() const { return FMasterGain; }
  TSf2Riff* UsetSf2() const { return FUsetSf2; }
  bool PlayOpenDlg() const { return FPlayOpenDlg; }
  // Why the output could not start or stopped by itself; empty while all is well.
  std::string FailureText() const;
  TRenderTiming& Timing() { return FTiming; }

private:
  friend bool LiveStart(bool, TSf2Riff*, const TLiveSettings*);
  friend bool LiveStopLocked();
  struct TImpl;

  bool Begin();    // opens the output and starts the thread; false when nothing can play
  void Finish();   // asks the thread to stop, waits for it and cleans up
  bool StartNote(int channel, int key, int velocity, const RZoneSelector& sound, bool withChord, int track,
                 bool mayLoad);
  void ReleaseKey(int channel, int key);
  void ApplyControllerLocked(int chnl, int controller, int value);
  void ControllersOffLocked(int chnl);
  void NotesOffLocked(int chnl);
  void ThreadBody();
  void WatchBody();
  void Fail(const std::string& text);
  void ShowFailure();

  const bool FPlayOpenDlg;
  TLiveSettings FSettings;
  TSf2Riff* FUsetSf2;
  std::unique_ptr<TImpl> F;
  std::atomic<bool> FRunning{false};
  std::atomic<bool> FStopping{false};
  TOutputKind FOutput = okDefault;
  uint32_t FOutputRate = DefaultOutputRate;
  int FBlockLength = 1536;
  float FMasterGain = 1;
  TRenderTiming FTiming;
};

// Starts the live renderer when none runs (settings: ReadLiveSettings unless given; bank: the
// bank notes are played from, nullptr when they come from the open-bank dialog's preview). A
// renderer whose output failed while playing is stopped and replaced. True when a renderer is
// running afterwards. A renderer whose output could not start is not kept: its failure is told to
// the user (once for the same output settings, see ResetLiveFailureNotice) and false is answered. [UI]
bool LiveStart(bool playOpenDlg = false, TSf2Riff* bank = nullptr, const TLiveSettings* settings = nullptr);
// Stops and frees the live renderer: releases all notes, stops the thread, waits for the output to
// close (at most about 5 s) and for every TLiveRef to let go. True when one was running. [UI]
bool LiveStop();
// Whether a live renderer exists. [ANY]
bool LiveRunning();
// Runs change on samples' cached points safely against the live renderer (see
// TRender::ChangeSamples); without a renderer it simply runs. [UI]
bool LiveSampleChange(const std::function<void()>& change, bool onlyWhenSilent);
// Told about every zone a MIDI note could not play because its sample was not loaded (on the MIDI
// thread; the hook must not allocate or block). nullptr: nobody is told. [UI]
void SetLiveSampleNotLoadedHook(void (*hook)(uint64_t sampleUid) noexcept);
// A start that fails tells the user once ("Can't open audio output!" with the reason); further
// failures with the same output settings are only traced, until this is called (the settings
// changed) or a start succeeds. [UI]
void ResetLiveFailureNotice();
// Releases every note and waits (100 ms steps, up to 5.1 s) until none sounds. [UI]
void LiveNotesOffAndWait();

// Safe access to the live renderer from any thread; empty when none runs. Hold it only for a call
// or a few: LiveStop waits for it. Taking and dropping it never allocates or blocks.
class TLiveRef {
public:
  TLiveRef();
  ~TLiveRef();
  TLiveRef(const TLiveRef&) = delete;
  TLiveRef& operator=(const TLiveRef&) = delete;
  explicit operator bool() const { return FRender != nullptr; }
  TRender* operator->() const { return FRender; }
  TRender* get() const { return FRender; }

private:
  TRender* FRender;
};

}  // namespace zelto
