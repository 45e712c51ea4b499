// Live playing on a real JACK server started by the test (dummy driver): a JACK MIDI client plays
// notes into the program's MIDI input while the instrument page shows one split, jack_rec records
// the synthesizer's output beside the sender's click track; and keys hammered from the on-screen
// keyboard and from MIDI at once leave no note stuck or lost. Skips without jackd, jack_wait and
// jack_rec.
#include "AppFixture.h"
#include "JackFixture.h"
#include "KeyboardForm.h"
#include "LiveSynth.h"
#include "SettingKeys.h"
#include "MidiInput.h"
#include "ScriptedInterface.h"
#include "Settings.h"
#include "SynthRender.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

#include <jack/jack.h>
#include <jack/midiport.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <csignal>
#include <fstream>
#include <mutex>
#include <numbers>
#include <random>

using namespace zelto;
using namespace zelto::test;

namespace {

constexpr int Rate = 44100;
constexpr int Period = 256;

// A loopable sine of 100 points a period: 441 Hz at its root key.
std::vector<int16_t> Sine(int points)
{
  std::vector<int16_t> v(static_cast<size_t>(points));
  for (int i = 0; i < points; ++i)
    v[static_cast<size_t>(i)] = static_cast<int16_t>(std::lround(16000 * std::sin(2 * std::numbers::pi * i / 100.0)));
  return v;
}

// An instrument of two splits: keys 0..71 play a sine rooted at 60, keys 72..127 a sine rooted at 48.
Sf2Builder SplitBank()
{
  Sf2Builder b;
  for (int s = 0; s < 2; ++s) {
    TBSample sample;
    sample.Name = s == 0 ? "SineC4" : "SineC3";
    sample.Start = b.AddPoints(Sine(4410));
    sample.End = sample.Start + 4410;
    sample.StartLoop = sample.Start + 100;
    sample.EndLoop = sample.Start + 4100;
    sample.Key = static_cast<uint8_t>(s == 0 ? 60 : 48);
    b.Samples.push_back(sample);
  }
  b.Instruments.push_back({"Sine", {{{{43, Range(0, 71)}, {54, 1}, {53, 0}}, {}}, {{{43, Range(72, 127)}, {54, 1}, {53, 1}}, {}}}});
  b.Presets.push_back({"Sine", 0, 0, {{{{41, 0}}, {}}}});
  return b;
}

// A JACK client that plays a list of MIDI events at given frames and marks every note-on with a
// click (1.0) on its audio port at the same frame.
class TMidiSender {
public:
  struct TEvent {
    uint64_t Frame;  // from the start
    uint8_t Bytes[3];
  };
  TMidiSender()
  {
    FClient = jack_client_open("zkeys-sender", JackNoStartServer, nullptr);
    if (!FClient)
      return;
    FMidi = jack_port_register(FClient, "out", JACK_DEFAULT_MIDI_TYPE, JackPortIsOutput, 0);
    FClick = jack_port_register(FClient, "click", JACK_DEFAULT_AUDIO_TYPE, JackPortIsOutput, 0);
    jack_set_process_callback(FClient, &Process, this);
    jack_set_xrun_callback(
        FClient, [](void* arg) { return ++static_cast<TMidiSender*>(arg)->FXruns, 0; }, this);
    Ok = FMidi && FClick && jack_activate(FClient) == 0;
  }
  ~TMidiSender()
  {
    if (FClient) {
      jack_deactivate(FClient);
      jack_client_close(FClient);
    }
  }
  // Plays the events from a cycle start about lead frames from now; returns that start frame.
  uint64_t Play(std::vector<TEvent> events, uint64_t lead)
  {
    std::lock_guard<std::mutex> lock(FLock);  // the process callback skips a period meanwhile
    FEvents = std::move(events);
    FCount = FEvents.size();
    FNext = 0;
    const uint64_t start = (jack_frame_time(FClient) + lead) / Period * Period;
    FStart.store(start, std::memory_order_release);
    return start;
  }
  bool Done() const { return FNext.load() >= FCount.load(); }
  // Periods the server ran late in: MIDI written in such a period may never arrive.
  int Xruns() const { return FXruns.load(); }
  bool Ok = false;

private:
  static int Process(jack_nframes_t n, void* arg)
  {
    auto* self = static_cast<TMidiSender*>(arg);
    void* midi = jack_port_get_buffer(self->FMidi, n);
    jack_midi_clear_buffer(midi);
    auto* click = static_cast<float*>(jack_port_get_buffer(self->FClick, n));
    std::fill_n(click, n, 0.0f);
    std::unique_lock<std::mutex> lock(self->FLock, std::try_to_lock);
    if (!lock)
      return 0;
    const uint64_t start = self->FStart.load(std::memory_order_acquire);
    if (start == UINT64_MAX)
      return 0;
    const uint64_t cycle = jack_last_frame_time(self->FClient);
    size_t next = self->FNext.load(std::memory_order_relaxed);
    while (next < self->FEvents.size()) {
      const TEvent& e = self->FEvents[next];
      const uint64_t at = start + e.Frame;
      if (at >= cycle + n)
        break;
      const auto offset = static_cast<jack_nframes_t>(at < cycle ? 0 : at - cycle);
      jack_midi_event_write(midi, offset, e.Bytes, 3);
      if ((e.Bytes[0] & 0xF0) == 0x90 && e.Bytes[2] > 0)
        click[offset] = 1.0f;
      ++next;
    }
    self->FNext.store(next, std::memory_order_release);
    return 0;
  }

