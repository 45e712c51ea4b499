// The on-screen keyboard: key geometry and velocity, mouse, drag, wheel and computer keys against a
// recording synthesizer, the zone marks and the "which zones sound" line in the main window, and
// the MIDI input's handling of messages.
#include "AppFixture.h"
#include "GenCatalogue.h"
#include "KeyboardForm.h"
#include "MidiInput.h"
#include "DataPages.h"
#include "ScriptedInterface.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>

#include <set>

using namespace zelto;
using namespace zelto::test;

namespace {

// Records what the keyboard asks of the synthesizer and keeps the set of sounding keys.
class TRecordingSynth final : public TLiveSynth {
public:
  struct TCall {
    std::string What;
    int Key = -1;
    int Velocity = -1;
    RZoneSelector Sound;
  };
  TRecordingSynth() { FPrevious = SetLiveSynth(this); }
  ~TRecordingSynth() override { SetLiveSynth(FPrevious); }

  bool Running() override { return FRunning; }
  bool Start(TSf2Riff*) override
  {
    Calls.push_back({"start", -1, -1, {}});
    FRunning = StartSucceeds;
    return FRunning;
  }
  bool Stop() override
  {
    const bool was = FRunning;
    FRunning = false;
    Sounding.clear();
    return was;
  }
  bool PlayOneNote(const RZoneSelector& sound, int key, int velocity) override
  {
    Calls.push_back({"on", key, velocity, sound});
    Sounding.insert(key);
    return true;
  }
  void KeyOff(int key) override
  {
    Calls.push_back({"off", key, -1, {}});
    Sounding.erase(key);
  }
  void AllChnlNotesOff(int) override
  {
    Calls.push_back({"alloff", -1, -1, {}});
    Sounding.clear();
  }
  void GetNotesPlaying(bool playing[128]) override
  {
    for (int k = 0; k < 128; ++k)
      playing[k] = Sounding.count(k) > 0;
  }
  bool IsNotePlaying(int key) override { return Sounding.count(key) > 0; }

  std::vector<std::string> Trail() const
  {
    std::vector<std::string> t;
    for (const TCall& c : Calls)
      t.push_back(c.Key < 0 ? c.What : c.What + " " + std::to_string(c.Key) + (c.Velocity < 0 ? "" : "/" + std::to_string(c.Velocity)));
    return t;
  }

  std::vector<TCall> Calls;
  std::set<int> Sounding;
  bool StartSucceeds = true;
  bool FRunning = false;

private:
  TLiveSynth* FPrevious;
};

using TTrail = std::vector<std::string>;

// A lone keyboard of the design size that plays an instrument.
struct TLoneKeyboard {
  explicit TLoneKeyboard(RInstData inst = reinterpret_cast<RInstData>(0x1000))
      : Keys(false, "TestKeyboard")
  {
    TKeyboardHost host;
    host.Play = [inst] {
      TLivePlay play;
      play.Selector.Inst = inst;
      play.Selector.Split = 0;
      return play;
    };
    host.Status = [this](int, const QString& text) { Status = text; };
    Keys.SetHost(host);
    Keys.setFixedSize(964, 50);
    Keys.SetVerticalVelocity(true);
    Keys.LiveOctave = 12;
    TKeyboardForm::KeyHeld().fill(false);
  }
  TKeyboardForm Keys;
  QString Status;
};

// The centre of a key in a control of the design size.
QPoint KeyCentre(int key, int y)
{
  const QRect r = TKeyboardForm::KeyRect(key, 964, 50);
  return QPoint(r.center().x(), y);
}

void Wheel(QWidget& w, QPoint at, int delta, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
  QWheelEvent e(at, w.mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, modifiers, Qt::NoScrollPhase, false);
  QCoreApplication::sendEvent(&w, &e);
}

void Key(QWidget& w, QEvent::Type type, int key, bool autoRepeat = false)
{
  QKeyEvent e(type, key, Qt::NoModifier, QString(QChar(key)), autoRepeat);
  QCoreApplication::sendEvent(&w, &e);
}

// A MIDI target that records, and runs once asked to start.
class TRecordingTarget final : public TLiveTarget {
public:
  bool LiveRunning() const noexcept override { return Running; }
  void RequestLiveStart() noexcept override
  {
    ++StartRequests;
    Running = StartWorks;
  }
  void MidiNoteOn(int channel, int key, int velocity, const TLivePlay& play) noexcept override
  {
    Trail.push_back("on " + std::to_string(channel) + ":" + std::to_string(key) + "/" + std::to_string(velocity));
    LastPlay = play;
  }
  void MidiNoteOff(int channel, int key) noexcept override
  {
    Trail.push_back("off " + std::to_string(channel) + ":" + std::to_string(key));
  }
  void MidiController(int channel, int controller, int value) noexcept override
  {
    Trail.push_back("cc " + std::to_string(channel) + ":" + std::to_string(controller) + "=" + std::to_string(value));
  }
  std::atomic<bool> Running{false};
  bool StartWorks = true;
  int StartRequests = 0;
  TTrail Trail;
  TLivePlay LastPlay;
};

}  // namespace

