// Controller modulators of running voices: evaluation from controller values and application of
// their outputs to the voice.
#include "GenCatalogue.h"
#include "NoteEngine.h"
#include "VoiceParams.h"

#include <algorithm>
#include <cmath>

namespace zelto {
namespace {


// The controller number is masked to 0..127 before the bitset lookup. Controllers marked in
// NonModulatingControllers are ignored by ApplyCCToModulators and never scale a modulator's
// amount.
bool Reserved(int controller)
{
  return NonModulatingControllers.test(static_cast<size_t>(controller & 127));
}

}  // namespace

// One record is kept per controller number, not per channel. A later message on another channel
// overwrites it, and modulators then see the controller as unset through their channel check. The
// value is clamped to 0..127.
void TNoteEngine::SetLastController(int channel, int controller, int value) noexcept
{
  TLastController& last = FLastCC[static_cast<size_t>(controller & 127)];
  last.Channel = static_cast<uint8_t>(channel & 15);
  last.Value = static_cast<uint8_t>(std::clamp(value, 0, 127));
}

// Clears controller history, per-channel state and polyphonic pressure together, so no modulator
// reads values from before the reset.
void TNoteEngine::ResetControllers() noexcept
{
  for (TLastController& last : FLastCC)
    last = TLastController{};
  for (TChannelState& c : Channels)
    c = TChannelState{};
  for (auto& channel : CAftertouch)
    for (TPolyPressure& p : channel)
      p = TPolyPressure{};
}

namespace {

// Output of one controller modulator whose primary source has the value x1 on channel ch: the
// amount, scaled by the amount source when that has a value, times the primary curve.
int ModulatorOutput(const TCCModulator& m, float x1, int ch, const std::array<TLastController, 128>& last,
                    const TChannelState& channel) noexcept
{
  int amount = m.Amount;
  // When Source2 names a controller that is not reserved, the amount is scaled by that
  // controller's curve. When Source2 equals Source1, x1 drives both curves. Otherwise the last
  // recorded value is used only if it came on this channel; if not, the raw amount stands.
  if (m.Source2 > msMidiController && !Reserved(m.Source2 - msMidiController)) {
    if (m.Source2 == m.Source1) {
      amount = GetModulatorValue(m.Curve2, m.Amount, x1);
    } else {
      const TLastController& l = last[static_cast<size_t>(m.Source2 - msMidiController)];
      if (l.Channel == ch)
        amount = GetModulatorValue(m.Curve2, m.Amount, l.Value / 127.0f);
    }
  } else if (m.Source2 == msPitchWheelSensitivity) {
    // The channel's pitch bend range, clamped to 0..1, is the input of the amount curve.
    amount = GetModulatorValue(m.Curve2, m.Amount, std::clamp(channel.PitchBendRange, 0.0f, 1.0f));
  }
  return GetModulatorValue(m.Curve1, amount, x1);
}

}  // namespace

namespace {

// The pitch factor of a voice's pitch-wheel modulators on fine tune at wheel position w.
double PitchWheelFactor(const WNoteWaveRec& v, float w, int ch, const std::array<TLastController, 128>& last,
                        const TChannelState& channel) noexcept
{
  // Adds the cents from every modulator whose primary source is the pitch wheel and whose
  // destination is fine tune.
  int cents = 0;
  for (const TCCModulator* m : v.CCModulatorArr)
    if (m->Source1 == msPitchWheel && m->GenOp == genFineTune)
      cents += ModulatorOutput(*m, w, ch, last, channel);
  // Cents become a frequency ratio of 2^(cents/1200); for example 200 cents gives about 1.1225,
  // and 0 gives exactly 1.
  return cents == 0 ? 1.0 : std::exp2(cents / 1200.0);
}

}  // namespace

// The stored position is clamped to 0..1, with 0.5 as the centre. Each voice of each note on the
// channel recomputes its wheel factor, and the combined shift is rebuilt as base × fine tune ×
// wheel, so the three factors stay separate.
void TNoteEngine::ApplyPitchWheel(int channel, float position) noexcept
{
  channel &= 15;
  Channels[channel].PitchWheel = std::clamp(position, 0.0f, 1.0f);
  for (int i = 0; i < FNoteCount; ++i) {
    PTrackDataRec note = FNotes[static_cast<size_t>(i)];
    if (!note || (note->Chnl & 15) != channel)
      continue;
    for (PWNoteWaveRec v : note->WTRz) {
      v->WPitchWheelFactor = PitchWheelFactor(*v, Channels[channel].PitchWheel, channel, FLastCC, Channels[channel]);
      v->WShiftFactorPW = v->WShiftFactor0 * v->WFineTuneFactor * v->WPitchWheelFactor;
    }
  }
}

// AddNote calls this for a new voice, so its controller modulators start from the controllers'
// last positions. Modulators with a pan destination or a non-controller primary source are
// skipped, as are controllers last set on another channel.
void TNoteEngine::UpdateCCModulators(int channel, WNoteWaveRec& voice) noexcept
{
  channel &= 15;
  int outputs[MaxVoiceModulators] = {};
  bool evaluated[MaxVoiceModulators] = {};
  for (int j = 0; j < voice.CCModulatorArr.Count; ++j) {
    const TCCModulator& m = *voice.CCModulatorArr.Items[static_cast<size_t>(j)];
    if (m.GenOp == genPan || m.Source1 < msMidiController)
      continue;
    const TLastController& last = FLastCC[static_cast<size_t>(m.Source1 - msMidiController)];
    if (last.Channel != channel)
      continue;
    outputs[j] = ModulatorOutput(m, last.Value / 127.0f, channel, FLastCC, Channels[channel]);
    evaluated[j] = true;
  }
  // Only the modulators marked in evaluated count, so the skipped ones leave their destinations at
  // base value.
  ApplyCCModulators(outputs, evaluated, voice, channel);
  // A wheel away from its centre bends new voices too.
  if (Channels[channel].PitchWheel != 0.5f) {
    voice.WPitchWheelFactor = PitchWheelFactor(voice, Channels[channel].PitchWheel, channel, FLastCC, Channels[channel]);
    voice.WShiftFactorPW = voice.WShiftFactor0 * voice.WFineTuneFactor * voice.WPitchWheelFactor;
  }
}

// Called when a controller moves; returns whether any voice on the channel has a modulator driven
// by it. The value is scaled to 0..1, so 64 gives about 0.504. Reserved controllers return false
// at once.
bool TNoteEngine::ApplyCCToModulators(int channel, int controller, int value) noexcept
{
  channel &= 15;
  if (Reserved(controller))
    return false;
  const int source = msMidiController + (controller & 127);
  const float x1 = std::clamp(value, 0, 127) / 127.0f;
  bool found = false;
  for (int i = 0; i < FNoteCount; ++i) {
    PTrackDataRec note = FNotes[static_cast<size_t>(i)];
    if (!note || (note->Chnl & 15) != channel)
      continue;
    for (PWNoteWaveRec v : note->WTRz) {
      // Per-voice arrays start at zero, so only this controller's modulators feed
      // ApplyCCModulators for this voice.
      int outputs[MaxVoiceModulators] = {};
      bool evaluated[MaxVoiceModulators] = {};
      bool any = false;
      for (int j = 0; j < v->CCModulatorArr.Count; ++j) {
        const TCCModulator& m = *v->CCModulatorArr.Items[static_cast<size_t>(j)];
        if (m.Source1 != source)
          continue;
        outputs[j] = ModulatorOutput(m, x1, channel, FLastCC, Channels[channel]);
        evaluated[j] = any = true;
      }
      if (any) {
        found = true;
        ApplyCCModulators(outputs, evaluated, *v, channel);
      }
    }
  }
  return found;
}

// Every evaluation starts again from the voice's base values: depth destinations become base plus
// the outputs given; destinations handled by setters change only for a non-zero sum; fine tune
// follows the controllers' current outputs.
void TNoteEngine::ApplyCCModulators(const int* outputs, const bool* evaluated, WNoteWaveRec& v, int) noexcept
{
  // Sums are indexed by generator; destinations out of range are skipped below, so the array is
  // never indexed past its end.
  int sums[NumGenerators] = {};
  bool fineTuneDriven = false;
  int fineTune = 0;
  for (int j = 0; j < v.CCModulatorArr.Count; ++j) {
    if (!evaluated[j])
      continue;
    const int gen = v.CCModulatorArr.Items[static_cast<size_t>(j)]->GenOp;
    if (gen >= NumGenerators)
      continue;
    // Fine tune is marked as driven even when its sum is zero, so a controller returning to
    // neutral restores a factor of exactly 1.
    if (gen == genFineTune) {
      fineTuneDriven = true;
      fineTune += outputs[j];
    } else if (outputs[j] != 0) {
      sums[gen] += outputs[j];
    }
  }
  // The setters start from the stored base values WFilterFc0 and WlpFilterQ0, so repeated
  // controller moves do not accumulate.
  if (sums[genInitialFilterFc])
    SetFilterFc(v, sums[genInitialFilterFc], v.WFilterFc0);
  if (sums[genInitialFilterQ])
    SetFilterQ(v, sums[genInitialFilterQ], v.WlpFilterQ0);
  if (fineTuneDriven) {
    // For example, a sum of -100 cents gives 2^(-1/12), about 0.944.
    v.WFineTuneFactor = fineTune == 0 ? 1.0 : std::exp2(fineTune / 1200.0);
    v.WShiftFactorPW = v.WShiftFactor0 * v.WFineTuneFactor * v.WPitchWheelFactor;
  }
  ApplyModulationSums(v, sums, false);
  if (sums[genInitialAttenuation]) {
    // The sum is taken as centibels against the base attenuation: 200 gives 0.1 of the base. Only
    // this voice's volumes are rebuilt.
    v.WAttenuation = v.WAttenuation0 * static_cast<float>(std::pow(10.0, -sums[genInitialAttenuation] / 200.0));
    MakeVolumes(nullptr, &v);
  }
}

}  // namespace zelto
