// Save QuikPacked: the cleaning its options dialog offers, a save as SoundFont 2 first when the
// cleaning (or earlier editing) changed the bank, then the compressed container. The tab goes on
// showing the SoundFont 2 file.
#include "SessionInternal.h"

#include "BatchTools.h"
#include "DuplicateSamples.h"
#include "SampleRate.h"
#include "SessionTexts.h"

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

bool TEditorSession::CleanBeforeCompression(PSoundFontData sfd, const TQuikPackRequest& request)
{
  // With the purge to follow, the duplicates tool neither reports nothing found nor offers a purge.
  if (request.Duplicates.Checked)
    ShowDuplicateSamples(*this, !request.Purge.Checked);
  if (request.To44100.Checked) {
    int converted = 0;
    // The state keeps every sample's points and every instrument (splits move their offsets with the
    // points), as the Sample page's "Change all samples" takes it.
    Edit(UndoEditAllWaves, RootBit(riSamples) | RootBit(riInstruments), [&](TSf2Riff& bank) {
      converted = ChangeAllSampleRates(bank, CompressedRate);
      return converted != 0;
    });
    if (converted < 0)
      return false;  // stopped by the user: nothing is written
  }
  if (request.Links.Checked)
    CheckLinksCommand(*this, true);
  if (request.Purge.Checked && !sfd->PurgeUnused)
    PurgeUnusedCommand(*this, false);
  return sfd->Sf2File != nullptr;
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
