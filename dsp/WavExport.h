// Export WAV file: a sample, or a stereo pair, as a 16-bit PCM WAV file with its loop as two cue points.
#pragma once

#include "Sf2Riff.h"

#include <cstdint>
#include <string>

namespace zelto {

// The name the save dialog proposes: the sample's name, or for a pair the longest common beginning
// of both names (the sample's own when they have none), with \ / * ? " < > | : and control
// characters made "_", and ".wav" appended. [ANY]
std::string ExportWavName(const RSampleData0bj& sample, const RSampleData0bj* partner);

// The partner a stereo export takes, or nullptr for a mono export: the sample must be left or right
// and have a partner. [ANY]
RSampleData StereoExportPartner(const TSf2Riff& bank, RSampleData sample);

// Writes the document's frames of the sample (with a partner: both, left channel first, each with
// the sample's frame count; a shorter partner ends in silence) with the given loop as cue points, to
// a new file put in place of fileName once complete. Says "Cannot write to file " + name when it
// cannot be written. False when nothing was written. [UI]
bool ExportWav(TSf2Riff& bank, RSampleData sample, RSampleData partner, uint32_t loopStart, uint32_t loopEnd,
               const std::string& fileName);

}  // namespace zelto
