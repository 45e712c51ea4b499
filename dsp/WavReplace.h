// Import WAV file: a WAV file replaces a sample's frames (and its partner's, for a stereo file), after
// saying how the new data differ from the old.
#pragma once

#include "Sf2Riff.h"

#include <string>
#include <vector>

namespace zelto {

enum TWavReplaceResult { wrsReplaced = 0, wrsSame = 1, wrsFailed = 2 };

// Reads the file as a new sample would be read (root key from the name or the sampler chunk, loop
// from the cue or sampler chunk) and compares it with the sample: a stereo file with the sample's
// partner, left channel to the left sample. The same frame count and frames say "New data is same as
// old data. Nothing will be changed."; otherwise the differences are shown and the sample (and the
// partner) take the file's frames, frame count, loop, rate, key and correction, keeping their names,
// places and link. differences receives the lines shown. [UI]
TWavReplaceResult ReplaceFromWav(TSf2Riff& bank, RSampleData sample, const std::string& fileName,
                                 std::vector<std::string>* differences = nullptr);

}  // namespace zelto
