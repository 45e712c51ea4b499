// The voices of the sounding notes of one renderer: note and voice creation, key release,
// controller modulators and the block render pass. The live and the song renderer each own one.
#pragma once

#include "EngineLimits.h"
#include "Voice.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

namespace zelto {

// The two interpolations of the voice renderer.
enum TInterpolation : int { ipNormal = 0, ipBetter = 1 };

// Per-key polyphonic-pressure gain ramp.
struct TPolyPressure {
  float g = 1;     // current gain, 1 = no effect
  float step = 0;  // per-sample change
  int16_t count = 0;
};

// Per-channel state the voices read.
struct TChannelState {
  bool HoldPedal = false;
  uint16_t NrpnCutoff = 255;     // above 127: unset
  uint16_t NrpnResonance = 255;
  float PitchBendRange = 2.0f / 127;  // semitones / 127
  float PitchWheel = 0.5f;            // 0..1, 0.5 = centre (song renderer)
};

// The last value of each controller number and the channel it came on (one pair per number).
struct TLastController {
  uint8_t Channel = 255;  // 255 = none yet
  uint8_t Value = 0;
};

class TNoteEngine {
public:
  // Preallocates every note, voice and buffer for the output rate. [UI]
  explicit TNoteEngine(uint32_t outputRate = DefaultOutputRate);
  ~TNoteEngine();
  TNoteEngine(const TNoteEngine&) = delete;
  TNoteEngine& operator=(const TNoteEngine&) = delete;

  uint32_t OutputRate() const { return FRate; }

  // --- notes ---
  // A fresh note from the pool (key down, no voices); nullptr when every note is in use. [UI][MIDI]
  PTrackDataRec NewNote(int key, int velocity, int channel);
  // Returns a note that was not added, with its voices, to the pools. [UI][MIDI]
  void FreeNote(PTrackDataRec note) noexcept;
  // Builds the note's voices for what the selector names (a nil selector: the preset, all layers,
  // globals used) and returns their number; with create clear, counts the zone pairs that would
  // sound and builds nothing. 0 when nothing sounds or an error occurred. [UI][MIDI][SONG]
  int CreateWave(PTrackDataRec note, RPresetData preset, bool create, const RZoneSelector* selector);
  // Per-side gains from pan and attenuation, for every voice of the note or only the one given. [ANY]
  static void MakeVolumes(PTrackDataRec note, PWNoteWaveRec voice = nullptr) noexcept;
  // Puts the note among the sounding ones and evaluates its controller modulators from the last
  // controller values; false (the note stays the caller's) when the list is full. [UI][MIDI][SONG]
  bool AddNote(PTrackDataRec note);
  // Key release, honouring the channel's hold pedal when asked. [UI][MIDI][SONG]
  void TurnKeyOff(PTrackDataRec note, bool usePedal) noexcept;
  // Release, or with quick a cut: releases longer than 0.2 s are shortened. [UI][MIDI][SONG]
  void ShutKeyOff(PTrackDataRec note, bool quick) noexcept;
  // Applies the channel's filter NRPN cutoff or resonance to the note's voices. [MIDI]
  void CalcFilterFc1(PTrackDataRec note) noexcept;
  void CalcFilterFq1(PTrackDataRec note) noexcept;
  // Sets the channel's filter NRPN cutoff (or resonance) and applies it to every note of the
  // channel that has voices. [MIDI][SONG]
  void SetNrpnFilter(int ch, bool cutoff, int value) noexcept;

  int NoteCount() const { return FNoteCount; }
  PTrackDataRec Note(int index) const { return FNotes[static_cast<size_t>(index)]; }
  int VoiceCount() const;
  int FreeVoices() const { return FFreeVoiceCount; }

