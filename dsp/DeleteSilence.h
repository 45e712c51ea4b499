// Delete silence from the beginning of a sample (and its stereo partner) in their working copies.
#pragma once

#include "WorkingCopy.h"

#include <cstdint>
#include <string>

namespace zelto {

// The most frames the tool may cut: the loop start, or every frame when the sample has no loop start
// (cutting past the loop start would move the loop onto other audio).
int64_t SilenceLimit(const RSampleData0bj& header);

// The index of the first of `count` frames whose absolute value exceeds the threshold; -1 when none
// does (the caller decides what that means).
int64_t FirstLoudFrame(const TWaveArr& frames, uint32_t count, int threshold);

// "%d samples will be deleted.", with the partner's note when the partner was scanned.
std::string SilenceText(int64_t frames, bool partnerScanned);

// Cuts the first n frames of the working copy: the frame count drops by n, loop points at or after n
// move down by n, points before it become 0. The splits' address offsets follow when the copy is
// written into the document. False, with nothing changed, when n is 0 or not below the frame count,
// or the frames cannot be read. [UI]
bool CutLeadingFrames(TSf2Riff& bank, RSampleData sample, TSampleWorkingCopy& copy, int64_t n);

}  // namespace zelto
