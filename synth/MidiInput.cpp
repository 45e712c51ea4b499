// MIDI input through RtMidi: the port list, opening and closing, the message queue and the handling
// of note and controller messages.
#include "MidiInput.h"

#include "Trace.h"
#include "UserInterface.h"

#include <rtmidi/RtMidi.h>

#include <chrono>

namespace zelto {

// The single play slot that TMidiInHandler reads by default; the main window publishes into it and
// the MIDI handling thread reads it at note start.
TLivePlaySlot LivePlaySelection;

// The whole selection is copied under the lock, so a reader never sees one half of an old
// selection paired with half of a new one.
void TLivePlaySlot::Publish(const TLivePlay& play)
{
  std::lock_guard<std::mutex> lock(FLock);
  FPlay = play;
}

// Returns a copy taken under the same lock, so the caller can use it after the lock is released
// even if the UI publishes again.
TLivePlay TLivePlaySlot::Read() const
{
  std::lock_guard<std::mutex> lock(FLock);
  return FPlay;
}

// --- handling -----------------------------------------------------------------------------------

TMidiInHandler::TMidiInHandler(TLiveTarget& target, const std::atomic<bool>* autoStart, const TLivePlaySlot& play,
                               int startWaits, int startWaitMs)
    : FTarget(target), FAutoStart(autoStart), FPlay(play), FStartWaits(startWaits), FStartWaitMs(startWaitMs)
{
}

// Runs on TMidiInput's handling thread, one queued message at a time: it filters by message kind,
// checks the data bytes, may wake the synthesizer, then dispatches to the target.
void TMidiInHandler::HandleMessage(const uint8_t* bytes, size_t n) noexcept
{
  if (n == 0)
    return;
  const int status = bytes[0];
  // The status splits into kind (high nibble) and channel (low nibble); for example 0x93 is a
  // note-on on channel 3, and 0xB5 is a controller on channel 5.
  const int kind = status & 0xF0;
  const int channel = status & 0x0F;
  if (kind != 0x80 && kind != 0x90 && kind != 0xB0)
    return;  // other messages have no effect on live notes
  // Data bytes lie below 128; a device that sends more gets its message dropped, never used as an index.
  if (n < 3 || bytes[1] > 127 || bytes[2] > 127) {
    // Counted rather than reported; Dropped() exposes the total.
    FDropped.fetch_add(1, std::memory_order_relaxed);
    return;
  }
  const int data1 = bytes[1], data2 = bytes[2];
  if (!FTarget.LiveRunning()) {
    // Only messages of the first channel wake the synthesizer, and only while a page that plays shows.
    if ((status == 0x80 || status == 0x90 || status == 0xB0) && FAutoStart &&
        FAutoStart->load(std::memory_order_relaxed)) {
      // RequestLiveStart returns at once, so this loop polls LiveRunning instead. With the
      // defaults of 6 waits of 50 ms, this thread blocks for at most 300 ms, and later queued
      // messages wait behind it.
      FTarget.RequestLiveStart();
      for (int i = 0; i < FStartWaits && !FTarget.LiveRunning(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(FStartWaitMs));
    }
    // This is reached when auto start is off, was never requested, or did not come up in time; the
    // message is counted as dropped and never reaches a stopped synthesizer.
    if (!FTarget.LiveRunning()) {
      FDropped.fetch_add(1, std::memory_order_relaxed);
      return;
    }
  }
  // A note-on with velocity 0 acts as a note-off. The play slot is read only here, so each note
  // keeps the selection that was in force when it started.
  if (kind == 0x90 && data2 > 0) {
    const TLivePlay play = FPlay.Read();
    FTarget.MidiNoteOn(channel, data1, data2, play);
  } else if (kind == 0x80 || kind == 0x90) {
    FTarget.MidiNoteOff(channel, data1);
  } else {
    // Only controller messages (kind 0xB0) reach this branch, because every other kind returned
    // earlier.
    FTarget.MidiController(channel, data1, data2);
  }
}

// --- the port -----------------------------------------------------------------------------------

namespace {

// The sequencer first; where it is absent (no /dev/snd/seq) RtMidi's ALSA input throws, and JACK
// MIDI is asked instead. A JACK input without a server lists no ports.
std::unique_ptr<RtMidiIn> MakeInput(TMidiApi& api)
{
  // The API is reset first, so a caller sees maNone when both attempts fail.
  api = maNone;
  try {
    auto in = std::make_unique<RtMidiIn>(RtMidi::LINUX_ALSA, TMidiInput::ClientName);
    api = maAlsa;
    return in;
  } catch (const RtMidiError& e) {
    Info("MIDI input: no ALSA sequencer (%s), trying JACK", e.getMessage().c_str());
  }
  try {
    auto in = std::make_unique<RtMidiIn>(RtMidi::UNIX_JACK, TMidiInput::ClientName);
    api = maJack;
    return in;
  } catch (const RtMidiError& e) {
    Info("MIDI input: no JACK MIDI (%s)", e.getMessage().c_str());
  }
  return nullptr;
}

// Registered with each RtMidiIn so that the errors RtMidi reports go to the trace; the error type
// and user pointer are not used.
void TraceRtError(RtMidiError::Type, const std::string& text, void*)
{
  Info("MIDI input: %s", text.c_str());
}

}  // namespace

// Only a reference to the handler is kept, so the handler must outlive this object and its
// handling thread.
TMidiInput::TMidiInput(TMidiInHandler& handler) : FHandler(handler) {}

// Closing here joins the handling thread before the members are destroyed; destroying a
// std::thread that is still joinable would call std::terminate.
TMidiInput::~TMidiInput()
{
  Close();
}

// Builds its own temporary RtMidiIn, independent of any open port. On an exception the partial
// list is cleared, so the caller gets either every name or none. The API in use is written out
// even when the list is empty.
std::vector<std::string> TMidiInput::PortNames(TMidiApi* api)
{
  std::vector<std::string> names;
  TMidiApi used = maNone;
  try {
    if (auto in = MakeInput(used)) {
      in->setErrorCallback(&TraceRtError, nullptr);
      const unsigned count = in->getPortCount();
      for (unsigned i = 0; i < count; ++i)
        names.push_back(in->getPortName(i));
    }
  } catch (const std::exception& e) {
    Info("MIDI input ports: %s", e.what());
    names.clear();
  }
  if (api)
    *api = used;
  return names;
}

bool TMidiInput::Open(int port)
{
  // If a port is already open this returns true without reopening; a negative port returns false.
  if (FIn || port < 0)
    return FIn != nullptr;
  try {
    // MakeInput also sets FApi to the interface that answered.
    FIn = MakeInput(FApi);
    if (!FIn) {
      Info("Could NOT open MidiIn port!");
      return false;
    }
    FIn->setErrorCallback(&TraceRtError, nullptr);
    if (static_cast<unsigned>(port) >= FIn->getPortCount()) {
      Info("midiInOpen error: no port %d", port);
      FIn.reset();
      FApi = maNone;
      return false;
    }
    // RtMidi is told to ignore system exclusive, timing and active sensing messages, so only
    // channel messages are queued.
    FIn->ignoreTypes(true, true, true);
    FIn->setCallback(&TMidiInput::RtCallback, this);
    // The indices are reset while no producer or consumer is running. The callback and thread are
    // in place before openPort, so the first message already has a consumer.
    FHead = 0;
    FTail = 0;
    FStop = false;
    FThread = std::thread([this] { Run(); });
    FIn->openPort(static_cast<unsigned>(port), InputPortName);
  } catch (const std::exception& e) {
    Info("MidiIn open: %s", e.what());
    // Close tears down whatever was set up so far, including joining the thread if it already
    // started.
    Close();
    UI().ShowMessage(mkError, "An error occured when trying to open the MIDI input port #" + std::to_string(port) +
                                  "\nYou may need to restart you computer to recover from it");
    Info("Could NOT open MidiIn port!");
    return false;
  }
  // The port number is recorded only after a successful open.
  FPort = port;
  Info("MidiIn port open");
  return true;
}

void TMidiInput::Close()
{
  // If nothing is open, a second call, or the destructor after Close, does nothing.
  if (!FIn && !FThread.joinable())
    return;
  try {
    if (FIn) {
      // The callback is cancelled before the port closes, so Push is not entered while teardown
      // continues.
      FIn->cancelCallback();
      FIn->closePort();
    }
  } catch (const std::exception& e) {
    Info("MidiIn close: %s", e.what());
  }
  FIn.reset();  // no more messages from the system's thread after this
  // The stop flag is set before FSignal is bumped. The handling thread waits on FSignal's value,
  // so the increment is what wakes it to see FStop.
  FStop = true;
  FSignal.fetch_add(1);
  FSignal.notify_all();
  if (FThread.joinable())
    FThread.join();
  FApi = maNone;
  FPort = -1;
  Info("MidiIn Closed");
}

// A static trampoline for RtMidi; self is the TMidiInput registered in Open.
void TMidiInput::RtCallback(double, std::vector<unsigned char>* message, void* self)
{
  if (message && self)
    static_cast<TMidiInput*>(self)->Push(message->data(), message->size());
}

// The producer side of a single-producer, single-consumer ring. The indices run freely as
// uint32_t; because 1024 divides 2^32, head % QueueSize stays continuous across wraparound, and
// head - tail gives the fill level. For example, tail 4294967290 and head 6 give 12 unread
// entries.
void TMidiInput::Push(const unsigned char* bytes, size_t n) noexcept
{
  FReceived.fetch_add(1, std::memory_order_relaxed);
  const uint32_t head = FHead.load(std::memory_order_relaxed);
  // The ring is full when 1024 entries are unread; the new message is lost and counted in
  // FOverflows.
  if (head - FTail.load(std::memory_order_acquire) >= QueueSize) {
    FOverflows.fetch_add(1, std::memory_order_relaxed);
    return;
  }
  TQueued& q = FQueue[head % QueueSize];
  q.Size = static_cast<uint8_t>(n < 3 ? n : 3);
  for (size_t i = 0; i < q.Size; ++i)
    q.Bytes[i] = bytes[i];
  // A longer message than three bytes is no note or controller: keep only its status.
  if (n > 3)
    q.Size = 1;
  // The release store makes the copied bytes visible before the consumer's acquire load of FHead
  // sees the new index.
  FHead.store(head + 1, std::memory_order_release);
  FSignal.fetch_add(1, std::memory_order_release);
  FSignal.notify_one();
}

void TMidiInput::Run()
{
  // seen is loaded before the first drain. Any push after that changes FSignal, so the wait below
  // returns at once instead of missing the push.
  uint32_t seen = FSignal.load(std::memory_order_acquire);
  while (!FStop.load(std::memory_order_acquire)) {
    uint32_t tail = FTail.load(std::memory_order_relaxed);
    while (tail != FHead.load(std::memory_order_acquire)) {
      // The entry is copied out and the tail advanced before handling, so the producer gets the
      // slot back while the handler runs, which may include the start wait.
      const TQueued q = FQueue[tail % QueueSize];
      FTail.store(++tail, std::memory_order_release);
      FHandler.HandleMessage(q.Bytes, q.Size);
    }
    // This blocks only while FSignal still equals seen; a push or Close changes the value and ends
    // the wait.
    FSignal.wait(seen, std::memory_order_acquire);
    seen = FSignal.load(std::memory_order_acquire);
  }
}

}  // namespace zelto
