// Shared by the fuzz targets.
#pragma once

#include "UserInterface.h"

namespace zelto::fuzz {

// Installs a silent user interface once for the whole process.
inline void SilenceUserInterface()
{
  static TSilentInterface silent;
  SetUserInterface(&silent);
}

}  // namespace zelto::fuzz
