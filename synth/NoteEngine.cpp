// Notes and their voices: pools, choosing zones, converting generators at note start, key release.
#include "NoteEngine.h"
#include "RenderScratch.h"

#include "GenCatalogue.h"
#include "Sf2Riff.h"
#include "Trace.h"
#include "VoiceParams.h"

#include <algorithm>
#include <cmath>
#include <exception>

namespace zelto {
namespace {

// The loop offsets are the only generators a split does not take from its global split.
bool Inheritable(int gen)
{
  // SplitDefined consults the global split only for generators that pass this test, so the four
  // loop offsets come only from the split itself.
  return gen != genStartloopAddrsOffset && gen != genEndloopAddrsOffset && gen != genStartloopAddrsCoarseOffset &&
         gen != genEndloopAddrsCoarseOffset;
}

// The low byte holds the lower bound and the high byte the upper bound, both inclusive. For
// example, 0x7F00 accepts 0..127 and 0x3C30 accepts 48..60.
bool InRange(uint16_t range, int value)
{
  return value >= (range & 0xFF) && value <= (range >> 8);
}

// Returns the copy of value as left after GetAmountWithinLimits for gen.
int ClampGen(int gen, int value)
{
  GetAmountWithinLimits(gen, value);
  return value;
}

// Velocity and key act at note start; every other source while the note sounds.
bool IsNoteSource(uint8_t source)
{
  return source == msNoteOnVelocity || source == msNoteOnKeyNumber;
}

// Destinations a note modulator may add to.
bool NoteModDestination(int gen)
{
  switch (gen) {
    case genStartAddrsOffset: case genModLfoToPitch: case genVibLfoToPitch: case genModEnvToPitch:
    case genInitialFilterFc: case genInitialFilterQ: case genModLfoToFilterFc: case genModEnvToFilterFc:
    case genModLfoToVolume: case genDelayModLFO: case genFreqModLFO: case genDelayVibLFO: case genFreqVibLFO:
      return true;
    default:
      return (gen >= genDelayModEnv && gen <= genReleaseModEnv) || (gen >= genDelayVolEnv && gen <= genReleaseVolEnv);
  }
}

// Walks the decay curve to the first entry at or below level, stopping at the last index. A
// release can then continue from the table position that matches the current envelope level.
double DecayIndexOf(float level)
{
  const auto& curve = SynthTables().DecayCurve;
  int i = 0;
  while (i < DecayCurveSize - 1 && curve[static_cast<size_t>(i)] > level)
    ++i;
  return i;
}

}  // namespace

// One zone pair: the split (with its global split, when it takes part) and the layer's generators.
struct TZonePair {
  const RInstGenData& Split;
  // Null when the global split does not take part, for example when a single split is chosen
  // without UseGlobal.
  const RInstGenData* Global;
  const sfInstGenListArr* Layer;  // the global layer's slots overwritten by the layer's own; nullptr in instrument mode

  bool SplitDefined(int g) const
  {
    return Split.igens[static_cast<size_t>(g)].defined ||
           (Global && Inheritable(g) && Global->igens[static_cast<size_t>(g)].defined);
  }
  // Call only when SplitDefined(g) is true. If the split lacks g, Global is dereferenced, and it
  // then holds g.
  uint16_t SplitAmount(int g) const
  {
    if (Split.igens[static_cast<size_t>(g)].defined)
      return Split.igens[static_cast<size_t>(g)].genAmount;
    return Global->igens[static_cast<size_t>(g)].genAmount;
  }
  // The split's value (or the absent one), within the generator's limits when asked.
  int SplitOnly(int g, int absent, bool clamped = false) const
  {
    // Amounts are stored unsigned but are signed values; for example 0xFF9C reads as -100.
    const int v = SplitDefined(g) ? static_cast<int16_t>(SplitAmount(g)) : absent;
    return clamped ? ClampGen(g, v) : v;
  }
  bool LayerDefined(int g) const { return Layer && (*Layer)[static_cast<size_t>(g)].defined; }
  // The split's value or the default, plus the layer's value, within the generator's limits.
  int Resolved(int g) const
  {
    // Layer values are relative and add to the split's value or the default before clamping; a
    // split fine tune of 10 plus a layer's 5 gives 15.
    int v = SplitDefined(g) ? static_cast<int16_t>(SplitAmount(g)) : GenTable[static_cast<size_t>(g)].Default;
    if (LayerDefined(g))
      v += (*Layer)[static_cast<size_t>(g)].shAmount();
    return ClampGen(g, v);
  }
  // An undefined range is 0x7F00, which InRange treats as 0..127.
  uint16_t Range(int g) const { return SplitDefined(g) ? SplitAmount(g) : 0x7F00; }
};

// Fills one voice from a zone pair at note start.
struct TVoiceBuilder {
  TNoteEngine& Engine;
  TrackDataRec& Note;
  const TZonePair& Zone;
  RSampleData Sample;
  int Key;  // the note's key, 0 taken as 1
  WNoteWaveRec& V;
  double SR = 0;

  // The summed outputs of the velocity and key modulators, per destination generator.
  int Sums[NumGenerators] = {};
  // The product of the linear factors from note modulators that target attenuation.
  float VelocityGain = 1;

