// Peaking biquads after the Audio EQ Cookbook, and the equalizer's presets.
#include "Equalizer.h"

#include "DspTexts.h"
#include "Settings.h"
#include "UserInterface.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <new>
#include <numbers>

namespace zelto {
namespace {

// The bandwidth every band is given in Make.
constexpr double Octaves = 2;

}  // namespace

TPeakingFilter TPeakingFilter::Make(double centre, double octaves, double gainDb, double rate)
{
  TPeakingFilter f;
  // The centre as an angle per frame: 1250 Hz at 44100 Hz gives about 0.178.
  const double w0 = 2 * std::numbers::pi * centre / rate;
  // Gain 0, or a centre at or above the Nyquist frequency, leaves the unit filter; 15000 Hz at
  // 22050 Hz gives w0 about 4.27, above pi. Written as a negation so that rate 0, which makes w0
  // infinite, is also refused.
  if (gainDb == 0 || !(w0 > 0 && w0 < std::numbers::pi))
    return f;
  // The cookbook's amplitude for a peaking filter, the square root of the linear gain: +6 dB gives
  // about 1.41.
  const double a = std::pow(10.0, gainDb / 40);
  const double sn = std::sin(w0), cs = std::cos(w0);
  // The cookbook's alpha for a bandwidth in octaves.
  const double alpha = sn * std::sinh(std::numbers::ln2 / 2 * octaves * w0 / sn);
  // Every coefficient is divided by a0, so the filter keeps a0 = 1 and the loop in Equalize needs
  // no division.
  const double a0 = 1 + alpha / a;
  f.b0 = (1 + alpha * a) / a0;
  f.b1 = -2 * cs / a0;
  f.b2 = (1 - alpha * a) / a0;
  f.a1 = -2 * cs / a0;
  f.a2 = (1 - alpha / a) / a0;
  return f;
}

double TPeakingFilter::GainDbAt(double frequency, double rate) const
{
  const double w = 2 * std::numbers::pi * frequency / rate;
  // |H(e^jw)| from the numerator and denominator evaluated on the unit circle.
  auto mag2 = [w](double c0, double c1, double c2) {
    const double re = c0 + c1 * std::cos(w) + c2 * std::cos(2 * w);
    const double im = -c1 * std::sin(w) - c2 * std::sin(2 * w);
    return re * re + im * im;
  };
  // A unit filter gives a ratio of 1, that is 0 dB.
  return 10 * std::log10(mag2(b0, b1, b2) / mag2(1, a1, a2));
}

std::array<TPeakingFilter, EqualizerBands> EqualizerFilters(const TEqualizerGains& gains, uint32_t rate)
{
  std::array<TPeakingFilter, EqualizerBands> filters;
  for (int b = 0; b < EqualizerBands; ++b)
    filters[static_cast<size_t>(b)] =
        TPeakingFilter::Make(EqualizerCentres[static_cast<size_t>(b)], Octaves, gains[static_cast<size_t>(b)], rate);
  return filters;
}

std::vector<int16_t> Equalize(const int16_t* x, size_t n, uint32_t rate, const TEqualizerGains& gains, TNormalize normalize)
{
  std::vector<int16_t> out;
  // Empty input, no frames or rate 0 give an empty result.
  if (!x || n == 0 || rate == 0)
    return out;
  const auto filters = EqualizerFilters(gains, rate);
  std::vector<double> y(n);
  // Transposed direct form II, one state pair per band.
  std::array<double, EqualizerBands> s1{}, s2{};
  // The sums of absolute values before and after filtering serve the mean normalisation.
  double largest = 0, sumY = 0, sumX = 0;
  for (size_t i = 0; i < n; ++i) {
    double v = x[i];
    sumX += std::fabs(v);
    // The bands are in series: each band's output is the next band's input.
    for (size_t b = 0; b < filters.size(); ++b) {
      const TPeakingFilter& f = filters[b];
      const double in = v;
      // One step of transposed direct form II, with s1 and s2 carrying the band's state to the
      // next frame.
      v = f.b0 * in + s1[b];
      s1[b] = f.b1 * in - f.a1 * v + s2[b];
      s2[b] = f.b2 * in - f.a2 * v;
    }
    y[i] = v;
    largest = std::max(largest, std::fabs(v));
    sumY += std::fabs(v);
  }
  double factor = 1;
  // Mean keeps the average absolute level of the input and may exceed 16 bits (clamped below);
  // Maximum scales the largest value to 32767, so a peak of 40000 gives a factor of about 0.82.
  if (normalize == nmMean && sumY > 0)
    factor = sumX / sumY;
  else if (normalize == nmMaximum && largest > 0)
    factor = 32767 / largest;
  out.resize(n);
  for (size_t i = 0; i < n; ++i)
    out[i] = static_cast<int16_t>(std::lround(std::clamp(y[i] * factor, -32768.0, 32767.0)));
  return out;
}

bool EqualizeSample(TSf2Riff& bank, RSampleData sample, TSampleWorkingCopy& copy, const TEqualizerGains& gains,
                    TNormalize normalize)
{
  // ROM samples and samples without frames are refused.
  if (!sample || !copy.Header || sample->IsRomSample() || sample->NumSamples == 0)
    return false;
  try {
    // Frames not yet loaded are read from the document first.
    if (sample->Wave.empty() && !bank.GetRSampleDataWav(sample, nullptr))
      return false;
    const size_t n = std::min<size_t>(sample->Wave.size(), sample->NumSamples);
    // A sample rate of 0 is treated as 44100 Hz.
    copy.Wave = Equalize(sample->Wave.data(), n, sample->SampleRate ? sample->SampleRate : 44100, gains, normalize);
    // A wave shorter than the frame count is padded with silence.
    copy.Wave.resize(sample->NumSamples, 0);
    // Frame count, loop and added frames return to the document's values, undoing earlier working
    // edits.
    copy.Header->NumSamples = sample->NumSamples;
    copy.Header->Startloop = sample->Startloop;
    copy.Header->Endloop = sample->Endloop;
    copy.FramesAddedAtStart = 0;
    return true;
  } catch (const std::bad_alloc&) {
    UI().ShowMessage(mkError, dsptext::OutOfMemory);
    return false;
  }
}

std::string EqualizerPresetText(const TEqualizerGains& gains)
{
  std::string text;
  for (size_t b = 0; b < gains.size(); ++b)
    text += (b ? "," : "") + std::to_string(gains[b]);
  return text;
}

std::optional<TEqualizerGains> ParseEqualizerPreset(const std::string& text)
{
  TEqualizerGains gains{};
  const char* p = text.data();
  const char* end = p + text.size();
  for (size_t b = 0; b < gains.size(); ++b) {
    // Spaces are allowed around each number.
    while (p < end && *p == ' ')
      ++p;
    // std::from_chars for int takes a leading '-' but not '+', so "+3" is rejected.
    auto [next, ec] = std::from_chars(p, end, gains[b]);
    if (ec != std::errc())
      return std::nullopt;
    // Out-of-range gains are clamped, not refused: "20" becomes 15.
    gains[b] = std::clamp(gains[b], -EqualizerMaxGain, EqualizerMaxGain);
    p = next;
    while (p < end && *p == ' ')
      ++p;
    if (b + 1 < gains.size()) {
      if (p == end || *p != ',')
        return std::nullopt;
      ++p;
    }
  }
  // Anything after the eighth number rejects the whole text.
  if (p != end)
    return std::nullopt;
  return gains;
}

std::vector<std::string> EqualizerPresetNames()
{
  std::vector<std::string> names{dsptext::FlatPreset};
  for (const std::string& key : GetIniFile()->ReadSection(dsptext::EqualizerSection))
    names.push_back(key);
  return names;
}

std::optional<TEqualizerGains> ReadEqualizerPreset(const std::string& name)
{
  // Flat is answered without reading the settings.
  if (name == dsptext::FlatPreset)
    return TEqualizerGains{};
  // A missing key reads as an empty text, which fails to parse, giving nothing.
  return ParseEqualizerPreset(GetIniFile()->ReadString(dsptext::EqualizerSection, name, ""));
}

void WriteEqualizerPreset(const std::string& name, const TEqualizerGains& gains)
{
  GetIniFile()->WriteString(dsptext::EqualizerSection, name, EqualizerPresetText(gains));
}

void DeleteEqualizerPreset(const std::string& name)
{
  GetIniFile()->DeleteKey(dsptext::EqualizerSection, name);
}

}  // namespace zelto
