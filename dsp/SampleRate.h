// Changing the sample rate of one sample (with its stereo partner) or of every sample of a bank.
#pragma once

#include "Sf2Riff.h"

#include <cstdint>

namespace zelto {

// The rates the tool offers.
constexpr uint32_t RateChoices[] = {44100, 48000};

// Resamples the sample to the target rate when its rate differs, and its stereo partner the same way:
// loop points and the address offsets of the splits that play them are scaled with the frames. True
// when the sample has the target rate afterwards. [UI]
bool ChangeSampleRate(TSf2Riff& bank, RSampleData sample, uint32_t target);

// Resamples every sample of the bank whose rate differs from the target (a stereo partner together
// with its sample), showing "%d of %d samples" in a progress window; stops when the user aborts
// there. Returns the number of samples changed, or
// -1 when aborted (the samples done so far stay changed). [UI]
int ChangeAllSampleRates(TSf2Riff& bank, uint32_t target);

}  // namespace zelto
