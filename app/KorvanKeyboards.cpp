// The main window's keyboards: their panels on the preset and instrument pages, what live notes
// play from the page and selection shown, the preset-volume panel and the MIDI input port.
#include "Korvan.h"

#include "SessionTexts.h"
#include "Chords.h"
#include "GenCatalogue.h"
#include "KeyboardForm.h"
#include "KeyboardTexts.h"
#include "LiveSynth.h"
#include "Settings.h"
#include "SettingKeys.h"
#include "SynthRender.h"
#include "Trace.h"
#include "UserInterface.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace zelto {

// Builds one keyboard panel: the keyboard stretched across a row with a key-info label under it,
// and, for presets only, the preset-volume panel to the right. The keyboard and label are stored
// in kbPreset and stKeyInfoP or in kbInstrument and stKeyInfoI, so each flag value should be built
// once, or the earlier panel loses its fields.
QWidget* TKorvanForm::CreateKeyboardPanel(bool presets, QWidget* parent)
{
  auto* panel = new QWidget(parent);
  panel->setObjectName(presets ? "paPresetKeyboard" : "paInstrumentKeyboard");
  auto* column = new QVBoxLayout(panel);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(2);
  auto* row = new QHBoxLayout;
  row->setContentsMargins(0, 0, 0, 0);
  auto* keyboard = new TKeyboardForm(presets, presets ? "PresetKeyboard" : "InstrumentKeyboard", panel);
  row->addWidget(keyboard, 1);
  auto* info = new QLabel(panel);
  info->setObjectName(presets ? "stKeyInfoLayers" : "stKeyInfoSplits");
  if (presets) {
    kbPreset = keyboard;
    stKeyInfoP = info;
    row->addWidget(CreatePresetVolumePanel(panel));
  } else {
    kbInstrument = keyboard;
    stKeyInfoI = info;
  }
  column->addLayout(row);
  column->addWidget(info);

  // The host is the keyboard's way back into the form. Each lambda captures the presets flag, so
  // each keyboard asks about its own page's selection.
  TKeyboardHost host;
  host.Play = [this, presets] { return KeyboardPlay(presets); };
  // Stale references are dropped first, then the preset or instrument is checked again. The return
  // value tells the keyboard whether there is anything to play.
  host.RefreshCurrent = [this, presets] {
    CheckCurrentReferences();
    if (presets)
      CheckPresetData(CurrentPreset);
    else
      GetSelInstData();
    return presets ? CurrentPreset != nullptr : CurrentInstrument != nullptr;
  };
  // Null when no slot is current or the slot has no file loaded; otherwise a raw pointer into the
  // slot's file, valid only while the slot keeps it.
  host.Bank = [this]() -> TSf2Riff* {
    PSoundFontData sfd = GetCurrSf2();
    return sfd && sfd->Sf2File ? sfd->Sf2File.get() : nullptr;
  };
  host.Status = [this](int p, const QString& text) { SetStatus(p, text); };
  // The label pointer is captured by value, so each keyboard writes only its own key-info line.
  host.KeyInfo = [info](const QString& text) { info->setText(text); };
  host.KeepNotesPlaying = [] { return false; };  // the splits view's "Keep notes playing" is not there yet
  if (presets)
    host.PresetVolumeStep = [this](int step) {
      sbPresetVolume->setValue(std::clamp(sbPresetVolume->value() + step, -96, 96));
      sbPresetVolumeScroll(sbPresetVolume->value());
    };
  keyboard->SetHost(std::move(host));
  return panel;
}

