/*
 * Keeps per-channel MIDI controller state and applies control changes to it. ApplyChannelControl
 * clamps the value to 0..127 and stores portamento, legato, release and parameter-selection values
 * in TChannelControls. Through data entry it sets the bend range and tuning. It returns an action
 * for the controllers the caller handles itself, such as volume, pan, expression, the NRPN filter,
 * the hold pedal and notes off. Data entry follows one of two rules: applied once and then
 * deselected, or kept selected so that later data bytes update it again. SetGainTarget and
 * SetPanTarget start stepwise ramps toward new controller values.
 */
#include "ChannelControls.h"

#include "NoteEngine.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace zelto {
namespace {

// Starts a ramp of about 0.001 per sample from value to newVal, or jumps; true when a ramp runs.
template <typename C>
bool StartRamp(C& c, float newVal, bool jump, float& value) noexcept
{
  if (!jump) {
    // With a step of 0.001, going from 0.5 to 0.49 gives m = 10, so Delta is 0.001 and the ramp
    // has 10 steps; a gap of one step or less, or a jump, sets the value at once.
    const long m = std::labs(std::lround((value - newVal) / 0.001f));
    if (m > 1) {
      c.Delta = (value - newVal) / static_cast<float>(m);
      // MaxIx is int16_t, so long ramps are capped at 32767 steps.
      c.MaxIx = static_cast<int16_t>(std::min<long>(m, 32767));
      c.Ix = 1;
      c.NewVal = true;
      return true;
    }
  }
  value = newVal;
  c.NewVal = false;
  return false;
}

bool NrpnFilterSelected(const TChannelControls& c, size_t ch) noexcept
{
  return c.NRPN99[ch] == 127 && (c.NRPN98[ch] == 21 || c.NRPN98[ch] == 22);
}

// Sets registered parameter rpn from the data bytes (msb, and lsb when it is not negative).
void SetRegisteredParameter(TChannelControls& c, TChannelState& channel, size_t ch, int rpn, int msb, int lsb) noexcept
{
  if (rpn == 0) {
    if (msb <= 24)
      channel.PitchBendRange = static_cast<float>(msb) / 127.0f;
  } else if (rpn == 1) {
    const int t = msb * 128 + (lsb >= 0 ? lsb : 0);
    // t is centred at 8192: msb 64 with lsb 0 gives 0, t = 0 gives -100, and t = 16383 gives just
    // under 100.
    c.FineTuning[ch] = static_cast<float>(t * 100 - 819200) / 8192.0f;
  } else if (rpn == 2) {
    // Values 40..88 give -24..+24; values outside this range leave the tuning unchanged.
    if (msb >= 40 && msb <= 88)
      c.CoarseTuning[ch] = static_cast<int8_t>(msb - 64);
  }
}

void DataEntryOnce(TChannelControls& c, TChannelState& channel, size_t ch, int v) noexcept
{
  if (c.NRPN99[ch] == 0 || c.NRPN98[ch] == 0) {
    const int lsb = c.RPNFine[ch], msb = c.RPNCoarse[ch];
    // A fine byte of 127 means unset, so the coarse byte alone is the number; after the reset
    // below both bytes are 127, rpn becomes 127 and matches nothing until a new selection is made.
    const int rpn = lsb < 127 ? msb * 128 + lsb : msb;
    // The live keyboard's bend range goes up to 24 semitones; a larger value keeps it.
    SetRegisteredParameter(c, channel, ch, rpn, rpn == 0 ? std::min(v, 24) : v, c.DataLsb[ch]);
    c.RPNFine[ch] = c.RPNCoarse[ch] = 127;
  } else {
    c.NRPN99[ch] = c.NRPN98[ch] = 0;  // no non-registered parameter is implemented
  }
  c.DataLsb[ch] = -1;
}

void DataEntryKept(TChannelControls& c, TChannelState& channel, size_t ch) noexcept
{
  // Nothing is applied until both select bytes are set and a data MSB has arrived.
  if (c.RPNCoarse[ch] == 127 || c.RPNFine[ch] == 127 || c.DataMsb[ch] < 0)
    return;
  SetRegisteredParameter(c, channel, ch, c.RPNCoarse[ch] * 128 + c.RPNFine[ch], c.DataMsb[ch], c.DataLsb[ch]);
}

}  // namespace

void SetGainTarget(TController& c, uint8_t raw, float value, bool jump) noexcept
{
  // A repeated raw value does not restart a ramp that is already running.
  if (!jump && raw == c.Target)
    return;
  c.Target = raw;
  StartRamp(c, value, jump, c.Val);
}

