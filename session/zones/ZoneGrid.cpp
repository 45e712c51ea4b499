// The grids' rows, bands, names and status texts, and header wrapping.
#include "ZoneGrid.h"

#include "GenCatalogue.h"

#include <algorithm>
#include <array>

namespace zelto {
namespace {

// A band of rows of the splits grid and its colour.
struct TBand {
  // Inclusive bounds in splits-grid rows, numbered from 1 as SplitRowOf numbers them; row 0 is the
  // header and lies in no band.
  int FirstRow, LastRow;
  TRgb Colour;
};
// The bands run from row 1 to 41 with no gap or overlap, one row per SplitRows entry; since
// BandColour takes the first band that holds a row, an overlap would let the earlier band win.
constexpr std::array<TBand, 8> Bands = {{
    {1, 4, {0xFD, 0xFF, 0xE8}},    // ranges, attenuation, pan
    {5, 9, {0xFC, 0xFF, 0xD5}},    // sample mode, root key, tuning
    {10, 11, {0xF0, 0xDF, 0xD9}},  // filter
    {12, 19, {0xCD, 0xFE, 0xFD}},  // volume envelope
    {20, 29, {0xFF, 0xE1, 0xC6}},  // modulation envelope
    {30, 34, {0xFF, 0xE8, 0xFD}},  // modulation LFO
    {35, 37, {0xEA, 0xF1, 0xFF}},  // vibrato LFO
    {38, 41, {0xE4, 0xE8, 0xE3}},  // exclusive class, velocity, effect sends
}};

// One splits-grid row: its position in SplitRows gives both its grid row and, through Bands, its
// colour.
struct TRow {
  int Gen;
  const char* Status;
};
// The splits grid's rows with their status-bar texts.
const TRow SplitRows[] = {
    {genKeyRange, "Key Range"},
    {genVelRange, "Velocity Range"},
    {genInitialAttenuation, "Attenuation - unit dB, initial Attenuation"},
    {genPan, "Pan - unit %, sets how much of the signal should be sent to left (-50%) or right (+50%)"},
    {genSampleModes, "Sample Mode - no unit, 0=do not loop, 1=normal loop, 3=loop and play to end on key release"},
    {genOverridingRootKey, "Root Key - no unit, sets the overriding root key of the sample"},
    {genCoarseTune, "Tune, Coarse - unit semitone, sets the coarse tuning level"},
    {genFineTune, "Tune, Fine - unit cent, sets the fine tuning level"},
    {genScaleTuning, "Scale Tuning - unit cent/key, sets how much key number influences the scale"},
    {genInitialFilterFc, "Filter Frequency - unit Hz, sets the initial low pass filter frequency"},
    {genInitialFilterQ, "Filter Resonance - unit dB, sets the initial low pass filter resonance"},
    {genDelayVolEnv, "Vol Env Delay - unit s, sets the time of the delay for the Volume Envelope"},
    {genAttackVolEnv, "Vol Env Attack - unit s, sets the time of the attack for the Volume Envelope"},
    {genHoldVolEnv, "Vol Env Hold - unit s, sets the time of the hold for the Volume Envelope"},
    {genDecayVolEnv, "Vol Env Decay - unit s, sets the time of the decay for the Volume Envelope"},
    {genSustainVolEnv, "Vol Env Sustain - unit dB, sets the level (dB!) of sustain for the Volume Envelope"},
    {genReleaseVolEnv, "Vol Env Release - unit s, sets the time of the release for the Volume Envelope"},
    {genKeynumToVolEnvHold,
     "Key to Vol Env hold - unit timecent/key, sets the hold time for the Volume Envelope based on key number"},
    {genKeynumToVolEnvDecay,
     "Key to Vol Env decay - unit timecent/key, sets the decay time for the Volume Envelope based on key number"},
    {genDelayModEnv, "Mod Env Delay - unit s, sets the time of the delay for the Modulation Envelope"},
    {genAttackModEnv, "Mod Env Attack - unit s, sets the time of the attack for the Modulation Envelope"},
    {genHoldModEnv, "Mod Env Hold - unit s, sets the time of the hold for the Modulation Envelope"},
    {genDecayModEnv, "Mod Env Decay - unit s, sets the time of the decay for the Modulation Envelope"},
    {genSustainModEnv, "Mod Env Sustain - unit %, sets the level (%!) of sustain for the Modulation Envelope"},
    {genReleaseModEnv, "Mod Env Release - unit s, sets the time of the release for the Modulation Envelope"},
    {genModEnvToPitch, "Mod Env to Pitch - unit cent, sets how much the Modulation Envelope influences pitch"},
    {genModEnvToFilterFc,
     "Mod Env to Filter - unit cent, sets how much the Modulation Envelope influences the LP filter frequency"},
    {genKeynumToModEnvHold,
     "Key to Mod Env hold - unit timecent/key, sets the hold time for the Modulation Envelope based on key number"},
    {genKeynumToModEnvDecay,
     "Key to Mod Env decay - unit timecent/key, sets the decay time for the Modulation Envelope based on key number"},
    {genDelayModLFO, "Mod LFO Delay - unit s, sets the time of the delay for the Modulation LFO"},
    {genFreqModLFO, "Mod LFO Frequency - unit Hz, sets the frequenc of the Modulation LFO"},
    {genModLfoToPitch, "Mod LFO to Pitch - unit cent, sets how much the Modulation LFO influences pitch"},
    {genModLfoToFilterFc,
     "Mod LFO to Filter - unit cent, sets how much the Modulation LFO influences the LP filter frequency"},
    {genModLfoToVolume,
     "Mod LFO to Volume - unit dB, sets how much the Modulation LFO influences the Volume (or Attenuation)"},
    {genDelayVibLFO, "Vib LFO Delay - unit s, sets the time of the delay for the Vibrato LFO"},
    {genFreqVibLFO, "Vib LFO Frequency - unit Hz, sets the frequenc of the Vibrato LFO"},
    {genVibLfoToPitch, "Vib LFO to Pitch - unit cent, sets how much the Vibrato LFO influences pitch"},
    {genExclusiveClass, "Exclusive Class - no unit, splits belonging to the same class will turn each other off"},
    {genVelocity, "Velocity - no unit, 0-127, forces the MIDI velocity to effectively be interpreted as the value "
                  "given. 0=not applied."},
    {genChorusEffectsSend, "Chorus Send - unit %, sets how much of the signal should be sent to any Chorus effect"},
    {genReverbEffectsSend, "Reverb Send - unit %, sets how much of the signal should be sent to any Reverb effect"},
};
// This count is what ties SplitRows to the last band's end at 41; a row added past it falls in no
// band and is painted white.
static_assert(std::size(SplitRows) == 41);

// The grid row of a generator in the splits grid, 0 for none.
int SplitRowOf(int gen)
{
  // A linear search where the first match wins, so a generator listed twice would always report
  // its earlier row. For example, genPan is entry 3, so the result is 4.
  for (size_t i = 0; i < std::size(SplitRows); ++i)
    if (SplitRows[i].Gen == gen)
      return static_cast<int>(i) + 1;
  // Callers read 0 as "no row": no band contains it, and GeneratorStatusText gives an empty text
  // for it.
  return 0;
}

void ReplaceFirst(std::string& s, std::string_view what, std::string_view with)
{
  // Only the first occurrence is replaced, and a piece that is not found leaves the string as it
  // was.
  const size_t at = s.find(what);
  if (at != std::string::npos)
    s.replace(at, what.size(), with);
}

}  // namespace

const std::vector<int>& SplitRowGenerators()
{
  // A function-local static filled once, on the first call, from SplitRows, so the order always
  // matches the status texts and bands; the vector lasts for the run, so the returned reference
  // stays valid.
  static const std::vector<int> gens = [] {
    std::vector<int> g;
    for (const TRow& r : SplitRows)
      g.push_back(r.Gen);
    return g;
  }();
  return gens;
}

const std::vector<int>& LayerRowGenerators()
{
  // This order differs from SplitRows: it has no sample mode, exclusive class or velocity rows, so
  // these row numbers do not match SplitRowOf's numbers.
  static const std::vector<int> gens = {
      genKeyRange, genVelRange, genInitialAttenuation, genPan,                                     // 1-4
      genOverridingRootKey, genCoarseTune, genFineTune, genScaleTuning,                           // 5-8
      genInitialFilterFc, genInitialFilterQ,                                                      // 9-10
      genDelayVolEnv, genAttackVolEnv, genHoldVolEnv, genDecayVolEnv, genSustainVolEnv,           // 11-18
      genReleaseVolEnv, genKeynumToVolEnvHold, genKeynumToVolEnvDecay,
      genDelayModEnv, genAttackModEnv, genHoldModEnv, genDecayModEnv, genSustainModEnv,           // 19-28
      genReleaseModEnv, genModEnvToPitch, genModEnvToFilterFc, genKeynumToModEnvHold, genKeynumToModEnvDecay,
      genDelayModLFO, genFreqModLFO, genModLfoToPitch, genModLfoToFilterFc, genModLfoToVolume,    // 29-33
      genDelayVibLFO, genFreqVibLFO, genVibLfoToPitch,                                            // 34-36
      genChorusEffectsSend, genReverbEffectsSend,                                                 // 37-38
  };
  return gens;
}

TRgb BandColour(int gen)
{
  // The colour is looked up by the generator's splits-grid row, so a layers-grid row gets its
  // generator's splits colour. For example, genFineTune is splits row 8, which lies in band 5-9.
  const int row = SplitRowOf(gen);
  for (const TBand& b : Bands)
    if (row >= b.FirstRow && row <= b.LastRow)
      return b.Colour;
  // This is reached for row 0, that is, any generator not in SplitRows.
  return {255, 255, 255};
}

const char* GeneratorStatusText(int gen)
{
  const int row = SplitRowOf(gen);
  // row - 1 turns the grid row back into a SplitRows index; the empty literal has static storage,
  // so the pointer stays valid.
  return row > 0 ? SplitRows[row - 1].Status : "";
}

std::string LayerRowName(int gen)
{
  // Generators outside the table get an empty name instead of an out-of-range GenTable index.
  if (gen < 0 || gen >= NumGenerators)
    return {};
  std::string name = GenTable[static_cast<size_t>(gen)].DisplayName;
  ReplaceFirst(name, "Hz", "x");
  // At most one time or pitch unit is replaced: (s), (c) and (st) are tried in that order, and the
  // first one found ends the loop.
  for (std::string_view unit : {"(s)", "(c)", "(st)"})
    if (name.find(unit) != std::string::npos) {
      ReplaceFirst(name, unit, "(x)");
      break;
    }
  // The percent and dB units each become (+/-), at most once each.
  ReplaceFirst(name, "(%)", "(+/-)");
  ReplaceFirst(name, "(dB)", "(+/-)");
  return name;
}

std::pair<std::string, std::string> WrapHeader(const std::string& text,
                                               const std::function<bool(std::string_view)>& fits)
{
  // A text that fits whole stays on one line, with an empty second part.
  if (fits(text))
    return {text, {}};
  // fitting is the length of the longest prefix that fits; candidate is the length up to and
  // including the last blank, "-" or "_" within that prefix.
  size_t fitting = 0, candidate = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    // Prefixes grow one character at a time and the loop stops at the first one that does not fit,
    // so fits is taken to be monotone.
    if (!fits(std::string_view(text).substr(0, i + 1)))
      break;
    fitting = i + 1;
    // The break character ends the first line rather than starting the second.
    if (text[i] == ' ' || text[i] == '-' || text[i] == '_')
      candidate = i + 1;
  }
  // Example: for a 20-character text whose last fitting break ends at 8, 8 is not above 10, so the
  // cut falls at fitting. If not even one character fits, cut is 0 and the whole text goes to the
  // second line.
  const size_t cut = candidate > text.size() / 2 ? candidate : fitting;
  return {text.substr(0, cut), text.substr(cut)};
}

}  // namespace zelto
