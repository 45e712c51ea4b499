// The DLS collection reader.
#include "Sf2Messages.h"
#include "Sf2Riff.h"
#include "UserInterface.h"

namespace zelto {

bool TSf2Riff::ReadDLS(TSf2Hydra&)
{
  UI().ShowMessage(mkError, std::string(sf2msg::UnknownFileFormat) + FileName);
  return false;
}

}  // namespace zelto
