// The process-wide editor interface.
#include "SessionUI.h"

namespace zelto {
namespace {

TSessionUI* Installed = nullptr;

}  // namespace

TSessionUI* SessionUI()
{
  return Installed;
}

void SetSessionUI(TSessionUI* ui)
{
  Installed = ui;
  SetUserInterface(ui);
}

}  // namespace zelto
