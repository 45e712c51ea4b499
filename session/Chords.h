// The chords that the keyboards can play instead of single notes.
#pragma once

#include <array>
#include <bitset>
#include <string>

namespace zelto {

// A chord: steps in semitones above the played key (0..24); the played key always sounds.
struct TChord {
  const char* Name;
  std::bitset<25> Notes;
};

extern const std::array<TChord, 12> Chords;

// The chord a stored "Chord type" names: a chord's name, else the text read as a position
// (0 when it is no number); positions outside the list give 0.
int ChordIndexFromSetting(const std::string& text);

}  // namespace zelto
