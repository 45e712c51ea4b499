// The split arrangement dialog without its window: one split of the current instrument at a time,
// its key and velocity range drawn on a keyboard, root keys set, detected or sorted by, and all
// splits spread over the keys. Opening takes one undo state of every instrument and sample header,
// so that undo also puts back the root keys and corrections written at once. [UI]
#pragma once

#include "KeyRegions.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace zelto {

class TEditorSession;

class TKeyRegionEditor {
public:
  explicit TKeyRegionEditor(TEditorSession& session);

  // Takes the undo state and the entries, sorts them and loads the first; false when the focused
  // instrument has no more than one split or the bank refuses the state.
  bool Open();
  // Ends the dialog; the undo state is dropped when nothing was written.
  void Close();

  const std::vector<std::pair<std::string, int>>& Entries() const { return FEntries; }
  int Current() const { return FCurrent; }
  int SplitIndex() const;
  // Loads entry i (the caller asks "Save changes?" first while SaveEnabled()).
  void Select(int i);
  bool PrevEnabled() const { return FCurrent > 0; }
  bool NextEnabled() const { return FCurrent + 1 < static_cast<int>(FEntries.size()); }

  // The controls.
  int OrigRoot = 60;
  int SplitRoot = -1;
  int KeyLo = 0, KeyHi = 127;
  int VelLo = 0, VelHi = 127;
  bool SingleKey = false;
  bool UseRootKey = false;
  int RootKey() const { return SplitRoot > -1 ? SplitRoot : OrigRoot; }
  bool SaveEnabled() const { return FSaveEnabled; }
  bool SortEnabled() const { return FSortEnabled; }
  TKeySpan Suggestion() const { return FSuggestion; }  // Hi 0: none
  int WholeLo() const { return FWholeLo; }
  int WholeHi() const { return FWholeHi; }

  // Edits by the user.
  void SetFrom(int key);
  void SetTo(int key);
  void DrawRange(int lo, int hi);   // the left button on the keyboard
  void RightClickKey(int key);      // "Original" without writing
  bool SetOriginal(int key);        // written at once
  void SetSplitOverride(int key);   // written at once; -1 removes the override
  // "Original" differs from the sample's key (Suggest asks to save it first).
  bool RootKeyUnsaved() const;
  void Suggest();
  // The pitch of the sample: "Original" and the sample's correction; false when nothing was found.
  bool Detect();

  // Save: the ranges, then the root key, then the entry again.
  bool Save();
  bool SaveRanges();
  bool SaveRootKey();
  void Sort();
  // Spreads every entry over From..To (or over their suggested ranges with UseRootKey); confirm is
  // asked with the number of entries and may stop it. The error text, empty when done.
  std::string Distribute(const std::function<bool(int)>& confirm);

private:
  TEditorSession& S;
  std::vector<std::pair<std::string, int>> FEntries;
  int FCurrent = -1;
  bool FSaveEnabled = false, FSortEnabled = false, FWrote = false, FOpen = false;
  TKeySpan FSuggestion{0, 0};
  int FWholeLo = 0, FWholeHi = 0;
  int FWrittenOverride = -1;

  RInstData Inst() const;
  RSampleData Sample() const;
  void Widen(int lo, int hi);
  void Wrote();
};

}  // namespace zelto