  jack_client_t* FClient = nullptr;
  jack_port_t* FMidi = nullptr;
  jack_port_t* FClick = nullptr;
  std::mutex FLock;
  std::vector<TEvent> FEvents;
  std::atomic<size_t> FCount{0};
  std::atomic<size_t> FNext{0};
  std::atomic<uint64_t> FStart{UINT64_MAX};
  std::atomic<int> FXruns{0};
};

// Frequency from the rising zero crossings of a window, interpolated between samples.
double Frequency(const std::vector<float>& x, size_t from, size_t length)
{
  double first = -1, last = -1;
  int crossings = 0;
  for (size_t i = from + 1; i < std::min(x.size(), from + length); ++i)
    if (x[i - 1] < 0 && x[i] >= 0) {
      const double t = static_cast<double>(i - 1) + x[i - 1] / (x[i - 1] - x[i]);
      if (first < 0)
        first = t;
      last = t;
      ++crossings;
    }
  return crossings > 1 ? (crossings - 1) * Rate / (last - first) : 0;
}

float Peak(const std::vector<float>& x, size_t from, size_t to)
{
  float peak = 0;
  for (size_t i = from; i < std::min(x.size(), to); ++i)
    peak = std::max(peak, std::abs(x[i]));
  return peak;
}

TMidiSender::TEvent Msg(double seconds, uint8_t status, uint8_t key, uint8_t velocity)
{
  return {static_cast<uint64_t>(std::lround(seconds * Rate)) / Period * Period, {status, key, velocity}};
}

// Clicks on the node of split s of the instrument.
void ClickSplit(TKorvanForm& window, TTreeData* inst, int s)
{
  for (const auto& child : inst->Children)
    if (child->SLIndex == s)
      return window.ClickNode(0, child.get());
}

int PortIndex(const std::string& name)
{
  const std::vector<std::string> names = TMidiInput::PortNames();
  for (size_t i = 0; i < names.size(); ++i)
    if (names[i].find(name) != std::string::npos)
      return static_cast<int>(i);
  return -1;
}

}  // namespace

class KeyboardJackTest : public QObject {
  Q_OBJECT
private:
  std::unique_ptr<TScratch> FScratch;
  std::string FPath;

private slots:
  void initTestCase()
  {
    if (!HaveTools())
      QSKIP("jackd, jack_wait or jack_rec is not installed");
    FScratch = std::make_unique<TScratch>();
    FPath = FScratch->Write("split.sf2", SplitBank());
  }
  void cleanupTestCase() { FScratch.reset(); }

