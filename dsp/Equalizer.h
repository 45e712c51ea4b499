// The 8-band equalizer: peaking filters two octaves wide, with normalisation, and its stored presets.
#pragma once

#include "WorkingCopy.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zelto {

constexpr int EqualizerBands = 8;
constexpr std::array<double, EqualizerBands> EqualizerCentres = {80, 200, 500, 1250, 2500, 5000, 10000, 15000};
constexpr int EqualizerMaxGain = 15;  // dB either way
using TEqualizerGains = std::array<int, EqualizerBands>;

// "None", "Mean value (with clipping)", "Maximum value (no clipping)".
enum TNormalize { nmNone = 0, nmMean = 1, nmMaximum = 2 };

// One second-order peaking filter (the Audio EQ Cookbook's), normalised so that a0 = 1.
struct TPeakingFilter {
  double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;

  static TPeakingFilter Make(double centre, double octaves, double gainDb, double rate);
  // The filter's gain in dB at a frequency.
  double GainDbAt(double frequency, double rate) const;
};

// The equalizer's frames for the given source frames at the sample's rate: each frame passes the
// eight bands in order (bands at or above the sample's Nyquist frequency cannot act and are left
// out), then the result is scaled by the normalisation and rounded within 16 bits. The filters start
// from rest for each run. [ANY]
std::vector<int16_t> Equalize(const int16_t* x, size_t n, uint32_t rate, const TEqualizerGains& gains, TNormalize normalize);

// The working frames become the document's frames of the sample through the equalizer (earlier
// working edits are replaced), at the sample's own rate. False when the frames cannot be read or
// memory runs out (after saying so). [UI]
bool EqualizeSample(TSf2Riff& bank, RSampleData sample, TSampleWorkingCopy& copy, const TEqualizerGains& gains,
                    TNormalize normalize);

// The bands' filters for a sample rate (a band that cannot act is a unit filter). [ANY]
std::array<TPeakingFilter, EqualizerBands> EqualizerFilters(const TEqualizerGains& gains, uint32_t rate);

// A preset's stored value ("3,0,0,-2,0,0,0,0") and back; nothing unless it has exactly eight whole
// numbers. [ANY]
std::string EqualizerPresetText(const TEqualizerGains& gains);
std::optional<TEqualizerGains> ParseEqualizerPreset(const std::string& text);

// The presets in the settings' "Equalizer" section: "Flat" first, then the stored names in order. [UI]
std::vector<std::string> EqualizerPresetNames();
std::optional<TEqualizerGains> ReadEqualizerPreset(const std::string& name);
void WriteEqualizerPreset(const std::string& name, const TEqualizerGains& gains);
void DeleteEqualizerPreset(const std::string& name);

}  // namespace zelto
