// Change pitch: the frames resampled, the root key set to the new one.
#include "PitchChange.h"

#include "DspTexts.h"
#include "ResampleSample.h"
#include "UserInterface.h"

#include <cmath>

namespace zelto {
namespace {

// Set by a Yes-to-all answer and kept until ResetPitchQuestion, so later ChangePitch calls skip
// the confirmation.
bool YesToAll = false;

}  // namespace

double PitchShiftFactor(int rootKey, double newRoot, double correction)
{
  // Both parts are rounded before use. For example, root 60, new root 72 and correction 0 give d =
  // 12 and a factor of 2^-1 = 0.5, which halves the frames.
  const double d = std::round(newRoot - rootKey);
  const double c = std::round(correction);
  return std::exp2(-d / 12) * std::exp2(-c / 1200);
}

void ResetPitchQuestion()
{
  YesToAll = false;
}

TPitchChangeResult ChangePitch(TSf2Riff& bank, RSampleData sample, int newRoot, int correction, bool withPartner)
{
  if (!sample || sample->IsRomSample() || sample->NumSamples == 0 || newRoot < 0 || newRoot > 127)
    return pcFailed;
  const double g = PitchShiftFactor(sample->OriginalKey, newRoot, correction);
  // The factor is exactly 1 only when both the rounded key difference and the rounded correction
  // are zero.
  if (g == 1) {
    UI().ShowMessage(mkInformation, dsptext::FactorIsOne);
    return pcNothingToDo;
  }
  if (!YesToAll) {
    const TModalResult answer = UI().Ask(mkConfirmation, dsptext::SavedImmediately, mbYes | mbCancel | mbYesToAll);
    if (answer == mrYesToAll)
      YesToAll = true;
    else if (answer != mrYes)
      return pcCancelled;
  }
  // The frame cap is round(frames x g) + 5. For example, 1000 frames at g = 0.5 give 505. It is
  // checked as a double before it is cast to size_t.
  const double length = std::round(sample->NumSamples * g) + 5;
  if (length > static_cast<double>(MaxResampledFrames)) {
    UI().ShowMessage(mkError, dsptext::FactorTooLarge);
    return pcFailed;
  }
  // A length of 5 or less means round(frames x g) is 0, so nothing would remain.
  if (length <= 5) {
    UI().ShowMessage(mkError, dsptext::FactorTooSmall);
    return pcFailed;
  }
  if (!ResampleSampleFrames(bank, sample, g, static_cast<size_t>(length)))
    return pcFailed;
  // The root and correction change only after the frames were resampled, so a failure leaves the
  // header as it was.
  sample->OriginalKey = static_cast<uint8_t>(newRoot);
  sample->Correction = 0;
  // The partner follows with the same factor and length; one without data stays as it is.
  RSampleData partner = withPartner && sample->SampleLink != sample ? sample->SampleLink : nullptr;
  if (partner && bank.HasSample(partner) && ResampleSampleFrames(bank, partner, g, static_cast<size_t>(length))) {
    partner->OriginalKey = static_cast<uint8_t>(newRoot);
    partner->Correction = 0;
  }
  return pcChanged;
}

}  // namespace zelto