  void MidiNotesSoundAtTheirPitchAndTimeFromTheShownSplit()
  {
    TJackServer server("zkeys", Rate, Period);
    if (!server.Ready)
      QSKIP("the JACK server did not start");
    TScriptedInterface ui;
    GetIniFile()->WriteBool("Options", "UseASIOOutput", true);  // the JACK output
    TKorvanForm window;
    QVERIFY(window.Session().OpenSoundFont(FPath, false, false, false));
    TTreeData* inst = FindChild(window.Session().Slot(0).InstNode, "Sine");
    QVERIFY(inst);
    ClickSplit(window, inst, 1);
    QCOMPARE(window.CurrentPage(), int(dpInstrument));
    QCOMPARE(window.Session().Xsplit(), 1);
    QVERIFY(LiveAutoStart.load());  // the instrument page shows: MIDI input may start the synthesizer

    TMidiSender sender;
    QVERIFY(sender.Ok);
    const int port = PortIndex("zkeys-sender:out");
    QVERIFY2(port >= 0, "the sender's port is not in the list");
    GetIniFile()->WriteInteger("Options", "MidiInputPort", port);
    OpenMidiInPort();
    QVERIFY(MidiInPortOpen());
    QCOMPARE(int(window.Session().MidiInputPort()->Api()), int(maJack));
    QVERIFY(!LiveRunning());

    // A first note wakes the synthesizer (it starts on first use); once it runs, jack_rec records
    // its output and the sender's clicks while the measured notes play. A server that runs late (no
    // real-time scheduling on a busy machine) may lose MIDI: a take that lost some is played again.
    struct TNote {
      int Key;
      double On, Off;
      bool Sounds;  // keys of split 2 do not sound: the page plays split 1 only
    } notes[] = {{60, 1.5, 1.9, true}, {64, 2.0, 2.4, true}, {67, 2.5, 2.9, true}, {76, 3.0, 3.4, false}};
    std::vector<TMidiSender::TEvent> events{Msg(0.1, 0x90, 48, 1), Msg(0.2, 0x80, 48, 0)};
    for (const TNote& n : notes) {
      events.push_back(Msg(n.On, 0x90, static_cast<uint8_t>(n.Key), 100));
      events.push_back(Msg(n.Off, 0x80, static_cast<uint8_t>(n.Key), 64));
    }
    const QString wav = QString::fromStdString(FScratch->Path("take.wav"));
    bool clean = false;
    std::vector<std::vector<float>> channels;
    std::vector<size_t> clicks;
    for (int take = 1; take <= 5 && !clean; ++take) {
      const int xruns = sender.Xruns();
      const uint64_t received = window.Session().MidiInputPort()->Received();
      // The synthesizer runs from the second take on: no wake-up note, which jack_rec would record.
      sender.Play(take == 1 ? events : std::vector<TMidiSender::TEvent>(events.begin() + 2, events.end()), Period);
      QElapsedTimer clock;
      clock.start();
      while (!LiveRunning() && clock.elapsed() < 1000)
        QTest::qWait(10);
      QVERIFY2(LiveRunning(), "the first note did not start the synthesizer");
      if (take == 1)
        qInfo("the synthesizer ran %lld ms after the first note was sent", static_cast<long long>(clock.elapsed() - 100));
      QProcess rec;
      rec.start(QStandardPaths::findExecutable("jack_rec"),
                {"-f", wav, "-d", "5", "-b", "16", "Zelto:out_1", "zkeys-sender:click"});
      QVERIFY(rec.waitForStarted(5000));
      while (!sender.Done() && clock.elapsed() < 10000)
        QTest::qWait(20);
      QVERIFY(sender.Done());
      QVERIFY(rec.waitForFinished(15000));
      const uint64_t arrived = window.Session().MidiInputPort()->Received() - received;
      channels = ReadWav(wav.toStdString());
      QCOMPARE(int(channels.size()), 2);
      clicks.clear();
      for (size_t i = 0; i < channels[1].size(); ++i)
        if (channels[1][i] > 0.5f)
          clicks.push_back(i);
      // The measured notes; the wake-up note came before the take. jack_rec loses periods when
      // it runs late, and a take with a period missing cannot be measured.
      bool whole = clicks.size() == 4;  // no period lost between the clicks either
      for (size_t i = 1; whole && i < clicks.size(); ++i)
        if (clicks[i] - clicks[i - 1] != Msg(notes[i].On, 0, 0, 0).Frame - Msg(notes[i - 1].On, 0, 0, 0).Frame) {
          qInfo("take %d: note-ons %zu and %zu recorded %zu frames apart, sent %llu", take, i - 1, i,
                clicks[i] - clicks[i - 1],
                static_cast<unsigned long long>(Msg(notes[i].On, 0, 0, 0).Frame - Msg(notes[i - 1].On, 0, 0, 0).Frame));
          whole = false;
        }
      clean = arrived == events.size() - (take == 1 ? 0 : 2) && whole;
      qInfo("take %d: %llu of %d MIDI messages arrived, %d of 4 note-ons recorded, the server ran late %d times",
            take, static_cast<unsigned long long>(arrived), static_cast<int>(events.size()) - (take == 1 ? 0 : 2),
            static_cast<int>(clicks.size()), sender.Xruns() - xruns);
    }
    QVERIFY2(clean, "MIDI messages or recorded periods were lost in every take");
    {
      TLiveRef live;
      QVERIFY(live && live->NoNotesPlaying());
    }

    const std::vector<float>& out = channels[0];
    std::vector<long> delays;
    for (size_t i = 0; i < 4; ++i) {
      const TNote& n = notes[i];
      const size_t at = clicks[i];
      const size_t length = Msg(n.Off, 0, 0, 0).Frame - Msg(n.On, 0, 0, 0).Frame;
      if (!n.Sounds) {
        QVERIFY2(Peak(out, at, at + length + 2 * Period) < 1e-4f, "a key of the other split sounded");
        continue;
      }
      size_t onset = at;
      while (onset < at + length && std::abs(out[onset]) < 1e-3f)
        ++onset;
      const long delay = static_cast<long>(onset) - static_cast<long>(at);
      delays.push_back(delay);
      const double want = 441.0 * std::pow(2.0, (n.Key - 60) / 12.0);
      const double got = Frequency(out, onset + 2000, 8192);
      qInfo("key %d: onset %ld frames after its note-on (period %d), %.2f Hz (want %.2f, %.2f cents)", n.Key, delay,
            Period, got, want, 1200 * std::log2(got / want));
      QVERIFY2(std::abs(1200 * std::log2(got / want)) < 5, "wrong pitch");
      // Released: silent within a period and the release after the note-off.
      const size_t off = at + length;
      QVERIFY2(Peak(out, off + 2000, off + 4000) < 1e-4f, "the note did not stop");
    }
    // A note sounds in the period its note-on arrived in or in the next one: within one period of
    // it, plus the few frames the attack takes to pass the detection level.
    const auto [lo, hi] = std::minmax_element(delays.begin(), delays.end());
    qInfo("onset delays %ld .. %ld frames", *lo, *hi);
    QVERIFY(*lo >= 0);
    QVERIFY(*hi <= Period + 8);
    // Nothing sounds at the end of the take.
    QVERIFY(Peak(out, out.size() - Rate / 2, out.size()) < 1e-4f);
    CloseMidiInPort();
    LiveStop();
    LiveAutoStart = false;
  }

