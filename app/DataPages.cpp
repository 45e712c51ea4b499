// The preset, instrument, sample and song pages as views of the session.
#include "DataPages.h"

#include "EditorSession.h"
#include "GenCatalogue.h"
#include "InfoText.h"
#include "KeyboardForm.h"
#include "KeyboardTexts.h"
#include "LayersTab.h"
#include "MidiTracksTab.h"
#include "SessionTexts.h"
#include "SongTab.h"
#include "SplitsTab.h"
#include "SplitsView.h"
#include "WaveEdit.h"
#include "ZoneEditorPanel.h"
#include "Translation.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace zelto {
namespace {

QWidget* ChordHolder(const char* name, QWidget* parent)
{
  auto* holder = new QWidget(parent);
  holder->setObjectName(name);
  auto* layout = new QHBoxLayout(holder);
  layout->setContentsMargins(0, 0, 0, 0);
  return holder;
}

// A keyboard bound to the session: it plays what the session says the page plays.
TKeyboardForm* MakeKeyboard(TEditorSession& session, bool presets, QLabel* info, TStatusSink status, QWidget* parent,
                            std::function<void(int)> volumeStep)
{
  auto* keyboard = new TKeyboardForm(presets, presets ? "PresetKeyboard" : "InstrumentKeyboard", parent);
  TKeyboardHost host;
  host.Play = [&session, presets] { return session.KeyboardPlay(presets); };
  host.RefreshCurrent = [&session, presets] {
    return presets ? session.CurrentPresetData() != nullptr : session.CurrentInstrumentData() != nullptr;
  };
  host.Bank = [&session] { return session.CurrentDoc(); };
  host.Status = std::move(status);
  host.KeyInfo = [info](const QString& text) { info->setText(text); };
  host.KeepNotesPlaying = [&session] { return session.SplitsView().Options().KeepPlaying; };
  if (!presets)
    host.SelectSplit = [&session, keyboard](int split) {
      // After the key's own handling: selecting runs a command that repaints the keyboard.
      if (session.SplitsView().Options().KeyboardSelect)
        QMetaObject::invokeMethod(
            keyboard, [&session, split] { session.SplitsView().SelectCell(0, split + 2); }, Qt::QueuedConnection);
    };
  host.PresetVolumeStep = std::move(volumeStep);
  keyboard->SetHost(std::move(host));
  return keyboard;
}

// A velocity the session gave (a range typed into a grid, a zone selected) becomes the keyboard's.
void TakeVelocity(TKeyboardForm* keyboard, const TSessionView& view, int& seen)
{
  if (view.PlayingVelocityCount == seen)
    return;
  seen = view.PlayingVelocityCount;
  if (view.PlayingVelocity > 0)
    keyboard->kVelocity = view.PlayingVelocity;
}

void ShowRegion(TKeyboardForm* keyboard, const TKeyRegion& r)
{
  keyboard->DrawRegion(r.Lo, r.Hi, r.Root);
  keyboard->ShowKeyInfo();
  keyboard->update();  // the octave labels follow "Middle C"
}

}  // namespace

// --- "Preset" -------------------------------------------------------------------------------

TPresetPage::TPresetPage(TEditorSession& session, TStatusSink status, QWidget* parent) : TDataPageWidget(parent)
{
  setObjectName("tabLayers");
  auto* layout = new QVBoxLayout(this);

  auto* keys = new QWidget(this);
  keys->setObjectName("paPresetKeyboard");
  auto* keysColumn = new QVBoxLayout(keys);
  keysColumn->setContentsMargins(0, 0, 0, 0);
  keysColumn->setSpacing(2);
  auto* keysRow = new QHBoxLayout;
  KeyInfo = new QLabel(keys);
  KeyInfo->setObjectName("stKeyInfoLayers");
  Keyboard = MakeKeyboard(session, true, KeyInfo, status, keys, [this, &session](int step) {
    session.SetPresetVolume(sbPresetVolume->value() + step);
  });
  keysRow->addWidget(Keyboard, 1);

  QWidget* volume = CreateVolumePanel(session, keys);
  keysRow->addWidget(volume);
  keysColumn->addLayout(keysRow);
  keysColumn->addWidget(KeyInfo);
  layout->addWidget(keys);

  // The preset selector row.
  auto* selector = new QHBoxLayout;
  selector->addWidget(new QLabel(texts::SelectPreset, this));
  sbSelPreset = new QScrollBar(Qt::Horizontal, this);
  sbSelPreset->setObjectName("sbSelPreset");
  sbSelPreset->setPageStep(10);
  sbSelPreset->setMinimumWidth(160);
  sbSelPreset->setFocusPolicy(Qt::StrongFocus);
  connect(sbSelPreset, &QScrollBar::valueChanged, this, [this, &session](int position) {
    if (sbSelPreset->hasFocus())  // the user moves it; the selection moving it runs nothing
      session.PresetScroll(position);
  });
  selector->addWidget(sbSelPreset);
  laPreset = new QLabel("-", this);
  laPreset->setObjectName("laPreset");
  selector->addWidget(laPreset, 1);
  paChords = ChordHolder("paChordsP", this);
  selector->addWidget(paChords);
  laPresetVolume = new QLabel(this);
  laPresetVolume->setObjectName("laPresetVolume");
  selector->addWidget(laPresetVolume);
  layout->addLayout(selector);

  paLayersGrid = new TLayersForm(session, status, this);
  paLayersGrid->setObjectName("paLayersGrid");
  layout->addWidget(paLayersGrid, 1);
  pbPresetKeyRanges = new TKeyRangeStrip("pbPresetKeyRanges", [&session] { return session.PresetRanges(); }, this);
  layout->addWidget(pbPresetKeyRanges, 1);
}

