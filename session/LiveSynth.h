// Live playing as the editor drives it: the synthesizer the keyboards play, the flag that lets MIDI
// input start it, and the MIDI input port of the program.
#pragma once

#include "MidiInput.h"
#include "ReportQueue.h"

#include <atomic>

namespace zelto {

class TSf2Riff;

// The live synthesizer as the keyboards play it. The program binds it to the live renderer; tests
// install a recorder. [UI]
class TLiveSynth {
public:
  virtual ~TLiveSynth() = default;
  virtual bool Running() = 0;
  // Starts the synthesizer for the bank when it does not run; true when it runs afterwards.
  virtual bool Start(TSf2Riff* bank) = 0;
  // Stops it; true when it was running.
  virtual bool Stop() = 0;
  virtual bool PlayOneNote(const RZoneSelector& sound, int key, int velocity) = 0;
  virtual void KeyOff(int key) = 0;
  virtual void AllChnlNotesOff(int channel) = 0;
  virtual void GetNotesPlaying(bool playing[128]) = 0;
  virtual bool IsNotePlaying(int key) = 0;
  // A controller change on a channel, as MIDI input would make it.
  virtual void ApplyController(int /*channel*/, int /*controller*/, int /*value*/) {}
};

// The synthesizer the keyboards play: the installed one, else the live renderer.
TLiveSynth& LiveSynth();
// Installs another (nullptr: the live renderer again); returns the previous one. [UI]
TLiveSynth* SetLiveSynth(TLiveSynth* synth);

// Lets MIDI input start the live synthesizer: on while the preset or instrument page is shown and
// no command that changes a bank's structure runs. The editor sets it; MIDI input reads it. [ANY]
extern std::atomic<bool> LiveAutoStart;

// MIDI input's target bound to the live renderer. A start it asks for is posted to the editor's
// report queue and carried out on the user-interface thread.
class TSessionMidiTarget final : public TLiveTarget {
public:
  explicit TSessionMidiTarget(TReportQueue& reports) : FReports(reports) {}
  bool LiveRunning() const noexcept override;
  void RequestLiveStart() noexcept override;
  void MidiNoteOn(int channel, int key, int velocity, const TLivePlay& play) noexcept override;
  void MidiNoteOff(int channel, int key) noexcept override;
  void MidiController(int channel, int controller, int value) noexcept override;
  // The user-interface thread took the request (another may be posted). [UI]
  void StartHandled() noexcept { FStartPosted.store(false); }

private:
  TReportQueue& FReports;
  std::atomic<bool> FStartPosted{false};
};

// The MIDI input port of the program: opened with the port of the settings ("MidiInputPort"; -1
// none), closed on request. [UI]
void OpenMidiInPort();
void CloseMidiInPort();
bool MidiInPortOpen();
// The input that OpenMidiInPort uses; the editor installs it (nullptr: none). [UI]
void SetMidiInput(TMidiInput* input);

}  // namespace zelto
