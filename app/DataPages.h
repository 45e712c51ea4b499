// The data area's pages besides "File Info": the preset page, the instrument page, the sample page
// and the song player's page. Each is a view of the session: it refreshes itself from the session
// after every change and hands what the user does to the session's commands.
#pragma once

#include "KeyRangeStrip.h"

#include <QWidget>

#include <functional>

class QComboBox;
class QLabel;
class QPushButton;
class QScrollBar;

namespace zelto {

class TEditorSession;
class TKeyboardForm;
class TLayersForm;
class TSplitsForm;
class TIgenEditForm;

class TDataPageWidget : public QWidget {
  Q_OBJECT
public:
  using QWidget::QWidget;
  // Shows the session as it is now. [UI]
  virtual void Refresh(TEditorSession& session) = 0;
};

// Where the keyboards write into the status bar's panels.
using TStatusSink = std::function<void(int panel, const QString& text)>;

class TPresetPage final : public TDataPageWidget {
  Q_OBJECT
public:
  TPresetPage(TEditorSession& session, TStatusSink status, QWidget* parent = nullptr);
  void Refresh(TEditorSession& session) override;

  TKeyboardForm* Keyboard = nullptr;
  QLabel* KeyInfo = nullptr;
  QScrollBar* sbSelPreset = nullptr;
  QLabel* laPreset = nullptr;
  QWidget* paChords = nullptr;  // holds the chord controls while this page shows
  QLabel* laPresetVolume = nullptr;
  QScrollBar* sbPresetVolume = nullptr;
  QLabel* ladB = nullptr;
  TLayersForm* paLayersGrid = nullptr;
  TKeyRangeStrip* pbPresetKeyRanges = nullptr;

private:
  int FVelocityCount = 0;  // the session's playing velocities the keyboard has taken
  // The preset-volume panel beside the keyboard: a bar of -96..96 dB, reset and apply.
  QWidget* CreateVolumePanel(TEditorSession& session, QWidget* parent);
};

class TInstrumentPage final : public TDataPageWidget {
  Q_OBJECT
public:
  TInstrumentPage(TEditorSession& session, TStatusSink status, QWidget* parent = nullptr);
  void Refresh(TEditorSession& session) override;

  TKeyboardForm* Keyboard = nullptr;
  QLabel* KeyInfo = nullptr;
  QWidget* paChords = nullptr;
  TSplitsForm* paSplitsGrid = nullptr;
  TKeyRangeStrip* pbSplitsKeyRanges = nullptr;
  TIgenEditForm* paIgenEdit = nullptr;
  QLabel* laNumPresets = nullptr;
  QComboBox* cbUsedBy = nullptr;
  QPushButton* btnGotoPreset = nullptr;

private:
  int FVelocityCount = 0;
};

class TWaveEdit;

// The sample page: the wave view of the current sample.
class TSamplePage final : public TDataPageWidget {
  Q_OBJECT
public:
  explicit TSamplePage(TEditorSession& session, QWidget* parent = nullptr);
  void Refresh(TEditorSession& session) override;

  TWaveEdit* Wave = nullptr;
};

class TfMidiTracksTab;

// The song player's page: the Play MIDI tab over the session's song tab.
class TPlayMidiPage final : public TDataPageWidget {
  Q_OBJECT
public:
  explicit TPlayMidiPage(TEditorSession& session, QWidget* parent = nullptr);
  void Refresh(TEditorSession& session) override;

  TfMidiTracksTab* Tab = nullptr;
};

}  // namespace zelto
