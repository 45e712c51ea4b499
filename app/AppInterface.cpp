// The process-wide program interface.
#include "AppInterface.h"

namespace zelto {
namespace {

TAppInterface* Installed = nullptr;

}  // namespace

TAppInterface* AppUI()
{
  return Installed;
}

void SetAppInterface(TAppInterface* ui)
{
  Installed = ui;
  SetUserInterface(ui);
}

}  // namespace zelto
