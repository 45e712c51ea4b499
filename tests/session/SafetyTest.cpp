// What must never go wrong: references to records that are gone (closed, deleted, undone) are
// dropped, never followed; dialogs are never shown from other threads; reports from other threads
// arrive on the user-interface thread; MIDI input plays what the editor loaded.
#include "SessionFixture.h"

#include "AudioOutput.h"
#include "EditOps.h"
#include "ReportQueue.h"
#include "SynthRender.h"

#include <poll.h>

#include <atomic>
#include <chrono>
#include <thread>

using namespace zelto;
using namespace zelto::test;

namespace {

// Every navigation command once, on the current tab.
void NavigateEverywhere(TEditorSession& s)
{
  // Each call either navigates or reads the view; results are thrown away. Called after a close,
  // delete or undo, any reference left to a record that is gone would be followed here.
  s.NextPreset();
  s.PreviousPreset();
  s.GoBack();
  s.Link();
  s.NavSamples();
  s.NavInstruments();
  s.NavPresets();
  s.UsedByGoto(0);
  s.PresetScroll(1);
  // Every page is shown in turn, including the MIDI and file-info pages.
  for (int page : {dpPreset, dpInstrument, dpSample, dpPlayMidi, dpFileInfo})
    s.PageChange(page);
  (void)s.PresetRanges();
  (void)s.SplitRanges();
  (void)s.KeyboardPlay(true);
  (void)s.KeyboardPlay(false);
  (void)s.MidiPlay();
  (void)s.Commands();
  (void)s.Title();
}

}  // namespace

TEST_F(SessionTest, ClosingATabWhileItsItemsAreCurrentLeavesNothingToFollow)
{
  OpenNav();
  S->ActivateSlot(1);
  OpenNav("other.sf2");
  S->ActivateSlot(0);
  Click(FindChild(InstNode("Piano"), "PianoLow"));  // instrument, sample and "Used by" entries of tab 1
  S->GotoPreset(nullptr, 0, 1);                       // and a preset, with a history
  Click(FindChild(PresetNode("000:001 = Ensemble"), "Piano"));
  ASSERT_TRUE(S->CurrentPresetData() && S->CurrentInstrumentData());
  // Two "Used by" entries exist before the close, so clearing them is checked too.
  ASSERT_EQ(S->View().UsedBy.size(), 2u);
  S->Close();
  EXPECT_FALSE(S->Slot(0).Sf2File);
  EXPECT_FALSE(S->CurrentPresetData() || S->CurrentInstrumentData() || S->CurrentSampleData());
  // CurrentPreset, read directly by the test, is null after the close as well.
  EXPECT_EQ(CurrentPreset, nullptr);
  // Both the emptied tab 0 and tab 1, which still holds a bank, are navigated.
  for (int tab : {0, 1}) {
    S->ActivateSlot(tab);
    NavigateEverywhere(*S);
  }
  EXPECT_TRUE(S->Slot(1).Sf2File && S->FocusedNode(1));
  // Any current preset left after that belongs to tab 1's bank.
  EXPECT_TRUE(!S->CurrentPresetData() || S->CurrentPresetData()->Sf2 == S->Slot(1).Sf2File.get());
}

