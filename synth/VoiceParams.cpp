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

std::atomic<TTargetValueSink> TargetSink{nullptr};

int Clamped(int gen, int amount) noexcept
{
  const TGenInfo& g = GenTable[static_cast<size_t>(gen)];
  return std::clamp(amount, static_cast<int>(g.Min), static_cast<int>(g.Max));
}

void FormatTargetValue(int gen, double value, char* text, size_t size) noexcept
{
  switch (gen) {
    case 29:
    case 37:
      std::snprintf(text, size, "%.2f", value);
      break;
    case 8:
    case 22:
    case 24:
      std::snprintf(text, size, "%f Hz", value);
      break;
    case 9:
      std::snprintf(text, size, "%d", static_cast<int>(value));
      break;
    default:
      std::snprintf(text, size, "%.4f sec", value);
      break;
  }
}

void Report(int gen, double value) noexcept
{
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

uint32_t Samples(double seconds, double rate) noexcept
{
  return static_cast<uint32_t>(std::lround(seconds * rate));
}

// The first decay-table index whose level is not above the given one: where a release or a changed
// decay continues from.
double DecayIndexOf(float level) noexcept
{
  const auto& curve = SynthTables().DecayCurve;
  int i = 0;
  while (i < DecayCurveSize - 1 && curve[static_cast<size_t>(i)] > level)
    ++i;
  return i;
}

uint32_t LfoFactor(int cents, double rate) noexcept
{
  const double hz = cents == 0 ? 8.176 : AbsCentsToHz(cents);
  return static_cast<uint32_t>(std::lround(hz * 65536.0 * LfoSineSize / rate));
}

}  // namespace

double TimecentsToSeconds(int tc) noexcept
{
  return tc == 0 ? 1.0 : std::exp2(tc / 1200.0);
}

double AbsCentsToHz(int cents) noexcept
{
  return 8.176 * std::exp2(cents / 1200.0);
}

void SetTargetValueSink(TTargetValueSink sink) noexcept
{
  TargetSink.store(sink, std::memory_order_release);
}

std::string TargetValueText(int generator, double value)
{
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
  const uint32_t delay = s < 0.001 ? 0 : Samples(s, rate);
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
  e.Hold = e.Attack + Samples(s, rate);
  return s;
}

}  // namespace

// --- volume envelope ---

int SetdelayVolEnv(WNoteWaveRec& v, int offset, int base) noexcept
{
  const int tc = Clamped(33, offset + base);
  Report(33, SetDelay(v.WVolEnv, tc, Rate(v)) / Rate(v));
  return tc;
}

int SetAttackVolEnv(WNoteWaveRec& v, int offset, int base) noexcept
{
  const int tc = Clamped(34, offset + base);
  const double seconds = SetAttack(v.WVolEnv, tc, Rate(v));
  SetHoldVolEnv(v, 0, v.WVolEnv.iHold);
  Report(34, seconds);
  return tc;
}

int SetHoldVolEnv(WNoteWaveRec& v, int offset, int base) noexcept
{
  const int tc = Clamped(35, offset + base);
  Report(35, SetHold(v.WVolEnv, tc, Rate(v)));
  return tc;
}

int SetDecayVolEnv(WNoteWaveRec& v, int offset, int base) noexcept
{
  const int tc = Clamped(36, offset + base);
  double s = tc <= -12000 ? 0.005 : std::max(TimecentsToSeconds(tc), 0.005);
  s = std::min(s, 40.0);
  v.WVolEnv.DecayStep = SynthTables().DecayZeroIndex / (Rate(v) * s);
  Report(36, s);
  return tc;
}

int SetSustainVolEnv(WNoteWaveRec& v, int offset, int base) noexcept
{
  const int cb = Clamped(37, offset + base);
  float sustain = 1;
  if (cb >= 1000)
    sustain = 0.001f;
  else if (cb != 0)
    sustain = std::max(static_cast<float>(std::pow(10.0, -cb / 200.0)), 0.001f);
  v.WVolEnv.Sustain = sustain;
  Report(37, sustain);
  return cb;
}

