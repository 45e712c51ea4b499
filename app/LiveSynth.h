// The program's side of live playing: the keyboards and MIDI input bound to the live renderer, the
// MIDI input port, and the start of the renderer that MIDI input asks for.
#pragma once

#include "KeyboardForm.h"
#include "MidiInput.h"

#include <atomic>
#include <functional>

class QObject;

namespace zelto {

// MIDI input's target bound to the live renderer; a start it asks for runs on the main thread.
class TRenderMidiTarget final : public TLiveTarget {
public:
  // start runs on the main thread, in the context of the window that owns this target (a request
  // still queued when that window goes is dropped with it).
  TRenderMidiTarget(QObject* context, std::function<void()> start) : FContext(context), FStart(std::move(start)) {}
  bool LiveRunning() const noexcept override;
  void RequestLiveStart() noexcept override;
  void MidiNoteOn(int channel, int key, int velocity, const TLivePlay& play) noexcept override;
  void MidiNoteOff(int channel, int key) noexcept override;
  void MidiController(int channel, int controller, int value) noexcept override;

private:
  QObject* FContext;
  std::function<void()> FStart;
  std::atomic<bool> FStartPosted{false};
};

// The MIDI input port of the program: opened with the port of the settings ("MidiInputPort"; -1
// none) when the synthesizer starts or the program becomes active, closed when the synthesizer
// stops unless "Auto midi port" keeps it open. [UI]
void OpenMidiInPort();
void CloseMidiInPort();
bool MidiInPortOpen();
// The input that OpenMidiInPort uses; the program installs it at start (nullptr: none). [UI]
void SetMidiInput(TMidiInput* input);

}  // namespace zelto