  // Velocity and key modulators of the instrument (with its defaults) and of the layer: the layer's
  // add to the instrument's, as generators do.
  void NoteModulators(const TPCCModulatorArray& layerNoteMods)
  {
    // FScratchMods is the engine's shared scratch buffer. It is consumed here before
    // ControllerModulators refills it later in Build.
    Zone.Split.GetNoteImods(Engine.FScratchMods, Zone.Global);
    for (const TCCModulator* m : Engine.FScratchMods)
      AddNoteModulator(*m);
    for (const TCCModulator* m : layerNoteMods)
      AddNoteModulator(*m);
  }

  // The amount is first scaled by the secondary curve when the secondary source is velocity or
  // key, then passed through the primary curve. A result of 200 on attenuation multiplies
  // VelocityGain by 0.1; destinations outside NoteModDestination are dropped.
  void AddNoteModulator(const TCCModulator& m)
  {
    const float vel = Note.Vel / 127.0f, key = Note.Note / 127.0f;
    int v = m.Amount;
    if (m.Source2 == msNoteOnVelocity)
      v = GetModulatorValue(m.Curve2, m.Amount, vel);
    else if (m.Source2 == msNoteOnKeyNumber)
      v = GetModulatorValue(m.Curve2, m.Amount, key);
    int h = 0;
    if (m.Source1 == msNoteOnVelocity)
      h = GetModulatorValue(m.Curve1, v, vel);
    else if (m.Source1 == msNoteOnKeyNumber)
      h = GetModulatorValue(m.Curve1, v, key);
    if (h == 0)
      return;
    if (m.GenOp == genInitialAttenuation)
      VelocityGain *= static_cast<float>(std::pow(10.0, -h / 200.0));
    else if (m.GenOp < NumGenerators && NoteModDestination(m.GenOp))
      Sums[m.GenOp] += h;
  }

  void SampleWindow()
  {
    // The usable length is the smaller of the header's count and the loaded wave, so offsets
    // cannot reach past the loaded data.
    const auto numSamples = static_cast<int64_t>(std::min<size_t>(Sample->NumSamples, Sample->Wave.size()));
    V.Wave = Sample->Wave.data();
    V.WaveLength = static_cast<uint32_t>(numSamples);
    // The fine offset plus 32768 times the coarse offset plus the note modulators' sum; fine 100
    // with coarse 1 gives 32868.
    int64_t start = Zone.SplitOnly(genStartAddrsOffset, 0) + 32768LL * Zone.SplitOnly(genStartAddrsCoarseOffset, 0) + Sums[genStartAddrsOffset];
    const int64_t endOffset = Zone.SplitOnly(genEndAddrsOffset, 0) + 32768LL * Zone.SplitOnly(genEndAddrsCoarseOffset, 0);
    int64_t size = numSamples;
    // The low byte of sample modes is taken as the loop type; 0 means no loop.
    V.WLoopType = Zone.SplitDefined(genSampleModes) ? static_cast<uint8_t>(Zone.SplitAmount(genSampleModes) & 0xFF) : 0;
    int64_t le = 0;
    if (V.WLoopType > 0) {
      int64_t ls = static_cast<int64_t>(Sample->Startloop) + Zone.SplitOnly(genStartloopAddrsOffset, 0) + 32768LL * Zone.SplitOnly(genStartloopAddrsCoarseOffset, 0);
      le = static_cast<int64_t>(Sample->Endloop) + Zone.SplitOnly(genEndloopAddrsOffset, 0) + 32768LL * Zone.SplitOnly(genEndloopAddrsCoarseOffset, 0);
      ls = std::max<int64_t>(ls, 0);
      // A loop end past the sample moves the whole loop back. With numSamples 1000 and le 1010, d
      // is 12, le becomes 988 and ls moves back by 12.
      if (le > numSamples) {
        const int64_t d = le - numSamples + 2;
        le = numSamples - d;
        ls = std::max<int64_t>(ls - d, 0);  // the moved loop still starts inside the sample
      }
      if (le < 2)
        le = 0;
      // If the offsets leave a loop shorter than 2 samples, the header's own loop points are used
      // instead, clipped to the sample.
      if (le < ls + 2) {
        ls = Sample->Startloop;
        le = std::min<int64_t>(Sample->Endloop, numSamples);
      }
      if (le < ls + 2) {
        V.WLoopType = 0;
      } else {
        // WELoop holds the last sample inside the loop, one before le.
        V.WELoop = static_cast<int32_t>(le - 1);
        V.WSLoop = static_cast<int32_t>(ls);
      }
    }
    // An end offset is accepted only if it shortens the sound, keeps more than 10 samples and
    // stays before the loop end (looping) or the sample end. For example, size 1000 with offset
    // -200 plays 800 samples when not looping.
    if (endOffset != 0) {
      const int64_t n = size + endOffset;
      const bool looping = V.WLoopType > 0;
      if (n > 10 && ((looping && n < le) || (!looping && n < size)))
        size = n;
    }
    V.WSize = static_cast<uint32_t>(std::clamp<int64_t>(size, 0, numSamples));
    // A start within the last 100 samples is ignored and the voice plays from 0.
    if (start >= numSamples - 100)
      start = 0;
    // The position is kept scaled by 32768, the same scale as WcShiftFactor.
    if (start > 0)
      V.Wf = start * 32768;
  }

