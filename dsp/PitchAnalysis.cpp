// Pitch analysis: a real FFT of the first frames (FFTW), the two strongest peak areas of the
// magnitude spectrum, and the key nearest to the first one.
#include "PitchAnalysis.h"

#include "DspTexts.h"
#include "GenCatalogue.h"
#include "UserInterface.h"

#include <fftw3.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <mutex>
#include <new>

namespace zelto {
namespace {

// FFTW's planner is not thread-safe; plans are made and destroyed under this lock.
std::mutex PlannerLock;

struct TFftwFree {
  void operator()(void* p) const { fftwf_free(p); }
};

// The magnitudes of bins 0 .. n/2 of the first n frames.
std::vector<float> Magnitudes(const int16_t* frames, int n)
{
  std::unique_ptr<float[], TFftwFree> in(fftwf_alloc_real(static_cast<size_t>(n)));
  std::unique_ptr<fftwf_complex[], TFftwFree> out(fftwf_alloc_complex(static_cast<size_t>(n / 2 + 1)));
  if (!in || !out)
    throw std::bad_alloc();
  fftwf_plan plan;
  {
    std::lock_guard lock(PlannerLock);
    plan = fftwf_plan_dft_r2c_1d(n, in.get(), out.get(), FFTW_ESTIMATE);
  }
  if (!plan)
    throw std::bad_alloc();
  std::transform(frames, frames + n, in.get(), [](int16_t v) { return static_cast<float>(v); });
  fftwf_execute(plan);
  {
    std::lock_guard lock(PlannerLock);
    fftwf_destroy_plan(plan);
  }
  std::vector<float> magnitudes(static_cast<size_t>(n / 2 + 1));
  for (size_t k = 0; k < magnitudes.size(); ++k)
    magnitudes[k] = std::sqrt(out[k][0] * out[k][0] + out[k][1] * out[k][1]);
  return magnitudes;
}

struct TPeak {
  int32_t Bin = 0;
  float Max = 0;
  float Mean = 0;  // magnitude-weighted mean bin
  float Area = 0;  // mean magnitude over the area
};

// The largest bin of 1 .. size - 1 (the first of equals; start when none is above 0), and the area
// around it down to a tenth of its value, which is cleared from work.
TPeak FindPeak(std::vector<float>& work, int32_t start, int32_t size)
{
  TPeak p;
  p.Bin = start;
  float best = 0;
  for (int32_t k = 1; k < size; ++k)
    if (work[static_cast<size_t>(k)] > best) {
      best = work[static_cast<size_t>(k)];
      p.Bin = k;
    }
  p.Max = work[static_cast<size_t>(p.Bin)];
  const float threshold = p.Max / 10;
  double sum = 0, weighted = 0;
  int count = 0;
  auto take = [&](int32_t k) {
    float& v = work[static_cast<size_t>(k)];
    sum += v;
    weighted += static_cast<double>(v) * k;
    ++count;
    v = 0;
  };
  for (int32_t k = p.Bin; k <= size && work[static_cast<size_t>(k)] >= threshold && p.Max > 0; ++k)
    take(k);
  for (int32_t k = p.Bin - 1; k >= 0 && work[static_cast<size_t>(k)] >= threshold && p.Max > 0; --k)
    take(k);
  p.Mean = sum > 0 ? static_cast<float>(weighted / sum) : static_cast<float>(p.Bin);
  p.Area = count > 0 ? static_cast<float>(sum / count) : 0;
  return p;
}

int NearestKey(double frequency)
{
  int key = 0;
  for (int k = 1; k < 128; ++k)
    if (std::fabs(NoteFrequency(k) - frequency) < std::fabs(NoteFrequency(key) - frequency))
      key = k;
  return key;
}

}  // namespace

double NoteFrequency(int key)
{
  return 13.75 * std::exp2((key - 9) / 12.0);
}

int AnalysisLength(size_t frames)
{
  int n = 2;
  while (static_cast<size_t>(n) < frames && n * 2 <= MaxAnalysisLength)
    n *= 2;
  if (static_cast<size_t>(n) > frames)
    n /= 2;
  return n <= 31 ? 0 : n;
}

TPitchAnalysis AnalysePitch(const int16_t* frames, size_t count, uint32_t rate, int root)
{
  TPitchAnalysis a;
  a.SampleRate = rate;
  const int n = frames && rate > 0 ? AnalysisLength(count) : 0;
  if (n == 0)
    return a;
  int64_t level = 0;
  for (int i = 0; i < n; ++i)
    level += std::abs(static_cast<int>(frames[i]));
  if (level < 5)
    return a;
  a.Spectrum = Magnitudes(frames, n);
  a.FSize = n / 2;
  std::vector<float> work = a.Spectrum;
  const TPeak first = FindPeak(work, 1, a.FSize);
  TPeak second = FindPeak(work, first.Bin, a.FSize);
  TPeak chosen = first;
  if (second.Bin > 1 && second.Bin != first.Bin) {
    const auto& s = a.Spectrum;
    const auto b = static_cast<size_t>(second.Bin);
    if (s[b] > s[b - 1] && s[b] > s[b + 1]) {
      // A strong partial below the strongest one is taken as the fundamental.
      if (second.Bin < first.Bin && second.Area > first.Area / 2)
        chosen = second;
    } else {
      second = first;
    }
  }
  a.FMax1 = first.Max;
  a.FMax1_I = chosen.Bin;
  a.FMax1_I_mean = chosen.Mean;
  a.FMax1_area = chosen.Area;
  a.FMax2 = second.Max;
  a.FMax2_I = second.Bin;
  a.FMax2_I_mean = second.Mean;
  a.FMax2_area = second.Area;
  const double binWidth = static_cast<double>(rate) / 2 / a.FSize;
  a.FFTFreq = static_cast<float>(binWidth * a.FMax1_I);
  if (!(a.FFTFreq > 0) || !std::isfinite(a.FFTFreq)) {
    a.FFTFreq = 0;
    return a;
  }
  if (root < 1) {
    a.FFTRootKey = static_cast<uint8_t>(NearestKey(a.FFTFreq));
    const double cents = (12 * std::log2(a.FFTFreq / 8.176) - a.FFTRootKey) * 100;
    a.FFTCorr = static_cast<int16_t>(-std::lround(cents));
  } else {
    a.FFTRootKey = static_cast<uint8_t>(std::min(root, 127));
    a.FFTCorr = 0;
  }
  return a;
}

TPitchAnalysis CalcFFT(TSf2Riff& bank, RSampleData sample, int root)
{
  if (!sample || sample->IsRomSample() || sample->SampleRate == 0 || sample->NumSamples == 0)
    return {};
  try {
    const TWaveArr* frames = &sample->Wave;
    TWaveArr buffer;
    if (sample->Wave.empty()) {
      buffer.resize(sample->NumSamples);
      if (!bank.GetRSampleDataWav(sample, buffer.data()))
        return {};
      frames = &buffer;
    }
    const size_t count = std::min<size_t>(sample->NumSamples, frames->size());
    TPitchAnalysis a = AnalysePitch(frames->data(), count, sample->SampleRate, root);
    if (a.FSize > 0 && a.FMax1_I > a.FSize)
      UI().ShowMessage(mkWarning, dsptext::RootMayBeInvalid);
    return a;
  } catch (const std::bad_alloc&) {
    UI().ShowMessage(mkError, dsptext::OutOfMemory);
    return {};
  }
}

std::string PitchAnalysisText(const TPitchAnalysis& a)
{
  if (!a.Found())
    return dsptext::PitchNotFound;
  const int key = a.FFTRootKey;
  const int octave = key / 12 - (MiddleCSetting.load() == mcC3 ? 2 : 0);
  char text[96];
  std::snprintf(text, sizeof text, "%d (%s%d=%.1fHz) + Correction %d cent", key, NoteName(key).c_str(), octave,
                NoteFrequency(key), a.FFTCorr);
  return text;
}

void SetRootAndCorrection(const TPitchAnalysis& a, RSampleData0bj& header)
{
  if (!a.Found())
    return;
  header.Correction = static_cast<int8_t>(std::clamp<int>(a.FFTCorr, -128, 127));
  header.OriginalKey = a.FFTRootKey;
}

}  // namespace zelto
