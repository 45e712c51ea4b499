// The General MIDI names the song tab shows: the 128 programs, the drum kits, the 16 families.
#pragma once

#include <string>

namespace zelto {

// The program's name: the drum-kit name on channel index 9 or in bank 128 ("Unk perc set" for a
// program that names no kit), else the General MIDI instrument. [ANY]
std::string GmProgramName(int program, int bank, int channel);
// "000-007: Piano" ... "120-127: Sound Effects" for family 0..15. [ANY]
std::string GmFamilyCaption(int family);

}  // namespace zelto
