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

// --- volume envelope ---

int SetdelayVolEnv(WNoteWaveRec& v, int offset, int base) noexcept
{
  const int tc = Clamped(33, offset + base);
  const double s = TimecentsToSeconds(tc);
  const uint32_t delay = s < 0.001 ? 0 : Samples(s, Rate(v));
  // The later phases keep their lengths: attack and hold move with the delay.
  const int64_t change = static_cast<int64_t>(delay) - v.WVolEnv.Delay;
  v.WVolEnv.Delay = delay;
  v.WVolEnv.Attack = static_cast<uint32_t>(std::max<int64_t>(delay, v.WVolEnv.Attack + change));
  v.WVolEnv.Hold = static_cast<uint32_t>(std::max<int64_t>(v.WVolEnv.Attack, v.WVolEnv.Hold + change));
  Report(33, delay / Rate(v));
  return tc;
}

int SetAttackVolEnv(WNoteWaveRec& v, int offset, int base) noexcept
{
  const int tc = Clamped(34, offset + base);
  const double rate = Rate(v);
  double f = 0.001 * rate;
  if (tc > -12000)
    f = std::max(rate * TimecentsToSeconds(tc), 0.001 * rate);
  TEnvelope& e = v.WVolEnv;
  e.Attack = e.Delay + Samples(f / rate, rate);
  if (f > 0.05 * rate) {
    e.AttackStep = SynthTables().AttackTopIndex / f;
    e.AttackStepS = 0;
  } else {
    e.AttackStep = -1;
    e.AttackStepS = static_cast<float>(1 / f);
  }
  SetHoldVolEnv(v, 0, e.iHold);
  Report(34, f / rate);
  return tc;
}

int SetHoldVolEnv(WNoteWaveRec& v, int offset, int base) noexcept
{
  const int tc = Clamped(35, offset + base);
  double s = 0;
  if (tc > -12000) {
    s = TimecentsToSeconds(tc);
    if (s < 0.001)
      s = 0;
  }
  v.WVolEnv.Hold = v.WVolEnv.Attack + Samples(s, Rate(v));
  Report(35, s);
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
  const double s = TimecentsToSeconds(tc);
  const uint32_t delay = s < 0.001 ? 0 : Samples(s, Rate(v));
  // Attack and hold move with the delay, so a longer delay cannot swallow the attack.
  const int64_t change = static_cast<int64_t>(delay) - v.WModEnv.Delay;
  v.WModEnv.Delay = delay;
  v.WModEnv.Attack = static_cast<uint32_t>(std::max<int64_t>(delay, v.WModEnv.Attack + change));
  v.WModEnv.Hold = static_cast<uint32_t>(std::max<int64_t>(v.WModEnv.Attack, v.WModEnv.Hold + change));
  Report(25, delay / Rate(v));
  return tc;
}

int SetAttackModEnv(WNoteWaveRec& v, int offset, int base) noexcept
{
  const int tc = Clamped(26, offset + base);
  const double rate = Rate(v);
  double f = 0.001 * rate;
  if (tc > -12000)
    f = std::max(rate * TimecentsToSeconds(tc), 0.001 * rate);
  TModEnvelope& e = v.WModEnv;
  e.Attack = e.Delay + Samples(f / rate, rate);
  if (f > 0.05 * rate) {
    e.AttackStep = SynthTables().AttackTopIndex / f;
    e.AttackStepS = 0;
  } else {
    e.AttackStep = -1;
    e.AttackStepS = static_cast<float>(1 / f);
  }
  SetHoldModEnv(v, 0, e.iHold);
  Report(26, f / rate);
  return tc;
}

int SetHoldModEnv(WNoteWaveRec& v, int offset, int base) noexcept
{
  const int tc = Clamped(27, offset + base);
  double s = 0;
  if (tc > -12000) {
    s = TimecentsToSeconds(tc);
    if (s < 0.001)
      s = 0;
  }
  v.WModEnv.Hold = v.WModEnv.Attack + Samples(s, Rate(v));
  Report(27, s);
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
  v.WlpFilter.gain = static_cast<float>(std::pow(1.0046158, -row));
  Report(9, row);
  return q;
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