  // Right after the program starts on a bank, an external keyboard plays the preset shown: the first
  // note starts the synthesizer and sounds itself, the next ones follow at their pitch.
  void MidiPlaysThePresetShownRightAfterStartUp()
  {
    TJackServer server("zkeys", Rate, Period);
    if (!server.Ready)
      QSKIP("the JACK server did not start");
    TScriptedInterface ui;
    TMidiSender sender;
    QVERIFY(sender.Ok);
    const int port = PortIndex("zkeys-sender:out");
    QVERIFY2(port >= 0, "the sender's port is not in the list");
    auto ini = GetIniFile();
    ini->WriteBool(keys::Options, keys::UseASIOOutput, true);  // the JACK output
    ini->WriteInteger(keys::Options, keys::MidiInputPort, port);
    ini->DeleteKey(keys::Options, keys::AutoMidiPort);  // its default: the port opens when the program is active

    TKorvanForm window;
    window.Start({"zelto", QString::fromStdString(FPath)});
    window.show();
    QTRY_VERIFY(window.Session().CurrentDoc());
    QCOMPARE(window.CurrentPage(), int(dpPreset));
    QTRY_VERIFY(MidiInPortOpen());
    QVERIFY(LiveAutoStart.load());
    QVERIFY(!LiveRunning());

    // The first note is held long enough to be recorded once the synthesizer runs; the second
    // one is measured from its click. A server that runs late may lose MIDI: then the take is
    // played again from a stopped synthesizer.
    const std::vector<TMidiSender::TEvent> events{Msg(0.1, 0x90, 60, 100), Msg(2.0, 0x80, 60, 0),
                                                  Msg(2.2, 0x90, 64, 100), Msg(2.7, 0x80, 64, 0)};
    const QString wav = QString::fromStdString(FScratch->Path("startup.wav"));
    bool clean = false;
    for (int take = 1; take <= 4 && !clean; ++take) {
      if (take > 1) {
        LiveStop();
        QTest::qWait(200);
      }
      const uint64_t received = window.Session().MidiInputPort()->Received();
      sender.Play(events, Period);
      QElapsedTimer clock;
      clock.start();
      while (!LiveRunning() && clock.elapsed() < 3000)
        QTest::qWait(5);
      if (!LiveRunning()) {
        qInfo("take %d: the first note did not start the synthesizer", take);
        continue;
      }
      qInfo("take %d: the synthesizer ran %lld ms after the first note was sent", take,
            static_cast<long long>(clock.elapsed() - 100));
      QProcess rec;
      rec.start(QStandardPaths::findExecutable("jack_rec"),
                {"-f", wav, "-d", "3", "-b", "16", "Zelto:out_1", "zkeys-sender:click"});
      QVERIFY(rec.waitForStarted(5000));
      while (!sender.Done() && clock.elapsed() < 10000)
        QTest::qWait(20);
      QVERIFY(rec.waitForFinished(15000));
      const auto channels = ReadWav(wav.toStdString());
      QCOMPARE(int(channels.size()), 2);
      const std::vector<float>& out = channels[0];
      std::vector<size_t> clicks;
      for (size_t i = 0; i < channels[1].size(); ++i)
        if (channels[1][i] > 0.5f)
          clicks.push_back(i);
      const uint64_t arrived = window.Session().MidiInputPort()->Received() - received;
      // The first note, still held where the recording begins (its first 0.2 s can hold the
      // synthesizer's start), and the second one after its click.
      const double first = Frequency(out, Rate / 5, Rate / 4);
      const float firstPeak = Peak(out, Rate / 5, Rate / 5 + Rate / 4);
      const double second = clicks.size() == 1 ? Frequency(out, clicks[0] + 2000, 8192) : 0;
      qInfo("take %d: %llu of 4 MIDI messages arrived; first note %.2f Hz (peak %.3f), second %.2f Hz, %zu clicks",
            take, static_cast<unsigned long long>(arrived), first, firstPeak, second, clicks.size());
      if (arrived != events.size() || clicks.size() != 1)
        continue;
      clean = true;
      QVERIFY2(firstPeak > 0.01f, "the first note, which started the synthesizer, did not sound");
      QVERIFY2(std::abs(1200 * std::log2(first / 441.0)) < 5, "the first note has the wrong pitch");
      QVERIFY2(std::abs(1200 * std::log2(second / (441.0 * std::pow(2.0, 4 / 12.0)))) < 5,
               "the second note has the wrong pitch");
    }
    QVERIFY2(clean, "MIDI messages or recorded periods were lost in every take");
    CloseMidiInPort();
    LiveStop();
  }

