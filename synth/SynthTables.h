// The tables every voice shares: envelope curves, the LFO sine, the band-limited interpolation
// filter and the resonant low-pass coefficients for one output rate.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace zelto {

constexpr int DecayCurveSize = 1499;
constexpr int AttackCurveSize = 500;
constexpr int LfoSineSize = 2000;

// The band-limited interpolator's filter: one wing of its impulse response, sampled at
// BlPhasesPerZero points per zero crossing.
constexpr int BlPhasesPerZero = 256;
constexpr int BlZeroCrossings = 6;
constexpr int BlWingLength = BlPhasesPerZero * BlZeroCrossings;  // 1536

struct TSynthTables {
  // Falls exponentially to -46 dB, then in a straight line to silence at DecayZeroIndex.
  std::array<float, DecayCurveSize> DecayCurve{};
  int DecayZeroIndex = 0;
  // Rises from 0 to 1 along a fitted polynomial, flat at 1 from AttackTopIndex on.
  std::array<float, AttackCurveSize> AttackCurve{};
  int AttackTopIndex = AttackCurveSize - 1;
  std::array<float, LfoSineSize> LfoSine{};
  float InvSinh25 = 0;  // 1 / sinh(2.5), for the concave bipolar modulator curves
  float InvTanh25 = 0;  // 1 / tanh(2.5), for the convex curves
  std::array<int16_t, BlWingLength> BlImpulse{};
  std::array<int16_t, BlWingLength> BlImpulseDiff{};  // BlImpulse[i + 1] - BlImpulse[i]
  int BlScale = 0;  // unity-gain scale of the impulse response (output = sum x scale / 2^13)
};

// The shared tables, built on first use (thread-safe). [ANY]
const TSynthTables& SynthTables();

// Builds the shared tables now, so that no renderer pays for it on its first block. [UI]
void Init();

// Resonant low-pass coefficients, one row per 10 cB of resonance and one column per cent of cutoff.
constexpr int FilterFcMin = 1500;
constexpr int FilterFcMax = 13508;
constexpr int FilterColumns = FilterFcMax - FilterFcMin + 1;  // 12009
constexpr int FilterRows = 97;                                 // resonance 0 .. 960 cB
using TFilterDataArr = std::array<float, FilterColumns>;

struct TFilterTables {
  uint32_t Rate = 0;
  std::vector<TFilterDataArr> FilterCTab;  // FilterRows rows
  std::vector<TFilterDataArr> FilterRTab;
};

// The coefficient tables for an output rate, made once per rate and shared. [UI]
std::shared_ptr<const TFilterTables> FilterTablesFor(uint32_t rate);

// The low-pass's gain at DC for a resonance in cB: lowered by half the resonance peak, so that the
// peak stands as far above the flat filter's level as the passband falls below it. [ANY]
float FilterDcGain(int resonanceCb) noexcept;

}  // namespace zelto
