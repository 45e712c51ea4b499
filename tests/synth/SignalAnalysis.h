// Measurements on rendered audio for the synthesizer tests: spectra, peak frequencies, levels.
#pragma once

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstddef>
#include <vector>

namespace zelto::test {

// In-place radix-2 FFT (size a power of two).
inline void Fft(std::vector<std::complex<double>>& a)
{
  const size_t n = a.size();
  for (size_t i = 1, j = 0; i < n; ++i) {
    size_t bit = n >> 1;
    for (; j & bit; bit >>= 1)
      j ^= bit;
    j ^= bit;
    if (i < j)
      std::swap(a[i], a[j]);
  }
  for (size_t len = 2; len <= n; len <<= 1) {
    const double angle = -2 * M_PI / static_cast<double>(len);
    const std::complex<double> wl(std::cos(angle), std::sin(angle));
    for (size_t i = 0; i < n; i += len) {
      std::complex<double> w(1);
      for (size_t k = 0; k < len / 2; ++k) {
        const std::complex<double> u = a[i + k], v = a[i + k + len / 2] * w;
        a[i + k] = u + v;
        a[i + k + len / 2] = u - v;
        w *= wl;
      }
    }
  }
}

inline std::vector<double> HannWindowed(const std::vector<double>& x)
{
  std::vector<double> w(x.size());
  for (size_t i = 0; i < x.size(); ++i)
    w[i] = x[i] * (0.5 - 0.5 * std::cos(2 * M_PI * static_cast<double>(i) / static_cast<double>(x.size() - 1)));
  return w;
}

// Magnitude of the windowed signal's spectrum at any frequency (the DTFT, evaluated directly).
inline double SpectrumAt(const std::vector<double>& windowed, double rate, double hz)
{
  const double w = 2 * M_PI * hz / rate;
  // Goertzel recursion
  double s1 = 0, s2 = 0;
  const double coeff = 2 * std::cos(w);
  for (double v : windowed) {
    const double s0 = v + coeff * s1 - s2;
    s2 = s1;
    s1 = s0;
  }
  return std::sqrt(std::max(0.0, s1 * s1 + s2 * s2 - coeff * s1 * s2));
}

// The frequency of the largest spectral peak within lo..hi Hz: found on a zero-padded FFT, then
// refined on the continuous spectrum by golden-section search.
inline double PeakHz(const std::vector<double>& signal, double rate, double lo, double hi)
{
  const std::vector<double> windowed = HannWindowed(signal);
  size_t n = 1;
  while (n < windowed.size() * 4)
    n <<= 1;
  std::vector<std::complex<double>> a(n);
  for (size_t i = 0; i < windowed.size(); ++i)
    a[i] = windowed[i];
  Fft(a);
  const double binHz = rate / static_cast<double>(n);
  size_t best = 0;
  double bestMag = -1;
  for (size_t k = static_cast<size_t>(lo / binHz) + 1; k < n / 2 && k * binHz <= hi; ++k) {
    const double m = std::abs(a[k]);
    if (m > bestMag) {
      bestMag = m;
      best = k;
    }
  }
  double a0 = (static_cast<double>(best) - 1) * binHz, b0 = (static_cast<double>(best) + 1) * binHz;
  const double g = (std::sqrt(5.0) - 1) / 2;
  double c = b0 - g * (b0 - a0), d = a0 + g * (b0 - a0);
  double fc = SpectrumAt(windowed, rate, c), fd = SpectrumAt(windowed, rate, d);
  for (int i = 0; i < 60; ++i) {
    if (fc > fd) {
      b0 = d;
      d = c;
      fd = fc;
      c = b0 - g * (b0 - a0);
      fc = SpectrumAt(windowed, rate, c);
    } else {
      a0 = c;
      c = d;
      fc = fd;
      d = a0 + g * (b0 - a0);
      fd = SpectrumAt(windowed, rate, d);
    }
  }
  return (a0 + b0) / 2;
}

inline double Cents(double hz, double referenceHz)
{
  return 1200 * std::log2(hz / referenceHz);
}

inline double Rms(const float* x, size_t n)
{
  double s = 0;
  for (size_t i = 0; i < n; ++i)
    s += static_cast<double>(x[i]) * x[i];
  return n ? std::sqrt(s / static_cast<double>(n)) : 0;
}

inline double Db(double ratio)
{
  return 20 * std::log10(ratio);
}

// The resonant low-pass's level in dB at hz, worked out on paper: the two-pole analogue low-pass
// 1 / (s^2 + s / Q + 1) taken to the output rate by the bilinear transform with its cutoff
// prewarped, Q = 10^((q - 3.01) / 20) for a resonance of q dB, and the DC gain lowered by q / 2 dB.
// The cutoff is held at 0.45 of the rate.
inline double TwoPoleLowPassDb(double hz, double cutoffHz, int resonanceCb, double rate)
{
  const double qDb = resonanceCb / 10.0;
  const double q = std::pow(10.0, (qDb - 3.01) / 20);
  const double w = std::tan(M_PI * hz / rate) / std::tan(M_PI * std::min(cutoffHz, 0.45 * rate) / rate);
  const double power = 1 / ((1 - w * w) * (1 - w * w) + (w / q) * (w / q));
  return 10 * std::log10(power) - qDb / 2;
}

}  // namespace zelto::test
