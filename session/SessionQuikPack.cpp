// Save QuikPacked: the cleaning its options dialog offers, a save as SoundFont 2 first when the
// cleaning (or earlier editing) changed the bank, then the compressed container. The tab goes on
// showing the SoundFont 2 file.
#include "SessionInternal.h"

#include "EditOps.h"
#include "SampleRate.h"
#include "SessionTexts.h"

#include <cstdio>

namespace zelto {
namespace {

constexpr uint32_t CompressedRate = 44100;

bool AnySampleNotAt(const TSf2Riff& doc, uint32_t rate)
{
  for (const auto& s : doc.AllSamples)
    if (s && !s->IsRomSample() && s->SampleRate != rate)
      return true;
  return false;
}

TQuikPackRequest::TOption DoneOrOffered(bool done)
{
  return {done, !done};
}

}  // namespace

bool TEditorSession::PurgeUnused(bool ask)
{
  PSoundFontData sfd = GetCurrSf2();
  if (!sfd->Sf2File)
    return false;
  if (ask && UI().Ask(mkConfirmation, texts::PurgeQuestion, mbYes | mbNo) != mrYes)
    return false;
  int instruments = 0, samples = 0;
  const bool removed = Edit(UndoPurgeUnused, RootBit(riSamples) | RootBit(riInstruments), [&](TSf2Riff& bank) {
    PurgeUnusedItems(bank, instruments, samples);
    return instruments + samples > 0;
  });
  char text[160];
  std::snprintf(text, sizeof text, texts::PurgeReport, instruments, instruments == 1 ? "" : "s", samples,
                samples == 1 ? "" : "s");
  UI().ShowMessage(mkInformation, text);
  sfd->PurgeUnused = true;
  Changed(ckFileInfo);
  return removed;
}

bool TEditorSession::CleanBeforeCompression(PSoundFontData sfd, const TQuikPackRequest& request)
{
  // With the purge to follow, the duplicates tool neither reports nothing found nor offers a purge.
  const bool quiet = request.Purge.Checked;
  if (request.Duplicates.Checked) {
    FindDuplicateSamples(*sfd->Sf2File);
    const std::vector<sameA> pairs = SameSamples;
    if (pairs.empty()) {
      if (!quiet)
        UI().ShowMessage(mkInformation, texts::NoDuplicatesFound);
    } else if (Edit(UndoEditAllInstr, RootBit(riInstruments), [&](TSf2Riff& bank) {
                 bool changed = false;
                 for (const sameA& pair : pairs)
                   changed = ReplaceDuplicateSample(bank, pair) || changed;
                 return changed;
               })) {
      sfd->DupsRemoved = true;
      if (!quiet && UI().Ask(mkConfirmation, texts::PurgeUnusedNow, mbYes | mbNo) == mrYes)
        PurgeUnused(true);
    }
  }
  if (request.To44100.Checked) {
    // Splits move their address offsets with the points: the state covers the whole bank.
    int converted = 0;
    Edit(UndoAll, AllRoots, [&](TSf2Riff& bank) {
      converted = ChangeAllSampleRates(bank, CompressedRate);
      return converted != 0;
    });
    if (converted < 0)
      return false;  // stopped by the user: nothing is written
  }
  if (request.Links.Checked) {
    int fixed = 0;
    std::vector<std::string> unmatched, report;
    Edit(UndoEditSamples, RootBit(riSamples), [&](TSf2Riff& bank) {
      FindStereoLinks(bank, nullptr, fixed, &unmatched, &report);
      return !report.empty();
    });
    Info("Save QuikPacked: %zu stereo links fixed, %zu samples without partner", report.size(), unmatched.size());
    sfd->LinksChecked = true;
  }
  if (request.Purge.Checked && !sfd->PurgeUnused)
    PurgeUnused(false);
  return true;
}

bool TEditorSession::SaveQuikPacked()
{
  bool saved = false;
  Command("Save QuikPacked", [&] {
    PSoundFontData sfd = GetCurrSf2();
    if (PoolActive || !sfd->Sf2File || BankHeld(sfd) || !SessionUI())
      return;
    PlayStop();
    TQuikPackRequest request;
    request.Duplicates = DoneOrOffered(sfd->DupsRemoved);
    request.Purge = DoneOrOffered(sfd->PurgeUnused);
    request.Links = DoneOrOffered(sfd->LinksChecked);
    const bool otherRates = AnySampleNotAt(*sfd->Sf2File, CompressedRate);
    request.To44100 = {otherRates, otherRates};
    if (!SessionUI()->QuikPackDialog(request) || !CleanBeforeCompression(sfd, request))
      return;
    // The banks read again below are the one the tools ran on: they keep its flags.
    const bool dups = sfd->DupsRemoved, purged = sfd->PurgeUnused, links = sfd->LinksChecked;
    // The tab shows a SoundFont 2 file afterwards: the bank's own, or the one saved now. A bank the
    // file does not hold (changed, or never saved) is saved first.
    if (sfd->Sf2File->FChanged || sfd->Sf2File->newFile) {
      UI().Ask(mkConfirmation, texts::MustSaveBeforeCompression, mbOK);
      // Saved as a snapshot, the bank would still be held by no SoundFont 2 file.
      if (!SaveAsSlot(sfd) || !sfd->Sf2File || sfd->Sf2File->FChanged || sfd->Sf2File->newFile)
        return;
    }
    const std::string noted = sfd->Sf2File->FileName;
    TWriteFile options = SaveOptions({}, true, false);
    options.asQP = true;
    const int code = WriteSlot(sfd, options);
    ShowWritten(sfd, noted);
    sfd->DupsRemoved = dups;
    sfd->PurgeUnused = purged;
    sfd->LinksChecked = links;
    Sf2HasChanged(sfd);
    saved = code == wrWritten;
  });
  return saved;
}

}  // namespace zelto