QWidget* TPresetPage::CreateVolumePanel(TEditorSession& session, QWidget* parent)
{
  auto* volume = new QWidget(parent);
  volume->setObjectName("fPresetVolume");
  auto* volumeRow = new QHBoxLayout(volume);
  volumeRow->setContentsMargins(4, 0, 0, 0);
  volumeRow->addWidget(new QLabel(kbtexts::VolumeOffset, volume));
  auto* volumeColumn = new QVBoxLayout;
  sbPresetVolume = new QScrollBar(Qt::Horizontal, volume);
  sbPresetVolume->setObjectName("sbPresetVolume");
  sbPresetVolume->setRange(-96, 96);
  sbPresetVolume->setPageStep(10);
  sbPresetVolume->setMinimumWidth(100);
  sbPresetVolume->setToolTip(kbtexts::VolumeHint);
  connect(sbPresetVolume, &QScrollBar::actionTriggered, this, [this, &session] {
    // after the action the bar holds the new position
    QMetaObject::invokeMethod(this, [this, &session] { session.SetPresetVolume(sbPresetVolume->value()); },
                              Qt::QueuedConnection);
  });
  volumeColumn->addWidget(sbPresetVolume);
  auto* volumeButtons = new QHBoxLayout;
  ladB = new QLabel(QString::asprintf(kbtexts::VolumeDb, 0), volume);
  ladB->setObjectName("ladB");
  MarkAsData(ladB);
  volumeButtons->addWidget(ladB);
  auto* reset = new QToolButton(volume);
  reset->setObjectName("btnResetsbPresetVol");
  reset->setText("0");
  reset->setToolTip(kbtexts::ResetHint);
  connect(reset, &QToolButton::clicked, this, [&session] { session.SetPresetVolume(0); });
  volumeButtons->addWidget(reset);
  auto* apply = new QToolButton(volume);
  apply->setObjectName("btnApplybPresetVol");
  apply->setText("\u2713");
  apply->setToolTip(kbtexts::ApplyHint);
  connect(apply, &QToolButton::clicked, this, [&session] { session.ApplyPresetVolume(); });
  volumeButtons->addWidget(apply);
  volumeColumn->addLayout(volumeButtons);
  volumeRow->addLayout(volumeColumn);
  return volume;
}

void TPresetPage::Refresh(TEditorSession& s)
{
  const TSessionView& view = s.View();
  {
    const QSignalBlocker block(sbSelPreset);
    sbSelPreset->setMaximum(std::max(0, view.PresetScrollMax));
    if (view.PresetScrollPos >= 0)
      sbSelPreset->setValue(view.PresetScrollPos);
  }
  const RPresetData preset = s.CurrentPresetData();
  laPreset->setText(FromInfo(view.PresetLabel));
  const int volume = preset ? preset->PresetVolume : 0;
  laPresetVolume->setText(preset ? QString::asprintf(texts::PresetVolume, volume) : QString());
  {
    const QSignalBlocker block(sbPresetVolume);
    sbPresetVolume->setValue(volume);
  }
  ladB->setText(QString::asprintf(kbtexts::VolumeDb, volume));
  // The grid shows for a layer, or always when the settings say so; the strip otherwise.
  const TTreeData* node = s.FocusedNode();
  const bool grid = s.Prefs().AlwaysShowDataTable || (node && node->iType == nLayer);
  paLayersGrid->setVisible(grid);
  pbPresetKeyRanges->setVisible(!grid);
  paLayersGrid->Refresh();
  pbPresetKeyRanges->update();
  TakeVelocity(Keyboard, view, FVelocityCount);
  ShowRegion(Keyboard, s.KeyRegion(true));
}