  void Pitch()
  {
    // The sample's root key is used unless the split overrides it; the override is capped at 127
    // and then floored at 0.
    int root = Sample->OriginalKey;
    if (Zone.SplitDefined(genOverridingRootKey)) {
      root = static_cast<int16_t>(Zone.SplitAmount(genOverridingRootKey));
      if (root > 127)
        root = 127;
    }
    V.WOriginKey = static_cast<int16_t>(std::max(root, 0));
    // An amount beyond the catalogue's limits (the grids store what is typed) plays as the limit.
    const double st = Zone.SplitDefined(genScaleTuning) ? Zone.SplitOnly(genScaleTuning, 100, true) / 100.0 : 1.0;
    V.WscaleTuning = st > 0 ? static_cast<float>(1 / st) : 1.0f;
    V.WiCorrection = static_cast<float>(Sample->Correction + Zone.Resolved(genFineTune));
    V.WKeyShift = static_cast<int16_t>(Zone.Resolved(genCoarseTune));
    // For key 72, root 60, scale 1 and no coarse tune, this gives 12 semitones. With no correction
    // that is 1200 cents, a factor of 2, so a 44100 Hz sample at 44100 Hz output gets
    // WShiftFactor0 2.0 and WcShiftFactor 65536.
    const double semitones = (Key - V.WOriginKey) * st + V.WKeyShift;
    V.WCorrection = V.WiCorrection == 0 ? 1.0f : static_cast<float>(std::exp2(V.WiCorrection / 1200.0));
    V.WfSampleRate = static_cast<float>(SR / Sample->SampleRate);
    const double cents = 100 * semitones + V.WiCorrection;
    V.WShiftFactor0 = static_cast<double>(Sample->SampleRate) / SR * (cents == 0 ? 1.0 : std::exp2(cents / 1200.0));
    V.WShiftFactorPW = V.WShiftFactor0;
    V.WShiftFactorOld = 1000000;
    V.WcShiftFactor = static_cast<uint32_t>(std::lround(32768 * V.WShiftFactor0));
  }

  void GainAndPan()
  {
    const int pan = Zone.Resolved(genPan);
    // Pan is divided by 1000 around 0.5: 0 gives 0.5 on each side, and 250 gives left 0.25 and
    // right 0.75.
    V.WLpan = std::clamp(0.5f - pan / 1000.0f, 0.0f, 1.0f);
    V.WRpan = 1 - V.WLpan;
    const int a = Zone.Resolved(genInitialAttenuation);
    // a = 100 gives 10^(-0.2), about 0.631. The floor of -250 caps the gain at 10^0.5.
    V.WAttenuation0 = a == 0 ? 1.0f : static_cast<float>(std::pow(10.0, -0.4 * std::max(a, -250) / 200.0));
    // The clamp lets note modulators only lower the level, never raise it.
    V.WAttenuation0 *= std::clamp(VelocityGain, 0.0f, 1.0f);
    V.WAttenuation = V.WAttenuation0;
    V.WVolumeModLFOValue = 1;
  }

  // A key-scaled time: the amount plus (60 - key) x the scaling generator when that is defined.
  int KeyScaled(int gen, int scaleGen) const
  {
    int tc = Zone.Resolved(gen);
    if (Zone.SplitDefined(scaleGen) || Zone.LayerDefined(scaleGen))
      tc = ClampGen(gen, tc + (60 - Key) * Zone.Resolved(scaleGen));
    return tc;
  }

  uint32_t Samples(double seconds) const { return static_cast<uint32_t>(std::lround(SR * seconds)); }

  void VolumeEnvelope()
  {
    const TSynthTables& t = SynthTables();
    TEnvelope& e = V.WVolEnv;
    int tc = Zone.Resolved(genDelayVolEnv);
    e.iDelay = static_cast<int16_t>(tc);
    double s = TimecentsToSeconds(tc);
    // A timecent value of exactly 0 gives one second of samples; shorter delays under 5 ms are
    // dropped.
    e.Delay = tc == 0 ? Samples(1) : s < 0.005 ? 0 : Samples(s);

    tc = Zone.Resolved(genAttackVolEnv);
    double f;
    // The lowest attack setting is 1 ms; other attacks last at least 5 ms.
    if (tc <= -12000) {
      f = 0.001 * SR;
      e.iAttack = -12000;
    } else {
      s = std::max(TimecentsToSeconds(tc), 0.005);
      e.iAttack = static_cast<int16_t>(tc);
      f = SR * s;
    }
    SetAttackShape(e, f, SR);

    tc = KeyScaled(genHoldVolEnv, genKeynumToVolEnvHold);
    e.iHold = static_cast<int16_t>(tc);
    // Hold is stored as the sample where the hold ends, counted from the end of the attack; holds
    // under 1 ms add nothing.
    e.Hold = e.Attack;
    if (tc > -12000) {
      s = TimecentsToSeconds(tc);
      if (s >= 0.001)
        e.Hold = e.Attack + Samples(s);
    }

    tc = KeyScaled(genDecayVolEnv, genKeynumToVolEnvDecay);
    if (tc <= -12000) {
      tc = -12000;
      s = 0.005;
    } else {
      s = std::max(TimecentsToSeconds(tc), 0.005);
    }
    // Decay lasts between 5 ms and 40 s. DecayStep is the table advance per sample that reaches
    // DecayZeroIndex after s seconds.
    s = std::min(s, 40.0);
    e.iDecay = static_cast<int16_t>(tc);
    e.DecayStep = t.DecayZeroIndex / (SR * s);

    const int cb = Zone.Resolved(genSustainVolEnv);
    e.iSustain = static_cast<int16_t>(cb);
    // Sustain in centibels becomes linear: 200 gives 0.1, and 60 gives about 0.501.
    e.Sustain = cb == 0 ? 1.0f : static_cast<float>(std::pow(10.0, -cb / 200.0));

    tc = Zone.Resolved(genReleaseVolEnv);
    e.iRelease = static_cast<int16_t>(tc);
    s = tc <= -12000 ? 0.01 : TimecentsToSeconds(tc);
    // Release is held between 10 ms and 10 s.
    s = std::clamp(s, 0.01, 10.0);
    f = SR * s;
    // A ReleaseStep of -1 marks a linear release driven by ReleaseStepS per sample. A ReleaseStepS
    // of 0 marks a table release, which TurnKeyOff and ShutKeyOff test.
    if (std::trunc(f / t.DecayZeroIndex) < 3) {
      // Short releases run linearly, over 1.4 times their length.
      f *= 1.4;
      e.ReleaseStepS = static_cast<float>(1 / f);
      e.ReleaseStep = -1;
    } else {
      e.ReleaseStepS = 0;
      e.ReleaseStep = t.DecayZeroIndex / f;
    }
    e.Release = static_cast<uint32_t>(std::lround(f));
    // A portamento note holds at full level instead of falling to sustain.
    if (Note.PortaNote > 0)
      e.Sustain = 1;
  }

