// The render pass: every voice of every note advances by one block. Per chunk of samples a control
// pass steps envelopes, LFOs, pitch and filter cutoff and writes the per-sample level (and, when
// modulated, the position increment and filter coefficients); then an audio pass moves through the
// sample, interpolates, filters and adds the result into the note's channel buffers.
#include "NoteEngine.h"
#include "ScopedFlushDenormals.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace zelto {
namespace {

struct TBlockFlags {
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
  int Count;         // samples before the voice ends (all of the chunk while it lives)
  bool Ended;        // an envelope ended the voice after Count samples
  int FilterOnAt;    // the sample where the filter switched on, -1 when it did not
};

// Steps the voice's control state through m samples from time t.
TChunk ControlChunk(WNoteWaveRec& v, uint32_t t, int m, const TBlockFlags& bf, TPolyRamp& poly, float minEnv,
                    float* level, uint32_t* inc, float* fcArr, float* frArr) noexcept
{
  const TSynthTables& tab = SynthTables();
  const float* attackCurve = tab.AttackCurve.data();
  const float* decayCurve = tab.DecayCurve.data();
  const float* sine = tab.LfoSine.data();
  TEnvelope& e = v.WVolEnv;
  TModEnvelope& me = v.WModEnv;
  TChunk out{m, false, -1};

  if (!bf.PitchMayVary) {
    const double p = v.WShiftFactorPW;
    if (p != v.WShiftFactorOld) {
      v.WcShiftFactor = static_cast<uint32_t>(std::lround(32768 * p));
      v.WShiftFactorOld = p;
    }
  }

  for (int i = 0; i < m; ++i, ++t) {
    bool pitchFromModEnv = false, pitchFromModLfo = false, pitchFromVib = false, filterChanged = false;

    if (!bf.Released) {
      // Volume envelope; the phase is decided per sample, so the result never depends on the block length.
      if (t >= e.Delay) {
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
          if (e.Envelope < minEnv) {
            out = {i, true, out.FilterOnAt};
            return out;
          }
          e.TablePos += e.DecayStep;
          const int ix = static_cast<int>(e.TablePos);
          if (ix >= DecayCurveSize) {
            out = {i, true, out.FilterOnAt};
            return out;
          }
          e.Envelope = decayCurve[ix];
          v.WVolEnvIx = static_cast<uint16_t>(ix);
          if (e.Envelope <= e.Sustain)
            e.Sustain = 1;  // the decay has reached the sustain level: it stops for good
        }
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
      if (e.Release > 0)
        --e.Release;
      if (e.Release == 0 || e.Envelope < minEnv) {
        out = {i, true, out.FilterOnAt};
        return out;
      }
      if (e.ReleaseStepS > 0) {
        if (e.Envelope <= minEnv) {
          out = {i, true, out.FilterOnAt};
          return out;
        }
        e.Envelope = std::max(e.Envelope - e.ReleaseStepS, 0.0f);
      } else {
        e.TablePos += e.ReleaseStep;
        const int ix = static_cast<int>(e.TablePos);
        if (ix >= DecayCurveSize) {
          out = {i, true, out.FilterOnAt};
          return out;
        }
        e.Envelope = decayCurve[ix];
        v.WVolEnvIx = static_cast<uint16_t>(ix);
        if (e.Envelope < minEnv) {
          out = {i, true, out.FilterOnAt};
          return out;
        }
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
      uint32_t ix = v.WVibLFOTick >> 16;
      if (ix >= LfoSineSize) {
        v.WVibLFOTick = 0;
        ix = 0;
      } else {
        v.WVibLFOTick += v.WVibLFOfactor;
      }
      v.WVibLFO = sine[ix];
      pitchFromVib = bf.VibActive;
    }
    if (bf.ModLfoActive && t >= v.WdelayModLFO) {
      uint32_t ix = v.WModLFOTick >> 16;
      if (ix >= LfoSineSize) {
        v.WModLFOTick = 0;
        ix = 0;
      } else {
        v.WModLFOTick += v.WModLFOfactor;
      }
      const float previous = v.WModLFO;
      v.WModLFO = sine[ix];
      pitchFromModLfo = v.WModLFOToPitch != 0;
      if (v.WModLFO != previous) {
        filterChanged = filterChanged || v.WModLFOToFilterFc != 0;
        if (v.WModLFOToVolume != 0)
          v.WVolumeModLFOValue = std::exp(0.011512925f * v.WModLFOToVolume * v.WModLFO);  // 10^(cB x lfo / 200)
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
        p *= std::exp2(cents / 1200);
      if (p != v.WShiftFactorOld) {
        v.WcShiftFactor = static_cast<uint32_t>(std::lround(32768 * p));
        v.WShiftFactorOld = p;
      }
      inc[i] = v.WcShiftFactor;
    }

    if (filterChanged) {
      const int fc = std::clamp(v.WFilterFc + static_cast<int>(std::lround(v.WModLFOToFilterFc * v.WModLFO +
                                                                          v.WModEnvToFilterFc * me.Envelope)),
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
      fcArr[i] = v.WlpFilter.c;
      frArr[i] = v.WlpFilter.r;
    }

    float l = e.Envelope * v.WVolumeModLFOValue;
    if (poly.Use) {
      if (poly.Count > 0) {
        poly.G += poly.Step;
        --poly.Count;
      }
      l *= poly.G;
    }
    level[i] = l;
  }
  return out;
}

enum TFilterMode { fmOff = 0, fmConstant = 1, fmVarying = 2 };

// The band-limited interpolator on the integer impulse table: left wing over s[k], s[k-1] ... s[0],
// right wing over s[k+1] ... while below size. Playing faster than the data (p >= 1) stretches the
// filter by the pitch factor, which keeps the output free of aliasing.
inline float BandLimited(const int16_t* s, uint32_t size, int64_t wf, int64_t k, double p, const TSynthTables& tab) noexcept
{
  const int16_t* imp = tab.BlImpulse.data();
  const int16_t* diff = tab.BlImpulseDiff.data();
  const int32_t phase = static_cast<int32_t>(wf & 0x7FFF);
  const int32_t rphase = static_cast<int32_t>((-wf) & 0x7FFF);
  int64_t sum = 0;
  if (p < 1) {
    int idx = phase >> 7;
    int frac = phase & 0x7F;
    for (int64_t j = k; j >= 0 && idx < BlWingLength; --j, idx += BlPhasesPerZero) {
      const int32_t coef = imp[idx] + (frac ? (diff[idx] * frac) >> 7 : 0);
      sum += (s[j] * coef) / 16384;
    }
    idx = (rphase >> 7) + (rphase == 0 ? BlPhasesPerZero : 0);
    frac = rphase & 0x7F;
    for (int64_t j = k + 1; j < size && idx < BlWingLength; ++j, idx += BlPhasesPerZero) {
      const int32_t coef = imp[idx] + (frac ? (diff[idx] * frac) >> 7 : 0);
      sum += (s[j] * coef) / 16384;
    }
    return static_cast<float>(sum) * (tab.BlScale * 0.25f / 8192.0f);
  }
  const int64_t h = std::max<int64_t>(1, std::llround(32768 / p));
  int64_t hp = (phase * h) >> 15;
  for (int64_t j = k; j >= 0; --j, hp += h) {
    const int64_t idx = hp >> 7;
    if (idx >= BlWingLength)
      break;
    const int32_t frac = static_cast<int32_t>(hp & 0x7F);
    const int32_t coef = imp[idx] + (frac ? (diff[idx] * frac) >> 7 : 0);
    sum += (s[j] * coef) / 16384;
  }
  hp = ((rphase * h) >> 15) + (rphase == 0 ? h : 0);
  for (int64_t j = k + 1; j < size; ++j, hp += h) {
    const int64_t idx = hp >> 7;
    if (idx >= BlWingLength)
      break;
    const int32_t frac = static_cast<int32_t>(hp & 0x7F);
    const int32_t coef = imp[idx] + (frac ? (diff[idx] * frac) >> 7 : 0);
    sum += (s[j] * coef) / 16384;
  }
  return static_cast<float>(static_cast<double>(sum) * (tab.BlScale / p * 0.25 / 8192.0));
}

// Moves through the sample for count samples and adds the voice into the buffers; returns the
// samples produced (fewer when a voice that does not loop reaches its end).
template <bool Better, bool VarPitch, int Filter>
int AudioRun(WNoteWaveRec& v, bool looping, const float* level, const uint32_t* inc, const float* fcArr,
             const float* frArr, int count, float* left, float* right) noexcept
{
  const TSynthTables& tab = SynthTables();
  const int16_t* s = v.Wave;
  const uint32_t size = v.WSize;
  const int64_t sLoop = v.WSLoop, eLoop = v.WELoop, loopLength = eLoop - sLoop + 1;
  const float volL = v.WVolumeL, volR = v.WVolumeR;
  const uint32_t constInc = v.WcShiftFactor;
  const double constP = v.WShiftFactorOld;
  float h0 = v.WlpFilter.history_0, h1 = v.WlpFilter.history_1;
  const float gain = v.WlpFilter.gain;
  float c = v.WlpFilter.c, r = v.WlpFilter.r;
  int64_t wf = v.Wf;
  int i = 0;
  for (; i < count; ++i) {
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
    float y;
    if constexpr (Better) {
      const double p = VarPitch ? inc[i] / 32768.0 : constP;
      y = BandLimited(s, size, wf, k, p, tab);
    } else {
      const float f = static_cast<float>(wf & 0x7FFF) * (1.0f / 32768.0f);
      const float ff = f * f;
      const float previous = s[k > 0 ? k - 1 : 0];
      y = ((ff - f) * previous + (ff + f) * s[next]) * 0.5f - (ff - 1) * s[k];
    }
    if constexpr (Filter != fmOff) {
      if constexpr (Filter == fmVarying) {
        c = fcArr[i];
        r = frArr[i];
      }
      h0 += (y - h1) * c;
      h1 += h0;
      h0 *= r;
      y = gain * h1;
    }
    y *= level[i];
    left[i] += volL * y;
    right[i] += volR * y;
    wf += VarPitch ? inc[i] : constInc;
  }
  v.Wf = wf;
  v.WlpFilter.history_0 = h0;
  v.WlpFilter.history_1 = h1;
  return i;
}

using TAudioRun = int (*)(WNoteWaveRec&, bool, const float*, const uint32_t*, const float*, const float*, int, float*,
                          float*) noexcept;

template <bool Better, bool VarPitch>
TAudioRun PickFilter(int filter) noexcept
{
  switch (filter) {
    case fmOff: return AudioRun<Better, VarPitch, fmOff>;
    case fmConstant: return AudioRun<Better, VarPitch, fmConstant>;
    default: return AudioRun<Better, VarPitch, fmVarying>;
  }
}

TAudioRun PickAudioRun(bool better, bool varPitch, int filter) noexcept
{
  if (better)
    return varPitch ? PickFilter<true, true>(filter) : PickFilter<true, false>(filter);
  return varPitch ? PickFilter<false, true>(filter) : PickFilter<false, false>(filter);
}

}  // namespace

bool TNoteEngine::RenderVoice(PTrackDataRec note, WNoteWaveRec& v, int n) noexcept
{
  if (!v.Wave || v.WaveLength < 2)
    return false;
  const int ch = note->Chnl & 15;
  float* left = ChannelLeft(ch);
  float* right = ChannelRight(ch);
  TBlockFlags bf{};
  bf.Released = KeyReleased(note->WKeyState);
  bf.Looping = (v.WLoopType & 1) && !(v.WLoopType == 3 && bf.Released);
  bf.ModEnvActive = v.WModEnvToPitch != 0 || v.WModEnvToFilterFc != 0;
  bf.ModLfoActive = v.WModLFOToVolume != 0 || v.WModLFOToPitch != 0 || v.WModLFOToFilterFc != 0;
  bf.VibActive = v.WVibLFOToPitch != 0;
  bf.PitchMayVary = bf.VibActive || (bf.ModEnvActive && v.WModEnvToPitch != 0) ||
                    (bf.ModLfoActive && v.WModLFOToPitch != 0) || v.WPortamentoCount0 > 0;
  bf.FilterMayVary = (bf.ModEnvActive && v.WModEnvToFilterFc != 0) || (bf.ModLfoActive && v.WModLFOToFilterFc != 0);
  TPolyPressure& pressure = CAftertouch[ch][note->Note & 127];
  TPolyRamp poly;
  if (pressure.g != 1 || pressure.count != 0) {
    poly.Use = true;
    poly.G = pressure.g;
    poly.Step = pressure.step;
    poly.Count = pressure.count;
  }
  const bool better = Interpolation.load(std::memory_order_relaxed) == ipBetter;

  alignas(64) float level[RenderChunk];
  alignas(64) uint32_t inc[RenderChunk];
  alignas(64) float fcArr[RenderChunk];
  alignas(64) float frArr[RenderChunk];
  uint32_t t = note->WCount;
  int done = 0;
  while (done < n) {
    if (StopRequest.load(std::memory_order_relaxed))
      return true;
    const int m = std::min(RenderChunk, n - done);
    const bool filterWasOn = v.WlpFilter.defined;
    const TChunk chunk = ControlChunk(v, t, m, bf, poly, MinWEnv, level, inc, fcArr, frArr);
    const int filterMode = bf.FilterMayVary ? fmVarying : fmConstant;
    int produced = 0;
    if (!filterWasOn && chunk.FilterOnAt >= 0) {
      // The filter switched on inside the chunk: the samples before run unfiltered.
      const int split = std::min(chunk.FilterOnAt, chunk.Count);
      produced = PickAudioRun(better, bf.PitchMayVary, fmOff)(v, bf.Looping, level, inc, fcArr, frArr, split,
                                                               left + done, right + done);
      if (produced == split && split < chunk.Count)
        produced += PickAudioRun(better, bf.PitchMayVary, filterMode)(
            v, bf.Looping, level + split, inc + split, fcArr + split, frArr + split, chunk.Count - split,
            left + done + split, right + done + split);
    } else {
      produced = PickAudioRun(better, bf.PitchMayVary, v.WlpFilter.defined ? filterMode : fmOff)(
          v, bf.Looping, level, inc, fcArr, frArr, chunk.Count, left + done, right + done);
    }
    t += static_cast<uint32_t>(produced);
    done += produced;
    if (chunk.Ended || produced < chunk.Count)
      return false;
  }
  return true;
}

void TNoteEngine::RenderVoices(int n) noexcept
{
  TScopedFlushDenormals flushDenormals;
  n = std::clamp(n, 0, MaxBlockLength);
  if (n == 0)
    return;
  int kept = 0;
  for (int i = 0; i < FNoteCount; ++i) {
    PTrackDataRec note = FNotes[static_cast<size_t>(i)];
    if (!note)
      continue;
    if (StopRequest.load(std::memory_order_relaxed)) {
      FNotes[static_cast<size_t>(kept++)] = note;
      continue;
    }
    int voices = 0;
    for (int j = 0; j < note->WTRz.Count; ++j) {
      PWNoteWaveRec v = note->WTRz.Items[static_cast<size_t>(j)];
      if (RenderVoice(note, *v, n))
        note->WTRz.Items[static_cast<size_t>(voices++)] = v;
      else
        FreeVoice(v);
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
  n = std::clamp(n, 0, MaxBlockLength);
  for (int ch = 0; ch < NumMidiChannels; ++ch) {
    std::memset(ChannelLeft(ch), 0, static_cast<size_t>(n) * sizeof(float));
    std::memset(ChannelRight(ch), 0, static_cast<size_t>(n) * sizeof(float));
  }
}

}  // namespace zelto
