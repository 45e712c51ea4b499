// The user interface of the desktop program: the core's messages and questions plus the main
// window's own small dialogs, so that tests can answer every dialog without showing one.
#pragma once

#include "UserInterface.h"

#include <string>

namespace zelto {

class TAppInterface : public TUserInterface {
public:
  // The "New file name" dialog; name holds the start text and, on true, the accepted name. [UI]
  virtual bool AskNewFileName(std::string& name) = 0;
  // The "Edit text" dialog on one INFO string; true when the user saved a changed text.
  // suggestedFile is offered by "Save to file". [UI]
  virtual bool EditLongText(std::string& text, const std::string& suggestedFile) = 0;
  // The modal Setup dialog; true when the user pressed OK (the dialog has written the settings). [UI]
  virtual bool RunSetup() = 0;
};

// The installed program interface, or nullptr while the core's default is in use.
TAppInterface* AppUI();

// Installs ui as the process-wide user interface (nullptr restores the default). [UI]
void SetAppInterface(TAppInterface* ui);

}  // namespace zelto