int SetReleaseVolEnv(WNoteWaveRec& v, int offset, int base) noexcept
{
  const int tc = Clamped(38, offset + base);
  double s = tc <= -12000 ? 0.1 : TimecentsToSeconds(tc);
  s = std::min(s, 10.0);
  const double f = Rate(v) * s;
  TEnvelope& e = v.WVolEnv;
  e.Release = Samples(s, Rate(v));
  const bool wasLinear = e.ReleaseStepS > 0;
  if (std::trunc(f / SynthTables().DecayZeroIndex) < 3) {
    e.ReleaseStepS = static_cast<float>(1 / f);
    e.ReleaseStep = -1;
  } else {
    e.ReleaseStepS = 0;
    e.ReleaseStep = SynthTables().DecayZeroIndex / f;
    if (wasLinear)
      e.TablePos = DecayIndexOf(e.Envelope);
  }
  Report(38, s);
  return tc;
}

// --- modulation envelope ---

int SetdelayModEnv(WNoteWaveRec& v, int offset, int base) noexcept
{
  const int tc = Clamped(25, offset + base);
  Report(25, SetDelay(v.WModEnv, tc, Rate(v)) / Rate(v));
  return tc;
}

int SetAttackModEnv(WNoteWaveRec& v, int offset, int base) noexcept
{
  const int tc = Clamped(26, offset + base);
  const double seconds = SetAttack(v.WModEnv, tc, Rate(v));
  SetHoldModEnv(v, 0, v.WModEnv.iHold);
  Report(26, seconds);
  return tc;
}

int SetHoldModEnv(WNoteWaveRec& v, int offset, int base) noexcept
{
  const int tc = Clamped(27, offset + base);
  Report(27, SetHold(v.WModEnv, tc, Rate(v)));
  return tc;
}

int SetDecayModEnv(WNoteWaveRec& v, int offset, int base) noexcept
{
  const int tc = Clamped(28, offset + base);
  const double s = tc <= -12000 ? 0.005 : std::max(TimecentsToSeconds(tc), 0.005);
  v.WModEnv.DecayDec = static_cast<float>(1 / (Rate(v) * s));
  Report(28, s);
  return tc;
}

int SetSustainModEnv(WNoteWaveRec& v, int offset, int base) noexcept
{
  const int amount = Clamped(29, offset + base);
  float sustain = 1;
  if (amount >= 1000)
    sustain = 0;
  else if (amount > 0)
    sustain = 1 - amount / 1000.0f;
  v.WModEnv.Sustain = sustain;
  Report(29, sustain);
  return amount;
}

int SetReleaseModEnv(WNoteWaveRec& v, int offset, int base) noexcept
{
  const int tc = Clamped(30, offset + base);
  double s = tc <= -12000 ? 0.1 : TimecentsToSeconds(tc);
  s = std::min(s, 10.0);
  v.WModEnv.Release = Samples(s, Rate(v));
  v.WModEnv.ReleaseDec = static_cast<float>(1 / (Rate(v) * s));
  Report(30, s);
  return tc;
}

// --- LFOs ---

int SetModLFOfactor(WNoteWaveRec& v, int offset, int base) noexcept
{
  const int cents = Clamped(22, offset + base);
  v.WModLFOfactor = LfoFactor(cents, Rate(v));
  Report(22, cents == 0 ? 8.176 : AbsCentsToHz(cents));
  return cents;
}

int SetVibLFOfactor(WNoteWaveRec& v, int offset, int base) noexcept
{
  const int cents = Clamped(24, offset + base);
  v.WVibLFOfactor = LfoFactor(cents, Rate(v));
  Report(24, cents == 0 ? 8.176 : AbsCentsToHz(cents));
  return cents;
}

int SetdelayModLFO(WNoteWaveRec& v, int offset, int base) noexcept
{
  const int tc = Clamped(21, offset + base);
  const double s = TimecentsToSeconds(tc);
  v.WdelayModLFO = s < 0.001 ? 0 : Samples(s, Rate(v));
  Report(21, v.WdelayModLFO / Rate(v));
  return tc;
}

int SetdelayVibLFO(WNoteWaveRec& v, int offset, int base) noexcept
{
  const int tc = Clamped(23, offset + base);
  const double s = TimecentsToSeconds(tc);
  v.WdelayVibLFO = s < 0.001 ? 0 : Samples(s, Rate(v));
  Report(23, v.WdelayVibLFO / Rate(v));
  return tc;
}

// --- filter ---

int SetFilterFc(WNoteWaveRec& v, int offset, int base) noexcept
{
  const int cutoff = Clamped(8, offset + base);
  v.WFilterFc = static_cast<uint16_t>(cutoff);
  v.WFilterFcNew = static_cast<uint16_t>(cutoff);
  if (v.WFilter_c) {
    v.WlpFilter.c = v.WFilter_c[cutoff - FilterFcMin];
    v.WlpFilter.r = v.WFilter_r[cutoff - FilterFcMin];
  }
  v.WlpFilter.defined = cutoff < FilterFcMax;
  Report(8, AbsCentsToHz(cutoff));
  return cutoff;
}