// Caption, a horizontal bar from -96 to 96, a dB label, and reset and apply buttons.
// sbPresetVolume and ladB are created here and used by the volume methods and by UpdateKeyboards,
// so this must run before them.
QWidget* TKorvanForm::CreatePresetVolumePanel(QWidget* parent)
{
  auto* panel = new QWidget(parent);
  panel->setObjectName("fPresetVolume");
  auto* grid = new QHBoxLayout(panel);
  grid->setContentsMargins(4, 0, 0, 0);
  auto* caption = new QLabel(kbtexts::VolumeOffset, panel);
  grid->addWidget(caption);
  auto* column = new QVBoxLayout;
  sbPresetVolume = new QScrollBar(Qt::Horizontal, panel);
  sbPresetVolume->setObjectName("sbPresetVolume");
  sbPresetVolume->setRange(-96, 96);
  sbPresetVolume->setPageStep(10);
  sbPresetVolume->setMinimumWidth(100);
  sbPresetVolume->setToolTip(kbtexts::VolumeHint);
  // Only user actions on the bar reach the handler. The setValue calls made elsewhere under a
  // signal blocker never re-enter it, and the queued call runs after the bar has taken the new
  // value.
  connect(sbPresetVolume, &QScrollBar::actionTriggered, this, [this] {
    // after the action the bar holds the new position
    QMetaObject::invokeMethod(this, [this] { sbPresetVolumeScroll(sbPresetVolume->value()); }, Qt::QueuedConnection);
  });
  column->addWidget(sbPresetVolume);
  auto* buttons = new QHBoxLayout;
  ladB = new QLabel(QString::asprintf(kbtexts::VolumeDb, 0), panel);
  ladB->setObjectName("ladB");
  buttons->addWidget(ladB);
  auto* reset = new QToolButton(panel);
  reset->setObjectName("btnResetsbPresetVol");
  reset->setText("0");
  reset->setToolTip(kbtexts::ResetHint);
  // Reset goes through the scroll handler, so the bar, the dB label and the current preset's
  // stored offset all return to 0 together.
  connect(reset, &QToolButton::clicked, this, [this] { sbPresetVolumeScroll(0); });
  buttons->addWidget(reset);
  auto* apply = new QToolButton(panel);
  apply->setObjectName("btnApplybPresetVol");
  apply->setText("\u2713");
  apply->setToolTip(kbtexts::ApplyHint);
  connect(apply, &QToolButton::clicked, this, &TKorvanForm::btnApplybPresetVolClick);
  buttons->addWidget(apply);
  column->addLayout(buttons);
  grid->addLayout(column);
  return panel;
}

// Out-of-range input is clamped first, so 120 becomes 96. The dB label always follows the
// position. The bar, the preset's PresetVolume and the preset page label change only while a
// current preset exists, and the blocker keeps setValue from firing the bar's signals.
void TKorvanForm::sbPresetVolumeScroll(int position)
{
  position = std::clamp(position, -96, 96);
  ladB->setText(QString::asprintf(kbtexts::VolumeDb, position));
  CheckCurrentReferences();
  if (CurrentPreset) {
    const QSignalBlocker block(sbPresetVolume);
    sbPresetVolume->setValue(position);
    CurrentPreset->PresetVolume = static_cast<int8_t>(position);
    laPresetVolume->setText(QString::asprintf(texts::PresetVolume, position));
  }
  // The status line is built from the bar's value, not from the position passed in.
  PresetVolumeStatus();
}

// The wording is chosen by the sign of the bar's value: -12 gives Quieter, 0 NoChange, 5 Louder.
void TKorvanForm::PresetVolumeStatus()
{
  const int p = sbPresetVolume->value();
  SetStatus(0, QString::asprintf(kbtexts::VolumeStatus, p,
                                 p == 0 ? kbtexts::NoChange : p < 0 ? kbtexts::Quieter : kbtexts::Louder));
}

// Does nothing without a current preset and a loaded file. A zero offset only brings up an
// information message. Otherwise the bank applies the offset to that bank and preset number. When
// it reports success, the bar and both labels go back to 0 and the bank is marked as changed
// before the change notice goes out. The layers text is refreshed on the preset page whether or
// not anything was applied, and an exception is only logged.
void TKorvanForm::btnApplybPresetVolClick()
{
  try {
    CheckCurrentReferences();
    PSoundFontData sfd = GetCurrSf2();
    if (!CurrentPreset || !sfd || !sfd->Sf2File)
      return;
    if (CurrentPreset->PresetVolume == 0) {
      UI().ShowMessage(mkInformation, kbtexts::EqualToZero);
    } else if (sfd->Sf2File->ApplyPresetVolumes(false, CurrentPreset->Bank, CurrentPreset->Preset)) {
      const QSignalBlocker block(sbPresetVolume);
      sbPresetVolume->setValue(0);
      ladB->setText(QString::asprintf(kbtexts::VolumeDb, 0));
      laPresetVolume->setText(QString::asprintf(texts::PresetVolume, 0));
      sfd->Sf2File->FChanged = true;
      Sf2HasChanged(sfd);
    }
    if (CurrentPage() == dpPreset)
      LayersUpdate(-1);
  } catch (const std::exception& e) {
    Info("Preset volume: %s", e.what());
  }
}

