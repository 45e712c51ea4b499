// Pieces the session's own files share: the command boundary and the remembered node of a bank.
#pragma once

#include "CrashReport.h"
#include "EditorSession.h"
#include "SessionUI.h"
#include "SongTab.h"
#include "Trace.h"
#include "UserInterface.h"

#include <exception>

namespace zelto {

// Every user command runs inside one: the selection is checked first, an exception ends the command
// with a trace line instead of escaping, and the listeners hear of the changes once at the end.
template <typename F>
void TEditorSession::Command(const char* name, F&& body)
{
  ++FDepth;
  const char* outer = SetCrashContext(name);  // a crash report names the command
  try {
    Revalidate();
    body();
  } catch (const std::exception& e) {
    Info("%s: %s", name, e.what());
  } catch (...) {
    Info("%s: unexpected failure", name);
  }
  SetCrashContext(outer);
  if (--FDepth == 0)
    Flush();
}

// While it lives, a command that changes a bank's structure runs: MIDI input may not start the live
// synthesizer meanwhile.
class TStructuralScope {
public:
  explicit TStructuralScope(TEditorSession& s) : FSession(s)
  {
    ++FSession.FStructural;
    LiveAutoStart = false;  // set again from the page when the command ends
  }
  ~TStructuralScope()
  {
    --FSession.FStructural;
    FSession.FHasPublished = false;  // records may have been replaced: what MIDI plays is published anew
  }
  TStructuralScope(const TStructuralScope&) = delete;
  TStructuralScope& operator=(const TStructuralScope&) = delete;

private:
  TEditorSession& FSession;
};

// The node a bank showed, as the recent-files pool keeps it: its kind and where it lies.
struct TEditorSession::TRemembered {
  TNodeType Kind = nNone;
  int Bank = -1, Preset = -1, Layer = -1;  // a preset or layer node
  int Instrument = -1, Split = -1;         // an instrument or split node
  int Sample = -1;                         // a sample node
};

// One bank the new-splits dialog offers, with its instruments and samples in the order listed.
struct TEditorSession::TSplitSource {
  TSf2Riff* Doc = nullptr;
  std::vector<RInstData> Insts;     // sorted by name
  std::vector<RSampleData> Samples;  // sorted by name, ROM samples left out
};

// Shows the stop dialog, its "Stop" disabled, while work runs on this thread.
class TStopDialogScope {
public:
  TStopDialogScope(const std::string& caption, const std::string& text)
  {
    if (SessionUI())
      SessionUI()->ShowStopDialog(caption, text, {});
  }
  ~TStopDialogScope()
  {
    if (SessionUI())
      SessionUI()->HideStopDialog();
  }
  TStopDialogScope(const TStopDialogScope&) = delete;
  TStopDialogScope& operator=(const TStopDialogScope&) = delete;
};

// The options of the editor's own saves: to fileName (empty: the bank's file), asking for a name or
// not, asking whether to keep a backup or not.
TWriteFile SaveOptions(const std::string& fileName, bool saveAs, bool askBackup);

}  // namespace zelto