class KeyboardTest : public QObject {
  Q_OBJECT
private:
  std::unique_ptr<TScratch> FScratch;
  std::string FPath;

  static void Click(TKorvanForm& window, TTreeData* node) { window.ClickNode(0, node); }

private slots:
  void initTestCase()
  {
    FScratch = std::make_unique<TScratch>();
    FPath = FScratch->Write("keys.sf2", NavigationBank());
  }
  void cleanupTestCase() { FScratch.reset(); }

  void GeometryFindsKeysAcrossTheStrip()
  {
    struct TCase {
      int X, Y, Key;
    } cases[] = {
        {0, 10, 0},      // left edge, black band, no black key there
        {-5, 40, 0},     // negative X counts as 0
        {10, 10, 1},     // C#0: 6..14
        {18, 10, 2},     // between C# and D#: the white key D under it
        {26, 10, 3},     // D#0
        {49, 10, 6},     // F#0
        {10, 40, 0},     // below the black band: white C
        {90 * 5 + 10, 10, 61},
        {963, 10, 127},  // far right: G9, the top key, no black key above 126
        {963, 45, 127},
        {90 * 10 + 6 + 4, 10, 121},  // octave 10 has its first three black keys
        {90 * 10 + 60 + 4, 10, 127}, // its fourth would be 128: white key under it
    };
    for (const TCase& c : cases)
      QVERIFY2(TKeyboardForm::KeyAt(c.X, c.Y, 964, 50) == c.Key,
               qPrintable(QString("x=%1 y=%2 gives %3, want %4").arg(c.X).arg(c.Y)
                              .arg(TKeyboardForm::KeyAt(c.X, c.Y, 964, 50)).arg(c.Key)));
    QCOMPARE(TKeyboardForm::GetWhiteKey(-3), 0);
    QCOMPARE(TKeyboardForm::GetWhiteKey(74), 127);
    QCOMPARE(TKeyboardForm::GetWhiteKey(200), 127);
    // Every key's own outline hits that key, at any width.
    for (int w : {964, 500, 1928})
      for (int key = 0; key < 128; ++key) {
        const QRect r = TKeyboardForm::KeyRect(key, w, 50);
        const int y = TKeyboardForm::isBlackKey(key) ? 5 : 45;
        QCOMPARE(TKeyboardForm::KeyAt(r.center().x(), y, w, 50), key);
      }
  }

  void VelocityFromHeightStaysInRangeOnEveryStrip()
  {
    QCOMPARE(TKeyboardForm::VelocityAt(0, 50, false), 1);      // top of a key
    QCOMPARE(TKeyboardForm::VelocityAt(25, 50, true), 127);    // black key: full at half height
    QCOMPARE(TKeyboardForm::VelocityAt(24, 50, true), 121);
    QCOMPARE(TKeyboardForm::VelocityAt(47, 50, false), 127);
    QCOMPARE(TKeyboardForm::VelocityAt(30, 50, false), 81);
    // Strips of 3 pixels and less: no division by zero, still 1..127.
    for (int h : {3, 2, 1, 0})
      for (int y = 0; y <= 3; ++y)
        for (bool black : {false, true}) {
          const int v = TKeyboardForm::VelocityAt(y, h, black);
          QVERIFY(v >= 1 && v <= 127);
        }
  }

