// How the core reaches the user: message boxes, questions, file prompts and progress.
// The GUI implements this with dialogs, the command-line tool on the terminal, tests with recorders.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace zelto {

// The four kinds of message box.
enum TMessageKind { mkError = 0, mkInformation = 1, mkConfirmation = 2, mkWarning = 3 };

// Buttons a question may offer (combined as bits) and the answer given.
enum TMsgButton : unsigned {
  mbYes = 1, mbNo = 2, mbOK = 4, mbCancel = 8, mbAll = 16, mbNoToAll = 32, mbYesToAll = 64, mbIgnore = 128
};
enum TModalResult {
  mrNone = 0, mrOk = 1, mrCancel = 2, mrIgnore = 5, mrYes = 6, mrNo = 7, mrAll = 8, mrNoToAll = 9, mrYesToAll = 10
};

// Choices of the "Sample name exists" dialog, as its Selection holds them.
constexpr int selReplace = 0;     // "Replace with new"
constexpr int selAddNew = 1;      // "Add with new name"
constexpr int selSkip = 2;        // "Skip this sample"
constexpr int selAddNewCopy = 3;  // "Just add a new copy"

// What the "Sample name exists" dialog keeps between showings, and what the user chose in it.
struct TfSampleExists {
  int Selection = selReplace;  // kept from one showing to the next
  bool KeepTuning = false;     // "Keep root and tuning data" (with Replace only)
  bool ApplyToAll = false;     // "Apply to all samples (no dialog)"; unchecked before each showing
};

// One file type a file dialog offers: "SoundFont 2 (*.sf2)" with the mask "*.sf2" (several masks
// separated by ";"). A display name that shows no mask gets it added in parentheses.
struct TFileType {
  std::string DisplayName;
  std::string Mask;
};

class TUserInterface {
public:
  virtual ~TUserInterface() = default;

  // Shows a message box and returns once the user has seen it (or at once, where nobody watches). [UI]
  virtual void ShowMessage(TMessageKind kind, const std::string& text) = 0;

  // Asks a question with the given buttons; returns the answer. [UI]
  virtual TModalResult Ask(TMessageKind kind, const std::string& text, unsigned buttons) = 0;

  // Lets the user choose a file; false when cancelled. [UI]
  virtual bool ChooseFile(std::string& fileName, const std::string& displayName, const std::string& mask,
                          const std::string& defaultExt, bool save, const std::string& startFolder,
                          const std::string& title) = 0;

  // A question with a caption of its own; without one, the caption goes on the first line. [UI]
  virtual TModalResult AskTitled(TMessageKind kind, const std::string& title, const std::string& text, unsigned buttons)
  {
    return Ask(kind, title + "\n" + text, buttons);
  }

  // Several existing files of the given types; false when cancelled. [UI]
  virtual bool ChooseFiles(std::vector<std::string>& /*files*/, const std::vector<TFileType>& /*types*/,
                           const std::string& /*startFolder*/, const std::string& /*title*/)
  {
    return false;
  }

  // A file dialog offering several types, the first one chosen at first. Without an override it
  // offers the first type only. [UI]
  virtual bool ChooseFileOfTypes(std::string& fileName, const std::vector<TFileType>& types,
                                 const std::string& defaultExt, bool save, const std::string& startFolder,
                                 const std::string& title)
  {
    return !types.empty() &&
           ChooseFile(fileName, types[0].DisplayName, types[0].Mask, defaultExt, save, startFolder, title);
  }

  // Progress of long work: Begin, any number of Step calls (false = the user cancelled), End. [UI]
  virtual void ProgressBegin(const std::string& caption, int64_t total) = 0;
  virtual bool ProgressStep(int64_t done) = 0;
  virtual void ProgressEnd() = 0;
  // A new label and maximum for the running progress (maximum 0 keeps it). [UI]
  virtual void ProgressLabel(const std::string& /*label*/, int64_t /*maximum*/) {}

  // The busy cursor during short blocking work (nested calls are counted by the implementation). [UI]
  virtual void SetBusy(bool /*busy*/) {}

  // A message box with a caption of its own; without one, the caption goes on the first line. [UI]
  virtual void ShowTitledMessage(TMessageKind kind, const std::string& title, const std::string& text)
  {
    ShowMessage(kind, title + "\n" + text);
  }

  // "Sample name exists": asks what to do with a new sample whose name the bank has already, showing
  // the name; the answer goes into dialog. False when the user chose Abort. Without a dialog the
  // sample is skipped, so that nothing is replaced without being asked for. [UI]
  virtual bool SampleNameExists(const std::string& /*name*/, TfSampleExists& dialog)
  {
    dialog.Selection = selSkip;
    return true;
  }
};


// A user interface that shows nothing and answers every question with No (batch work, fuzzing).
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

// The process-wide user interface. Never null: until a program installs its own, messages go to
// standard error and questions get their first offered answer of No, Cancel or OK.
// Once a program has named its user-interface thread (SetUiThread), a call from any other thread
// never reaches the installed interface: a message goes to the off-thread sink (and the trace), a
// question is traced and answered with Cancel (else No, else OK) without being shown, a file prompt
// is cancelled and progress is ignored. [ANY]
TUserInterface& UI();

// Installs the program's implementation (nullptr restores the default); returns the previous one.
TUserInterface* SetUserInterface(TUserInterface* ui);

// Names the calling thread as the one dialogs may be shown on (ClearUiThread: any thread again). [UI]
void SetUiThread();
void ClearUiThread();
// True on the named user-interface thread, and everywhere while none is named. [ANY]
bool OnUiThread();
// Receives messages shown from other threads; the program queues them for its user-interface
// thread. Called on the thread that showed the message; empty: the message is only traced. [ANY]
using TOffThreadMessageSink = std::function<void(TMessageKind kind, const std::string& text)>;
void SetOffThreadMessageSink(TOffThreadMessageSink sink);

// Shows the busy cursor for its lifetime.
class TBusyCursor {
public:
  explicit TBusyCursor(bool show = true) : FShow(show)
  {
    if (FShow)
      UI().SetBusy(true);
  }
  ~TBusyCursor()
  {
    if (FShow)
      UI().SetBusy(false);
  }
  TBusyCursor(const TBusyCursor&) = delete;
  TBusyCursor& operator=(const TBusyCursor&) = delete;

private:
  bool FShow;
};

// Label of a message kind as the terminal and the trace show it ("Error", "Information", ...).
const char* MessageKindName(TMessageKind kind);

}  // namespace zelto
