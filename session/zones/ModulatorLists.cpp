/*
 * Builds the fixed source and target lists that the modulator editors show, and maps between list
 * positions and the values the items carry. It also makes a modulator's status and list-entry
 * texts, holds the table of default modulators and computes curve drawings. The lists are built
 * once, on first use, and kept in function-local statics; callers receive references to them.
 * Matches against a modulator list go through SameShape, both when GetIMOD finds a position and
 * when IsDefaultModulator tests a modulator.
 */
#include "ModulatorLists.h"

#include "GenCatalogue.h"
#include "ModulatorTexts.h"

#include <cmath>

namespace zelto {

namespace {

using namespace modtexts;

std::vector<TModListItem> BuildSources()
{
  // The first eight items are fixed, so the separator sits at index 7, which is
  // SourceSeparatorItem. The separator carries value 0, the same as no real source.
  std::vector<TModListItem> items = {{NoControl, msNoController},
                                     {"Note ON Velocity", msNoteOnVelocity},
                                     {"Note ON Key #", msNoteOnKeyNumber},
                                     {"MIDI Poly pressure", msPolyPressure},
                                     {"MIDI Channel pressure", msChannelPressure},
                                     {"MIDI Pitch Wheel", msPitchWheel},
                                     {"MIDI Pitch Sensitivity", msPitchWheelSensitivity},
                                     {ControllersSeparator, 0}};
  // Nine of the numbers from 1 to 119 are skipped, so 110 controller items follow the 8 fixed
  // ones, giving the 118 items the header promises.
  for (int n = 1; n <= 119; ++n) {
    // Data entry, the LSB of bank select and of mod wheel, and the (N)RPN numbers drive no modulator.
    if (n == 6 || n == 32 || n == 33 || n == 38 || n == 63 || (n >= 98 && n <= 101))
      continue;
    items.push_back({"#" + std::to_string(n) + " " + ControllerNames[static_cast<size_t>(n)], msMidiController + n});
  }
  return items;
}

// Their order is the order of the list. Item 0 is "No operation" and these fill items 1 to 31.
constexpr int RealTimeTargets[] = {5,  6,  7,  8,  9,  10, 11, 13, 15, 16, 17, 21, 22, 23, 24, 25, 26,
                                   27, 28, 29, 30, 33, 34, 35, 36, 37, 38, 39, 40, 48, 52};
constexpr int NonRealTimeTargets[] = {0, 1, 4, 12};

std::vector<TModListItem> BuildTargets(bool withNonRealTime)
{
  // "No operation" is always item 0 of both target lists, so an item index of 0 means no target.
  std::vector<TModListItem> items = {{NoOperation, 59}};
  for (int gen : RealTimeTargets)
    items.push_back({GenTable[static_cast<size_t>(gen)].DisplayName, gen});
  if (withNonRealTime) {
    // The separator comes right after the real-time targets. TargetItemOf tells it apart from a
    // target with the same value by its text.
    items.push_back({NotRealTime, 60});
    for (int gen : NonRealTimeTargets)
      items.push_back({GenTable[static_cast<size_t>(gen)].DisplayName, gen});
  }
  return items;
}

}  // namespace

std::string GetFuncName(unsigned type, unsigned direction, unsigned polarity)
{
  static const char* const types[] = {"Linear", "Concave", "Convex", "Switch"};
  // Any type of 3 or more is named "Switch".
  std::string text = types[type < 3 ? type : 3];
  text += ": ";
  text += direction ? "Negative " : "Positive ";
  text += polarity ? "Bipolar" : "Unipolar";
  return text;
}

std::string CurveName(uint8_t curve)
{
  const TModFuncDetails d = GetModFuncDetails(curve);
  return GetFuncName(d.Type, d.Direction, d.Polarity);
}

const std::vector<TModListItem>& ModSourceItems()
{
  static const std::vector<TModListItem> items = BuildSources();
  return items;
}

// Each list is built on the first call and kept for later calls. The page list is the longer one,
// and its first 32 items are the same as the layer list.
const std::vector<TModListItem>& ModTargetItems(bool withNonRealTime)
{
  static const std::vector<TModListItem> page = BuildTargets(true);
  static const std::vector<TModListItem> layer = BuildTargets(false);
  return withNonRealTime ? page : layer;
}

// The separator's index: item 0 plus the 31 real-time targets gives 32.
int NotRealTimeItem()
{
  return 1 + static_cast<int>(std::size(RealTimeTargets));
}

// For example, choosing item 7 (the controllers separator) selects item 8, which is controller #1.
int ResolveSourceItem(int item)
{
  return item == SourceSeparatorItem ? item + 1 : item;
}

// In the layer list index 32 is already past the end, so the separator check only applies to the
// page list.
int ResolveTargetItem(int item, bool withNonRealTime)
{
  return withNonRealTime && item == NotRealTimeItem() ? item + 1 : item;
}

bool IsNonRealTimeTarget(int gen)
{
  return gen == 0 || gen == 1 || gen == 4 || gen == 12;
}

// A first match wins. A value missing from the list falls back to item 0, so an unknown source
// shows as "No control".
int GetController(const std::vector<TModListItem>& items, int value)
{
  for (size_t i = 0; i < items.size(); ++i)
    if (items[i].Value == value)
      return static_cast<int>(i);
  return 0;
}

int TargetItemOf(int gen, bool withNonRealTime)
{
  const auto& items = ModTargetItems(withNonRealTime);
  for (size_t i = 0; i < items.size(); ++i)
    if (items[i].Value == gen && !(gen == 60 && items[i].Text == NotRealTime))
      return static_cast<int>(i);
  return -1;
}

// With an index in range, mod is overwritten and no search is made. The search uses the caller's
// mod unchanged.
int GetIMOD(const TCCModulatorArray& list, TCCModulator& mod, int index)
{
  if (index >= 0 && index < static_cast<int>(list.size())) {
    mod = list[static_cast<size_t>(index)];
    return index;
  }
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].SameShape(mod))
      return static_cast<int>(i);
  return -1;
}

