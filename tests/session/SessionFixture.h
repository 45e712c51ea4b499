// A session as the tests drive it: a scratch folder with its own settings, scripted dialogs, and a
// synthesizer that only records what it is asked to do.
#pragma once

#include "EditorFixtures.h"
#include "EditorSession.h"
#include "LiveSynth.h"
#include "ScriptedInterface.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace zelto::test {

// Installs itself as the live synthesizer while it exists and puts the previous one back when
// destroyed. It records starts, stops, notes, all-off calls and controller changes, and it reports
// no notes playing.
class TRecorderSynth final : public TLiveSynth {
public:
  // SetLiveSynth returns the synthesizer it replaces, which is kept so the destructor can restore
  // it.
  TRecorderSynth() { FPrevious = SetLiveSynth(this); }
  ~TRecorderSynth() override { SetLiveSynth(FPrevious); }
  bool Running() override { return IsRunning; }
  bool Start(TSf2Riff*) override
  {
    ++Starts;
    // Setting StartWorks to false makes Start fail and leaves the synthesizer stopped.
    IsRunning = StartWorks;
    return IsRunning;
  }
  bool Stop() override
  {
    // Returns whether it was running; Stops counts every call, even one made while stopped.
    const bool was = IsRunning;
    IsRunning = false;
    ++Stops;
    return was;
  }
  bool PlayOneNote(const RZoneSelector&, int key, int) override
  {
    Notes.push_back(key);
    return true;
  }
  void KeyOff(int) override {}
  void AllChnlNotesOff(int) override { ++AllOffs; }
  void GetNotesPlaying(bool playing[128]) override { std::fill(playing, playing + 128, false); }
  bool IsNotePlaying(int) override { return false; }
  void ApplyController(int channel, int controller, int value) override
  {
    Controllers.push_back({channel, controller, value});
  }

  bool IsRunning = false;
  bool StartWorks = true;
  int Starts = 0, Stops = 0, AllOffs = 0;
  std::vector<int> Notes;
  struct TController {
    int Channel, Controller, Value;
    bool operator==(const TController&) const = default;
  };
  std::vector<TController> Controllers;

private:
  TLiveSynth* FPrevious = nullptr;
};

// The scratch folder comes first, so that the session reads its settings from there.
class SessionTest : public ::testing::Test {
protected:
  // Members are constructed in this order and destroyed in reverse, so the session is created last
  // and destroyed first, before the synthesizer restores the previous one.
  TScratch Scratch;
  TScriptedInterface Ui;
  TRecorderSynth Synth;
  std::unique_ptr<TEditorSession> S = std::make_unique<TEditorSession>(false);

  std::string Focused(int slot = -1) const
  {
    const TTreeData* node = S->FocusedNode(slot);
    return node ? node->iName() : std::string("<none>");
  }
  TTreeData* PresetNode(const std::string& label, int slot = 0) { return FindChild(S->Slot(slot).ProgNode, label); }
  TTreeData* InstNode(const std::string& label, int slot = 0) { return FindChild(S->Slot(slot).InstNode, label); }
  void Click(TTreeData* node, int slot = 0) { S->ClickNode(slot, node); }
  // Writes the navigation bank into the scratch folder and opens it, with EXPECT so a failed open
  // does not end the test, and returns the path.
  std::string OpenNav(const std::string& name = "nav.sf2")
  {
    const std::string path = Scratch.Write(name, NavigationBank());
    EXPECT_TRUE(S->OpenSoundFont(path, false, false, false));
    return path;
  }
};

}  // namespace zelto::test
