// The zone parameter editor without its window: one split of the current instrument as pending
// values grouped as the pages group them, each group written by its "Apply" as one undo state, key
// and velocity ranges and "Always play sample to end" written at once, envelope copy and paste,
// "Apply to all samples", reassigning the split's sample and the suggested key range. [UI]
#pragma once

#include "GenCatalogue.h"
#include "ZoneValueRules.h"

#include <array>
#include <string>
#include <vector>

namespace zelto {

class TEditorSession;

// The groups with an "Apply" of their own, in page order.
enum TZoneGroup {
  zgAttenPan = 0,
  zgFilter,
  zgVolEnv,
  zgModEnv,
  zgModLfo,
  zgVibLfo,
  zgDls,
  zgWave,
  zgLoop,
  zgCount
};

// The generators a group's "Apply" writes, in writing order.
const std::vector<int>& GroupGenerators(TZoneGroup group);
// The group a spin or number box of this generator belongs to (zgCount: none).
TZoneGroup GroupOfGenerator(int gen);

// Which envelope the picture shows.
enum TEnvelopeKind { ekVolume = 0, ekModulation = 1 };

class TZoneEditor {
public:
  explicit TZoneEditor(TEditorSession& session);

  // --- filling (refills every value and drops what was not applied) ---
  // Shows the split selected in the splits view.
  void UpdatePars();
  // Shows this split of the current instrument (limited to the splits it has).
  void UpdateParameters(int split);
  int Split() const { return FSplit; }
  bool HasInstrument() const;
  bool IsGlobal() const { return FSplit == 0; }
  int SplitCount() const;

  // --- values: the pending amount of a spin or number box ---
  int Pending(int gen) const { return FPending[static_cast<size_t>(gen)]; }
  int Loaded(int gen) const { return FLoaded[static_cast<size_t>(gen)]; }
  // Sets the pending amount (held within the catalogue limits); its group's "Apply" is enabled.
  void SetPending(int gen, int amount);
  // One arrow click of the generator's spin.
  void Step(int gen, int direction);
  // The field's text: empty for the catalogue default.
  std::string ValueText(int gen) const;
  bool IsDefaultShown(int gen) const;

  // --- attenuation and pan ---
  // Typed attenuation in dB (a negative or unreadable text is ignored).
  void TypeAttenuation(const std::string& text);
  std::string AttenuationHint() const;  // "%3.2f %s": what is left of the amplitude, in percent
  void CenterPan() { SetPending(genPan, 0); }

  // --- the filter ---
  double FilterHz() const { return FFilterHz; }
  double FilterQ() const { return FFilterQ; }
  void SetFilterHz(double hz);
  void SetFilterQ(double db);
  // "Remove" beside the frequency or the resonance: removes the value now (one undo state).
  void RemoveFilterFc();
  void RemoveFilterQ();

  // --- the loop box ---
  const TLoopChoice& Loop() const { return FLoop; }
  void SetLoop(const TLoopChoice& choice);
  bool ContinueEnabled() const { return FLoop.State == lsOn; }
  // The loop group's "Remove" buttons: offsets (coarse and fine) to 0 and the loop group applied.
  void RemoveLoopStart();
  void RemoveLoopEnd();

  // --- Apply ---
  bool ApplyEnabled(TZoneGroup group) const { return FDirty[group]; }
  // Writes the group's changed values into the split as one undo state; false when nothing changed.
  bool Apply(TZoneGroup group);
  // Both wave-data groups' changed values into every split 1.. (one undo state).
  bool ApplyToAllSamples();
  bool ApplyToAllEnabled() const { return !IsGlobal() && (FDirty[zgWave] || FDirty[zgLoop]); }

  // --- written at once ---
  int KeyLo() const { return FKeyLo; }
  int KeyHi() const { return FKeyHi; }
  int VelLo() const { return FVelLo; }
  int VelHi() const { return FVelHi; }
  // A key box changed: the pair is kept in order and written into the split and its stereo partner.
  bool SetKeyLo(int key);
  bool SetKeyHi(int key);
  bool SetVelLo(int velocity);
  bool SetVelHi(int velocity);
  std::string KeyText(int key) const;  // "%s%d", the octave after the chosen middle C
  bool PlayToEnd() const { return FPlayToEnd; }
  bool SetPlayToEnd(bool on);
  // "Suggest a key range": written as a key change is.
  bool SuggestKeyRange();

  // --- envelopes ---
  // "Copy" and "Paste" on an envelope page; the copies last for the run.
  void CopyEnvelope(TEnvelopeKind kind);
  void PasteEnvelope(TEnvelopeKind kind);
  static bool CanPaste(TEnvelopeKind kind);
  TEnvelopeDrawing Drawing(TEnvelopeKind kind, int width, int height) const;

  // --- the split's sample ---
  std::string SampleName() const;
  std::string LinkedSampleName() const;
  bool LinkedReassignEnabled() const;
  // The root key's label: its note name, or "Not Defined".
  std::string RootKeyText() const;
  // Shown instead of the sample's name when the split names a sample the bank lacks.
  const std::string& MissingSample() const { return FMissing; }
  // "Reassign": the "Audio Samples" request; on OK with another sample the split plays it.
  bool Reassign();

private:
  RInstData Instrument() const;
  RInstGenData* Zone() const;
  // Writes one value by the editor's rule; true when the split changed.
  bool WriteValue(RInstData inst, int split, int gen, int amount);
  bool WriteGroup(RInstData inst, int split, TZoneGroup group);
  bool WriteRange(int gen, int lo, int hi);
  bool WriteLoop(RInstData inst, int split);
  bool Changed(int gen) const { return Pending(gen) != Loaded(gen); }
  void Touch(TZoneGroup group);

  TEditorSession& S;
  int FSplit = 0;
  std::array<int, 59> FPending{};
  std::array<int, 59> FLoaded{};
  std::array<bool, zgCount> FDirty{};
  double FFilterHz = FilterMaxHz, FFilterQ = 0;
  TLoopChoice FLoop, FLoadedLoop;
  int FKeyLo = 0, FKeyHi = 127, FVelLo = 0, FVelHi = 127;
  bool FPlayToEnd = false;
  std::string FMissing;
  bool FUpdating = false;
};

}  // namespace zelto
