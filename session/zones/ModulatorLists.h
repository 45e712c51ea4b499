// What the modulator editors list and show: the source and target lists, curve names, a modulator's
// identity and status, the table of default modulators and the curve drawings. [ANY]
#pragma once

#include "Sf2Types.h"

#include <array>
#include <string>
#include <vector>

namespace zelto {

// One item of a source or target list, with the value it stands for.
struct TModListItem {
  std::string Text;
  int Value = 0;
};

// "Linear", "Concave", "Convex" or "Switch", ": ", "Positive "/"Negative ", "Unipolar"/"Bipolar".
std::string GetFuncName(unsigned type, unsigned direction, unsigned polarity);
// The same for a curve code 0..15.
std::string CurveName(uint8_t curve);

// The 118 source items: no control, the general controllers, a separator and controllers 1..119.
const std::vector<TModListItem>& ModSourceItems();
constexpr int SourceSeparatorItem = 7;
// The targets: the instrument page's list with the non-real-time part, or the layer dialog's.
const std::vector<TModListItem>& ModTargetItems(bool withNonRealTime);
int NotRealTimeItem();  // the separator in the instrument page's list
// Selecting a separator selects the item after it.
int ResolveSourceItem(int item);
int ResolveTargetItem(int item, bool withNonRealTime);
// True for targets the synthesizer cannot change while a note plays (0, 1, 4, 12).
bool IsNonRealTimeTarget(int gen);

// The index of the first item with that value; 0 ("No control") when none has it.
int GetController(const std::vector<TModListItem>& items, int value);
// The target item with that generator number; -1 when none.
int TargetItemOf(int gen, bool withNonRealTime);

// With index inside the list: copies that modulator into mod and returns index. Otherwise: the
// position of the first modulator of the same identity as mod (target, sources and curves), or -1.
int GetIMOD(const TCCModulatorArray& list, TCCModulator& mod, int index);
// Removes modulator index when it is inside the list.
bool DelModulator(TCCModulatorArray& list, int index);

// The default modulators of the "Default modulators" dialog.
struct TDefaultModRow {
  const char* Text;
  TCCModulator Mod;
};
constexpr int NumDefaultModRows = 11;
extern const std::array<TDefaultModRow, NumDefaultModRows> DefaultModRows;
bool IsDefaultModulator(const TCCModulator& mod);

// "Exists. " or "Not in list.", followed by "Default modulator." for a default one.
std::string ModulatorStatusText(bool found, bool isDefault);

// The two texts of a modulator's list entry: "'source' to 'target', Amount=n" and " SEC: 'source2'".
struct TModEntryTexts {
  std::string Main;
  std::string Secondary;
  bool ShowCurve2 = false;  // a secondary source is named
};
TModEntryTexts ModulatorEntryTexts(const TCCModulator& mod, bool withNonRealTime);

// A curve's drawing in a box of w x h pixels: axis lines, and the curve as joined points.
struct TPointI {
  int X = 0, Y = 0;
  bool operator==(const TPointI&) const = default;
};
struct TCurveDrawing {
  std::vector<std::array<TPointI, 2>> Axes;
  std::vector<TPointI> Curve;
};
TCurveDrawing CurveDrawing(uint8_t curve, int w, int h);

// Whether a value the synthesizer reports for target reaches the "Value:" panel: only while the
// instrument page shows the modulators page of a split that exists, with that target selected.
struct TTargetValueView {
  bool InstrumentPageShown = false;
  bool ModulatorsPageShown = false;
  int SplitCount = 0;  // of the current instrument; 0 without one
  int SplitNr = -1;
  int SelectedTarget = -1;  // the generator of the selected target item; -1 none
};
bool TargetValueShown(const TTargetValueView& view, int target);

}  // namespace zelto