// Nothing happens for an index out of range, so a stale -1 from GetIMOD is harmless.
bool DelModulator(TCCModulatorArray& list, int index)
{
  if (index < 0 || index >= static_cast<int>(list.size()))
    return false;
  list.erase(list.begin() + index);
  return true;
}

const std::array<TDefaultModRow, NumDefaultModRows> DefaultModRows = {{
    {"Note on Velocity to initialAttenuation (Negative Unipolar Concave, Amount = 960 cB, No secondary controller)",
     {960, 48, 2, 5, 0, 0}},
    {"Note on Velocity to initialFilterFc [V2.01]  (Negative Unipolar Linear, Amount = -2400 Cents, Secondary "
     "controller = Velocity, Negative Unipolar Switch)",
     {-2400, 8, 2, 1, 2, 13}},
    {"Note on Velocity to initialFilterFc [V2.04]  (Negative Unipolar Linear, Amount = -2400 Cents, No secondary "
     "controller)",
     {-2400, 8, 2, 1, 0, 0}},
    {"Channel Pressure to vibLFOtoPitch (Positive Unipolar Linear, Amount = 50 Cents, No secondary controller)",
     {50, 6, 13, 0, 0, 0}},
    {"Continuous Controller #1  to vibLFOtoPitch (Positive Unipolar Linear, Amount = 50 Cents , No secondary "
     "controller)",
     {50, 6, 129, 0, 0, 0}},
    {"Continuous Controller #7 to initialAttenuation (Negative Unipolar Concave, Amount = 960 cB, No secondary "
     "controller)",
     {960, 48, 135, 5, 0, 0}},
    {"Continuous Controller #10 to pan (Positive Bipolar Linear, Amount = 1000 permille, No secondary controller)",
     {1000, 17, 138, 2, 0, 0}},
    {"Continuous Controller #11 to initialAttenuation (Negative Unipolar Concave, Amount = 960 cB, No secondary "
     "controller)",
     {960, 48, 139, 5, 0, 0}},
    {"Continuous Controller #91 to reverbEffectsSend (Positive Unipolar Linear, Amount = 200 permille, No secondary "
     "controller)",
     {200, 16, 219, 0, 0, 0}},
    {"Continuous Controller #93 to chorusEffectsSend (Positive Unipolar Linear, Amount = 200 permille, No secondary "
     "controller)",
     {200, 15, 221, 0, 0, 0}},
    {"Pitch Wheel to Pitch (Positive Bipolar Linear, Amount = 12700 Cents, Secondary controller = Pitch Wheel "
     "Sensitivity, Positive Unipolar Linear)",
     {12700, 52, 14, 2, 16, 0}},
}};

// Compared by SameShape, as in GetIMOD, so a copy of a default row can still count as default even
// when it differs from the row in some field SameShape ignores.
bool IsDefaultModulator(const TCCModulator& mod)
{
  for (const TDefaultModRow& row : DefaultModRows)
    if (row.Mod.SameShape(mod))
      return true;
  return false;
}

std::string ModulatorStatusText(bool found, bool isDefault)
{
  std::string text = found ? Exists : NotInList;
  if (isDefault)
    text += IsDefault;
  return text;
}

