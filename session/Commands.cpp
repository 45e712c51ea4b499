// The command table and the rule of their states.
#include "Commands.h"

#include "EditorSession.h"

namespace zelto {

// Builds the table once, on the first call, as a function-local static, and hands out a reference
// to it afterwards. Rows follow the TCommand order, so CommandTable()[c].Id equals c. A new enum
// value needs its row at the same position, because rows left out are value-initialized with Id 0
// and null strings.
const std::array<TCommandInfo, cmCount>& CommandTable()
{
  // Checkable rows are the options whose Checked comes from the preferences, plus the three
  // navigator buttons, whose Checked marks the root of the focused node. Redo's shortcut
  // "Ctrl+Shift+Z|Ctrl+Y" gives it two key sequences.
  static const std::array<TCommandInfo, cmCount> table = {{
      {cmNew, "New1", "&New", "", "", false},
      {cmOpen, "Open1", "&Open...", "Ctrl+O", "", false},
      {cmSave, "Save1", "&Save", "Ctrl+S", "Save", false},
      {cmSaveAs, "SaveAs1", "Save &As...", "Ctrl+Shift+S", "", false},
      {cmClose, "Close1", "&Close file", "", "", false},
      {cmExit, "Exit1", "E&xit", "", "", false},
      {cmUndo, "Undo1", "&Undo", "Ctrl+Z", "", false},
      {cmPreviousPreset, "Previouspreset1", "Previous preset", "Alt+Up", "", false},
      {cmNextPreset, "Nextpreset1", "Next preset", "Alt+Down", "", false},
      {cmFocusTree, "FocusTreewview", "Focus on Treeview", "F1", "", false},
      {cmFocusKeyboard, "FocusonKeyboard", "Focus on Keyboard (for PC keys)", "F4", "To use PC keyboard keys for playing", false},
      {cmShowHints, "Showhints1", "Show hints", "", "", true},
      {cmMiddleC3, "MiddleC3", "Middle C is C3", "", "", true},
      {cmMiddleC5, "MiddleC5", "Middle C is C5", "", "", true},
      {cmAlphaSort, "Alphasort1", "Alpha sort &Audio and Instruments", "", "", true},
      {cmAlphaSortPresets, "Alphasortpresets1", "Alpha sort &Presets", "", "", true},
      {cmSideBySide, "Showsidebyside1", "Show SoundFonts side by side", "", "", true},
      {cmSetup, "Setup1", "&Setup", "", "", false},
      {cmGoBack, "Goback1", "Go back", "Ctrl+B", "Go back to previous node", false},
      {cmGoto, "Goto1", "Go to (or double-click)", "Ctrl+G", "", false},
      {cmLinkNode, "LinkNode1", "Link node", "", "Go to linked node", false},
      {cmNavSamples, "btnNavSamples", "Samples", "", "Go to Audio Samples", true},
      {cmNavInstruments, "btnNavInstrs", "Instruments", "", "Go to Instruments", true},
      {cmNavPresets, "btnNavPresets", "Presets", "", "Go to Presets", true},
      {cmUpdateInfo, "btnUpdateInfo", "Save changes", "", "", false},
      {cmEditText, "btnEditText", "Edit text", "", "", false},
      {cmCopy, "Copy1", "&Copy", "Ctrl+C", "", false},
      {cmRedo, "Redo1", "&Redo", "Ctrl+Shift+Z|Ctrl+Y", "", false},
      {cmPaste, "Paste1", "&Paste", "Ctrl+V", "", false},
      {cmDelete, "Cut1", "&Delete", "Del", "", false},
      {cmCopyPastePresets, "CopyPastePresets1", "Copy/paste P&resets", "", "", false},
      {cmCopyPasteSamples, "CopyPasteWaveSamples1", "Copy/paste &Samples", "", "", false},
      {cmNewPreset, "NewPreset1", "New Preset", "", "", false},
      {cmNewPresetLayers, "NewPresetLayer1", "New Preset Layers", "", "", false},
      {cmNewInstrument, "NewInstrument1", "New Instrument", "", "", false},
      {cmNewSplits, "NewInstrumentSplit1", "New Instrument Splits", "", "", false},
      {cmChangeInstrument, "ChangeInstr4Layer", "Change Instrument for Layer", "", "", false},
      {cmEditName, "EditName1", "Edit name", "F2", "Press Enter to accept, ESC to cancel", false},
      {cmAddSamples, "AddSamples1", "&Add Samples...", "", "", false},
      {cmPurgeUnused, "PurgeUnusedItems1", "Pu&rge unused items", "", "", false},
      {cmAutoNameSamples, "mnuAutoNameAudio", "Auto-name audio Samples", "", "", false},
      {cmAutoNameInstruments, "mnuAutoNameInstruments", "Auto-name Instruments", "", "", false},
      {cmAutoNamePresets, "mnuAutoNamePresets", "Auto-name Presets", "", "", false},
      {cmChangeBank, "ChangeBankforpresets1", "Change Bank for all Presets", "", "", false},
      {cmChangeParameter, "ChangeParamAll1", "Change parameter for all Instruments", "", "", false},
      {cmCheckLinks, "CheckFixLRlinks1", "Check and fix L-R links", "", "", false},
      {cmSaveQuikPacked, "SaveQuikPacked1", "Save QuikPacked", "", "", false},
      {cmSnapshot, "btnSaveSnap", "Sn&apshot", "", "Save a Snapshot", false},
      {cmUniqueSnapshots, "mnuSaveUniqueSnap", "Create unique file names", "", "", true},
      {cmSnapshotComments, "mnuAddSnapshotComment", "Add comment to file name", "", "", true},
      {cmManageSnapshots, "mnuManageSnapshots", "Manage Snapshot files", "", "", false},
      {cmImportDefinitions, "ImportDefinitionsfile1", "Import Definitions file", "", "", false},
      {cmSaveDefinitions, "SaveasDefinitionsfile1", "Save as Definitions file", "", "", false},
      {cmSavePresetsAsFiles, "SavePresetsFiles1", "Save &Presets as files", "", "", false},
      {cmSavePresetList, "SavePresetsAsText1", "Save list of Presets (as text)", "", "", false},
      {cmExportNoteNames, "Exportnotenames1", "Export note names", "", "", false},
  }};
  return table;
}

// Computes every state anew on each call. All states start disabled and unchecked, and each
// command is set once below from the current slot, the focused node and the preferences. A held
// bank then switches off the commands that could change it.
TCommandStates CommandRules(const TEditorSession& session)
{
  // Value-initialization leaves any command that no line below sets both disabled and unchecked.
  TCommandStates s{};
  // GetCurrSf2 returns the address of a slot in the session's array, so slot itself is never null.
  // Its bank pointer can be null, for an empty tab.
  const TSoundFontData* slot = session.GetCurrSf2();
  const TSf2Riff* doc = slot->Sf2File.get();
  // hasBank guards every dereference of doc below. node is non-null only with a bank, so the doc
  // calls inside the Delete rule are reached only when doc exists. Focus on the pool pane counts
  // as no bank even when the tab has one.
  const bool hasBank = doc != nullptr && !PoolActive;
  // With no bank, node stays null and kind becomes nNone further down, so every rule that tests a
  // node kind is off.
  const TTreeData* node = hasBank ? slot->Focused : nullptr;
  // prefs only drives the Checked flags of the toggles. None of those toggles depends on a bank,
  // so they stay enabled on an empty tab.
  const TSessionPrefs& prefs = session.Prefs();
  // The lambda writes both flags of one command, and commands that are not toggles leave checked
  // at false. A later call for the same command overwrites the earlier one.
  auto set = [&s](TCommand c, bool enabled, bool checked = false) { s[c] = {enabled, checked}; };

  set(cmNew, !PoolActive);
  set(cmOpen, true);
  set(cmSave, hasBank);
  set(cmSaveAs, hasBank);
  set(cmClose, hasBank);
  set(cmExit, true);
  set(cmUndo, hasBank && !doc->UndoStates.empty() && doc->FChanged);
  set(cmPreviousPreset, hasBank);
  set(cmNextPreset, hasBank);
  set(cmFocusTree, true);
  set(cmFocusKeyboard, session.Page() == dpPreset || session.Page() == dpInstrument);
  set(cmShowHints, true, prefs.ShowHints);
  set(cmMiddleC3, true, prefs.MiddleC3);
  set(cmMiddleC5, true, !prefs.MiddleC3);
  set(cmAlphaSort, true, prefs.AlphaSort);
  set(cmAlphaSortPresets, true, prefs.AlphaSortPresets);
  set(cmSideBySide, true, prefs.SideBySide);
  set(cmSetup, true);
  set(cmGoBack, hasBank && !slot->NodeHistory.empty());
  // A split leads to its sample, a layer to its instrument; the global zones lead nowhere.
  const bool linked = node && (node->iType == nSplit || node->iType == nLayer) && node->SLIndex >= 1;
  set(cmGoto, linked);
  set(cmLinkNode, linked);
  // The navigator button of the focused node's root is down; the buttons of empty roots are off.
  const TNodeType kind = node ? node->iType : nNone;
  set(cmNavSamples, hasBank && !slot->SampleNode->Children.empty(), kind == nSamples || kind == nSample);
  set(cmNavInstruments, hasBank && !slot->InstNode->Children.empty(),
      kind == nInstruments || kind == nInstrument || kind == nSplit);
  set(cmNavPresets, hasBank && !slot->ProgNode->Children.empty(), kind == nPresets || kind == nPreset || kind == nLayer);
  set(cmUpdateInfo, hasBank);
  set(cmEditText, hasBank);
  set(cmCopy, node && !node->IsRoot());
  set(cmRedo, hasBank && !doc->RedoStates.empty());
  set(cmPaste, hasBank && !session.CopyList().empty());
  // Delete: presets; samples and instruments nothing uses; zones but the global ones.
  const bool zone = kind == nSplit || kind == nLayer;
  set(cmDelete, node && (kind == nPreset || (kind == nSample && !doc->SampleInUse(node->SD)) ||
                         (kind == nInstrument && !doc->InstrumentInUse(node->Inst)) || (zone && node->SLIndex > 0) ||
                         slot->Selected.size() > 1));
  set(cmCopyPastePresets, hasBank);
  set(cmCopyPasteSamples, hasBank);
  set(cmNewPreset, hasBank);
  set(cmNewPresetLayers, kind == nPreset || kind == nLayer);
  set(cmNewInstrument, hasBank);
  set(cmNewSplits, (kind == nInstrument || kind == nSplit) && session.CurrentInstrumentData());
  set(cmChangeInstrument, kind == nLayer && node->SLIndex > 0);
  set(cmEditName, kind == nSample || kind == nInstrument || kind == nPreset);
  set(cmAddSamples, hasBank);
  // The seven Edit-menu batch tools need only a bank here. The hold below disables them again
  // while an export reads that bank.
  for (TCommand batch : {cmPurgeUnused, cmAutoNameSamples, cmAutoNameInstruments, cmAutoNamePresets, cmChangeBank,
                         cmChangeParameter, cmCheckLinks})
    set(batch, hasBank);
  set(cmSaveQuikPacked, hasBank);
  set(cmSnapshot, hasBank);
  set(cmUniqueSnapshots, true, prefs.UniqueSnapshots);
  set(cmSnapshotComments, true, prefs.SnapshotComments);
  set(cmManageSnapshots, hasBank && !doc->newFile);
  set(cmImportDefinitions, !PoolActive);
  set(cmSaveDefinitions, hasBank);
  set(cmSavePresetsAsFiles, hasBank && !doc->AllPresets.empty() && !session.PresetExportRunning());
  set(cmSavePresetList, hasBank);
  set(cmExportNoteNames, hasBank);
  // While an export reads the bank, nothing may change, replace or close it.
  if (session.BankHeld(slot))
    for (TCommand c : {cmNew, cmOpen, cmSave, cmSaveAs, cmClose, cmUndo, cmRedo, cmPaste, cmDelete, cmCopyPastePresets,
                       cmCopyPasteSamples, cmNewPreset, cmNewPresetLayers, cmNewInstrument, cmNewSplits,
                       cmChangeInstrument, cmEditName, cmAddSamples, cmUpdateInfo, cmEditText, cmSaveQuikPacked,
                       cmImportDefinitions, cmPurgeUnused, cmAutoNameSamples, cmAutoNameInstruments,
                       cmAutoNamePresets, cmChangeBank, cmChangeParameter, cmCheckLinks})
      s[c].Enabled = false;
  // Example: a bank held by a running export still has Copy, Go back and the navigator buttons
  // enabled, since none of them is in the hold list. Save, Undo and the batch tools are off.
  return s;
}

// A data page's tab follows its navigator button. The Preset, Instrument and Sample tabs show only
// while a bank is current, the pool pane is not focused and that root has children. Example: a
// bank with samples but no presets hides the Preset tab and shows the Sample tab.
bool PageVisible(const TEditorSession& session, int page)
{
  // The whole rule set is computed to read one state, so each call costs a full CommandRules.
  const TCommandStates s = CommandRules(session);
  switch (page) {
  case dpPreset: return s[cmNavPresets].Enabled;
  case dpInstrument: return s[cmNavInstruments].Enabled;
  case dpSample: return s[cmNavSamples].Enabled;
  // File Info, Play MIDI and any other page number are always shown.
  default: return true;
  }
}

}  // namespace zelto
