// The wave view's tools that change the working copies: the common way in, and deleting silence.
#include "DeleteSilence.h"
#include "EditorSession.h"
#include "UserInterface.h"
#include "WaveEditor.h"

#include <algorithm>

namespace zelto {

void TWaveEditor::SyncLoopIntoCopy()
{
  if (!FCopy.Header)
    return;
  const int64_t frames = FCopy.Header->NumSamples;
  // The loop is pulled into 0..frames, and an empty or inverted loop becomes 0..0. With 1000
  // frames, 900..1200 becomes 900..1000, while 500..500 becomes 0..0.
  int64_t end = std::clamp<int64_t>(FLoopEnd, 0, frames);
  int64_t start = std::clamp<int64_t>(FLoopStart, 0, frames);
  if (start >= end)
    start = end = 0;
  FCopy.Header->Startloop = static_cast<uint32_t>(start);
  FCopy.Header->Endloop = static_cast<uint32_t>(end);
}

bool TWaveEditor::ApplyTool(const TCopyTool& tool, bool withPartner)
{
  TSf2Riff* bank = Bank();
  if (Blank() || !bank || !FCopy.Header)
    return false;
  // The tool works on the loop as currently edited, not the one the copy was made with.
  SyncLoopIntoCopy();
  const bool changed = tool(*bank, FSample, FCopy);
  // The partner's result is not checked; only the sample's decides the outcome.
  if (changed && withPartner && FPartner && FPartnerCopy.Header)
    tool(*bank, FPartner, FPartnerCopy);
  if (!changed)
    return false;
  // The loop is read back because the tool may have moved or cut it.
  FLoopStart = FCopy.Header->Startloop;
  FLoopEnd = FCopy.Header->Endloop;
  FWavePending = true;
  // The frame count may have changed, so the drawing summaries and the view are rebuilt and
  // clamped.
  RebuildSummaries();
  ClampView();
  return true;
}

int64_t TWaveEditor::SilenceLimit() const
{
  return Blank() || !FCopy.Header ? 0 : zelto::SilenceLimit(*FCopy.Header);
}

int64_t TWaveEditor::CountSilence(int threshold, bool& partnerScanned) const
{
  partnerScanned = false;
  if (Blank() || !FCopy.Header)
    return 0;
  // A negative result counts as 0 frames of silence.
  int64_t n = FirstLoudFrame(Frames(false), FCopy.Header->NumSamples, threshold);
  if (n < 0)
    n = 0;
  // The smaller count wins, for example 120 frames on the sample and 80 on the partner give 80,
  // before the limit below caps it.
  if (FPartner && FPartnerCopy.Header && !Frames(true).empty()) {
    partnerScanned = true;
    const int64_t m = FirstLoudFrame(Frames(true), FPartnerCopy.Header->NumSamples, threshold);
    if (m >= 0)
      n = std::min(n, m);
  }
  // Never past the loop start: the loop would move onto other audio.
  return std::min(n, SilenceLimit());
}

bool TWaveEditor::DeleteSilence(int64_t frames)
{
  if (frames <= 0 || Blank() || !FCopy.Header)
    return false;
  // Cutting every frame of either sample is refused before anything is touched.
  if (frames >= static_cast<int64_t>(FCopy.Header->NumSamples) ||
      (FPartner && FPartnerCopy.Header && frames >= static_cast<int64_t>(FPartnerCopy.Header->NumSamples))) {
    UI().ShowMessage(mkError, "Cannot delete the whole sample!");
    return false;
  }
  frames = std::min(frames, SilenceLimit());
  // withPartner is true, so the partner loses the same number of leading frames.
  return ApplyTool([frames](TSf2Riff& bank, RSampleData sample,
                            TSampleWorkingCopy& copy) { return CutLeadingFrames(bank, sample, copy, frames); },
                   true);
}

}  // namespace zelto
