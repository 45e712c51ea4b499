// The keyboards and MIDI input bound to the live renderer; the program's MIDI input port.
#include "LiveSynth.h"

#include "Settings.h"
#include "SettingKeys.h"
#include "SynthRender.h"
#include "Trace.h"

#include <QMetaObject>
#include <QObject>

#include <algorithm>

namespace zelto {

// --- the keyboards ----------------------------------------------------------------------------

namespace {

class TRenderSynth final : public TLiveSynth {
public:
  bool Running() override { return LiveRunning(); }
  bool Start(TSf2Riff* bank) override { return LiveRunning() || LiveStart(false, bank); }
  bool Stop() override { return LiveStop(); }
  bool PlayOneNote(const RZoneSelector& sound, int key, int velocity) override
  {
    TLiveRef live;
    return live && live->PlayOneNote(sound, key, velocity);
  }
  void KeyOff(int key) override
  {
    if (TLiveRef live; live)
      live->KeyOff(key);
  }
  void AllChnlNotesOff(int channel) override
  {
    if (TLiveRef live; live)
      live->AllChnlNotesOff(channel);
  }
  void GetNotesPlaying(bool playing[128]) override
  {
    if (TLiveRef live; live)
      live->GetNotesPlaying(playing);
    else
      std::fill(playing, playing + 128, false);
  }
  bool IsNotePlaying(int key) override
  {
    TLiveRef live;
    return live && live->IsNotePlaying(key);
  }
};

}  // namespace

TLiveSynth& RenderSynth()
{
  static TRenderSynth synth;
  return synth;
}

// --- MIDI input -----------------------------------------------------------------------------

bool TRenderMidiTarget::LiveRunning() const noexcept
{
  TLiveRef live;
  return live && live->Running();
}

void TRenderMidiTarget::RequestLiveStart() noexcept
{
  if (FStartPosted.exchange(true))
    return;  // one request at a time
  if (!FContext || !FStart) {
    FStartPosted = false;
    return;
  }
  QMetaObject::invokeMethod(
      FContext,
      [this] {
        try {
          FStart();
        } catch (const std::exception& e) {
          Info("MIDI start: %s", e.what());
        }
        FStartPosted = false;
      },
      Qt::QueuedConnection);
}

void TRenderMidiTarget::MidiNoteOn(int channel, int key, int velocity, const TLivePlay& play) noexcept
{
  if (TLiveRef live; live)
    live->NoteOn(channel, key, velocity, play.Selector);
}

void TRenderMidiTarget::MidiNoteOff(int channel, int key) noexcept
{
  if (TLiveRef live; live)
    live->NoteOff(channel, key);
}

void TRenderMidiTarget::MidiController(int channel, int controller, int value) noexcept
{
  if (TLiveRef live; live)
    live->ApplyController(channel, controller, value);
}

namespace {
TMidiInput* ProgramInput = nullptr;
}

void SetMidiInput(TMidiInput* input)
{
  if (ProgramInput && ProgramInput != input)
    ProgramInput->Close();
  ProgramInput = input;
}

void OpenMidiInPort()
{
  if (!ProgramInput || ProgramInput->IsOpen())
    return;
  const int port = GetIniFile()->ReadInteger(keys::Options, keys::MidiInputPort, -1);
  if (port < 0)
    return;
  ProgramInput->Open(port);
}

void CloseMidiInPort()
{
  if (ProgramInput && ProgramInput->IsOpen())
    ProgramInput->Close();
}

bool MidiInPortOpen()
{
  return ProgramInput && ProgramInput->IsOpen();
}

}  // namespace zelto