  void ClickPlaysTheKeyUnderTheMouseAndReleaseStopsIt()
  {
    TRecordingSynth synth;
    TLoneKeyboard lone;
    // Vertical velocity: y 30 on a white key gives 30 * 127 / 47 = 81; the first click starts the synthesizer.
    QTest::mousePress(&lone.Keys, Qt::LeftButton, Qt::NoModifier, KeyCentre(60, 30));
    QCOMPARE(synth.Trail(), (TTrail{"start", "on 60/81"}));
    QVERIFY(lone.Keys.KeyPressed);
    QVERIFY(TKeyboardForm::KeyHeld()[60]);
    QCOMPARE(lone.Status, QString("Key# 60 = C, Vel = 81, PC key = K"));
    QTest::mouseRelease(&lone.Keys, Qt::LeftButton, Qt::NoModifier, KeyCentre(60, 30));
    QCOMPARE(synth.Trail().back(), std::string("alloff"));
    QVERIFY(synth.Sounding.empty());
    QVERIFY(!TKeyboardForm::KeyHeld()[60]);
    QVERIFY(!lone.Keys.KeyPressed);

    // A black key near its top is soft; the velocity follows the height.
    synth.Calls.clear();
    QTest::mousePress(&lone.Keys, Qt::LeftButton, Qt::NoModifier, KeyCentre(61, 2));
    QCOMPARE(synth.Trail(), (TTrail{"on 61/10"}));
    QTest::mouseRelease(&lone.Keys, Qt::LeftButton, Qt::NoModifier, KeyCentre(61, 2));
  }