// An unknown target gives an empty target name. An unknown secondary source becomes item 0, which
// hides the second curve.
TModEntryTexts ModulatorEntryTexts(const TCCModulator& mod, bool withNonRealTime)
{
  const auto& sources = ModSourceItems();
  const int target = TargetItemOf(mod.GenOp, withNonRealTime);
  const std::string targetText = target >= 0 ? ModTargetItems(withNonRealTime)[static_cast<size_t>(target)].Text : "";
  const int second = GetController(sources, mod.Source2);
  TModEntryTexts texts;
  texts.Main = "'" + sources[static_cast<size_t>(GetController(sources, mod.Source1))].Text + "' to '" + targetText +
               "', Amount=" + std::to_string(mod.Amount);
  texts.Secondary = " SEC: '" + sources[static_cast<size_t>(second)].Text + "'";
  texts.ShowCurve2 = second > 0;
  return texts;
}

TCurveDrawing CurveDrawing(uint8_t curve, int w, int h)
{
  TCurveDrawing d;
  // Only the low four bits choose the curve, so the codes 0 to 15 all land in the same cases.
  const TModFuncDetails f = GetModFuncDetails(curve & 15);
  // Bipolar curves get centred axes that cross in the middle. Unipolar curves get an L along the
  // left and bottom edges, each with a 10-pixel margin.
  if (f.Polarity) {
    d.Axes.push_back({TPointI{w / 2, 10}, TPointI{w / 2, h - 10}});
    d.Axes.push_back({TPointI{10, h / 2}, TPointI{w - 10, h / 2}});
  } else {
    d.Axes.push_back({TPointI{10, 10}, TPointI{10, h - 10}});
    d.Axes.push_back({TPointI{10, h - 10}, TPointI{w - 10, h - 10}});
  }
  const int code = curve & 15;
  if (f.Type == 0) {
    // Screen y grows downward, so y = 10 is the top. A nonzero direction runs from top left to
    // bottom right.
    d.Curve = f.Direction ? std::vector<TPointI>{{10, 10}, {w - 10, h - 10}}
                          : std::vector<TPointI>{{10, h - 10}, {w - 10, 10}};
    return d;
  }
  if (f.Type == 3) {
    // The step sits at w/2, and first and last are the heights before and after it.
    const int low = code < 14 ? h - 11 : h - 10;
    const int first = f.Direction ? 10 : low, last = f.Direction ? low : 10;
    d.Curve = {{10, first}, {w / 2, first}, {w / 2, last}, {w - 10, last}};
    return d;
  }
  // Dividing by sinh(2.5) or tanh(2.5) scales each curve so that x = 1 gives 1. For example, code
  // 4 at x = 0.5 gives sinh(1.25)/sinh(2.5), about 0.265.
  const double s25 = std::sinh(2.5), t25 = std::tanh(2.5);
  const auto value = [&](double x) {
    switch (code) {
    case 4: return std::sinh(2.5 * x) / s25;
    case 5: return std::sinh(2.5 * (1 - x)) / s25;
    case 6: return (std::sinh(2.5 * (2 * x - 1)) / s25 + 1) / 2;
    case 7: return (std::sinh(-2.5 * (2 * x - 1)) / s25 + 1) / 2;
    case 8: return std::tanh(2.5 * x) / t25;
    case 9: return 1 - std::sinh(2.5 * x) / s25;
    case 10: return (std::tanh(2.5 * (2 * x - 1)) / t25 + 1) / 2;
    default: return (std::tanh(-2.5 * (2 * x - 1)) / t25 + 1) / 2;
    }
  };
  // Codes 6 and 7 draw 128 points starting at x = 0. All other codes draw 127 points, starting at
  // x = 1/127.
  const int firstPoint = code == 6 || code == 7 ? 0 : 1;
  for (int i = firstPoint; i <= 127; ++i) {
    const double x = i / 127.0;
    // x runs from 0 to 1 across w-20 pixels. With w = 148 the last point lands at 10 + 128 = 138,
    // which is w - 10.
    d.Curve.push_back({10 + static_cast<int>(std::lround(x * (w - 20))),
                       h - 10 - static_cast<int>(std::lround(value(x) * (h - 20)))});
  }
  return d;
}

bool TargetValueShown(const TTargetValueView& view, int target)
{
  // SplitNr has to lie inside 0..SplitCount-1, so a split number left over from a previous
  // instrument with more splits is rejected.
  return view.InstrumentPageShown && view.ModulatorsPageShown && view.SplitCount > 0 && view.SplitNr >= 0 &&
         view.SplitNr < view.SplitCount && view.SelectedTarget == target;
}

}  // namespace zelto
