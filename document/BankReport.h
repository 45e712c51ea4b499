// Descriptions of an open bank as text or JSON: what `zelto-cli info` and `dump` print.
#pragma once

#include "Sf2Riff.h"

#include <string>

namespace zelto {

std::string InfoText(const TSf2Riff& bank);
std::string InfoJson(const TSf2Riff& bank);
std::string DumpText(const TSf2Riff& bank);
std::string DumpJson(const TSf2Riff& bank);

// The kind of file the bank came from: "sf2", "sfqp", "dls".
const char* FileTypeName(const TSf2Riff& bank);

}  // namespace zelto
