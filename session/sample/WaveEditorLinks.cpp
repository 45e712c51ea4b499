// The wave view's stereo-link tools: finding the partner by name, choosing or removing it in
// "Audio Samples", and going to it.
#include "AssignAudio.h"
#include "EditOps.h"
#include "EditorSession.h"
#include "SessionUI.h"
#include "UserInterface.h"
#include "WaveEditor.h"

namespace zelto {
namespace {

// Shown in the information box when a link to another sample was found to be wrong and has just
// been removed.
constexpr const char* BadLinkRemoved = "Bad stereo link! Removed.";
constexpr const char* LinkNotFound = "Could not find the linked sample!";

}  // namespace

bool TWaveEditor::FindLink()
{
  TSf2Riff* bank = Bank();
  if (!FSample || !bank)
    return false;
  RSampleData sample = FSample;
  RSampleData before = sample->SampleLink;
  bool found = false;
  // The lambda's result decides whether the edit counts. It counts only when a link was found and
  // the sample's partner differs from the one it had before; a single candidate (count == 1) also
  // counts as found.
  FSession.Edit(UndoEditSamples, RootBit(riSamples), [&](TSf2Riff& b) {
    int count = 0;
    found = FindStereoLinks(b, sample, count, nullptr, nullptr) || count == 1;
    return found && sample->SampleLink != before;
  });
  if (found) {
    const bool changed = sample->SampleLink != before;
    Reshow();
    FLinkStatus = changed ? "*New link*" : "OK";
    return true;
  }
  // No partner was found. A link to some other sample is removed as bad, while no link or a link
  // to itself is only reported.
  if (before && before != sample) {
    FSession.Edit(UndoEditSamples, RootBit(riSamples), [&](TSf2Riff&) {
      UnlinkSample(sample);
      return true;
    });
    Reshow();
    FLinkStatus = "*Removed*";
    UI().ShowMessage(mkInformation, BadLinkRemoved);
  } else {
    FLinkStatus = "Not found!";
    UI().ShowMessage(mkInformation, LinkNotFound);
  }
  ChangeLink(true);
  FLinkStatus = "????";
  return false;
}

bool TWaveEditor::ChangeLink(bool badLink)
{
  TSf2Riff* bank = Bank();
  TSessionUI* ui = SessionUI();
  if (!FSample || !bank) {
    UI().ShowMessage(mkError, "Cannot perform action.");
    return false;
  }
  RSampleData sample = FSample;
  // The dialog starts on the current partner while the bank still has it, and otherwise on the
  // sample itself.
  RSampleData partner = sample->SampleLink && bank->HasSample(sample->SampleLink) ? sample->SampleLink : sample;
  TAssignAudioRequest request = MakeAssignAudioRequest(*bank, partner);
  request.Prompt = LinkPrompt;
  request.LinkButtonsVisible = true;
  request.BadLinkVisible = badLink;
  const TAssignAudioResult result = ui ? ui->AssignAudioDialog(request) : aaCancel;
  // Cancel, or OK with a selection outside the list, changes nothing.
  if (result == aaCancel || (result == aaOk && (request.Selected < 0 || request.Selected >= static_cast<int>(request.Samples.size()))))
    return false;
  // Any result other than OK or cancel leaves chosen null, which unlinks the sample below.
  RSampleData chosen = result == aaOk ? request.Samples[static_cast<size_t>(request.Selected)] : nullptr;
  if (chosen == sample)
    return false;
  // Reshow clears the pending flags and reloads the working copies, so unsaved edits are offered
  // for saving first.
  CheckSaveState();
  const bool ok = FSession.Edit(UndoEditSamples, RootBit(riSamples), [&](TSf2Riff&) {
    if (chosen)
      LinkAsStereoPair(sample, chosen);
    else
      UnlinkSample(sample);
    return true;
  });
  if (ok)
    Reshow();  // the partner and the working headers follow the new link
  return ok;
}

bool TWaveEditor::GoToLink()
{
  TSf2Riff* bank = Bank();
  // Only a partner that differs from the sample and is still in the bank can be gone to.
  if (!FSample || !bank || !FSample->SampleLink || FSample->SampleLink == FSample || !bank->HasSample(FSample->SampleLink))
    return false;
  FSession.GotoSample(nullptr, FSample->SampleLink, false, true);
  return true;
}

}  // namespace zelto
