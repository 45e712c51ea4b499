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

// The period of the frames in frames (with a fraction), from the normalised difference function of
// the whole block (as the YIN estimator makes it, its autocorrelation by FFT); 0 when the frames
// show no clear period between 2 frames and a twentieth of a second (or half the block).
double PeriodOf(const int16_t* frames, int n, uint32_t rate)
{
  const int maxLag = std::min(n / 2, static_cast<int>(rate / 20));
  if (maxLag < 4)
    return 0;
  // Linear autocorrelation r(tau) = sum x[t] x[t + tau] through a transform of twice the length.
  const int m = 2 * n;
  std::unique_ptr<float[], TFftwFree> buffer(fftwf_alloc_real(static_cast<size_t>(m)));
  std::unique_ptr<fftwf_complex[], TFftwFree> spectrum(fftwf_alloc_complex(static_cast<size_t>(m / 2 + 1)));
  if (!buffer || !spectrum)
    throw std::bad_alloc();
  fftwf_plan forward, backward;
  {
    std::lock_guard lock(PlannerLock);
    forward = fftwf_plan_dft_r2c_1d(m, buffer.get(), spectrum.get(), FFTW_ESTIMATE);
    backward = fftwf_plan_dft_c2r_1d(m, spectrum.get(), buffer.get(), FFTW_ESTIMATE);
  }
  std::vector<double> r(static_cast<size_t>(maxLag) + 2);
  if (forward && backward) {
    std::fill(buffer.get(), buffer.get() + m, 0.0f);
    std::transform(frames, frames + n, buffer.get(), [](int16_t v) { return static_cast<float>(v) / 32768; });
    fftwf_execute(forward);
    for (int k = 0; k <= m / 2; ++k) {
      spectrum[k][0] = spectrum[k][0] * spectrum[k][0] + spectrum[k][1] * spectrum[k][1];
      spectrum[k][1] = 0;
    }
    fftwf_execute(backward);
    for (size_t tau = 0; tau < r.size(); ++tau)
      r[tau] = static_cast<double>(buffer[tau]) / m;
  }
  {
    std::lock_guard lock(PlannerLock);
    if (forward)
      fftwf_destroy_plan(forward);
    if (backward)
      fftwf_destroy_plan(backward);
  }
  if (!forward || !backward)
    throw std::bad_alloc();
  // d(tau) = sum over t < n - tau of (x[t] - x[t + tau])^2, per term, from energies of both ends.
  std::vector<double> energy(static_cast<size_t>(n) + 1, 0);  // energy of frames [0, i)
  for (int i = 0; i < n; ++i) {
    const double v = frames[i] / 32768.0;
    energy[static_cast<size_t>(i) + 1] = energy[static_cast<size_t>(i)] + v * v;
  }
  std::vector<double> normalised(r.size(), 1);
  double running = 0;
  for (int tau = 1; tau < static_cast<int>(r.size()); ++tau) {
    const auto t = static_cast<size_t>(tau);
    const double head = energy[static_cast<size_t>(n) - t], tail = energy[static_cast<size_t>(n)] - energy[t];
    const double d = std::max(0.0, head + tail - 2 * r[t]) / (n - tau);
    running += d;
    normalised[t] = running > 0 ? d * tau / running : 1;
  }
  // The first dip below the threshold, followed to its bottom; else no clear period.
  constexpr double threshold = 0.15;
  int best = 0;
  for (int tau = 2; tau <= maxLag; ++tau)
    if (normalised[static_cast<size_t>(tau)] < threshold) {
      while (tau + 1 <= maxLag && normalised[static_cast<size_t>(tau) + 1] < normalised[static_cast<size_t>(tau)])
        ++tau;
      best = tau;
      break;
    }
  if (best == 0)
    return 0;
  // A parabola through the bottom and its neighbours places the period between frames.
  const double a = normalised[static_cast<size_t>(best) - 1], b = normalised[static_cast<size_t>(best)],
               c = normalised[static_cast<size_t>(best) + 1];
  const double bend = a - 2 * b + c;
  const double shift = bend > 0 ? std::clamp(0.5 * (a - c) / bend, -0.5, 0.5) : 0;
  return best + shift;
}

// The frames a looped sample plays: up to its loop end, then the loop again and again, to at least
// length frames; an unlooped sample's own frames.
std::vector<int16_t> PlayedFrames(const int16_t* frames, size_t count, uint32_t loopStart, uint32_t loopEnd, size_t length)
{
  if (!(loopEnd > loopStart + 1 && loopEnd <= count))
    return {frames, frames + count};
  std::vector<int16_t> played(frames, frames + loopEnd);
  while (played.size() < length)
    played.insert(played.end(), frames + loopStart, frames + loopEnd);
  return played;
}

// The period of what the sample plays once its attack is over: a quarter of the played frames is
// skipped, and at most 32768 frames after it are searched.
double PlayedPeriod(const int16_t* frames, size_t count, uint32_t rate, uint32_t loopStart, uint32_t loopEnd)
{
  constexpr size_t playedLength = 32768;
  std::vector<int16_t> played;
  if (loopEnd > loopStart + 1 && loopEnd <= count && count < playedLength * 2) {
    played = PlayedFrames(frames, count, loopStart, loopEnd, playedLength);
    frames = played.data();
    count = played.size();
  }
  const size_t attack = count / 4;
  const int m = std::min(static_cast<int>(playedLength), AnalysisLength(count - attack));
  return m > 0 ? PeriodOf(frames + attack, m, rate) : 0;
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

TPitchAnalysis AnalysePitch(const int16_t* frames, size_t count, uint32_t rate, int root, uint32_t loopStart,
                            uint32_t loopEnd)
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
  // The strongest partial is often a harmonic: the waveform's own period, where it shows one,
  // decides the fundamental, and the peak only where it does not.
  const double period = PlayedPeriod(frames, count, rate, loopStart, loopEnd);
  a.FFTFreq = static_cast<float>(period > 0 ? rate / period : binWidth * a.FMax1_I);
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

TPitchAnalysis CalcFFT(TSf2Riff& bank, RSampleData sample, int root, bool* unreadable)
{
  if (unreadable)
    *unreadable = false;
  if (!sample || sample->IsRomSample() || sample->SampleRate == 0 || sample->NumSamples == 0)
    return {};
  try {
    const TWaveArr* frames = &sample->Wave;
    TWaveArr buffer;
    if (sample->Wave.empty()) {
      buffer.resize(sample->NumSamples);
      if (!bank.GetRSampleDataWav(sample, buffer.data())) {
        if (unreadable)
          *unreadable = true;
        return {};
      }
      frames = &buffer;
    }
    const size_t count = std::min<size_t>(sample->NumSamples, frames->size());
    TPitchAnalysis a = AnalysePitch(frames->data(), count, sample->SampleRate, root, sample->Startloop, sample->Endloop);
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
