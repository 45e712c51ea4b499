// Add silence: zero frames at the beginning, at the end, or over the loop region, in a working copy.
#pragma once

#include "WorkingCopy.h"

#include <cstdint>

namespace zelto {

// Where the silence goes ("At the beginning", "At the end", "In the loop region (clear it)").
enum TSilencePlace { spBeginning = 0, spEnd = 1, spLoopRegion = 2 };
// What happens to the loop ("Do not move", "Move to new silent region", "Move towards end").
enum TSilenceLoop { slNoMove = 0, slToSilence = 1, slTowardsEnd = 2 };

// Applies the tool to the sample's working copy: its frames become the new ones and its header's
// frame count and loop follow. Loop choices that do not fit the place are ignored ("Move towards end"
// only at the beginning, neither move in the loop region). Clearing the loop region needs the
// sample's stored loop to lie inside the frames with 9 frames to spare at each end; otherwise it says
// "Invalid loop range!". False, with nothing changed, when the tool does nothing. [UI]
bool AddSilence(TSf2Riff& bank, RSampleData sample, TSampleWorkingCopy& copy, TSilencePlace place, uint32_t frames,
                TSilenceLoop loop);

}  // namespace zelto
