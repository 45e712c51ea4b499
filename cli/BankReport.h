// What `info` and `dump` show of an open bank, as text or JSON.
#pragma once

#include "Sf2Riff.h"

#include <string>

namespace zelto::cli {

std::string InfoText(const TSf2Riff& bank);
std::string InfoJson(const TSf2Riff& bank);
std::string DumpText(const TSf2Riff& bank);
std::string DumpJson(const TSf2Riff& bank);

// The kind of file the bank came from: "sf2", "sfqp", "dls".
const char* FileTypeName(const TSf2Riff& bank);

}  // namespace zelto::cli
