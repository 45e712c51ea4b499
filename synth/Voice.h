// The records of a sounding note and its voices, as the renderers, the modulators and the voice
// renderer share them.
#pragma once

#include "EngineLimits.h"
#include "Sf2Records.h"
#include "SynthTables.h"

#include <array>
#include <cstdint>

namespace zelto {

// State of a note's key. KEY_DOWN, KEY_HOLD and KEY_SHORT keep the voices in attack, decay and
// sustain; KEY_UP and KEY_CUT put them in release.
enum TKeyStates : uint8_t { KEY_UP = 0, KEY_DOWN = 1, KEY_HOLD = 2, KEY_CUT = 3, KEY_SHORT = 4 };

inline bool KeyReleased(TKeyStates s)
{
  return s == KEY_UP || s == KEY_CUT;
}

// Volume envelope. Points in time are output samples since note start and include the phases before
// them. The attack, decay and release tables are walked with a fractional position, so every phase
// lasts its computed number of samples exactly.
struct TEnvelope {
  uint32_t Delay = 0;    // end of delay
  uint32_t Attack = 0;   // end of attack
  uint32_t Hold = 0;     // end of hold
  uint32_t Release = 0;  // release length in samples; counted down during release
  float Envelope = 0;    // current level 0..1
  float Sustain = 1;     // sustain level; set to 1 once the decay has reached it
  double TablePos = 0;   // position in the attack or decay table
  float AttackStepS = 0;    // per-sample increment of a linear attack
  float ReleaseStepS = 0;   // per-sample decrement of a linear release (0: the release uses the table)
  double AttackStep = -1;   // attack-table entries per sample; -1 for a linear attack
  double DecayStep = 0;     // decay-table entries per sample during decay
  double ReleaseStep = -1;  // decay-table entries per sample in release; -1 for a linear release
  int16_t iDelay = 0, iAttack = 0, iSustain = 0, iHold = 0, iDecay = 0, iRelease = 0;
};

// Modulation envelope: linear decay and release, attack like the volume envelope.
struct TModEnvelope {
  uint32_t Delay = 0, Attack = 0, Hold = 0, Release = 0;
  float Envelope = 0;
  float Sustain = 1;
  float AttackStepS = 0;
  double AttackStep = -1;
  double TablePos = 0;
  float DecayDec = 0;    // per-sample decrement during decay
  float ReleaseDec = 0;  // per-sample decrement during release
  int16_t iDelay = 0, iAttack = 0, iSustain = 0, iHold = 0, iDecay = 0, iRelease = 0;
};

// The voice's resonant low-pass filter.
struct LP_FILTER {
  float gain = 1, r = 0, c = 0;
  float history_0 = 0, history_1 = 0;
  float history_01 = 0, history_11 = 0;  // the last two inputs, for the zeros at the Nyquist frequency
  bool defined = false;                  // the filter is active
};

// A voice's controller-driven modulators: pointers to records of the zones or of the default table.
struct TVoiceModList {
  std::array<const TCCModulator*, MaxVoiceModulators> Items{};
  int Count = 0;
  const TCCModulator* const* begin() const { return Items.data(); }
  const TCCModulator* const* end() const { return Items.data() + Count; }
  bool Add(const TCCModulator* m)
  {
    if (Count >= MaxVoiceModulators)
      return false;
    Items[static_cast<size_t>(Count++)] = m;
    return true;
  }
};

// One voice: one sample of one zone pair, with everything converted at note start.
struct WNoteWaveRec {
  const int16_t* Wave = nullptr;  // the sample's points (not owned)
  uint32_t WaveLength = 0;        // points in Wave; no read goes beyond
  int64_t Wf = 0;                 // play position in 1/32768 points
  int32_t WSLoop = 0, WELoop = 0;  // first and last point of the loop
  uint32_t WSize = 0;              // points that may be played when not looping
  float WscaleTuning = 1;          // 100 / scaleTuning
  float WfSampleRate = 1;          // output rate / sample rate
  uint32_t WOutputRate = DefaultOutputRate;
  TEnvelope WVolEnv;
  TModEnvelope WModEnv;
  uint32_t WdelayVibLFO = 0, WdelayModLFO = 0;      // LFO delays in samples
  uint32_t WVibLFOfactor = 0, WModLFOfactor = 0;    // LFO phase increments, 16.16 table steps per sample
  uint32_t WVibLFOTick = 0, WModLFOTick = 0;        // LFO phases, 16.16
  float WAttenuation0 = 1;  // note-start gain
  float WAttenuation = 1;   // current gain
  float WLpan = 0.5f, WRpan = 0.5f;
  float WVolumeL = 0, WVolumeR = 0;  // per-side gains used by the renderer
  float WVolumeL1 = 0, WVolumeR1 = 0;
  float WCorrection = 1;         // 2^(correction / 1200)
  float WVolumeModLFOValue = 1;  // current gain from the modulation LFO
  double WShiftFactorOld = 1000000;  // last pitch factor turned into WcShiftFactor
  double WShiftFactor0 = 1;          // note-start pitch factor (source points per output sample)
  double WShiftFactorPW = 1;         // current base pitch factor
  double WFineTuneFactor = 1;        // pitch factor from controller modulators aimed at fine tune
  double WPitchWheelFactor = 1;      // pitch factor from the pitch wheel
  float WPortamentoShift = 0;        // per-sample change of WShiftFactorPW during a glide
  uint32_t WPortamentoCount0 = 0;    // glide samples left
  uint32_t WcShiftFactor = 32768;    // round(32768 x current pitch factor): added to Wf every sample
  float WModLFO = 0, WVibLFO = 0;    // current LFO values -1..1
  const TFilterTables* WFilterTables = nullptr;  // the renderer's coefficient tables
  const float* WFilter_c = nullptr;  // the two coefficient rows for the voice's resonance
  const float* WFilter_r = nullptr;
  LP_FILTER WlpFilter;
  TVoiceModList CCModulatorArr;
  int16_t WVibLFOToPitch = 0, WModEnvToPitch = 0, WModEnvToFilterFc = 0, WModLFOToPitch = 0,
          WModLFOToFilterFc = 0, WModLFOToVolume = 0;
  int16_t WiModLFOToPitch = 0, WiModLFOToFilterFc = 0, WiModLFOToVolume = 0, WidelayModLFO = 0, WidelayVibLFO = 0,
          WiVibLFOToPitch = 0, WiModEnvToFilterFc = 0, WiModEnvToPitch = 0, WiModLFOfactor = 0, WiVibLFOfactor = 0;
  uint16_t WlpFilterQ = 0;    // current resonance in cB
  uint16_t WlpFilterQ0 = 0;   // base resonance
  uint16_t WFilterFcNew = 0;  // cutoff last applied by the renderer
  uint16_t WFilterFc = FilterFcMax;   // base cutoff
  uint16_t WFilterFc0 = FilterFcMax;  // note-start cutoff
  uint16_t WVolEnvIx = 0, WModEnvIx = 0;
  int16_t WKeyShift = 0;     // coarse tune in semitones
  float WiCorrection = 0;    // sample correction + fine tune, cents
  uint8_t WLoopType = 0;     // 0 no loop, 1 continuous loop, 3 loop until release (2 as 0)
  int16_t WOriginKey = 60;
};
using PWNoteWaveRec = WNoteWaveRec*;

// The voices of one note; empty slots never remain after a render pass.
struct TNoteVoices {
  std::array<PWNoteWaveRec, MaxVoicesPerNote> Items{};
  int Count = 0;
  PWNoteWaveRec* begin() { return Items.data(); }
  PWNoteWaveRec* end() { return Items.data() + Count; }
};

struct TrackDataRec;
using PTrackDataRec = TrackDataRec*;

// One note.
struct TrackDataRec {
  int32_t When = 0;   // start time in song ticks
  uint8_t Ctrl = 144;
  uint8_t Note = 0;   // key 0..127
  int8_t Chnl = 0;    // MIDI channel 0..15
  uint8_t Vel = 0;    // velocity; a zone's velocity generator overwrites it
  uint16_t Trck = 0;
  int32_t NLength = 0;
  TNoteVoices WTRz;           // the note's voices
  uint32_t WCount = 0;        // samples rendered since the note started, for all its voices
  TKeyStates WKeyState = KEY_DOWN;
  int8_t PortaNote = 0;       // above 0 when the note glides from an earlier note
  uint8_t WExclusiveClass = 0;
  PTrackDataRec ChordRoot = nullptr;
  int32_t Pointr = 0;         // the song renderer's slot (event pointer, tempo or note-off event)
};

// What a note is to play: a preset (all or one of its layers) or an instrument (all or one split).
struct RZoneSelector {
  RPresetData Preset = nullptr;
  RInstData Inst = nullptr;
  int32_t Layer = -1;  // one preset layer when at least 1
  int32_t Split = -1;  // one instrument split when at least 1
  bool UseGlobal = true;  // whether the global layer or split contributes when one is chosen
};

}  // namespace zelto
