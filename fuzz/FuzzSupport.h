// Shared by the fuzz targets: a user interface that says nothing and answers no.
#pragma once

#include "UserInterface.h"

namespace zelto::fuzz {

class TSilentInterface final : public TUserInterface {
public:
  void ShowMessage(TMessageKind, const std::string&) override {}
  TModalResult Ask(TMessageKind, const std::string&, unsigned) override { return mrNo; }
  bool ChooseFile(std::string&, const std::string&, const std::string&, const std::string&, bool, const std::string&,
                  const std::string&) override
  {
    return false;
  }
  void ProgressBegin(const std::string&, int64_t) override {}
  bool ProgressStep(int64_t) override { return true; }
  void ProgressEnd() override {}
};

// Installs the silent interface once for the whole process.
inline void SilenceUserInterface()
{
  static TSilentInterface silent;
  SetUserInterface(&silent);
}

}  // namespace zelto::fuzz
