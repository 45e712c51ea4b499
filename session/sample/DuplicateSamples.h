// "Duplicate samples": the pairs of samples with the same data, and switching the splits that play the
// second sample of a pair to the first. The dialog stays open while rows are replaced.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace zelto {

class TEditorSession;

struct TDuplicateSamplesRequest {
  // "Nr", "Name", "Root", "Corr", "->", "Nr", "Name", "Root", "Corr"
  static constexpr std::array<const char*, 9> Titles = {"Nr", "Name", "Root", "Corr", "", "Nr", "Name", "Root", "Corr"};
  struct TRow {
    int First = -1;   // sample indices; -1 in the empty row left when the last one went
    int Second = -1;
    std::array<std::string, 9> Cells;
  };
  std::vector<TRow> Rows;
  std::string CountText;        // "%d sample pairs found"
  bool ButtonsEnabled = true;   // all four buttons; off after "Replace All"
  bool ShowSampleOnClick = true;
  int Changed = 0;              // replacements made
  int Selected = 0;             // the selected row
  // "Replace Selected": the row's pair is replaced (one undo state) and the row removed; the row above
  // becomes the selected one. "Replace All": every row, one undo state. Both true when the bank changed.
  std::function<bool(TDuplicateSamplesRequest&, int row)> ReplaceSelected;
  std::function<bool(TDuplicateSamplesRequest&)> ReplaceAll;
  // "Show first sample" / "Show second sample" (and a click in the grid): the sample's page.
  std::function<void(int sample)> ShowSample;
};

// The duplicate-samples tool of the current bank. fromMenu: says "No duplicates found" when there are
// none and asks "Purge unused now?" after replacements; the compressed save runs it quietly. The
// number of replacements made. [UI]
int ShowDuplicateSamples(TEditorSession& session, bool fromMenu);

}  // namespace zelto
