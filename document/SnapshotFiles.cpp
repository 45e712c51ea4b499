// Snapshot files: the whole state of a bank beside its SoundFont file.
#include "Sf2Messages.h"
#include "Sf2Riff.h"
#include "UserInterface.h"

namespace zelto {

bool TSf2Riff::ReadSnapshot(const std::string& snapshotName)
{
  UI().ShowMessage(mkError, std::string(sf2msg::UnknownFileFormat) + snapshotName);
  return false;
}

bool TSf2Riff::WriteSnapshot(const std::string& fileName)
{
  UI().ShowMessage(mkError, std::string(sf2msg::UnknownFileFormat) + fileName);
  return false;
}

}  // namespace zelto
