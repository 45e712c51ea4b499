// The zone editor's number rules.
#include "ZoneValueRules.h"

#include "GenCatalogue.h"
#include "GenText.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace zelto {

namespace {

// Generators whose small values matter one by one: centibels, per mille and key scaling.
bool StepsFineNearZero(int gen)
{
  // Only the listed generators answer true, so they alone may take the step of 1 in SpinStep;
  // every other number, known or not, keeps the coarser steps.
  switch (gen) {
  case genModLfoToVolume:
  case 14:
  case genChorusEffectsSend:
  case genReverbEffectsSend:
  case genSustainModEnv:
  case genKeynumToModEnvHold:
  case genKeynumToModEnvDecay:
  case genSustainVolEnv:
  case genKeynumToVolEnvHold:
  case genKeynumToVolEnvDecay:
  case genInitialAttenuation:
  case genCoarseTune: return true;
  default: return false;
  }
}

// snprintf cuts the text to fit the 64-byte buffer, so a result never exceeds 63 characters.
std::string Printed(const char* format, double x)
{
  char buf[64];
  std::snprintf(buf, sizeof buf, format, x);
  return buf;
}

}  // namespace

// The step depends on the size of the value, not its sign. With fineRule and a listed generator, 5
// gives 1; otherwise 5 gives 10, 300 gives 50, -2000 gives 100 and 20000 gives 1000.
int SpinStep(int gen, int value, bool fineRule)
{
  const int a = std::abs(value);
  if (fineRule && a <= 10 && StepsFineNearZero(gen))
    return 1;
  if (a <= 100)
    return 10;
  if (a <= 500)
    return 50;
  if (a <= 10000)
    return 100;
  return 1000;
}

int StepSpin(int gen, int value, int direction, bool fineRule)
{
  // The step comes from the value before the click. Going down from 101 takes 50 and lands on 51;
  // going up from 100 takes 10 and lands on 110.
  int next = value + (direction > 0 ? 1 : -1) * SpinStep(gen, value, fineRule);
  // The catalogue's limit rule is applied to next before it is returned.
  GetAmountWithinLimits(gen, next);
  return next;
}

int FilterAmountToHz(int amount)
{
  const TGenInfo& info = GenTable[genInitialFilterFc];
  if (amount < info.Min || amount > info.Max)
    amount = info.Default;
  // The amount is an exponent of CentFactor applied to 8.176, and the result is rounded to whole
  // hertz.
  return static_cast<int>(std::lround(8.176 * std::pow(CentFactor, amount)));
}

bool FilterHzInRange(double hz)
{
  return hz >= FilterMinHz && hz <= FilterMaxHz;
}

int FilterHzToAmount(double hz)
{
  if (!FilterHzInRange(hz))
    return GenTable[genInitialFilterFc].Default;
  // Inverse of FilterAmountToHz: the logarithm of hz/8.176 to the base CentFactor, rounded.
  // Converting back can differ from the typed hertz by that rounding.
  return static_cast<int>(std::lround(std::log10(hz / 8.176) / std::log10(CentFactor)));
}

TLoopChoice LoopChoiceOf(bool defined, int amount)
{
  if (!defined)
    return {};
  // Any nonzero amount means on, and bit 2 sets Continue: 0 gives off, 1 gives on, 3 gives on with
  // Continue.
  return {amount != 0 ? lsOn : lsOff, amount != 0 && (amount & 2) != 0};
}

int LoopModeAmount(const TLoopChoice& choice)
{
  if (choice.State == lsUndefined)
    return -1;
  // Off is written as 0 and on as 1, with 2 added for Continue; the choice {on, Continue} gives 3.
  return (choice.State == lsOn ? 1 : 0) + (choice.Continue ? 2 : 0);
}

const char* LoopStateText(TLoopState state)
{
  switch (state) {
  case lsOff: return "Loop off";
  case lsOn: return "Loop on";
  case lsUndefined: break;
  }
  return "Loop undef (see Global)";
}

TEnvelopeDrawing DrawEnvelope(const std::array<int, 6>& amounts, int width, int height)
{
  // Each time amount is used as an exponent of CentFactor, giving seconds. The sustain amount at
  // index 4 is instead read as per mille, capped at 1.
  const auto secs = [&](int i) { return std::pow(CentFactor, amounts[static_cast<size_t>(i)]); };
  const double d = secs(0), a = secs(1), h = secs(2), dc = secs(3), r = secs(5);
  const double l = amounts[4] > 1000 ? 1.0 : amounts[4] / 1000.0;
  // The time axis spans at least one second. Decay counts only in proportion to the sustain level
  // l.
  const double T = std::max(1.0, d + a + h + l * dc + r);
  TEnvelopeDrawing out;
  // A sustain stretch of a fifth of the total is drawn only when l lies strictly between 0 and 1.
  out.SustainSeconds = l > 0 && l < 1 ? 0.2 * T : 0.0;
  out.TMax = std::max(1, static_cast<int>(std::lround(T + out.SustainSeconds + 0.5)));
  out.SustainText = Printed("%.2f sec", out.SustainSeconds);
  out.TMaxText = Printed("%.2f", static_cast<double>(out.TMax));
  const double u = static_cast<double>(width) / out.TMax;
  const int top = 3, bottom = height;
  const auto px = [](double x) { return static_cast<int>(std::lround(x)); };
  // Pixel y grows downward, so level 0 sits on the top line at y 3 and level 1 on the bottom edge.
  const int ys = px(l * (height - top)) + top;
  const int xd = px(d * u), xa = px((d + a) * u), xh = px((d + a + h) * u);
  // The decay line stops at the sustain point after l of the decay time. The dotted segment
  // continues it to where a full decay would end.
  const int xs = xh + px(dc * l * u);
  const int xe = px((d + a + h + dc) * u);
  const int xr = xs + px(out.SustainSeconds * u);
  auto& seg = out.Segments;
  seg.push_back({0, ys, width, ys, ecWhite, esDashed});
  seg.push_back({0, bottom, xd, bottom, ecBlack, esSolid});
  seg.push_back({xd, bottom, xa, top, ecBlue, esSolid});
  seg.push_back({xa, top, xh, top, ecGreen, esSolid});
  seg.push_back({xh, top, xs, ys, ecBlack, esSolid});
  seg.push_back({xs, ys, xe, bottom, ecBlack, esDotted});
  seg.push_back({xs, ys, xr, ys, ecBlack, esSolid});
  seg.push_back({xr, ys, xr + px(r * u), bottom, ecRed, esSolid});
  return out;
}

int PartnerSplit(RInstData inst, int split)
{
  // Split 0 is never searched or matched; only splits 1 to numSplits()-1 are.
  if (!inst || split < 1 || split >= inst->numSplits())
    return -1;
  const RSampleData sd = inst->SplitIGENs[static_cast<size_t>(split)].iSampleData;
  if (!sd || !sd->SampleLink)
    return -1;
  // The first split whose sample is the linked one wins, so a sample linked to itself returns its
  // own split.
  for (int s = 1; s < inst->numSplits(); ++s)
    if (inst->SplitIGENs[static_cast<size_t>(s)].iSampleData == sd->SampleLink)
      return s;
  return -1;
}

}  // namespace zelto
