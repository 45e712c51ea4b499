// What the program knows about generators and modulators: names, limits, defaults, curve codes,
// the default modulators, controller names and note names.
#pragma once

#include "Sf2Types.h"

#include <array>
#include <atomic>
#include <bitset>
#include <cstdint>
#include <string>

namespace zelto {

constexpr int NumGenerators = 59;  // generator numbers 0..58

// Every generator by its SoundFont 2 name (checked against GenTable when the catalogue is compiled).
enum TGenNumber : uint16_t {
  genStartAddrsOffset = 0,
  genEndAddrsOffset = 1,
  genStartloopAddrsOffset = 2,
  genEndloopAddrsOffset = 3,
  genStartAddrsCoarseOffset = 4,
  genModLfoToPitch = 5,
  genVibLfoToPitch = 6,
  genModEnvToPitch = 7,
  genInitialFilterFc = 8,
  genInitialFilterQ = 9,
  genModLfoToFilterFc = 10,
  genModEnvToFilterFc = 11,
  genEndAddrsCoarseOffset = 12,
  genModLfoToVolume = 13,
  genUnused1 = 14,
  genChorusEffectsSend = 15,
  genReverbEffectsSend = 16,
  genPan = 17,
  genUnused2 = 18,
  genUnused3 = 19,
  genUnused4 = 20,
  genDelayModLFO = 21,
  genFreqModLFO = 22,
  genDelayVibLFO = 23,
  genFreqVibLFO = 24,
  genDelayModEnv = 25,
  genAttackModEnv = 26,
  genHoldModEnv = 27,
  genDecayModEnv = 28,
  genSustainModEnv = 29,
  genReleaseModEnv = 30,
  genKeynumToModEnvHold = 31,
  genKeynumToModEnvDecay = 32,
  genDelayVolEnv = 33,
  genAttackVolEnv = 34,
  genHoldVolEnv = 35,
  genDecayVolEnv = 36,
  genSustainVolEnv = 37,
  genReleaseVolEnv = 38,
  genKeynumToVolEnvHold = 39,
  genKeynumToVolEnvDecay = 40,
  genInstrument = 41,
  genReserved1 = 42,
  genKeyRange = 43,
  genVelRange = 44,
  genStartloopAddrsCoarseOffset = 45,
  genKeynum = 46,
  genVelocity = 47,
  genInitialAttenuation = 48,
  genReserved2 = 49,
  genEndloopAddrsCoarseOffset = 50,
  genCoarseTune = 51,
  genFineTune = 52,
  genSampleID = 53,
  genSampleModes = 54,
  genReserved3 = 55,
  genScaleTuning = 56,
  genExclusiveClass = 57,
  genOverridingRootKey = 58,
};

// Modulator sources, the low byte of a SoundFont 2 source operator: the general controllers by their
// SoundFont 2 names (checked against ModSourceTable), and the flag that makes the other seven bits a
// MIDI controller number.
enum TModSource : uint8_t {
  msNoController = 0,
  msNoteOnVelocity = 2,
  msNoteOnKeyNumber = 3,
  msPolyPressure = 10,
  msChannelPressure = 13,
  msPitchWheel = 14,
  msPitchWheelSensitivity = 16,
  msLink = 127,
  msMidiController = 128,
};

struct TModSourceInfo {
  uint8_t Number;
  const char* SfName;
};
// The general controllers a modulator may name, in number order.
constexpr int NumGeneralControllers = 8;
extern const std::array<TModSourceInfo, NumGeneralControllers> ModSourceTable;

// Which generators the reader rounds to four significant digits when loading instruments.
enum TGenSnap : uint8_t { gsNone = 0, gsTime = 1, gsFrequency = 2 };

struct TGenInfo {
  uint16_t Number;
  const char* SfName;       // the SoundFont 2 name
  const char* DisplayName;  // as the views show it
  int16_t Min;
  int16_t Max;
  int16_t Default;  // for key and velocity range: low 0, high 127 (0x7F00)
  TGenSnap Snap;
};

// The generator table, indexed by generator number.
extern const std::array<TGenInfo, NumGenerators> GenTable;

// Clamps value to the generator's limits (numbers outside the table are left alone).
void GetAmountWithinLimits(int gen, int& value);

// Snaps a time or frequency value to the one whose seconds or hertz, written with four significant
// digits, are the same; limits are applied before and after. Other generators are only clamped.
int16_t SnapGeneratorValue(int gen, int value);

// Modulator operators <-> the compact curve codes (4 x type + direction + 2 x polarity).
uint8_t GetModFuncNum(unsigned type, unsigned direction, unsigned polarity);
struct TModFuncDetails {
  uint8_t Type;       // 0 linear, 1 concave, 2 convex, 3 switch
  uint8_t Direction;  // 1 = max to min
  uint8_t Polarity;   // 1 = bipolar
};
TModFuncDetails GetModFuncDetails(uint8_t curve);
void GetModulatorData2(uint16_t oper, uint8_t& source, uint8_t& curve);
uint16_t ModOperator(uint8_t source, uint8_t curve);  // the inverse, for writing
sfModList GetSfMod(const TCCModulator& mod);
TCCModulator ModulatorFromFile(const sfModList& rec);

// The program's default modulators: the two note modulators first, then the three controller modulators.
constexpr int NumDefaultNoteMods = 2;
constexpr int NumDefaultCCMods = 3;
extern const std::array<TCCModulator, NumDefaultNoteMods + NumDefaultCCMods> DefaultModulators;
const TCCModulator& DefaultVelToAttenuation();
const TCCModulator& DefaultVelToFilterFc();

// MIDI controllers that never drive a modulator.
extern const std::bitset<128> NonModulatingControllers;
// True when a modulator source (low byte of the operator) may be driven by a controller.
bool ModSourceIsControllable(uint8_t source);

// MIDI controller names, indexed by controller number.
extern const std::array<const char*, 128> ControllerNames;

// Note names with sharps; LongNoteName adds the octave for the chosen middle C.
enum TMiddleC { mcC3 = 0, mcC5 = 1 };  // "Middle C is C3 (range C-2 to C8)" / "Middle C is C5 (range C0 to C10)"
std::string NoteName(int key);
std::string LongNoteName(int key, TMiddleC middleC);
// The same with the process-wide keyboard-layout setting.
std::string LongNoteName(int key);
extern std::atomic<int> MiddleCSetting;

}  // namespace zelto