TEST_F(SessionTest, DeletingAndUndoingCurrentAndCopiedRecordsThenNavigatingFollowsNothingStale)
{
  OpenNav();
  Click(FindChild(PresetNode("000:001 = Ensemble"), "Strings"));
  S->Copy();  // a layer
  Click(InstNode("Piano"));
  S->Copy();  // an instrument
  // Entry 0 is the copied layer, entry 1 the copied instrument.
  ASSERT_EQ(S->CopyList().size(), 2u);
  RInstData piano = S->CurrentInstrumentData();
  ASSERT_TRUE(piano);
  // Delete the current instrument (and the presets that use it), then its samples.
  ASSERT_TRUE(S->Edit(UndoAll, AllRoots, [&](TSf2Riff& doc) {
    for (const char* name : {"Grand", "Ensemble"})
      for (const auto& p : doc.AllPresets)
        if (p->PresetName == name) {
          DeletePreset(p.get());
          break;
        }
    DeleteInstrument(piano, true);
    RenumberInstruments(doc);
    return true;
  }));
  EXPECT_EQ(S->CurrentInstrumentData(), nullptr);
  EXPECT_EQ(S->InstrumentOf(S->CopyList()[1].Inst), nullptr) << "the copied instrument is gone";
  EXPECT_EQ(S->PresetOf(S->CopyList()[0].Prst), nullptr);
  NavigateEverywhere(*S);
  Click(S->Slot(0).SampleNode->Children.front().get());
  // DeleteSample's result counts as a change only when it is above zero.
  ASSERT_TRUE(S->Edit(UndoDelSample, RootBit(riSamples), [&](TSf2Riff& doc) {
    return DeleteSample(doc, doc.AllSamples[0].get(), true) > 0;
  }));
  NavigateEverywhere(*S);
  // Undo both: the records come back under their identities, and so does what refers to them.
  S->Undo();
  S->Undo();
  ASSERT_NE(S->InstrumentOf(S->CopyList()[1].Inst), nullptr);
  EXPECT_EQ(S->InstrumentOf(S->CopyList()[1].Inst)->IName, "Piano");
  ASSERT_NE(S->PresetOf(S->CopyList()[0].Prst), nullptr);
  EXPECT_EQ(S->PresetOf(S->CopyList()[0].Prst)->PresetName, "Ensemble");
  // Piano's splits come back in their earlier order.
  EXPECT_EQ(ChildLabels(InstNode("Piano")), (std::vector<std::string>{"Global", "PianoLow", "PianoHigh"}));
  NavigateEverywhere(*S);
  // Closing the bank keeps it alive as the copy source; the tab itself is empty.
  S->Close();
  EXPECT_FALSE(S->Slot(0).Sf2File);
  // The copy list still resolves the instrument after the tab is closed.
  ASSERT_NE(S->InstrumentOf(S->CopyList()[1].Inst), nullptr);
  NavigateEverywhere(*S);
}

TEST_F(SessionTest, DialogsAreNeverShownFromAnotherThread)
{
  S.reset();
  // SetUiThread marks this test thread as the user-interface thread; the worker below is a
  // different thread.
  S = std::make_unique<TEditorSession>(true);  // the program's session: it takes such messages
  SetUiThread();
  TModalResult answer = mrNone;
  bool chosen = true;
  std::thread worker([&] {
    // On the worker, Ask answers mrCancel and ChooseFile answers false without reaching the
    // dialogs. ShowMessage is queued for later.
    answer = UI().Ask(mkConfirmation, "The SoundFont has changed. Do you want to save the changes?", mbYes | mbNo | mbCancel);
    std::string name;
    chosen = UI().ChooseFile(name, "x", "*.x", ".x", true, "", "Save");
    UI().ShowMessage(mkError, "from a worker");
  });
  worker.join();
  EXPECT_EQ(answer, mrCancel);
  EXPECT_FALSE(chosen);
  EXPECT_TRUE(Ui.Shown.empty()) << "nothing reached the dialogs on that thread";
  EXPECT_TRUE(Ui.Traced("Question from another thread not asked"));
  // The message waits for the user-interface thread.
  pollfd wake{S->Reports().WakeFd(), POLLIN, 0};
  EXPECT_EQ(::poll(&wake, 1, 1000), 1);
  // Draining on this thread shows the worker's message.
  S->DrainReports();
  EXPECT_EQ(Ui.Texts(), std::vector<std::string>{"from a worker"});
  // On the user-interface thread itself everything goes through.
  Ui.Answers = {mrYes};
  EXPECT_EQ(UI().Ask(mkConfirmation, "here", mbYes | mbNo), mrYes);
  // The mark is cleared so it does not stay set after this test.
  ClearUiThread();
}

// Four threads post 50 reports each. A holds the thread index and B a running number, so loss and
// order can be checked per thread.
TEST(ReportQueue, ManyThreadsPostWithoutLossUntilItIsFull)
{
  TReportQueue q;
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&q, t] {
      for (int i = 0; i < 50; ++i)
        EXPECT_TRUE(q.Post({rkSampleNotLoaded, static_cast<uint64_t>(t), i}));
    });
  for (auto& t : threads)
    t.join();
  int counts[4] = {};
  int64_t last[4] = {-1, -1, -1, -1};
  TReport r;
  while (q.Take(r)) {
    ++counts[r.A];
    // B must rise strictly within each thread's reports.
    EXPECT_GT(r.B, last[r.A]) << "each thread's reports arrive in order";
    last[r.A] = r.B;
  }
  for (int c : counts)
    EXPECT_EQ(c, 50);
  // After draining, exactly Capacity posts fit. One more is refused, and taking one report makes
  // room again.
  for (size_t i = 0; i < TReportQueue::Capacity; ++i)
    ASSERT_TRUE(q.Post({rkStartLive, 0, 0}));
  EXPECT_FALSE(q.Post({rkStartLive, 0, 0})) << "a full ring refuses instead of waiting";
  EXPECT_TRUE(q.Take(r));
  EXPECT_TRUE(q.Post({rkStartLive, 0, 0}));
}