  void ModulationEnvelope()
  {
    TModEnvelope& e = V.WModEnv;
    int tc = Zone.Resolved(genDelayModEnv);
    e.iDelay = static_cast<int16_t>(tc);
    double s = TimecentsToSeconds(tc);
    // Modulation delays under 1 ms are dropped; exactly 0 timecents gives one second.
    e.Delay = tc == 0 ? Samples(1) : s < 0.001 ? 0 : Samples(s);

    tc = Zone.Resolved(genAttackModEnv);
    e.iAttack = static_cast<int16_t>(tc);
    s = tc <= -12000 ? 0.005 : std::max(TimecentsToSeconds(tc), 0.005);
    SetAttackShape(e, SR * s, SR);

    tc = KeyScaled(genHoldModEnv, genKeynumToModEnvHold);
    e.iHold = static_cast<int16_t>(tc);
    e.Hold = e.Attack;
    if (tc > -12000)
      e.Hold = e.Attack + Samples(TimecentsToSeconds(tc));

    const int sustain = Zone.Resolved(genSustainModEnv);
    e.iSustain = static_cast<int16_t>(sustain);
    // Sustain is in tenths of a percent of drop: 0 gives 1, 250 gives 0.75, and 1000 or more gives
    // 0.
    e.Sustain = sustain <= 0 ? 1.0f : sustain >= 1000 ? 0.0f : 1 - sustain / 1000.0f;

    tc = KeyScaled(genDecayModEnv, genKeynumToModEnvDecay);
    e.iDecay = static_cast<int16_t>(tc);
    s = tc <= -12000 ? 0.005 : std::max(TimecentsToSeconds(tc), 0.005);
    // The decay and release are stored as per-sample decrements; a 1 s decay at 48000 Hz falls by
    // 1/48000 per sample.
    e.DecayDec = static_cast<float>(1 / (SR * s));

    tc = Zone.Resolved(genReleaseModEnv);
    e.iRelease = static_cast<int16_t>(tc);
    s = tc <= -12000 ? 0.005 : TimecentsToSeconds(tc);
    e.ReleaseDec = static_cast<float>(1 / (SR * s));
    e.Release = Samples(s);
  }

  void Lfos()
  {
    int tc = Zone.Resolved(genDelayVibLFO);
    V.WidelayVibLFO = static_cast<int16_t>(tc);
    V.WdelayVibLFO = tc <= -12000 ? 0 : Samples(TimecentsToSeconds(tc));
    tc = Zone.Resolved(genDelayModLFO);
    V.WidelayModLFO = static_cast<int16_t>(tc);
    // For integers, the test >= -11999 matches > -12000, so both delays treat -12000 and below as
    // no delay.
    V.WdelayModLFO = tc >= -11999 ? Samples(TimecentsToSeconds(tc)) : 0;
    // The LFO's phase step per sample, scaled by 65536 over a table of LfoSineSize; a value of 0
    // cents uses 8.176 Hz.
    auto factor = [&](int cents) {
      const double hz = cents == 0 ? 8.176 : AbsCentsToHz(cents);
      return static_cast<uint32_t>(std::lround(hz * 65536.0 * LfoSineSize / SR));
    };
    int cents = Zone.Resolved(genFreqVibLFO);
    V.WiVibLFOfactor = static_cast<int16_t>(cents);
    V.WVibLFOfactor = factor(cents);
    cents = Zone.Resolved(genFreqModLFO);
    V.WiModLFOfactor = static_cast<int16_t>(cents);
    V.WModLFOfactor = factor(cents);
    V.WVibLFOToPitch = V.WiVibLFOToPitch = static_cast<int16_t>(Zone.Resolved(genVibLfoToPitch));
    V.WModLFOToPitch = V.WiModLFOToPitch = static_cast<int16_t>(Zone.Resolved(genModLfoToPitch));
    V.WModLFOToFilterFc = V.WiModLFOToFilterFc = static_cast<int16_t>(Zone.Resolved(genModLfoToFilterFc));
    V.WModLFOToVolume = V.WiModLFOToVolume = static_cast<int16_t>(Zone.Resolved(genModLfoToVolume));
    V.WModEnvToFilterFc = V.WiModEnvToFilterFc = static_cast<int16_t>(Zone.Resolved(genModEnvToFilterFc));
    V.WModEnvToPitch = V.WiModEnvToPitch = static_cast<int16_t>(Zone.Resolved(genModEnvToPitch));
    V.WModEnvIx = V.WVolEnvIx = 0;
  }

