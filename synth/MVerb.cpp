// The plate reverb and its building blocks.
#include "MVerb.h"

#include "ScopedFlushDenormals.h"

#include <algorithm>
#include <cmath>

namespace zelto {

const char* const ReverbProgramNames[NumReverbPrograms] = {"Subtle", "Cupboard", "Dark", "Club", "Stadium"};
std::atomic<TMVerb*> ActiveReverb{nullptr};

namespace {

constexpr double Pi = 3.14159265358979323846;

struct TProgram {
  float Damping, Bandwidth, Size, Mix, EarlyMix;
};
constexpr TProgram Programs[NumReverbPrograms] = {
    {0, 1, 0.5f, 0.15f, 0.75f},  // Subtle
    {0, 1, 0.25f, 0.35f, 0.75f}, // Cupboard
    {0.9f, 0.1f, 0.7f, 0.5f, 0.5f},  // Dark
    {0.5f, 0.5f, 0.5f, 0.5f, 0.5f},  // Club
    {0, 1, 1, 0.4f, 0.75f},      // Stadium
};

// Tank sizes and taps as fractions of the rate times Size.
constexpr double AllpassTankSize[4] = {0.020, 0.060, 0.030, 0.089};
constexpr double AllpassTankTaps[4][2] = {{0, 0}, {0.006, 0.041}, {0, 0}, {0.031, 0.011}};
constexpr double DelayTankSize[4] = {0.15, 0.12, 0.14, 0.11};
constexpr double DelayTankTaps[4][3] = {{0.067, 0.011, 0.121}, {0.036, 0.089, 0}, {0.0089, 0.099, 0}, {0.067, 0.0041, 0}};
constexpr double InputDiffuserSize[4] = {0.0048, 0.0036, 0.0127, 0.0093};
constexpr float InputDiffuserFeedback[4] = {0.75f, 0.75f, 0.625f, 0.625f};

}  // namespace

// --- delay memory ---

void TDelayBuffer::Reserve(uint32_t capacity)
{
  FMemory.assign(std::max<uint32_t>(capacity, 1), 0.0f);
  FBuffer = FMemory.data();
  FSize = std::min<uint32_t>(FSize, static_cast<uint32_t>(FMemory.size()));
}

void TDelayBuffer::SetBufferSize(double v) noexcept
{
  const long n = std::lround(std::max(v, 0.0));
  FSize = static_cast<uint32_t>(std::min<long>(n, static_cast<long>(FMemory.size())));
  Clear();
}

void TDelayBuffer::Clear() noexcept
{
  std::fill(FMemory.begin(), FMemory.begin() + FSize, 0.0f);
}

uint32_t TDelayBuffer::Tap(double v) const noexcept
{
  const long i = std::lround(std::max(v, 0.0));
  return FSize ? static_cast<uint32_t>(i % static_cast<long>(FSize)) : 0;
}

namespace {

// The all-pass step on the delay memory at index.
inline float AllpassStep(float* buffer, uint32_t index, float feedback, float x) noexcept
{
  const float y = buffer[index] - feedback * x;
  buffer[index] = x + feedback * y;
  return y;
}

}  // namespace

float TAllpass::Process(float x) noexcept
{
  if (FSize == 0)
    return 0;
  const float y = AllpassStep(FBuffer, fIndex, fFeedback, x);
  Advance(fIndex);
  return y;
}

void TAllpass4Tap::SetIndex(double i2, double i3) noexcept
{
  fIndex1 = 0;
  fIndex2 = Tap(i2);
  fIndex3 = Tap(i3);
}

float TAllpass4Tap::Process(float x) noexcept
{
  if (FSize == 0)
    return 0;
  const float y = AllpassStep(FBuffer, fIndex1, fFeedback, x);
  Advance(fIndex1);
  Advance(fIndex2);
  Advance(fIndex3);
  return y;
}

void TDelayLine4Tap::SetIndex(double i2, double i3, double i4) noexcept
{
  fIndex1 = 0;
  fIndex2 = Tap(i2);
  fIndex3 = Tap(i3);
  fIndex4 = Tap(i4);
}

float TDelayLine4Tap::Process(float x) noexcept
{
  if (FSize == 0)
    return 0;
  const float y = FBuffer[fIndex1];
  FBuffer[fIndex1] = x;
  Advance(fIndex1);
  Advance(fIndex2);
  Advance(fIndex3);
  Advance(fIndex4);
  return y;
}

void TDelayLine8Tap::SetIndex(const double (&taps)[6]) noexcept
{
  fIndex[0] = 0;
  for (int i = 0; i < 6; ++i)
    fIndex[i + 1] = Tap(taps[i]);
}

float TDelayLine8Tap::Process(float x) noexcept
{
  if (FSize == 0)
    return 0;
  const float y = FBuffer[fIndex[0]];
  FBuffer[fIndex[0]] = x;
  for (uint32_t& i : fIndex)
    Advance(i);
  return y;
}

float TDelayLine8Tap::BufferValues() const noexcept
{
  if (FSize == 0)
    return 0;
  const float* b = FBuffer;
  return 0.6f * b[fIndex[1]] + 0.4f * b[fIndex[2]] + 0.3f * b[fIndex[3]] + 0.3f * b[fIndex[4]] +
         0.1f * b[fIndex[5]] + 0.1f * b[fIndex[6]];
}

// --- filter ---

void TStateVariable::SetSampleRate(float rate) noexcept
{
  fsampleRate = 4 * rate;
  Recompute();
}

void TStateVariable::SetFrequency(float frequency) noexcept
{
  ffrequency = frequency;
  Recompute();
}

void TStateVariable::Recompute() noexcept
{
  f = static_cast<float>(2 * std::sin(Pi * ffrequency / fsampleRate));
}

float TStateVariable::Process(float x) noexcept
{
  for (int i = 0; i < 4; ++i) {
    flow = f * fband + flow + 1e-25f;
    fband = fband + f * (x - flow - q * fband);
  }
  return flow;
}

// --- the reverb ---

TMVerb::TMVerb()
{
  SetRate(44100);
  currProgNum = -1;
  SelectProgram(0);
  newProgNum = -1;
  Reset();
}

void TMVerb::SetRate(int sampleRate)
{
  SampleRate = std::max(sampleRate, 1000);
  const double r = SampleRate;
  // Capacity for the largest tank (Size 1) and the fixed parts.
  for (int i = 0; i < 4; ++i) {
    Allpass[i].Reserve(static_cast<uint32_t>(r * InputDiffuserSize[i]) + 2);
    allpassFourTap[i].Reserve(static_cast<uint32_t>(r * AllpassTankSize[i]) + 2);
    staticDelayLine[i].Reserve(static_cast<uint32_t>(r * DelayTankSize[i]) + 2);
  }
  earlyReflectionsDelayL.Reserve(static_cast<uint32_t>(r * 0.089) + 2);
  earlyReflectionsDelayR.Reserve(static_cast<uint32_t>(r * 0.069) + 2);
  for (TStateVariable* f : {&bandwidthFilter0, &bandwidthFilter1, &damping0, &damping1})
    f->SetSampleRate(static_cast<float>(r));
  // The filter frequencies depend on the rate's limit.
  setParameter(rDAMPINGFREQ, DampingFreq);
  setParameter(rBANDWIDTHFREQ, BandwidthFreq);
  Reset();
}

void TMVerb::SizeTank() noexcept
{
  const double a = SampleRate * Size;
  for (int i = 0; i < 4; ++i) {
    allpassFourTap[i].SetBufferSize(a * AllpassTankSize[i]);
    allpassFourTap[i].SetIndex(a * AllpassTankTaps[i][0], a * AllpassTankTaps[i][1]);
    staticDelayLine[i].SetBufferSize(a * DelayTankSize[i]);
    staticDelayLine[i].SetIndex(a * DelayTankTaps[i][0], a * DelayTankTaps[i][1], a * DelayTankTaps[i][2]);
  }
}

void TMVerb::Reset() noexcept
{
  PreviousLeftTank = PreviousRightTank = 0;
  for (TStateVariable* f : {&bandwidthFilter0, &bandwidthFilter1, &damping0, &damping1}) {
    f->SetSampleRate(static_cast<float>(SampleRate));
    f->Reset();
  }
  const double r = SampleRate;
  for (int i = 0; i < 4; ++i) {
    Allpass[i].SetBufferSize(r * InputDiffuserSize[i]);
    Allpass[i].fFeedback = InputDiffuserFeedback[i];
    allpassFourTap[i].fFeedback = 0.5f;
  }
  SizeTank();
  earlyReflectionsDelayL.SetBufferSize(r * 0.089);
  earlyReflectionsDelayL.SetIndex({r * 0.0199, r * 0.0219, r * 0.0354, r * 0.0389, r * 0.0414, r * 0.0692});
  earlyReflectionsDelayR.SetBufferSize(r * 0.069);
  earlyReflectionsDelayR.SetIndex({r * 0.0099, r * 0.011, r * 0.0182, r * 0.0189, r * 0.0213, r * 0.0431});
}

void TMVerb::setParameter(TParams pindex, float value) noexcept
{
  if (value < 0)
    return;
  value = std::min(value, 1.0f);
  switch (pindex) {
    case rDAMPINGFREQ:
      DampingFreq = value;
      damping0.SetFrequency(FilterFrequency((1 - value) * 18400 + 100));
      damping1.SetFrequency(FilterFrequency((1 - value) * 18400 + 100));
      break;
    case rBANDWIDTHFREQ:
      BandwidthFreq = value;
      bandwidthFilter0.SetFrequency(FilterFrequency(value * 18400 + 100));
      bandwidthFilter1.SetFrequency(FilterFrequency(value * 18400 + 100));
      break;
    case rSIZE:
      Size = 0.95f * value + 0.05f;
      SizeTank();
      break;
    case rMIX:
      Mix = value;
      break;
    case rEARLYMIX:
      EarlyMix = value;
      break;
    case rDENSITY:
    case rDECAY:
      break;  // accepted and ignored: the tank decay stays 0.4
  }
}

float TMVerb::FilterFrequency(float hz) const noexcept
{
  // The state-variable filters run away above this at low rates (18.5 kHz at 22050 Hz would).
  return std::min(hz, 0.45f * static_cast<float>(SampleRate));
}

void TMVerb::SelectProg(int prog) noexcept
{
  newProgNum.store(prog);
  if (currProgNum < 0)
    SelectProgram(prog);
}

void TMVerb::SelectProgram(int prog) noexcept
{
  currProgNum = prog;
  if (prog < 0 || prog >= NumReverbPrograms) {
    Mix = 0;
    return;
  }
  const TProgram& p = Programs[prog];
  setParameter(rDAMPINGFREQ, p.Damping);
  setParameter(rBANDWIDTHFREQ, p.Bandwidth);
  setParameter(rSIZE, p.Size);
  setParameter(rMIX, p.Mix);
  setParameter(rEARLYMIX, p.EarlyMix);
}

void TMVerb::Process(float* Left, float* Right, int numSamples) noexcept
{
  TScopedFlushDenormals flushDenormals;
  const int requested = newProgNum.load();
  if (requested >= 0 && requested != currProgNum)
    SelectProgram(requested);
  if (currProgNum < 0)
    return;
  const float earlyK = 1 - EarlyMix;
  for (int i = 0; i < numSamples; ++i) {
    // Inputs below one 16-bit step are taken as silence, so the tanks never run on denormals.
    const float xL = std::fabs(Left[i]) < 1 ? 0.0f : Left[i];
    const float xR = std::fabs(Right[i]) < 1 ? 0.0f : Right[i];
    const float eL = bandwidthFilter0.Process(xL);
    const float eR = bandwidthFilter1.Process(xR);
    float u = (eL + eR) * 0.5f;
    for (TAllpass& a : Allpass)
      u = a.Process(u);
    float tL = allpassFourTap[0].Process(u + PreviousRightTank);
    tL = staticDelayLine[0].Process(tL);
    tL = damping0.Process(tL);
    tL = allpassFourTap[1].Process(tL);
    tL = staticDelayLine[1].Process(tL);
    float tR = allpassFourTap[2].Process(u + PreviousLeftTank);
    tR = staticDelayLine[2].Process(tR);
    tR = damping1.Process(tR);
    tR = allpassFourTap[3].Process(tR);
    tR = staticDelayLine[3].Process(tR);
    PreviousLeftTank = tL * Decay;
    PreviousRightTank = tR * Decay;
    const TDelayLine4Tap* S = staticDelayLine;
    const TAllpass4Tap* A = allpassFourTap;
    float wetL = EarlyMix * 0.6f *
                 (S[2].GetValue2() + S[2].GetValue1() - A[3].GetValue1() + S[3].GetValue1() - S[0].GetValue1() -
                  A[1].GetValue1() - S[1].GetValue1());
    float wetR = EarlyMix * 0.6f *
                 (S[0].GetValue3() + S[0].GetValue2() - A[1].GetValue2() + S[1].GetValue2() - S[2].GetValue3() -
                  A[3].GetValue2() - S[3].GetValue2());
    if (earlyK > 0.01f) {
      const float outL = earlyReflectionsDelayL.Process(eL * 0.5f + eR * 0.3f);
      wetL += earlyK * (outL + earlyReflectionsDelayL.BufferValues() + eL * 0.2f + eR * 0.1f);
      const float outR = earlyReflectionsDelayR.Process(eL * 0.3f + eR * 0.5f);
      wetR += earlyK * (outR + earlyReflectionsDelayR.BufferValues() + eL * 0.1f + eR * 0.2f);
    }
    Left[i] = xL + Mix * (wetL - xL);
    Right[i] = xR + Mix * (wetR - xR);
  }
}

}  // namespace zelto
