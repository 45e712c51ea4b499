// Operations on a whole bank at once: systematic names, moving the presets of one bank number to
// another, and one generator set or erased in every instrument. Like every model operation they take no
// undo state and mark what they change. [UI]
#pragma once

#include "Sf2Riff.h"

#include <array>

namespace zelto {

// Every sample named by its index ("%.6d"); every instrument by its index; every preset "%.3d:%.3d"
// of its bank and number, followed by a blank and its old name unless simple (the name keeps at most 30
// characters; a file keeps 20).
void AutoNameSamples(TSf2Riff& bank);
void AutoNameInstruments(TSf2Riff& bank);
void AutoNamePresets(TSf2Riff& bank, bool simple);

// What "Change Bank for all Presets" does with a preset whose number the new bank already holds.
enum TBankConflict { bcDoNotMove = 0, bcOverwrite = 1, bcFirstFree = 2 };
// The presets of bank `from` whose numbers bank `to` already holds.
int BankConflicts(const TSf2Riff& bank, int from, int to);
// Moves the presets of bank `from` to bank `to`, in list order. A conflict is decided when its preset
// moves, against the presets already there at that moment: "Use first free Preset slot" takes the
// lowest number then free (the preset stays when none is), "Overwrite" deletes the preset there. The
// number of presets moved.
int ChangeBankOfPresets(TSf2Riff& bank, int from, int to, TBankConflict conflict);

// The generators "Change parameter for all Instruments" offers, in their order.
extern const std::array<int, 39> ChangeAllGenerators;
// Removes the generator from every split (global ones too) of every instrument; then, unless erase,
// sets it to value in every instrument's global split when value differs from its default. The number
// of instruments changed.
int SetGeneratorForAllInstruments(TSf2Riff& bank, int gen, int value, bool erase);

}  // namespace zelto
