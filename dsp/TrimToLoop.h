// Trim to loop: the frames after the loop end (but ten) are cut from a sample's working copy.
#pragma once

#include "WorkingCopy.h"

namespace zelto {

// Checks every instrument that plays the sample, split by split: one that plays it without a loop,
// or loops it and plays on to the end after key up, stops the tool with a warning naming the
// instrument. Otherwise the working frame count becomes the working loop end + 10, and with a
// partner copy the partner's the same way. A frame count is never raised, and a sample without a
// loop inside its frames says "Invalid loop range!". False when nothing is trimmed. [UI]
bool TrimToLoop(TSf2Riff& bank, RSampleData sample, TSampleWorkingCopy& copy,
                TSampleWorkingCopy* partnerCopy = nullptr);

}  // namespace zelto