// --- what live notes play -------------------------------------------------------------------

int TKorvanForm::SelectedLayer()
{
  // The focused node's SLIndex, but only for a layer node, with negatives clamped to 0. Any other
  // node gives 0, the index that KeyboardPlay treats as the global entry.
  PSoundFontData sfd = GetCurrSf2();
  TTreeData* node = sfd ? FocusedNode(sfd) : nullptr;
  return node && node->iType == nLayer ? std::max(0, node->SLIndex) : 0;
}

// The PlayGlobal option, which defaults to true, decides whether the global entry joins a chosen
// layer or split. Layer 0 or split 0 always uses it. With layer 3 and the option off, UseGlobal is
// false and only layer 3 sounds.
TLivePlay TKorvanForm::KeyboardPlay(bool presets)
{
  TLivePlay play;
  CheckCurrentReferences();
  const bool playGlobal = GetIniFile()->ReadBool(keys::Options, keys::PlayGlobal, true);
  if (presets) {
    play.AsPreset = true;
    play.Selector.Preset = CurrentPreset;
    play.Selector.Layer = SelectedLayer();
    play.Selector.Split = 0;
    play.Selector.UseGlobal = play.Selector.Layer == 0 || playGlobal;
  } else {
    play.Selector.Inst = CurrentInstrument;
    // A negative Xsplit is clamped to 0, which makes the instrument page play its global split.
    play.Selector.Split = std::max(0, Xsplit);
    play.Selector.Layer = 0;
    play.Selector.UseGlobal = play.Selector.Split == 0 || playGlobal;
  }
  return play;
}

// On the preset and instrument pages MIDI input plays exactly what the on-screen keyboard would.
// On other pages the current preset wins, and the instrument is used only when there is no preset.
// Layer and split keep TLivePlay's defaults there.
TLivePlay TKorvanForm::MidiPlay()
{
  switch (CurrentPage()) {
  case dpPreset: {
    TLivePlay play = KeyboardPlay(true);
    return play;
  }
  case dpInstrument: return KeyboardPlay(false);
  default: {
    TLivePlay play;
    CheckCurrentReferences();
    play.Selector.Preset = CurrentPreset;
    play.Selector.Inst = CurrentPreset ? nullptr : CurrentInstrument;
    play.AsPreset = CurrentPreset != nullptr;
    return play;
  }
  }
}

// Returns early until both keyboards exist. Otherwise it first publishes the MIDI selection, then
// marks a key region. The key-range generator packs the low key in the low byte and the high key
// in the high byte: 0x3C24 gives lo 36 and hi 60, and the 0x7F00 default spans 0..127.
void TKorvanForm::UpdateKeyboards()
{
  if (!kbPreset || !kbInstrument)
    return;
  LivePlaySelection.Publish(MidiPlay());
  int lo = 0, hi = 0, root = 0;
  PSoundFontData sfd = GetCurrSf2();
  TTreeData* node = sfd && sfd->Sf2File ? FocusedNode(sfd) : nullptr;
  // Index 0 is the global entry, so only real splits inside the instrument's list mark a region.
  if (node && node->iType == nSplit && node->Inst && node->SLIndex > 0 && node->SLIndex < node->Inst->numSplits()) {
    const RInstGenData& split = node->Inst->SplitIGENs[static_cast<size_t>(node->SLIndex)];
    uint16_t range = 0x7F00, rootKey = 0;
    split.GetIGEN(genKeyRange, range);
    lo = range & 0xFF;
    hi = range >> 8;
    // An overriding root key counts only when it is below 128; otherwise the split's sample
    // supplies its original key.
    if (split.GetIGEN(genOverridingRootKey, rootKey) && rootKey < 128)
      root = rootKey;
    else if (split.iSampleData)
      root = split.iSampleData->OriginalKey;
  } else if (node && node->iType == nLayer && node->Prst && node->SLIndex > 0 &&
             node->SLIndex < node->Prst->numLayers()) {
    uint16_t range = 0x7F00;
    node->Prst->Layers[static_cast<size_t>(node->SLIndex)].GetPGEN(genKeyRange, range);
    lo = range & 0xFF;
    hi = range >> 8;
    // A layer has no root key of its own, so -1 is passed.
    root = -1;
  }
  // The instrument keyboard shows a region for either a split or a layer. The preset keyboard
  // shows one only for a layer, and otherwise draws 0, 0, 0.
  kbInstrument->DrawRegion(lo, hi, root);
  kbPreset->DrawRegion(node && node->iType == nLayer ? lo : 0, node && node->iType == nLayer ? hi : 0,
                       node && node->iType == nLayer ? root : 0);
  // Moves the bar and dB label to the preset's stored offset without firing the scroll handler.
  if (CurrentPreset) {
    const QSignalBlocker block(sbPresetVolume);
    sbPresetVolume->setValue(CurrentPreset->PresetVolume);
    ladB->setText(QString::asprintf(kbtexts::VolumeDb, CurrentPreset->PresetVolume));
  }
  kbPreset->ShowKeyInfo();
  kbInstrument->ShowKeyInfo();
}