// --- "Instrument" ---------------------------------------------------------------------------

TInstrumentPage::TInstrumentPage(TEditorSession& session, TStatusSink status, QWidget* parent)
    : TDataPageWidget(parent)
{
  setObjectName("tabSplits");
  auto* layout = new QVBoxLayout(this);
  auto* keys = new QWidget(this);
  keys->setObjectName("paInstrumentKeyboard");
  auto* keysColumn = new QVBoxLayout(keys);
  keysColumn->setContentsMargins(0, 0, 0, 0);
  keysColumn->setSpacing(2);
  KeyInfo = new QLabel(keys);
  KeyInfo->setObjectName("stKeyInfoSplits");
  Keyboard = MakeKeyboard(session, false, KeyInfo, status, keys, {});
  keysColumn->addWidget(Keyboard);
  keysColumn->addWidget(KeyInfo);
  layout->addWidget(keys);
  paChords = ChordHolder("paChordsI", this);
  paChords->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
  layout->addWidget(paChords);
  paSplitsGrid = new TSplitsForm(session, status, this);
  paSplitsGrid->setObjectName("paSplitsGrid");
  layout->addWidget(paSplitsGrid, 1);
  pbSplitsKeyRanges = new TKeyRangeStrip("pbSplitsKeyRanges", [&session] { return session.SplitRanges(); }, this);
  layout->addWidget(pbSplitsKeyRanges, 1);
  paIgenEdit = new TIgenEditForm(session, this);
  paIgenEdit->setObjectName("paIgenEdit");
  layout->addWidget(paIgenEdit);

  auto* usedBy = new QHBoxLayout;
  usedBy->addWidget(new QLabel(texts::UsedBy, this));
  laNumPresets = new QLabel(texts::NotUsed, this);
  laNumPresets->setObjectName("laNumPresets");
  usedBy->addWidget(laNumPresets);
  cbUsedBy = new QComboBox(this);
  cbUsedBy->setObjectName("cbUsedBy");
  cbUsedBy->setMinimumWidth(240);
  connect(cbUsedBy, &QComboBox::activated, this, [&session](int index) { session.UsedByGoto(index); });
  usedBy->addWidget(cbUsedBy, 1);
  btnGotoPreset = new QPushButton(texts::PagePreset, this);
  btnGotoPreset->setObjectName("btnGotoPreset");
  connect(btnGotoPreset, &QPushButton::clicked, this, [this, &session] { session.UsedByGoto(cbUsedBy->currentIndex()); });
  usedBy->addWidget(btnGotoPreset);
  layout->addLayout(usedBy);
}

void TInstrumentPage::Refresh(TEditorSession& s)
{
  const TSessionView& view = s.View();
  const TTreeData* node = s.FocusedNode();
  const bool grid = s.Prefs().AlwaysShowDataTable || (node && node->iType == nSplit);
  paSplitsGrid->setVisible(grid);
  paIgenEdit->setVisible(grid);
  pbSplitsKeyRanges->setVisible(!grid);
  paSplitsGrid->Refresh();
  paIgenEdit->Refresh();
  pbSplitsKeyRanges->update();
  {
    const QSignalBlocker block(cbUsedBy);
    cbUsedBy->clear();
    for (const TUsedByEntry& e : view.UsedBy)
      cbUsedBy->addItem(FromInfo(e.Label));
    cbUsedBy->setCurrentIndex(view.UsedBySelected);
  }
  laNumPresets->setText(QString::fromStdString(view.UsedByCount));
  cbUsedBy->setEnabled(!view.UsedBy.empty());
  btnGotoPreset->setEnabled(!view.UsedBy.empty());
  TakeVelocity(Keyboard, view, FVelocityCount);
  ShowRegion(Keyboard, s.KeyRegion(false));
}

// --- "Sample" and "Play MIDI" ---------------------------------------------------------------

TSamplePage::TSamplePage(TEditorSession& session, QWidget* parent) : TDataPageWidget(parent)
{
  setObjectName("tabSample");
  Wave = new TWaveEdit(session, this);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(Wave);
}

void TSamplePage::Refresh(TEditorSession& s)
{
  // A sample's frames are read when the page shows it, not for every selection elsewhere.
  if (s.Page() == dpSample)
    Wave->Refresh();
}

TPlayMidiPage::TPlayMidiPage(TEditorSession& session, QWidget* parent) : TDataPageWidget(parent)
{
  setObjectName("tabPlayMIDI");
  Tab = new TfMidiTracksTab(session.SongTab(), this);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(Tab);
}

void TPlayMidiPage::Refresh(TEditorSession&)
{
  // The banks' names and changed marks follow the window's commands.
  Tab->Refresh();
}

}  // namespace zelto
