// The batch tools of the Edit menu and the File Info page, each on the bank of the current tab with its
// dialog (a request the UI shows), its report and its undo state.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace zelto {

class TEditorSession;

// "Pu&rge unused items": asks first when run from the menu; reports what went. [UI]
void PurgeUnusedCommand(TEditorSession& session, bool fromMenu);
// "Purge Instrument Generators": values every split of an instrument has alike move into its global
// split; "%d generators freed.". [UI]
void PurgeInstrumentGeneratorsCommand(TEditorSession& session);

enum TAutoNameKind { anSamples = 0, anInstruments = 1, anPresets = 2 };
// "Auto-name audio Samples" / "Instruments" / "Presets" (the last asks for the simple or extended
// form). [UI]
void AutoNameCommand(TEditorSession& session, TAutoNameKind kind);

// "Change bank for Presets". The dialog calls Apply on OK: false keeps it open (nothing to do, or the
// conflicts question answered Cancel).
struct TChangeBankRequest {
  int OriginalBank = 0;  // "Original bank:" (read-only)
  int NewBank = 0;       // "New bank:"
  int Conflict = 0;      // "Do not move", "Overwrite (old with moved)", "Use first free Preset slot"
  std::function<bool(TChangeBankRequest&)> Apply;
};
void ChangeBankCommand(TEditorSession& session);

// "Change all": one of ChangeAllGenerators, a value in its own units, or erased. The dialog stays open;
// each "Apply" calls Apply (one undo state each).
struct TChangeParamRequest {
  std::vector<std::string> Parameters;  // display names, in ChangeAllGenerators' order
  int Parameter = 0;
  int Value = 0;  // -12000 .. 12000
  bool Erase = false;
  std::function<bool(TChangeParamRequest&)> Apply;
};
void ChangeParameterCommand(TEditorSession& session);

// "Check and fix L-R links". runNow: the analysis runs at once (the compressed save's options).
struct TCheckLinksRequest {
  std::vector<std::string> Summary;    // the summary lines
  std::vector<std::string> Details;    // the pairs linked
  std::vector<std::string> Unmatched;  // samples still without a partner
  bool RunEnabled = true, SaveEnabled = false, ClearEnabled = false;
  bool Saved = false;
  std::function<void(TCheckLinksRequest&)> Run;    // "Run the analysis now and fix bad links."
  std::function<void(TCheckLinksRequest&)> Save;   // "Save as text file"
  std::function<void(TCheckLinksRequest&)> Clear;  // "Clear bad link from sample records"
  std::function<void(int row)> ShowSample;         // a click on an unmatched sample
};
void CheckLinksCommand(TEditorSession& session, bool runNow);

}  // namespace zelto
