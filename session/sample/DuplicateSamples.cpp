// The duplicate-samples tool.
#include "DuplicateSamples.h"

#include "BatchTools.h"
#include "EditOps.h"
#include "EditorSession.h"
#include "SessionUI.h"

#include <cstdio>

namespace zelto {
namespace {

// Runs the duplicate-samples tool on the current bank. The duplicate search fills SameSamples,
// each pair becomes a dialog row, and the dialog's callbacks replace one pair or all of them
// through the session's undoable edits. Replacing always keeps at least one row; a row whose First
// is below zero stands for the emptied list and is skipped. After the dialog the file-info page is
// shown. When pairs were replaced, the slot is marked, and a menu call also offers to purge unused
// samples.
TDuplicateSamplesRequest::TRow RowOf(const TSf2Riff& bank, const sameA& pair)
{
  TDuplicateSamplesRequest::TRow row;
  row.First = pair.A;
  row.Second = pair.B;
  // Cells 0 to 3 hold the first sample's index, name, original key and correction, cell 4 the
  // arrow, and cells 5 to 8 the same for the second sample.
  auto fill = [&](size_t at, int index) {
    const RSampleData0bj* s = bank.AllSamples[static_cast<size_t>(index)].get();
    row.Cells[at] = std::to_string(index);
    row.Cells[at + 1] = s->SName.str();
    row.Cells[at + 2] = std::to_string(s->OriginalKey);
    row.Cells[at + 3] = std::to_string(s->Correction);
  };
  fill(0, pair.A);
  row.Cells[4] = "->";
  fill(5, pair.B);
  return row;
}

RSampleData SampleAt(TSf2Riff& bank, int index)
{
  // An index outside the list, or an empty slot, gives nullptr, so rows naming samples that are no
  // longer there are skipped.
  return index >= 0 && index < static_cast<int>(bank.AllSamples.size()) ? bank.AllSamples[static_cast<size_t>(index)].get()
                                                                       : nullptr;
}

// Replaces the pairs of the rows given inside one edit: one undo state for all of them.
bool ReplaceRows(TEditorSession& session, TDuplicateSamplesRequest& request, const std::vector<int>& rows)
{
  int replaced = 0;
  // All the given rows are replaced inside a single Edit that rebuilds the instruments root. Its
  // callback reports whether any pair was replaced.
  session.Edit(UndoEditAllInstr, RootBit(riInstruments), [&](TSf2Riff& bank) {
    for (int r : rows) {
      const auto& row = request.Rows[static_cast<size_t>(r)];
      RSampleData first = SampleAt(bank, row.First), second = SampleAt(bank, row.Second);
      if (first && second) {
        ReplaceDuplicateSample(bank, first, second);
        ++replaced;  // a pair counts even when no split played its second sample
      }
    }
    return replaced > 0;
  });
  // Changed adds up over every call, and it becomes the count the tool returns.
  request.Changed += replaced;
  return replaced > 0;
}

}  // namespace

int ShowDuplicateSamples(TEditorSession& session, bool fromMenu)
{
  int changed = 0;
  session.RunCommand("Duplicate samples", [&] {
    PSoundFontData sfd = session.GetCurrSf2();
    TSf2Riff* bank = sfd ? sfd->Sf2File.get() : nullptr;
    TSessionUI* ui = SessionUI();
    if (!bank || PoolActive)
      return;
    FindDuplicateSamples(*bank);
    if (SameSamples.empty()) {
      if (fromMenu)
        UI().ShowMessage(mkInformation, "No duplicates found");
      return;
    }
    TDuplicateSamplesRequest request;
    for (const sameA& pair : SameSamples)
      request.Rows.push_back(RowOf(*bank, pair));
    char text[64];
    std::snprintf(text, sizeof text, "%d sample pairs found", static_cast<int>(SameSamples.size()));
    request.CountText = text;
    request.ReplaceSelected = [&session](TDuplicateSamplesRequest& r, int row) {
      // The blank row left after the last replacement has First below zero, so it is refused.
      if (row < 0 || row >= static_cast<int>(r.Rows.size()) || r.Rows[static_cast<size_t>(row)].First < 0)
        return false;
      const bool done = ReplaceRows(session, r, {row});
      // The last remaining row is blanked instead of erased, so the list never becomes empty. The
      // selection moves to the row above, or stays at 0.
      if (r.Rows.size() > 1)
        r.Rows.erase(r.Rows.begin() + row);
      else
        r.Rows[0] = {};
      r.Selected = std::max(0, row - 1);
      return done;
    };
    request.ReplaceAll = [&session](TDuplicateSamplesRequest& r) {
      r.ShowSampleOnClick = false;
      std::vector<int> rows;
      for (size_t i = 0; i < r.Rows.size(); ++i)
        if (r.Rows[i].First >= 0)
          rows.push_back(static_cast<int>(i));
      const bool done = !rows.empty() && ReplaceRows(session, r, rows);
      // After replacing everything, the list shrinks to one blank row and the buttons are turned
      // off.
      r.Rows.assign(1, {});
      r.Selected = 0;
      r.ButtonsEnabled = false;
      return done;
    };
    // The callback reads the slot's bank each time it runs, so an index beyond its samples shows
    // nothing.
    request.ShowSample = [&session, sfd](int index) {
      if (RSampleData s = sfd->Sf2File ? SampleAt(*sfd->Sf2File, index) : nullptr)
        session.GotoSample(sfd, s, false, true);
    };
    if (ui)
      ui->DuplicateSamplesDialog(request);
    session.PageChange(dpFileInfo);
    changed = request.Changed;
    if (changed > 0) {
      sfd->DupsRemoved = true;
      // The purge offer is made only when the tool was started from the menu.
      if (fromMenu && UI().Ask(mkConfirmation, "Purge unused now?", mbYes | mbNo) == mrYes)
        PurgeUnusedCommand(session, true);
    }
  });
  return changed;
}

}  // namespace zelto
