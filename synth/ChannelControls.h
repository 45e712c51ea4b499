// The per-channel controller state that live playback and song playback share: the smoothed gains
// and pan, and the controller bytes (portamento, release time, tunings, RPN and NRPN selection).
// Where the two players differ, the difference is a rule the caller chooses.
#pragma once

#include "EngineLimits.h"

#include <array>
#include <cstdint>

namespace zelto {

struct TChannelState;

// One channel's smoothed gain: a ramp of about 0.001 per sample towards the last target.
struct TController {
  float Val = 1;         // current value
  float Delta = 0;       // subtracted per sample while ramping
  uint8_t Target = 127;  // the raw value last set
  bool NewVal = false;   // a ramp is running
  int16_t MaxIx = 0, Ix = 0;

  void Advance() noexcept
  {
    Val -= Delta;
    if (Val < 0) {
      Val = 0;
      NewVal = false;
    } else if (Ix >= MaxIx) {
      NewVal = false;
    } else {
      ++Ix;
    }
  }
};

// A channel's smoothed pan.
struct TPanController {
  float Val = 0;  // (pan - 64) / 128
  float Delta = 0;
  float Left = 0.5f, Right = 0.5f;
  uint8_t Pan = 64, Target = 64;
  bool NewVal = false;
  int16_t MaxIx = 0, Ix = 0;

  void Set(float v) noexcept
  {
    Val = v;
    Left = 0.5f - Val;
    Right = 1 - Left;
  }
  void Advance() noexcept
  {
    Set(Val - Delta);
    if (Ix >= MaxIx)
      NewVal = false;
    else
      ++Ix;  // the ramp counts its steps, so it ends
  }
};

// Sets a gain's target: a jump when asked (immediate, or no note of the channel sounds), else a
// ramp of about 0.001 per sample unless the raw value is unchanged or the distance too short.
void SetGainTarget(TController& c, uint8_t raw, float value, bool jump) noexcept;
// The same for the pan position 0..127.
void SetPanTarget(TPanController& p, int pan, bool jump) noexcept;

// How a data entry (controllers 6 and 38) uses the selected registered parameter.
enum class TDataEntryRule : uint8_t {
  // Live playing: controller 6 sets the parameter once and deselects it; controller 38 only
  // leaves its value pending for the next controller 6. With the LSB 127 the MSB alone numbers it.
  UseOnce,
  // Songs: the parameter stays selected, so every controller 6 sets it again, and controller 38
  // stores the fine value and sets the parameter again with the stored coarse one. Both selection
  // bytes must have been sent.
  KeepSelected,
};

// What a controller leaves to its player (each player has its own gains, voices and notes).
enum class TControlAction : uint8_t {
  Done,             // handled here, or a controller without an effect
  Volume,           // 7
  Pan,              // 8, 10
  Expression,       // 11
  HoldPedal,        // 64: the channel's pedal is set; on release its held notes end
  FilterCutoff,     // 38 under NRPN 127/21: the value sets the channel's filter cutoff
  FilterResonance,  // 38 under NRPN 127/22: the same for the resonance
  NotesOff,         // 120, 123
  ResetControllers  // 121
};

// The controller bytes of the 16 channels.
struct TChannelControls {
  std::array<uint8_t, NumMidiChannels> PortaNotes{};  // key the next note glides from, 0 = none
  std::array<bool, NumMidiChannels> Portamento{};
  std::array<float, NumMidiChannels> PortaTime{};     // seconds per semitone
  std::array<uint8_t, NumMidiChannels> PortaCtrl{};   // one-shot glide source key (controller 84)
  std::array<float, NumMidiChannels> ReleaseTime{};   // release length factor, 1 = none
  std::array<bool, NumMidiChannels> Legato{};         // stored only
  std::array<int8_t, NumMidiChannels> CoarseTuning{}; // semitones (RPN 2)
  std::array<float, NumMidiChannels> FineTuning{};    // cents (RPN 1)
  std::array<uint8_t, NumMidiChannels> NRPN99{}, NRPN98{}, RPNCoarse{}, RPNFine{};
  std::array<int16_t, NumMidiChannels> DataMsb{}, DataLsb{};  // -1: none stored

  TChannelControls();
  // The controller bytes at their reset values (the glide source key is left to the caller).
  void Reset(int ch) noexcept;
};

// Applies controller cc with value v (0..127) to channel ch's bytes and, for the bend range and
// the pedal, to the voices' channel state; returns what the player still has to do. [ANY]
TControlAction ApplyChannelControl(TChannelControls& controls, TChannelState& channel, int ch, int cc, int v,
                                   TDataEntryRule rule) noexcept;

// Portamento time in seconds per semitone for controller 5's value. [ANY]
float PortaTimeOf(int value) noexcept;

}  // namespace zelto