  // --- controllers ---
  // Records a controller value as the last one of its number. [MIDI]
  void SetLastController(int channel, int controller, int value) noexcept;
  const TLastController& LastController(int controller) const { return FLastCC[static_cast<size_t>(controller & 127)]; }
  // Evaluates the modulators driven by this controller on every voice of the channel; true when some
  // voice has one. [MIDI]
  bool ApplyCCToModulators(int channel, int controller, int value) noexcept;
  // Evaluates all of a voice's controller modulators from the last controller values. [MIDI][SONG]
  void UpdateCCModulators(int channel, WNoteWaveRec& voice) noexcept;
  // Moves the channel's pitch wheel (0..1, 0.5 = centre): the pitch of every voice of the channel
  // follows its pitch-wheel modulators on fine tune, scaled by the channel's bend range. [SONG]
  void ApplyPitchWheel(int channel, float position) noexcept;
  // Forgets every last controller value and resets the channels' state. [UI][MIDI]
  void ResetControllers() noexcept;

  TChannelState Channels[NumMidiChannels];
  TPolyPressure CAftertouch[NumMidiChannels][128];

  // --- rendering ---
  // Advances every voice of every note by n (1..MaxBlockLength) samples and adds them into the
  // channel buffers, from their first sample; ends voices and notes that finish. [RT]
  void RenderVoices(int n) noexcept;
  float* ChannelLeft(int channel) noexcept { return FMix.data() + static_cast<size_t>(channel) * 2 * MaxBlockLength; }
  float* ChannelRight(int channel) noexcept { return ChannelLeft(channel) + MaxBlockLength; }
  // Clears the first n samples of the channel buffers written since the last clear. [RT]
  void ClearChannels(int n) noexcept;
  // The channels a render pass has written into since the last clear, one bit each. [RT]
  uint16_t WrittenChannels() const noexcept { return FWrittenChannels; }

  // Whether CreateWave may read a sample that is not loaded from its bank. The live renderer clears
  // it for notes from MIDI input: that thread plays what the editor loaded and reports the rest.
  bool LoadMissingSamples = true;
  // Called (on the note's thread) for a zone skipped because its sample is not loaded; must not
  // allocate or block. [MIDI]
  using TSampleNotLoaded = void (*)(uint64_t sampleUid) noexcept;
  TSampleNotLoaded SampleNotLoaded = nullptr;

  std::atomic<bool> StopRequest{false};   // a render pass returns early when set
  bool FullControlOnly = false;  // every chunk takes the per-sample road (tests compare the shortcuts with it)
  std::atomic<int> Interpolation{ipNormal};
  float MinWEnv = LiveMinWEnv;

private:
  friend struct TVoiceBuilder;
  struct TRenderScratch;
  struct TRenderScratchDeleter {
    void operator()(TRenderScratch* s) const noexcept;
  };
  PWNoteWaveRec NewVoice() noexcept;
  void FreeVoice(PWNoteWaveRec v) noexcept;
  void ApplyCCModulators(const int* outputs, const bool* evaluated, WNoteWaveRec& voice, int channel) noexcept;
  void RenderGroup(int first, int count, int n) noexcept;

  uint32_t FRate;
  std::shared_ptr<const TFilterTables> FFilterTables;
  std::unique_ptr<WNoteWaveRec[]> FVoicePool;
  std::vector<PWNoteWaveRec> FFreeVoices;
  int FFreeVoiceCount = 0;
  std::unique_ptr<TrackDataRec[]> FNotePool;
  std::vector<PTrackDataRec> FFreeNotes;
  int FFreeNoteCount = 0;
  std::array<PTrackDataRec, MaxNotes> FNotes{};
  int FNoteCount = 0;
  uint16_t FWrittenChannels = 0xFFFF;  // all buffers are cleared at the first clear
  int FWrittenLength = MaxBlockLength;
  std::array<TLastController, 128> FLastCC{};
  std::vector<float> FMix;  // 16 channels x (left, right) x MaxBlockLength
  std::unique_ptr<TRenderScratch, TRenderScratchDeleter> FRender;  // working memory of the render pass
  TPCCModulatorArray FScratchMods;   // note-thread scratch for collecting modulators
  TPCCModulatorArray FScratchMods2;
  TPCCModulatorArray FScratchLayerNoteMods;  // the layer's velocity and key modulators
};

}  // namespace zelto
