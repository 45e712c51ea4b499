// The render pass: every voice of every note advances by one block. Voices are rendered in groups
// of eight, one chunk of samples at a time. Per voice a control pass steps envelopes, LFOs, pitch and
// filter cutoff and writes the per-sample level (and, when modulated, the position increment and
// filter coefficients), and the interpolator reads the sample; then the eight voices' filters,
// levels and pans run side by side in vector lanes into the channel buffers.
#include "NoteEngine.h"
#include "RenderScratch.h"
#include "ScopedFlushDenormals.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace zelto {
namespace {

typedef float TV4 __attribute__((vector_size(16)));
typedef int32_t TI4 __attribute__((vector_size(16)));

TV4 Load4(const float* p) noexcept
{
  TV4 v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

void Store4(float* p, TV4 v) noexcept
{
  std::memcpy(p, &v, sizeof v);
}

TV4 Splat(float x) noexcept
{
  return TV4{x, x, x, x};
}

float Sum4(TV4 v) noexcept
{
  return (v[0] + v[1]) + (v[2] + v[3]);
}

// Round to nearest for the cent offsets of filter modulation (|x| well below 32768).
int RoundCents(float x) noexcept
{
  return static_cast<int>(x + 32768.5f) - 32768;
}

uint32_t PositionIncrement(double p) noexcept
{
  return static_cast<uint32_t>(32768 * p + 0.5);
}

// 2^x for |x| < 126, to about 2e-7 relative: the exponent's integer part goes into the float's
// exponent bits, the fraction through a polynomial. Deterministic, and far cheaper than exp2f.
inline float FastExp2(float x) noexcept
{
  const float fl = static_cast<float>(static_cast<int>(x + 126.0f)) - 126.0f;  // floor for x > -126
  const float f = x - fl;
  const float p =
      1.0f + f * (0.69314718f + f * (0.24022652f + f * (0.05550411f + f * (0.00961813f + f * (0.00133336f + f * 0.00015404f)))));
  const int32_t bits = (static_cast<int32_t>(fl) + 127) << 23;
  float scale;
  std::memcpy(&scale, &bits, sizeof scale);
  return p * scale;
}

// The gain of the modulation LFO's volume depth (cB) at the LFO value: 10^(depth x value / 200).
inline float LfoVolume(int16_t depth, float value) noexcept
{
  return FastExp2(depth * value * (3.32192809f / 200.0f));
}

// The volume envelope swung by the modulation LFO: the swing in cB goes both ways around the
// envelope's level but lifts it at most to the envelope's peak, 1. Uncapped, a legal depth of
// 960 cB would multiply the note by up to 63000.
inline float SwungLevel(float envelope, float lfoGain) noexcept
{
  return std::min(envelope * lfoGain, 1.0f);
}

struct TBlockFlags {
  bool FullOnly;
  bool Released;
  bool Looping;
  bool ModEnvActive;
  bool ModLfoActive;
  bool VibActive;
  bool PitchMayVary;
  bool FilterMayVary;
};

struct TPolyRamp {
  bool Use = false;
  float G = 1, Step = 0;
  int Count = 0;
};

struct TChunk {
  int Count;        // samples before an envelope ended the voice (all of the chunk while it lives)
  bool Ended;       // an envelope ended the voice after Count samples
  int FilterOnAt;   // the sample where the filter switched on, -1 when it did not
  bool PitchVaries; // the increment is in the per-sample array
  bool FilterVaries;  // the coefficients are in the per-sample arrays
  bool LevelVaries;   // the level is in the per-sample array; otherwise it is Level
  float Level;
};

TBlockFlags BlockFlags(const TrackDataRec& note, const WNoteWaveRec& v) noexcept
{
  TBlockFlags bf{};
  bf.Released = KeyReleased(note.WKeyState);
  bf.Looping = (v.WLoopType & 1) && !(v.WLoopType == 3 && bf.Released);
  bf.ModEnvActive = v.WModEnvToPitch != 0 || v.WModEnvToFilterFc != 0;
  bf.ModLfoActive = v.WModLFOToVolume != 0 || v.WModLFOToPitch != 0 || v.WModLFOToFilterFc != 0;
  bf.VibActive = v.WVibLFOToPitch != 0;
  bf.PitchMayVary = bf.VibActive || (bf.ModEnvActive && v.WModEnvToPitch != 0) ||
                    (bf.ModLfoActive && v.WModLFOToPitch != 0) || v.WPortamentoCount0 > 0;
  bf.FilterMayVary = (bf.ModEnvActive && v.WModEnvToFilterFc != 0) || (bf.ModLfoActive && v.WModLFOToFilterFc != 0);
  return bf;
}

// One step of an LFO: the value of the phase before the step; at the end of the table the phase
// starts again from 0 without stepping.
inline uint32_t StepLfo(uint32_t& tick, uint32_t factor) noexcept
{
  uint32_t ix = tick >> 16;
  if (ix >= LfoSineSize) {
    tick = 0;
    ix = 0;
  } else {
    tick += factor;
  }
  return ix;
}

// count steps at once, with the same result as stepping one by one; returns the last index read.
uint32_t StepLfoMany(uint32_t& tick, uint32_t factor, int count) noexcept
{
  constexpr uint32_t end = static_cast<uint32_t>(LfoSineSize) << 16;
  uint32_t ix = tick >> 16;
  while (count > 0) {
    if (tick >= end) {
      tick = 0;
      ix = 0;
      --count;
      continue;
    }
    // Steps that stay below the end of the table.
    uint64_t steps = factor ? (end - tick + factor - 1) / factor : static_cast<uint64_t>(count);
    steps = std::min<uint64_t>(steps, static_cast<uint64_t>(count));
    tick += static_cast<uint32_t>((steps - 1) * factor);
    ix = tick >> 16;
    tick += factor;
    count -= static_cast<int>(steps);
  }
  return ix;
}

// The pitch and cutoff the full control pass would set at the first sample of a chunk in which no
// modulation moves; they then hold for the whole chunk.
void SettleControls(WNoteWaveRec& v, uint32_t t, const TBlockFlags& bf, TChunk& out) noexcept
{
  const TModEnvelope& me = v.WModEnv;
  const bool modEnvOn = bf.ModEnvActive && (bf.Released || t >= me.Delay);
  double p = v.WShiftFactorPW;
  if (modEnvOn && v.WModEnvToPitch != 0) {
    const double cents = v.WModEnvToPitch * static_cast<double>(me.Envelope);
    if (cents != 0)
      p *= FastExp2(static_cast<float>(cents * (1.0 / 1200)));
  }
  if (p != v.WShiftFactorOld) {
    v.WcShiftFactor = PositionIncrement(p);
    v.WShiftFactorOld = p;
  }
  if (modEnvOn && v.WModEnvToFilterFc != 0) {
    const int fc = std::clamp(v.WFilterFc + RoundCents(v.WModLFOToFilterFc * v.WModLFO + v.WModEnvToFilterFc * me.Envelope),
                              FilterFcMin, FilterFcMax);
    if (fc != v.WFilterFcNew) {
      v.WFilterFcNew = static_cast<uint16_t>(fc);
      if (!v.WlpFilter.defined && fc < FilterFcMax) {
        v.WlpFilter.defined = true;
        out.FilterOnAt = 0;
      }
      if (v.WlpFilter.defined) {
        v.WlpFilter.c = v.WFilter_c[fc - FilterFcMin];
        v.WlpFilter.r = v.WFilter_r[fc - FilterFcMin];
      }
    }
  }
}

// The vibrato LFO over a chunk in which it moves nothing: its phase still runs after its delay.
void RunIdleVibrato(WNoteWaveRec& v, uint32_t t, int m) noexcept
{
  const uint32_t end = t + static_cast<uint32_t>(m);
  if (end <= v.WdelayVibLFO)
    return;
  const int skip = t >= v.WdelayVibLFO ? 0 : static_cast<int>(v.WdelayVibLFO - t);
  v.WVibLFO = SynthTables().LfoSine[StepLfoMany(v.WVibLFOTick, v.WVibLFOfactor, m - skip)];
}

// How much of the control state moves in a chunk: nothing, the level only (volume envelope,
// tremolo, pressure ramp), or also pitch and cutoff.
enum TControlMode { cmConstant, cmEnvelope, cmLevel, cmFull };

TControlMode ChooseControlMode(const WNoteWaveRec& v, uint32_t t, int m, const TBlockFlags& bf,
                               const TPolyRamp& poly) noexcept
{
  if (bf.FullOnly)
    return cmFull;
  const uint32_t last = t + static_cast<uint32_t>(m) - 1;
  const TModEnvelope& me = v.WModEnv;
  bool modEnvStill = !bf.ModEnvActive;
  if (!modEnvStill) {
    if (bf.Released)
      modEnvStill = me.Envelope == 0;
    else if (last < me.Delay)
      modEnvStill = true;
    else
      modEnvStill = t >= me.Delay && t > me.Hold &&
                    !(me.Sustain < 1 && me.Envelope > me.Sustain && me.Envelope > me.DecayDec);
  }
  const bool modLfoStill = !bf.ModLfoActive || last < v.WdelayModLFO;
  const bool modLfoOnlyVolume = v.WModLFOToPitch == 0 && v.WModLFOToFilterFc == 0;
  const bool vibratoStill = !bf.VibActive || last < v.WdelayVibLFO;
  if (!modEnvStill || !vibratoStill || v.WPortamentoCount0 > 0 || !(modLfoStill || modLfoOnlyVolume))
    return cmFull;
  if (!modLfoStill || (poly.Use && poly.Count > 0))
    return cmLevel;
  const TEnvelope& e = v.WVolEnv;
  if (bf.Released)
    return cmEnvelope;
  const bool decaying = e.Sustain < 1 && e.Envelope > e.Sustain;
  const bool still = last < e.Delay || (t > e.Attack && last <= e.Hold) || (t > e.Hold && !decaying);
  return still ? cmConstant : cmEnvelope;
}

// The level of one sample: envelope, tremolo gain and the pressure ramp, which takes its step.
inline float SampleLevel(const WNoteWaveRec& v, TPolyRamp& poly) noexcept
{
  float l = SwungLevel(v.WVolEnv.Envelope, v.WVolumeModLFOValue);
  if (poly.Use) {
    if (poly.Count > 0) {
      poly.G += poly.Step;
      --poly.Count;
    }
    l *= poly.G;
  }
  return l;
}

// Volume envelope of one sample while the key is held; false when the voice ends.
inline bool HeldEnvelopeStep(WNoteWaveRec& v, TEnvelope& e, uint32_t t, float minEnv, const float* attackCurve,
                             const float* decayCurve) noexcept
{
  if (t < e.Delay)
    return true;
  if (t < e.Attack) {
    if (e.AttackStep < 0) {
      e.Envelope += e.AttackStepS;
    } else {
      const int ix = std::min(static_cast<int>(e.TablePos), AttackCurveSize - 1);
      e.Envelope = attackCurve[ix];
      v.WVolEnvIx = static_cast<uint16_t>(ix);
      e.TablePos += e.AttackStep;
    }
  } else if (t == e.Attack) {
    e.Envelope = 1;
    e.TablePos = 0;
    v.WVolEnvIx = 0;
  } else if (t > e.Hold && e.Sustain < 1 && e.Envelope > e.Sustain) {
    // The phase is decided per sample, so the result never depends on the block length.
    if (e.Envelope < minEnv)
      return false;
    e.TablePos += e.DecayStep;
    const int ix = static_cast<int>(e.TablePos);
    if (ix >= DecayCurveSize)
      return false;
    e.Envelope = decayCurve[ix];
    v.WVolEnvIx = static_cast<uint16_t>(ix);
    if (e.Envelope <= e.Sustain)
      e.Sustain = 1;  // the decay has reached the sustain level: it stops for good
  }
  return true;
}

// Volume envelope of one sample in release; false when the voice ends.
inline bool ReleaseEnvelopeStep(WNoteWaveRec& v, TEnvelope& e, float minEnv, const float* decayCurve) noexcept
{
  if (e.Release > 0)
    --e.Release;
  if (e.Release == 0 || e.Envelope < minEnv)
    return false;
  if (e.ReleaseStepS > 0) {
    if (e.Envelope <= minEnv)
      return false;
    e.Envelope = std::max(e.Envelope - e.ReleaseStepS, 0.0f);
    return true;
  }
  e.TablePos += e.ReleaseStep;
  const int ix = static_cast<int>(e.TablePos);
  if (ix >= DecayCurveSize)
    return false;
  e.Envelope = decayCurve[ix];
  v.WVolEnvIx = static_cast<uint16_t>(ix);
  return e.Envelope >= minEnv;
}

// Steps the voice's control state through m samples from time t. Where nothing but the volume
// envelope moves (or nothing at all), the chunk takes a shorter road to the same state.
// level, fcArr and frArr are written with the given stride.
TChunk ControlChunk(WNoteWaveRec& v, uint32_t t, int m, const TBlockFlags& bf, TPolyRamp& poly, float minEnv,
                    float* level, uint32_t* inc, float* fcArr, float* frArr, int stride) noexcept
{
  const TSynthTables& tab = SynthTables();
  const float* attackCurve = tab.AttackCurve.data();
  const float* decayCurve = tab.DecayCurve.data();
  const float* sine = tab.LfoSine.data();
  TEnvelope& e = v.WVolEnv;
  TModEnvelope& me = v.WModEnv;
  TChunk out{m, false, -1, false, false, true, 0};

  const TControlMode mode = ChooseControlMode(v, t, m, bf, poly);
  if (mode != cmFull) {
    SettleControls(v, t, bf, out);
    RunIdleVibrato(v, t, m);
    if (mode == cmConstant) {
      out.LevelVaries = false;
      out.Level = SwungLevel(e.Envelope, v.WVolumeModLFOValue) * (poly.Use ? poly.G : 1.0f);
      return out;
    }
    if (mode == cmEnvelope) {
      const float lfoGain = v.WVolumeModLFOValue, pressure = poly.Use ? poly.G : 1.0f;
      for (int i = 0; i < m; ++i, ++t) {
        const bool alive = bf.Released ? ReleaseEnvelopeStep(v, e, minEnv, decayCurve)
                                       : HeldEnvelopeStep(v, e, t, minEnv, attackCurve, decayCurve);
        if (!alive) {
          out.Count = i;
          out.Ended = true;
          return out;
        }
        level[i * stride] = SwungLevel(e.Envelope, lfoGain) * pressure;
      }
      return out;
    }
    // cmLevel: the volume envelope, the modulation LFO on volume alone, the pressure ramp.
    const bool envelopeStill = !bf.Released && (t + static_cast<uint32_t>(m) - 1 < e.Delay ||
                                                (t > e.Hold && !(e.Sustain < 1 && e.Envelope > e.Sustain)));
    if (envelopeStill && !poly.Use && bf.ModLfoActive && t >= v.WdelayModLFO) {
      // A tremolo over a steady level: only the LFO moves, one table entry per run of samples.
      constexpr uint32_t end = static_cast<uint32_t>(LfoSineSize) << 16;
      const float env = e.Envelope;
      uint32_t tick = v.WModLFOTick;
      const uint32_t factor = v.WModLFOfactor;
      float value = v.WModLFO, gain = v.WVolumeModLFOValue;
      for (int i = 0; i < m;) {
        uint32_t ix = 0;
        int run = 1;
        if (tick >= end) {
          tick = 0;  // back to the start of the table without a step
        } else {
          ix = tick >> 16;
          const uint32_t toNext = ((ix + 1) << 16) - tick;  // samples reading this entry: ceil(toNext / factor)
          run = factor ? static_cast<int>(std::min<uint32_t>((toNext + factor - 1) / factor, static_cast<uint32_t>(m - i)))
                       : m - i;
          tick += static_cast<uint32_t>(run) * factor;
        }
        const float next = sine[ix];
        if (next != value) {
          value = next;
          gain = LfoVolume(v.WModLFOToVolume, value);
        }
        const float l = SwungLevel(env, gain);
        for (int k = 0; k < run; ++k, ++i)
          level[i * stride] = l;
      }
      v.WModLFOTick = tick;
      v.WModLFO = value;
      v.WVolumeModLFOValue = gain;
      return out;
    }
    for (int i = 0; i < m; ++i, ++t) {
      const bool alive = bf.Released ? ReleaseEnvelopeStep(v, e, minEnv, decayCurve)
                                     : HeldEnvelopeStep(v, e, t, minEnv, attackCurve, decayCurve);
      if (!alive) {
        out.Count = i;
        out.Ended = true;
        return out;
      }
      if (bf.ModLfoActive && t >= v.WdelayModLFO) {
        const float previous = v.WModLFO;
        v.WModLFO = sine[StepLfo(v.WModLFOTick, v.WModLFOfactor)];
        if (v.WModLFO != previous && v.WModLFOToVolume != 0)
          v.WVolumeModLFOValue = LfoVolume(v.WModLFOToVolume, v.WModLFO);
      }
      level[i * stride] = SampleLevel(v, poly);
    }
    return out;
  }

  out.PitchVaries = bf.PitchMayVary;
  out.FilterVaries = bf.FilterMayVary;
  if (!bf.PitchMayVary) {
    const double p = v.WShiftFactorPW;
    if (p != v.WShiftFactorOld) {
      v.WcShiftFactor = PositionIncrement(p);
      v.WShiftFactorOld = p;
    }
  }
  for (int i = 0; i < m; ++i, ++t) {
    bool pitchFromModEnv = false, pitchFromModLfo = false, pitchFromVib = false, filterChanged = false;
    if (!bf.Released) {
      if (!HeldEnvelopeStep(v, e, t, minEnv, attackCurve, decayCurve)) {
        out.Count = i;
        out.Ended = true;
        return out;
      }
      if (bf.ModEnvActive && t >= me.Delay) {
        if (t < me.Attack) {
          if (me.AttackStep < 0) {
            me.Envelope += me.AttackStepS;
          } else {
            me.TablePos += me.AttackStep;
            const int ix = std::min(static_cast<int>(me.TablePos), AttackCurveSize - 1);
            me.Envelope = attackCurve[ix];
            v.WModEnvIx = static_cast<uint16_t>(ix);
          }
        } else if (t == me.Attack) {
          me.Envelope = 1;
          me.TablePos = 0;
          v.WModEnvIx = 0;
        } else if (t > me.Hold && me.Sustain < 1 && me.Envelope > me.Sustain && me.Envelope > me.DecayDec) {
          me.Envelope -= me.DecayDec;
        }
        pitchFromModEnv = v.WModEnvToPitch != 0;
        filterChanged = v.WModEnvToFilterFc != 0;
      }
    } else {
      if (!ReleaseEnvelopeStep(v, e, minEnv, decayCurve)) {
        out.Count = i;
        out.Ended = true;
        return out;
      }
      if (bf.ModEnvActive) {
        if (me.Envelope < 0)
          me.Envelope = 0;
        else if (me.Envelope > me.ReleaseDec)
          me.Envelope -= me.ReleaseDec;
        else
          me.Envelope = 0;
        pitchFromModEnv = v.WModEnvToPitch != 0;
        filterChanged = v.WModEnvToFilterFc != 0;
      }
    }

    // Vibrato LFO: kept current after its delay even without pitch depth.
    if (t >= v.WdelayVibLFO) {
      v.WVibLFO = sine[StepLfo(v.WVibLFOTick, v.WVibLFOfactor)];
      pitchFromVib = bf.VibActive;
    }
    if (bf.ModLfoActive && t >= v.WdelayModLFO) {
      const float previous = v.WModLFO;
      v.WModLFO = sine[StepLfo(v.WModLFOTick, v.WModLFOfactor)];
      pitchFromModLfo = v.WModLFOToPitch != 0;
      if (v.WModLFO != previous) {
        filterChanged = filterChanged || v.WModLFOToFilterFc != 0;
        if (v.WModLFOToVolume != 0)
          v.WVolumeModLFOValue = LfoVolume(v.WModLFOToVolume, v.WModLFO);
      }
    }

    if (bf.PitchMayVary) {
      double p = v.WShiftFactorPW;
      if (v.WPortamentoCount0 > 0) {
        --v.WPortamentoCount0;
        p += v.WPortamentoShift;
        v.WShiftFactorPW = p;
      }
      double cents = 0;
      if (pitchFromModEnv)
        cents += v.WModEnvToPitch * static_cast<double>(me.Envelope);
      if (pitchFromVib)
        cents += v.WVibLFOToPitch * static_cast<double>(v.WVibLFO);
      if (pitchFromModLfo)
        cents += v.WModLFOToPitch * static_cast<double>(v.WModLFO);
      if (cents != 0)
        p *= FastExp2(static_cast<float>(cents * (1.0 / 1200)));
      if (p != v.WShiftFactorOld) {
        v.WcShiftFactor = PositionIncrement(p);
        v.WShiftFactorOld = p;
      }
      inc[i] = v.WcShiftFactor;
    }

    if (filterChanged) {
      const int fc = std::clamp(v.WFilterFc + RoundCents(v.WModLFOToFilterFc * v.WModLFO + v.WModEnvToFilterFc * me.Envelope),
                                FilterFcMin, FilterFcMax);
      if (fc != v.WFilterFcNew) {
        v.WFilterFcNew = static_cast<uint16_t>(fc);
        if (!v.WlpFilter.defined && fc < FilterFcMax) {
          v.WlpFilter.defined = true;  // once on, the filter stays on
          out.FilterOnAt = i;
        }
        if (v.WlpFilter.defined) {
          v.WlpFilter.c = v.WFilter_c[fc - FilterFcMin];
          v.WlpFilter.r = v.WFilter_r[fc - FilterFcMin];
        }
      }
    }
    if (bf.FilterMayVary) {
      fcArr[i * stride] = v.WlpFilter.c;
      frArr[i * stride] = v.WlpFilter.r;
    }

    level[i * stride] = SampleLevel(v, poly);
  }
  return out;
}

// One wing of the band-limited filter over count points from s[j] on, stepping by step: the filter
// position hp advances by h per point (in 1/128 of a table step) until it leaves the table.
inline int64_t BandLimitedWing(const int16_t* s, int64_t j, int step, int64_t count, int64_t hp, int64_t h,
                               const TSynthTables& tab) noexcept
{
  const int16_t* imp = tab.BlImpulse.data();
  const int16_t* diff = tab.BlImpulseDiff.data();
  int64_t sum = 0;
  for (; count > 0; --count, j += step, hp += h) {
    const int64_t idx = hp >> 7;
    if (idx >= BlWingLength)
      break;
    const int32_t frac = static_cast<int32_t>(hp & 0x7F);
    const int32_t coef = imp[idx] + (frac ? (diff[idx] * frac) >> 7 : 0);
    sum += (s[j] * coef) / 16384;
  }
  return sum;
}

// The band-limited interpolator on the integer impulse table: left wing over s[k], s[k-1] ... s[0],
// right wing over s[k+1] ... while below size. Playing slower than the data (p < 1) the filter keeps
// its width, one zero crossing per point; playing faster it is stretched by the pitch factor, which
// keeps the output free of aliasing.
inline float BandLimited(const int16_t* s, uint32_t size, int64_t wf, int64_t k, double p, const TSynthTables& tab) noexcept
{
  const int64_t phase = wf & 0x7FFF;
  const int64_t rphase = (-wf) & 0x7FFF;
  const int64_t h = p < 1 ? 32768 : std::max<int64_t>(1, std::llround(32768 / p));
  const int64_t sum = BandLimitedWing(s, k, -1, k + 1, (phase * h) >> 15, h, tab) +
                      BandLimitedWing(s, k + 1, 1, static_cast<int64_t>(size) - k - 1,
                                      ((rphase * h) >> 15) + (rphase == 0 ? h : 0), h, tab);
  if (p < 1)
    return static_cast<float>(sum) * (tab.BlScale * 0.25f / 8192.0f);
  return static_cast<float>(static_cast<double>(sum) * (tab.BlScale / p * 0.25 / 8192.0));
}

// The parabola through the point before, the point and the next one, at fraction f.
inline float Quadratic(float previous, float point, float next, float f) noexcept
{
  const float ff = f * f;
  return ((ff - f) * previous + (ff + f) * next) * 0.5f - (ff - 1) * point;
}

inline TV4 Quadratic(TV4 previous, TV4 point, TV4 next, TV4 f) noexcept
{
  const TV4 ff = f * f;
  return ((ff - f) * previous + (ff + f) * next) * Splat(0.5f) - (ff - Splat(1)) * point;
}

// The normal interpolator at a constant increment, four samples at a time, for as long as every
// point read lies between the first point and lastK + 1. Returns the samples produced (a multiple of 4).
int QuadraticRun(const int16_t* s, int64_t& wf, uint32_t inc, int64_t lastK, int count, float* y, int stride) noexcept
{
  const int64_t k0 = wf >> 15;
  if (k0 < 1 || inc >= (1u << 24) || k0 > lastK)
    return 0;
  const int64_t room = (lastK << 15) + 0x7FFF - wf;
  const int64_t safe = inc ? room / inc + 1 : count;
  const int n = static_cast<int>(std::min<int64_t>(safe, count)) & ~3;
  const int16_t* base = s + k0;
  const auto step = static_cast<uint32_t>(inc);
  uint32_t rel = static_cast<uint32_t>(wf & 0x7FFF);
  for (int i = 0; i < n; i += 4, rel += 4 * step) {
    const uint32_t r0 = rel, r1 = rel + step, r2 = rel + 2 * step, r3 = rel + 3 * step;
    const int16_t* q0 = base + (r0 >> 15);
    const int16_t* q1 = base + (r1 >> 15);
    const int16_t* q2 = base + (r2 >> 15);
    const int16_t* q3 = base + (r3 >> 15);
    const TI4 pm = {q0[-1], q1[-1], q2[-1], q3[-1]};
    const TI4 p0 = {q0[0], q1[0], q2[0], q3[0]};
    const TI4 p1 = {q0[1], q1[1], q2[1], q3[1]};
    const TI4 fr = {static_cast<int32_t>(r0 & 0x7FFF), static_cast<int32_t>(r1 & 0x7FFF),
                    static_cast<int32_t>(r2 & 0x7FFF), static_cast<int32_t>(r3 & 0x7FFF)};
    const TV4 f = __builtin_convertvector(fr, TV4) * Splat(1.0f / 32768.0f);
    const TV4 out = Quadratic(__builtin_convertvector(pm, TV4), __builtin_convertvector(p0, TV4),
                              __builtin_convertvector(p1, TV4), f);
    y[i * stride] = out[0];
    y[(i + 1) * stride] = out[1];
    y[(i + 2) * stride] = out[2];
    y[(i + 3) * stride] = out[3];
  }
  wf += static_cast<int64_t>(n) * inc;
  return n;
}

// Moves through the sample for count samples, writing the interpolated points with the given
// stride; returns the samples produced (fewer when a voice that does not loop reaches its end).
template <bool Better, bool VarPitch>
int Interpolate(WNoteWaveRec& v, bool looping, const uint32_t* inc, int count, float* y, int stride) noexcept
{
  const TSynthTables& tab = SynthTables();
  const int16_t* s = v.Wave;
  const uint32_t size = v.WSize;
  const int64_t sLoop = v.WSLoop, eLoop = v.WELoop, loopLength = eLoop - sLoop + 1;
  const uint32_t constInc = v.WcShiftFactor;
  const double constP = v.WShiftFactorOld;
  int64_t wf = v.Wf;
  int i = 0;
  while (i < count) {
    if constexpr (!Better && !VarPitch) {
      // Runs that need no loop or end check.
      const int64_t lastK = looping ? eLoop - 1 : static_cast<int64_t>(size) - 2;
      const int run = QuadraticRun(s, wf, constInc, lastK, count - i, y + static_cast<ptrdiff_t>(i) * stride, stride);
      i += run;
      if (i >= count)
        break;
    }
    int64_t k = wf >> 15;
    int64_t next = k + 1;
    if (looping) {
      if (k >= eLoop) {
        if (k > eLoop) {
          k = sLoop + (k - sLoop) % loopLength;
          wf = (k << 15) | (wf & 0x7FFF);
        }
        next = k == eLoop ? sLoop : k + 1;
      }
    } else if (next >= size) {
      break;
    }
    float out;
    if constexpr (Better) {
      const double p = VarPitch ? inc[i] / 32768.0 : constP;
      out = BandLimited(s, size, wf, k, p, tab);
    } else {
      out = Quadratic(s[k > 0 ? k - 1 : 0], s[k], s[next], static_cast<float>(wf & 0x7FFF) * (1.0f / 32768.0f));
    }
    y[i * stride] = out;
    wf += VarPitch ? inc[i] : constInc;
    ++i;
  }
  v.Wf = wf;
  return i;
}

using TInterpolator = int (*)(WNoteWaveRec&, bool, const uint32_t*, int, float*, int) noexcept;

TInterpolator PickInterpolator(bool better, bool varPitch) noexcept
{
  if (better)
    return varPitch ? Interpolate<true, true> : Interpolate<true, false>;
  return varPitch ? Interpolate<false, true> : Interpolate<false, false>;
}

// Per-lane state of the group's filter and mix during one chunk.
struct TLaneMix {
  float Gain[RenderLanes];
  float VolL[RenderLanes], VolR[RenderLanes];
  float C[RenderLanes], R[RenderLanes];  // coefficients of lanes whose filter holds still
  float Level[RenderLanes];              // level of lanes whose level holds still
  float FilterFrom[RenderLanes];  // the first sample the filter runs on (m: not in this chunk)
  float H0[RenderLanes], H1[RenderLanes];
  float X1[RenderLanes], X2[RenderLanes];  // the last two inputs
};

// Four horizontal sums at once: element q of the result is the sum of the elements of s[q].
inline TV4 Sums4(TV4 s0, TV4 s1, TV4 s2, TV4 s3) noexcept
{
  const TV4 a = __builtin_shufflevector(s0, s1, 0, 4, 1, 5) + __builtin_shufflevector(s0, s1, 2, 6, 3, 7);
  const TV4 b = __builtin_shufflevector(s2, s3, 0, 4, 1, 5) + __builtin_shufflevector(s2, s3, 2, 6, 3, 7);
  return __builtin_shufflevector(a, b, 0, 1, 4, 5) + __builtin_shufflevector(a, b, 2, 3, 6, 7);
}

// The filters, levels and pans of the group's lanes over m samples. Filter state only advances from
// each lane's first filtered sample; unfiltered samples pass as they are. The eight lanes are two
// vectors of four, kept in registers: the filters' recurrences of different voices overlap.
//
// The low-pass is b0 (1 + z^-1)^2 / (1 + a1 z^-1 + a2 z^-2) times its DC gain, with c = 1 + a1 + a2
// = 4 b0 and r = a2 from the tables. The two zeros at the Nyquist frequency act on the input
// (x + 2 x1 + x2, four times the input at DC); the poles run as two accumulations, n0 carrying the
// change and n1 the output, which keeps its precision in floats down to the lowest cutoffs where
// the direct form's a1 and a2 lose it. Gain holds a quarter of the DC gain, undoing the zeros' four.
template <bool Masked, bool SameChannel, bool VarCoef, bool VarLevel>
void MixGroup(const float* level, const float* y, const float* cArr, const float* rArr, int m, TLaneMix& lm,
              float* const* left, float* const* right) noexcept
{
  TV4 h0a = Load4(lm.H0), h0b = Load4(lm.H0 + 4), h1a = Load4(lm.H1), h1b = Load4(lm.H1 + 4);
  TV4 x1a = Load4(lm.X1), x1b = Load4(lm.X1 + 4), x2a = Load4(lm.X2), x2b = Load4(lm.X2 + 4);
  const TV4 gainA = Load4(lm.Gain), gainB = Load4(lm.Gain + 4);
  const TV4 volLa = Load4(lm.VolL), volLb = Load4(lm.VolL + 4), volRa = Load4(lm.VolR), volRb = Load4(lm.VolR + 4);
  const TV4 fromA = Load4(lm.FilterFrom), fromB = Load4(lm.FilterFrom + 4);
  const TV4 cA = Load4(lm.C), cB = Load4(lm.C + 4), rA = Load4(lm.R), rB = Load4(lm.R + 4);
  const TV4 levelA = Load4(lm.Level), levelB = Load4(lm.Level + 4);

  // One sample of one half: filter, then level.
  auto half = [&](int i, int offset, TV4& h0, TV4& h1, TV4& x1, TV4& x2, TV4 gain, TV4 from, TV4 cConst, TV4 rConst,
                  TV4 levelConst) {
    const size_t at = static_cast<size_t>(i) * RenderLanes + static_cast<size_t>(offset);
    const TV4 x = Load4(y + at);
    const TV4 c = VarCoef ? Load4(cArr + at) : cConst;
    const TV4 r = VarCoef ? Load4(rArr + at) : rConst;
    const TV4 zeros = (x + x2) + (x1 + x1);
    x2 = x1;
    x1 = x;
    const TV4 n0 = h0 + (zeros - h1) * c;
    const TV4 n1 = h1 + n0;
    TV4 filtered = gain * n1;
    if constexpr (Masked) {
      const TI4 on = Splat(static_cast<float>(i)) >= from;
      h0 = on ? n0 * r : h0;
      h1 = on ? n1 : h1;
      filtered = on ? filtered : x;
    } else {
      h0 = n0 * r;
      h1 = n1;
    }
    return filtered * (VarLevel ? Load4(level + at) : levelConst);
  };

  int i = 0;
  if constexpr (SameChannel) {
    float* l0 = left[0];
    float* r0 = right[0];
    for (; i + 4 <= m; i += 4) {
      TV4 sl[4], sr[4];
      for (int q = 0; q < 4; ++q) {
        const TV4 a = half(i + q, 0, h0a, h1a, x1a, x2a, gainA, fromA, cA, rA, levelA);
        const TV4 b = half(i + q, 4, h0b, h1b, x1b, x2b, gainB, fromB, cB, rB, levelB);
        sl[q] = a * volLa + b * volLb;
        sr[q] = a * volRa + b * volRb;
      }
      Store4(l0 + i, Load4(l0 + i) + Sums4(sl[0], sl[1], sl[2], sl[3]));
      Store4(r0 + i, Load4(r0 + i) + Sums4(sr[0], sr[1], sr[2], sr[3]));
    }
    for (; i < m; ++i) {
      const TV4 a = half(i, 0, h0a, h1a, x1a, x2a, gainA, fromA, cA, rA, levelA);
      const TV4 b = half(i, 4, h0b, h1b, x1b, x2b, gainB, fromB, cB, rB, levelB);
      l0[i] += Sum4(a * volLa + b * volLb);
      r0[i] += Sum4(a * volRa + b * volRb);
    }
  } else {
    for (; i < m; ++i) {
      const TV4 a = half(i, 0, h0a, h1a, x1a, x2a, gainA, fromA, cA, rA, levelA);
      const TV4 b = half(i, 4, h0b, h1b, x1b, x2b, gainB, fromB, cB, rB, levelB);
      for (int j = 0; j < 4; ++j) {
        left[j][i] += lm.VolL[j] * a[j];
        right[j][i] += lm.VolR[j] * a[j];
        left[j + 4][i] += lm.VolL[j + 4] * b[j];
        right[j + 4][i] += lm.VolR[j + 4] * b[j];
      }
    }
  }
  Store4(lm.H0, h0a);
  Store4(lm.H0 + 4, h0b);
  Store4(lm.H1, h1a);
  Store4(lm.H1 + 4, h1b);
  Store4(lm.X1, x1a);
  Store4(lm.X1 + 4, x1b);
  Store4(lm.X2, x2a);
  Store4(lm.X2 + 4, x2b);
}

template <bool SameChannel, bool VarCoef, bool VarLevel>
void MixPicked(bool masked, const float* level, const float* y, const float* c, const float* r, int m, TLaneMix& lm,
               float* const* left, float* const* right) noexcept
{
  if (masked)
    MixGroup<true, SameChannel, VarCoef, VarLevel>(level, y, c, r, m, lm, left, right);
  else
    MixGroup<false, SameChannel, VarCoef, VarLevel>(level, y, c, r, m, lm, left, right);
}

template <bool SameChannel>
void Mix(bool masked, bool varCoef, bool varLevel, const float* level, const float* y, const float* c, const float* r,
         int m, TLaneMix& lm, float* const* left, float* const* right) noexcept
{
  if (varCoef)
    varLevel ? MixPicked<SameChannel, true, true>(masked, level, y, c, r, m, lm, left, right)
             : MixPicked<SameChannel, true, false>(masked, level, y, c, r, m, lm, left, right);
  else
    varLevel ? MixPicked<SameChannel, false, true>(masked, level, y, c, r, m, lm, left, right)
             : MixPicked<SameChannel, false, false>(masked, level, y, c, r, m, lm, left, right);
}

}  // namespace

void TNoteEngine::TRenderScratchDeleter::operator()(TRenderScratch* s) const noexcept
{
  delete s;
}

// Renders the voices first .. first + count - 1 (at most RenderLanes) of the block's list.
void TNoteEngine::RenderGroup(int first, int count, int n) noexcept
{
  TRenderScratch& rs = *FRender;
  const bool better = Interpolation.load(std::memory_order_relaxed) == ipBetter;
  struct TLane {
    WNoteWaveRec* V = nullptr;
    PTrackDataRec Note = nullptr;
    TBlockFlags Bf{};
    TPolyRamp Poly;
    uint32_t T = 0;
  } lanes[RenderLanes];
  float* left[RenderLanes];
  float* right[RenderLanes];
  for (int j = 0; j < RenderLanes; ++j) {
    left[j] = ChannelLeft(0);
    right[j] = ChannelRight(0);
  }
  for (int j = 0; j < count; ++j) {
    TLane& l = lanes[j];
    l.V = rs.Voices[static_cast<size_t>(first + j)];
    l.Note = rs.Notes[static_cast<size_t>(first + j)];
    l.T = l.Note->WCount;
    if (!l.V->Wave || l.V->WaveLength < 2) {
      rs.Ended[static_cast<size_t>(first + j)] = true;
      l.V = nullptr;
      continue;
    }
    l.Bf = BlockFlags(*l.Note, *l.V);
    l.Bf.FullOnly = FullControlOnly;
    const TPolyPressure& pressure = CAftertouch[l.Note->Chnl & 15][l.Note->Note & 127];
    if (pressure.g != 1 || pressure.count != 0) {
      l.Poly.Use = true;
      l.Poly.G = pressure.g;
      l.Poly.Step = pressure.step;
      l.Poly.Count = pressure.count;
    }
    left[j] = ChannelLeft(l.Note->Chnl & 15);
    right[j] = ChannelRight(l.Note->Chnl & 15);
  }

  for (int done = 0; done < n;) {
    if (StopRequest.load(std::memory_order_relaxed))
      return;
    const int m = std::min(RenderChunk, n - done);
    TLaneMix lm{};
    WNoteWaveRec* mixed[RenderLanes] = {};
    bool anyAlive = false, masked = false, sameChannel = true, varCoef = false, varLevel = false;
    bool constCoef[RenderLanes] = {}, constLevel[RenderLanes] = {};
    int channel = -1;
    for (int j = 0; j < RenderLanes; ++j) {
      TLane& l = lanes[j];
      constCoef[j] = constLevel[j] = true;
      if (!l.V) {
        for (int i = 0; i < m; ++i)
          rs.Y[static_cast<size_t>(i * RenderLanes + j)] = 0;
        continue;
      }
      WNoteWaveRec& v = *l.V;
      const bool filterWasOn = v.WlpFilter.defined;
      const TChunk chunk = ControlChunk(v, l.T, m, l.Bf, l.Poly, MinWEnv, rs.Level + j, rs.LaneInc, rs.C + j,
                                        rs.R + j, RenderLanes);
      const int produced = PickInterpolator(better, chunk.PitchVaries)(v, l.Bf.Looping, rs.LaneInc, chunk.Count,
                                                                     rs.Y + j, RenderLanes);
      for (int i = produced; i < m; ++i) {
        const size_t at = static_cast<size_t>(i * RenderLanes + j);
        rs.Y[at] = rs.Level[at] = 0;
        rs.C[at] = v.WlpFilter.c;
        rs.R[at] = v.WlpFilter.r;
      }
      constLevel[j] = !chunk.LevelVaries;
      varLevel = varLevel || chunk.LevelVaries;
      lm.Level[j] = chunk.LevelVaries ? 0 : chunk.Level;
      constCoef[j] = !chunk.FilterVaries;
      varCoef = varCoef || chunk.FilterVaries;
      lm.C[j] = v.WlpFilter.c;
      lm.R[j] = v.WlpFilter.r;
      lm.FilterFrom[j] = 0;
      if (!filterWasOn)
        lm.FilterFrom[j] = chunk.FilterOnAt >= 0 ? static_cast<float>(chunk.FilterOnAt) : static_cast<float>(m);
      masked = masked || lm.FilterFrom[j] > 0;
      lm.Gain[j] = 0.25f * v.WlpFilter.gain;
      lm.VolL[j] = v.WVolumeL;
      lm.VolR[j] = v.WVolumeR;
      lm.H0[j] = v.WlpFilter.history_0;
      lm.H1[j] = v.WlpFilter.history_1;
      lm.X1[j] = v.WlpFilter.history_01;
      lm.X2[j] = v.WlpFilter.history_11;
      const int ch = l.Note->Chnl & 15;
      sameChannel = sameChannel && (channel < 0 || channel == ch);
      channel = ch;
      mixed[j] = &v;
      anyAlive = true;
      l.T += static_cast<uint32_t>(produced);
      if (chunk.Ended || produced < chunk.Count) {
        rs.Ended[static_cast<size_t>(first + j)] = true;
        l.V = nullptr;
      }
    }
    // Lanes whose coefficients hold still join the per-sample arrays only when another lane needs them.
    if (varCoef)
      for (int j = 0; j < RenderLanes; ++j)
        if (constCoef[j])
          for (int i = 0; i < m; ++i) {
            rs.C[static_cast<size_t>(i * RenderLanes + j)] = lm.C[j];
            rs.R[static_cast<size_t>(i * RenderLanes + j)] = lm.R[j];
          }
    if (varLevel)
      for (int j = 0; j < RenderLanes; ++j)
        if (constLevel[j])
          for (int i = 0; i < m; ++i)
            rs.Level[static_cast<size_t>(i * RenderLanes + j)] = lm.Level[j];
    if (!anyAlive)
      return;
    if (sameChannel) {
      float* sameL[1] = {ChannelLeft(channel) + done};
      float* sameR[1] = {ChannelRight(channel) + done};
      Mix<true>(masked, varCoef, varLevel, rs.Level, rs.Y, rs.C, rs.R, m, lm, sameL, sameR);
    } else {
      float* laneL[RenderLanes];
      float* laneR[RenderLanes];
      for (int j = 0; j < RenderLanes; ++j) {
        laneL[j] = left[j] + done;
        laneR[j] = right[j] + done;
      }
      Mix<false>(masked, varCoef, varLevel, rs.Level, rs.Y, rs.C, rs.R, m, lm, laneL, laneR);
    }
    for (int j = 0; j < RenderLanes; ++j)
      if (mixed[j]) {
        mixed[j]->WlpFilter.history_0 = lm.H0[j];
        mixed[j]->WlpFilter.history_1 = lm.H1[j];
        mixed[j]->WlpFilter.history_01 = lm.X1[j];
        mixed[j]->WlpFilter.history_11 = lm.X2[j];
      }
    done += m;
  }
}

void TNoteEngine::RenderVoices(int n) noexcept
{
  TScopedFlushDenormals flushDenormals;
  n = std::clamp(n, 0, MaxBlockLength);
  if (n == 0)
    return;
  TRenderScratch& rs = *FRender;
  int total = 0;
  for (int i = 0; i < FNoteCount; ++i) {
    PTrackDataRec note = FNotes[static_cast<size_t>(i)];
    if (!note)
      continue;
    FWrittenChannels |= static_cast<uint16_t>(1u << (note->Chnl & 15));
    FWrittenLength = std::max(FWrittenLength, n);
    for (PWNoteWaveRec v : note->WTRz) {
      rs.Voices[static_cast<size_t>(total)] = v;
      rs.Notes[static_cast<size_t>(total)] = note;
      rs.Ended[static_cast<size_t>(total)] = false;
      ++total;
    }
  }
  for (int first = 0; first < total; first += RenderLanes)
    RenderGroup(first, std::min(RenderLanes, total - first), n);
  if (StopRequest.load(std::memory_order_relaxed))
    return;

  // Ended voices go back to the pool; notes without voices end.
  int index = 0, kept = 0;
  for (int i = 0; i < FNoteCount; ++i) {
    PTrackDataRec note = FNotes[static_cast<size_t>(i)];
    if (!note)
      continue;
    int voices = 0;
    for (int j = 0; j < note->WTRz.Count; ++j, ++index) {
      PWNoteWaveRec v = note->WTRz.Items[static_cast<size_t>(j)];
      if (rs.Ended[static_cast<size_t>(index)])
        FreeVoice(v);
      else
        note->WTRz.Items[static_cast<size_t>(voices++)] = v;
    }
    note->WTRz.Count = voices;
    // One clock for the whole note: it advances by the block whichever voice ended.
    note->WCount += static_cast<uint32_t>(n);
    if (voices == 0) {
      FreeNote(note);
      continue;
    }
    FNotes[static_cast<size_t>(kept++)] = note;
  }
  for (int i = kept; i < FNoteCount; ++i)
    FNotes[static_cast<size_t>(i)] = nullptr;
  FNoteCount = kept;
}

void TNoteEngine::ClearChannels(int n) noexcept
{
  // Everything written since the last clear, and at least the n samples asked for; channel 0 always,
  // as the renderers mix into it.
  n = std::clamp(std::max(n, FWrittenLength), 0, MaxBlockLength);
  for (int ch = 0; ch < NumMidiChannels; ++ch)
    if (ch == 0 || (FWrittenChannels & (1u << ch))) {
      std::memset(ChannelLeft(ch), 0, static_cast<size_t>(n) * sizeof(float));
      std::memset(ChannelRight(ch), 0, static_cast<size_t>(n) * sizeof(float));
    }
  FWrittenChannels = 0;
  FWrittenLength = 0;
}

}  // namespace zelto
