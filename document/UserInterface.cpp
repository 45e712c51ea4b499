// The default user interface, used until a program installs its own.
#include "UserInterface.h"

#include <atomic>
#include <cstdio>

namespace zelto {
namespace {

class TStderrInterface final : public TUserInterface {
public:
  void ShowMessage(TMessageKind kind, const std::string& text) override
  {
    std::fprintf(stderr, "%s: %s\n", MessageKindName(kind), text.c_str());
  }
  TModalResult Ask(TMessageKind kind, const std::string& text, unsigned buttons) override
  {
    ShowMessage(kind, text);
    if (buttons & mbNo)
      return mrNo;
    if (buttons & mbCancel)
      return mrCancel;
    return mrOk;
  }
  bool ChooseFile(std::string&, const std::string&, const std::string&, const std::string&, bool,
                  const std::string&, const std::string&) override
  {
    return false;
  }
  void ProgressBegin(const std::string&, int64_t) override {}
  bool ProgressStep(int64_t) override { return true; }
  void ProgressEnd() override {}
};

TStderrInterface DefaultInterface;
std::atomic<TUserInterface*> Installed{nullptr};

}  // namespace

TUserInterface& UI()
{
  TUserInterface* ui = Installed.load(std::memory_order_acquire);
  return ui ? *ui : DefaultInterface;
}

TUserInterface* SetUserInterface(TUserInterface* ui)
{
  return Installed.exchange(ui, std::memory_order_acq_rel);
}

const char* MessageKindName(TMessageKind kind)
{
  switch (kind) {
  case mkError: return "Error";
  case mkInformation: return "Information";
  case mkConfirmation: return "Confirmation";
  case mkWarning: return "Warning";
  }
  return "Message";
}

}  // namespace zelto