void SetPanTarget(TPanController& p, int pan, bool jump) noexcept
{
  pan = std::clamp(pan, 0, 127);
  if (!jump && pan == p.Target)
    return;
  p.Target = static_cast<uint8_t>(pan);
  p.Pan = static_cast<uint8_t>(pan);
  float v = p.Val;
  // Pan 0 maps to -0.5, 64 to 0 and 127 to about 0.49; when no ramp starts, v already holds the
  // new value and Set applies it.
  if (StartRamp(p, static_cast<float>(pan - 64) / 128.0f, jump, v))
    return;
  p.Set(v);
}

float PortaTimeOf(int v) noexcept
{
  if (v <= 0)
    return 0;
  const double x = std::min(v, 127);
  return static_cast<float>(((((4.31112e-10 * x - 9.972381e-8) * x + 8.322291e-6) * x - 0.0002770453) * x + 0.003362591) * x);
}

TChannelControls::TChannelControls()
{
  for (int ch = 0; ch < NumMidiChannels; ++ch)
    Reset(ch);
}

void TChannelControls::Reset(int ch) noexcept
{
  // The mask keeps any channel number within the range of the 16-entry arrays.
  const auto c = static_cast<size_t>(ch & 15);
  ReleaseTime[c] = 1;
  Legato[c] = false;
  RPNCoarse[c] = RPNFine[c] = 127;
  NRPN99[c] = NRPN98[c] = 0;
  DataMsb[c] = DataLsb[c] = -1;
  CoarseTuning[c] = 0;
  FineTuning[c] = 0;
  Portamento[c] = false;
  PortaTime[c] = 0;
  PortaCtrl[c] = 0;
}

TControlAction ApplyChannelControl(TChannelControls& c, TChannelState& channel, int chnl, int cc, int v,
                                   TDataEntryRule rule) noexcept
{
  const auto ch = static_cast<size_t>(chnl & 15);
  v = std::clamp(v, 0, 127);
  const bool keep = rule == TDataEntryRule::KeepSelected;
  switch (cc) {
    case 5:
      c.PortaTime[ch] = PortaTimeOf(v);
      return TControlAction::Done;
    case 6:
      if (keep) {
        c.DataMsb[ch] = static_cast<int16_t>(v);
        DataEntryKept(c, channel, ch);
      } else {
        DataEntryOnce(c, channel, ch, v);
      }
      return TControlAction::Done;
    case 7: return TControlAction::Volume;
    case 8:
    case 10: return TControlAction::Pan;
    case 11: return TControlAction::Expression;
    case 38:
      if (NrpnFilterSelected(c, ch)) {
        // The value is the filter's, never a pending fine value.
        c.DataLsb[ch] = -1;
        return c.NRPN98[ch] == 21 ? TControlAction::FilterCutoff : TControlAction::FilterResonance;
      }
      c.DataLsb[ch] = static_cast<int16_t>(v);
      if (keep)
        DataEntryKept(c, channel, ch);
      return TControlAction::Done;
    case 64:
      channel.HoldPedal = v > 63;
      return TControlAction::HoldPedal;
    case 65: c.Portamento[ch] = v > 64; return TControlAction::Done;
    case 68: c.Legato[ch] = v > 63; return TControlAction::Done;
    // A value of 0 gives the default 1; otherwise 127 gives 2 and 64 gives about 1.01.
    case 72: c.ReleaseTime[ch] = v == 0 ? 1.0f : 2.0f * static_cast<float>(v) / 127.0f; return TControlAction::Done;
    case 84: c.PortaCtrl[ch] = static_cast<uint8_t>(v); return TControlAction::Done;
    case 98:
    case 99:
      (cc == 98 ? c.NRPN98 : c.NRPN99)[ch] = static_cast<uint8_t>(v);
      if (keep)
        c.RPNCoarse[ch] = c.RPNFine[ch] = 127;  // a kept selection: the last parameter chosen is the one
      return TControlAction::Done;
    case 100:
    case 101:
      (cc == 100 ? c.RPNFine : c.RPNCoarse)[ch] = static_cast<uint8_t>(v);
      // In kept mode, choosing a registered parameter clears the non-registered selection, the
      // mirror of the case above.
      if (keep)
        c.NRPN99[ch] = c.NRPN98[ch] = 0;
      return TControlAction::Done;
    case 120:
    case 123: return TControlAction::NotesOff;
    case 121: return TControlAction::ResetControllers;
    default: return TControlAction::Done;
  }
}

}  // namespace zelto