// Returns false when the current slot has no loaded file; otherwise it returns whatever the live
// synth's Start reports.
bool TKorvanForm::StartLive()
{
  PSoundFontData sfd = GetCurrSf2();
  if (!sfd || !sfd->Sf2File)
    return false;
  return LiveSynth().Start(sfd->Sf2File.get());
}

// --- MIDI input -----------------------------------------------------------------------------

void TKorvanForm::CreateLivePlay()
{
  // The target, the handler and the input each hold a reference to the one made before, so they
  // are built in this order and EndLivePlay destroys them in reverse. The target's callback starts
  // the synth on demand, but only while LiveAutoStart is set.
  FMidiTarget = std::make_unique<TRenderMidiTarget>(this, [this] {
    if (LiveAutoStart && !LiveSynth().Running())
      StartLive();
  });
  // The handler gets the address of LiveAutoStart, so it always sees the flag's current value as
  // LiveMode changes it.
  FMidiHandler = std::make_unique<TMidiInHandler>(*FMidiTarget, &LiveAutoStart);
  FMidiInput = std::make_unique<TMidiInput>(*FMidiHandler);
  SetMidiInput(FMidiInput.get());
  TLiveHooks hooks;
  hooks.Started = [] { OpenMidiInPort(); };
  // When the synth stops, the MIDI port is closed only if the AutoMidiPort option, which defaults
  // to true, is off.
  hooks.Stopped = [] {
    if (!GetIniFile()->ReadBool(keys::Options, keys::AutoMidiPort, true))
      CloseMidiInPort();
  };
  // With "play chord" checked and a valid chord chosen, returns every step from 1 to 24 whose flag
  // is set in the chord's Notes. A chord with Notes[4] and Notes[7] set gives {4, 7}.
  hooks.ChordSteps = [this] {
    std::vector<int> steps;
    const int chord = cbChords->currentIndex();
    if (cbPlayChord->isChecked() && chord >= 0 && chord < static_cast<int>(Chords.size()))
      for (int step = 1; step < 25; ++step)  // the played key itself is the root note
        if (Chords[static_cast<size_t>(chord)].Notes[static_cast<size_t>(step)])
          steps.push_back(step);
    return steps;
  };
  SetLiveHooks(std::move(hooks));
  // Each time the application becomes active again, the MIDI port is reopened when AutoMidiPort is
  // on.
  connect(static_cast<QGuiApplication*>(QCoreApplication::instance()), &QGuiApplication::applicationStateChanged, this, [](Qt::ApplicationState state) {
    if (state == Qt::ApplicationActive && GetIniFile()->ReadBool(keys::Options, keys::AutoMidiPort, true))
      OpenMidiInPort();
  });
}

// The hooks and the registered input are cleared before the objects are destroyed. The input goes
// first because it refers to the handler, which refers to the target.
void TKorvanForm::EndLivePlay()
{
  SetLiveHooks({});
  SetMidiInput(nullptr);
  FMidiInput.reset();
  FMidiHandler.reset();
  FMidiTarget.reset();
}

}  // namespace zelto