TEST_F(SessionTest, AStartRequestFromMidiInputStartsTheSynthesizerOnlyWhileAPlayingPageShows)
{
  S.reset();
  S = std::make_unique<TEditorSession>(true);
  OpenNav();
  ASSERT_EQ(S->Page(), dpPreset);
  // While the preset page shows, a start request from MIDI input starts the synthesizer once.
  S->Reports().Post({rkStartLive, 0, 0});
  S->DrainReports();
  EXPECT_EQ(Synth.Starts, 1);
  EXPECT_TRUE(Synth.IsRunning);
  Synth.Stop();
  // On the MIDI page the same request leaves Starts at 1.
  S->PageChange(dpPlayMidi);
  S->Reports().Post({rkStartLive, 0, 0});
  S->DrainReports();
  EXPECT_EQ(Synth.Starts, 1);
}

TEST_F(SessionTest, TheShownPresetsSamplesAreLoadedForMidiInputAndOthersReleased)
{
  S.reset();
  S = std::make_unique<TEditorSession>(true);
  OpenNav();  // 000:000 Grand: the instrument Piano with PianoLow and PianoHigh
  TSf2Riff& doc = *S->CurrentDoc();
  // True when a sample of that name has its wave data in memory; false when no sample has that
  // name.
  auto loaded = [&](const char* name) {
    for (const auto& s : doc.AllSamples)
      if (s->SName == name)
        return !s->Wave.empty();
    return false;
  };
  EXPECT_TRUE(loaded("PianoLow") && loaded("PianoHigh"));
  EXPECT_FALSE(loaded("Violin"));
  // The live selection plays the preset that is current in the editor.
  EXPECT_EQ(LivePlaySelection.Read().Selector.Preset, S->CurrentPresetData());
  Click(PresetNode("000:003 = Bowed"));  // Strings: Violin
  EXPECT_TRUE(loaded("Violin"));
  EXPECT_FALSE(loaded("PianoLow")) << "samples nothing plays are let go again";
}

TEST(LiveMidiNotes, PlayWhatIsLoadedAndReportWhatIsNot)
{
  TScratch scratch;
  auto bank = std::make_unique<TSf2Riff>(scratch.Write("nav.sf2", NavigationBank()), false);
  RPresetData grand = bank->AllPresets[0].get();
  // The hook's lambda has no captures, so it counts in a variable with static storage.
  static std::atomic<int> reported{0};
  SetLiveSampleNotLoadedHook([](uint64_t) noexcept { ++reported; });
  // Reports 44100 Hz and 256-frame blocks, then renders a block every 2 ms until told to stop.
  struct TSilent final : TAudioOutput {
    bool Open(uint32_t& rate, int& block, std::string&) override
    {
      rate = 44100;
      block = 256;
      return true;
    }
    bool Run(TBlockSource& source, const std::atomic<bool>& stop, std::string&) override
    {
      std::vector<int16_t> frames(512);
      while (!stop.load()) {
        source.RenderFrames(frames.data(), 256);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
      }
      return true;
    }
    void Close() noexcept override {}
  };
  TLiveSettings settings;
  settings.OutputFactory = [] { return std::make_unique<TSilent>(); };
  ASSERT_TRUE(LiveStart(false, bank.get(), &settings));
  RZoneSelector sound;
  sound.Preset = grand;
  {
    // The block ends the live reference before LiveStop is called.
    TLiveRef live;
    ASSERT_TRUE(live);
    // A note whose samples are not in memory returns false and calls the hook instead of loading.
    EXPECT_FALSE(live->NoteOn(0, 60, 100, sound)) << "a MIDI note reads nothing from the disk";
    EXPECT_GT(reported.load(), 0);
    EXPECT_TRUE(bank->AllSamples[1]->Wave.empty());
    // PlayOneNote loads the samples, so the later NoteOn on key 61 finds them and succeeds.
    EXPECT_TRUE(live->PlayOneNote(sound, 60, 100)) << "the keyboard on the editor's thread may load";
    EXPECT_FALSE(bank->AllSamples[1]->Wave.empty());
    EXPECT_TRUE(live->NoteOn(0, 61, 100, sound));
  }
  LiveStop();
  SetLiveSampleNotLoadedHook(nullptr);
}