  void Filter()
  {
    const int q = Zone.Resolved(genInitialFilterQ);
    // Q is clamped to 0..960 and selects the table row Q/10; for example 255 selects row 25.
    V.WlpFilterQ = static_cast<uint16_t>(std::clamp(q, 0, 960));
    V.WlpFilter.gain = FilterDcGain(V.WlpFilterQ);
    V.WFilterFc = static_cast<uint16_t>(std::clamp(Zone.Resolved(genInitialFilterFc), FilterFcMin, FilterFcMax));
    // The base values Fc0 and Q0 are what ApplyCCModulators restarts from on each controller move.
    V.WFilterFc0 = V.WFilterFc;
    V.WFilterFcNew = V.WFilterFc;
    V.WlpFilterQ0 = V.WlpFilterQ;
    V.WFilterTables = Engine.FFilterTables.get();
    const size_t row = V.WlpFilterQ / 10;
    V.WFilter_c = V.WFilterTables->FilterCTab[row].data();
    V.WFilter_r = V.WFilterTables->FilterRTab[row].data();
    V.WlpFilter.c = V.WFilter_c[V.WFilterFc - FilterFcMin];
    V.WlpFilter.r = V.WFilter_r[V.WFilterFc - FilterFcMin];
    V.WlpFilter.history_0 = V.WlpFilter.history_1 = V.WlpFilter.history_01 = V.WlpFilter.history_11 = 0;
    V.WlpFilter.defined = V.WFilterFc < 13400;  // a cutoff this high starts with the filter off
  }

  // The note modulators' sums, applied once the voice's own values stand.
  void ApplyNoteModulatorSums()
  {
    // Runs after Filter so the sums adjust the resolved cutoff and Q. The results then become the
    // new base, so later controller modulation starts from the velocity- and key-adjusted values.
    int* s = Sums;
    if (s[genInitialFilterFc]) {
      SetFilterFc(V, s[genInitialFilterFc], V.WFilterFc);
      V.WFilterFc0 = V.WFilterFc;
    }
    if (s[genInitialFilterQ]) {
      SetFilterQ(V, s[genInitialFilterQ], V.WlpFilterQ);
      V.WlpFilterQ0 = V.WlpFilterQ;
    }
    ApplyModulationSums(V, s, true);
  }

  void ControllerModulators(const TPCCModulatorArray& layerMods)
  {
    Zone.Split.GetCCImods(Engine.FScratchMods, Zone.Global);
    bool dropped = false;
    for (const TCCModulator* m : Engine.FScratchMods)
      dropped |= !V.CCModulatorArr.Add(m);
    for (const TCCModulator* m : layerMods)
      dropped |= !V.CCModulatorArr.Add(m);
    if (dropped)
      Info("CreateWave: more than %d controller modulators on a voice; the rest are ignored", MaxVoiceModulators);
  }

