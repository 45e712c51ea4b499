// The plate reverb: band-limited mono input, four input diffusers, two cross-coupled tanks with
// damping, output taps along both tanks, early reflections and a dry/wet mix; five fixed programs.
#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

namespace zelto {

// Delay memory of the reverb's building blocks. Sized to the largest program at the rate, so that
// changing the program while playing only clears and re-taps it.
class TDelayBuffer {
public:
  void Reserve(uint32_t capacity);
  // Sizes the buffer to round(v) floats (within the reserved capacity), clears it.
  void SetBufferSize(double v) noexcept;
  void Clear() noexcept;
  uint32_t Size() const { return FSize; }

protected:
  float* FBuffer = nullptr;
  uint32_t FSize = 0;
  std::vector<float> FMemory;

  uint32_t Tap(double v) const noexcept;
  void Advance(uint32_t& index) const noexcept { index = index + 1 >= FSize ? 0 : index + 1; }
};

class TAllpass : public TDelayBuffer {
public:
  float fFeedback = 0.5f;
  uint32_t fIndex = 0;
  void SetBufferSize(double v) noexcept
  {
    TDelayBuffer::SetBufferSize(v);
    fIndex = 0;
  }
  float Process(float x) noexcept;
};

class TAllpass4Tap : public TDelayBuffer {
public:
  float fFeedback = 0.5f;
  uint32_t fIndex1 = 0, fIndex2 = 0, fIndex3 = 0;
  void SetBufferSize(double v) noexcept
  {
    TDelayBuffer::SetBufferSize(v);
    fIndex1 = fIndex2 = fIndex3 = 0;
  }
  void SetIndex(double i2, double i3) noexcept;
  float Process(float x) noexcept;
  float GetValue1() const noexcept { return FSize ? FBuffer[fIndex2] : 0; }
  float GetValue2() const noexcept { return FSize ? FBuffer[fIndex3] : 0; }
};

class TDelayLine4Tap : public TDelayBuffer {
public:
  uint32_t fIndex1 = 0, fIndex2 = 0, fIndex3 = 0, fIndex4 = 0;
  void SetBufferSize(double v) noexcept
  {
    TDelayBuffer::SetBufferSize(v);
    fIndex1 = fIndex2 = fIndex3 = fIndex4 = 0;
  }
  void SetIndex(double i2, double i3, double i4) noexcept;
  float Process(float x) noexcept;
  float GetValue1() const noexcept { return FSize ? FBuffer[fIndex2] : 0; }
  float GetValue2() const noexcept { return FSize ? FBuffer[fIndex3] : 0; }
  float GetValue3() const noexcept { return FSize ? FBuffer[fIndex4] : 0; }
};

class TDelayLine8Tap : public TDelayBuffer {
public:
  uint32_t fIndex[7] = {};
  void SetBufferSize(double v) noexcept
  {
    TDelayBuffer::SetBufferSize(v);
    for (uint32_t& i : fIndex)
      i = 0;
  }
  void SetIndex(const double (&taps)[6]) noexcept;
  float Process(float x) noexcept;
  float BufferValues() const noexcept;
};

// A state-variable low-pass run four times per sample.
class TStateVariable {
public:
  void SetSampleRate(float rate) noexcept;
  void SetFrequency(float frequency) noexcept;
  void Reset() noexcept { flow = fband = 0; }
  float Process(float x) noexcept;

private:
  void Recompute() noexcept;
  float fsampleRate = 4 * 44100.0f;
  float ffrequency = 1000;
  float q = 2;
  float f = 0;
  float flow = 0, fband = 0;
};

enum TParams { rDAMPINGFREQ = 0, rDENSITY, rBANDWIDTHFREQ, rDECAY, rSIZE, rMIX, rEARLYMIX };

constexpr int NumReverbPrograms = 5;
// The program names as the reverb window lists them.
extern const char* const ReverbProgramNames[NumReverbPrograms];

class TMVerb {
public:
  // Program 0 at 44100 Hz. [UI]
  TMVerb();
  // Stores the rate, sizes every buffer for it and resets. [UI][STOPPED]
  void SetRate(int sampleRate);
  // Clears the state and sizes and taps the delays from the rate and Size. [UI][STOPPED]
  void Reset() noexcept;
  // Sets one parameter (0..1; below 0 ignored, above 1 taken as 1). [RT]
  void setParameter(TParams pindex, float value) noexcept;
  // Requests a program; it takes effect at the start of the next Process. [ANY]
  void SelectProg(int prog) noexcept;
  // Applies a program now: a number outside the five passes the signal dry. [RT]
  void SelectProgram(int prog) noexcept;
  // Processes a stereo buffer in place (values in 16-bit sample units). [RT]
  void Process(float* Left, float* Right, int numSamples) noexcept;

  // Buffer sizes in samples: the input diffusers and the tank delays, 0..3 each. [ANY]
  uint32_t DiffuserSize(int i) const { return Allpass[i & 3].Size(); }
  uint32_t TankDelaySize(int i) const { return staticDelayLine[i & 3].Size(); }

  int currProgNum = -1;
  std::atomic<int> newProgNum{-1};
  int SampleRate = 44100;
  float DampingFreq = 1, BandwidthFreq = 1, Decay = 0.4f, Mix = 1, EarlyMix = 1, Size = 1;

private:
  void SizeTank() noexcept;
  float FilterFrequency(float hz) const noexcept;

  TAllpass Allpass[4];
  TAllpass4Tap allpassFourTap[4];
  TDelayLine4Tap staticDelayLine[4];
  TStateVariable bandwidthFilter0, bandwidthFilter1, damping0, damping1;
  TDelayLine8Tap earlyReflectionsDelayL, earlyReflectionsDelayR;
  float PreviousLeftTank = 0, PreviousRightTank = 0;
};

// The reverb of the running renderer, nullptr when none runs.
extern std::atomic<TMVerb*> ActiveReverb;

}  // namespace zelto