  // Keys hammered from the on-screen keyboard on the main thread and from MIDI on JACK's thread at
  // once, for ZELTO_HAMMER_SECONDS (default 2; the race check runs it for 10 under ThreadSanitizer).
  void HammeringFromKeyboardAndMidiLeavesNoStuckOrLostNote()
  {
    TJackServer server("zkeys", Rate, Period);
    if (!server.Ready)
      QSKIP("the JACK server did not start");
    TScriptedInterface ui;
    GetIniFile()->WriteBool("Options", "UseASIOOutput", true);
    TKorvanForm window;
    QVERIFY(window.Session().OpenSoundFont(FPath, false, false, false));
    TTreeData* inst = FindChild(window.Session().Slot(0).InstNode, "Sine");
    window.ClickNode(0, inst);
    QVERIFY(window.Session().StartLive());

    // MIDI notes go through a target that counts what the synthesizer accepted.
    struct TCounting final : TLiveTarget {
      bool LiveRunning() const noexcept override { return zelto::LiveRunning(); }
      void RequestLiveStart() noexcept override {}
      void MidiNoteOn(int channel, int key, int velocity, const TLivePlay& play) noexcept override
      {
        TLiveRef live;
        if (live && live->NoteOn(channel, key, velocity, play.Selector))
          ++Started;
        else
          ++Refused;
      }
      void MidiNoteOff(int channel, int key) noexcept override
      {
        if (TLiveRef live; live)
          live->NoteOff(channel, key);
        ++Offs;
      }
      void MidiController(int, int, int) noexcept override {}
      std::atomic<int> Started{0}, Refused{0}, Offs{0};
    } counting;
    TMidiInHandler handler(counting, nullptr);
    TMidiInput input(handler);
    TMidiSender sender;
    QVERIFY(sender.Ok);
    QVERIFY(input.Open(PortIndex("zkeys-sender:out")));

    const double seconds = qEnvironmentVariableIntValue("ZELTO_HAMMER_SECONDS") > 0
                               ? qEnvironmentVariableIntValue("ZELTO_HAMMER_SECONDS")
                               : 2.0;
    // MIDI: on channel 1, a note every 5 ms on keys 36..59, each released 20 ms later.
    std::vector<TMidiSender::TEvent> events;
    std::mt19937 random(7);
    int midiOns = 0;
    for (double t = 0; t < seconds; t += 0.005) {
      const auto key = static_cast<uint8_t>(36 + random() % 24);
      events.push_back({static_cast<uint64_t>(t * Rate), {0x91, key, static_cast<uint8_t>(1 + random() % 127)}});
      events.push_back({static_cast<uint64_t>((t + 0.02) * Rate), {0x81, key, 0}});
      ++midiOns;
    }
    std::stable_sort(events.begin(), events.end(), [](const auto& a, const auto& b) { return a.Frame < b.Frame; });
    sender.Play(events, Period);

    // The keyboard: clicks, drags and computer keys on keys 60..95 until the MIDI side is done.
    TKeyboardForm* keys = window.InstrumentKeyboard();
    keys->setFixedSize(964, 50);
    keys->SetVerticalVelocity(true);
    int clicks = 0;
    QElapsedTimer clock;
    clock.start();
    while (!sender.Done() && clock.elapsed() < seconds * 1000 + 5000) {
      const int key = 60 + static_cast<int>(random() % 36);
      const QPoint at(TKeyboardForm::KeyRect(key, 964, 50).center().x(), 40);
      QTest::mousePress(keys, Qt::LeftButton, Qt::NoModifier, at);
      QMouseEvent drag(QEvent::MouseMove, at + QPoint(20, 0), keys->mapToGlobal(at + QPoint(20, 0)), Qt::NoButton,
                       Qt::LeftButton, Qt::NoModifier);
      QCoreApplication::sendEvent(keys, &drag);
      QTest::mouseRelease(keys, Qt::LeftButton, Qt::NoModifier, at + QPoint(20, 0));
      QTest::keyPress(keys, Qt::Key_J);
      QTest::keyRelease(keys, Qt::Key_J);
      ++clicks;
      QTest::qWait(3);
    }
    QVERIFY(sender.Done());
    QTest::qWait(300);  // the last note-offs pass through the queue

    bool playing[128] = {};
    {
      TLiveRef live;
      QVERIFY(live);
      live->GetNotesPlaying(playing);
    }
    const int stuck = static_cast<int>(std::count(playing, playing + 128, true));
    qInfo("%.0f s: %d keyboard rounds, %d MIDI note-ons sent, %llu messages of %d arrived (server late %d times), "
          "%d started, %d refused, %d note-offs, %d stuck, %llu dropped, %llu queue overflows",
          seconds, clicks, midiOns, static_cast<unsigned long long>(input.Received()), 2 * midiOns, sender.Xruns(),
          counting.Started.load(), counting.Refused.load(), counting.Offs.load(), stuck,
          static_cast<unsigned long long>(handler.Dropped()), static_cast<unsigned long long>(input.Overflows()));
    // Everything that arrived was played or released; only a server running late loses messages.
    QCOMPARE(uint64_t(counting.Started.load() + counting.Offs.load()), input.Received());
    QCOMPARE(counting.Refused.load(), 0);
    if (sender.Xruns() == 0)
      QCOMPARE(counting.Started.load(), midiOns);
    QCOMPARE(stuck, 0);
    QCOMPARE(input.Overflows(), uint64_t(0));
    QVERIFY(clicks > 0);
    input.Close();
    LiveAutoStart = false;
  }
};

QTEST_MAIN(KeyboardJackTest)
#include "KeyboardJackTest.moc"
