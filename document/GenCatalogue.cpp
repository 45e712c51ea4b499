// The generator and modulator catalogue.
#include "GenCatalogue.h"

#include <cfenv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string_view>

namespace zelto {

// Each row is {Number, SfName, DisplayName, Min, Max, Default, Snap}, and row i must carry number
// i because GenTable is indexed by generator number. Snap picks the rows SnapGeneratorValue
// rounds. Default is what SnapGeneratorValue stores when rounding fails. Min and Max bound
// GetAmountWithinLimits, except for the rows IsIndexOrRange excludes.
constexpr std::array<TGenInfo, NumGenerators> GenTable = {{
    {0, "startAddrsOffset", "Sample start offset, Fine", -32768, 32767, 0, gsNone},
    {1, "endAddrsOffset", "Sample end offset, Fine", -32768, 32767, 0, gsNone},
    {2, "startloopAddrsOffset", "Loop Start, Fine", -32768, 32767, 0, gsNone},
    {3, "endloopAddrsOffset", "Loop End, Fine", -32768, 32767, 0, gsNone},
    {4, "startAddrsCoarseOffset", "Sample start offset, Coarse", 0, 32767, 0, gsNone},
    {5, "modLfoToPitch", "Mod LFO->Pitch (c)", -1200, 1200, 0, gsNone},
    {6, "vibLfoToPitch", "Vib LFO->Pitch (c)", -1200, 1200, 0, gsNone},
    {7, "modEnvToPitch", "Mod Env->Pitch (c)", -1200, 1200, 0, gsNone},
    {8, "initialFilterFc", "Filter Frequency (Hz)", 1500, 13508, 13508, gsFrequency},
    {9, "initialFilterQ", "Filter Resonance (dB)", 0, 960, 0, gsNone},
    {10, "modLfoToFilterFc", "Mod LFO->Filter (c)", -7200, 7200, 0, gsNone},
    {11, "modEnvToFilterFc", "Mod Env->Filter (c)", -7200, 7200, 0, gsNone},
    {12, "endAddrsCoarseOffset", "Sample end offset, Coarse", -32768, 32767, 0, gsNone},
    {13, "modLfoToVolume", "Mod LFO->Volume (dB)", -960, 960, 0, gsNone},
    {14, "unused1", "Vib LFO->Volume (dB)", -960, 960, 0, gsNone},
    {15, "chorusEffectsSend", "Chorus Send (%)", 0, 1000, 0, gsNone},
    {16, "reverbEffectsSend", "Reverb Send (%)", 0, 1000, 0, gsNone},
    {17, "pan", "Pan (%)", -500, 500, 0, gsNone},
    {18, "unused2", "!18", -12000, 5186, -12000, gsTime},
    {19, "unused3", "!19", -12000, 5186, -12000, gsTime},
    {20, "unused4", "Play To End (Y/N)", 0, 1, 0, gsNone},
    {21, "delayModLFO", "Mod LFO Delay (s)", -12000, 5000, -12000, gsTime},
    {22, "freqModLFO", "Mod LFO Frequency (Hz)", -16000, 4500, 0, gsFrequency},
    {23, "delayVibLFO", "Vib LFO Delay (s)", -12000, 5000, -12000, gsTime},
    {24, "freqVibLFO", "Vib LFO Frequency (Hz)", -16000, 4500, 0, gsFrequency},
    {25, "delayModEnv", "Mod Env Delay (s)", -12000, 5000, -12000, gsTime},
    {26, "attackModEnv", "Mod Env Attack (s)", -12000, 8000, -12000, gsTime},
    {27, "holdModEnv", "Mod Env Hold (s)", -12000, 5000, -12000, gsTime},
    {28, "decayModEnv", "Mod Env Decay (s)", -12000, 8000, -12000, gsTime},
    {29, "sustainModEnv", "Mod Env Sustain (%)", 0, 1000, 0, gsNone},
    {30, "releaseModEnv", "Mod Env Release (s)", -12000, 8000, -12000, gsTime},
    {31, "keynumToModEnvHold", "Key->Mod Env Hold (x)", -1200, 1200, 0, gsNone},
    {32, "keynumToModEnvDecay", "Key->Mod Env Decay(x)", -1200, 1200, 0, gsNone},
    {33, "delayVolEnv", "Vol Env Delay (s)", -12000, 5000, -12000, gsTime},
    {34, "attackVolEnv", "Vol Env Attack (s)", -12000, 8000, -12000, gsTime},
    {35, "holdVolEnv", "Vol Env Hold (s)", -12000, 5000, -12000, gsTime},
    {36, "decayVolEnv", "Vol Env Decay (s)", -12000, 8000, -12000, gsTime},
    {37, "sustainVolEnv", "Vol Env Sustain(dB)", 0, 1440, 0, gsNone},
    {38, "releaseVolEnv", "Vol Env Release (s)", -12000, 8000, -12000, gsTime},
    {39, "keynumToVolEnvHold", "Key->Vol Env Hold (x)", -1200, 1200, 0, gsNone},
    {40, "keynumToVolEnvDecay", "Key->Vol Env Decay(x)", -1200, 1200, 0, gsNone},
    {41, "instrument", "Instrument", 0, 0, 0, gsNone},
    {42, "reserved1", "!42", 0, 0, 0, gsNone},
    {43, "keyRange", "Key Range", 0, 127, 0x7F00, gsNone},
    {44, "velRange", "Velocity Range", 0, 127, 0x7F00, gsNone},
    {45, "startloopAddrsCoarseOffset", "Loop Begin, Coarse", -32768, 32767, 0, gsNone},
    {46, "keynum", "Key number", 0, 127, 0, gsNone},
    {47, "velocity", "Velocity", 0, 127, 0, gsNone},
    {48, "initialAttenuation", "Attenuation (dB)", -960, 1440, 0, gsNone},
    {49, "reserved2", "!49", 0, 0, 0, gsNone},
    {50, "endloopAddrsCoarseOffset", "Loop End, Coarse", -32768, 32767, 0, gsNone},
    {51, "coarseTune", "Tune, Coarse (st)", -120, 120, 0, gsNone},
    {52, "fineTune", "Tune, Fine (c)", -99, 99, 0, gsNone},
    {53, "sampleID", "SampleID", 0, 0, 0, gsNone},
    {54, "sampleModes", "Sample Mode (Loop?)", 0, 10, 0, gsNone},
    {55, "reserved3", "!55", 0, 0, 0, gsNone},
    {56, "scaleTuning", "Scale Tuning (c)", 0, 1200, 100, gsNone},
    {57, "exclusiveClass", "Exclusive Class", 0, 127, 0, gsNone},
    {58, "overridingRootKey", "Root Key", 0, 127, -1, gsNone},
}};

namespace {

// The named constants and the table must agree, number by number and name by name.
struct TNamedGenerator {
  // The constant whose value must equal the row index.
  TGenNumber Gen;
  // Compared character by character with GenTable's SfName at the same index.
  std::string_view SfName;
};
// Kept in generator number order: GeneratorNamesMatchTable compares entry i with row i and with
// the number i, so a reordered or missing entry stops the build.
constexpr TNamedGenerator NamedGenerators[] = {
    {genStartAddrsOffset, "startAddrsOffset"},
    {genEndAddrsOffset, "endAddrsOffset"},
    {genStartloopAddrsOffset, "startloopAddrsOffset"},
    {genEndloopAddrsOffset, "endloopAddrsOffset"},
    {genStartAddrsCoarseOffset, "startAddrsCoarseOffset"},
    {genModLfoToPitch, "modLfoToPitch"},
    {genVibLfoToPitch, "vibLfoToPitch"},
    {genModEnvToPitch, "modEnvToPitch"},
    {genInitialFilterFc, "initialFilterFc"},
    {genInitialFilterQ, "initialFilterQ"},
    {genModLfoToFilterFc, "modLfoToFilterFc"},
    {genModEnvToFilterFc, "modEnvToFilterFc"},
    {genEndAddrsCoarseOffset, "endAddrsCoarseOffset"},
    {genModLfoToVolume, "modLfoToVolume"},
    {genUnused1, "unused1"},
    {genChorusEffectsSend, "chorusEffectsSend"},
    {genReverbEffectsSend, "reverbEffectsSend"},
    {genPan, "pan"},
    {genUnused2, "unused2"},
    {genUnused3, "unused3"},
    {genUnused4, "unused4"},
    {genDelayModLFO, "delayModLFO"},
    {genFreqModLFO, "freqModLFO"},
    {genDelayVibLFO, "delayVibLFO"},
    {genFreqVibLFO, "freqVibLFO"},
    {genDelayModEnv, "delayModEnv"},
    {genAttackModEnv, "attackModEnv"},
    {genHoldModEnv, "holdModEnv"},
    {genDecayModEnv, "decayModEnv"},
    {genSustainModEnv, "sustainModEnv"},
    {genReleaseModEnv, "releaseModEnv"},
    {genKeynumToModEnvHold, "keynumToModEnvHold"},
    {genKeynumToModEnvDecay, "keynumToModEnvDecay"},
    {genDelayVolEnv, "delayVolEnv"},
    {genAttackVolEnv, "attackVolEnv"},
    {genHoldVolEnv, "holdVolEnv"},
    {genDecayVolEnv, "decayVolEnv"},
    {genSustainVolEnv, "sustainVolEnv"},
    {genReleaseVolEnv, "releaseVolEnv"},
    {genKeynumToVolEnvHold, "keynumToVolEnvHold"},
    {genKeynumToVolEnvDecay, "keynumToVolEnvDecay"},
    {genInstrument, "instrument"},
    {genReserved1, "reserved1"},
    {genKeyRange, "keyRange"},
    {genVelRange, "velRange"},
    {genStartloopAddrsCoarseOffset, "startloopAddrsCoarseOffset"},
    {genKeynum, "keynum"},
    {genVelocity, "velocity"},
    {genInitialAttenuation, "initialAttenuation"},
    {genReserved2, "reserved2"},
    {genEndloopAddrsCoarseOffset, "endloopAddrsCoarseOffset"},
    {genCoarseTune, "coarseTune"},
    {genFineTune, "fineTune"},
    {genSampleID, "sampleID"},
    {genSampleModes, "sampleModes"},
    {genReserved3, "reserved3"},
    {genScaleTuning, "scaleTuning"},
    {genExclusiveClass, "exclusiveClass"},
    {genOverridingRootKey, "overridingRootKey"},
};

// Evaluated at compile time by the static_assert below. It fails on any difference in count, on a
// row or constant whose number is not its index, or on a name that differs.
constexpr bool GeneratorNamesMatchTable()
{
  // A count mismatch is checked first so the loop never indexes past NamedGenerators.
  if (std::size(NamedGenerators) != GenTable.size())
    return false;
  for (size_t i = 0; i < GenTable.size(); ++i)
    if (NamedGenerators[i].Gen != i || GenTable[i].Number != i || std::string_view(GenTable[i].SfName) != NamedGenerators[i].SfName)
      return false;
  return true;
}
static_assert(GeneratorNamesMatchTable(), "a generator constant does not match the catalogue");

}  // namespace

namespace {

// Generators whose amount is an index or a lo/hi byte pair, never a value to clamp.
bool IsIndexOrRange(int gen)
{
  // These rows have limits 0..0 or a byte-pair default such as 0x7F00. Clamping would turn every
  // instrument or sample index into 0 and a 36..96 key range into 127, so they are passed through
  // untouched.
  return gen == genInstrument || gen == genReserved1 || gen == genKeyRange || gen == genVelRange ||
         gen == genReserved2 || gen == genSampleID || gen == genReserved3;
}

}  // namespace

void GetAmountWithinLimits(int gen, int& value)
{
  // Out-of-table numbers and index or range generators leave value unchanged, so callers may pass
  // any generator number.
  if (gen < 0 || gen >= NumGenerators || IsIndexOrRange(gen))
    return;
  // Example: a fine tune of 150 against the row's -99..99 becomes 99.
  value = std::clamp<int>(value, GenTable[gen].Min, GenTable[gen].Max);
}

namespace {

// The value whose seconds or hertz, written with four significant digits, are those of v.
// Returns INT32_MIN when the computation fails.
int32_t SnapToFourDigits(TGenSnap snap, int v)
{
  // Frequencies are 8.176 Hz times 2^(v/1200) and times are 1 s times 2^(v/1200), so the same
  // rounding serves both.
  const float base = snap == gsFrequency ? 8.176f : 1.0f;
  const double x = static_cast<double>(base) * std::exp2(v / 1200.0);
  char text[40];
  // "%.3e" prints one digit before the point and three after, which gives the four significant
  // digits. Example, time v = 1: x = 1.000577… prints as "1.001e+00".
  std::snprintf(text, sizeof text, "%.3e", x);
  const float m = std::strtof(text, nullptr);
  // A zero mantissa cannot go through the logarithm, so v is kept as it is.
  if (m == 0.0f)
    return v;
  // Converts the rounded seconds or hertz back to cents; the divisor is ln 2^(1/1200). Continuing
  // v = 1: 1200·log2(1.001) ≈ 1.73, so v = 1 snaps to 2. For v = -12000, "9.766e-04" comes back as
  // about -11999.93 and stays -12000.
  const double r = std::log(static_cast<double>(m) / static_cast<double>(base)) / std::log(std::exp2(1.0 / 1200.0));
  // Non-finite or huge results are reported as INT32_MIN, which SnapGeneratorValue replaces with
  // the generator's default.
  if (!std::isfinite(r) || std::fabs(r) > 1e6)
    return INT32_MIN;
  // nearbyint follows the current rounding mode, so the mode is set to nearest first. The calling
  // thread keeps that mode afterwards.
  std::fesetround(FE_TONEAREST);
  return static_cast<int32_t>(std::nearbyint(r));  // halves go to the even neighbour
}

// Banks repeat the same few hundred values thousands of times: each is formatted once per process.
// Entries hold the result + 0x10000 (0: not yet known); racing threads store the same value.
std::array<std::atomic<int32_t>, 65536> SnapCache[2];

int32_t CachedSnap(TGenSnap snap, int v)
{
  // One table per snap kind. The cast maps each int16 value to its own slot, with negatives
  // wrapping: -12000 lands in slot 53536. Callers must pass values already clamped to a
  // generator's int16 limits.
  std::atomic<int32_t>& entry = SnapCache[snap == gsFrequency ? 1 : 0][static_cast<uint16_t>(v)];
  // Each entry is self-contained and no other data is published through it, so relaxed ordering is
  // used. A thread that still sees 0 simply computes the same result again.
  int32_t known = entry.load(std::memory_order_relaxed);
  if (known == 0) {
    const int32_t result = SnapToFourDigits(snap, v);
    // Adding 0x10000 keeps every int16 result positive and non-zero, so 0 can mean "not computed".
    // Example: -12000 is stored as 53536. A failure is stored as INT32_MIN itself so it is not
    // recomputed.
    known = result == INT32_MIN ? INT32_MIN : result + 0x10000;
    entry.store(known, std::memory_order_relaxed);
  }
  return known == INT32_MIN ? INT32_MIN : known - 0x10000;
}

}  // namespace

int16_t SnapGeneratorValue(int gen, int value)
{
  // The first clamp keeps the cache index and the conversion within the generator's range.
  GetAmountWithinLimits(gen, value);
  // Generators outside the table, or without a snap kind, are only clamped. The int16 cast cannot
  // overflow for table rows, because the clamp applied their int16 limits.
  if (gen < 0 || gen >= NumGenerators || GenTable[gen].Snap == gsNone)
    return static_cast<int16_t>(value);
  const int32_t snapped = CachedSnap(GenTable[gen].Snap, value);
  value = snapped == INT32_MIN ? GenTable[gen].Default : snapped;
  // The snapped value can land just past Min or Max, so the limits are applied again.
  GetAmountWithinLimits(gen, value);
  return static_cast<int16_t>(value);
}

uint8_t GetModFuncNum(unsigned type, unsigned direction, unsigned polarity)
{
  // Types above 3 collapse to code 0, that is linear, min to max, unipolar.
  if (type > 3)
    return 0;
  // Bit 0 holds direction, bit 1 polarity and bits 2–3 the type. Example: concave (1), max to min
  // (1), unipolar (0) gives 4 + 1 + 0 = 5, the curve of the first default modulator.
  return static_cast<uint8_t>(4 * type + (direction & 1) + 2 * (polarity & 1));
}

TModFuncDetails GetModFuncDetails(uint8_t curve)
{
  // Only four bits carry meaning, so higher bits are dropped and Type always comes out 0..3.
  // Example: 5 gives type 1, direction 1, polarity 0.
  curve &= 15;
  return {static_cast<uint8_t>(curve / 4), static_cast<uint8_t>(curve & 1), static_cast<uint8_t>((curve >> 1) & 1)};
}

void GetModulatorData2(uint16_t oper, uint8_t& source, uint8_t& curve)
{
  // The low byte holds the source number together with the MIDI controller flag in bit 7.
  source = static_cast<uint8_t>(oper & 0xFF);
  // Bit 8 is direction, bit 9 polarity, and bits 10 and up are the type. Example: 0x0502 gives
  // source 2 and curve 5.
  curve = GetModFuncNum(oper >> 10, (oper >> 8) & 1, (oper >> 9) & 1);
}

uint16_t ModOperator(uint8_t source, uint8_t curve)
{
  const TModFuncDetails d = GetModFuncDetails(curve);
  // Rebuilds the operator bit layout that GetModulatorData2 reads. Example: source 2 with curve 5
  // gives 1024 + 256 + 2 = 0x0502.
  return static_cast<uint16_t>(d.Type * 1024 + d.Polarity * 512 + d.Direction * 256 + source);
}

sfModList GetSfMod(const TCCModulator& mod)
{
  // Value-initialised so any member not set below is zero.
  sfModList rec{};
  rec.sfModSrcOper = ModOperator(mod.Source1, mod.Curve1);
  rec.sfModDestOper = mod.GenOp;
  rec.modAmount = mod.Amount;
  rec.sfModAmtSrcOper = ModOperator(mod.Source2, mod.Curve2);
  // The transform operator is always written as 0; ModulatorFromFile does not read it back.
  rec.sfModTransOper = 0;
  return rec;
}

TCCModulator ModulatorFromFile(const sfModList& rec)
{
  TCCModulator mod;
  // Only the low byte of the destination operator is kept.
  mod.GenOp = static_cast<uint8_t>(rec.sfModDestOper);
  mod.Amount = rec.modAmount;
  GetModulatorData2(rec.sfModSrcOper, mod.Source1, mod.Curve1);
  GetModulatorData2(rec.sfModAmtSrcOper, mod.Source2, mod.Curve2);
  return mod;
}

// Source numbers with the controller flag clear, in ascending order, matching NamedSources entry
// by entry.
constexpr std::array<TModSourceInfo, NumGeneralControllers> ModSourceTable = {{
    {0, "No Controller"},
    {2, "Note-On Velocity"},
    {3, "Note-On Key Number"},
    {10, "Poly Pressure"},
    {13, "Channel Pressure"},
    {14, "Pitch Wheel"},
    {16, "Pitch Wheel Sensitivity"},
    {127, "Link"},
}};

namespace {

struct TNamedSource {
  TModSource Source;
  std::string_view SfName;
};
// Must list the same sources in the same order as ModSourceTable; SourceNamesMatchTable compares
// them by position.
constexpr TNamedSource NamedSources[] = {
    {msNoController, "No Controller"},
    {msNoteOnVelocity, "Note-On Velocity"},
    {msNoteOnKeyNumber, "Note-On Key Number"},
    {msPolyPressure, "Poly Pressure"},
    {msChannelPressure, "Channel Pressure"},
    {msPitchWheel, "Pitch Wheel"},
    {msPitchWheelSensitivity, "Pitch Wheel Sensitivity"},
    {msLink, "Link"},
};

constexpr bool SourceNamesMatchTable()
{
  if (std::size(NamedSources) != ModSourceTable.size())
    return false;
  // Besides number and name, each entry must stay below msMidiController, so no general controller
  // carries the controller flag.
  for (size_t i = 0; i < ModSourceTable.size(); ++i)
    if (NamedSources[i].Source != ModSourceTable[i].Number ||
        NamedSources[i].SfName != std::string_view(ModSourceTable[i].SfName) || ModSourceTable[i].Number >= msMidiController)
      return false;
  return true;
}
static_assert(SourceNamesMatchTable(), "a modulator source constant does not match the catalogue");

}  // namespace

// Curves are GetModFuncNum codes: 5 is concave, max to min, unipolar; 1 is linear, max to min; 2
// is linear bipolar. msMidiController + 1 is controller flag plus controller 1. The two note
// modulators must stay at indices 0 and 1, because DefaultVelToAttenuation and
// DefaultVelToFilterFc return those slots.
constexpr std::array<TCCModulator, NumDefaultNoteMods + NumDefaultCCMods> DefaultModulators = {{
    // Amount, GenOp, Source1, Curve1, Source2, Curve2
    {960, genInitialAttenuation, msNoteOnVelocity, 5, msNoController, 0},
    {-2400, genInitialFilterFc, msNoteOnVelocity, 1, msNoController, 0},
    {50, genVibLfoToPitch, msMidiController + 1, 0, msNoController, 0},  // the mod wheel
    {50, genVibLfoToPitch, msChannelPressure, 0, msNoController, 0},
    {12700, genFineTune, msPitchWheel, 2, msPitchWheelSensitivity, 0},  // scaled by the wheel's sensitivity
}};
// Compares against plain numbers, so renumbered constants or reordered entries fail the build
// instead of changing the defaults silently.
static_assert(DefaultModulators[0] == TCCModulator{960, 48, 2, 5, 0, 0} && DefaultModulators[2].Source1 == 129 &&
                  DefaultModulators[4] == TCCModulator{12700, 52, 14, 2, 16, 0},
              "the default modulators are those of the SoundFont 2.04 specification");

const TCCModulator& DefaultVelToAttenuation()
{
  return DefaultModulators[0];
}

const TCCModulator& DefaultVelToFilterFc()
{
  return DefaultModulators[1];
}

namespace {

// Bit n stands for MIDI controller n. The list and the three ranges are all the controllers
// ModSourceIsControllable rejects.
std::bitset<128> MakeNonModulatingSet()
{
  std::bitset<128> set;
  for (int cc : {0, 5, 6, 7, 8, 10, 11, 65, 84})
    set.set(cc);
  for (int cc = 32; cc <= 63; ++cc)
    set.set(cc);
  for (int cc = 98; cc <= 101; ++cc)
    set.set(cc);
  for (int cc = 120; cc <= 127; ++cc)
    set.set(cc);
  return set;
}

}  // namespace

// Built once during static initialisation and never modified.
const std::bitset<128> NonModulatingControllers = MakeNonModulatingSet();

bool ModSourceIsControllable(uint8_t source)
{
  // Sources with bit 7 clear are general controllers and are always accepted.
  if (source < 128)
    return true;  // a general controller
  // Bit 7 set means the low seven bits are a MIDI controller number. Example: 129 is controller 1,
  // not in the set, so true; 135 is controller 7, in the set, so false.
  return !NonModulatingControllers.test(source - 128);
}

// Indexed by MIDI controller number 0..127; every number has an entry, with "Undefined" for the
// gaps.
const std::array<const char*, 128> ControllerNames = {
    "Bank Select (coarse)",
    "Mod Wheel (coarse)",
    "Breath control (coarse)",
    "Undefined",
    "Foot Pedal (coarse)",
    "Portamento Time (coarse)",
    "Data Entry (coarse)",
    "Volume (coarse)",
    "Balance (coarse)",
    "Undefined",
    "Pan position (coarse)",
    "Expression (coarse)",
    "Effect #1 (coarse)",
    "Effect #2 (coarse)",
    "Undefined",
    "Undefined",
    "General Slider 1",
    "General Slider 2",
    "General Slider 3",
    "General Slider 4",
    "Undefined",
    "Undefined",
    "Undefined",
    "Undefined",
    "Undefined",
    "Undefined",
    "Undefined",
    "Undefined",
    "Undefined",
    "Undefined",
    "Undefined",
    "Undefined",
    "Bank Select (fine)",
    "Mod Wheel (fine)",
    "Breath control (fine)",
    "Control #3 (fine)",
    "Foot Pedal (fine)",
    "Portamento Time (fine)",
    "Data Entry (fine)",
    "Volume (fine)",
    "Balance (fine)",
    "Control #9 (fine)",
    "Pan position (fine)",
    "Expression (fine)",
    "Effect #1 (fine)",
    "Effect #2 (fine)",
    "Control #14 (fine)",
    "Control #15 (fine)",
    "General Slider 1 (fine)",
    "General Slider 2 (fine)",
    "General Slider 3 (fine)",
    "General Slider 4 (fine)",
    "Control #20 (fine)",
    "Control #21 (fine)",
    "Control #22 (fine)",
    "Control #23 (fine)",
    "Control #24 (fine)",
    "Control #25 (fine)",
    "Control #26 (fine)",
    "Control #27 (fine)",
    "Control #28 (fine)",
    "Control #29 (fine)",
    "Control #30 (fine)",
    "Control #31 (fine)",
    "Hold Pedal",
    "Portamento",
    "Sustenuto Pedal",
    "Soft Pedal",
    "Legato Pedal",
    "Hold 2 Pedal",
    "Sound Variation",
    "Sound Timbre",
    "Sound Release Time",
    "Sound Attack Time",
    "Sound Brightness",
    "Sound Control 6",
    "Sound Control 7",
    "Sound Control 8",
    "Sound Control 9",
    "Sound Control 10",
    "General Button 1",
    "General Button 2",
    "General Button 3",
    "General Button 4",
    "Portamento Control",
    "Undefined",
    "Undefined",
    "Undefined",
    "High Res Vel Prefix",
    "Undefined",
    "Undefined",
    "Effects Level",
    "Tremolo Level",
    "Chorus Level",
    "Celeste Level",
    "Phaser Level",
    "Data Button incr",
    "Data Button decr",
    "NRP (fine)",
    "NRP (coarse)",
    "RP (fine)",
    "RP (coarse)",
    "Undefined",
    "Undefined",
    "Undefined",
    "Undefined",
    "Undefined",
    "Undefined",
    "Undefined",
    "Undefined",
    "Undefined",
    "Undefined",
    "Undefined",
    "Undefined",
    "Undefined",
    "Undefined",
    "Undefined",
    "Undefined",
    "Undefined",
    "Undefined",
    "All Sound Off",
    "Controllers Off",
    "Local Keyboard",
    "All Notes Off",
    "Omni Mode Off",
    "Omni Mode On",
    "Mono Operation",
    "Poly Operation"
};

// Holds a TMiddleC value as an int; the one-argument LongNoteName reads it on every call.
std::atomic<int> MiddleCSetting{mcC3};

std::string NoteName(int key)
{
  static const char* const names[12] = {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};
  // Adding 12 before the second modulo keeps negative keys in range. Example: -1 % 12 is -1, which
  // becomes 11, "B".
  return names[((key % 12) + 12) % 12];
}

std::string LongNoteName(int key, TMiddleC middleC)
{
  // Integer division counts octaves from key 0. Example: key 60 is octave 5; with mcC3 it is 5 - 2
  // = 3, "C3", and with mcC5 it stays "C5".
  const int octave = key / 12 - (middleC == mcC3 ? 2 : 0);
  return NoteName(key) + std::to_string(octave);
}

std::string LongNoteName(int key)
{
  // The stored int is cast back without checking, so any value other than mcC3 formats like mcC5.
  return LongNoteName(key, static_cast<TMiddleC>(MiddleCSetting.load()));
}

}  // namespace zelto
