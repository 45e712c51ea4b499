// The text exports of a bank: the list of its presets, and the note names of a preset's keys.
#pragma once

#include "Sf2Riff.h"

#include <string>

namespace zelto {

// "Internal name = ...", the version, date, designer, copyright, comments and engine, an empty line,
// "Bank:Preset = Program(Instrument)", then one "%.3d:%.3d = name" line per preset, sorted as text
// without regard to letter case. Names are written as UTF-8. [ANY]
std::string PresetListText(const TSf2Riff& bank);

// An empty first line, then for every key with at least one sample "@key@ " and the names of the
// samples whose split (and whose layer) covers it, in layer and split order. [ANY]
std::string NoteNamesText(const RPresetDataObj& preset);

// "[bank,preset] name.txt" with the name made fit for a file name. [ANY]
std::string NoteNamesFileName(const RPresetDataObj& preset);

// Writes text in place of fileName once complete; false, with the system's words in reason, when it
// could not (the old file, if any, untouched). [ANY]
bool WriteTextFile(const std::string& fileName, const std::string& text, std::string* reason = nullptr);

}  // namespace zelto
