// The on-screen keyboard: 128 keys drawn to the screen's scale, played by mouse, computer keys and
// the mouse wheel; it shows the keys that sound, the zone's key range and root key, the range of the
// computer keys and which zones a key and velocity reach.
#pragma once

#include "LiveSynth.h"
#include "MidiInput.h"

#include <QWidget>

#include <array>
#include <functional>
#include <mutex>
#include <vector>

class QAction;
class QMenu;
class QTimer;

namespace zelto {

class TSf2Riff;

// What the keyboard needs from the window that holds it.
struct TKeyboardHost {
  std::function<TLivePlay()> Play;                      // what a key plays now
  std::function<bool()> RefreshCurrent;                 // refreshes the current preset or instrument; false: none
  std::function<TSf2Riff*()> Bank;                      // the bank of the current tab
  std::function<void(int, const QString&)> Status;      // a status bar panel's text
  std::function<void(const QString&)> KeyInfo;          // the "which zones sound" line
  std::function<bool()> KeepNotesPlaying;               // "Keep notes playing"
  std::function<void(int)> SelectSplit;                 // the first split a key and velocity reach, when
                                                        // "Select split from keyboard" is checked
  std::function<void(int)> PresetVolumeStep;            // Ctrl + wheel on the preset keyboard
};

class TKeyboardForm final : public QWidget {
  Q_OBJECT
public:
  TKeyboardForm(bool playPresets, const char* name, QWidget* parent = nullptr);
  ~TKeyboardForm() override;

  void SetHost(TKeyboardHost host) { FHost = std::move(host); }

  // --- geometry, the same for every size of the control ---
  static bool isBlackKey(int key) { return (1 << (key % 12)) & ((1 << 1) | (1 << 3) | (1 << 6) | (1 << 8) | (1 << 10)); }
  static int GetWhiteKey(int w);
  static int GetNoteFromPCKey(int code);
  // The key under (x, y) in a control of size w x h.
  static int KeyAt(int x, int y, int w, int h);
  // The velocity the vertical position gives, 1..127 (a strip of 3 pixels or less included).
  static int VelocityAt(int y, int h, bool black);
  // The outline of a key in a control of size w x h (black keys first in the hit test).
  static QRect KeyRect(int key, int w, int h);

  // --- playing (all [UI]) ---
  void PlayKeyboardNote(int key, int velocity);
  void ShowNotesPlaying();
  void ReleaseUnheldNotes();
  // The zone region to show: key range and root key (root -1 none, -2 purple outline); (0, 0, 0) clears it.
  void DrawRegion(int keyLo, int keyHi, int rootKey);
  // Refreshes the "which zones sound" line for LiveNote and kVelocity.
  void ShowKeyInfo();
  // The line itself: "C3[#60][Vel=100] (Splits:1 + 2)".
  QString KeyInfoText() const;

  // --- state ---
  bool PlayPresets() const { return FPlayPresets; }
  int LiveOctave = 12;
  uint8_t LiveNote = 255;
  int kVelocity = 100;
  bool KeyPressed = false;
  int RegionLo() const { return aKeylo; }
  int RegionHi() const { return aKeyHi; }
  int RegionRoot() const { return aRootkey; }
  bool VerticalVelocity() const;
  void SetVerticalVelocity(bool on);
  QMenu* Menu() const { return KeysMenu; }
  QTimer* ReleaseTimer() const { return Timer1; }
  // One flag per key: held by the mouse or a computer key (shared by every keyboard).
  static std::array<bool, 128>& KeyHeld();

  static constexpr const char* PcKeyLetters = "AWSEDFTGYHUJKOLP";

protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

private:
  void MouseAt(QPointF pos, bool buttonDown);
  void OctaveClick(int tag);
  void Timer1Timer();
  TLivePlay CurrentPlay() const;
  // The zones (1..) that LiveNote and kVelocity reach in what plays.
  std::vector<int> MatchingZones(const TLivePlay& play) const;
  void SelectFirstSplit();
  double Scale() const;

  const bool FPlayPresets;
  TKeyboardHost FHost;
  int aKeylo = 0, aKeyHi = 0, aRootkey = 0;
  std::array<bool, 128> FShown{};  // keys the synthesizer reported sounding
  QMenu* KeysMenu = nullptr;
  QAction* VerticalVelocityItem = nullptr;
  QAction* MousewheelVelocityItem = nullptr;
  QAction* Showhint1 = nullptr;
  QTimer* Timer1 = nullptr;
  std::mutex Critical;
};

}  // namespace zelto