int SetFilterQ(WNoteWaveRec& v, int offset, int base) noexcept
{
  const int q = Clamped(9, offset + base);
  const int row = q / 10;
  v.WlpFilterQ = static_cast<uint16_t>(q);
  if (v.WFilterTables) {
    v.WFilter_c = v.WFilterTables->FilterCTab[static_cast<size_t>(row)].data();
    v.WFilter_r = v.WFilterTables->FilterRTab[static_cast<size_t>(row)].data();
    const int fc = std::clamp<int>(v.WFilterFcNew ? v.WFilterFcNew : v.WFilterFc, FilterFcMin, FilterFcMax);
    v.WlpFilter.c = v.WFilter_c[fc - FilterFcMin];
    v.WlpFilter.r = v.WFilter_r[fc - FilterFcMin];
  }
  v.WlpFilter.defined = v.WFilterFc < FilterFcMax;
  v.WlpFilter.gain = FilterDcGain(q);
  Report(9, row);
  return q;
}

// --- modulation sums ---

namespace {

using TSetter = int (*)(WNoteWaveRec&, int, int) noexcept;

TSetter SetterOf(int gen) noexcept
{
  switch (gen) {
    case 21: return SetdelayModLFO;
    case 22: return SetModLFOfactor;
    case 23: return SetdelayVibLFO;
    case 24: return SetVibLFOfactor;
    case 25: return SetdelayModEnv;
    case 26: return SetAttackModEnv;
    case 27: return SetHoldModEnv;
    case 28: return SetDecayModEnv;
    case 29: return SetSustainModEnv;
    case 30: return SetReleaseModEnv;
    case 33: return SetdelayVolEnv;
    case 34: return SetAttackVolEnv;
    case 35: return SetHoldVolEnv;
    case 36: return SetDecayVolEnv;
    case 37: return SetSustainVolEnv;
    case 38: return SetReleaseVolEnv;
    default: return nullptr;
  }
}

// The base amount a modulation of the generator starts from, and for depths the current field.
int16_t& BaseOf(WNoteWaveRec& v, int gen) noexcept
{
  switch (gen) {
    case 5: return v.WiModLFOToPitch;
    case 6: return v.WiVibLFOToPitch;
    case 7: return v.WiModEnvToPitch;
    case 10: return v.WiModLFOToFilterFc;
    case 11: return v.WiModEnvToFilterFc;
    case 13: return v.WiModLFOToVolume;
    case 21: return v.WidelayModLFO;
    case 22: return v.WiModLFOfactor;
    case 23: return v.WidelayVibLFO;
    case 24: return v.WiVibLFOfactor;
    case 25: return v.WModEnv.iDelay;
    case 26: return v.WModEnv.iAttack;
    case 27: return v.WModEnv.iHold;
    case 28: return v.WModEnv.iDecay;
    case 29: return v.WModEnv.iSustain;
    case 30: return v.WModEnv.iRelease;
    case 33: return v.WVolEnv.iDelay;
    case 34: return v.WVolEnv.iAttack;
    case 35: return v.WVolEnv.iHold;
    case 36: return v.WVolEnv.iDecay;
    case 37: return v.WVolEnv.iSustain;
    default: return v.WVolEnv.iRelease;
  }
}

int16_t* CurrentDepthOf(WNoteWaveRec& v, int gen) noexcept
{
  switch (gen) {
    case 5: return &v.WModLFOToPitch;
    case 6: return &v.WVibLFOToPitch;
    case 7: return &v.WModEnvToPitch;
    case 10: return &v.WModLFOToFilterFc;
    case 11: return &v.WModEnvToFilterFc;
    case 13: return &v.WModLFOToVolume;
    default: return nullptr;
  }
}

constexpr int ModulationOrder[] = {5, 10, 13, 21, 22, 23, 24, 6, 11, 7, 25, 26, 27, 28, 29, 30, 33, 34, 35, 36, 37, 38};

}  // namespace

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
  const TSynthTables& t = SynthTables();
  switch (curve) {
    case 0: return x;
    case 1: return 1 - x;
    case 2: return 2 * x - 1;
    case 3: return 1 - 2 * x;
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
  if (amount == 0)
    return 0;
  return static_cast<int>(std::lround(static_cast<double>(amount) * ModulatorCurveValue(curve, x)));
}

}  // namespace zelto
