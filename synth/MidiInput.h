// MIDI input: an external keyboard's messages turned into live notes and controllers, read from the
// ALSA sequencer or, where there is none, from JACK MIDI.
#pragma once

#include "Voice.h"

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class RtMidiIn;

namespace zelto {

// What live notes play: the preset (all or one layer) or the instrument (all or one split) that the
// main window's page shows. Nothing sounds when the selector names neither.
struct TLivePlay {
  RZoneSelector Selector;
  bool AsPreset = false;
  bool Sounds() const { return Selector.Preset || Selector.Inst; }
};

// The main window publishes what live notes play whenever its page or selection changes; the MIDI
// thread reads it at each note start. The lock is held only for a copy.
class TLivePlaySlot {
public:
  void Publish(const TLivePlay& play);  // [UI]
  TLivePlay Read() const;               // [ANY]

private:
  mutable std::mutex FLock;
  TLivePlay FPlay;
};

// The process-wide slot the main window fills.
extern TLivePlaySlot LivePlaySelection;

// The live synthesizer as MIDI input drives it.
class TLiveTarget {
public:
  virtual ~TLiveTarget() = default;
  // Whether the live synthesizer runs. [ANY]
  virtual bool LiveRunning() const noexcept = 0;
  // Asks the main window to start the live synthesizer; returns at once. [MIDI]
  virtual void RequestLiveStart() noexcept = 0;
  // A note-on with velocity 1..127 on what play names. [MIDI]
  virtual void MidiNoteOn(int channel, int key, int velocity, const TLivePlay& play) noexcept = 0;
  // Releases every note of that key and channel (the hold pedal honoured). [MIDI]
  virtual void MidiNoteOff(int channel, int key) noexcept = 0;
  virtual void MidiController(int channel, int controller, int value) noexcept = 0;  // [MIDI]
};

// Turns raw MIDI messages into calls on the live target.
class TMidiInHandler {
public:
  // autoStart, when given, is the flag that lets a message start the live synthesizer; a start
  // is waited for startWaits times startWaitMs at most.
  TMidiInHandler(TLiveTarget& target, const std::atomic<bool>* autoStart, const TLivePlaySlot& play = LivePlaySelection,
                 int startWaits = 6, int startWaitMs = 50);

  // One complete message of n bytes. Note messages whose key or velocity byte is above 127, and
  // messages too short for their status, are ignored. [MIDI]
  void HandleMessage(const uint8_t* bytes, size_t n) noexcept;

  uint64_t Dropped() const { return FDropped.load(std::memory_order_relaxed); }

private:
  TLiveTarget& FTarget;
  const std::atomic<bool>* FAutoStart;
  const TLivePlaySlot& FPlay;
  int FStartWaits;
  int FStartWaitMs;
  std::atomic<uint64_t> FDropped{0};
};

// Which system interface a port list or an open port comes from.
enum TMidiApi { maNone = 0, maAlsa = 1, maJack = 2 };

// An open MIDI input port. Messages arrive on the system's thread, go through a fixed queue and are
// handled on this object's own thread, so that the system's thread never waits for the synthesizer.
class TMidiInput {
public:
  explicit TMidiInput(TMidiInHandler& handler);
  ~TMidiInput();
  TMidiInput(const TMidiInput&) = delete;
  TMidiInput& operator=(const TMidiInput&) = delete;

  // The names of the input ports: the ALSA sequencer's, or JACK MIDI's where the sequencer is
  // absent; empty when neither answers. [UI]
  static std::vector<std::string> PortNames(TMidiApi* api = nullptr);

  // Opens port number port of PortNames (negative: nothing happens). False, with trace lines, when
  // it fails; an exception of the system's interface also shows the error box. [UI]
  bool Open(int port);
  // Closes the port when open. [UI]
  void Close();
  bool IsOpen() const { return FIn != nullptr; }
  TMidiApi Api() const { return FApi; }
  int Port() const { return FPort; }
  // Messages the queue had no room for, and every message the port delivered.
  uint64_t Overflows() const { return FOverflows.load(std::memory_order_relaxed); }
  uint64_t Received() const { return FReceived.load(std::memory_order_relaxed); }

  // The client name the port is registered under.
  static constexpr const char* ClientName = "Zelto MIDI";
  static constexpr const char* InputPortName = "Zelto MIDI In";

private:
  static void RtCallback(double stamp, std::vector<unsigned char>* message, void* self);
  void Push(const unsigned char* bytes, size_t n) noexcept;
  void Run();

  static constexpr size_t QueueSize = 1024;
  struct TQueued {
    uint8_t Size;
    uint8_t Bytes[3];
  };
  TMidiInHandler& FHandler;
  std::unique_ptr<RtMidiIn> FIn;
  TMidiApi FApi = maNone;
  int FPort = -1;
  std::array<TQueued, QueueSize> FQueue{};
  std::atomic<uint32_t> FHead{0};    // written by the system's thread
  std::atomic<uint32_t> FTail{0};    // written by the handling thread
  std::atomic<uint32_t> FSignal{0};  // counts pushes and the stop request; the handling thread waits on it
  std::atomic<bool> FStop{false};
  std::atomic<uint64_t> FOverflows{0};
  std::atomic<uint64_t> FReceived{0};
  std::thread FThread;
};

}  // namespace zelto
