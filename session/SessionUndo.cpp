// Undo states around edits, and the Undo and Redo commands.
#include "SessionInternal.h"

#include "SessionTexts.h"

namespace zelto {
namespace {

// Layers name instruments and splits name samples: when those lists change, the nodes below the
// other roots are made again too, so that none refers to a record that is gone.
unsigned WithDependents(unsigned roots)
{
  if (roots & (RootBit(riInstruments) | RootBit(riSamples)))
    roots |= RootBit(riPresets) | RootBit(riInstruments);
  return roots;
}

}  // namespace

bool TEditorSession::AddUndo(PSoundFontData sfd, TUndoActions action)
{
  sfd = SlotOrCurrent(sfd);
  // A bank held for work in the background is not changed: every edit takes its undo state first.
  if (!sfd->Sf2File || BankHeld(sfd))
    return false;
  PublishSelection();  // a state of the selected preset, instrument or sample is taken of these
  if (!SaveUndoState(*sfd->Sf2File, action))
    return false;
  Changed(ckCommands | ckStatus);
  return true;
}

void TEditorSession::DeleteUndo()
{
  if (TSf2Riff* doc = CurrentDoc())
    DropUndoState(*doc);
  Changed(ckCommands | ckStatus);
}

bool TEditorSession::Edit(TUndoActions action, unsigned roots, const std::function<bool(TSf2Riff&)>& change)
{
  bool done = false;
  Command("Edit", [&] {
    PSoundFontData sfd = GetCurrSf2();
    if (PoolActive || !sfd->Sf2File)
      return;
    TStructuralScope structural(*this);
    PlayStop();
    if (!AddUndo(sfd, action))
      return;
    if (!change(*sfd->Sf2File)) {
      DeleteUndo();
      return;
    }
    sfd->Sf2File->FChanged = true;
    BuildRoots(sfd, WithDependents(roots));
    Revalidate();
    Sf2HasChanged(sfd);
    Changed(ckSelection);
    done = true;
  });
  return done;
}

bool TEditorSession::EditValues(TUndoActions action, const std::function<bool(TSf2Riff&)>& change)
{
  bool done = false;
  Command("Edit values", [&] {
    PSoundFontData sfd = GetCurrSf2();
    if (PoolActive || !sfd->Sf2File)
      return;
    if (!AddUndo(sfd, action))
      return;
    if (!change(*sfd->Sf2File)) {
      DeleteUndo();
      return;
    }
    sfd->Sf2File->FChanged = true;
    Sf2HasChanged(sfd);
    Changed(ckSelection);
    done = true;
  });
  return done;
}

void TEditorSession::BankEditedInPlace()
{
  Command("Edit in place", [&] {
    PSoundFontData sfd = GetCurrSf2();
    if (PoolActive || !sfd->Sf2File)
      return;
    sfd->Sf2File->FChanged = true;
    Sf2HasChanged(sfd);
    Changed(ckSelection);
  });
}

void TEditorSession::Undo()
{
  Command("Undo", [&] { UndoOrRedo(false); });
}

void TEditorSession::Redo()
{
  Command("Redo", [&] { UndoOrRedo(true); });
}

void TEditorSession::UndoOrRedo(bool redo)
{
  PSoundFontData sfd = GetCurrSf2();
  TSf2Riff* doc = sfd->Sf2File.get();
  auto& states = redo ? doc->RedoStates : doc->UndoStates;
  if (PoolActive || !doc || states.empty())
    return;
  TStructuralScope structural(*this);
  PlayStop();
  const int page = FPage;
  const TUndoActions action = states.back()->UndoAction;
  PublishSelection();
  if (redo)
    RestoreRedoState(*doc);
  else
    RestoreUndoState(*doc);
  unsigned roots = 0;
  switch (action) {
  case UndoAll:
  case UndoPastePreset: roots = AllRoots; break;
  case UndoNewPreset:
  case UndoDelPreset:
  case UndoEditAllPresets:
  case UndoEditLayer:
  case UndoEditPreset: roots = RootBit(riPresets); break;
  case UndoPasteInstr:
  case UndoNewInstr:
  case UndoDelInstr:
  case UndoEditInstr:
  case UndoEditSplit:
  case UndoEditAllInstr: roots = RootBit(riInstruments); break;
  case UndoPurgeUnused:
  case UndoEditWaves:
  case UndoEditAllWaves:
  case UndoEditSplitsAndRoots: roots = RootBit(riInstruments) | RootBit(riSamples); break;
  case UndoNewSamples:
  case UndoDelSample:
  case UndoEditSamples:
  case UndoEditSample: roots = RootBit(riSamples); break;
  case UndoEditInfo: break;
  }
  BuildRoots(sfd, WithDependents(roots));
  sfd->ProgNode->Expanded = true;
  // Undone to the last state: as saved. Redone: changed again.
  doc->FChanged = !doc->UndoStates.empty();
  Revalidate();
  if (action == UndoEditInfo) {
    ShowPage(dpFileInfo);
  } else {
    TreeClick();
    ShowPage(page);
  }
  Sf2HasChanged(sfd);
  Changed(ckFileInfo | ckSelection);
}

}  // namespace zelto