TEST_F(SessionTest, AnAudioOutputThatStallsWhilePlayingIsToldOnceAndTheNextStartReplacesIt)
{
  S.reset();
  S = std::make_unique<TEditorSession>(true);  // the program's session: it takes messages from other threads
  // The destructor clears the mark even when an ASSERT below returns early.
  struct TUiThread {
    TUiThread() { SetUiThread(); }
    ~TUiThread() { ClearUiThread(); }
  } uiThread;
  SetLiveSynth(nullptr);  // the live renderer itself; the fixture's recorder puts nothing back but that
  OpenNav();
  // A server that takes a quarter of a second of sound and then asks for no more, as a stopped one.
  static std::atomic<bool> abandoned{false};
  static std::atomic<int> closes{0};
  // Renders 43 blocks of 256 frames, 11008 frames or about 0.25 s at 44100 Hz, then stops asking
  // while still running. ExpectsSteadyFlow lets the synthesizer notice the stall and report
  // StalledText.
  struct TStalling final : TAudioOutput {
    bool Open(uint32_t& rate, int& block, std::string&) override
    {
      rate = 44100;
      block = 256;
      return true;
    }
    bool ExpectsSteadyFlow() const override { return true; }
    const char* StalledText() const override { return "The test's server stopped asking for sound."; }
    void Abandon() noexcept override { abandoned = true; }
    bool Run(TBlockSource& source, const std::atomic<bool>& stop, std::string&) override
    {
      std::vector<int16_t> frames(512);
      for (int i = 0; i < 43 && !stop.load(); ++i) {
        source.RenderFrames(frames.data(), 256);
        std::this_thread::sleep_for(std::chrono::milliseconds(6));
      }
      while (!stop.load())
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
      return true;
    }
    void Close() noexcept override { ++closes; }
  };
  TLiveSettings settings;
  settings.OutputFactory = [] { return std::make_unique<TStalling>(); };
  ASSERT_TRUE(LiveStart(false, S->CurrentDoc(), &settings));
  EXPECT_TRUE(LiveSynth().Running());
  pollfd wake{S->Reports().WakeFd(), POLLIN, 0};
  // The stall report may take up to 30 seconds to wake the queue.
  ASSERT_EQ(::poll(&wake, 1, 30000), 1) << "the stall is reported";
  S->DrainReports();
  // The message joins the failure text, the output's name and StalledText.
  EXPECT_EQ(Ui.Texts(), std::vector<std::string>{"Audio output failed!\nSystem Default: The test's server stopped asking for sound."});
  EXPECT_TRUE(abandoned.load()) << "the output is not waited for";
  EXPECT_EQ(closes.load(), 1) << "and closed at once";
  EXPECT_FALSE(LiveSynth().Running());
  // No second report arrives within 300 ms.
  EXPECT_EQ(::poll(&wake, 1, 300), 0) << "told once";

  // The editor stays usable: the next start replaces the stopped renderer.
  struct TFlowing final : TAudioOutput {
    bool Open(uint32_t& rate, int& block, std::string&) override
    {
      rate = 44100;
      block = 256;
      return true;
    }
    bool ExpectsSteadyFlow() const override { return true; }
    bool Run(TBlockSource& source, const std::atomic<bool>& stop, std::string&) override
    {
      std::vector<int16_t> frames(512);
      while (!stop.load()) {
        source.RenderFrames(frames.data(), 256);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
      }
      return true;
    }
    void Close() noexcept override {}
  };
  settings.OutputFactory = [] { return std::make_unique<TFlowing>(); };
  // A new start succeeds after the stall and replaces the stopped renderer.
  ASSERT_TRUE(LiveStart(false, S->CurrentDoc(), &settings));
  EXPECT_TRUE(LiveSynth().Running());
  RZoneSelector sound;
  sound.Preset = S->CurrentPresetData();
  EXPECT_TRUE(LiveSynth().PlayOneNote(sound, 60, 100));
  LiveStop();
  // Stopping adds no message; only the stall report was shown.
  S->DrainReports();
  EXPECT_EQ(Ui.Texts().size(), 1u);
}
