// The dialogs of the editing commands, as request structs: the session fills what a dialog shows,
// the dialog (a window, or a test's script) fills in the choice.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace zelto {

// "New Preset" and "Add layers": the preset's numbers and name, and the instruments of one source
// bank to make its layers from.
struct TNewPresetRequest {
  std::string Caption;         // "New Preset" or "Add layers"
  bool NumbersEditable = true;  // "Add layers" shows the preset's numbers and name, fixed
  int Bank = 0;                // 0..255
  int Preset = 0;              // 0..127
  std::string Name;            // at most 19 characters
  // The banks to take instruments from: "SELF: " and the current bank's file, then the other tabs'.
  std::vector<std::string> Sources;
  // Per source, its instruments' names sorted as the dialog lists them.
  std::vector<std::vector<std::string>> Instruments;
  int Source = 0;              // in and out
  std::vector<int> Checked;    // out: positions in Instruments[Source]
};

// "New Instrument", "New Splits" and "Copy/Paste Wave Samples": splits of a source instrument, or
// samples of a source bank.
struct TNewSplitsRequest {
  enum TMode { mdSplits = 0, mdSamples = 1 };
  std::string Caption;
  std::string NameLabel = "Name";  // "====== Copy samples only! ======" for samples alone
  std::string Name;
  bool NameEditable = true;
  bool NameVisible = true;
  int Mode = mdSplits;            // in and out ("Use Samples or Splits?")
  bool ModeFixed = false;         // samples only
  bool AssignToKeysEnabled = true;
  bool AssignToKeys = false;      // out: "Assign to keyboard regions"
  bool OnlyUnused = false;        // in and out: "Show only unused"
  std::vector<std::string> Sources;
  int Source = 0;                 // in and out
  struct TSourceBank {
    std::vector<std::string> Instruments;               // sorted by name
    std::vector<std::vector<std::string>> SplitLabels;  // per instrument: its splits, in order
    std::vector<std::string> Samples;                   // sorted by name, ROM samples left out
    std::vector<bool> SampleUsed;                       // per sample: a split uses it
  };
  std::vector<TSourceBank> Banks;  // per source
  int SourceInstrument = 0;        // in and out (mode 0)
  std::vector<int> Checked;        // out: splits of the source instrument, or positions in Samples
};

// "Copy and paste Presets".
struct TCopyPresetsRequest {
  std::vector<std::string> Sources;               // file names
  std::vector<std::vector<std::string>> Presets;  // per source: "%.3d:%.3d = %s", sorted
  int Source = 0;                                 // in and out
  std::vector<int> Checked;                       // out: positions in Presets[Source]
  // "When Bank:Preset already exists....": "Use next free Preset", "Use first free Bank",
  // "Ask what to do", "Skip the Preset".
  int WhenPresetExists = 0;
  // "When Instrument already exists....": "Use existing Instrument", "Create a new (new name)".
  int WhenInstrumentExists = 0;
};

// "Select Instrument" for a layer.
struct TSelectInstrumentRequest {
  std::vector<std::string> Instruments;  // sorted by name
  int Selected = -1;                     // in: the layer's; out: the chosen one
};

// "Edit sample name" (also for instruments): the index and the name.
struct TItemNameRequest {
  std::string Caption = "Edit sample name";
  std::string Index;  // "%.4d"
  std::string Name;
};

// "Edit name" for a preset: bank, preset number and name.
struct TPresetNameRequest {
  int Bank = 0;      // 0..255
  int Preset = 0;    // 0..127
  std::string Name;  // at most 20 characters
};

// "Replace samples for Instrument Splits": one row per split with a sample, named by that sample
// ("Original"), and the bank's samples to choose from ("Available samples").
struct TReplaceSamplesRequest {
  std::vector<std::string> Rows;
  std::vector<std::string> Available;
  std::vector<int> RowSample;         // per row: its current sample's position in Available
  std::vector<int> AvailablePartner;  // per available sample: its stereo partner's position, or -1
  std::vector<int> Replacement;       // out, per row: a position in Available ("New"), or -1 for none
};

// "Edit multiple instruments": one generator of the global split of the bank's instruments, or of
// the global layer of its presets. The dialog stays open: each "Apply" calls Apply, which sets the
// new value in every selected row (one undo state) and fills in the rows' values again.
struct TMultiEditRequest {
  bool Presets = false;
  int Gen = 0;
  struct TRow {
    std::string Name;   // "Instrument" (the preset's name in preset mode)
    std::string Value;  // "Generator": the global zone's value as text, empty when it has none
    bool Defined = false;
    int16_t Amount = 0;
    bool Selected = false;  // "Sel"; none at first
  };
  std::vector<TRow> Rows;
  std::string OldValue;    // "Old value": the current item's value as text, or "<NONE>"
  int16_t OldAmount = 0;   // that value, or what an undefined one means
  double NewValue = 0;     // "New value"
  std::function<bool(TMultiEditRequest&)> Apply;  // true when the bank changed
};

}  // namespace zelto
