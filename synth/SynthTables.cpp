// Shared tables of the synthesizer.
#include "SynthTables.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>

namespace zelto {
namespace {

constexpr double Pi = 3.14159265358979323846;

void BuildDecayCurve(TSynthTables& t)
{
  auto& d = t.DecayCurve;
  d[0] = 1;
  int n = 1;
  for (; n < DecayCurveSize; ++n) {
    d[n] = static_cast<float>(std::exp(-0.008 * n));
    if (d[n] < 0.005f)
      break;
  }
  // From the first point below -46 dB the curve runs straight down to silence.
  const float step = 2 * d[n] / static_cast<float>(DecayCurveSize - n);
  t.DecayZeroIndex = 0;
  for (int i = n; i < DecayCurveSize; ++i) {
    float v = d[i - 1] - step;
    if (v < 0) {
      if (t.DecayZeroIndex == 0)
        t.DecayZeroIndex = i;
      v = 0;
    }
    d[i] = v;
  }
  if (t.DecayZeroIndex == 0)
    t.DecayZeroIndex = DecayCurveSize - 1;
}

void BuildAttackCurve(TSynthTables& t)
{
  for (int i = 0; i < AttackCurveSize; ++i) {
    const double x = i / 499.0;
    const double v = x * (0.435152 + x * (1.20636 + x * (3.830949 + x * (3.615363 * x - 8.086136))));
    t.AttackCurve[static_cast<size_t>(i)] = static_cast<float>(std::min(v, 1.0));
  }
  t.AttackCurve[0] = 0;
  t.AttackTopIndex = AttackCurveSize - 1;
  while (t.AttackTopIndex > 0 && t.AttackCurve[static_cast<size_t>(t.AttackTopIndex - 1)] >= 1)
    --t.AttackTopIndex;
}

// Zeroth-order modified Bessel function of the first kind, by its power series.
double BesselI0(double x)
{
  double sum = 1, term = 1;
  const double half = x / 2;
  for (int n = 1; n < 200; ++n) {
    const double f = half / n;
    term *= f * f;
    sum += term;
    if (term < 1e-21 * sum)
      break;
  }
  return sum;
}

// The band-limited interpolation filter, made as in J. O. Smith's bandlimited-resampling method:
// a Kaiser-windowed (beta 9) ideal low-pass with its cutoff at 0.90 of the Nyquist frequency, 13
// taps long (6 zero crossings per wing), sampled at 256 points per zero crossing. The wing is
// scaled so that its largest value is 32767 and rounded; the unity-gain scale follows from the DC
// gain of the taps one zero crossing apart, with 13 fraction bits. These are the default design
// values of his filter program; they give the published leading values 32767, 32766, 32764, 32760.
void BuildBandLimitedFilter(TSynthTables& t)
{
  constexpr double rolloff = 0.90, beta = 9;
  std::vector<double> h(BlWingLength);
  const double frq = 0.5 * rolloff;
  h[0] = 2 * frq;
  for (int i = 1; i < BlWingLength; ++i) {
    const double x = Pi * i / BlPhasesPerZero;
    h[static_cast<size_t>(i)] = std::sin(2 * x * frq) / x;
  }
  const double iBeta = 1 / BesselI0(beta);
  for (int i = 1; i < BlWingLength; ++i) {
    const double x = static_cast<double>(i) / (BlWingLength - 1);
    h[static_cast<size_t>(i)] *= BesselI0(beta * std::sqrt(1 - x * x)) * iBeta;
  }
  double dcGain = 0, peak = 0;
  for (int i = BlPhasesPerZero; i < BlWingLength; i += BlPhasesPerZero)
    dcGain += h[static_cast<size_t>(i)];
  dcGain = 2 * dcGain + h[0];
  for (double v : h)
    peak = std::max(peak, std::fabs(v));
  const double scale = 32767 / peak;
  t.BlScale = static_cast<int>(std::fabs((1 << 29) / (dcGain * scale)));
  for (int i = 0; i < BlWingLength; ++i)
    t.BlImpulse[static_cast<size_t>(i)] = static_cast<int16_t>(h[static_cast<size_t>(i)] * scale + 0.5);
  for (int i = 0; i + 1 < BlWingLength; ++i)
    t.BlImpulseDiff[static_cast<size_t>(i)] =
        static_cast<int16_t>(t.BlImpulse[static_cast<size_t>(i) + 1] - t.BlImpulse[static_cast<size_t>(i)]);
  t.BlImpulseDiff[BlWingLength - 1] = static_cast<int16_t>(-t.BlImpulse[BlWingLength - 1]);
}

TSynthTables BuildTables()
{
  TSynthTables t;
  BuildDecayCurve(t);
  BuildAttackCurve(t);
  for (int i = 0; i < LfoSineSize; ++i)
    t.LfoSine[static_cast<size_t>(i)] = static_cast<float>(std::sin(2 * Pi * i / LfoSineSize));
  t.InvSinh25 = static_cast<float>(1 / std::sinh(2.5));
  t.InvTanh25 = static_cast<float>(1 / std::tanh(2.5));
  BuildBandLimitedFilter(t);
  return t;
}

// The resonant 12 dB/octave low-pass: the bilinear transform of the analogue two-pole low-pass with
// its cutoff prewarped, as FluidSynth's voice filter makes it. A row's resonance of q dB is the height
// of the peak above the response of the flat (Butterworth) filter, so the filter's own Q is
// 10^((q - 3.01) / 20) and row 0 has no peak. With w = 2 pi fc / rate and alpha = sin w / (2 Q) the
// poles are a1 = -2 cos w / (1 + alpha) and a2 = (1 - alpha) / (1 + alpha); the tables hold them as
// r = a2 and c = 1 + a1 + a2 = 4 sin^2(w / 2) / (1 + alpha), the form the renderer's recurrence uses
// (it adds the two zeros at the Nyquist frequency and the DC gain). A column is one cent of cutoff
// from 1500 cents; cutoffs are held at 0.45 of the output rate, where FluidSynth holds them too.
std::shared_ptr<TFilterTables> BuildFilterTables(uint32_t rate)
{
  auto tables = std::make_shared<TFilterTables>();
  tables->Rate = rate;
  tables->FilterCTab.resize(FilterRows);
  tables->FilterRTab.resize(FilterRows);
  std::vector<double> sinW(FilterColumns), sinHalfW(FilterColumns);
  for (int k = 0; k < FilterColumns; ++k) {
    const double hz = std::min(8.176 * std::exp2((FilterFcMin + k) / 1200.0), 0.45 * rate);
    const double w = 2 * Pi * hz / rate;
    sinW[static_cast<size_t>(k)] = std::sin(w);
    sinHalfW[static_cast<size_t>(k)] = std::sin(w / 2);
  }
  for (int q = 0; q < FilterRows; ++q) {
    const double resonance = std::pow(10.0, (q - 3.01) / 20);
    auto& cRow = tables->FilterCTab[static_cast<size_t>(q)];
    auto& rRow = tables->FilterRTab[static_cast<size_t>(q)];
    for (int k = 0; k < FilterColumns; ++k) {
      const double alpha = sinW[static_cast<size_t>(k)] / (2 * resonance);
      const double s = sinHalfW[static_cast<size_t>(k)];
      rRow[static_cast<size_t>(k)] = static_cast<float>((1 - alpha) / (1 + alpha));
      cRow[static_cast<size_t>(k)] = static_cast<float>(4 * s * s / (1 + alpha));
    }
  }
  return tables;
}

}  // namespace

const TSynthTables& SynthTables()
{
  static const TSynthTables tables = BuildTables();
  return tables;
}

void Init()
{
  (void)SynthTables();
}

float FilterDcGain(int resonanceCb) noexcept
{
  return static_cast<float>(std::pow(10.0, -std::clamp(resonanceCb, 0, 960) / 400.0));
}

std::shared_ptr<const TFilterTables> FilterTablesFor(uint32_t rate)
{
  // Kept for the whole run: a program meets only a few output rates.
  static std::mutex lock;
  static std::map<uint32_t, std::shared_ptr<const TFilterTables>> made;
  if (rate == 0)
    rate = 44100;
  std::lock_guard<std::mutex> guard(lock);
  std::shared_ptr<const TFilterTables>& tables = made[rate];
  if (!tables)
    tables = BuildFilterTables(rate);
  return tables;
}

}  // namespace zelto
