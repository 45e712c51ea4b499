// The chord list.
#include "Chords.h"

#include <cstdlib>
#include <initializer_list>

namespace zelto {
namespace {

// Turns a list of semitone steps into a chord's note mask, one bit per step: Steps({4, 7}) sets
// bits 4 and 7 only. Step 0, the played key, is never set here. A step of 25 or more makes
// bitset::set throw std::out_of_range while the static table is built.
std::bitset<25> Steps(std::initializer_list<int> steps)
{
  std::bitset<25> b;
  for (int s : steps)
    b.set(static_cast<size_t>(s));
  return b;
}

}  // namespace

// The ninth chords use step 13.
const std::array<TChord, 12> Chords = {{{"Major", Steps({4, 7})},
                                        {"Maj6th", Steps({4, 7, 9})},
                                        {"Maj7th", Steps({4, 7, 10})},
                                        {"Maj9th", Steps({4, 7, 10, 13})},
                                        {"MajMaj7", Steps({4, 7, 11})},
                                        {"MajMaj9", Steps({4, 7, 11, 13})},
                                        {"Minor", Steps({3, 7})},
                                        {"Min6th", Steps({3, 7, 9})},
                                        {"Min7th", Steps({3, 7, 10})},
                                        {"Min9th", Steps({3, 7, 10, 13})},
                                        {"MinMaj7", Steps({3, 7, 11})},
                                        {"MinMaj9", Steps({3, 7, 11, 13})}}};

// Names are tried first, so a stored "Min7th" gives 8 whatever its text would read as a number.
int ChordIndexFromSetting(const std::string& text)
{
  for (size_t i = 0; i < Chords.size(); ++i)
    if (text == Chords[i].Name)
      return static_cast<int>(i);
  char* end = nullptr;
  const long n = std::strtol(text.c_str(), &end, 10);
  // An end pointer still at the start means no digits were read. A character left after them, as
  // in "3x", rejects the text. strtol skips leading spaces, so " 3" still gives 3, Maj9th. "12"
  // gives 0, since the list holds 12 entries.
  if (end == text.c_str() || *end != '\0' || n < 0 || n >= static_cast<long>(Chords.size()))
    return 0;
  return static_cast<int>(n);
}

}  // namespace zelto
