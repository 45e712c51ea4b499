// The wave view's processing tools: those on the working copies (silence, trim, equalizer) and those
// that write the document at once, each with its undo state (pitch, sample rate, WAV import), and
// the WAV export.
#include "EditorSession.h"
#include "PitchChange.h"
#include "SampleRate.h"
#include "SessionTexts.h"
#include "TrimToLoop.h"
#include "UserInterface.h"
#include "WavExport.h"
#include "WavReplace.h"
#include "WaveEditor.h"

#include <algorithm>
#include <filesystem>

namespace zelto {

// --- on the working copies ----------------------------------------------------------------------

bool TWaveEditor::AddSilence(TSilencePlace place, uint32_t frames, TSilenceLoop loop, bool withPartner)
{
  // The partner is run through the same tool only when the sample itself changed.
  return ApplyTool(
      [=](TSf2Riff& bank, RSampleData sample, TSampleWorkingCopy& copy) {
        return zelto::AddSilence(bank, sample, copy, place, frames, loop);
      },
      withPartner);
}

bool TWaveEditor::TrimToLoop(bool withPartner)
{
  // One call for both: the instruments are checked once, and the partner is cut by its own loop.
  TSampleWorkingCopy* partner = withPartner && FPartner && FPartnerCopy.Header ? &FPartnerCopy : nullptr;
  // ApplyTool is told not to repeat the call on the partner, because the captured pointer already
  // brings the partner's copy in.
  return ApplyTool(
      [partner](TSf2Riff& bank, RSampleData sample, TSampleWorkingCopy& copy) {
        return zelto::TrimToLoop(bank, sample, copy, partner);
      },
      false);
}

bool TWaveEditor::ApplyEqualizer(bool withPartner)
{
  // The panel's settings are copied now, and the lambda captures these copies by value.
  const TEqualizerGains gains = Equalizer.Gains;
  const TNormalize normalize = Equalizer.Normalize;
  return ApplyTool(
      [=](TSf2Riff& bank, RSampleData sample, TSampleWorkingCopy& copy) {
        return EqualizeSample(bank, sample, copy, gains, normalize);
      },
      withPartner);
}

// --- writing the document at once ---------------------------------------------------------------

bool TWaveEditor::DocumentEdit(int action, const std::function<bool(TSf2Riff&)>& change)
{
  if (Blank() || !Bank())
    return false;
  // Reshow below resets both pending flags and reloads the working copies from the document, so
  // pending edits must be offered for saving before the edit, or they would be lost.
  CheckSaveState();
  // The undo state covers both the samples and the instruments roots.
  const bool ok = FSession.Edit(static_cast<TUndoActions>(action), RootBit(riSamples) | RootBit(riInstruments), change);
  if (ok)
    Reshow();
  return ok;
}

void TWaveEditor::Reshow()
{
  TSf2Riff* bank = Bank();
  // The sample may be gone, for example after an undo; then nothing is shown again.
  if (!FSample || !bank || !bank->HasSample(FSample))
    return;
  // The spectrum switch and the first frame in view are kept across ShowSampleData, so the view
  // stays where it was.
  const bool spectrum = FSpectrum;
  const int64_t view = FViewStart;
  // The flags are cleared first, so ShowSampleData does not ask about saving and the document's
  // version wins.
  FHeaderPending = FWavePending = false;
  RSampleData sample = FSample;
  if (!ShowSampleData(sample))
    return;
  ShowSpectrum(spectrum);
  // The spectrum always starts at 0; the frames go back to the old view start.
  ScrollTo(spectrum ? 0 : view);
}

bool TWaveEditor::ApplyShiftEnabled() const
{
  // For example, a header key of 60 with NewRoot 60 and NewCorrection 0 leaves the button
  // disabled.
  return !Blank() && FCopy.Header && (NewRoot != FCopy.Header->OriginalKey || NewCorrection != 0);
}

bool TWaveEditor::ChangePitch(bool withPartner)
{
  if (!ApplyShiftEnabled())
    return false;
  // Out-of-range entries are pulled in, for example NewRoot 130 becomes 127 and NewCorrection -150
  // becomes -100.
  const int root = std::clamp(NewRoot, 0, 127), cents = std::clamp(NewCorrection, -100, 100);
  RSampleData sample = FSample;
  return DocumentEdit(UndoEditWaves, [&](TSf2Riff& bank) {
    // Only the pcChanged result counts as an edit. The partner is included only when asked for and
    // one exists.
    return zelto::ChangePitch(bank, sample, root, cents, withPartner && FPartner) == pcChanged;
  });
}

bool TWaveEditor::NewRateEnabled() const
{
  // Enabled only when the target differs from the sample's current rate.
  return !Blank() && FSample->SampleRate != TargetRate;
}

bool TWaveEditor::ChangeSampleRate()
{
  if (!NewRateEnabled())
    return false;
  RSampleData sample = FSample;
  const uint32_t target = TargetRate;
  return DocumentEdit(UndoEditWaves, [&](TSf2Riff& bank) {
    return zelto::ChangeSampleRate(bank, sample, target);
  });
}

int TWaveEditor::ChangeAllSampleRates()
{
  int changed = 0;
  const uint32_t target = TargetRate;
  if (!Bank())
    return 0;
  CheckSaveState();
  const bool ok = FSession.Edit(UndoEditAllWaves, RootBit(riSamples) | RootBit(riInstruments), [&](TSf2Riff& bank) {
    // The rates before the change, in AllSamples order with 0 for empty slots. They are compared
    // afterwards to tell whether anything changed.
    std::vector<uint32_t> rates;
    for (const auto& s : bank.AllSamples)
      rates.push_back(s ? s->SampleRate : 0);
    changed = zelto::ChangeAllSampleRates(bank, target);
    // An abort keeps what was done, with its undo state, when anything was.
    for (size_t i = 0; i < rates.size(); ++i)
      if (bank.AllSamples[i] && bank.AllSamples[i]->SampleRate != rates[i])
        return true;
    return false;
  });
  if (ok)
    Reshow();
  // The tool's own count is returned, -1 when it was aborted, whether or not an undo state was
  // kept.
  return changed;
}

bool TWaveEditor::ImportWav()
{
  if (Blank() || !Bank())
    return false;
  std::string file;
  if (!UI().ChooseFileOfTypes(file, {{texts::AddSamplesFiles, "*.wav"}}, "wav", false, FImportFolder,
                              "Import WAV file"))
    return false;
  // The next import dialog opens in this file's folder.
  FImportFolder = std::filesystem::path(file).parent_path().string();
  RSampleData sample = FSample;
  // Only wrsReplaced counts as an edit; any other result keeps the document unchanged by this
  // call.
  return DocumentEdit(UndoEditWaves, [&](TSf2Riff& bank) { return ReplaceFromWav(bank, sample, file) == wrsReplaced; });
}

bool TWaveEditor::ExportWav(bool stereo)
{
  TSf2Riff* bank = Bank();
  if (Blank() || !bank || FSample->NumSamples == 0)
    return false;
  RSampleData partner = stereo ? StereoExportPartner(*bank, FSample) : nullptr;
  // The partner's frames are loaded on demand when its wave is still empty.
  if (partner && partner->Wave.empty() && (!bank->GetRSampleDataWav(partner, nullptr) || partner->Wave.empty()))
    return false;  // a partner without frames stops the export without a word
  const std::string folder = std::filesystem::path(bank->FileName).parent_path().string();
  // The proposed file name sits in the bank file's folder.
  std::string file = (std::filesystem::path(folder) / ExportWavName(*FSample, partner)).string();
  if (!UI().ChooseFile(file, "Audio file", "*.wav", "wav", true, folder, "Save audio"))
    return false;
  // The loop as shown, which is the split's loop when that page shows one; a negative position
  // becomes 0.
  const auto start = static_cast<uint32_t>(std::max<int64_t>(LoopStart(), 0));
  const auto end = static_cast<uint32_t>(std::max<int64_t>(LoopEnd(), 0));
  return zelto::ExportWav(*bank, FSample, partner, start, end, file);
}

}  // namespace zelto
