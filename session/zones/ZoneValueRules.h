// The zone editor's number rules without any window: spin steps, the filter's hertz and cents,
// the loop box's three states and the drawn envelope (the suggested key range is KeyRegions'). [ANY]
#pragma once

#include "KeyRegions.h"  // SuggestKeyRange
#include "Sf2Riff.h"

#include <array>
#include <string>
#include <vector>

namespace zelto {

// The step one arrow click moves a spin's value by. fineRule: the generators stepped by 1 near zero
// take that step (the custom-feature spins do not).
int SpinStep(int gen, int value, bool fineRule = true);
// The value after one click up (direction > 0) or down, held within the catalogue limits.
int StepSpin(int gen, int value, int direction, bool fineRule = true);

// The filter box: hertz shown for an amount (out-of-limit amounts count as the default), and the
// amount for typed hertz (the default for anything outside 20..20000 Hz).
constexpr double FilterMinHz = 20.0;
constexpr double FilterMaxHz = 20000.0;
int FilterAmountToHz(int amount);
int FilterHzToAmount(double hz);
bool FilterHzInRange(double hz);

// The loop box: "Loop off", "Loop on", "Loop undef (see Global)"; "Continue after release" adds 2.
enum TLoopState { lsOff = 0, lsOn = 1, lsUndefined = 2 };
struct TLoopChoice {
  TLoopState State = lsUndefined;
  bool Continue = false;
  bool operator==(const TLoopChoice&) const = default;
};
TLoopChoice LoopChoiceOf(bool defined, int amount);
// The sample mode written, or -1 to remove the generator.
int LoopModeAmount(const TLoopChoice& choice);
const char* LoopStateText(TLoopState state);

// The envelope picture in plain numbers: line segments in pixels from the top left.
enum TEnvColor { ecBlack = 0, ecBlue, ecGreen, ecRed, ecWhite };
enum TEnvStyle { esSolid = 0, esDashed, esDotted };
struct TEnvSegment {
  int X1, Y1, X2, Y2;
  TEnvColor Color;
  TEnvStyle Style;
  bool operator==(const TEnvSegment&) const = default;
};
struct TEnvelopeDrawing {
  std::vector<TEnvSegment> Segments;  // the sustain line first, then the envelope left to right
  double SustainSeconds = 0;          // the example time spent in sustain
  int TMax = 1;                       // the time axis' end in seconds
  std::string SustainText;            // "%.2f sec"
  std::string TMaxText;               // "%.2f"
};
// Amounts in the order delay, attack, hold, decay, sustain, release.
TEnvelopeDrawing DrawEnvelope(const std::array<int, 6>& amounts, int width, int height);


// The first split (from 1 on) playing the split's sample's stereo partner, or -1.
int PartnerSplit(RInstData inst, int split);

}  // namespace zelto