  void DraggingPlaysLegatoFromKeyToKey()
  {
    TRecordingSynth synth;
    TLoneKeyboard lone;
    QTest::mousePress(&lone.Keys, Qt::LeftButton, Qt::NoModifier, KeyCentre(60, 40));
    for (int key : {62, 62, 64}) {
      QMouseEvent move(QEvent::MouseMove, KeyCentre(key, 40), lone.Keys.mapToGlobal(KeyCentre(key, 40)),
                       Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
      QCoreApplication::sendEvent(&lone.Keys, &move);
    }
    QTest::mouseRelease(&lone.Keys, Qt::LeftButton, Qt::NoModifier, KeyCentre(64, 40));
    // Staying on a key plays nothing new; each new key releases the old one first.
    QCOMPARE(synth.Trail(), (TTrail{"start", "on 60/108", "alloff", "on 62/108", "alloff", "on 64/108", "alloff"}));
    QVERIFY(synth.Sounding.empty());
  }

  void WheelSetsTheVelocityInItsMode()
  {
    TRecordingSynth synth;
    TLoneKeyboard lone;
    lone.Keys.SetVerticalVelocity(false);
    lone.Keys.kVelocity = 126;
    for (int i = 0; i < 3; ++i)
      Wheel(lone.Keys, KeyCentre(60, 40), 120);
    QCOMPARE(lone.Keys.kVelocity, 127);
    QCOMPARE(lone.Status, QString("Key# 60 = C, Vel = 127, PC key = K"));
    Wheel(lone.Keys, KeyCentre(60, 40), -120);
    QTest::mousePress(&lone.Keys, Qt::LeftButton, Qt::NoModifier, KeyCentre(60, 40));
    QTest::mouseRelease(&lone.Keys, Qt::LeftButton, Qt::NoModifier, KeyCentre(60, 40));
    QCOMPARE(synth.Trail(), (TTrail{"start", "on 60/126", "alloff"}));
    // Vertical mode: the wheel leaves the velocity alone.
    lone.Keys.SetVerticalVelocity(true);
    lone.Keys.kVelocity = 50;
    Wheel(lone.Keys, KeyCentre(60, 40), 120);
    QCOMPARE(lone.Keys.kVelocity, 50);
  }

  void ComputerKeysFollowTheOctave()
  {
    TRecordingSynth synth;
    TLoneKeyboard lone;
    // The first key starts the synthesizer; when it cannot start, nothing sounds or stays held.
    synth.StartSucceeds = false;
    Key(lone.Keys, QEvent::KeyPress, Qt::Key_A);
    Key(lone.Keys, QEvent::KeyRelease, Qt::Key_A);
    QCOMPARE(synth.Trail(), (TTrail{"start"}));
    QVERIFY(!TKeyboardForm::KeyHeld()[48]);
    synth.StartSucceeds = true;
    struct TCase {
      const char* Item;
      int A, P;
    } cases[] = {{nullptr, 48, 63}, {"Octave1", 12, 27}, {"Octave4", 48, 63}, {"Octave9", 108, 123}};
    for (const TCase& c : cases) {
      if (c.Item)
        lone.Keys.findChild<QAction*>(c.Item)->trigger();
      synth.Calls.clear();
      const bool starts = !synth.FRunning;
      Key(lone.Keys, QEvent::KeyPress, Qt::Key_A);
      Key(lone.Keys, QEvent::KeyPress, Qt::Key_A, true);  // auto-repeat: no new note
      Key(lone.Keys, QEvent::KeyPress, Qt::Key_P);
      TTrail want{"on " + std::to_string(c.A) + "/100", "on " + std::to_string(c.P) + "/100"};
      if (starts)
        want.insert(want.begin(), "start");
      QCOMPARE(synth.Trail(), want);
      Key(lone.Keys, QEvent::KeyRelease, Qt::Key_A);
      Key(lone.Keys, QEvent::KeyRelease, Qt::Key_P);
      QVERIFY2(synth.Sounding.empty(), c.Item ? c.Item : "start");
      QVERIFY(!lone.Keys.ReleaseTimer()->isActive());
    }
    // A key that already sounds is only marked held.
    synth.Calls.clear();
    synth.Sounding.insert(108);
    Key(lone.Keys, QEvent::KeyPress, Qt::Key_A);
    QVERIFY(synth.Calls.empty());
    QVERIFY(TKeyboardForm::KeyHeld()[108]);
    Key(lone.Keys, QEvent::KeyRelease, Qt::Key_A);
    QCOMPARE(synth.Trail(), (TTrail{"off 108"}));
    // After an octave change the release of a computer key waits for a new key (LiveNote 0).
    Key(lone.Keys, QEvent::KeyPress, Qt::Key_S);
    lone.Keys.findChild<QAction*>("Octave4")->trigger();
    QCOMPARE(int(lone.Keys.LiveNote), 0);
    Key(lone.Keys, QEvent::KeyRelease, Qt::Key_S);
    QCOMPARE(synth.Sounding, (std::set<int>{110}));
    // The timer releases what no key holds any more.
    TKeyboardForm::KeyHeld()[110] = false;
    lone.Keys.ReleaseUnheldNotes();
    QVERIFY(synth.Sounding.empty());
  }

  void MarksFollowTheCurrentSplitAndKeyInfoMatchesTheZones()
  {
    TScriptedInterface ui;
    TRecordingSynth synth;
    TKorvanForm window;
    QVERIFY(window.Session().OpenSoundFont(FPath, false, false, false));
    TKeyboardForm* keys = window.InstrumentKeyboard();
    QVERIFY(keys && window.PresetKeyboard());
    TTreeData* piano = FindChild(window.Session().Slot(0).InstNode, "Piano");
    QVERIFY(piano);
    Click(window, piano);
    QCOMPARE(window.CurrentPage(), int(dpInstrument));
    QCOMPARE((std::vector<int>{keys->RegionLo(), keys->RegionHi(), keys->RegionRoot()}), (std::vector<int>{0, 0, 0}));
    // Splits 1 (keys 0..59) and 2 (60..127); the samples' root key is 60.
    struct TCase {
      int Split, Lo, Hi;
    } cases[] = {{2, 60, 127}, {1, 0, 59}};
    for (const TCase& c : cases) {
      Click(window, piano->Children[static_cast<size_t>(c.Split)].get());
      QCOMPARE(window.Session().Xsplit(), c.Split);
      QCOMPARE((std::vector<int>{keys->RegionLo(), keys->RegionHi(), keys->RegionRoot()}),
               (std::vector<int>{c.Lo, c.Hi, 60}));
      // What MIDI plays on this page: the instrument with that split.
      const TLivePlay play = LivePlaySelection.Read();
      QVERIFY(play.Selector.Inst == window.Session().CurrentInstrumentData() && !play.Selector.Preset);
      QCOMPARE(play.Selector.Split, c.Split);
    }
    Click(window, piano);
    QCOMPARE(keys->RegionHi(), 0);

    // "Which splits sound" for key and velocity; "Middle C is C3" makes key 60 C3.
    MiddleCSetting = mcC3;
    struct TInfo {
      const char* Inst;
      int Key, Velocity;
      const char* Text;
    } infos[] = {
        {"Piano", 60, 100, "C3[#60][Vel=100] (Splits:2)"},
        {"Piano", 59, 1, "B2[#59][Vel=1] (Splits:1)"},
        {"Strings", 40, 10, "E1[#40][Vel=10] (Splits:1)"},
        {"Strings", 40, 91, "E1[#40][Vel=91] (Splits:Nothing found for this key/velocity!)"},
        {"Strings", 101, 50, "F6[#101][Vel=50] (Splits:Nothing found for this key/velocity!)"},
    };
    for (const TInfo& i : infos) {
      Click(window, FindChild(window.Session().Slot(0).InstNode, i.Inst));
      keys->LiveNote = static_cast<uint8_t>(i.Key);
      keys->kVelocity = i.Velocity;
      keys->ShowKeyInfo();
      QCOMPARE(window.findChild<QLabel*>("stKeyInfoSplits")->text(), QString(i.Text));
    }
    // Layers of "Ensemble": 1 covers keys 0..60, 2 keys 61..127 with velocities 0..100.
    Click(window, FindChild(window.Session().Slot(0).ProgNode, "000:001 = Ensemble"));
    TKeyboardForm* pkeys = window.PresetKeyboard();
    struct TLayerInfo {
      int Key, Velocity;
      const char* Text;
    } layers[] = {{60, 127, "C3[#60][Vel=127] (Layers:1)"},
                  {61, 100, "C#3[#61][Vel=100] (Layers:2)"},
                  {61, 101, "C#3[#61][Vel=101] (Layers:Nothing found for this key/velocity!)"}};
    for (const TLayerInfo& l : layers) {
      pkeys->LiveNote = static_cast<uint8_t>(l.Key);
      pkeys->kVelocity = l.Velocity;
      pkeys->ShowKeyInfo();
      QCOMPARE(window.findChild<QLabel*>("stKeyInfoLayers")->text(), QString(l.Text));
    }
    MiddleCSetting = mcC5;
    QCOMPARE(pkeys->KeyInfoText(), QString("C#5[#61][Vel=101] (Layers:Nothing found for this key/velocity!)"));
  }

  void KeyboardsPlayWhatThePageShows()
  {
    TScriptedInterface ui;
    TRecordingSynth synth;
    TKorvanForm window;
    QVERIFY(window.Session().OpenSoundFont(FPath, false, false, false));
    TTreeData* piano = FindChild(window.Session().Slot(0).InstNode, "Piano");
    Click(window, piano->Children[2].get());
    TKeyboardForm* keys = window.InstrumentKeyboard();
    keys->setFixedSize(964, 50);
    TKeyboardForm::KeyHeld().fill(false);
    QTest::mousePress(keys, Qt::LeftButton, Qt::NoModifier, KeyCentre(72, 40));
    QTest::mouseRelease(keys, Qt::LeftButton, Qt::NoModifier, KeyCentre(72, 40));
    QCOMPARE(synth.Trail(), (TTrail{"start", "on 72/108", "alloff"}));
    QVERIFY(synth.Calls[1].Sound.Inst == piano->Inst);
    QCOMPARE(synth.Calls[1].Sound.Split, 2);
    QVERIFY(!synth.Calls[1].Sound.Preset);

    // The preset keyboard plays the preset with all layers; a layer node plays that layer.
    TTreeData* ensemble = FindChild(window.Session().Slot(0).ProgNode, "000:001 = Ensemble");
    Click(window, ensemble);
    synth.Calls.clear();
    TKeyboardForm* pkeys = window.PresetKeyboard();
    pkeys->setFixedSize(964, 50);
    QTest::mousePress(pkeys, Qt::LeftButton, Qt::NoModifier, KeyCentre(64, 40));
    QTest::mouseRelease(pkeys, Qt::LeftButton, Qt::NoModifier, KeyCentre(64, 40));
    QVERIFY(synth.Calls.size() >= 2 && synth.Calls[synth.Calls.size() - 2].What == "on");
    const RZoneSelector sound = synth.Calls[synth.Calls.size() - 2].Sound;
    QVERIFY(sound.Preset == ensemble->Prst && sound.Layer == 0 && sound.UseGlobal);
    // Without a current instrument (the global layer) the instrument keyboard plays nothing.
    Click(window, ensemble->Children[0].get());
    QVERIFY(!window.Session().CurrentInstrumentData());
    synth.Calls.clear();
    keys->PlayKeyboardNote(60, 100);
    QVERIFY(synth.Calls.empty());
  }

  void CtrlWheelMovesThePresetVolume()
  {
    TScriptedInterface ui;
    TRecordingSynth synth;
    TKorvanForm window;
    QVERIFY(window.Session().OpenSoundFont(FPath, false, false, false));
    Click(window, FindChild(window.Session().Slot(0).ProgNode, "000:001 = Ensemble"));
    TKeyboardForm* pkeys = window.PresetKeyboard();
    window.Session().SetPresetVolume(-90);
    Wheel(*pkeys, QPoint(100, 40), -120, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(window.PresetPage()->sbPresetVolume->value(), -96);
    QCOMPARE(int(CurrentPreset->PresetVolume), -96);
    Wheel(*pkeys, QPoint(100, 40), 120, Qt::ControlModifier);
    QCOMPARE(int(CurrentPreset->PresetVolume), -95);
    QCOMPARE(window.StatusText(0), QString("Preset volume increase = -95 dB (quieter)"));
    window.Session().SetPresetVolume(0);
    window.Session().ApplyPresetVolume();
    QCOMPARE(ui.Shown.back().Text, std::string("Value is equal to 0 = no change"));
    QVERIFY(synth.Calls.empty());  // the wheel with Ctrl plays nothing
  }

  void MidiMessagesBecomeNotesAndBadBytesAreDropped()
  {
    TRecordingTarget target;
    std::atomic<bool> autoStart{false};
    TLivePlaySlot slot;
    TLivePlay play;
    play.Selector.Inst = reinterpret_cast<RInstData>(0x2000);
    play.Selector.Split = 3;
    slot.Publish(play);
    TMidiInHandler handler(target, &autoStart, slot, 6, 1);
    auto send = [&handler](std::vector<uint8_t> bytes) { handler.HandleMessage(bytes.data(), bytes.size()); };

    // Without a running synthesizer and without auto-start, everything is dropped.
    send({0x90, 60, 100});
    QVERIFY(target.Trail.empty());
    QCOMPARE(target.StartRequests, 0);
    // Auto-start only for status bytes of the first channel.
    autoStart = true;
    send({0x91, 60, 100});
    QCOMPARE(target.StartRequests, 0);
    send({0x90, 60, 100});
    QCOMPARE(target.StartRequests, 1);
    QCOMPARE(target.Trail, (TTrail{"on 0:60/100"}));
    QCOMPARE(target.LastPlay.Selector.Split, 3);

    target.Trail.clear();
    const uint64_t dropped = handler.Dropped();
    send({0x93, 64, 0});        // velocity 0: a note-off
    send({0x83, 64, 20});
    send({0xB2, 7, 90});
    send({0x90, 128, 100});     // key above 127
    send({0x90, 60, 200});      // velocity above 127
    send({0x80, 255, 0});
    send({0xB0, 7, 128});
    send({0x90, 60});           // too short
    send({0xE0, 0, 64});        // pitch wheel: not a live note
    send({0xC0, 5});
    QCOMPARE(target.Trail, (TTrail{"off 3:64", "off 3:64", "cc 2:7=90"}));
    QCOMPARE(handler.Dropped() - dropped, uint64_t(5));

    // A start that does not happen drops the message after the wait.
    TRecordingTarget dead;
    dead.StartWorks = false;
    TMidiInHandler waiting(dead, &autoStart, slot, 3, 1);
    const uint8_t on[] = {0x90, 60, 100};
    waiting.HandleMessage(on, 3);
    QCOMPARE(dead.StartRequests, 1);
    QVERIFY(dead.Trail.empty());
  }

  void MidiPortListAnswersWithoutASequencer()
  {
    // On machines without /dev/snd/seq the ALSA input throws; the list then comes from JACK (empty
    // without a server) and opening a port that is not there fails quietly.
    TScriptedInterface ui;
    TMidiApi api = maAlsa;
    const std::vector<std::string> names = TMidiInput::PortNames(&api);
    QVERIFY(api == maAlsa || api == maJack || api == maNone);
    TRecordingTarget target;
    TMidiInHandler handler(target, nullptr);
    TMidiInput input(handler);
    QVERIFY(!input.Open(-1));
    QVERIFY(!input.Open(static_cast<int>(names.size()) + 5));
    QVERIFY(!input.IsOpen());
    QVERIFY(ui.Shown.empty());
  }
};

QTEST_MAIN(KeyboardTest)
#include "KeyboardTest.moc"
