// Pitch analysis of a sample: the strongest partial of its spectrum, taken as its fundamental, gives
// a root key and a correction.
#pragma once

#include "Sf2Riff.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zelto {

constexpr int MaxAnalysisLength = 131072;

// The result of an analysis, with the peaks the spectrum display marks.
struct TPitchAnalysis {
  int32_t FSize = 0;              // spectrum bins (half the analysis length); 0 = no analysis
  float FMax1 = 0, FMax2 = 0;     // peak magnitudes of the first and second peak area
  int32_t FMax1_I = 0, FMax2_I = 0;          // their bins
  float FMax1_I_mean = 0, FMax2_I_mean = 0;  // magnitude-weighted mean bins of the areas
  float FMax1_area = 0, FMax2_area = 0;      // mean magnitudes of the areas
  float FFTFreq = 0;              // the fundamental in Hz; 0 = none found
  uint8_t FFTRootKey = 0;
  int16_t FFTCorr = 0;            // cents
  uint32_t SampleRate = 0;
  std::vector<float> Spectrum;    // magnitudes of bins 0 .. FSize

  bool Found() const { return FFTFreq > 0; }
};

// 13.75 x 2^((key - 9) / 12) Hz: key 0 is 8.176 Hz, key 69 440 Hz. [ANY]
double NoteFrequency(int key);

// The analysis length for a sample of that many frames: the largest power of two not above it, at
// most 131072; 0 when that is 31 or less. [ANY]
int AnalysisLength(size_t frames);

// Analyses a sample at its rate: the spectrum of its first frames with its two peak areas, and the
// fundamental. The fundamental is the period of what the sample plays after its attack (a looped
// sample's loop repeated), where the waveform shows a clear one; otherwise the strongest peak (or a
// strong lower one) of the spectrum. With root < 1 the key nearest to the fundamental and the
// correction that tunes it are found; a root of 1 or more is taken as the key with correction 0. A
// sample too short or silent gives FSize 0. [ANY]
TPitchAnalysis AnalysePitch(const int16_t* frames, size_t count, uint32_t rate, int root, uint32_t loopStart = 0,
                            uint32_t loopEnd = 0);

// The same for a sample of a bank (its frame count, or the frames it has when fewer); nothing for a
// missing or ROM sample or one without rate or frames. Warns "Calculated root key may be invalid."
// for a peak beyond the spectrum. unreadable (when given) tells whether the sample has frames that
// could not be read. [UI]
TPitchAnalysis CalcFFT(TSf2Riff& bank, RSampleData sample, int root, bool* unreadable = nullptr);

// The analysis as the wave view states it: "%d (%s%d=%.1fHz) + Correction %d cent", or
// "Not found???". [ANY]
std::string PitchAnalysisText(const TPitchAnalysis& analysis);

// What "Set root and correction to calculated  values" stores: the key, and the correction limited
// to -128 .. 127. [ANY]
void SetRootAndCorrection(const TPitchAnalysis& analysis, RSampleData0bj& header);

}  // namespace zelto
