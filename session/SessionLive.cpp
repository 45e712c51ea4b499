// Live playing from the editor: what the keyboards and MIDI input play, the zone marks and strips,
// the preset-volume panel, the samples loaded for MIDI input and released again, and the MIDI
// input plumbing.
#include "SessionInternal.h"

#include "UserInterface.h"
#include "GenCatalogue.h"
#include "KeyboardTexts.h"
#include "MidiInput.h"
#include "SessionTexts.h"
#include "SettingKeys.h"
#include "Settings.h"
#include "SynthRender.h"
#include "zones/LayersView.h"
#include "zones/SplitsView.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <unordered_set>

namespace zelto {
namespace {

// Read by the MIDI thread without a lock; set by CreateLivePlay and cleared by EndLivePlay.
std::atomic<TReportQueue*> NotLoadedReports{nullptr};

// Runs on the MIDI thread: one report, no allocation.
void ReportNotLoaded(uint64_t sampleUid) noexcept
{
  // After EndLivePlay the pointer is null and the report is dropped.
  if (TReportQueue* q = NotLoadedReports.load())
    q->Post({rkSampleNotLoaded, sampleUid, 0});
}

// Every sample a selection plays: the splits of the instrument, or of every instrument the preset's
// layers (all, or the one selected) use.
std::vector<RSampleData> SamplesOf(const RZoneSelector& sel)
{
  // Index 0 of both the splits and the layers is skipped, so global zones add no samples; splits
  // without a sample add nothing.
  std::vector<RSampleData> samples;
  // onlySplit below 1 means every split; otherwise only that split number.
  auto addInstrument = [&](RInstData inst, int onlySplit) {
    if (!inst)
      return;
    for (int s = 1; s < inst->numSplits(); ++s)
      if (onlySplit < 1 || s == onlySplit)
        if (RSampleData sd = inst->SplitIGENs[static_cast<size_t>(s)].iSampleData)
          samples.push_back(sd);
  };
  // A preset selection ignores Inst and Split; Layer below 1 takes every layer, each with all of
  // its instrument's splits.
  if (sel.Preset) {
    for (int l = 1; l < sel.Preset->numLayers(); ++l)
      if (sel.Layer < 1 || l == sel.Layer)
        addInstrument(sel.Preset->Layers[static_cast<size_t>(l)].instData, 0);
  } else {
    addInstrument(sel.Inst, sel.Split);
  }
  // Sorted and made unique by pointer, so a sample used by several splits or layers appears once:
  // two layers on one instrument still give each of its samples once.
  std::sort(samples.begin(), samples.end());
  samples.erase(std::unique(samples.begin(), samples.end()), samples.end());
  return samples;
}

// Compares every field PublishLivePlay depends on, so an unchanged selection is not published or
// preloaded again.
bool SamePlay(const TLivePlay& a, const TLivePlay& b)
{
  return a.AsPreset == b.AsPreset && a.Selector.Preset == b.Selector.Preset && a.Selector.Inst == b.Selector.Inst &&
         a.Selector.Layer == b.Selector.Layer && a.Selector.Split == b.Selector.Split &&
         a.Selector.UseGlobal == b.Selector.UseGlobal;
}

}  // namespace

// --- playing --------------------------------------------------------------------------------

bool TEditorSession::PlayStop()
{
  // The song tab is stopped first when it exists; the live synthesizer is always stopped; true if
  // either one was playing.
  const bool song = FSongTab && FSongTab->PlayStop();
  return LiveSynth().Stop() || song;
}

bool TEditorSession::StartLive()
{
  TSf2Riff* doc = CurrentDoc();
  // False without a current bank or when the synthesizer does not start.
  return doc && LiveSynth().Start(doc);
}

void TEditorSession::ReleaseLiveNotes()
{
  // The notes are let go at once; their releases finish on their own. Samples they still read are
  // kept (see FreeSamples).
  if (LiveSynth().Running())
    LiveSynth().AllChnlNotesOff(-1);
}

TLivePlay TEditorSession::KeyboardPlay(bool presets) const
{
  // Each branch fixes the selector fields of its kind of page.
  TLivePlay play;
  if (presets) {
    const TTreeData* node = GetCurrSf2()->Focused;
    const TLayersOptions& options = FLayersView->Options();
    play.AsPreset = true;
    play.Selector.Preset = CurrentPresetData();
    // A layer is chosen only when a layer node is focused and "play all layers" is off; a negative
    // index becomes 0, the whole preset.
    play.Selector.Layer = node && node->iType == nLayer && !options.PlayAllLayers ? std::max(0, node->SLIndex) : 0;
    play.Selector.Split = 0;
    // The global zone plays for the whole preset or when PlayGlobal is on: layer 3 focused with
    // PlayGlobal off gives Layer 3 and UseGlobal false.
    play.Selector.UseGlobal = play.Selector.Layer == 0 || options.PlayGlobal;
  } else {
    const TSplitsOptions& options = FSplitsView->Options();
    play.Selector.Inst = CurrentInstrumentData();
    // A negative FXsplit becomes 0, meaning every split.
    play.Selector.Split = options.PlayAllSplits ? 0 : std::max(0, FXsplit);
    play.Selector.Layer = 0;
    play.Selector.UseGlobal = play.Selector.Split == 0 || options.PlayGlobal;
  }
  return play;
}

TLivePlay TEditorSession::MidiPlay() const
{
  switch (FPage) {
  case dpPreset: return KeyboardPlay(true);
  case dpInstrument: return KeyboardPlay(false);
  // On other pages a current preset wins over the instrument; the instrument is used only when no
  // preset is current.
  default: {
    TLivePlay play;
    play.Selector.Preset = CurrentPresetData();
    play.Selector.Inst = play.Selector.Preset ? nullptr : CurrentInstrumentData();
    play.AsPreset = play.Selector.Preset != nullptr;
    return play;
  }
  }
}

TKeyRegion TEditorSession::KeyRegion(bool presets) const
{
  // No bank in the current slot means no focused node is used, giving the default region.
  const TTreeData* node = GetCurrSf2()->Sf2File ? GetCurrSf2()->Focused : nullptr;
  TKeyRegion r;
  if (node && node->iType == nSplit && node->Inst && node->SLIndex > 0 && node->SLIndex < node->Inst->numSplits()) {
    // On the preset keyboard a focused split marks nothing.
    if (presets)
      return {};
    const RInstGenData& split = node->Inst->SplitIGENs[static_cast<size_t>(node->SLIndex)];
    // Defaults apply when the split lacks the generator: 0x7F00 splits into Lo 0 and Hi 127.
    uint16_t range = 0x7F00, rootKey = 0;
    split.GetIGEN(genKeyRange, range);
    // Low byte is the lowest key and high byte the highest: 0x3C24 gives 36 to 60.
    r.Lo = range & 0xFF;
    r.Hi = range >> 8;
    // An overriding root key outside 0 to 127 is ignored and the sample's original key used;
    // without a sample Root stays as it was.
    if (split.GetIGEN(genOverridingRootKey, rootKey) && rootKey < 128)
      r.Root = rootKey;
    else if (split.iSampleData)
      r.Root = split.iSampleData->OriginalKey;
  } else if (node && node->iType == nLayer && node->Prst && node->SLIndex > 0 &&
             node->SLIndex < node->Prst->numLayers()) {
    uint16_t range = 0x7F00;
    node->Prst->Layers[static_cast<size_t>(node->SLIndex)].GetPGEN(genKeyRange, range);
    r.Lo = range & 0xFF;
    r.Hi = range >> 8;
    // A layer has no root key, so -1.
    r.Root = -1;
  }
  return r;
}

std::vector<TKeyRange> TEditorSession::PresetRanges() const
{
  std::vector<TKeyRange> ranges;
  const TTreeData* node = GetCurrSf2()->Focused;
  // Only a focused preset node whose preset has an owning bank gives ranges.
  if (!node || node->iType != nPreset || !OwnerOfPreset(node->Prst))
    return ranges;
  for (int l = 1; l < node->Prst->numLayers(); ++l) {
    const RPresetLayersData& layer = node->Prst->Layers[static_cast<size_t>(l)];
    // Layers without an instrument get no entry, so entries need not match layer numbers.
    if (!layer.instData)
      continue;
    // Velocity defaults to 0 to 127 when the layer lacks the generator; keys come from the layer's
    // stored key range.
    uint16_t vel = 0x7F00;
    layer.GetPGEN(genVelRange, vel);
    ranges.push_back({layer.keyRan.lo, layer.keyRan.hi, vel & 0xFF, vel >> 8});
  }
  return ranges;
}

std::vector<TKeyRange> TEditorSession::SplitRanges() const
{
  std::vector<TKeyRange> ranges;
  const TTreeData* node = GetCurrSf2()->Focused;
  if (!node || node->iType != nInstrument || !OwnerOfInstrument(node->Inst))
    return ranges;
  // One entry per split from 1, including splits without a sample.
  for (int s = 1; s < node->Inst->numSplits(); ++s) {
    const RInstGenData& split = node->Inst->SplitIGENs[static_cast<size_t>(s)];
    uint16_t key = 0x7F00, vel = 0x7F00;
    split.GetIGEN(genKeyRange, key);
    split.GetIGEN(genVelRange, vel);
    ranges.push_back({key & 0xFF, key >> 8, vel & 0xFF, vel >> 8});
  }
  return ranges;
}

// --- the preset-volume panel ----------------------------------------------------------------

void TEditorSession::SetPresetVolume(int dB)
{
  Command("Preset volume", [&] {
    // Clamped to -96 to 96, which fits the int8_t field.
    dB = std::clamp(dB, -96, 96);
    // Without a current preset the value only reaches the status line.
    if (RPresetData p = CurrentPresetData())
      p->PresetVolume = static_cast<int8_t>(dB);
    char text[128];
    // The status names the direction: 0 is no change, below zero quieter, above zero louder.
    std::snprintf(text, sizeof text, kbtexts::VolumeStatus, dB,
                  dB == 0 ? kbtexts::NoChange : dB < 0 ? kbtexts::Quieter : kbtexts::Louder);
    SetStatus(0, text);
    Changed(ckSelection);
  });
}

void TEditorSession::ApplyPresetVolume()
{
  Command("Apply preset volume", [&] {
    PSoundFontData sfd = GetCurrSf2();
    RPresetData p = CurrentPresetData();
    if (!p || !sfd->Sf2File)
      return;
    // A volume of zero has nothing to apply, so no undo step is made.
    if (p->PresetVolume == 0) {
      UI().ShowMessage(mkInformation, kbtexts::EqualToZero);
      return;
    }
    // Like every other change of a bank, this one can be undone.
    if (!AddUndo(sfd, UndoEditPreset))
      return;
    if (!sfd->Sf2File->ApplyPresetVolumes(false, p->Bank, p->Preset)) {
      DeleteUndo();
      return;
    }
    // Marking the bank changed is what lets it be saved.
    sfd->Sf2File->FChanged = true;
    Sf2HasChanged(sfd);
    Changed(ckSelection);
  });
}

// --- samples for live notes -----------------------------------------------------------------

void TEditorSession::PreloadSamples(const TLivePlay& play)
{
  // Read outside the renderer's lock, swapped in under it: a MIDI note never waits for the disk.
  std::vector<std::pair<RSampleData, TWaveArr>> loaded;
  const std::vector<RSampleData> samples = SamplesOf(play.Selector);
  // The bank comes from the preset, else from the instrument; a selection with neither loads
  // nothing.
  TSf2Riff* doc = play.Selector.Preset ? play.Selector.Preset->Sf2 : play.Selector.Inst ? play.Selector.Inst->Sf2 : nullptr;
  if (!doc)
    return;
  for (RSampleData sd : samples) {
    // Skips samples already in memory, samples with no points and ROM samples.
    if (!sd->Wave.empty() || sd->NumSamples == 0 || sd->IsRomSample())
      continue;
    TWaveArr points(sd->NumSamples);
    if (doc->GetRSampleDataWav(sd, points.data()))
      loaded.emplace_back(sd, std::move(points));
  }
  // Inside the swap a sample loaded meanwhile keeps its points; the ones read here are then
  // dropped with loaded.
  if (!loaded.empty())
    LiveSampleChange(
        [&] {
          for (auto& [sd, points] : loaded)
            if (sd->Wave.empty())
              sd->Wave.swap(points);
        },
        false);
}

void TEditorSession::PublishLivePlay()
{
  const TLivePlay play = MidiPlay();
  // TStructuralScope clears FHasPublished, so after a structural command the same selection is
  // published again.
  if (FHasPublished && SamePlay(play, FPublished))
    return;
  // Samples are loaded before publishing, so the new selection finds them in memory.
  PreloadSamples(play);
  LivePlaySelection.Publish(play);
  FPublished = play;
  FHasPublished = true;
}

void TEditorSession::FreeSamples()
{
  TSf2Riff* doc = CurrentDoc();
  if (!doc)
    return;
  // Kept: the current sample, the splits' samples of the current instrument when it belongs to
  // this bank, and every sample MIDI input would play.
  std::unordered_set<const RSampleData0bj*> keep;
  keep.insert(CurrentSampleData());
  // A null entry from a missing sample matches nothing, since only present samples are compared.
  if (RInstData inst = CurrentInstrumentData(); inst && inst->Sf2 == doc)
    for (const RInstGenData& split : inst->SplitIGENs)
      keep.insert(split.iSampleData);
  for (RSampleData sd : SamplesOf(MidiPlay().Selector))
    keep.insert(sd);
  std::vector<RSampleData> drop;
  for (const auto& s : doc->AllSamples)
    if (s && !s->Wave.empty() && !s->wChanged && !keep.count(s.get()))
      drop.push_back(s.get());
  if (drop.empty())
    return;
  // Only while no note sounds: a releasing note may still read these points.
  LiveSampleChange(
      [&] {
        for (RSampleData sd : drop) {
          // Swapping with empty vectors releases their memory, not just their contents.
          TWaveArr().swap(sd->Wave);
          std::vector<uint8_t>().swap(sd->WaveX);
        }
      },
      true);
}

// --- MIDI input plumbing --------------------------------------------------------------------

void TEditorSession::CreateLivePlay()
{
  // Built in order of reference: the handler uses the target and the input uses the handler;
  // EndLivePlay resets them in reverse.
  FMidiTarget = std::make_unique<TSessionMidiTarget>(FReports);
  FMidiHandler = std::make_unique<TMidiInHandler>(*FMidiTarget, &LiveAutoStart);
  FMidiInput = std::make_unique<TMidiInput>(*FMidiHandler);
  SetMidiInput(FMidiInput.get());
  TLiveHooks hooks;
  hooks.Started = [] { OpenMidiInPort(); };
  // With AutoMidiPort on (its default) the port stays open after the synthesizer stops.
  hooks.Stopped = [] {
    if (!GetIniFile()->ReadBool(keys::Options, keys::AutoMidiPort, true))
      CloseMidiInPort();
  };
  hooks.ChordSteps = [this] { return ChordSteps(); };
  SetLiveHooks(std::move(hooks));
  // The queue is published before the hook is installed, so the first report finds it.
  NotLoadedReports.store(&FReports);
  SetLiveSampleNotLoadedHook(&ReportNotLoaded);
  // Messages shown from other threads wait here until the user-interface thread drains them.
  SetOffThreadMessageSink([this](TMessageKind kind, const std::string& text) {
    {
      // Other threads call this; the lock guards FMessages against the user-interface thread
      // draining it.
      std::lock_guard lock(FMessagesLock);
      FMessages.emplace_back(kind, text);
    }
    // Only a wake-up: the text waits in FMessages.
    FReports.Post({rkMessage, 0, 0});
  });
}

void TEditorSession::EndLivePlay()
{
  // Hooks and sinks are removed before the MIDI objects are destroyed, so no callback reaches them
  // afterwards.
  SetOffThreadMessageSink({});
  SetLiveSampleNotLoadedHook(nullptr);
  NotLoadedReports.store(nullptr);
  SetLiveHooks({});
  SetMidiInput(nullptr);
  FMidiInput.reset();
  FMidiHandler.reset();
  FMidiTarget.reset();
  // An empty selection is published last, so MIDI input plays nothing.
  LivePlaySelection.Publish({});
}

}  // namespace zelto
