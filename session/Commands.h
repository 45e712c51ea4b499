// The editor's commands: one table of names, captions, shortcuts and hints that menus and toolbars
// are built from, and the rule that says which commands are enabled or checked, as one pure
// function of the session.
#pragma once

#include <array>

namespace zelto {

class TEditorSession;

enum TCommand : int {
  cmNew,
  cmOpen,
  cmSave,
  cmSaveAs,
  cmClose,
  cmExit,
  cmUndo,
  cmPreviousPreset,
  cmNextPreset,
  cmFocusTree,
  cmFocusKeyboard,
  cmShowHints,
  cmMiddleC3,
  cmMiddleC5,
  cmAlphaSort,
  cmAlphaSortPresets,
  cmSideBySide,
  cmSetup,
  cmGoBack,
  cmGoto,
  cmLinkNode,
  cmNavSamples,
  cmNavInstruments,
  cmNavPresets,
  cmUpdateInfo,
  cmEditText,
  cmCopy,
  cmRedo,
  cmPaste,
  cmDelete,
  cmCopyPastePresets,
  cmCopyPasteSamples,
  cmNewPreset,
  cmNewPresetLayers,
  cmNewInstrument,
  cmNewSplits,
  cmChangeInstrument,
  cmEditName,
  cmAddSamples,
  cmPurgeUnused,
  cmAutoNameSamples,
  cmAutoNameInstruments,
  cmAutoNamePresets,
  cmChangeBank,
  cmChangeParameter,
  cmCheckLinks,
  // the save workflows and exports
  cmSaveQuikPacked,
  cmSnapshot,
  cmUniqueSnapshots,
  cmSnapshotComments,
  cmManageSnapshots,
  cmImportDefinitions,
  cmSaveDefinitions,
  cmSavePresetsAsFiles,
  cmSavePresetList,
  cmExportNoteNames,
  cmCount
};

struct TCommandInfo {
  TCommand Id;
  const char* Name;      // the object name of its menu item
  const char* Caption;   // with its accelerator ampersand
  const char* Shortcut;  // as Qt spells key sequences ("Ctrl+S"), alternatives after "|"; "" for none
  const char* Hint;      // "" for none
  bool Checkable;
};

// Every command, indexed by TCommand.
const std::array<TCommandInfo, cmCount>& CommandTable();

struct TCommandState {
  bool Enabled = false;
  bool Checked = false;
};
using TCommandStates = std::array<TCommandState, cmCount>;

// What each command's menu item and button show for the session as it is. [UI]
TCommandStates CommandRules(const TEditorSession& session);

// Whether the data page (TDataPage) has its tab shown. [UI]
bool PageVisible(const TEditorSession& session, int page);

}  // namespace zelto
