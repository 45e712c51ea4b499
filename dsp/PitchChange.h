// Changing a sample's pitch by resampling its frames: a new root key and a correction in cents.
#pragma once

#include "Sf2Riff.h"

namespace zelto {

// What a pitch change did.
enum TPitchChangeResult { pcChanged = 0, pcNothingToDo = 1, pcCancelled = 2, pcFailed = 3 };

// The resampling factor that moves a sample from its root key to newRoot and by correction cents:
// 2^(-d/12) x 2^(-c/1200) with d and c rounded. [ANY]
double PitchShiftFactor(int rootKey, double newRoot, double correction);

// Resamples the sample (and its stereo partner with withPartner) so that its frames sound d
// semitones and c cents higher, after asking whether the document may change at once (unless the
// user answered Yes to all before in this run). The sample gets newRoot as root key and correction 0;
// its loop points and the address offsets of the splits that play it are scaled with the frames.
// Says why when nothing is done. [UI]
TPitchChangeResult ChangePitch(TSf2Riff& bank, RSampleData sample, int newRoot, int correction, bool withPartner);

// Forgets the Yes-to-all answer to the pitch question (a new run; tests). [UI]
void ResetPitchQuestion();

}  // namespace zelto
