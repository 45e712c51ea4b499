// The compressed container's chunk walk.
#include "Sf2Messages.h"
#include "Sf2Riff.h"
#include "UserInterface.h"

namespace zelto {

void TSf2Riff::ReadSfqpChunks(TSf2Hydra&)
{
  UI().ShowMessage(mkError, std::string(sf2msg::UnknownFileFormat) + FileName);
  FileType = ftFailed;
}

}  // namespace zelto
