// The splits view without its window: the grid of the current instrument's splits, editing a cell,
// the tools menu, the check boxes and the controller tester. Every command that changes the bank
// takes one undo state of the instrument first and tells the session's listeners. [UI]
#pragma once

#include "SplitTools.h"
#include "ZoneGrid.h"

#include <string>
#include <vector>

namespace zelto {

class TEditorSession;

// The view's check boxes.
struct TSplitsOptions {
  bool PlayGlobal = true;       // "Play using global split" (kept in the settings)
  bool PlayAllSplits = false;   // "Play all splits"
  bool ShowDefaults = false;    // "Show default values" (kept in the settings)
  bool KeepPlaying = false;     // "Keep notes playing"
  bool KeyboardSelect = false;  // "Select split from keyboard (note and velocity)"
};

// The tools menu, in its order.
enum TSplitTool {
  stArrange = 0,
  stAutosort,
  stReplaceSamples,
  stMoveToGlobal,
  stRemoveDefaults,
  stRemoveAll,
  stRootKeys,
  stCopyPaste,
  stDeleteSplit,
  stNewSplits,
  stShowSamples,
  stMultiEdit,
  stCount
};

struct TSplitToolItem {
  TSplitTool Tool;
  const char* Caption;
  bool Enabled;
};

// One entry of the controller tester's list.
struct TControllerItem {
  int Controller;
  std::string Text;  // "#1 Mod Wheel (coarse)"
};

class TSplitsView {
public:
  // Reads the two check boxes the settings keep.
  explicit TSplitsView(TEditorSession& session);

  // --- the grid ---
  // The current instrument's grid: 42 rows, the defaults column, the global split and one column per
  // split (no rows without an instrument).
  TZoneGrid Grid() const;
  std::string SplitCountText() const;  // "%d splits", the global split counted
  // The split whose column is selected (0: the global split).
  int SelectedSplit() const;
  // A click into a cell: its column's split becomes the selected one.
  void SelectCell(int row, int column);
  // What the in-place editor starts with: the value's text, or nothing.
  std::string EditText(int row, int column) const;
  // The in-place editor closed with this text: one undo state when the split changed. True then.
  bool Commit(int row, int column, const std::string& text);
  // "Erase value" (rows 2 and below of a split column).
  void EraseValue(int row, int column);
  // "Show wave data", and the right button on a split's header: the split's sample is shown.
  void ShowWaveData(int column);

  // --- the tools ---
  // The menu as it opens.
  std::vector<TSplitToolItem> Tools() const;
  // Runs a tool for the grid's current cell; false for the tool whose window lives elsewhere
  // ("Arrange Instrument splits").
  bool RunTool(TSplitTool tool, int row, int column);
  void Autosort();
  void MoveSplit(TSplitMove how);
  void MoveToGlobal(int row);
  void RemoveDefaultValues();
  void RemoveAllValues(int row);
  void SetRootKeyToKeyRange(int column);
  void CopyPasteSplit();
  // "Delete split": the selected split, through the main window's delete command.
  void DeleteSplit();
  void ReplaceSamples();
  // "Change Global value for multiple instruments" for the row's generator.
  void ChangeGlobalValue(int row);

  // --- check boxes ---
  const TSplitsOptions& Options() const { return FOptions; }
  void SetPlayGlobal(bool on);
  void SetPlayAllSplits(bool on);
  void SetShowDefaults(bool on);
  // Unchecking stops every playing note.
  void SetKeepPlaying(bool on);
  void SetKeyboardSelect(bool on);

  // --- the controller tester ---
  static const std::vector<TControllerItem>& ControllerItems();
  // Sends the controller with the slider's value (0..127) on channel 0 while the synthesizer runs.
  void SendController(int controller, int value);

private:
  RInstData Instrument() const;  // the current instrument when it is in the current bank
  int GenOfRow(int row) const;   // -1 outside the generator rows
  TEditorSession& S;
  TSplitsOptions FOptions;
  bool FAutosortYesToAll = false;  // answered "Yes to All": not asked again in this run
  bool FMoveYesToAll = false;
};

}  // namespace zelto
