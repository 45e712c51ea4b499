// Conversions of generator amounts into a voice's fields: the setters that modulators use on a
// running voice, the modulator curves, and the target-value report for the modulator page.
#pragma once

#include "Voice.h"

#include <string>

namespace zelto {

// Seconds of a time in timecents (0 is exactly 1 s). [ANY]
double TimecentsToSeconds(int tc) noexcept;

// An attack of f samples after the delay: attacks longer than 50 ms run through the attack curve up
// to its flat top in exactly that time, shorter ones are linear. For both envelopes. [ANY]
template <class TEnv>
void SetAttackShape(TEnv& e, double f, double rate) noexcept
{
  e.Attack = e.Delay + static_cast<uint32_t>(f + 0.5);
  if (f > 0.05 * rate) {
    e.AttackStep = SynthTables().AttackTopIndex / f;
    e.AttackStepS = 0;
  } else {
    e.AttackStep = -1;
    e.AttackStepS = static_cast<float>(1 / f);
  }
}
// Hertz of an absolute pitch in cents. [ANY]
double AbsCentsToHz(int cents) noexcept;

// The family of setters: each clamps offset + base to the generator's limits, recomputes the voice's
// field from that amount, reports the physical value and returns the clamped amount.
// [MIDI][UI][SONG] (never during a render pass of the same voice)
int SetdelayVolEnv(WNoteWaveRec& v, int offset, int base) noexcept;
int SetAttackVolEnv(WNoteWaveRec& v, int offset, int base) noexcept;
int SetHoldVolEnv(WNoteWaveRec& v, int offset, int base) noexcept;
int SetDecayVolEnv(WNoteWaveRec& v, int offset, int base) noexcept;
int SetSustainVolEnv(WNoteWaveRec& v, int offset, int base) noexcept;
int SetReleaseVolEnv(WNoteWaveRec& v, int offset, int base) noexcept;
int SetdelayModEnv(WNoteWaveRec& v, int offset, int base) noexcept;
int SetAttackModEnv(WNoteWaveRec& v, int offset, int base) noexcept;
int SetHoldModEnv(WNoteWaveRec& v, int offset, int base) noexcept;
int SetDecayModEnv(WNoteWaveRec& v, int offset, int base) noexcept;
int SetSustainModEnv(WNoteWaveRec& v, int offset, int base) noexcept;
int SetReleaseModEnv(WNoteWaveRec& v, int offset, int base) noexcept;
int SetModLFOfactor(WNoteWaveRec& v, int offset, int base) noexcept;
int SetVibLFOfactor(WNoteWaveRec& v, int offset, int base) noexcept;
int SetdelayModLFO(WNoteWaveRec& v, int offset, int base) noexcept;
int SetdelayVibLFO(WNoteWaveRec& v, int offset, int base) noexcept;
int SetFilterFc(WNoteWaveRec& v, int offset, int base) noexcept;
int SetFilterQ(WNoteWaveRec& v, int offset, int base) noexcept;

// Applies modulation sums (indexed by generator number, without the base amounts) in a fixed order:
// the depths 5, 10, 13, the LFO setters 21..24, the depths 6, 11, 7, the modulation-envelope setters
// 25..30, the volume-envelope setters 33..38. A depth becomes its base plus the sum, within its
// limits; a setter runs from its base for a non-zero sum. With keepAsBase (note start) the results
// also become the voice's new base amounts. [MIDI][UI][SONG]
void ApplyModulationSums(WNoteWaveRec& v, const int* sums, bool keepAsBase) noexcept;

// Where the setters report the physical value of a generator they set, as text ("0.2500 sec",
// "440.000000 Hz", ...). The modulator page installs its target-value display here; nullptr: nobody.
using TTargetValueSink = void (*)(int generator, const char* text);
void SetTargetValueSink(TTargetValueSink sink) noexcept;  // [UI]

// The text a setter reports for a generator and its physical value. [ANY]
std::string TargetValueText(int generator, double value);

// A modulator curve (code 0..15, any other code: y = x) at x in 0..1. [ANY]
float ModulatorCurveValue(int curve, float x) noexcept;
// round(amount x curve(x)); 0 when the amount is 0. [ANY]
int GetModulatorValue(int curve, int amount, float x) noexcept;

}  // namespace zelto
