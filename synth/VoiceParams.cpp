// Generator amounts to voice fields: the setters used by modulators, the modulator curves and the
// target-value report.
#include "VoiceParams.h"

#include "GenCatalogue.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>

namespace zelto {
namespace {

// The callback that receives each setter's formatted result; null means no reports. Report loads
// it with acquire and SetTargetValueSink stores it with release, so the sink can be swapped from
// another thread while setters run.
std::atomic<TTargetValueSink> TargetSink{nullptr};

// Limits an amount to the generator's Min..Max from GenTable; gen must be a valid index into
// GenTable.
int Clamped(int gen, int amount) noexcept
{
  const TGenInfo& g = GenTable[static_cast<size_t>(gen)];
  return std::clamp(amount, static_cast<int>(g.Min), static_cast<int>(g.Max));
}

// Picks the text by generator: sustain levels with two decimals, cutoff and LFO frequencies in Hz,
// resonance as a whole number, and every other generator as seconds. snprintf cuts the text to
// size.
void FormatTargetValue(int gen, double value, char* text, size_t size) noexcept
{
  switch (gen) {
    case genSustainModEnv:
    case genSustainVolEnv:
      std::snprintf(text, size, "%.2f", value);
      break;
    case genInitialFilterFc:
    case genFreqModLFO:
    case genFreqVibLFO:
      std::snprintf(text, size, "%f Hz", value);
      break;
    case genInitialFilterQ:
      std::snprintf(text, size, "%d", static_cast<int>(value));
      break;
    default:
      std::snprintf(text, size, "%.4f sec", value);
      break;
  }
}

void Report(int gen, double value) noexcept
{
  // With no sink installed the value is neither formatted nor sent.
  const TTargetValueSink sink = TargetSink.load(std::memory_order_acquire);
  if (!sink)
    return;
  char text[64];
  FormatTargetValue(gen, value, text, sizeof text);
  sink(gen, text);
}

double Rate(const WNoteWaveRec& v) noexcept
{
  return static_cast<double>(v.WOutputRate);
}

// Rounds to the nearest sample; for example 0.5 s at 44100 gives 22050.
uint32_t Samples(double seconds, double rate) noexcept
{
  return static_cast<uint32_t>(std::lround(seconds * rate));
}

// The first decay-table index whose level is not above the given one: where a release or a changed
// decay continues from.
double DecayIndexOf(float level) noexcept
{
  // Linear scan from the top of the curve. It stops at DecayCurveSize - 1, so it never reads past
  // the end. A level of 1 or more gives 0, and a level of 0 gives the first silent entry.
  const auto& curve = SynthTables().DecayCurve;
  int i = 0;
  while (i < DecayCurveSize - 1 && curve[static_cast<size_t>(i)] > level)
    ++i;
  return i;
}

uint32_t LfoFactor(int cents, double rate) noexcept
{
  const double hz = cents == 0 ? 8.176 : AbsCentsToHz(cents);
  // Phase increment in 16.16 table steps per sample: hz x LfoSineSize / rate, scaled by 65536. For
  // example, 8.176 Hz at 44100 gives 0.3708 steps, which is 24300.
  return static_cast<uint32_t>(std::lround(hz * 65536.0 * LfoSineSize / rate));
}

}  // namespace

double TimecentsToSeconds(int tc) noexcept
{
  // Timecents are 1200 per octave of time, so -1200 gives 0.5 s. An amount of 0 gives exactly 1 s.
  return tc == 0 ? 1.0 : std::exp2(tc / 1200.0);
}

double AbsCentsToHz(int cents) noexcept
{
  // Absolute cents count from 8.176 Hz; 6900 cents gives 8.176 x 2^5.75, about 440 Hz.
  return 8.176 * std::exp2(cents / 1200.0);
}

void SetTargetValueSink(TTargetValueSink sink) noexcept
{
  // Pass null to stop reports. The release store pairs with the acquire load in Report.
  TargetSink.store(sink, std::memory_order_release);
}

std::string TargetValueText(int generator, double value)
{
  // Gives the same text a sink would receive, without needing a sink installed.
  char text[64];
  FormatTargetValue(generator, value, text, sizeof text);
  return text;
}

// --- the delay, attack and hold of both envelopes ---

namespace {

// A new delay; the later phases keep their lengths, so attack and hold move with it (a longer delay
// never swallows the attack).
template <class TEnv>
uint32_t SetDelay(TEnv& e, int tc, double rate) noexcept
{
  const double s = TimecentsToSeconds(tc);
  // Delays under 1 ms become none.
  const uint32_t delay = s < 0.001 ? 0 : Samples(s, rate);
  // Attack and Hold shift by the same signed change, and the max calls keep Delay <= Attack <=
  // Hold. For example, Delay 100, Attack 300, Hold 500 with a new delay of 50 gives a change of
  // -50, so Attack becomes 250 and Hold 450.
  const int64_t change = static_cast<int64_t>(delay) - e.Delay;
  e.Delay = delay;
  e.Attack = static_cast<uint32_t>(std::max<int64_t>(delay, e.Attack + change));
  e.Hold = static_cast<uint32_t>(std::max<int64_t>(e.Attack, e.Hold + change));
  return delay;
}

// A new attack length of at least 1 ms; returns its length in seconds.
template <class TEnv>
double SetAttack(TEnv& e, int tc, double rate) noexcept
{
  // At or below -12000 timecents the attack is the 1 ms floor, counted in samples.
  double f = 0.001 * rate;
  if (tc > -12000)
    f = std::max(rate * TimecentsToSeconds(tc), 0.001 * rate);
  SetAttackShape(e, f, rate);
  return f / rate;
}

// A new hold; holds under 1 ms are none. Returns the hold in seconds.
template <class TEnv>
double SetHold(TEnv& e, int tc, double rate) noexcept
{
  double s = 0;
  if (tc > -12000) {
    s = TimecentsToSeconds(tc);
    if (s < 0.001)
      s = 0;
  }
  // Hold is counted from the end of the attack, so it must be set again whenever Attack moves.
  e.Hold = e.Attack + Samples(s, rate);
  return s;
}

}  // namespace

// --- volume envelope ---

int SetdelayVolEnv(WNoteWaveRec& v, int offset, int base) noexcept
{
  // The clamped amount is returned so that ApplyModulationSums can keep it as the new base. The
  // reported seconds come from the rounded sample count.
  const int tc = Clamped(genDelayVolEnv, offset + base);
  Report(genDelayVolEnv, SetDelay(v.WVolEnv, tc, Rate(v)) / Rate(v));
  return tc;
}

int SetAttackVolEnv(WNoteWaveRec& v, int offset, int base) noexcept
{
  const int tc = Clamped(genAttackVolEnv, offset + base);
  const double seconds = SetAttack(v.WVolEnv, tc, Rate(v));
  // Re-applies the stored hold amount with no offset, so Hold follows the new end of the attack.
  SetHoldVolEnv(v, 0, v.WVolEnv.iHold);
  Report(genAttackVolEnv, seconds);
  return tc;
}

int SetHoldVolEnv(WNoteWaveRec& v, int offset, int base) noexcept
{
  const int tc = Clamped(genHoldVolEnv, offset + base);
  Report(genHoldVolEnv, SetHold(v.WVolEnv, tc, Rate(v)));
  return tc;
}

int SetDecayVolEnv(WNoteWaveRec& v, int offset, int base) noexcept
{
  const int tc = Clamped(genDecayVolEnv, offset + base);
  // The decay lasts from 5 ms to 40 s. DecayStep is the number of table entries per sample that
  // reaches DecayZeroIndex in s seconds. For example, s = 2 at 44100 gives DecayZeroIndex / 88200.
  double s = tc <= -12000 ? 0.005 : std::max(TimecentsToSeconds(tc), 0.005);
  s = std::min(s, 40.0);
  v.WVolEnv.DecayStep = SynthTables().DecayZeroIndex / (Rate(v) * s);
  Report(genDecayVolEnv, s);
  return tc;
}

int SetSustainVolEnv(WNoteWaveRec& v, int offset, int base) noexcept
{
  const int cb = Clamped(genSustainVolEnv, offset + base);
  float sustain = 1;
  // The level is 10^(-cB/200), so 200 cB gives 0.1. Values of 1000 cB or more, and anything that
  // would fall lower, become 0.001. An amount of 0 keeps a level of 1.
  if (cb >= 1000)
    sustain = 0.001f;
  else if (cb != 0)
    sustain = std::max(static_cast<float>(std::pow(10.0, -cb / 200.0)), 0.001f);
  v.WVolEnv.Sustain = sustain;
  Report(genSustainVolEnv, sustain);
  return cb;
}

int SetReleaseVolEnv(WNoteWaveRec& v, int offset, int base) noexcept
{
  const int tc = Clamped(genReleaseVolEnv, offset + base);
  // The release defaults to 0.1 s at or below -12000 timecents and is capped at 10 s. Release
  // counts the samples it lasts.
  double s = tc <= -12000 ? 0.1 : TimecentsToSeconds(tc);
  s = std::min(s, 10.0);
  const double f = Rate(v) * s;
  TEnvelope& e = v.WVolEnv;
  e.Release = Samples(s, Rate(v));
  const bool wasLinear = e.ReleaseStepS > 0;
  // When the release would spend fewer than 3 samples on each table entry, it becomes linear,
  // falling 1/f per sample. Otherwise it walks the decay table at DecayZeroIndex / f entries per
  // sample.
  if (std::trunc(f / SynthTables().DecayZeroIndex) < 3) {
    e.ReleaseStepS = static_cast<float>(1 / f);
    e.ReleaseStep = -1;
  } else {
    e.ReleaseStepS = 0;
    e.ReleaseStep = SynthTables().DecayZeroIndex / f;
    // On a switch from the linear form to the table, TablePos restarts at the entry matching the
    // current level, so the level does not jump.
    if (wasLinear)
      e.TablePos = DecayIndexOf(e.Envelope);
  }
  Report(genReleaseVolEnv, s);
  return tc;
}

// --- modulation envelope ---

int SetdelayModEnv(WNoteWaveRec& v, int offset, int base) noexcept
{
  const int tc = Clamped(genDelayModEnv, offset + base);
  Report(genDelayModEnv, SetDelay(v.WModEnv, tc, Rate(v)) / Rate(v));
  return tc;
}

int SetAttackModEnv(WNoteWaveRec& v, int offset, int base) noexcept
{
  const int tc = Clamped(genAttackModEnv, offset + base);
  const double seconds = SetAttack(v.WModEnv, tc, Rate(v));
  SetHoldModEnv(v, 0, v.WModEnv.iHold);
  Report(genAttackModEnv, seconds);
  return tc;
}

int SetHoldModEnv(WNoteWaveRec& v, int offset, int base) noexcept
{
  const int tc = Clamped(genHoldModEnv, offset + base);
  Report(genHoldModEnv, SetHold(v.WModEnv, tc, Rate(v)));
  return tc;
}

int SetDecayModEnv(WNoteWaveRec& v, int offset, int base) noexcept
{
  const int tc = Clamped(genDecayModEnv, offset + base);
  // The modulation envelope decays linearly, falling 1/(rate x s) per sample so that it crosses
  // full scale in s seconds. It has the 5 ms floor but no 40 s cap.
  const double s = tc <= -12000 ? 0.005 : std::max(TimecentsToSeconds(tc), 0.005);
  v.WModEnv.DecayDec = static_cast<float>(1 / (Rate(v) * s));
  Report(genDecayModEnv, s);
  return tc;
}

int SetSustainModEnv(WNoteWaveRec& v, int offset, int base) noexcept
{
  const int amount = Clamped(genSustainModEnv, offset + base);
  float sustain = 1;
  // The amount is in tenths of a percent of the fall: 250 gives a level of 0.75, and 1000 or more
  // gives 0.
  if (amount >= 1000)
    sustain = 0;
  else if (amount > 0)
    sustain = 1 - amount / 1000.0f;
  v.WModEnv.Sustain = sustain;
  Report(genSustainModEnv, sustain);
  return amount;
}

int SetReleaseModEnv(WNoteWaveRec& v, int offset, int base) noexcept
{
  const int tc = Clamped(genReleaseModEnv, offset + base);
  // The limits are the same as for the volume release, but this release is always linear.
  double s = tc <= -12000 ? 0.1 : TimecentsToSeconds(tc);
  s = std::min(s, 10.0);
  v.WModEnv.Release = Samples(s, Rate(v));
  v.WModEnv.ReleaseDec = static_cast<float>(1 / (Rate(v) * s));
  Report(genReleaseModEnv, s);
  return tc;
}

// --- LFOs ---

int SetModLFOfactor(WNoteWaveRec& v, int offset, int base) noexcept
{
  const int cents = Clamped(genFreqModLFO, offset + base);
  v.WModLFOfactor = LfoFactor(cents, Rate(v));
  Report(genFreqModLFO, cents == 0 ? 8.176 : AbsCentsToHz(cents));
  return cents;
}

int SetVibLFOfactor(WNoteWaveRec& v, int offset, int base) noexcept
{
  const int cents = Clamped(genFreqVibLFO, offset + base);
  v.WVibLFOfactor = LfoFactor(cents, Rate(v));
  Report(genFreqVibLFO, cents == 0 ? 8.176 : AbsCentsToHz(cents));
  return cents;
}

int SetdelayModLFO(WNoteWaveRec& v, int offset, int base) noexcept
{
  const int tc = Clamped(genDelayModLFO, offset + base);
  const double s = TimecentsToSeconds(tc);
  // Delays under 1 ms are none; the reported seconds come from the rounded sample count.
  v.WdelayModLFO = s < 0.001 ? 0 : Samples(s, Rate(v));
  Report(genDelayModLFO, v.WdelayModLFO / Rate(v));
  return tc;
}

int SetdelayVibLFO(WNoteWaveRec& v, int offset, int base) noexcept
{
  const int tc = Clamped(genDelayVibLFO, offset + base);
  const double s = TimecentsToSeconds(tc);
  v.WdelayVibLFO = s < 0.001 ? 0 : Samples(s, Rate(v));
  Report(genDelayVibLFO, v.WdelayVibLFO / Rate(v));
  return tc;
}

// --- filter ---

int SetFilterFc(WNoteWaveRec& v, int offset, int base) noexcept
{
  const int cutoff = Clamped(genInitialFilterFc, offset + base);
  v.WFilterFc = static_cast<uint16_t>(cutoff);
  // Also recorded as the applied cutoff, so SetFilterQ reads its coefficients at this cutoff.
  v.WFilterFcNew = static_cast<uint16_t>(cutoff);
  // Coefficients can only be read once SetFilterQ has chosen a row. The index is valid only for a
  // cutoff within FilterFcMin..FilterFcMax.
  if (v.WFilter_c) {
    v.WlpFilter.c = v.WFilter_c[cutoff - FilterFcMin];
    v.WlpFilter.r = v.WFilter_r[cutoff - FilterFcMin];
  }
  // The filter runs only below the top cutoff; at FilterFcMax it is bypassed.
  v.WlpFilter.defined = cutoff < FilterFcMax;
  Report(genInitialFilterFc, AbsCentsToHz(cutoff));
  return cutoff;
}

int SetFilterQ(WNoteWaveRec& v, int offset, int base) noexcept
{
  const int q = Clamped(genInitialFilterQ, offset + base);
  // There is one table row per 10 cB, so 235 cB uses row 23. Rows go up to FilterRows - 1, which
  // holds 960 cB.
  const int row = q / 10;
  v.WlpFilterQ = static_cast<uint16_t>(q);
  if (v.WFilterTables) {
    v.WFilter_c = v.WFilterTables->FilterCTab[static_cast<size_t>(row)].data();
    v.WFilter_r = v.WFilterTables->FilterRTab[static_cast<size_t>(row)].data();
    // Uses the last applied cutoff, or the base cutoff when none has been applied, clamped so that
    // the column index stays inside the row.
    const int fc = std::clamp<int>(v.WFilterFcNew ? v.WFilterFcNew : v.WFilterFc, FilterFcMin, FilterFcMax);
    v.WlpFilter.c = v.WFilter_c[fc - FilterFcMin];
    v.WlpFilter.r = v.WFilter_r[fc - FilterFcMin];
  }
  v.WlpFilter.defined = v.WFilterFc < FilterFcMax;
  // The DC gain drops as resonance rises; see FilterDcGain.
  v.WlpFilter.gain = FilterDcGain(q);
  // Reports the row, not the amount in cB.
  Report(genInitialFilterQ, row);
  return q;
}

// --- modulation sums ---

namespace {

using TSetter = int (*)(WNoteWaveRec&, int, int) noexcept;

TSetter SetterOf(int gen) noexcept
{
  // Only the timing, level and frequency generators have setters. Other generators get null, which
  // ApplyModulationSums never calls because the depth generators are handled before this lookup.
  switch (gen) {
    case genDelayModLFO: return SetdelayModLFO;
    case genFreqModLFO: return SetModLFOfactor;
    case genDelayVibLFO: return SetdelayVibLFO;
    case genFreqVibLFO: return SetVibLFOfactor;
    case genDelayModEnv: return SetdelayModEnv;
    case genAttackModEnv: return SetAttackModEnv;
    case genHoldModEnv: return SetHoldModEnv;
    case genDecayModEnv: return SetDecayModEnv;
    case genSustainModEnv: return SetSustainModEnv;
    case genReleaseModEnv: return SetReleaseModEnv;
    case genDelayVolEnv: return SetdelayVolEnv;
    case genAttackVolEnv: return SetAttackVolEnv;
    case genHoldVolEnv: return SetHoldVolEnv;
    case genDecayVolEnv: return SetDecayVolEnv;
    case genSustainVolEnv: return SetSustainVolEnv;
    case genReleaseVolEnv: return SetReleaseVolEnv;
    default: return nullptr;
  }
}

// The base amount a modulation of the generator starts from, and for depths the current field.
int16_t& BaseOf(WNoteWaveRec& v, int gen) noexcept
{
  // The default case covers genReleaseVolEnv.
  switch (gen) {
    case genModLfoToPitch: return v.WiModLFOToPitch;
    case genVibLfoToPitch: return v.WiVibLFOToPitch;
    case genModEnvToPitch: return v.WiModEnvToPitch;
    case genModLfoToFilterFc: return v.WiModLFOToFilterFc;
    case genModEnvToFilterFc: return v.WiModEnvToFilterFc;
    case genModLfoToVolume: return v.WiModLFOToVolume;
    case genDelayModLFO: return v.WidelayModLFO;
    case genFreqModLFO: return v.WiModLFOfactor;
    case genDelayVibLFO: return v.WidelayVibLFO;
    case genFreqVibLFO: return v.WiVibLFOfactor;
    case genDelayModEnv: return v.WModEnv.iDelay;
    case genAttackModEnv: return v.WModEnv.iAttack;
    case genHoldModEnv: return v.WModEnv.iHold;
    case genDecayModEnv: return v.WModEnv.iDecay;
    case genSustainModEnv: return v.WModEnv.iSustain;
    case genReleaseModEnv: return v.WModEnv.iRelease;
    case genDelayVolEnv: return v.WVolEnv.iDelay;
    case genAttackVolEnv: return v.WVolEnv.iAttack;
    case genHoldVolEnv: return v.WVolEnv.iHold;
    case genDecayVolEnv: return v.WVolEnv.iDecay;
    case genSustainVolEnv: return v.WVolEnv.iSustain;
    default: return v.WVolEnv.iRelease;
  }
}

int16_t* CurrentDepthOf(WNoteWaveRec& v, int gen) noexcept
{
  // The six modulation depths are plain fields that the renderers read directly; a non-null result
  // means the sum is written without a setter.
  switch (gen) {
    case genModLfoToPitch: return &v.WModLFOToPitch;
    case genVibLfoToPitch: return &v.WVibLFOToPitch;
    case genModEnvToPitch: return &v.WModEnvToPitch;
    case genModLfoToFilterFc: return &v.WModLFOToFilterFc;
    case genModEnvToFilterFc: return &v.WModEnvToFilterFc;
    case genModLfoToVolume: return &v.WModLFOToVolume;
    default: return nullptr;
  }
}

// Each generator is handled once, in this order: depths first, then each envelope's delay, attack,
// hold, decay, sustain and release. The attack setter re-applies the stored hold, and the hold's
// own sum then follows it.
constexpr TGenNumber ModulationOrder[] = {genModLfoToPitch, genModLfoToFilterFc, genModLfoToVolume, genDelayModLFO, genFreqModLFO, genDelayVibLFO, genFreqVibLFO, genVibLfoToPitch, genModEnvToFilterFc, genModEnvToPitch, genDelayModEnv, genAttackModEnv, genHoldModEnv, genDecayModEnv, genSustainModEnv, genReleaseModEnv, genDelayVolEnv, genAttackVolEnv, genHoldVolEnv, genDecayVolEnv, genSustainVolEnv, genReleaseVolEnv};

}  // namespace

// sums is indexed by generator number. For a depth, base + sum is clamped and written only when it
// changes. A setter runs only for a nonzero sum. With keepAsBase the result becomes the new base,
// so later sums add to it.
void ApplyModulationSums(WNoteWaveRec& v, const int* sums, bool keepAsBase) noexcept
{
  for (int gen : ModulationOrder) {
    int16_t& base = BaseOf(v, gen);
    if (int16_t* current = CurrentDepthOf(v, gen)) {
      const int value = Clamped(gen, base + sums[gen]);
      if (value != *current) {
        *current = static_cast<int16_t>(value);
        if (keepAsBase)
          base = static_cast<int16_t>(value);
      }
    } else if (sums[gen] != 0) {
      const int value = SetterOf(gen)(v, sums[gen], base);
      if (keepAsBase)
        base = static_cast<int16_t>(value);
    }
  }
}

// --- modulator curves ---

float ModulatorCurveValue(int curve, float x) noexcept
{
  // Maps x in 0..1 through one of 16 shapes: 0-3 are linear, rising or falling, unipolar or
  // bipolar; 4-5 are logarithmic; 6-11 are sinh or tanh shapes scaled to reach 0, 1 or ±1 at the
  // ends. For example, curve 6 at x = 0 gives sinh(-2.5)/sinh(2.5) = -1. Curves 12-15 are switches
  // where x = 0.5 counts as low. Unknown curves are linear.
  const TSynthTables& t = SynthTables();
  switch (curve) {
    case 0: return x;
    case 1: return 1 - x;
    case 2: return 2 * x - 1;
    case 3: return 1 - 2 * x;
    // -0.18 ln(1 - x) gives 0.125 at x = 0.5. The ends are fixed by the branches because the log
    // diverges there.
    case 4: return x >= 1 ? 1.0f : x <= 0 ? 0.0f : -0.18f * std::log(1 - x);
    case 5: return x >= 1 ? 0.0f : x <= 0 ? 1.0f : -0.18f * std::log(x);
    case 6: return std::sinh(5 * x - 2.5f) * t.InvSinh25;
    case 7: return std::sinh(2.5f - 5 * x) * t.InvSinh25;
    case 8: return std::tanh(2.5f * x) * t.InvTanh25;
    case 9: return 1 - std::sinh(2.5f * x) * t.InvSinh25;
    case 10: return std::tanh(2.5f * (2 * x - 1)) * t.InvTanh25;
    case 11: return std::tanh(-2.5f * (2 * x - 1)) * t.InvTanh25;
    case 12: return x > 0.5f ? 1.0f : 0.0f;
    case 13: return x > 0.5f ? 0.0f : 1.0f;
    case 14: return x > 0.5f ? 1.0f : -1.0f;
    case 15: return x > 0.5f ? -1.0f : 1.0f;
    default: return x;
  }
}

int GetModulatorValue(int curve, int amount, float x) noexcept
{
  // A zero amount skips the curve entirely.
  if (amount == 0)
    return 0;
  // Rounded to the nearest whole amount: amount 960 on curve 0 at x = 0.5 gives 480.
  return static_cast<int>(std::lround(static_cast<double>(amount) * ModulatorCurveValue(curve, x)));
}

}  // namespace zelto