  // The order matters. NoteModulators must fill Sums and VelocityGain before SampleWindow and
  // GainAndPan read them. Filter must set the base values before ApplyNoteModulatorSums changes
  // them. ControllerModulators comes last because it reuses FScratchMods.
  void Build(const TPCCModulatorArray& layerMods, const TPCCModulatorArray& layerNoteMods)
  {
    SR = Engine.FRate;
    V.WOutputRate = Engine.FRate;
    NoteModulators(layerNoteMods);
    SampleWindow();
    Pitch();
    GainAndPan();
    VolumeEnvelope();
    ModulationEnvelope();
    Lfos();
    Filter();
    ApplyNoteModulatorSums();
    ControllerModulators(layerMods);
  }
};

// A rate of 0 falls back to DefaultOutputRate.
TNoteEngine::TNoteEngine(uint32_t outputRate) : FRate(outputRate ? outputRate : DefaultOutputRate)
{
  Init();
  FFilterTables = FilterTablesFor(FRate);
  FVoicePool = std::make_unique<WNoteWaveRec[]>(MaxVoices);
  FFreeVoices.resize(MaxVoices);
  // The free lists are filled in reverse, so the first NewVoice or NewNote takes pool slot 0.
  for (int i = 0; i < MaxVoices; ++i)
    FFreeVoices[static_cast<size_t>(i)] = &FVoicePool[static_cast<size_t>(MaxVoices - 1 - i)];
  FFreeVoiceCount = MaxVoices;
  FNotePool = std::make_unique<TrackDataRec[]>(MaxNotes);
  FFreeNotes.resize(MaxNotes);
  for (int i = 0; i < MaxNotes; ++i)
    FFreeNotes[static_cast<size_t>(i)] = &FNotePool[static_cast<size_t>(MaxNotes - 1 - i)];
  FFreeNoteCount = MaxNotes;
  // One stereo block of MaxBlockLength frames per MIDI channel.
  FMix.assign(static_cast<size_t>(NumMidiChannels) * 2 * MaxBlockLength, 0.0f);
  FRender.reset(new TRenderScratch());
  // Reserved so that CreateWave can collect up to 256 modulators per list without growing them.
  FScratchMods.reserve(256);
  FScratchMods2.reserve(256);
  FScratchLayerNoteMods.reserve(256);
  ResetControllers();
}

TNoteEngine::~TNoteEngine() = default;

// Returns null when all MaxVoices are taken; otherwise the voice is reset to defaults before it is
// handed out.
PWNoteWaveRec TNoteEngine::NewVoice() noexcept
{
  if (FFreeVoiceCount == 0)
    return nullptr;
  PWNoteWaveRec v = FFreeVoices[static_cast<size_t>(--FFreeVoiceCount)];
  *v = WNoteWaveRec{};
  return v;
}

void TNoteEngine::FreeVoice(PWNoteWaveRec v) noexcept
{
  // Because of the count check, a pointer returned more often than it was taken cannot write past
  // the free list.
  if (v && FFreeVoiceCount < MaxVoices)
    FFreeVoices[static_cast<size_t>(FFreeVoiceCount++)] = v;
}

int TNoteEngine::VoiceCount() const
{
  return MaxVoices - FFreeVoiceCount;
}

// Key and velocity are clamped to 0..127 and the channel is masked to 0..15; a new note starts in
// KEY_DOWN with no voices.
PTrackDataRec TNoteEngine::NewNote(int key, int velocity, int channel)
{
  if (FFreeNoteCount == 0)
    return nullptr;
  PTrackDataRec note = FFreeNotes[static_cast<size_t>(--FFreeNoteCount)];
  *note = TrackDataRec{};
  note->Note = static_cast<uint8_t>(std::clamp(key, 0, 127));
  note->Vel = static_cast<uint8_t>(std::clamp(velocity, 0, 127));
  note->Chnl = static_cast<int8_t>(channel & 15);
  note->WKeyState = KEY_DOWN;
  return note;
}

// Returns the note's voices to their pool before the note itself.
void TNoteEngine::FreeNote(PTrackDataRec note) noexcept
{
  if (!note)
    return;
  for (PWNoteWaveRec v : note->WTRz)
    FreeVoice(v);
  note->WTRz.Count = 0;
  if (FFreeNoteCount < MaxNotes)
    FFreeNotes[static_cast<size_t>(FFreeNoteCount++)] = note;
}

// With create false, this only counts the splits that would sound, taking no voices. A null
// selector means the whole preset. Key 0 plays as key 1. On an exception, the voices this call
// added are released and 0 is returned.
int TNoteEngine::CreateWave(PTrackDataRec note, RPresetData preset, bool create, const RZoneSelector* selector)
{
  if (!note)
    return 0;
  RZoneSelector all;
  all.Preset = preset;
  const RZoneSelector& sel = selector ? *selector : all;
  const int firstVoice = note->WTRz.Count;
  const int key = note->Note == 0 ? 1 : note->Note;
  int count = 0;
  bool poolEmpty = false;

  // The splits of one instrument that sound the note; layerGens and layerMods come from the layer.
  auto splits = [&](RInstData inst, int onlySplit, bool useGlobal, const sfInstGenListArr* layerGens,
                    const TPCCModulatorArray& layerMods, const TPCCModulatorArray& layerNoteMods) {
    if (!inst || inst->SplitIGENs.empty())
      return;
    // Split 0 is the global split; the sounding splits start at 1.
    const RInstGenData* global = useGlobal ? &inst->SplitIGENs[0] : nullptr;
    for (int s = 1; s < inst->numSplits(); ++s) {
      // onlySplit of 1 or more restricts the loop to that split; preset mode passes -1.
      if (onlySplit >= 1 && s != onlySplit)
        continue;
      const RInstGenData& split = inst->SplitIGENs[static_cast<size_t>(s)];
      RSampleData sd = split.iSampleData;
      // ROM samples and samples with a zero rate are skipped; Pitch divides by the sample rate.
      if (!sd || sd->SampleType > RomSampleFirst || sd->SampleRate == 0)
        continue;
      const TZonePair zone{split, global, layerGens};
      if (!InRange(zone.Range(genKeyRange), key) || !InRange(zone.Range(genVelRange), note->Vel))
        continue;
      // If several matching splits define an exclusive class, the last one wins.
      if (zone.SplitDefined(genExclusiveClass))
        note->WExclusiveClass = static_cast<uint8_t>(zone.SplitOnly(genExclusiveClass, 0, true));
      // Missing waves are loaded on demand when LoadMissingSamples allows it. Otherwise the
      // sample's uid is reported through SampleNotLoaded and the split is skipped.
      if (sd->Wave.empty() && inst->Sf2 && LoadMissingSamples)
        inst->Sf2->GetRSampleDataWav(sd, nullptr);
      if (sd->Wave.empty()) {
        if (!LoadMissingSamples && SampleNotLoaded)
          SampleNotLoaded(sd->Uid);
        continue;
      }
      if (!create) {
        ++count;
        continue;
      }
      // The per-note cap applies, and once the pool is empty the remaining splits are skipped with
      // a single trace line.
      if (note->WTRz.Count >= MaxVoicesPerNote || poolEmpty)
        continue;
      PWNoteWaveRec v = NewVoice();
      if (!v) {
        poolEmpty = true;
        Info("CreateWave: all %d voices are in use", MaxVoices);
        continue;
      }
      // The note's own velocity is overwritten, so later splits' velocity ranges and velocity
      // modulators see the new value.
      if (zone.SplitDefined(genVelocity))
        note->Vel = static_cast<uint8_t>(std::clamp<int>(zone.SplitAmount(genVelocity), 0, 127));
      note->WTRz.Items[static_cast<size_t>(note->WTRz.Count++)] = v;
      TVoiceBuilder builder{*this, *note, zone, sd, key, *v};
      builder.Build(layerMods, layerNoteMods);
      ++count;
    }
  };

  try {
    if (sel.Preset) {
      RPresetData pd = sel.Preset;
      if (pd->Layers.empty())
        return 0;
      // The global layer takes part when all layers sound or when UseGlobal asks for it.
      const bool useGlobal = sel.Layer < 1 || sel.UseGlobal;
      const RPresetLayersData* global = useGlobal ? &pd->Layers[0] : nullptr;
      for (int l = 1; l < pd->numLayers(); ++l) {
        if (sel.Layer >= 1 && l != sel.Layer)
          continue;
        const RPresetLayersData& layer = pd->Layers[static_cast<size_t>(l)];
        if (!layer.instData)
          continue;
        uint16_t range = 0;
        layer.GetPGEN(genKeyRange, range);
        if (!InRange(range, key))
          continue;
        layer.GetPGEN(genVelRange, range);
        if (!InRange(range, note->Vel))
          continue;
        // The layer's generators start as the global layer's, and the layer's defined slots
        // replace them.
        sfInstGenListArr gens = global ? global->pgens : sfInstGenListArr{};
        for (size_t g = 0; g < gens.size(); ++g)
          if (layer.pgens[g].defined)
            gens[g] = layer.pgens[g];
        // The layer's modulators, chosen by source as at instrument level: velocity and key ones
        // act at note start, the others when their controller moves.
        FScratchMods2.clear();
        FScratchLayerNoteMods.clear();
        for (const TCCModulator& m : layer.CCModulatorArray) {
          if (IsNoteSource(m.Source1))
            FScratchLayerNoteMods.push_back(&m);
          else if (ModSourceIsControllable(m.Source1))
            FScratchMods2.push_back(&m);
        }
        if (global) {
          for (const TCCModulator& m : global->CCModulatorArray) {
            if (IsNoteSource(m.Source1)) {
              // A layer's own velocity or key modulator replaces an identical one of the global layer.
              if (std::none_of(layer.CCModulatorArray.begin(), layer.CCModulatorArray.end(),
                               [&](const TCCModulator& own) { return own.SameShape(m); }))
                FScratchLayerNoteMods.push_back(&m);
            } else if (ModSourceIsControllable(m.Source1)) {
              FScratchMods2.push_back(&m);
            }
          }
        }
        splits(layer.instData, -1, true, &gens, FScratchMods2, FScratchLayerNoteMods);
      }
    } else if (sel.Inst) {
      FScratchMods2.clear();
      FScratchLayerNoteMods.clear();
      splits(sel.Inst, sel.Split, sel.Split < 1 || sel.UseGlobal, nullptr, FScratchMods2, FScratchLayerNoteMods);
    }
  } catch (const std::exception& e) {
    Info("CreateWave: %s", e.what());
    if (create) {
      // Only voices added by this call are freed, so voices the note already had before the call
      // remain.
      for (int i = firstVoice; i < note->WTRz.Count; ++i)
        FreeVoice(note->WTRz.Items[static_cast<size_t>(i)]);
      note->WTRz.Count = firstVoice;
    }
    return 0;
  }
  return count;
}

void TNoteEngine::MakeVolumes(PTrackDataRec note, PWNoteWaveRec voice) noexcept
{
  auto make = [](WNoteWaveRec& v) {
    // The left and right volumes are pan times attenuation. A given voice takes precedence over
    // the note; with neither, nothing happens.
    v.WVolumeL = v.WLpan * v.WAttenuation;
    v.WVolumeR = v.WAttenuation * v.WRpan;
  };
  if (voice) {
    make(*voice);
    return;
  }
  if (note)
    for (PWNoteWaveRec v : note->WTRz)
      make(*v);
}

// Returns false when the active list already holds MaxNotes. Voices with controller modulators are
// evaluated at once, so a new note starts from the current controller positions.
bool TNoteEngine::AddNote(PTrackDataRec note)
{
  if (!note || FNoteCount >= MaxNotes)
    return false;
  FNotes[static_cast<size_t>(FNoteCount++)] = note;
  for (PWNoteWaveRec v : note->WTRz)
    if (v->CCModulatorArr.Count > 0)
      UpdateCCModulators(note->Chnl & 15, *v);
  return true;
}

void TNoteEngine::TurnKeyOff(PTrackDataRec note, bool usePedal) noexcept
{
  if (!note || note->WTRz.Count == 0 || KeyReleased(note->WKeyState))
    return;
  // The pedal holds only a key that is still down, and only when asked and the channel's hold
  // pedal is on.
  const bool pedal = note->WKeyState == KEY_DOWN && usePedal && Channels[note->Chnl & 15].HoldPedal;
  note->WKeyState = pedal ? KEY_HOLD : KEY_UP;
  // A key held by the pedal keeps sounding as it was; the release starts when the pedal lets go.
  if (pedal)
    return;
  for (PWNoteWaveRec v : note->WTRz) {
    // When WCount is 0, the release starts from full level.
    if (note->WCount == 0)
      v->WVolEnv.Envelope = 1;
    v->WModEnvIx = v->WVolEnvIx = 0;
    v->WModEnv.TablePos = 0;
    // A table release continues from the decay-table position that matches the current level, so
    // the level does not jump.
    if (v->WVolEnv.ReleaseStepS == 0) {
      v->WVolEnv.TablePos = DecayIndexOf(v->WVolEnv.Envelope);
      v->WVolEnvIx = static_cast<uint16_t>(v->WVolEnv.TablePos);
    }
  }
}

// A quick shut-off marks the note KEY_CUT, so repeated calls do nothing. It shortens any release
// longer than 0.2 s to 0.2 s (9600 samples at 48000 Hz). A non-quick shut-off is a key release
// that ignores the pedal.
void TNoteEngine::ShutKeyOff(PTrackDataRec note, bool quick) noexcept
{
  if (!note || note->WTRz.Count == 0 || note->WKeyState == KEY_CUT)
    return;
  if (!quick) {
    TurnKeyOff(note, false);
    return;
  }
  note->WKeyState = KEY_CUT;
  const double c = 0.2 * FRate;
  const int zero = SynthTables().DecayZeroIndex;
  for (PWNoteWaveRec v : note->WTRz) {
    TEnvelope& e = v->WVolEnv;
    if (e.Release > c) {
      // This follows the same linear-or-table choice as VolumeEnvelope, but rounds instead of
      // truncating.
      if (std::lround(c / zero) < 3) {
        e.ReleaseStepS = static_cast<float>(1 / c);
        e.ReleaseStep = -1;
      } else {
        e.ReleaseStepS = 0;
        e.ReleaseStep = zero / c;
      }
      e.Release = static_cast<uint32_t>(std::lround(c));
    }
    v->WModEnvIx = v->WVolEnvIx = 0;
    if (e.ReleaseStepS == 0) {
      e.TablePos = DecayIndexOf(e.Envelope);
      v->WVolEnvIx = static_cast<uint16_t>(e.TablePos);
    }
  }
}

void TNoteEngine::CalcFilterFc1(PTrackDataRec note) noexcept
{
  if (!note)
    return;
  // The stored cutoff goes through an exponential to hertz, then to cents above 8.176 Hz, for
  // example 0 gives about 4418 before clamping. Values above 127 leave the cutoff at FilterFcMax,
  // which switches the filter off.
  const int value = Channels[note->Chnl & 15].NrpnCutoff;
  int cutoff = FilterFcMax;
  if (value <= 127) {
    const double hz = 104.93 * std::exp(0.033577 * value);
    cutoff = std::clamp(static_cast<int>(std::lround(1200 * std::log2(hz / 8.176))), FilterFcMin, FilterFcMax);
  }
  for (PWNoteWaveRec v : note->WTRz) {
    // The envelope and LFO filter depths are zeroed so the set cutoff stays fixed.
    v->WModEnvToFilterFc = v->WModLFOToFilterFc = 0;
    v->WFilterFc = v->WFilterFcNew = static_cast<uint16_t>(cutoff);
    v->WlpFilter.c = v->WFilter_c[cutoff - FilterFcMin];
    v->WlpFilter.r = v->WFilter_r[cutoff - FilterFcMin];
    v->WlpFilter.defined = cutoff < FilterFcMax;
  }
}

// The stored value is clamped to 0..127 and applied at once to every active note on the channel
// that has voices.
void TNoteEngine::SetNrpnFilter(int ch, bool cutoff, int value) noexcept
{
  TChannelState& channel = Channels[static_cast<size_t>(ch & 15)];
  (cutoff ? channel.NrpnCutoff : channel.NrpnResonance) = static_cast<uint16_t>(std::clamp(value, 0, 127));
  for (int i = 0; i < FNoteCount; ++i) {
    PTrackDataRec note = FNotes[static_cast<size_t>(i)];
    if (!note || (note->Chnl & 15) != (ch & 15) || note->WTRz.Count <= 0)
      continue;
    if (cutoff)
      CalcFilterFc1(note);
    else
      CalcFilterFq1(note);
  }
}

void TNoteEngine::CalcFilterFq1(PTrackDataRec note) noexcept
{
  if (!note)
    return;
  // The new Q lies between lo and hi, weighted by the voice's cutoff in hertz over 20000.
  const double value = Channels[note->Chnl & 15].NrpnResonance;
  const double lo = 1.906 * value + 44.28;
  const double hi = (0.00631 * value + 0.719) * value - 3.605;
  for (PWNoteWaveRec v : note->WTRz) {
    // Voices whose cutoff is at or above FilterFcMax, where the filter is off, or below
    // FilterFcMin keep their Q.
    if (v->WFilterFc < FilterFcMin || v->WFilterFc >= FilterFcMax)
      continue;
    const int q = std::clamp(static_cast<int>(std::lround(lo + (hi - lo) * AbsCentsToHz(v->WFilterFc) / 20000)), 0, 960);
    // The row is Q/10 rounded and held within the table; Q 255 rounds to row 26.
    const int row = std::clamp(static_cast<int>(std::lround(q / 10.0)), 0, FilterRows - 1);
    v->WlpFilterQ = static_cast<uint16_t>(q);
    v->WFilter_c = FFilterTables->FilterCTab[static_cast<size_t>(row)].data();
    v->WFilter_r = FFilterTables->FilterRTab[static_cast<size_t>(row)].data();
    // A pending cutoff in WFilterFcNew, when non-zero, is used in place of WFilterFc.
    const int fc = v->WFilterFcNew ? v->WFilterFcNew : v->WFilterFc;
    v->WlpFilter.c = v->WFilter_c[fc - FilterFcMin];
    v->WlpFilter.r = v->WFilter_r[fc - FilterFcMin];
    v->WlpFilter.defined = v->WFilterFc < FilterFcMax;
    v->WlpFilter.gain = FilterDcGain(q);
  }
}

}  // namespace zelto
