// The keyboards' synthesizer bound to the live renderer, MIDI input's target and the input port.
#include "LiveSynth.h"

#include "SettingKeys.h"
#include "Settings.h"
#include "SynthRender.h"

#include <algorithm>

namespace zelto {

// Atomic, so it can be read and set from different threads without a lock; starts off.
std::atomic<bool> LiveAutoStart{false};

namespace {

// Forwards each call to the live renderer reached through a fresh TLiveRef. When no renderer
// exists, queries return false and commands do nothing.
class TRenderSynth final : public TLiveSynth {
public:
  // A renderer whose output failed does not run: the next start replaces it.
  bool Running() override
  {
    TLiveRef live;
    return live && live->Running();
  }
  bool Start(TSf2Riff* bank) override { return LiveStart(false, bank); }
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
  void ApplyController(int channel, int controller, int value) override
  {
    if (TLiveRef live; live)
      live->ApplyController(channel, controller, value);
  }
};

// While null, LiveSynth() hands out the built-in render synth.
TLiveSynth* InstalledSynth = nullptr;
TMidiInput* ProgramInput = nullptr;

}  // namespace

TLiveSynth& LiveSynth()
{
  // A function-local static, built on the first call and kept for the program's life.
  static TRenderSynth render;
  return InstalledSynth ? *InstalledSynth : render;
}

TLiveSynth* SetLiveSynth(TLiveSynth* synth)
{
  // Returning the previous synth lets the caller restore it; passing nullptr goes back to the
  // render synth.
  TLiveSynth* previous = InstalledSynth;
  InstalledSynth = synth;
  return previous;
}

bool TSessionMidiTarget::LiveRunning() const noexcept
{
  TLiveRef live;
  return live && live->Running();
}

void TSessionMidiTarget::RequestLiveStart() noexcept
{
  // exchange returns the old value, so while a request is pending a second call returns at once.
  if (FStartPosted.exchange(true))
    return;  // one request at a time
  // If the post fails the flag is cleared, so a later call can try again.
  if (!FReports.Post({rkStartLive, 0, 0}))
    FStartPosted = false;
}

void TSessionMidiTarget::MidiNoteOn(int channel, int key, int velocity, const TLivePlay& play) noexcept
{
  if (TLiveRef live; live)
    live->NoteOn(channel, key, velocity, play.Selector);
}

void TSessionMidiTarget::MidiNoteOff(int channel, int key) noexcept
{
  if (TLiveRef live; live)
    live->NoteOff(channel, key);
}

void TSessionMidiTarget::MidiController(int channel, int controller, int value) noexcept
{
  if (TLiveRef live; live)
    live->ApplyController(channel, controller, value);
}

void SetMidiInput(TMidiInput* input)
{
  // Passing the same input again leaves it open; a different input or nullptr closes the old one
  // first.
  if (ProgramInput && ProgramInput != input)
    ProgramInput->Close();
  ProgramInput = input;
}

void OpenMidiInPort()
{
  if (!ProgramInput || ProgramInput->IsOpen())
    return;
  // A missing key reads as -1; any negative port means none is configured, so nothing is opened.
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
