// The default user interface, used until a program installs its own.
#include "UserInterface.h"

#include "Trace.h"

#include <atomic>
#include <cstdio>
#include <mutex>
#include <thread>

namespace zelto {
namespace {

// Used while no interface is installed. Messages go to standard error, a question gets No, else
// Cancel, else OK from the buttons offered, a file prompt is always cancelled and progress is
// never cancelled.
class TStderrInterface final : public TUserInterface {
public:
  void ShowMessage(TMessageKind kind, const std::string& text) override
  {
    std::fprintf(stderr, "%s: %s\n", MessageKindName(kind), text.c_str());
  }
  TModalResult Ask(TMessageKind kind, const std::string& text, unsigned buttons) override
  {
    // The question is printed like a message, then answered at once. For example,
    // mbYes|mbNo|mbCancel gives mrNo, mbOK|mbCancel gives mrCancel, and mbYes alone gives mrOk.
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

std::atomic<bool> HasUiThread{false};
// UiThread is read only after an acquire load of HasUiThread sees true, which SetUiThread's
// release store publishes after it writes the id.
std::thread::id UiThread;  // written only while HasUiThread is false
std::mutex SinkLock;
TOffThreadMessageSink Sink;

// What a thread other than the user interface's gets: nothing is shown from there.
class TOffThreadInterface final : public TUserInterface {
public:
  void ShowMessage(TMessageKind kind, const std::string& text) override
  {
    Info("Message from another thread (%s): %s", MessageKindName(kind), text.c_str());
    // The sink is copied under the lock and called after it is released, so a sink that calls
    // SetOffThreadMessageSink does not lock SinkLock a second time.
    TOffThreadMessageSink sink;
    {
      std::lock_guard lock(SinkLock);
      sink = Sink;
    }
    if (sink)
      sink(kind, text);
  }
  TModalResult Ask(TMessageKind kind, const std::string& text, unsigned buttons) override
  {
    // Cancel is preferred over No here, the reverse of the default interface: mbYes|mbNo|mbCancel
    // gives mrCancel, so work started from another thread stops instead of declining.
    const TModalResult answer = (buttons & mbCancel) ? mrCancel : (buttons & mbNo) ? mrNo : mrOk;
    Info("Question from another thread not asked (%s): %s", MessageKindName(kind), text.c_str());
    return answer;
  }
  bool ChooseFile(std::string&, const std::string&, const std::string&, const std::string&, bool,
                  const std::string&, const std::string& title) override
  {
    Info("File prompt from another thread not shown: %s", title.c_str());
    return false;
  }
  bool ChooseFileOfTypes(std::string&, const std::vector<TFileType>&, const std::string&, bool, const std::string&,
                         const std::string& title) override
  {
    Info("File prompt from another thread not shown: %s", title.c_str());
    return false;
  }
  TModalResult AskTitled(TMessageKind kind, const std::string& title, const std::string& text, unsigned buttons) override
  {
    return Ask(kind, title + "\n" + text, buttons);
  }
  bool ChooseFiles(std::vector<std::string>&, const std::vector<TFileType>&, const std::string&,
                   const std::string& title) override
  {
    Info("File prompt from another thread not shown: %s", title.c_str());
    return false;
  }
  void ProgressBegin(const std::string&, int64_t) override {}
  bool ProgressStep(int64_t) override { return true; }
  void ProgressEnd() override {}
  void ShowTitledMessage(TMessageKind kind, const std::string& title, const std::string& text) override
  {
    ShowMessage(kind, title + "\n" + text);
  }
  // Returning false is read as Abort under the SampleNameExists contract, and dialog is left
  // unchanged.
  bool SampleNameExists(const std::string& name, TfSampleExists&) override
  {
    Info("\"Sample name exists\" from another thread not asked: %s", name.c_str());
    return false;
  }
};

TOffThreadInterface OffThreadInterface;

}  // namespace

TUserInterface& UI()
{
  // The thread check comes before the installed interface is looked up, so once a thread is named,
  // no other thread reaches the installed interface.
  if (HasUiThread.load(std::memory_order_acquire) && std::this_thread::get_id() != UiThread)
    return OffThreadInterface;
  TUserInterface* ui = Installed.load(std::memory_order_acquire);
  return ui ? *ui : DefaultInterface;
}

void SetUiThread()
{
  // The flag is cleared first, so while the id is being rewritten every thread counts as the
  // user-interface thread.
  HasUiThread.store(false, std::memory_order_release);
  UiThread = std::this_thread::get_id();
  HasUiThread.store(true, std::memory_order_release);
}

void ClearUiThread()
{
  HasUiThread.store(false, std::memory_order_release);
}

bool OnUiThread()
{
  // While no thread is named, every thread counts as the user-interface thread.
  return !HasUiThread.load(std::memory_order_acquire) || std::this_thread::get_id() == UiThread;
}

void SetOffThreadMessageSink(TOffThreadMessageSink sink)
{
  std::lock_guard lock(SinkLock);
  Sink = std::move(sink);
}

TUserInterface* SetUserInterface(TUserInterface* ui)
{
  // The exchange returns the previous interface. Storing nullptr makes UI() fall back to
  // DefaultInterface.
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
  // Any value outside the four kinds gets "Message".
  return "Message";
}

}  // namespace zelto
