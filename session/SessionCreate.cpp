// Adding structure to the current bank: new presets and their layers, new instruments and their
// splits (from this bank or another tab's), a layer's instrument, renaming, the entries of the split
// arrangement, and samples from audio files.
#include "SessionInternal.h"

#include "EditOps.h"
#include "GenCatalogue.h"
#include "SessionTexts.h"
#include "SessionUI.h"
#include "WavImport.h"

#include <algorithm>
#include <cstdio>
#include <optional>

namespace zelto {
namespace {

constexpr int MaxGenerators = 65520;  // the commands keep this much room below the file's limit

// A name typed into a dialog without the control characters and blanks around it.
std::string Trimmed(const std::string& text)
{
  // Bytes below 33 (the control characters and the space) are stripped from both ends only, so "
  // Grand Piano\t" becomes "Grand Piano" and a name made only of blanks becomes an empty string;
  // the inner spaces stay.
  size_t begin = 0, end = text.size();
  while (begin < end && static_cast<unsigned char>(text[begin]) < 33)
    ++begin;
  while (end > begin && static_cast<unsigned char>(text[end - 1]) < 33)
    --end;
  return text.substr(begin, end - begin);
}

// Collects raw pointers to the list's non-null records and orders them by CompareLabels on the
// label that name returns; stable_sort keeps records that compare equal in their list order.
template <typename TRecord>
std::vector<TRecord*> SortedByName(const std::vector<std::unique_ptr<TRecord>>& list, auto name)
{
  std::vector<TRecord*> sorted;
  for (const auto& r : list)
    if (r)
      sorted.push_back(r.get());
  std::stable_sort(sorted.begin(), sorted.end(),
                   [&](TRecord* a, TRecord* b) { return CompareLabels(name(a), name(b)) < 0; });
  return sorted;
}

// The order every dialog here lists instruments in, and the order its indexes refer back to.
std::vector<RInstData> InstrumentsByName(const TSf2Riff& doc)
{
  return SortedByName(doc.AllInsts, [](RInstData i) { return i->IName.str(); });
}

}  // namespace

// Sums the generators of every preset (presets true) or of every instrument, and allows the
// command only while that total is at most MaxGenerators; otherwise the total is shown in an error
// message and false is returned.
bool TEditorSession::GeneratorRoom(TSf2Riff& doc, bool presets)
{
  int count = 0;
  if (presets) {
    count = doc.CountAllPGens();
  } else {
    for (const auto& inst : doc.AllInsts)
      if (inst)
        count += doc.GetNumIGENS(inst.get());
  }
  // A count exactly equal to MaxGenerators still passes.
  if (count <= MaxGenerators)
    return true;
  char text[160];
  std::snprintf(text, sizeof text, presets ? texts::PresetGensFull : texts::InstGensFull, count);
  UI().ShowMessage(mkError, text);
  return false;
}

// --- presets and layers ---------------------------------------------------------------------

void TEditorSession::AddLayersFrom(TSf2Riff& target, RPresetData preset, TSf2Riff& source,
                                   const std::vector<RInstData>& insts)
{
  // An instrument of the target bank becomes the layer's instrument directly; only an instrument
  // from another bank goes through a copy first.
  for (RInstData inst : insts) {
    RInstData layerInst = inst;
    if (&source != &target) {
      // Another bank's instrument comes over with the samples it uses (those already here reused).
      bool same = false;
      layerInst = CopyInstrumentReporting(target, inst, false, true, same);
    }
    AddLayer(preset, layerInst);
  }
  target.FChanged = true;
}

void TEditorSession::NewPreset()
{
  Command("New Preset", [&] {
    PSoundFontData sfd = GetCurrSf2();
    TSf2Riff* doc = sfd->Sf2File.get();
    if (PoolActive || !doc)
      return;
    PlayStop();
    if (!GeneratorRoom(*doc, true))
      return;
    // sources[0] is always this bank, followed by every other tab that holds one; request.Sources,
    // request.Instruments and insts are built in the same order, so request.Source indexes all
    // four.
    std::vector<TSf2Riff*> sources{doc};
    for (int i = 0; i < NumBankTabs; ++i)
      if (Slot(i).Sf2File && &Slot(i) != sfd)
        sources.push_back(Slot(i).Sf2File.get());
    // The command stops only when no open bank has an instrument; when just this bank has none,
    // the user is told (below) and may still pick from another tab.
    if (std::none_of(sources.begin(), sources.end(), [](TSf2Riff* d) { return !d->AllInsts.empty(); })) {
      UI().ShowMessage(mkError, texts::NeedAnInstrument);
      return;
    }
    if (doc->AllInsts.empty())
      UI().ShowMessage(mkInformation, texts::NoInstrumentsHere);
    TNewPresetRequest request;
    // Suggests a free bank and preset number; with no free slot at all there is nothing to open
    // the dialog for.
    if (!doc->FindFreePresetNumber(request.Bank, request.Preset)) {
      UI().ShowMessage(mkError, texts::NoEmptySlot);
      return;
    }
    request.Caption = texts::NewPresetCaption;
    std::vector<std::vector<RInstData>> insts;
    for (TSf2Riff* source : sources) {
      request.Sources.push_back(source == doc ? texts::SelfSource + doc->FileName : source->FileName);
      insts.push_back(InstrumentsByName(*source));
      request.Instruments.emplace_back();
      for (RInstData inst : insts.back())
        request.Instruments.back().push_back(inst->IName.str());
    }
    // The default name is the alphabetically first instrument of this bank, which is also
    // pre-checked; with no instrument here the name is "?" and nothing is checked.
    request.Name = request.Instruments[0].empty() ? "?" : request.Instruments[0][0];
    if (!request.Instruments[0].empty())
      request.Checked = {0};
    // The dialog is shown again until the numbers are free; cancelling leaves without any change.
    // Numbers are clamped first, so a bank of 300 becomes 255 and a preset of -4 becomes 0.
    for (;;) {
      if (!SessionUI() || !SessionUI()->NewPresetDialog(request))
        return;
      request.Bank = std::clamp(request.Bank, 0, 255);
      request.Preset = std::clamp(request.Preset, 0, 127);
      if (!doc->PresetExists(request.Bank, request.Preset))
        break;
      UI().ShowMessage(mkError, texts::PresetNumbersTaken);
    }
    if (request.Source < 0 || request.Source >= static_cast<int>(sources.size()))
      return;
    TSf2Riff& source = *sources[static_cast<size_t>(request.Source)];
    std::vector<RInstData> chosen;
    // Checked indexes refer to the sorted list of the chosen source; out-of-range ones are
    // skipped. An empty selection still creates the preset, with no layers added.
    for (int index : request.Checked)
      if (index >= 0 && index < static_cast<int>(insts[static_cast<size_t>(request.Source)].size()))
        chosen.push_back(insts[static_cast<size_t>(request.Source)][static_cast<size_t>(index)]);
    TStructuralScope structural(*this);
    // Instruments copied from another bank come with their samples: the state covers them too.
    if (!AddUndo(sfd, &source == doc ? UndoNewPreset : UndoPastePreset))
      return;
    // The trimmed name is cut to 19 characters before the preset is made.
    RPresetData preset = AddNewPreset(*doc, Trimmed(request.Name).substr(0, 19), request.Bank, request.Preset);
    // When the preset could not be created, the undo state just taken is dropped so that undo does
    // not hold an empty step.
    if (!preset) {
      DeleteUndo();
      return;
    }
    AddLayersFrom(*doc, preset, source, chosen);
    // Only the preset tree changes when the layers come from this bank; copying from another tab
    // also adds instruments and samples, so every root is rebuilt.
    BuildRoots(sfd, &source == doc ? RootBit(riPresets) : AllRoots);
    GotoPreset(sfd, request.Bank, request.Preset);
    Sf2HasChanged(sfd);
  });
}

void TEditorSession::NewPresetLayers()
{
  Command("New Preset Layers", [&] {
    PSoundFontData sfd = GetCurrSf2();
    TSf2Riff* doc = sfd->Sf2File.get();
    const TTreeData* node = sfd->Focused;
    // Works from a focused preset or one of its layers; either kind carries the preset in Prst.
    if (PoolActive || !doc || !node || (node->iType != nPreset && node->iType != nLayer) || !node->Prst)
      return;
    RPresetData preset = node->Prst;
    PlayStop();
    if (!GeneratorRoom(*doc, true))
      return;
    TNewPresetRequest request;
    request.Caption = texts::AddLayersCaption;
    // The dialog only adds layers here: the preset keeps its bank, number and name, which are
    // filled in for display.
    request.NumbersEditable = false;
    request.Bank = preset->Bank;
    request.Preset = preset->Preset;
    request.Name = preset->PresetName.str();
    std::vector<TSf2Riff*> sources{doc};
    for (int i = 0; i < NumBankTabs; ++i)
      if (Slot(i).Sf2File && &Slot(i) != sfd)
        sources.push_back(Slot(i).Sf2File.get());
    std::vector<std::vector<RInstData>> insts;
    for (TSf2Riff* source : sources) {
      request.Sources.push_back(source == doc ? texts::SelfSource + doc->FileName : source->FileName);
      insts.push_back(InstrumentsByName(*source));
      request.Instruments.emplace_back();
      for (RInstData inst : insts.back())
        request.Instruments.back().push_back(inst->IName.str());
    }
    if (!SessionUI() || !SessionUI()->NewPresetDialog(request))
      return;
    if (request.Source < 0 || request.Source >= static_cast<int>(sources.size())) {
      UI().ShowMessage(mkError, texts::InvalidParameters);
      return;
    }
    TSf2Riff& source = *sources[static_cast<size_t>(request.Source)];
    std::vector<RInstData> chosen;
    for (int index : request.Checked)
      if (index >= 0 && index < static_cast<int>(insts[static_cast<size_t>(request.Source)].size()))
        chosen.push_back(insts[static_cast<size_t>(request.Source)][static_cast<size_t>(index)]);
    // Nothing checked means nothing to add, and the command ends before any undo state is taken.
    if (chosen.empty())
      return;
    TStructuralScope structural(*this);
    // The preset is made current before AddUndo.
    SetCurrentPreset(preset, sfd);
    if (!AddUndo(sfd, &source == doc ? UndoEditPreset : UndoPastePreset))
      return;
    AddLayersFrom(*doc, preset, source, chosen);
    BuildRoots(sfd, &source == doc ? RootBit(riPresets) : AllRoots);
    GotoPreset(sfd, preset->Bank, preset->Preset);
    Sf2HasChanged(sfd);
  });
}

// --- instruments and splits -----------------------------------------------------------------

TNewSplitsRequest TEditorSession::SplitsRequest(bool excludeCurrent, std::vector<TSplitSource>& sources) const
{
  // Builds the dialog request and, in sources, the matching TSplitSource records; request.Sources,
  // request.Banks and sources share their indexes, so request.Source picks an entry of each.
  TNewSplitsRequest request;
  const TSoundFontData* current = GetCurrSf2();
  sources.clear();
  auto add = [&](TSf2Riff* doc, bool self) {
    TSplitSource source;
    source.Doc = doc;
    source.Insts = InstrumentsByName(*doc);
    // Samples are listed by name, and those with SampleType above 32768 are left out of both the
    // list and the indexes the dialog returns.
    source.Samples = SortedByName(doc->AllSamples, [](RSampleData s) { return s->SName.str(); });
    std::erase_if(source.Samples, [](RSampleData s) { return s->SampleType > 32768; });
    TNewSplitsRequest::TSourceBank bank;
    for (RInstData inst : source.Insts) {
      bank.Instruments.push_back(inst->IName.str());
      bank.SplitLabels.emplace_back();
      for (int s = 0; s < inst->numSplits(); ++s) {
        RSampleData sd = inst->SplitIGENs[static_cast<size_t>(s)].iSampleData;
        // Split 0 is labelled as the global zone, as is any split that has no sample.
        bank.SplitLabels.back().push_back(s == 0 || !sd ? texts::GlobalZone : sd->SName.str());
      }
    }
    for (RSampleData sd : source.Samples) {
      bank.Samples.push_back(sd->SName.str());
      // SampleUsed flags each listed sample that the bank already uses.
      bank.SampleUsed.push_back(doc->SampleInUse(sd));
    }
    request.Sources.push_back(self ? texts::SelfSource + doc->FileName : doc->FileName);
    request.Banks.push_back(std::move(bank));
    sources.push_back(std::move(source));
  };
  // With excludeCurrent set, or with no bank in the current tab, only the other tabs are offered.
  if (!excludeCurrent && current->Sf2File)
    add(current->Sf2File.get(), true);
  for (int i = 0; i < NumBankTabs; ++i)
    if (Slot(i).Sf2File && &Slot(i) != current)
      add(Slot(i).Sf2File.get(), false);
  return request;
}

// Adds the request's checked samples or splits to target and reports whether anything was added;
// the index of the split to select afterwards is left in FXsplit.
bool TEditorSession::AddSplitsTo(RInstData target, TNewSplitsRequest& request, const std::vector<TSplitSource>& sources)
{
  if (request.Source < 0 || request.Source >= static_cast<int>(sources.size()) || !target || !target->Sf2) {
    UI().ShowMessage(mkError, texts::NoSourceFile);
    return false;
  }
  TSf2Riff& doc = *target->Sf2;
  const TSplitSource& source = sources[static_cast<size_t>(request.Source)];
  bool changed = false;
  int select = 0;
  // Samples mode makes one split per checked sample; otherwise checked splits of one source
  // instrument are pasted.
  if (request.Mode == TNewSplitsRequest::mdSamples) {
    std::vector<RSampleData> chosen;
    for (int index : request.Checked)
      if (index >= 0 && index < static_cast<int>(source.Samples.size()))
        chosen.push_back(source.Samples[static_cast<size_t>(index)]);
    // Within the same bank each sample gets a new split, and select ends on the split made for the
    // last sample; another bank's samples are copied over by CopySamples, which reports how many
    // it added.
    if (source.Doc == &doc) {
      for (RSampleData sd : chosen)
        select = CreateNewSplit(target, sd);
      changed = !chosen.empty();
    } else {
      changed = CopySamples(doc, *source.Doc, chosen, target, false, nullptr) > 0;
    }
  } else {
    if (request.SourceInstrument < 0 || request.SourceInstrument >= static_cast<int>(source.Insts.size())) {
      UI().ShowMessage(mkError, texts::SplitListWrong);
      return false;
    }
    RInstData from = source.Insts[static_cast<size_t>(request.SourceInstrument)];
    // select starts at the target's last split index as it was before any paste.
    select = target->numSplits() - 1;
    // A copy of the checked list, so that the partner of a stereo sample can be struck out while
    // the loop runs; only indexes after the current position are erased, so c stays valid.
    std::vector<int> checked = request.Checked;
    for (size_t c = 0; c < checked.size(); ++c) {
      const int k = checked[c];
      if (k < 0 || k >= from->numSplits())
        continue;
      RSampleData sample = from->SplitIGENs[static_cast<size_t>(k)].iSampleData;
      RSampleData pasted = PasteSplit(from, target, k, true);
      // A failed paste counts as an error only for a real split that has a sample; the global zone
      // (k 0) or a split without a sample may paste nothing.
      if (k > 0 && sample && !pasted) {
        UI().ShowMessage(mkError, texts::NoSampleToPaste);
        continue;
      }
      changed = true;
      // The other half of a stereo pair comes along once, and the two pasted samples are linked.
      RSampleData partner = sample ? sample->SampleLink : nullptr;
      if (k == 0 || !pasted || !partner)
        continue;
      // The partner is looked for only among the splits after k. Erasing j from checked keeps it
      // from being pasted a second time when the user also checked it.
      for (int j = k + 1; j < from->numSplits(); ++j)
        if (from->SplitIGENs[static_cast<size_t>(j)].iSampleData == partner) {
          std::erase(checked, j);
          if (RSampleData second = PasteSplit(from, target, j, true)) {
            // Two pasts that return the same sample are not linked to themselves.
            if (second != pasted)
              LinkSamples(pasted, second);
          } else {
            UI().ShowMessage(mkError, texts::NoLinkedSampleToPaste);
          }
          break;
        }
    }
  }
  FXsplit = select;
  return changed;
}

void TEditorSession::NewInstrument()
{
  Command("New Instrument", [&] {
    PSoundFontData sfd = GetCurrSf2();
    TSf2Riff* doc = sfd->Sf2File.get();
    if (PoolActive || !doc)
      return;
    PlayStop();
    // Samples in any tab, the current one included, are enough to start.
    bool anySamples = false;
    for (int i = 0; i < NumBankTabs; ++i)
      anySamples |= Slot(i).Sf2File && !Slot(i).Sf2File->AllSamples.empty();
    if (!anySamples) {
      UI().ShowMessage(mkError, texts::NeedASample);
      return;
    }
    // Without samples of its own, and after the user agrees, this bank is left out of the sources
    // and the dialog opens on sample selection; otherwise it opens on copying splits.
    const bool ownSamples = !doc->AllSamples.empty();
    if (!ownSamples && UI().Ask(mkInformation, texts::NoSamplesHere, mbOK | mbCancel) == mrCancel)
      return;
    if (!GeneratorRoom(*doc, false))
      return;
    std::vector<TSplitSource> sources;
    TNewSplitsRequest request = SplitsRequest(!ownSamples, sources);
    request.Caption = texts::NewInstrumentCaption;
    request.Name = texts::NewInstrumentName;
    request.Mode = ownSamples ? TNewSplitsRequest::mdSplits : TNewSplitsRequest::mdSamples;
    if (SessionUI() && SessionUI()->NewSplitsDialog(request))
      AddRequestedSplits(sfd, nullptr, request, sources);
  });
}

void TEditorSession::NewSplits()
{
  Command("New Splits", [&] {
    PSoundFontData sfd = GetCurrSf2();
    TSf2Riff* doc = sfd->Sf2File.get();
    const TTreeData* node = sfd->Focused;
    if (PoolActive || !doc)
      return;
    // Works from a focused instrument or one of its splits; with anything else focused the user is
    // told to select an instrument.
    RInstData inst = node && (node->iType == nInstrument || node->iType == nSplit) ? node->Inst : nullptr;
    if (!inst) {
      UI().ShowMessage(mkInformation, texts::NoInstrumentSelected);
      return;
    }
    PlayStop();
    if (!GeneratorRoom(*doc, false))
      return;
    std::vector<TSplitSource> sources;
    TNewSplitsRequest request = SplitsRequest(false, sources);
    request.Caption = texts::NewSplitsCaption;
    request.Name = inst->IName.str();
    // Splits are added to the existing instrument, so its name is shown but cannot be changed.
    request.NameEditable = false;
    if (SessionUI() && SessionUI()->NewSplitsDialog(request))
      AddRequestedSplits(sfd, inst, request, sources);
  });
}

// Adds the dialog's splits to inst, or to a new instrument of the request's name, under one
// undo state; samples brought from another bank are covered by that state as well.
void TEditorSession::AddRequestedSplits(PSoundFontData sfd, RInstData inst, TNewSplitsRequest& request,
                                        const std::vector<TSplitSource>& sources)
{
  if (request.Source < 0 || request.Source >= static_cast<int>(sources.size()))
    return;
  TSf2Riff* doc = sfd->Sf2File.get();
  // Whether the chosen source is this bank decides the undo kind: any other bank's material is a
  // paste, which also covers the samples it brings.
  const bool fromHere = sources[static_cast<size_t>(request.Source)].Doc == doc;
  TStructuralScope structural(*this);
  // An existing instrument is made current before AddUndo.
  if (inst)
    SetCurrentInstrument(inst, sfd);
  if (!AddUndo(sfd, !fromHere ? UndoPasteInstr : inst ? UndoEditInstr : UndoNewInstr))
    return;
  if (!inst) {
    // A new instrument gets the trimmed name cut to 19 characters and is kept whatever AddSplitsTo
    // returns.
    inst = AddNewInstrument(*doc, Trimmed(request.Name).substr(0, 19), false);
    SetCurrentInstrument(inst, sfd);
    AddSplitsTo(inst, request, sources);
  } else if (!AddSplitsTo(inst, request, sources)) {
    DeleteUndo();
    return;
  }
  doc->FChanged = true;
  BuildRoots(sfd, AllRoots);
  GotoInstrument(sfd, inst, false);
  // FXsplit, as left by AddSplitsTo, is never below 0 when passed to GotoInstruSplit.
  GotoInstruSplit(sfd, std::max(0, FXsplit));
  TreeClick();
  Sf2HasChanged(sfd);
}

// --- a layer's instrument, names ------------------------------------------------------------

void TEditorSession::ChangeInstrumentForLayer()
{
  Command("Change Instrument for Layer", [&] {
    PSoundFontData sfd = GetCurrSf2();
    TSf2Riff* doc = sfd->Sf2File.get();
    const TTreeData* node = sfd->Focused;
    // SLIndex 0 is the global layer, which has no instrument to change; the index must also be a
    // layer that still exists.
    if (PoolActive || !doc || !node || node->iType != nLayer || !node->Prst || node->SLIndex < 1 ||
        node->SLIndex >= node->Prst->numLayers())
      return;
    RPresetData preset = node->Prst;
    const int layerIndex = node->SLIndex;
    const std::vector<RInstData> insts = InstrumentsByName(*doc);
    TSelectInstrumentRequest request;
    // The instrument the layer uses now is preselected in the dialog; if it is not found, Selected
    // keeps the request's default.
    for (size_t i = 0; i < insts.size(); ++i) {
      request.Instruments.push_back(insts[i]->IName.str());
      if (insts[i] == preset->Layers[static_cast<size_t>(layerIndex)].instData)
        request.Selected = static_cast<int>(i);
    }
    PlayStop();
    if (!SessionUI() || !SessionUI()->SelectInstrumentDialog(request) || request.Selected < 0 ||
        request.Selected >= static_cast<int>(insts.size()))
      return;
    RInstData chosen = insts[static_cast<size_t>(request.Selected)];
    TStructuralScope structural(*this);
    SetCurrentPreset(preset, sfd);
    // Like every change of a bank, this one can be undone.
    if (!AddUndo(sfd, UndoEditPreset))
      return;
    RPresetLayersData& layer = preset->Layers[static_cast<size_t>(layerIndex)];
    layer.instData = chosen;
    // The instInstrument generator is set to the chosen instrument's index along with the pointer,
    // so the layer's generator and its instData name the same instrument.
    layer.pgens[genInstrument].Set(chosen->IIndx);
    preset->PChanged = true;
    doc->FChanged = true;
    BuildProgNode(sfd);
    SetCurrentInstrument(chosen, sfd);
    Sf2HasChanged(sfd);
  });
}

void TEditorSession::EditName()
{
  Command("Edit name", [&] {
    PSoundFontData sfd = GetCurrSf2();
    TSf2Riff* doc = sfd->Sf2File.get();
    const TTreeData* node = sfd->Focused;
    // Only node types from nSample to nPreset, in enum order, have a name to edit.
    if (PoolActive || !doc || !node || node->iType < nSample || node->iType > nPreset || !SessionUI())
      return;
    PlayStop();
    bool changed = false;
    if (node->iType == nSample || node->iType == nInstrument) {
      RSampleData sample = node->iType == nSample ? node->SD : nullptr;
      RInstData inst = node->iType == nInstrument ? node->Inst : nullptr;
      if (!sample && !inst)
        return;  // a node whose item is gone
      TItemNameRequest request;
      char index[16];
      // The index is printed with at least four digits, so 7 shows as "0007"; a sample shows its
      // node's SLIndex, an instrument its IIndx.
      std::snprintf(index, sizeof index, "%.4d", sample ? node->SLIndex : inst->IIndx);
      request.Index = index;
      request.Name = sample ? sample->SName.str() : inst->IName.str();
      if (!SessionUI()->ItemNameDialog(request))
        return;
      // Sample and instrument names are trimmed and cut to 20 characters.
      const std::string name = Trimmed(request.Name).substr(0, 20);
      if (sample) {
        SetCurrentSample(sample, sfd);
        if (!AddUndo(sfd, UndoEditSample))
          return;
        ChangeSampleName(*doc, sample, name);
        // With alphabetical sorting on, a new name can move the item, so its tree list is rebuilt.
        if (FPrefs.AlphaSort)
          BuildSampleNode(sfd);
      } else {
        SetCurrentInstrument(inst, sfd);
        if (!AddUndo(sfd, UndoEditInstr))
          return;
        ChangeInstruName(inst, name);
        if (FPrefs.AlphaSort)
          BuildInstNode(sfd);
      }
      changed = true;
    } else {
      RPresetData preset = node->Prst;
      TPresetNameRequest request{preset->Bank, preset->Preset, preset->PresetName.str()};
      // Asks again only when the numbers were changed to ones another preset holds; keeping the
      // preset's own numbers always passes.
      for (;;) {
        if (!SessionUI()->PresetNameDialog(request))
          return;
        request.Bank = std::clamp(request.Bank, 0, 255);
        request.Preset = std::clamp(request.Preset, 0, 127);
        const bool renumber = request.Bank != preset->Bank || request.Preset != preset->Preset;
        if (!renumber || !doc->PresetExists(request.Bank, request.Preset))
          break;
        UI().ShowMessage(mkError, texts::PresetNumbersTakenRename);
      }
      SetCurrentPreset(preset, sfd);
      bool taken = false;
      // taken records that an undo state already exists, so that changing both number and name
      // adds only one state.
      if (request.Bank != preset->Bank || request.Preset != preset->Preset) {
        if (!AddUndo(sfd, UndoEditPreset))
          return;
        taken = true;
        // The new numbers are passed preset first, then bank.
        ChangePresetNumber(*doc, preset->Bank, preset->Preset, request.Preset, request.Bank);
        changed = true;
      }
      const std::string name = Trimmed(request.Name).substr(0, 20);
      // Names are compared as TString30 values, so a name equal to the stored one is not counted
      // as a change.
      if (!(preset->PresetName == TString30(name))) {
        if (!taken && !AddUndo(sfd, UndoEditPreset))
          return;
        preset->PresetName = name;
        preset->PChanged = true;
        changed = true;
      }
    }
    // A dialog confirmed without any difference leaves the bank unchanged.
    if (!changed)
      return;
    doc->FChanged = true;
    BuildProgNode(sfd);
    Sf2HasChanged(sfd);
  });
}

// --- samples from audio files ----------------------------------------------------------------

int TEditorSession::AddSamples(const std::vector<std::string>& files)
{
  // Counts the files that produced samples; the count is also returned to the caller.
  int made = 0;
  Command("Add Samples", [&] {
    PSoundFontData sfd = GetCurrSf2();
    TSf2Riff* doc = sfd->Sf2File.get();
    if (PoolActive || !doc || files.empty())
      return;
    TStructuralScope structural(*this);
    PlayStop();
    if (!AddUndo(sfd, UndoNewSamples))
      return;
    TBusyCursor busy;
    RSampleData last = nullptr;
    // The name table is built from the bank before the first file and lives for the whole loop; it
    // is released before the sample tree is rebuilt.
    std::optional<TSampleNameTable> names;
    names.emplace(*doc);
    for (size_t i = 0; i < files.size(); ++i) {
      RSampleData sd = nullptr, sd2 = nullptr;
      // Each file's position in the list is passed along. When a file yields two samples, the
      // second one is what gets selected at the end.
      if (AddWavFile(*doc, files[i], sd, "", static_cast<int>(i), sd2) > 0) {
        ++made;
        last = sd2 ? sd2 : sd;
      }
    }
    names.reset();
    // When no file could be read, the undo state is dropped and the tree stays as it was.
    if (made == 0) {
      DeleteUndo();
      return;
    }
    doc->FChanged = true;
    BuildSampleNode(sfd);
    GotoSample(sfd, last, false, true);
    Sf2HasChanged(sfd);
  });
  return made;
}

void TEditorSession::AddSamples()
{
  Command("Add Samples", [&] {
    if (PoolActive || !CurrentDoc())
      return;
    std::vector<std::string> files;
    // The dialog offers .wav files, starting from FLastSourcePath; the chosen files go to the
    // overload above.
    if (UI().ChooseFiles(files, {{texts::AddSamplesFiles, "*.wav"}}, FLastSourcePath, texts::AddSamplesTitle))
      AddSamples(files);
  });
}

// Lists the instrument's splits for arranging as "NN:name" with their split index; the global
// zone, splits without a sample and right samples are left out, and a left sample with a link
// stands for the stereo pair.
std::vector<std::pair<std::string, int>> TEditorSession::ArrangeSplits()
{
  std::vector<std::pair<std::string, int>> entries;
  const TTreeData* node = FocusedNode();
  RInstData inst = node && (node->iType == nInstrument || node->iType == nSplit) ? node->Inst : nullptr;
  // An instrument with only its global zone has no entries.
  if (!inst || inst->numSplits() <= 1)
    return entries;
  // j numbers only the entries listed, so the numbers stay consecutive even where splits are
  // skipped.
  int j = 0;
  for (int i = 1; i < inst->numSplits(); ++i) {
    RSampleData sd = inst->SplitIGENs[static_cast<size_t>(i)].iSampleData;
    if (!sd || sd->SampleType == rightSample)
      continue;
    char text[96];
    const std::string name = sd->SName.str();
    if (sd->SampleType == leftSample && sd->SampleLink) {
      // The longest common leading part of the two names, as the pair's name.
      const std::string other = sd->SampleLink->SName.str();
      size_t common = 0;
      while (common < name.size() && common < other.size() && name[common] == other[common])
        ++common;
      std::string pair = name.substr(0, common);
      // The pair name always ends in "(": "Piano L" and "Piano R" share "Piano ", giving "01:Piano
      // (Stereo)", while "Str(L)" and "Str(R)" share "Str(" and give "01:Str(Stereo)".
      if (pair.empty() || pair.back() != '(')
        pair += "(";
      // snprintf cuts any text longer than the 96-byte buffer.
      std::snprintf(text, sizeof text, "%.2d:%sStereo)", ++j, pair.c_str());
    } else {
      std::snprintf(text, sizeof text, "%.2d:%s", ++j, name.c_str());
    }
    entries.emplace_back(text, i);
  }
  return entries;
}

}  // namespace zelto
